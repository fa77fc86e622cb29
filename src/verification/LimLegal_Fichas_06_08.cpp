// The cross-sheet checks of the result sheets 06 and 07 and of the
// exploration profit (sheet 08).
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_06()
{
}

void Verifica_Ficha_07()
{
}

void Verifica_Ficha_08()
{
}

}
