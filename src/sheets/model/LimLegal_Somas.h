#pragma once
#include "foundation/RetornaDados.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>
#include <QVariant>

// The sums and lookups over a declaration's tables that the cross-sheet checks
// (LimLegal.h) share with the record lists' totals and limits.
namespace LimLegal {

// The sum of an expression over the open declaration's rows of a table, as
// stored: 0 when there is no row or every value is Null. The expression is one
// column or several joined by "+" ("Linha_01+Linha_02"); each must be a column
// of the table, and the extra condition is columns and the values they must
// hold, bound. A table or column the schema lacks raises RuntimeError::Raised
// (TableNotFound, ItemNotFound) before any SQL runs; so does a failing
// database. Each row's value is read to four decimals and added exactly: a sum
// beyond the range of an amount throws FalhaCalculo.
Valor Soma_Campo_Ficha(const QString &tabela, const QString &expressao,
                       const QList<RetornaDados::Condicao> &condicao = {});

// The same sum over the rows of a table that the condition selects, for tables
// keyed by establishment or company abroad. The condition must name
// In_Declaracao, In_Seq_Estabelecimento or In_Seq_Empresa: a sum over every
// declaration is a fault of the caller, raised (InvalidProcedureCall) before
// any SQL runs.
Valor Soma_Campo_Tabela(const QString &tabela, const QString &expressao,
                        const QList<RetornaDados::Condicao> &condicao);

// One term of a condition: a column of the table, a comparison ("=", "<>",
// "<", "<=", ">", ">=") and the value it is compared with, bound.
struct Termo
{
    QString coluna;
    QString comparacao;
    QVariant valor;
};

// Whether the data table of a sheet number holds a row of the open declaration
// where every term holds. A table or column the schema lacks, or another
// comparison, raises RuntimeError::Raised before any SQL runs.
bool Existe_Registro(int numero, const QList<Termo> &condicao);

// Whether the list of sheet 44 or 45 ("44", "45") holds a row of the open
// declaration whose country is ("=") or is not ("<>") Brazil. The name is
// compared without regard to case or surrounding blanks (the lists store it as
// the country table has it, "BRASIL"); a row without a country is neither.
// Sheet 44 counts only its own rows of the table it shares with sheet 42.
// Another sheet or operator raises RuntimeError::Raised before any SQL runs.
bool Existe_Registro_Pais(const QString &operador, const QString &ficha);

// The query of every row of a table that belongs to the open declaration, by
// the key columns the table has: In_Declaracao (the open declaration),
// In_Seq_Estabelecimento (User_Types_Public::Estabelecimento_Corrente) and
// In_Seq_Empresa (VarPublica::Seq_Empresa_Corrente), in column order, values
// bound. A table without any of them gives every row. An empty text when the
// schema lacks the table.
struct Consulta
{
    QString sql;
    QVariantList valores;
};
Consulta Monta_SQL_Ficha(const QString &tabela);

}
