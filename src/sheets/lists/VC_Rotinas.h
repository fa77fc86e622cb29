#pragma once
#include "Descricao_Lista.h"

// Sheet 55: sales to trading companies for export, by trading company and product.
namespace VC_Rotinas {

Descricao_Lista Descricao();

}
