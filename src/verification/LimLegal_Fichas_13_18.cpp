// The cross-sheet checks of the incentivised revenue (sheet 13), the presumed
// and arbitrated profit (14 and 15) and sheet 18.
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_13()
{
}

void Verifica_Ficha_14()
{
}

void Verifica_Ficha_15()
{
}

void Verifica_Ficha_18()
{
}

}
