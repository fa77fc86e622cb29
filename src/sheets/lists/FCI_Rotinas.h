#pragma once
#include "Descricao_Lista.h"

// Sheet 63, investment funds and clubs: the fund's CNPJ, its position at the
// end of the period, and when it was opened and closed.
namespace FCI_Rotinas {

Descricao_Lista Descricao();

}
