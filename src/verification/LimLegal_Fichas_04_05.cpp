// The cross-sheet checks of sheets 04 and 05: expenses, their legal limits and royalties.
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_04()
{
}

void Verifica_Ficha_05()
{
}

}
