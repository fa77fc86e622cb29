#include "WindowSystem.h"

#include "Activation.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtCore/private/qcoreapplication_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

#include <optional>

namespace WindowSystem {

namespace {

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

class BlockedWindows : public QWindowSystemEventHandler
{
public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *event) override
    {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return QWindowSystemEventHandler::sendEvent(event);
        auto *key = static_cast<QWindowSystemInterfacePrivate::KeyEvent *>(event);
        QWindow *window = key->window.data();
        if (!window || key->keyType == QEvent::ShortcutOverride || QApplication::activePopupWidget()
            || !blocked(window))
            return QWindowSystemEventHandler::sendEvent(event);
        QKeyEvent passed(key->keyType, key->key, key->modifiers, key->nativeScanCode, key->nativeVirtualKey,
                         key->nativeModifiers, key->unicode, key->repeat, key->repeatCount, key->device);
        passed.setTimestamp(key->timestamp);
        QCoreApplicationPrivate::setEventSpontaneous(&passed, true);
        QCoreApplication::sendEvent(window, &passed);
        return true;
    }
};

// The X server's time, which it stamps on a change of a property of a
// window of the program's and tells the program at once.
std::optional<quint64> x11Time()
{
    if (!Activation::x11Connection())
        return std::nullopt;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return std::nullopt;
    return quint64(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
}

}

quint64 now()
{
    if (const std::optional<quint64> x11 = x11Time(); x11 && *x11 != 0)
        return *x11;
    return quint64(QWindowSystemInterfacePrivate::eventTime.elapsed());
}

bool before(quint64 time, quint64 since)
{
    if (Activation::x11Connection())
        return qint32(quint32(time) - quint32(since)) < 0;
    return time < since;
}

bool blocked(const QWindow *window)
{
    return window && QGuiApplicationPrivate::instance()->isWindowBlocked(const_cast<QWindow *>(window));
}

void passKeysForBlockedWindows()
{
    static BlockedWindows handler;
    if (QWindowSystemInterfacePrivate::eventHandler != &handler)
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&handler);
}

void readdressWhenGone(const QEvent *event, const QWidget *closed, const QWidget *under)
{
    if (event->type() != QEvent::PlatformSurface
        || static_cast<const QPlatformSurfaceEvent *>(event)->surfaceEventType()
               != QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed
        || !(readdressingOffX11() || Activation::x11Connection()))
        return;
    const QWindow *gone = closed->windowHandle();
    if (const QWindow *to = windowOf(under); gone && to)
        Readdressing::instance().readdress(xcb_window_t(gone->winId()), xcb_window_t(to->winId()));
}

void setReaddressing(bool on)
{
    readdressingOffX11() = on;
}

}
