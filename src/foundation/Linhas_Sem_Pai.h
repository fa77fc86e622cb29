#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// A child row whose key points at no row of its parent table (an IPI
// establishment's sheets 20 to 26, an operation's counterparts 31 and 33, a
// company abroad's results 35, a consortium's participants 65), left so by
// another program or a damaged file: a key of no parent (99999, 0), or none
// at all (a Null, a text, a real, a BLOB). No parent reads such a row, so
// that no sheet shows it and no parent's record carries it. The verification
// names each and the writing refuses each, through this one pick.
namespace Linhas_Sem_Pai {

// The parent table whose rows a table's rows hang on (an establishment, an
// operation, a company, a consortium), where that parent belongs to a
// declaration, as the table's foreign key names it: each name as the schema
// writes it, safe for SQL text. None for a table that hangs on the
// declaration itself, or that the schema does not know.
struct Pai
{
    QString tabela;       // as the schema names it
    QString nome;         // the same, for SQL text
    QString filho;        // the child's column naming the parent, for SQL text
    QString chave;        // the parent's key it names, for SQL text
    QString campoFilho;   // the child's column as the key list gives it
};
std::optional<Pai> Pai_Da_Tabela(const QString &tabela);

// The query of a child table's rows without a parent, of the given sheets
// alone where the table keeps several (In_Ficha): every column, then the
// rowid as Id_Linha_Gravada, in stored order. One statement for the table;
// each row is looked up by its key in the parent's primary key.
struct Consulta
{
    QString sql;
    QVariantList valores;
    // Whether the table holds any row without a parent, of any sheet: the
    // distinct keys of the children, walked on the index of the key, each
    // looked up among the parents, so that a sound table is not read.
    QString alguma;
    QString colunaPai;   // the child's column that holds the parent's key, as the schema names it
    bool porFicha = false;
};

// None for a table that hangs on the declaration itself, or that the schema
// does not know.
std::optional<Consulta> Monta(const QString &tabela, const QStringList &fichas);

// The rows of the query, each as its columns and their values; none without
// a word when the walk of the keys finds the table sound. A failing database raises
// RuntimeError::Raised.
QSqlQuery Le(const Consulta &consulta);

}
