// The checks of the incentivised activities (sheet 28).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_28()
{
}

}
