#pragma once
#include "Descricao_Lista.h"

// Sheet 62, affiliated and controlled companies: country, CNPJ for a company
// in Brazil, name, the participation and its shares, the equity-method result.
namespace PP_Rotinas {

Descricao_Lista Descricao();

// Whether the declaration's form of taxation carries the equity-method result
// (forms "1", "4", "8" and "9").
bool Tributacao_Com_Equivalencia();

}
