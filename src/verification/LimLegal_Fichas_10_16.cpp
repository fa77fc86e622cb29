// The cross-sheet checks of the exemptions (sheet 10), the monthly estimates
// (11 and 16) and the income tax on real profit (12).
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_10()
{
}

void Verifica_Ficha_11()
{
}

void Verifica_Ficha_12()
{
}

void Verifica_Ficha_16()
{
}

}
