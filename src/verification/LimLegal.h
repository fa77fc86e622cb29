#pragma once
#include "foundation/RetornaDados.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>

// Sums over a declaration's tables and the flags of the fiscal parameters:
// what the record lists' legal limits and the verification share.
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

}
