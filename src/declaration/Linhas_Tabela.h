#pragma once
#include "platform/Schema.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// Rows of the declaration tables written by column name, for the creation and
// the rebuild of a declaration. Every failure is raised as
// RuntimeError::Raised: a database error with its own number, a table or a
// column the schema lacks as TableNotFound or ItemNotFound.
namespace Linhas_Tabela {

[[noreturn]] void Levanta(const QSqlError &erro);
[[noreturn]] void Levanta(long numero, const QString &descricao);

// Runs a statement with its values bound in order and returns it, standing
// before its first row.
QSqlQuery Executa(const QString &sql, const QVariantList &valores = {});

// A table of the schema: its name quoted for SQL text, its columns in order
// and its own-number column (its INTEGER PRIMARY KEY, which the database
// gives every new row), empty when it has none.
struct tpTabela
{
    QString nome;
    QString sql;
    QStringList colunas;
    // The numeric type each column is declared with, in the columns' order.
    QList<Schema::Numero> numeros;
    QString numeroProprio;

    bool tem(const QString &coluna) const { return colunas.contains(coluna, Qt::CaseInsensitive); }
    // The numeric type of a column by its name in any case; Nenhum for a
    // column not numeric or not in the table.
    Schema::Numero numero(const QString &coluna) const
    {
        for (qsizetype i = 0; i < colunas.size(); ++i)
            if (colunas[i].compare(coluna, Qt::CaseInsensitive) == 0)
                return numeros.at(i);
        return Schema::Numero::Nenhum;
    }
};
tpTabela Tabela(const QString &nome);

// A column name quoted for SQL text, checked against the table.
QString Coluna(const tpTabela &tabela, const QString &coluna);

// The own number a copied row had and the one the database gave its copy (0
// for a table without own numbers).
struct tpCopia
{
    qint64 antigo = 0;
    qint64 novo = 0;
};

// Copies the rows that the condition (SQL text over the table's columns, with
// "?" for the values) selects, in the order given (stored order when empty):
// every column by name, except the own number, which the database gives anew,
// and the columns given fixed values, which take them. The rows are read whole
// before the first copy is written. A fixed column the table lacks is raised.
QList<tpCopia> Copia(const tpTabela &tabela, const QString &condicao, const QVariantList &valores,
                     const QHash<QString, QVariant> &fixos, const QString &ordem = QString());

// Adds one row holding the columns given; the others take their defaults.
// Returns the new row's own number (0 for a table without one).
qint64 Insere(const tpTabela &tabela, const QList<std::pair<QString, QVariant>> &valores);

}
