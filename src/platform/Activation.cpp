#include "Activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace Activation {

namespace {

template <typename Resposta>
using Unica = std::unique_ptr<Resposta, decltype(&std::free)>;

bool daPrograma(xcb_window_t janela)
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == janela)
            return true;
    return false;
}

// A top-level window of a program, as the window manager marks the windows
// it manages; its own frames and windows carry no such mark.
bool gerenciada(xcb_connection_t *conexao, xcb_window_t janela, xcb_atom_t wmState)
{
    const Unica<xcb_get_property_reply_t> r(
        xcb_get_property_reply(conexao, xcb_get_property(conexao, 0, janela, wmState, XCB_ATOM_ANY, 0, 0), nullptr),
        &std::free);
    return r && r->type != XCB_NONE;
}

xcb_window_t pai(xcb_connection_t *conexao, xcb_window_t janela, xcb_window_t *raiz)
{
    const Unica<xcb_query_tree_reply_t> r(xcb_query_tree_reply(conexao, xcb_query_tree(conexao, janela), nullptr),
                                          &std::free);
    if (!r)
        return XCB_NONE;
    *raiz = r->root;
    return r->parent;
}

xcb_atom_t atomo(xcb_connection_t *conexao, const char *nome)
{
    const Unica<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(conexao, xcb_intern_atom(conexao, 1, uint16_t(strlen(nome)), nome), nullptr), &std::free);
    return r ? r->atom : XCB_NONE;
}

// The X server's answer, or none off X11. Qt hears that another program's
// window took the focus only once it reads the server's events (a job reads
// none while it runs), and then only after a short wait for a focus of its
// own to follow: until then it holds the program active. The focus on no
// window, or on the window manager's own, follows a window of the program
// that closed, not the user.
std::optional<bool> perguntaAoX11()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *conexao = x11 ? x11->connection() : nullptr;
    if (!conexao)
        return std::nullopt;
    const Unica<xcb_get_input_focus_reply_t> foco(
        xcb_get_input_focus_reply(conexao, xcb_get_input_focus(conexao), nullptr), &std::free);
    if (!foco)
        return std::nullopt;
    const xcb_atom_t wmState = atomo(conexao, "WM_STATE");
    xcb_window_t raiz = XCB_NONE;
    for (xcb_window_t w = foco->focus; w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != raiz;
         w = pai(conexao, w, &raiz)) {
        if (daPrograma(w))
            return false;
        if (wmState != XCB_NONE && gerenciada(conexao, w, wmState))
            return true;
    }
    return false;
}

// Whether the program has held the activation since the first dialog asked:
// until it does, the user who started it waits for it, and has moved nowhere.
bool jaFoiAtivo()
{
    static bool ativo = false;
    static const QMetaObject::Connection ligacao =
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState estado) {
            ativo = ativo || estado == Qt::ApplicationActive;
        });
    Q_UNUSED(ligacao);
    ativo = ativo || QGuiApplication::applicationState() == Qt::ApplicationActive;
    return ativo;
}

// Gives the window its right to the focus back once it is painted: the window
// manager has then had Qt's request to activate it, and refused it for want
// of that right.
class DevolveFoco : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        auto *janela = static_cast<QWidget *>(objeto);
        janela->removeEventFilter(this);
        QTimer::singleShot(0, janela, [janela] {
            const Qt::WindowFlags flags = janela->windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
            // Told to the window system alone: setting the widget's own flags
            // would hide the window.
            janela->overrideWindowFlags(flags);
            if (QWindow *w = janela->windowHandle())
                w->setFlags(flags);
        });
        deleteLater();
        return false;
    }
};

}

void opensWithoutTakingFocus(QWidget *window)
{
    if (!window || window->isVisible() || !qGuiApp || !jaFoiAtivo() || perguntaAoX11() != std::optional<bool>(true))
        return;
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->installEventFilter(new DevolveFoco(window));
}

bool takenByAnotherProgram()
{
    if (const std::optional<bool> x11 = perguntaAoX11())
        return *x11;
    return QGuiApplication::applicationState() != Qt::ApplicationActive;
}

}
