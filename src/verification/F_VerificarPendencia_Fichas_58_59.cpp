// The checks of electoral donations and assets abroad (sheets 58 and 59).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_58()
{
}

void Verifica_Ficha_59()
{
}

}
