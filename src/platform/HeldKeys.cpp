#include "HeldKeys.h"

#include "Activation.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <QtCore/private/qcoreapplication_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

namespace HeldKeys {

namespace {

// The key events the window system sent to a closed window before it was off
// the screen, read once that window is gone, are addressed to the window under
// it, which takes them as its own; the window system's notice that the window
// is destroyed comes after the last of them.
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

// As the closed window loses its window system window.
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

bool isKey(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent *key)
{
    auto copy = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                            key->isAutoRepeat(), quint16(key->count()));
    copy->setTimestamp(key->timestamp());
    return copy;
}

// A shortcut override is taken as no shortcut: the press comes next, and is
// held or passed on. Passed on, it is offered to the shortcuts of the window
// it then reaches.
bool overrideTaken(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    event->accept();
    return true;
}

// Sends a copy of the key to the widget's window, which passes it on to its
// focus widget.
void sendCopy(const QKeyEvent *key, const QWidget *to)
{
    if (QWindow *window = to ? to->window()->windowHandle() : nullptr) {
        const std::unique_ptr<QKeyEvent> copy = copyOf(key);
        QCoreApplication::sendEvent(window, copy.get());
    }
}

// The windows shown outside a modal run, closed, and the keys that reach them.
class OutsideRuns : public QObject
{
public:
    // The application's, once it is installed.
    static QPointer<OutsideRuns> &installed()
    {
        static QPointer<OutsideRuns> filter;
        return filter;
    }

    static void install()
    {
        if (installed() || !qApp)
            return;
        installed() = new OutsideRuns(qApp);
        qApp->installEventFilter(installed());
    }

    // A modal dialog's run follows it (Closing).
    void inRun(const QWidget *dialog, bool in)
    {
        if (in)
            m_inRuns.insert(dialog);
        else
            m_inRuns.remove(dialog);
    }

    // A window at work takes keys again, its work over (a dialog that deleted
    // and asks again): the key last pressed in it before its work (the Enter
    // that pressed "&Sim"), held on, is the work's, as a closing window's is
    // its own: its repeats answer nothing the window asks next.
    void workEnds(const QWindow *window)
    {
        if (window && m_down.window == window)
            m_down.closed = true;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (isKey(event))
            return closingKey(object, static_cast<QKeyEvent *>(event)) || takesKey(object, event)
                   || toTheModalUp(object, event);
        if (object->isWidgetType())
            follow(static_cast<QWidget *>(object), event);
        else if (event->type() == QEvent::PlatformSurface)
            losesItsWindow(object, event);
        return false;
    }

private:
    using QObject::QObject;

    bool followed(const QWidget *w) const
    {
        const Qt::WindowType type = w->windowType();
        return w->isWindow() && w->parentWidget() && !m_inRuns.contains(w) && w->windowModality() == Qt::NonModal
               && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
    }

    void follow(QWidget *w, const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::Show:
            if (QWindow *window = w->windowHandle())
                m_closed.remove(window);
            break;
        case QEvent::Close:
            // Before the window goes off the screen.
            if (w->isVisible() && followed(w))
                closes(w);
            break;
        case QEvent::Hide:
            if (followed(w))
                closes(w);
            break;
        default:
            break;
        }
    }

    // A closed window's window system window destroyed.
    void losesItsWindow(const QObject *window, const QEvent *event)
    {
        if (const QWidget *closed = m_closed.value(window); closed && closed->windowHandle() == window)
            readdressWhenGone(event, closed, under(closed));
    }

    // Once per close. A window that had the keyboard focus hands it to the
    // window under; a drop-down or a menu never takes it from there.
    void closes(QWidget *w)
    {
        const QWindow *window = w->windowHandle();
        if (!window || m_closed.contains(window))
            return;
        if (m_down.window == window)
            m_down.closed = true;
        // Windows deleted since they closed.
        m_closed.removeIf([](const auto &closed) { return closed.value().isNull(); });
        m_closed.insert(window, w);
        if (w->windowType() != Qt::Popup && QGuiApplication::focusWindow() == window)
            Activation::giveKeyboardFocus(under(w));
    }

    // The nearest window shown above the closed one that is no drop-down or
    // menu (a submenu's menu has closed with it).
    static QWidget *under(const QWidget *closed)
    {
        for (QWidget *w = closed->parentWidget(); w; w = w->parentWidget()) {
            w = w->window();
            if (w->isVisible() && w->windowType() != Qt::Popup)
                return w;
        }
        return nullptr;
    }

    // The key down in a window as it closes closed it: pressed there, or
    // about to be (a drop-down closes on Escape's shortcut override, before
    // the press is read, which then reaches it hidden). That keystroke is the
    // window's own until the key is let go: its press, its repeats and its
    // releases go nowhere, wherever they come, so that the one Escape that
    // closes a dialog's list, however long held, never closes the dialog too.
    // Only the window system's keys count: a key the program passes on itself
    // (the Enter that chose a list's row, handed to the field) goes its way.
    bool closingKey(const QObject *object, QKeyEvent *key)
    {
        if (!key->spontaneous())
            return false;
        const bool same = key->key() == m_down.key;
        if (key->type() == QEvent::KeyRelease) {
            // As it reaches a window: the same release reaches widgets after.
            if (same && qobject_cast<const QWindow *>(object))
                m_down.released = key->timestamp();
            return same && m_down.closed;
        }
        // A held key repeats as a release and a press of one time, which Qt
        // does not always mark as a repeat.
        const bool held = same
                          && (key->isAutoRepeat() || key->timestamp() == m_down.timestamp
                              || key->timestamp() == m_down.released);
        if (held && m_down.closed) {
            key->accept();
            return true;
        }
        if (!held && qobject_cast<const QWindow *>(object))
            m_down = {object, key->key(), key->timestamp(), 0, false};
        return false;
    }

    bool takesKey(const QObject *object, QEvent *event)
    {
        const auto it = m_closed.constFind(object);
        if (it == m_closed.cend())
            return false;
        const QWidget *closed = it->data();
        if (!closed || closed->windowHandle() != object) {
            m_closed.erase(it);
            return false;
        }
        if (!closed->isHidden())
            return false;
        if (overrideTaken(event))
            return true;
        // A dialog its command opened over that window takes it there.
        sendCopy(static_cast<const QKeyEvent *>(event), under(closed));
        return true;
    }

    // Last of all: a key no rule placed, for a window a modal window blocks,
    // goes to that modal window rather than nowhere.
    static bool toTheModalUp(const QObject *object, QEvent *event)
    {
        auto *window = qobject_cast<QWindow *>(const_cast<QObject *>(object));
        QWidget *modal = QApplication::activeModalWidget();
        if (!window || !modal || modal->windowHandle() == window
            || !QGuiApplicationPrivate::instance()->isWindowBlocked(window))
            return false;
        if (!overrideTaken(event))
            sendCopy(static_cast<const QKeyEvent *>(event), modal);
        return true;
    }

    QSet<const QWidget *> m_inRuns;
    QHash<const QObject *, QPointer<QWidget>> m_closed;
    // The last key pressed in a window, and the time of its last release.
    struct
    {
        const QObject *window = nullptr;
        int key = 0;
        quint64 timestamp = 0;
        quint64 released = 0;
        // That window closed, or its work ended, while the key was down.
        bool closed = false;
    } m_down;
};

// A key the window system sends to a window that a modal window blocks is
// dropped by Qt before any event filter sees it: it is sent on to that window
// through the filters, for the rule to place. A key read while a drop-down or
// a menu is open goes to it, as Qt sends it.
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
            || !QGuiApplicationPrivate::instance()->isWindowBlocked(window))
            return QWindowSystemEventHandler::sendEvent(event);
        QKeyEvent passed(key->keyType, key->key, key->modifiers, key->nativeScanCode, key->nativeVirtualKey,
                         key->nativeModifiers, key->unicode, key->repeat, key->repeatCount, key->device);
        passed.setTimestamp(key->timestamp);
        QCoreApplicationPrivate::setEventSpontaneous(&passed, true);
        QCoreApplication::sendEvent(window, &passed);
        return true;
    }
};

// The modal dialogs in their runs, and the windows at work.
QHash<const QWidget *, Closing *> &runs()
{
    static QHash<const QWidget *, Closing *> r;
    return r;
}

QHash<const QWidget *, Job *> &jobs()
{
    static QHash<const QWidget *, Job *> j;
    return j;
}

// A window opening over `under`, until its focus is given: the keys that reach
// `under` are held, and sent on once the window's focus widget has its focus,
// before the keys the window system sends next. A job's question is no window
// a command opened: the keys typed at the job's window stay the job's.
class Opening : public QObject
{
public:
    Opening(QWidget *window, QWidget *under) : QObject(window), m_window(window), m_under(under)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now->window() == m_window)
                ends(m_window);
        });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_window && event->type() == QEvent::Hide) {
            // Closed before its focus was given: the keys go back.
            ends(m_under);
            return false;
        }
        if (!isKey(event) || !m_under || object != m_under->windowHandle() || Job::of(m_under))
            return false;
        if (!overrideTaken(event))
            m_held.hold(static_cast<const QKeyEvent *>(event));
        return true;
    }

private:
    void ends(const QWidget *to)
    {
        qApp->removeEventFilter(this);
        disconnect(qApp, nullptr, this, nullptr);
        m_held.sendTo(to);
        deleteLater();
    }

    QWidget *m_window;
    QPointer<QWidget> m_under;
    Keys m_held;
};

}

void Keys::hold(const QKeyEvent *key)
{
    m_keys.push_back(copyOf(key));
}

void Keys::takeFirst(Keys &&earlier)
{
    earlier.append(std::move(*this));
    m_keys = std::move(earlier.m_keys);
    earlier.m_keys.clear();
}

void Keys::append(Keys &&later)
{
    m_keys.insert(m_keys.end(), std::make_move_iterator(later.m_keys.begin()),
                  std::make_move_iterator(later.m_keys.end()));
    later.m_keys.clear();
}

void Keys::postTo(const QWidget *target)
{
    if (QWindow *window = target ? target->window()->windowHandle() : nullptr)
        for (std::unique_ptr<QKeyEvent> &key : m_keys)
            QCoreApplication::postEvent(window, key.release());
    m_keys.clear();
}

void Keys::sendTo(const QWidget *target)
{
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_keys);
    m_keys.clear();
    for (const std::unique_ptr<QKeyEvent> &key : keys)
        sendCopy(key.get(), target);
}

// A dialog hidden without closing, its run going on, to show another in its
// place: the keys that reach it go to the window shown next, once that is
// active (the window under, made active meanwhile, opened nowhere), or back
// to the dialog when it shows again.
class InPlace
{
public:
    explicit InPlace(QWidget *dialog) : m_dialog(dialog) {}

    // Another window shown, then made active.
    void follow(QObject *object, const QEvent *event)
    {
        if (!object->isWidgetType())
            return;
        auto *w = static_cast<QWidget *>(object);
        if (w == m_dialog || !w->isWindow() || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window))
            return;
        if (event->type() == QEvent::Show) {
            m_opened = w;
        } else if (event->type() == QEvent::WindowActivate && w == m_opened) {
            m_next = w;
            m_held.postTo(w);
        }
    }

    bool takesKey(const QObject *object, QEvent *event)
    {
        if (!m_dialog || object != m_dialog->windowHandle())
            return false;
        if (overrideTaken(event))
            return true;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (m_next && m_next->isVisible())
            QCoreApplication::postEvent(m_next->windowHandle(), copyOf(key).release());
        else
            m_held.hold(key);
        return true;
    }

    // Shown again: the keys it held are its own. Its run ended hidden: they go
    // on with the run's.
    Keys &held() { return m_held; }

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_opened;
    QPointer<QWidget> m_next;
    Keys m_held;
};

Closing::Closing(QWidget *dialog, QWidget *under) : m_dialog(dialog), m_inRun(dialog), m_under(under)
{
    if (OutsideRuns *outside = OutsideRuns::installed())
        outside->inRun(dialog, true);
    runs().insert(dialog, this);
    qApp->installEventFilter(this);
}

Closing::~Closing()
{
    if (runs().value(m_inRun) == this)
        runs().remove(m_inRun);
    if (OutsideRuns *outside = OutsideRuns::installed())
        outside->inRun(m_inRun, false);
}

Closing *Closing::of(const QWidget *dialog)
{
    return runs().value(dialog);
}

bool Closing::closed() const
{
    return m_shown && m_closing && (!m_dialog || m_dialog->isHidden());
}

// The dialog shown, closed or hidden, and losing its window system window.
void Closing::follow(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_shown = true;
        m_closing = false;
        m_focusGiven = false;
        if (m_inPlace) {
            m_inPlace->held().postTo(m_dialog);
            m_inPlace.reset();
        }
        break;
    case QEvent::Close:
        // Once, before the dialog goes off the screen: the focus is never left
        // to no window. Should the dialog refuse to close, the window system's
        // focus on the window under it, blocked, goes back to the dialog.
        if (m_shown && !m_closing && m_dialog->isVisible()) {
            m_closing = true;
            m_focusGiven = Activation::giveKeyboardFocus(m_under);
        }
        break;
    case QEvent::Hide:
        if (!m_shown)
            break;
        if (!m_closing)
            m_inPlace = std::make_unique<InPlace>(m_dialog);
        // Keys passed on to the dialog by a window closed over it, and not yet
        // delivered, are taken with those typed after it.
        if (QWindow *window = m_dialog->windowHandle())
            QCoreApplication::sendPostedEvents(window);
        break;
    case QEvent::PlatformSurface:
        // A dialog closed loses its window system window at once.
        if (closed())
            readdressWhenGone(event, m_dialog, m_under);
        break;
    default:
        break;
    }
}

// The window system gives a key to a window (the QWindow), which passes it on
// to its focus widget.
bool Closing::takesKey(const QObject *object, QEvent *event)
{
    if (!qobject_cast<const QWindow *>(object))
        return false;
    if (m_inPlace)
        return m_inPlace->takesKey(object, event);
    const QWidget *under = m_under ? m_under->window() : nullptr;
    if (!closed() || !((m_dialog && object == m_dialog->windowHandle()) || (under && object == under->windowHandle())))
        return false;
    if (!overrideTaken(event))
        m_held.hold(static_cast<const QKeyEvent *>(event));
    return true;
}

bool Closing::eventFilter(QObject *object, QEvent *event)
{
    // The dialog's own show, close and hide; and its window's surface.
    if (m_dialog
        && (object == m_dialog || (object == m_dialog->windowHandle() && event->type() == QEvent::PlatformSurface)))
        follow(event);
    else if (m_inPlace && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        m_inPlace->follow(object, event);
    return isKey(event) && takesKey(object, event);
}

void Closing::handOver(QWidget *target)
{
    qApp->removeEventFilter(this);
    if (m_inPlace) {
        m_held.takeFirst(std::move(m_inPlace->held()));
        m_inPlace.reset();
    }
    if (!target)
        target = QApplication::activeWindow();
    // A job's window at work under the dialog takes the keys on with its own.
    if (Job *job = target ? Job::of(target->window()) : nullptr) {
        job->take(std::move(m_held));
        return;
    }
    m_held.postTo(target);
}

Job::Job(QWidget *window) : m_window(window)
{
    jobs().insert(window, this);
    qApp->installEventFilter(this);
}

// A job that ends with its window still up (a dialog that ran it): the keys
// typed meanwhile that the program has not read yet (the job read none) are
// the job's too, not the window's once it takes keys again; those the window
// system has sent but Qt has not yet taken in as well. Every such job reads
// them here, before its window takes keys again.
Job::~Job()
{
    if (of(m_window) == this && m_window->isVisible()) {
        Activation::runEventsSent(m_window);
        if (OutsideRuns *outside = OutsideRuns::installed())
            outside->workEnds(m_window->windowHandle());
    }
    ends();
}

Job *Job::of(const QWidget *window)
{
    return jobs().value(window);
}

void Job::take(Keys &&keys)
{
    m_held.append(std::move(keys));
}

// Its own buttons' keys, while nothing is up over it: Escape and Alt with a
// letter press them. Enter and Space never do: they were typed for the window
// the user goes back to.
bool Job::forTheWindow(const QKeyEvent *key) const
{
    const bool blocked = QApplication::activeModalWidget() && QApplication::activeModalWidget() != m_window;
    return !blocked
           && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Alt || (key->modifiers() & Qt::AltModifier));
}

bool Job::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_window && event->type() == QEvent::Hide) {
        ends();
        return false;
    }
    if (!isKey(event) || !m_window || object != m_window->windowHandle()
        || forTheWindow(static_cast<const QKeyEvent *>(event)))
        return false;
    if (!overrideTaken(event))
        m_held.hold(static_cast<const QKeyEvent *>(event));
    return true;
}

// The work over: the keys held go on with the keys typed as the window closes,
// to the window under it as its run ends; a window in no run passes them on to
// the active window.
void Job::ends()
{
    qApp->removeEventFilter(this);
    if (jobs().value(m_window) == this)
        jobs().remove(m_window);
    if (Closing *run = Closing::of(m_window))
        run->holdFromJob(std::move(m_held));
    else
        m_held.postTo(QApplication::activeWindow());
}

void opens(QWidget *window, QWidget *under)
{
    // One already active has the keys.
    if (window && under && window != under && !window->isActiveWindow())
        new Opening(window, under);
}

void instala()
{
    OutsideRuns::install();
    static BlockedWindows blocked;
    if (QWindowSystemInterfacePrivate::eventHandler != &blocked)
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&blocked);
}

void setReaddressing(bool on)
{
    readdressingOffX11() = on;
}

}
