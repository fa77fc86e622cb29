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

// A reply of the X server, which the caller frees.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool ofTheProgram(xcb_window_t window)
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == window)
            return true;
    return false;
}

// A top-level window of a program, as the window manager marks the windows
// it manages; its own frames and windows carry no such mark.
bool managed(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t wmState)
{
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, wmState, XCB_ATOM_ANY, 0, 0), nullptr),
        &std::free);
    return r && r->type != XCB_NONE;
}

xcb_window_t parentOf(xcb_connection_t *connection, xcb_window_t window, xcb_window_t *root)
{
    const Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
                                          &std::free);
    if (!r)
        return XCB_NONE;
    *root = r->root;
    return r->parent;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *nome)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(nome)), nome), nullptr), &std::free);
    return r ? r->atom : XCB_NONE;
}

// The X server's answer, or none off X11. Qt hears that another program's
// window took the focus only once it reads the server's events (a job reads
// none while it runs), and then only after a short wait for a focus of its
// own to follow: until then it holds the program active. The focus on no
// window, or on the window manager's own, follows a window of the program
// that closed, not the user.
std::optional<bool> askX11()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    if (!focus)
        return std::nullopt;
    const xcb_atom_t wmState = atom(connection, "WM_STATE");
    xcb_window_t root = XCB_NONE;
    for (xcb_window_t w = focus->focus; w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != root;
         w = parentOf(connection, w, &root)) {
        if (ofTheProgram(w))
            return false;
        if (wmState != XCB_NONE && managed(connection, w, wmState))
            return true;
    }
    return false;
}

// Whether the program has held the activation since the first dialog asked:
// until it does, the user who started it waits for it, and has moved nowhere.
bool hasBeenActive()
{
    static bool active = false;
    static const QMetaObject::Connection connection =
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            active = active || state == Qt::ApplicationActive;
        });
    Q_UNUSED(connection);
    active = active || QGuiApplication::applicationState() == Qt::ApplicationActive;
    return active;
}

// Gives the window its right to the focus back once it is painted: the window
// manager has then had Qt's request to activate it, and refused it for want
// of that right.
class GivesFocusBack : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *window = static_cast<QWidget *>(object);
        window->removeEventFilter(this);
        QTimer::singleShot(0, window, [window] {
            const Qt::WindowFlags flags = window->windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
            // Told to the window system alone: setting the widget's own flags
            // would hide the window.
            window->overrideWindowFlags(flags);
            if (QWindow *w = window->windowHandle())
                w->setFlags(flags);
        });
        deleteLater();
        return false;
    }
};

}

void opensWithoutTakingFocus(QWidget *window)
{
    if (!window || window->isVisible() || !qGuiApp || !hasBeenActive() || askX11() != std::optional<bool>(true))
        return;
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->installEventFilter(new GivesFocusBack(window));
}

xcb_connection_t *x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool takenByAnotherProgram()
{
    if (const std::optional<bool> x11 = askX11())
        return *x11;
    return QGuiApplication::applicationState() != Qt::ApplicationActive;
}

}
