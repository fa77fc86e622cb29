/*
 * Packs a message into a request, marks a box as open and returns the installed responder's
 * answer, or the default button's when none is installed.
 */
#include "MessageService.h"

namespace MessageService {

namespace {
Responder &atual()
{
    static Responder r;
    return r;
}

// The boxes open, nested ones included, and the flag they give.
int caixasAbertas = 0;
short sinalAberta = 0;
}

OpenScope::OpenScope()
{
    ++caixasAbertas;
    sinalAberta = -1;
}

OpenScope::~OpenScope()
{
    // With two scopes alive, the inner one's end leaves the count at 1 and the flag at -1.
    if (--caixasAbertas == 0)
        sinalAberta = 0;
}

const short &openFlag()
{
    return sinalAberta;
}

Responder setResponder(Responder responder)
{
    Responder anterior = std::move(atual());
    atual() = std::move(responder);
    return anterior;
}

QList<int> respostasDoEstilo(int estilo)
{
    switch (estilo & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // Catches 0, 6 and 7 too, so the list is never empty and first() in respostaPadrao stays
    // valid.
    default: return {vbOK};
    }
}

int respostaPadrao(int estilo)
{
    const QList<int> respostas = respostasDoEstilo(estilo);
    // Style 260 (4 + 256) gives index 1, vbNo; an index past the list falls back to the first
    // answer.
    const int indice = (estilo >> 8) & 3;
    return respostas.value(indice, respostas.first());
}

int show(const QString &texto, int estilo, const QString &titulo, const QString &detalhe)
{
    const Pedido pedido{texto, estilo, titulo, detalhe};
    const OpenScope caixa;
    if (atual())
        return atual()(pedido);
    return respostaPadrao(estilo);
}

}
