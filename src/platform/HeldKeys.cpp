#include "HeldKeys.h"

#include "Activation.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <xcb/xcb.h>

namespace HeldKeys {

namespace {

// The key events the window system sent to a closed dialog's window before it
// was off the screen, read once that window is gone, are addressed to the
// window under it, which takes them as its own; the window system's notice
// that the window is destroyed comes after the last of them.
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

// The X11 window system's keyboard focus given at once to the window under a
// dialog going off the screen, when the program holds the activation: the
// window system gives it to no window as the dialog goes, until the window
// manager hands it on (long after, on a busy machine), and the keys typed
// meanwhile would reach no window at all.
void focusAtOnce(const QWindow *under)
{
    xcb_connection_t *connection = Activation::x11Connection();
    if (!connection || !under || Activation::takenByAnotherProgram())
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(under->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

// The window of the widget, when the window system made it.
QWindow *nativeWindow(const QWidget *w)
{
    QWindow *window = w ? w->window()->windowHandle() : nullptr;
    return window && window->handle() ? window : nullptr;
}

}

Closing::Closing(QDialog *dialog, QWidget *under) : m_dialog(dialog), m_under(under)
{
    qApp->installEventFilter(this);
}

Closing::~Closing() = default;

bool Closing::closed() const
{
    return m_shown && (!m_dialog || m_dialog->isHidden());
}

// The window system gives a key to a window (the QWindow), which passes it on
// to its focus widget.
bool Closing::holds(const QObject *window) const
{
    if (!qobject_cast<const QWindow *>(window))
        return false;
    const QWidget *under = m_under ? m_under->window() : nullptr;
    return (m_dialog && window == m_dialog->windowHandle()) || (under && window == under->windowHandle());
}

void Closing::hold(const QKeyEvent *key)
{
    auto copy = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                            key->isAutoRepeat(), quint16(key->count()));
    copy->setTimestamp(key->timestamp());
    m_held.push_back(std::move(copy));
}

// The dialog shown, hidden, and losing its window.
void Closing::follow(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_shown = true;
        break;
    case QEvent::Close:
        // Before the dialog goes off the screen: the focus is never left to
        // no window. Should the dialog refuse to close, the window system's
        // focus on the window under it, blocked, goes back to the dialog.
        if (m_shown && m_dialog->isVisible())
            focusAtOnce(nativeWindow(m_under));
        break;
    case QEvent::Hide:
        // Hidden without closing (the dialog shows another in its place).
        if (QWindow *window = m_dialog->windowHandle(); window && m_shown) {
            focusAtOnce(nativeWindow(m_under));
            // Keys passed on to the dialog by a window closed over it, and
            // not yet delivered, are taken with those typed after it.
            QCoreApplication::sendPostedEvents(window);
        }
        break;
    case QEvent::PlatformSurface:
        // A dialog closed loses its window at once.
        if (closed()
            && static_cast<const QPlatformSurfaceEvent *>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            if (QWindow *under = nativeWindow(m_under))
                Readdressing::instance().readdress(xcb_window_t(m_dialog->windowHandle()->winId()),
                                                   xcb_window_t(under->winId()));
        break;
    default:
        break;
    }
}

bool Closing::eventFilter(QObject *object, QEvent *event)
{
    if (m_dialog && (object == m_dialog || object == m_dialog->windowHandle()))
        follow(event);
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) || !closed()
        || !holds(object))
        return false;
    // Taken as no shortcut now: the press comes next, and is held. Passed on,
    // it is offered to the shortcuts of the window it then reaches.
    if (type == QEvent::ShortcutOverride)
        event->accept();
    else
        hold(static_cast<const QKeyEvent *>(event));
    return true;
}

void Closing::handOver(QWidget *target)
{
    qApp->removeEventFilter(this);
    QWidget *window = target ? target->window() : QApplication::activeWindow();
    if (QWindow *handle = window ? window->windowHandle() : nullptr)
        for (std::unique_ptr<QKeyEvent> &key : m_held)
            QCoreApplication::postEvent(handle, key.release());
    m_held.clear();
}

}
