#pragma once
#include "Descricao_Lista.h"

// Sheet 64, the consortia the declarant takes part in. Each participation is
// the parent of its participants (sheet 65); one the declarant leads keeps
// the declarant's own participant row there, with its revenue.
namespace PC_Rotinas {

Descricao_Lista Descricao();

}
