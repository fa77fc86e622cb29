#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

// Makes the delivered database from the readable files of the data folder:
// schema/*.sql run in name order, then rows/<TABLE>[.part].tsv (a header line of
// column names, then one tab-separated row a line; "\N" is NULL, and "\t",
// "\n", "\\" escape a tab, a line break and a backslash). The release of the
// delivered data (the line "release N" of RELEASE, 0 without the file) is stored
// in the database's user_version, which nothing else reads.
//
// A program is delivered with a model database built from its data, beside the
// user's database. A user's database of an older release is brought up to date
// from the model: the delivered tables (TABELAS_BANCO.In_Entregue "1") are
// rebuilt to the model's shape and refilled; every other table keeps its rows
// and values and gains the tables and columns it lacks. Nothing else is dropped.
namespace DatabaseBuilder {

// The model database beside the user's, and the copy a refresh leaves of the
// database as it was before.
inline const QString ArquivoModelo = QStringLiteral("ModKOVA2011.MDB");
inline const QString ArquivoAnterior = QStringLiteral("AntKOVA2011.MDB");

bool constroi(const QString &pastaDados, const QString &arquivoBanco, QString *erro);

// True when the file is a database holding at least one declaration.
bool contemDeclaracoes(const QString &arquivoBanco);

// The data release a database was built or last refreshed with; -1 when the
// file cannot be read as a database.
int release(const QString &arquivoBanco);

enum class Situacao {
    Atual,       // of the model's release: the copy of a former refresh is removed
    Atualizada,  // was older: copied to copia, then brought up to date in one transaction
    MaisNova,    // of a newer release than the model (the program is older than its data): untouched
    OutraVersao, // not a database of this program's HEADER.Versao (or without it): untouched
    Falha,       // could not be read or refreshed: rolled back, its copy removed, *erro says why
    Instalada,   // held no declaration: replaced by a copy of the model
    ModeloDanificado, // the model cannot be read, is damaged or lacks its version or release: untouched, *erro says why
    ModeloProtegido,  // a write to the model cut short must be rolled back, and the model cannot be written: untouched
};

// A rollback journal is hot while its first byte is not zero: the first read of
// its database over a connection that may write rolls it back, and a
// connection that may only read refuses to read the database at all (error
// 776). An empty journal, or one whose header was zeroed, is cold: SQLite
// never reads it again, and it stays until the next write. A journal that is
// there but cannot be read counts as hot.
bool diarioQuente(const QString &diario);

// A mend of rows that an earlier release stored in a form this one no longer
// reads, run on the user's database (the connection given) inside the
// refresh's transaction, once its tables are up to date: only a refresh brings
// a database of an earlier release, and its failure rolls the refresh back.
// Returns the failure, or an invalid error.
using Reparo = std::function<QSqlError(QSqlDatabase)>;

// What the start does with the user's database.
Situacao poeEmDia(const QString &modelo, const QString &arquivoBanco, const QString &copia, QString *erro,
                  const Reparo &reparo = {});

// What the build's installer does: a database that holds no declaration is
// replaced by a copy of the model; one that holds declarations is brought up
// to date like at start, its copy kept beside it; a file that cannot be read
// as a database is left as it is (Falha).
Situacao instala(const QString &modelo, const QString &destino, QString *erro, const Reparo &reparo = {});

}
