#pragma once
#include "Descricao_Lista.h"

// Sheet 41, electronic commerce: one row per country, with whether a homepage
// is available and a server kept at disposal there.
namespace CE_Rotinas {

Descricao_Lista Descricao();

}
