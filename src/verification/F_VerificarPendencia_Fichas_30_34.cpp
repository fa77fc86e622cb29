// The checks of foreign trade (sheets 30 to 33) and of the participations abroad (sheet 34).
#include "verification/F_VerificarPendencia.h"

namespace F_VerificarPendencia {

void Verifica_Fichas_30_32(const QString &)
{
}

void Verifica_Fichas_31_33(const QString &)
{
}

void Verifica_Ficha_34()
{
}

}
