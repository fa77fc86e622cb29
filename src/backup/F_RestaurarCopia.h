#pragma once
#include "Leiaute_Copia.h"
#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <functional>

class Janela_Progresso;

// The restore of backup copies (the file F_GravarCopia writes): the list of
// the copies under a folder, the check of a copy, and its rows loaded back as
// a new declaration under new keys, which replaces a stored declaration of the
// same CNPJ, situation and type when the user asks for it. A copy is read once
// into memory: the bytes that were checked are the bytes that are loaded.
namespace F_RestaurarCopia {

// One copy of the list: its declaration's identification (from its DECLARACAO
// line), the path of its file and the database version it was written by.
struct Copia
{
    QString cnpj;
    QString nome;
    QString retificadora;
    QString situacao;
    QString evento;
    QString dataEvento;
    QString arquivo;
    QString versao;

    // The identification as a DECLARACAO record (Nu_CNPJ, No_Nome_Empresarial,
    // In_Retificadora, In_Situacao_Declaracao, In_Evento, Da_Evento), as the
    // lists of declarations show one.
    QSqlRecord Registro() const;
};

// Not empty, and every character a digit or "-".
bool E_Numero_Valido(QByteArrayView texto);

// Reads a copy file up to its first 0x1A, which ends the copy (what follows
// is not read). The error when the file cannot be opened or read.
RuntimeError::Error Le_Arquivo_Copia(const QString &caminho, QByteArray &texto);

// Whether the bytes are a copy as its writer wrote it: line 1 of 40
// characters with the copy's mark and a check value of digits (or "-"), data
// lines of two characters at least, and a last line "99" ended by 0x1A, whose
// check value, over every byte up to that 0x1A with line 1's check field as
// eleven "0", is the one line 1 holds. Bytes after the 0x1A do not count.
bool Verifica_Texto(QByteArrayView texto);

// Reads and checks the copy file; a file that cannot be opened is reported
// ("Erro ao tentar abrir a cópia de segurança ..."). The bytes read go to
// `texto` when given.
bool Verifica_Copia(const QString &caminho, QByteArray *texto = nullptr);

// The identification of a copy from its DECLARACAO line, laid out as given;
// false when the line is not a whole DECLARACAO line.
bool Le_Identificacao_Copia(QByteArrayView linha, const QList<Leiaute_Copia::Campo> &leiaute, Copia &copia);

// The copies in the subfolders named by 8 digits of the folder (copies lying
// in the folder itself, or in other subfolders, are not listed) whose check
// and identification pass, sorted by company name, type, situation and CNPJ.
// A folder that cannot be read gets its error's message and an empty list.
QList<Copia> Monta_Lista_Copias(const QString &pasta);

// One row of a copy read for loading: its table (1 to 71), its line in the
// file (from 1), the position in the list of the row of its parent (children
// of the parent/child groups; -1 for the others) and the value of every field
// of its table (a blank Text a Null).
struct Linha_Copia
{
    int tabela = 0;
    int numero = 0;
    int pai = -1;
    QVariantList valores;
};

// What the reading refuses: the line and why, in words for the user.
struct Recusa
{
    int linha = 0;
    QString motivo;
    bool recusada() const { return linha > 0; }
};

// Reads the rows of a checked copy (the bytes up to its 0x1A), refusing the
// whole copy at the first line its writer cannot have written: a data line
// before the DECLARACAO line or a second one, a table number outside 01 to 71
// (the last line "99" apart), a line of another width than its table's, a
// field out of its format, a child line with no parent line before it in this
// copy.
Recusa Le_Linhas_Copia(QByteArrayView texto, const QList<Leiaute_Copia::Tabela> &tabelas, QList<Linha_Copia> &linhas);

// Restores the copy whose checked bytes are given (listed as `copia`): the
// version check, the question about a stored declaration of the same CNPJ,
// situation and type ("001330"), the rows loaded in one transaction under the
// replacement journal, and every message of the copy. The run state of
// VarPublica tells the caller how to go on (Recuperacao_Atual_Cancelada,
// Copia_Interrompida, Erro_A_Repetir, Quantidade_Copias). The index is the
// copy's position among the quantity chosen.
void Recupera_Copia_Declaracao(const Copia &copia, const QByteArray &texto, int indiceSelecao,
                               int quantidadeSelecionadas, Janela_Progresso *janela = nullptr);

// The restore run of the progress window: the copies of those rows of the
// list, in that order, each read and checked again first ("001110" when it
// changed since it was listed, and the run goes on), until the run is stopped.
// The origin folder the list was read from is taken by value, as the dialog
// held it at Ok; once it is gone, that is said once, naming it, and alone
// (not also as a copy that cannot be read), and the run stops. A run that
// goes through every copy chosen and restores one at least ends by saying
// success for those restored, and, when some were not (abandoned by Esc,
// refused, unreadable), naming them both.
void Recupera_Copias(const QString &origem, const QList<Copia> &lista, const QList<int> &linhas,
                     Janela_Progresso *janela = nullptr);

// Called with the path of a copy the run is about to read, once it has found
// its origin folder there: where a test removes the origin at that moment.
inline std::function<void(const QString &caminho)> Ao_Ler_Copia;

// The window's labels lblNome, lblCGC, lblAnoCalendario and lblTipo for a copy.
void Mostra_Identificacao_Copia(Janela_Progresso *janela, const Copia &copia);

}
