#include "Registro_Fichas_Linhas.h"

#include "Config_Grid_Edicao.h"
#include "frmEscalaTransporteValores.h"
#include "frmGenericoBound.h"
#include "frmGenericoDuasColunas.h"
#include "frmGenericoEstimativa.h"
#include "frmIncentivosFiscais.h"
#include "frmInformacoes.h"
#include "frmLE_Resultado.h"
#include "frmGenericoUmaColuna.h"
#include "frmIPIGenericoTresColunas.h"
#include "shell/Registro_Formularios.h"
#include "sheets/model/Config_Fichas.h"

#include <algorithm>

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
    // The child lists 23 to 26, 31, 33 and 65: one form, set up by the opening
    // of the sheet while the form loads.
    Registro_Formularios::Registra(QStringLiteral("frmGenericoBound"), [] { return new frmGenericoBound; });
    Config_Fichas::Configura_Ficha_Lista = [](const QString &) {
        if (frmGenericoBound::Em_Carga)
            frmGenericoBound::Em_Carga->Configura_Ficha_Lista();
    };
    Config_Grid::Instala_Movimentos_Ficha_27();
    // The forms of the other line sheets are as narrow as these or narrower.
    // Measured once: the grids' fonts and style stay while the program runs.
    static const auto larguras = [] {
        static const Larguras_Ficha maiores = [] {
            Larguras_Ficha l;
            for (const Larguras_Ficha &f : {frmGenericoUmaColuna::Larguras(), frmGenericoDuasColunas::Larguras(),
                                            frmIPIGenericoTresColunas::Larguras()})
                l = {std::max(l.propria, f.propria), std::max(l.minima, f.minima)};
            return l;
        }();
        return maiores;
    };
    Registro_Formularios::Largura_Fichas_Linhas = [] { return larguras().propria; };
    Registro_Formularios::Largura_Minima_Fichas_Linhas = [] { return larguras().minima; };
    Repeticao_Valores::Mostra_Janela = [](QWidget *formulario) { frmEscalaTransporteValores::Mostra(formulario); };
}

}
