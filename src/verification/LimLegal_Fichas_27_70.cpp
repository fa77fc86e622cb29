// The cross-sheet checks of sheets 27 and 29, the balance sheets 36 to 39, the
// payments of sheets 44 and 45 and the information sheets 67 to 70.
#include "verification/LimLegal.h"

namespace LimLegal {

void Verifica_Ficha_27()
{
}

void Verifica_Ficha_29()
{
}

void Verifica_Linhas_Ficha_29()
{
}

void Verifica_Ficha_36()
{
}

void Verifica_Ficha_36E()
{
}

void Verifica_Ficha_37()
{
}

void Verifica_Ficha_37E()
{
}

void Verifica_Ficha_38()
{
}

void Verifica_Ficha_38A()
{
}

void Verifica_Ficha_39()
{
}

void Verifica_Fichas_44_45(const QString &)
{
}

void Verifica_Ficha_67()
{
}

void Verifica_Ficha_68()
{
}

void Verifica_Ficha_69()
{
}

void Verifica_Ficha_70()
{
}

}
