/*
 * Describes the trading company list by filling in a Familia and handing it to
 * Listas_CNPJ_NCM::Descricao, which builds the description from it.
 */
#include "COM_EXP_Rotinas.h"

#include "Listas_CNPJ_NCM.h"
#include "foundation/VarPublica.h"

namespace COM_EXP_Rotinas {

Descricao_Lista Descricao()
{
    Listas_CNPJ_NCM::Familia f;
    f.formulario = QStringLiteral("frmPjComExportadora");
    f.tag = QStringLiteral("COM01");
    f.grade = QStringLiteral("TDBG_PJ_COM_EXPORTADORA");
    f.ficha = 56;
    f.modo = &VarPublica::Modo_Lista_COM_EXP;
    f.nomeCNPJ = QStringLiteral("TDBMNu_CNPJ");
    f.colunaCNPJ = QStringLiteral("Nu_CNPJ_Prod_Vendedor");
    f.legendaCNPJ = QStringLiteral("CNPJ do Produtor/Vendedor");
    // Each entry gives the control's name, the column it is stored in and the caption, in that
    // order.
    f.valores = {{QStringLiteral("TDBNValor_Compra"), QStringLiteral("Valor_Compra"), QStringLiteral("Valor da Compra")},
                 {QStringLiteral("TDBNValor_Exportado"), QStringLiteral("Valor_Exportado"),
                  QStringLiteral("Valor da Exportação")}};
    return Listas_CNPJ_NCM::Descricao(f);
}

}
