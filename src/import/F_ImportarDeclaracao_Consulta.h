#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariant>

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
// Drops what a run kept (its statements and the names its loaders looked up):
// at a run's start and end, before its connection can go.
void Esquece_Consultas();
// The first column of the first row as a number ("Select count(*) ..."); -1
// when the query failed and was given up.
qint64 Conta_Linhas(const QString &sql, const QVariantList &valores);
// The sheet code and the data table of an entry of the enabled sheets
// (VarPublica::Fichas_Declaracao); empty for index 100 (no enabled sheet).
QString Codigo_Ficha(int indice);
QString Tabela_Ficha_Indice(int indice);

// The trimmed field of the first row of a code table where a column holds a
// value; "" when none.
QString Consulta_Codigo(const QString &tabela, const QString &coluna, const QVariant &valor, const QString &campo);

}
