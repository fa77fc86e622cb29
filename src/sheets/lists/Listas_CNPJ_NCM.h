#pragma once
#include "Descricao_Lista.h"

// The lists of one row per company (CNPJ) and product (NCM) with their
// amounts (sales to trading companies, a trading company's purchases and
// exports): the CNPJ and NCM checked on leaving their fields and again at
// confirmation, never the declarant's own root, the pair once per list, and
// the amounts under the legal limit and totalled in the footer. Message codes
// are the sheet's number followed by four digits.
namespace Listas_CNPJ_NCM {

struct Coluna_Valor
{
    QString nome, coluna, legenda;
};

struct Familia
{
    QString formulario, tag, grade;
    int ficha = 0;
    QString *modo = nullptr;
    QString nomeCNPJ, colunaCNPJ, legendaCNPJ;
    QList<Coluna_Valor> valores;
};

Descricao_Lista Descricao(const Familia &familia);

}
