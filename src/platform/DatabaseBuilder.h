#pragma once
#include <QString>

// Makes the delivered database from the readable files of the data folder:
// schema/*.sql run in name order, then rows/<TABLE>[.part].tsv (a header line of
// column names, then one tab-separated row a line; "\N" is NULL, and "\t",
// "\n", "\\" escape a tab, a line break and a backslash).
namespace DatabaseBuilder {

bool constroi(const QString &pastaDados, const QString &arquivoBanco, QString *erro);

// True when the file is a database holding at least one declaration.
bool contemDeclaracoes(const QString &arquivoBanco);

// Builds the database into a temporary file and puts it in place of destino,
// unless destino already holds declarations (then destino is left as it is and
// false is returned with *mantido set).
bool instala(const QString &pastaDados, const QString &destino, bool *mantido, QString *erro);

}
