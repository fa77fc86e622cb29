// The checks of income from and payments to non-residents, revenue by activity and sales to exporting companies (sheets 52 to 55).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Fichas_52_53(const QString &)
{
}

void Verifica_Ficha_54()
{
}

void Verifica_Ficha_55()
{
}

}
