// The checks of exports through exporting companies and of the amounts withheld at source (sheets 56 and 57).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_56()
{
}

void Verifica_Ficha_57()
{
}

}
