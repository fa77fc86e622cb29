// The cross-sheet checks of the social contribution on real profit (sheet 17).
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_17()
{
}

}
