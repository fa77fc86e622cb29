// The flags of the fiscal parameters.
#include "verification/LimLegal.h"

#include "foundation/VarPublica.h"

namespace LimLegal {

namespace {

void Marca(QString &flags, int posicao)
{
    // A string that is not the full 228 characters (never reset) is put right
    // before it is written into, so that a position is never out of it.
    if (flags.size() != VarPublica::Tamanho_Parametros)
        flags = flags.leftJustified(VarPublica::Tamanho_Parametros, u'0', true);
    if (posicao >= 1 && posicao <= VarPublica::Tamanho_Parametros)
        flags[posicao - 1] = u'1';
}

}

void Marca_Parametro_Fiscal(int posicao)
{
    Marca(VarPublica::Parametro_Fiscal, posicao);
}

void Marca_Parametro_Valor(int posicao)
{
    Marca(VarPublica::Parametro_Valor, posicao);
}

}
