#include "Activation.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

// The atom of the name, when one exists.
xcb_atom_t atom(xcb_connection_t *connection, const char *nome)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(nome)), nome), nullptr),
        &std::free);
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
    // The window manager makes the atom once it manages a window: asked
    // again until it exists.
    static xcb_atom_t wmState = XCB_NONE;
    if (wmState == XCB_NONE)
        wmState = atom(connection, "WM_STATE");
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

Answer &installedAnswer()
{
    static Answer answer;
    return answer;
}

std::optional<bool> askWindowSystem()
{
    return installedAnswer() ? installedAnswer()() : askX11();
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

// Gives the window its right to the focus back once the window system shows
// it (the window manager has then had Qt's request to activate it, and
// refused it for want of that right), or as it hides before that: it opens
// again with the right it then has. What the window paints plays no part:
// a window its children cover paints nothing of its own.
class GivesFocusBack : public QObject
{
public:
    explicit GivesFocusBack(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The window system's window is made by now.
            if (QWindow *w = m_window->windowHandle(); object == m_window && w)
                w->installEventFilter(this);
            break;
        case QEvent::Expose:
            if (static_cast<const QWindow *>(object)->isExposed())
                giveBack();
            break;
        case QEvent::Hide:
            if (object == m_window)
                giveBack();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void giveBack()
    {
        m_window->removeEventFilter(this);
        QWindow *w = m_window->windowHandle();
        if (w)
            w->removeEventFilter(this);
        const Qt::WindowFlags flags = m_window->windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
        // Told to the window system alone: setting the widget's own flags
        // would hide the window.
        m_window->overrideWindowFlags(flags);
        if (w)
            w->setFlags(flags);
        deleteLater();
    }

    QWidget *m_window;
};

// The time of the user's last key or click the program read from the X11
// server: the core protocol's keys, and its buttons or the XInput
// extension's, which Qt reads the mouse through when the server has it; and
// the click on a window's close button in its title bar, which the window
// manager handles, having taken the keyboard focus at that click, and tells
// the program with its time.
class UserTime : public QAbstractNativeEventFilter
{
public:
    explicit UserTime(xcb_connection_t *connection)
        : m_protocols(atom(connection, "WM_PROTOCOLS")), m_delete(atom(connection, "WM_DELETE_WINDOW"))
    {
        static const char name[] = "XInputExtension";
        const Reply<xcb_query_extension_reply_t> r(
            xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr),
            &std::free);
        m_xinput = r && r->present ? r->major_opcode : 0;
    }

    xcb_timestamp_t last() const { return m_last; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            // A button's event has a key's layout.
            m_last = reinterpret_cast<const xcb_key_press_event_t *>(event)->time;
            break;
        case XCB_GE_GENERIC:
            fromXInput(reinterpret_cast<const xcb_ge_generic_event_t *>(event));
            break;
        case XCB_CLIENT_MESSAGE:
            fromWindowManager(reinterpret_cast<const xcb_client_message_event_t *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window's close asked by the window manager: its protocol, then the
    // time of the user's click.
    void fromWindowManager(const xcb_client_message_event_t *message)
    {
        if (m_protocols != XCB_NONE && message->type == m_protocols && message->format == 32
            && message->data.data32[0] == m_delete && message->data.data32[1] != XCB_CURRENT_TIME)
            m_last = message->data.data32[1];
    }

    // An XInput device event: its kind, the device, then the time.
    void fromXInput(const xcb_ge_generic_event_t *event)
    {
        enum { KeyPress = 2, ButtonRelease = 5, TimeOffset = 12 };
        if (m_xinput == 0 || event->extension != m_xinput || event->event_type < KeyPress
            || event->event_type > ButtonRelease)
            return;
        std::memcpy(&m_last, reinterpret_cast<const char *>(event) + TimeOffset, sizeof m_last);
    }

    const xcb_atom_t m_protocols, m_delete;
    uint8_t m_xinput = 0;
    xcb_timestamp_t m_last = XCB_CURRENT_TIME;
};

UserTime *&userTime()
{
    static UserTime *filter = nullptr;
    return filter;
}

// The application the filter is installed on.
QPointer<QCoreApplication> &followed()
{
    static QPointer<QCoreApplication> application;
    return application;
}

}

Answer setAnswer(Answer answer)
{
    Answer previous = std::move(installedAnswer());
    installedAnswer() = std::move(answer);
    return previous;
}

void opensWithoutTakingFocus(QWidget *window)
{
    if (!window || window->isVisible() || !qGuiApp || !hasBeenActive() || askWindowSystem() != std::optional<bool>(true))
        return;
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    new GivesFocusBack(window);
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
    if (const std::optional<bool> answer = askWindowSystem())
        return *answer;
    return QGuiApplication::applicationState() != Qt::ApplicationActive;
}

bool giveKeyboardFocus(const QWidget *widget)
{
    xcb_connection_t *connection = x11Connection();
    const QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    if (!connection || !window || !window->handle() || !userTime() || userTime()->last() == XCB_CURRENT_TIME)
        return false;
    // The user's move to another program is left as it is.
    if (askWindowSystem() == std::optional<bool>(true))
        return false;
    const auto id = xcb_window_t(window->winId());
    // A window off the screen (minimised, or not yet mapped) cannot take the
    // focus: the server would answer the request with an error.
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, userTime()->last());
    xcb_flush(connection);
    return true;
}

void instala()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || followed() == qApp)
        return;
    if (!userTime())
        userTime() = new UserTime(connection);
    followed() = qApp;
    qApp->installNativeEventFilter(userTime());
}

}
