#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The database steps of the sheet loaders and their checks: values bound, a
// failing step shown through the import's read error handler, which repeats it
// while the user asks and otherwise stops the run.
namespace F_ImportarDeclaracao {

// Runs a statement; false when it failed and was given up (the run stopped).
bool Executa_Importacao(const QString &sql, const QVariantList &valores, QSqlQuery *resultado = nullptr);
// The first column of the first row as a number ("Select count(*) ..."); -1
// when the query failed and was given up.
qint64 Conta_Linhas(const QString &sql, const QVariantList &valores);

}
