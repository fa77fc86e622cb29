/*
 * Fills in the form, grid, column and caption names of sheet 55 and passes them to
 * Listas_CNPJ_NCM, which builds the finished description.
 */
#include "VC_Rotinas.h"

#include "Listas_CNPJ_NCM.h"
#include "foundation/VarPublica.h"

namespace VC_Rotinas {

Descricao_Lista Descricao()
{
    Listas_CNPJ_NCM::Familia f;
    f.formulario = QStringLiteral("frmEfetuouVendasExportadora");
    f.tag = QStringLiteral("VC01");
    f.grade = QStringLiteral("TDBGVC_VendasExportadora");
    f.ficha = 55;
    // The address of the global, not a copy of its present value.
    f.modo = &VarPublica::Modo_Lista_VC;
    f.nomeCNPJ = QStringLiteral("TDBMNu_CNPJ_CE");
    f.colunaCNPJ = QStringLiteral("Nu_CNPJ_CE");
    f.legendaCNPJ = QStringLiteral("CNPJ da Comercial Exportadora");
    f.valores = {{QStringLiteral("TDBNVa_Venda"), QStringLiteral("Va_Venda"), QStringLiteral("Valor da Venda")}};
    return Listas_CNPJ_NCM::Descricao(f);
}

}
