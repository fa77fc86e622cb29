#pragma once
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

// The database steps of the sheet loaders and their checks that are not a row
// of their own: values bound, a failing step shown through the import's
// failure handler, which repeats it while the user asks and otherwise stops
// the run.
namespace F_ImportarDeclaracao {

// Runs a statement; false when it failed and was given up (the run stopped).
bool Executa_Importacao(const QString &sql, const QVariantList &valores, QSqlQuery *resultado = nullptr);
// A statement prepared once in a run and kept to its end, for the steps every
// record repeats; outside a run each caller prepares its own. The caller
// resets it (finish) after reading it, and drops it when it failed, so that
// the next use prepares it again.
QSqlQuery &Preparada(const QString &sql);
void Esquece_Preparada(const QString &sql);
// Opens the run's statement cache and table descriptions (see StatementCache,
// Schema::Cache), which the steps below and every writer of rows called
// during the run then use.
void Abre_Consultas();
// Drops what a run kept (its statements, its table descriptions and the names
// its loaders looked up): at a run's start and end, before its connection can go.
void Esquece_Consultas();
// The program's connection: during a run, the one its statements were opened
// on, without asking the connection registry again.
QSqlDatabase Conexao_Dos_Comandos();
// Runs a statement with its values bound, handing its result to le when given
// (during a run, the run's prepared statement, reset after le). A failure goes
// to trata, which answers 1 to run it again; false when it was given up.
bool Executa_Repetindo(const QString &sql, const QVariantList &valores, const std::function<void(QSqlQuery &)> &le,
                       const std::function<int(const RuntimeError::Error &)> &trata);
// As Executa_Repetindo, through SQLite itself (see PreparedStatement), for the
// statements every record repeats: a write, whose new row id goes to rowid
// when given, or a query whose rows le reads. Kept in the run's statement
// cache; one that failed is dropped, so that a repetition prepares it again.
bool Executa_Direto(const QString &sql, const QVariantList &valores,
                    const std::function<int(const RuntimeError::Error &)> &trata, qint64 *rowid = nullptr);
bool Consulta_Direta(const QString &sql, const QVariantList &valores, const std::function<void(PreparedStatement &)> &le,
                     const std::function<int(const RuntimeError::Error &)> &trata);
// As Executa_Direto, for a write whose values liga binds in place itself
// (PreparedStatement::bindText, bindInteger...), false when one could not be bound.
bool Executa_Ligando(const QString &sql, const std::function<bool(PreparedStatement &)> &liga,
                     const std::function<int(const RuntimeError::Error &)> &trata);
// The first column of the first row as a number ("Select count(*) ..."); -1
// when the query failed and was given up.
qint64 Conta_Linhas(const QString &sql, const QVariantList &valores);
// The sheet code and the data table of an entry of the enabled sheets
// (VarPublica::Fichas_Declaracao); empty for index 100 (no enabled sheet).
QString Codigo_Ficha(int indice);
QString Tabela_Ficha_Indice(int indice);
// The first entry of the enabled sheets whose code begins with a prefix ("09"
// finds "09A"); -1 when none does.
int Ficha_Com_Prefixo(QStringView prefixo);

// The trimmed field of the first row of a code table where a column holds a
// value; "" when none.
QString Consulta_Codigo(const QString &tabela, const QString &coluna, const QVariant &valor, const QString &campo);

}
