#pragma once
#include <QSqlDatabase>
#include <QStringList>

// Table and column names cannot be bound: a name that comes from data is checked
// here, against the database's own list, before it goes into SQL text.
namespace Schema {

bool tabelaExiste(const QSqlDatabase &db, const QString &tabela);
bool colunaExiste(const QSqlDatabase &db, const QString &tabela, const QString &coluna);
QStringList colunas(const QSqlDatabase &db, const QString &tabela);
// Declared type of each column, in column order ("TEXT(14)", "LONG", ...).
QStringList tipos(const QSqlDatabase &db, const QString &tabela);
// The columns of the table's primary key, in column order.
QStringList chavesPrimarias(const QSqlDatabase &db, const QString &tabela);
// A column as the table declares it.
struct Coluna
{
    QString nome;
    QString tipo;             // as tipos() gives it
    bool chavePrimaria = false;
};
// The table's columns in column order: what colunas(), tipos() and
// chavesPrimarias() give, read at once.
QList<Coluna> descricao(const QSqlDatabase &db, const QString &tabela);
QStringList tabelas(const QSqlDatabase &db);

// The name quoted for SQL text, or an empty string when it is not in the schema.
QString tabelaSegura(const QSqlDatabase &db, const QString &tabela);
QString colunaSegura(const QSqlDatabase &db, const QString &tabela, const QString &coluna);

}
