#pragma once
#include "Descricao_Lista.h"

// Sheet 56: a trading company's purchases and exports, by producer or seller and product.
namespace COM_EXP_Rotinas {

Descricao_Lista Descricao();

}
