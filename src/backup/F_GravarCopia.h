#pragma once
#include "Leiaute_Copia.h"
#include "foundation/Geral.h"
#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

class Janela_Progresso;
class QSqlRecord;

// The backup copies of declarations. A copy is one text file per stored
// declaration, in the code page of the program's files (Windows-1252): line 1
// names the file's kind, the database version and the check value; then one
// line per row of the declaration's tables, each field at the width of its
// type (Leiaute_Copia); the last line ends in 0x1A. Every line ends in CR LF.
namespace F_GravarCopia {

// The line break of the program's texts and files: Geral::Retorna_Quebra_Linha.
using Geral::Retorna_Quebra_Linha;

// The names of copies, matched without regard to case: the CNPJ, "-KOVA-2011-",
// the year, "-", the type and whatever follows, ".DBK".
inline const QString Padrao_Nome_Copia = QString(14, u'?') + QStringLiteral("-KOVA-2011-") + QString(4, u'?') + u'-'
    + QString(5, u'?') + QStringLiteral("*.DBK");
inline const QByteArray Marca_Copia = QByteArrayLiteral("KOVA2011COPSEG01");
// What the check field of line 1 holds while the check value is computed.
inline const QByteArray Verificacao_Zerada = QByteArrayLiteral("00000000000");
constexpr int Tamanho_Primeira_Linha = 40;
constexpr int Tabelas_Copia = 71;

// The name the progress window goes by while it runs a backup.
inline const QString Janela_Copia = QStringLiteral("frmUtil_Conf_Backup_Restaura");

// What tells one stored declaration from another (CNPJ, situation,
// rectifying flag, event and its date), its key and its company name.
struct Identificacao
{
    int declaracao = -1;
    QString cnpj;
    QString nome;
    QString situacao;
    QString retificadora;
    QString evento;
    QString dataEvento;
};
Identificacao Le_Identificacao(const QSqlRecord &declaracao);

// The file name of the copy: CNPJ, "-KOVA-2011-", the year of the situation
// (VarPublica::Ano_Calendario or Ano_Exercicio), "-", "ORIGI" or "RETIF", the
// event's file name after a "-" when there is an event, and ".DBK"; in upper
// case. A database failure is raised (RuntimeError::Raised).
QString Monta_Nome_Copia(const Identificacao &id);

// The path of a copy of the same declaration among the copies of the CNPJ
// folder (by the name pattern, in name order; the first whose DECLARACAO line
// identifies it), or "" when there is none or the folder cannot be listed.
QString Procura_Copia_Existente(const QString &pastaCnpj, const Identificacao &id,
                                const QList<Leiaute_Copia::Campo> &leiauteDeclaracao);
// Whether a copy's second line, the DECLARACAO row laid out as given, holds the
// five values that identify the declaration.
bool Compara_Identificacao_Copia(const QList<Leiaute_Copia::Campo> &leiauteDeclaracao, QByteArrayView linha,
                                 const Identificacao &id);

// Continues the running check value over the bytes of a line.
void Acumula_Valor_Verificacao(QByteArrayView texto, quint32 &valor);
// The check value as line 1 holds it: the signed 32-bit number, a blank before
// it when it is not negative, left-justified in 11 characters.
QByteArray Texto_Verificacao(quint32 valor);

// A value of the declaration that a copy cannot hold.
struct Valor_Nao_Representavel
{
    QString tabela;
    QString campo;
    QString motivo;
};

// The copy of a stored declaration, composed in memory with its check value in
// line 1. Before each of tables 01 to 59 it looks at
// VarPublica::Copia_Atual_Cancelada: once that is set it stops and gives an
// empty text. The window, when given, shows the table being read and gets the
// turn between tables. A value the copy cannot hold throws
// Valor_Nao_Representavel; a database failure, a declaration no longer stored
// and a table that cannot be selected by its declaration are raised
// (RuntimeError::Raised).
QByteArray Monta_Copia(int declaracao, Janela_Progresso *janela = nullptr);

// What a file is on its unit whatever path leads to it: its device and inode.
struct Identidade_Arquivo
{
    quint64 dispositivo = 0;
    quint64 no = 0;
    bool operator==(const Identidade_Arquivo &) const = default;
};

// Writes the text as the file of that name in the CNPJ folder, never
// replacing a file that stands at the name: the text goes to an unnamed file
// of the folder first, put in place whole only where no file stands by then
// (FileAlreadyExists when one does, left as it was), so that a failure or a
// stop of the program half-way leaves no partial file. The error is returned
// (none when written).
RuntimeError::Error Grava_Arquivo_Copia(const QString &pastaCnpj, const QString &nome, const QByteArray &texto);

// Called with the copy's path once the read-back has opened it again by that
// path, before a byte of it is read: where a test moves, removes or replaces
// the destination while the copy is read back.
inline std::function<void(const QString &caminho)> Ao_Reler_Copia;

// Composes and writes the copy of one declaration into the CNPJ folder under
// the destination folder, asking the user about an existing copy of it
// ("001220"), and again about a file found at the copy's name when the copy
// is put in place ("001220", or "001225" for a file that is no copy of it):
// only a file the user agreed to replace is replaced; Cancel stops the run
// with the dialog kept open. It checks the free bytes given and reports every
// failure through the message service (a destination folder that is gone,
// before, while or just after the copy is written, by a message of its own); the run
// state of VarPublica tells the caller how to go on (Copia_Atual_Cancelada,
// Copia_Interrompida, Erro_A_Repetir, Quantidade_Copias). A copy counts as
// written only when, opened again by its path once in place, it is the file
// put there (its identity) and holds every byte written, and the path still
// leads to it once read; a path that no longer does is a destination gone.
// One descriptor is held on the written file from before it is put in place
// until the run is done with it, and tells it from any other file at its
// path. The file the run put in place is removed when it is not counted,
// wherever its folder went, and a file of someone else at its path never is.
// The index is the declaration's position among the quantity chosen: the last
// one shows the success message, once its path is seen to lead to the copy
// right before.
void Grava_Copia_Declaracao(const QString &destino, int declaracao, double &espacoLivre, int indiceSelecao,
                            int quantidadeSelecionadas, Janela_Progresso *janela = nullptr);

// The backup run of the progress window: every declaration given, in that
// order, each tried again while the user asks for it, until the run is
// stopped. The window's labels lblNome, lblCGC, lblAnoCalendario and lblTipo
// name the declaration being copied. The destination is taken by value, as
// the dialog held it at Ok: a folder the dialog moves to later never receives
// the copies. A destination gone at the start or during the run is said
// once, naming it, and the run writes nothing more. The unit's free bytes are
// the run's own, read again after each copy.
void Grava_Copias(QString destino, const QList<int> &declaracoes, Janela_Progresso *janela = nullptr);

// The free and total bytes of the unit holding the folder: 0 when read, 1 when
// the unit could not be read.
int Obtem_Espaco_Unidade(const QString &pasta, double &livre, double &total);

// Whether a copy may be written in the folder: a folder on an optical unit is
// refused with its message (false). Otherwise the unit's free and total bytes
// go to VarPublica.
bool Troca_Unidade_Destino(const QString &pasta);

// The text shown for a failure of a copy: the message of its error number, or
// the failure's own description for an error without one.
QString Obtem_Texto_Erro(const RuntimeError::Error &erro, const QString &destino);
// Shows a failure of the current copy and sets the run state by the answer.
void Trata_Erro_Copia(const RuntimeError::Error &erro, const QString &destino, int indiceSelecao,
                      int quantidadeSelecionadas);

}
