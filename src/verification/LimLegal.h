#pragma once
#include "foundation/RetornaDados.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>

class Janela_Progresso;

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

// Sets a flag of the run (VarPublica::Parametro_Fiscal, Parametro_Valor) to
// "1": positions count from 1. A position outside 1 to 228 changes nothing.
// A flag once set stays set until the next run resets both strings.
void Marca_Parametro_Fiscal(int posicao);
void Marca_Parametro_Valor(int posicao);

// The cross-sheet value checks of the line sheets, in the verification's
// order. It moves the window's progress bar itself.
void Verifica_Limites_Legais(Janela_Progresso &janela);

}
