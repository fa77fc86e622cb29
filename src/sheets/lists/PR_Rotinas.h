#pragma once
#include "Descricao_Lista.h"

// Sheets 43 and 45: income received and payments made for services, interest
// and dividends, country by country, a table each.
namespace PR_Rotinas {

Descricao_Lista Descricao_Rendimentos();   // 43
Descricao_Lista Descricao_Pagamentos();    // 45

}
