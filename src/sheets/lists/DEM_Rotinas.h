#pragma once
#include "Descricao_Lista.h"

#include <QStringList>

// Sheet 57: income tax, CSLL and social security withheld at source, by
// paying source and revenue code. The payer's public-body answer and the
// revenue code decide which withheld amounts a row may and must carry.
namespace DEM_Rotinas {

Descricao_Lista Descricao();

// The withheld-amount columns (Va_IRRF, Va_CSLLRF, Va_ContPrev) locked at 0
// for a public-body answer and a revenue code.
QStringList Valores_Bloqueados(const QString &orgaoPublico, const QString &receita);
// The revenue codes offered for a public-body answer: its own and those of both.
QStringList Receitas_Do_Orgao(const QString &orgaoPublico);

}
