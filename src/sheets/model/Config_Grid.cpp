/*
 * Tests whether a line is in one of three line lists of a grid column; each public test picks the
 * list and a shared helper does the lookup.
 */
#include "Config_Grid.h"

#include "sheets/model/Config_Fichas.h"
#include "foundation/VarPublica.h"

namespace Config_Grid {

namespace {

bool Na_Lista(Config_Fichas::Lista lista, int linha, int coluna)
{
    const int k = Config_Fichas::Coluna_Valor_Grade(coluna);
    // A column without a value column (k not above 0) answers false before any list is asked for.
    return k > 0 && linha >= 0 && Config_Fichas::Linhas_Lista(lista, k).contains(linha);
}

}

bool Verifica_Linha_Nao_Editavel(int linha, int coluna)
{
    return Na_Lista(Config_Fichas::Lista::Bloqueadas, linha, coluna);
}

bool Verifica_Linha_Total(int linha, int coluna)
{
    return Na_Lista(Config_Fichas::Lista::Total, linha, coluna);
}

bool Verifica_Linha_Transportada(int linha, int coluna)
{
    return Na_Lista(Config_Fichas::Lista::Transporte, linha, coluna);
}

}
