// The checks of e-commerce, royalties and the income and payments for services, interest and dividends (sheets 41 to 45).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Ficha_41()
{
}

void Verifica_Fichas_42_44(const QString &)
{
}

void Verifica_Fichas_43_45(const QString &)
{
}

}
