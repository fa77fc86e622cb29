#pragma once
#include "foundation/UiHooks.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"

#include <QString>

// The receipt printout, and the error handler that every printer of the
// program reports through.
namespace F_ImprimirRecibo {

// Reports a print routine's pending error: the printer's own (PrinterError)
// with the advice to check the printer, any other with its description; then
// the pointer comes back and the error is cleared. The run is not cancelled:
// the calling printer returns and its caller goes on. Inline, so that the
// printing primitives do not link the delivery module.
inline void Trata_Erro_Impressao(RuntimeError::Error &erro)
{
    if (erro.number == RuntimeError::PrinterError)
        MessageService::show(QStringLiteral("Não foi possível imprimir, verifique a impressora."),
                             MessageService::vbCritical, QStringLiteral("Atenção!"));
    else if (erro.isSet())
        MessageService::show(erro.description, MessageService::vbCritical, QStringLiteral("Atenção!"));
    UiHooks::Restaura_Ponteiro_Padrao();
    erro.clear();
}

}
