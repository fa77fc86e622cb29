#pragma once
#include <QList>
#include <QString>

// The state of one import run, shared by the driver, the record framing, the
// record readers and the read error handler. The driver sets every value at
// the start of a run; the readers move the read position as they consume.
namespace F_ImportarDeclaracao {

// Names the routine at work for the error routine ("(LerDisquete)"); the
// readers name theirs for every record, so the text is set again only when
// the name changes, and made once per name (a string literal).
void Rotina(const char *nome);
// Id_Registro from a record's first four characters, set again only when
// they differ from the last record's.
void Define_Id_Registro(const QString &registro);

// The read position that makes every reading loop stop.
constexpr qint64 Posicao_Parada = 2000000000;

inline qint64 Posicao_Leitura = 0;      // 1-based byte of the next record
inline qint64 Posicao_Registro = 0;     // where the record being handled began
inline qint64 Sequencia_Registro = 0;   // records met so far, blank lines included
inline QString Tipo_Corrente;           // type of the record at the read position
inline QString Id_Registro;             // first four characters of the record last framed
inline int Registro_Aceito = -1;
inline int Declaracao_Rejeitada = 0;
inline int R01_Aceito = -1;
inline int Header_Lido = 0;
inline int R01_Lido = 0;
inline int Id_Declaracao_Temporaria = 0;
inline int Id_Declaracao_Nova = 0;
inline int Id_Declaracao_Substituida = 0;
inline int Indice_Ficha = 100;
inline int Numero_Pai = 0;
inline QString Chave_Pendente;
inline QString Caminho_Arquivo;

// Retries of failing steps so far in an import run: an import repeats at most
// three times before it stops, so a failure that persists cannot hold the
// user in a loop of questions. Outside an import (the delivery writer shares
// the handler) the user alone decides.
inline bool Em_Importacao = false;
inline int Repeticoes = 0;
constexpr int Maximo_Repeticoes = 3;

// One import pendency, kept until the run ends so that a run that is rolled
// back still shows what was wrong with the file.
struct tpPendencia
{
    int In_Declaracao = 0;
    QString In_Mensagem;    // "2" error, "4" warning
    QString No_Mensagem;
    QString No_Descricao;   // field order in two digits, or empty
    QString Co_Chave;
    QString CO_SEQUENCIA;
};
inline QList<tpPendencia> Tabela_Pendencias;

}
