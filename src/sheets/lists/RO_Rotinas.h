#pragma once
#include "Descricao_Lista.h"

// Sheets 42 and 44, royalties received and paid: one table, the rows of each
// sheet told apart by In_Ficha, with their own numbering, totals and limits.
namespace RO_Rotinas {

Descricao_Lista Descricao();

}
