/*
 * Reads a sheet's layout and decides, for each failed read or write, whether the step is run again
 * or the run ends. The decision travels through the shared state: the read position is moved back
 * for a retry, or set to the stop value together with the end type.
 */
#include "F_ImportarDeclaracao_Leiaute.h"
#include "F_ImportarDeclaracao_Estado.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace F_ImportarDeclaracao {

std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int)
{
    // Each pass starts with a fresh error, so an earlier failure is never reported again.
    for (;;) {
        RuntimeError::Error erro;
        if (std::optional<tpLeiauteFicha> leiaute = Leiaute_Entrega::Le(ficha, erro))
            return leiaute;
        if (Trata_Erro_Leitura(erro) != 1)
            return std::nullopt;
    }
}

int Trata_Erro_Leitura(const RuntimeError::Error &erro)
{
    using namespace MessageService;
    const int resposta = Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    Posicao_Leitura = Posicao_Registro;
    // A step that keeps failing is not offered for ever: after the last retry
    // the run stops as if the user had given it up.
    if ((resposta == vbYes || resposta == vbRetry) && (!Em_Importacao || Repeticoes < Maximo_Repeticoes)) {
        // The count covers the whole import, not one step: after three retries, the next failure
        // stops the run even if the user answers Yes.
        if (Em_Importacao)
            ++Repeticoes;
        return 1;
    }
    if (resposta != vbCancel && resposta != vbNo && resposta != vbOK && resposta != Formularios::Erro_Ja_Exibido
        && resposta != vbYes && resposta != vbRetry)
        show(erro.description + QStringLiteral(" - ") + QString::number(erro.number), vbCritical);
    Tipo_Corrente = QStringLiteral("T9 ");
    Posicao_Leitura = Posicao_Parada;
    return 0;
}

}
