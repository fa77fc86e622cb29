// The checks of the initial data (sheet 01) and of the representative and the person responsible (sheet 03).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_01()
{
}

void Verifica_Ficha_03()
{
}

}
