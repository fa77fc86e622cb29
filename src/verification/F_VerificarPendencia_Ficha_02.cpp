// The checks of the company's registration data (sheet 02).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_02()
{
}

}
