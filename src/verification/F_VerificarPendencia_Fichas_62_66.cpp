// The checks of affiliated companies, investment funds, consortia and successors (sheets 62 to 66).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_62()
{
}

void Verifica_Ficha_63()
{
}

void Verifica_Fichas_64_65()
{
}

void Verifica_Ficha_66()
{
}

}
