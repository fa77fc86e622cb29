// The checks of partners, directors and their income (sheets 60 and 61).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_60()
{
}

void Verifica_Ficha_61()
{
}

}
