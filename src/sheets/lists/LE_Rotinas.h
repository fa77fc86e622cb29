#pragma once
#include "Descricao_Lista.h"

// Sheet 34, companies abroad with profits or participations: branches,
// branch offices, controlled and affiliated companies. Each company is the
// parent of its result sheet (35), whose first row is written with it.
namespace LE_Rotinas {

Descricao_Lista Descricao();

}
