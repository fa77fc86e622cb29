#include "WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtCore/private/qcoreapplication_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace WindowSystem {

namespace {

// The program's connection to the X11 server; none on any other window system
// (the offscreen one of the tests may hold a connection of its own to a
// display, which is not the program's).
xcb_connection_t *x11()
{
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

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
QPointer<QCoreApplication> &userTimeApplication()
{
    static QPointer<QCoreApplication> application;
    return application;
}

// The key events the window system sent to a closed window, read once that
// window is gone, go to the window under it.
class Readdressing : public QAbstractNativeEventFilter
{
public:
    static Readdressing &instance()
    {
        static Readdressing *filter = [] {
            auto *made = new Readdressing;
            qApp->installNativeEventFilter(made);
            return made;
        }();
        return *filter;
    }

    void readdress(xcb_window_t closed, xcb_window_t under) { m_to.insert(closed, under); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || m_to.isEmpty())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_DESTROY_NOTIFY) {
            m_to.remove(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        } else if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) {
            // A key release has the press's layout.
            auto *key = static_cast<xcb_key_press_event_t *>(message);
            key->event = m_to.value(key->event, key->event);
        }
        return false;
    }

private:
    QHash<xcb_window_t, xcb_window_t> m_to;
};

bool &readdressingOffX11()
{
    static bool on = false;
    return on;
}

// The window system's window of the widget's window, when it is made.
QWindow *windowOf(const QWidget *w)
{
    QWindow *window = w ? w->window()->windowHandle() : nullptr;
    return window && window->handle() ? window : nullptr;
}

bool wayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(u"wayland");
}

// Ms of the monotonic clock (CLOCK_MONOTONIC here), which the usual Wayland
// compositors stamp their events by.
qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FollowedClock &followedClock()
{
    static FollowedClock clock;
    return clock;
}

Clock &installedClock()
{
    static Clock clock;
    return clock;
}

// The window system's events as the program reads them (see instala).
class Events : public QWindowSystemEventHandler
{
public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *event) override
    {
        if (stamped(event->type) && wayland())
            followedClock().read(Stamp(static_cast<QWindowSystemInterfacePrivate::UserEvent *>(event)->timestamp),
                                 monotonicMs());
        if (event->type == QWindowSystemInterfacePrivate::Key)
            return passedWhereBlocked(static_cast<QWindowSystemInterfacePrivate::KeyEvent *>(event));
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    // The user's input, stamped by the window system.
    static bool stamped(QWindowSystemInterfacePrivate::EventType type)
    {
        using E = QWindowSystemInterfacePrivate;
        return type == E::Key || type == E::Mouse || type == E::Wheel || type == E::Touch || type == E::Tablet;
    }

    bool passedWhereBlocked(QWindowSystemInterfacePrivate::KeyEvent *key)
    {
        QWindow *window = key->window.data();
        if (!window || key->keyType == QEvent::ShortcutOverride || QApplication::activePopupWidget()
            || !blocked(window))
            return QWindowSystemEventHandler::sendEvent(key);
        QKeyEvent passed(key->keyType, key->key, key->modifiers, key->nativeScanCode, key->nativeVirtualKey,
                         key->nativeModifiers, key->unicode, key->repeat, key->repeatCount, key->device);
        passed.setTimestamp(key->timestamp);
        // The window system's own key, for the rules that follow only those:
        // sendEvent would mark it the program's, notify leaves the mark.
        QCoreApplicationPrivate::setEventSpontaneous(&passed, true);
        QCoreApplication::instance()->notify(window, &passed);
        return true;
    }
};

// Follows the time of the user's keys and clicks read from the X11 server.
void followUserTime()
{
    xcb_connection_t *connection = x11();
    if (!connection || userTimeApplication() == qApp)
        return;
    if (!userTime())
        userTime() = new UserTime(connection);
    userTimeApplication() = qApp;
    qApp->installNativeEventFilter(userTime());
}

// The X server's time, which it stamps on a change of a property of a
// window of the program's and tells the program at once.
std::optional<quint64> x11Time()
{
    if (!x11())
        return std::nullopt;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return std::nullopt;
    return quint64(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
}

}

Stamp Stamp::of(const QInputEvent *event)
{
    return Stamp(event->timestamp());
}

Stamp now()
{
    if (const Clock &set = installedClock())
        return set();
    if (const std::optional<quint64> x11 = x11Time(); x11 && *x11 != 0)
        return Stamp(*x11);
    if (wayland())
        return followedClock().at(monotonicMs());
    return Stamp(quint64(QWindowSystemInterfacePrivate::eventTime.elapsed()));
}

Clock setClock(Clock clock)
{
    Clock previous = std::move(installedClock());
    installedClock() = std::move(clock);
    return previous;
}

void FollowedClock::read(Stamp stamp, qint64 read)
{
    const quint32 ahead = quint32(stamp.ms()) - quint32(read);
    if (!m_ahead || qint32(ahead - *m_ahead) > 0)
        m_ahead = ahead;
}

Stamp FollowedClock::at(qint64 monotonic) const
{
    return Stamp(quint32(quint32(monotonic) + m_ahead.value_or(0)));
}

bool triesShortcut(QWindow *window, const QKeyEvent *press)
{
    return press->type() == QEvent::KeyPress
           && QWindowSystemInterface::handleShortcutEvent(
               window, press->timestamp(), press->key(), press->modifiers(), press->nativeScanCode(),
               press->nativeVirtualKey(), press->nativeModifiers(), press->text(), press->isAutoRepeat(),
               ushort(press->count()));
}

bool isRepeat(const QKeyEvent *press, Stamp released)
{
    return press->isAutoRepeat() || (x11() && Stamp::of(press) == released);
}

bool blocked(const QWindow *window)
{
    return window && QGuiApplicationPrivate::instance()->isWindowBlocked(const_cast<QWindow *>(window));
}

void instala()
{
    static Events handler;
    if (QWindowSystemInterfacePrivate::eventHandler != &handler)
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&handler);
    followUserTime();
}

void readdressWhenGone(const QEvent *event, const QWidget *closed, const QWidget *under)
{
    if (event->type() != QEvent::PlatformSurface
        || static_cast<const QPlatformSurfaceEvent *>(event)->surfaceEventType()
               != QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed
        || !(readdressingOffX11() || x11()))
        return;
    const QWindow *gone = closed->windowHandle();
    if (const QWindow *to = windowOf(under); gone && to)
        Readdressing::instance().readdress(xcb_window_t(gone->winId()), xcb_window_t(to->winId()));
}

void setReaddressing(bool on)
{
    readdressingOffX11() = on;
}

std::optional<bool> focusOnAnotherProgram()
{
    xcb_connection_t *connection = x11();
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

bool userTimeKnown()
{
    return x11() && userTime() && userTime()->last() != XCB_CURRENT_TIME;
}

bool giveKeyboardFocus(const QWidget *widget)
{
    xcb_connection_t *connection = x11();
    const QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    if (!connection || !window || !window->handle() || !userTimeKnown())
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

}
