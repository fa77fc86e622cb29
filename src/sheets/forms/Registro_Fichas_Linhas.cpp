#include "Registro_Fichas_Linhas.h"

#include "Config_Grid_Edicao.h"
#include "frmEscalaTransporteValores.h"
#include "frmGenericoDuasColunas.h"
#include "frmGenericoEstimativa.h"
#include "frmIncentivosFiscais.h"
#include "frmInformacoes.h"
#include "frmLE_Resultado.h"
#include "frmGenericoUmaColuna.h"
#include "frmIPIGenericoTresColunas.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Linhas {

void Registra()
{
    Registro_Formularios::Registra(QStringLiteral("frmGenericoUmaColuna"), [] { return new frmGenericoUmaColuna; });
    Registro_Formularios::Registra(QStringLiteral("frmGenericoDuasColunas"), [] { return new frmGenericoDuasColunas; });
    Registro_Formularios::Registra(QStringLiteral("frmIPIGenericoTresColunas"),
                                   [] { return new frmIPIGenericoTresColunas; });
    Registro_Formularios::Registra(QStringLiteral("frmGenericoEstimativa"), [] { return new frmGenericoEstimativa; });
    Registro_Formularios::Registra(QStringLiteral("frmIncentivosFiscais"), [] { return new frmIncentivosFiscais; });
    Registro_Formularios::Registra(QStringLiteral("frmLE_Resultado"), [] { return new frmLE_Resultado; });
    // The sheets with answers beside their amounts: one form, by description.
    for (const char *nome : {"frmInformacoesReal", "frmInformacoesPresuArbit", "frmInformacoesPrevidenciarias",
                             "frmResumoEntradaSaida"}) {
        const QString formulario = QString::fromLatin1(nome);
        Registro_Formularios::Registra(formulario,
                                       [formulario] { return new frmInformacoes(frmInformacoes::Descricao(formulario)); });
    }
    Config_Grid::Instala_Movimentos_Ficha_27();
    Repeticao_Valores::Mostra_Janela = [](QWidget *formulario) { frmEscalaTransporteValores::Mostra(formulario); };
}

}
