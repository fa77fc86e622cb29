#pragma once
#include "Descricao_Lista.h"

#include <QStringList>

// Sheets 30 (exports) and 32 (imports), operations with foreign parties under
// transfer pricing: one list table for both, told apart by In_Ficha. Each
// operation is the parent of its counterparts (sheets 31 and 33).
namespace TC_Rotinas {

// The list of the open sheet (VarPublica::Ficha_Corrente "30" or "32").
Descricao_Lista Descricao();

// The five lines describing one operation above its child sheet.
inline QStringList Cabecalho_Operacao;
// Fills Cabecalho_Operacao for the operation `operacao` of the parent of the
// child sheet open ("31" -> "30", "33" -> "32"); empty lines when there is none.
void Monta_Descricao_Operacao(int operacao);

}
