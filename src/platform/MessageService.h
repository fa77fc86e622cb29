#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The one way a message reaches the user. Callers speak the original's numbers:
// a style is buttons + icon + default button (+ system modal), an answer is 1..7.
// The program installs a responder that shows a real box; tests install a
// scripted one. Without a responder the default button's answer is returned.
namespace MessageService {

constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5;
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512, vbSystemModal = 4096;
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

struct Pedido
{
    QString texto;
    int estilo = 0;
    QString titulo;
    // What the text refers to, shown under it (the path of a file written):
    // empty for most messages.
    QString detalhe;

    int botoes() const { return estilo & 7; }
    int icone() const { return estilo & 0x70; }
    int botaoPadrao() const { return (estilo >> 8) & 3; }
};

using Responder = std::function<int(const Pedido &)>;

// Installs the responder and returns the one it replaces.
Responder setResponder(Responder responder);

// Shows the box and returns the answer; the box counts as open (OpenScope)
// while it is up.
int show(const QString &texto, int estilo = vbOKOnly, const QString &titulo = QString(),
         const QString &detalhe = QString());

// A box counts as open from the moment its caller starts deciding on it until
// it is answered, and a box shown from inside another (from the event loop of
// a real box, or a report made while asking) keeps the outer one open: the
// state ends with the outermost scope, so that the tree and the sheets, which
// ignore their events while a box is up, never take the end of an inner box
// for the end of all of them.
class OpenScope
{
public:
    OpenScope();
    ~OpenScope();
    OpenScope(const OpenScope &) = delete;
    OpenScope &operator=(const OpenScope &) = delete;
};

// -1 while a box is open, 0 otherwise: the flag the guards read
// (VarPublica::Mensagem_Aberta refers to it). Only OpenScope changes it.
const short &openFlag();

// The answers a style offers, in button order, and the answer of its default button.
QList<int> respostasDoEstilo(int estilo);
int respostaPadrao(int estilo);

}
