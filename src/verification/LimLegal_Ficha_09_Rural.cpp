// The cross-sheet checks of the real profit (sheet 09) of a declaration with
// rural activity.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

namespace LimLegal {

void Verifica_Ficha_09_Rural_Uma_Vez()
{
}

void Verifica_Ficha_09_Rural_Trimestre_4()
{
}

void Verifica_Ficha_09_Rural_Trimestre()
{
}

}
