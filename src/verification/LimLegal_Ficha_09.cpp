// The cross-sheet checks of the real profit (sheet 09).
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_09()
{
}

}
