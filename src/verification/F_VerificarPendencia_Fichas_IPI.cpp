// The checks of the IPI sheets 19 to 26, one establishment after another.
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Fichas_IPI()
{
}

}
