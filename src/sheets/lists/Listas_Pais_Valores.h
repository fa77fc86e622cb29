#pragma once
#include "Descricao_Lista.h"

// The lists of one row per country with a row of amounts (royalties,
// services, interest and dividends): the country chosen from its list, at
// least one amount, a country once per sheet, every amount column under the
// legal limit and totalled in the footer. Message codes are the open sheet's
// number followed by 0010, 0020 and 0025.
namespace Listas_Pais_Valores {

struct Coluna_Valor
{
    QString coluna;
    QString legenda;
    QString nome = {};    // the input control ("TDBN" and the column when empty)
};

struct Familia
{
    QString formulario, tag, grade;
    int ficha = 0;
    QString *modo = nullptr;
    bool porFicha = false;
    QList<Coluna_Valor> valores;
};

Descricao_Lista Descricao(const Familia &familia);

}
