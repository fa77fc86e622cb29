#include "HeldKeys.h"

#include "Activation.h"
#include "WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace HeldKeys {

namespace {

// How long after a key or a click the user can have read what it brought.
constexpr quint64 ReadingTime_ms = 600;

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

// The key goes nowhere.
bool dropped(QEvent *event)
{
    event->accept();
    return true;
}

// Holds the key (a shortcut override is only taken).
bool heldIn(Keys &keys, QEvent *event)
{
    if (!overrideTaken(event))
        keys.hold(static_cast<const QKeyEvent *>(event));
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

bool reaches(const QObject *object, const QWidget *w)
{
    return w && object == w->window()->windowHandle();
}

// Rule 1: the key down in a window as it closed (pressed there, or about to
// be: a drop-down closes on Escape's shortcut override, before the press is
// read, which then reaches it hidden), or as its work ended with it still up,
// is that window's own until let go: its press, its repeats and its releases
// go nowhere, wherever they come. Only the window system's keys count: a key
// the program passes on itself (the Enter that chose a list's row, handed to
// the field) goes its way.
class KeyDown
{
public:
    // The window closed, or its work ended, while the key was down.
    void windowDone(const QWindow *window)
    {
        if (window && m_down.window == window)
            m_down.done = true;
    }

    bool takesKey(const QObject *object, QKeyEvent *key)
    {
        if (!key->spontaneous())
            return false;
        const bool same = key->key() == m_down.key;
        if (key->type() == QEvent::KeyRelease) {
            // As it reaches a window: the same release reaches widgets after.
            if (same && qobject_cast<const QWindow *>(object))
                m_down.released = key->timestamp();
            return same && m_down.done;
        }
        // A held key repeats as a release and a press of one time, which Qt
        // does not always mark as a repeat.
        const bool held = same
                          && (key->isAutoRepeat() || key->timestamp() == m_down.timestamp
                              || key->timestamp() == m_down.released);
        if (held && m_down.done)
            return dropped(key);
        if (!held && qobject_cast<const QWindow *>(object))
            m_down = {object, key->key(), key->timestamp(), 0, false};
        return false;
    }

private:
    // The last key pressed in a window, and the time of its last release.
    struct
    {
        const QObject *window = nullptr;
        int key = 0;
        quint64 timestamp = 0;
        quint64 released = 0;
        bool done = false;
    } m_down;
};

// Rule 2: the windows still up after their work, and when it ended.
class AfterWork
{
public:
    // `cancels` tells the keys of the work's Cancelar, which are kept.
    using Cancels = std::function<bool(const QKeyEvent *)>;

    void ended(QWidget *window, quint64 at, Cancels cancels)
    {
        m_windows.removeIf([](const auto &w) { return w.value().window.isNull(); });
        if (QWindow *handle = window->windowHandle())
            m_windows.insert(handle, {window, at, std::move(cancels)});
    }

    bool takesKey(const QObject *object, QEvent *event)
    {
        const auto it = m_windows.constFind(object);
        if (it == m_windows.cend() || !it->window || it->window->windowHandle() != object)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Stamped at the time the work was seen to end, or before.
        return !WindowSystem::before(it->at, key->timestamp()) && !it->cancels(key) && dropped(event);
    }

private:
    struct Ended
    {
        QPointer<QWidget> window;
        quint64 at = 0;
        Cancels cancels;
    };
    QHash<const QObject *, Ended> m_windows;
};

// Rule 3.
class Opening
{
public:
    Opening(QWidget *window, QWidget *under, std::optional<quint64> since)
        : m_window(window), m_under(under), m_since(since)
    {
        if (const QWindow *handle = window->windowHandle(); handle && handle->isExposed())
            m_onScreen = WindowSystem::now();
    }

    bool over() const { return m_over; }

    bool takesKey(const QObject *object, QEvent *event)
    {
        if (m_over || !m_under || !reaches(object, m_under) || windowGone())
            return false;
        const quint64 time = static_cast<const QKeyEvent *>(event)->timestamp();
        if (m_since && WindowSystem::before(time, *m_since))
            return false;
        // A window of no modal run on the screen without the focus (the
        // window manager refused it, or raised another over it): the user
        // typing in the window under it a while after is there. A modal one
        // gets the focus the window under it cannot keep.
        if (m_onScreen && m_window->windowModality() == Qt::NonModal
            && WindowSystem::before(*m_onScreen + ReadingTime_ms, time)) {
            ends(m_window);
            return false;
        }
        return heldIn(m_held, event);
    }

    void follow(QObject *object, const QEvent *event)
    {
        if (m_over)
            return;
        // The window under it going (closed, or deleted with the program):
        // what was typed there goes with it.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Close || type == QEvent::Hide) && m_under
            && (object == m_under || object == m_under->windowHandle())) {
            m_over = true;
            m_held.clear();
            return;
        }
        if (windowGone())
            return;
        switch (event->type()) {
        case QEvent::Hide:
            // Closed before its focus was given: the keys go back.
            if (object == m_window)
                ends(m_under);
            break;
        case QEvent::Expose:
            if (object == m_window->windowHandle() && !m_onScreen
                && static_cast<const QWindow *>(object)->isExposed())
                m_onScreen = WindowSystem::now();
            break;
        case QEvent::WindowActivate:
            // The window under it active again.
            if (m_onScreen && object == m_under)
                ends(m_window);
            break;
        case QEvent::MouseButtonPress:
            // A click in the window under it.
            if (m_under && static_cast<const QInputEvent *>(event)->spontaneous() && reaches(object, m_under))
                ends(m_window);
            break;
        default:
            break;
        }
    }

    void focusMoved(const QWidget *now)
    {
        if (!m_over && now && m_window && now->window() == m_window)
            ends(m_window);
    }

private:
    // Deleted without being shown (a dialog a test's runner answers): the
    // keys go back to the window under it.
    bool windowGone()
    {
        if (m_window)
            return false;
        ends(m_under);
        return true;
    }

    void ends(const QWidget *to)
    {
        m_over = true;
        m_held.sendTo(to);
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_under;
    const std::optional<quint64> m_since;
    std::optional<quint64> m_onScreen;
    bool m_over = false;
    Keys m_held;
};

// Rule 6: the windows shown outside a modal run, closed, and the keys that
// reach them.
class OutsideRuns
{
public:
    explicit OutsideRuns(KeyDown &down) : m_down(down) {}

    void follow(QObject *object, const QEvent *event)
    {
        if (object->isWidgetType())
            follow(static_cast<QWidget *>(object), event);
        else if (event->type() == QEvent::PlatformSurface)
            losesItsWindow(object, event);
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

private:
    static bool followed(const QWidget *w)
    {
        const Qt::WindowType type = w->windowType();
        return w->isWindow() && w->parentWidget() && !Closing::of(w) && w->windowModality() == Qt::NonModal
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
            WindowSystem::readdressWhenGone(event, closed, under(closed));
    }

    // Once per close. A window that had the keyboard focus hands it to the
    // window under; a drop-down or a menu never takes it from there.
    void closes(QWidget *w)
    {
        const QWindow *window = w->windowHandle();
        if (!window || m_closed.contains(window))
            return;
        m_down.windowDone(window);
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

    KeyDown &m_down;
    QHash<const QObject *, QPointer<QWidget>> m_closed;
};

// The one application filter of keys, and the rules it asks (see HeldKeys.h).
class Router : public QObject
{
public:
    static Router *installed() { return s_installed; }

    static void install()
    {
        if (s_installed || !qApp)
            return;
        s_installed = new Router(qApp);
        qApp->installEventFilter(s_installed);
        connect(qApp, &QApplication::focusChanged, s_installed,
                [](QWidget *, QWidget *now) { s_installed->focusMoved(now); });
    }

    std::vector<std::unique_ptr<Opening>> openings;
    std::vector<Job *> jobs;
    std::vector<Closing *> runs;
    KeyDown down;
    AfterWork afterWork;
    // The time of the user's last key or click the program read.
    std::optional<quint64> lastInput;

protected:
    // Every event of the application passes here: only those the rules
    // follow go further.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        notesInput(object, event);
        const Nested nested(m_depth, openings);
        if (isKey(event))
            return placed(object, static_cast<QKeyEvent *>(event));
        if (followed(event->type()))
            follow(object, event);
        return false;
    }

private:
    using QObject::QObject;

    // The rules in their order; the first that places the key ends it. A rule
    // may pass the key on, which comes back through here: each one is asked
    // only while it is still registered.
    bool placed(QObject *object, QKeyEvent *key)
    {
        if (down.takesKey(object, key) || afterWork.takesKey(object, key))
            return true;
        for (Opening *opening : newestFirst(openings))
            if (registered(openings, opening) && opening->takesKey(object, key))
                return true;
        for (Job *job : newestFirst(jobs))
            if (registered(jobs, job) && job->takesKey(object, key))
                return true;
        for (Closing *run : newestFirst(runs))
            if (registered(runs, run) && run->takesKey(object, key))
                return true;
        return m_outside.takesKey(object, key) || toTheWindowOpenedOver(object, key);
    }

    void notesInput(const QObject *object, const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
            && event->spontaneous() && qobject_cast<const QWindow *>(object))
            lastInput = static_cast<const QInputEvent *>(event)->timestamp();
    }

    // Rule 7.
    bool toTheWindowOpenedOver(const QObject *object, QKeyEvent *key)
    {
        const auto *window = qobject_cast<const QWindow *>(object);
        if (!WindowSystem::blocked(window))
            return false;
        const QWidget *to = nullptr;
        for (const QObject *from = window; from && WindowSystem::blocked(qobject_cast<const QWindow *>(from));) {
            to = openedOver(from);
            from = to ? to->windowHandle() : nullptr;
        }
        if (to && !overrideTaken(key))
            sendCopy(key, to);
        return dropped(key);
    }

    // The dialog a modal run shows over the window, the newest.
    const QWidget *openedOver(const QObject *window) const
    {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (const QWidget *dialog = (*it)->dialog();
                dialog && dialog->isVisible() && (*it)->under() && reaches(window, (*it)->under()))
                return dialog;
        return nullptr;
    }

    static bool followed(QEvent::Type type)
    {
        switch (type) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::PlatformSurface:
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::MouseButtonPress:
            return true;
        default:
            return false;
        }
    }

    // A rule may pass keys on, or end, from inside a rule: the openings over
    // are let go once the outermost event is done with them, never while one
    // of their own calls is under way.
    class Nested
    {
    public:
        Nested(int &depth, std::vector<std::unique_ptr<Opening>> &openings) : m_depth(depth), m_openings(openings)
        {
            ++m_depth;
        }
        ~Nested()
        {
            if (--m_depth == 0)
                std::erase_if(m_openings, [](const std::unique_ptr<Opening> &o) { return o->over(); });
        }
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        int &m_depth;
        std::vector<std::unique_ptr<Opening>> &m_openings;
    };

    void follow(QObject *object, QEvent *event)
    {
        for (Opening *opening : newestFirst(openings))
            if (registered(openings, opening))
                opening->follow(object, event);
        for (Job *job : newestFirst(jobs))
            if (registered(jobs, job))
                job->follow(object, event);
        for (Closing *run : newestFirst(runs))
            if (registered(runs, run))
                run->follow(object, event);
        m_outside.follow(object, event);
    }

    void focusMoved(QWidget *now)
    {
        const Nested nested(m_depth, openings);
        for (Opening *opening : newestFirst(openings))
            if (registered(openings, opening))
                opening->focusMoved(now);
    }

    template <typename T>
    static std::vector<T *> newestFirst(const std::vector<T *> &rules)
    {
        return {rules.rbegin(), rules.rend()};
    }

    static std::vector<Opening *> newestFirst(const std::vector<std::unique_ptr<Opening>> &rules)
    {
        std::vector<Opening *> list;
        for (auto it = rules.rbegin(); it != rules.rend(); ++it)
            list.push_back(it->get());
        return list;
    }

    template <typename T>
    static bool registered(const std::vector<T *> &rules, const T *rule)
    {
        return std::find(rules.begin(), rules.end(), rule) != rules.end();
    }

    static bool registered(const std::vector<std::unique_ptr<Opening>> &rules, const Opening *rule)
    {
        return std::any_of(rules.begin(), rules.end(), [rule](const auto &o) { return o.get() == rule; });
    }

    OutsideRuns m_outside{down};
    // How deep in the router's own calls the event under way is.
    int m_depth = 0;
    static inline Router *s_installed = nullptr;
};

template <typename T>
void unregister(std::vector<T *> &rules, const T *rule)
{
    std::erase(rules, rule);
}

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

void Keys::clear()
{
    m_keys.clear();
}

void Keys::retain(const std::function<bool(const QKeyEvent *)> &keep)
{
    std::erase_if(m_keys, [&keep](const std::unique_ptr<QKeyEvent> &key) { return !keep(key.get()); });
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

Closing::Closing(QWidget *dialog, QWidget *under, Typed typed) : m_dialog(dialog), m_inRun(dialog), m_under(under)
{
    if (typed == Typed::OnceShown) {
        m_onScreen = WindowSystem::now();
        m_since = readFrom(*m_onScreen);
    }
    if (Router *router = Router::installed())
        router->runs.push_back(this);
}

Closing::~Closing()
{
    if (Router *router = Router::installed())
        unregister(router->runs, this);
}

Closing *Closing::of(const QWidget *dialog)
{
    if (Router *router = Router::installed())
        for (Closing *run : router->runs)
            if (run->m_inRun == dialog)
                return run;
    return nullptr;
}

bool Closing::closed() const
{
    return m_shown && m_closing && (!m_dialog || m_dialog->isHidden());
}

// The dialog shown, closed or hidden, and losing its window system window.
void Closing::follow(QObject *object, const QEvent *event)
{
    const bool own = m_dialog
                     && (object == m_dialog
                         || (object == m_dialog->windowHandle() && event->type() == QEvent::PlatformSurface));
    if (!own) {
        if (m_inPlace && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            m_inPlace->follow(object, event);
        return;
    }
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
            WindowSystem::readdressWhenGone(event, m_dialog, m_under);
        break;
    default:
        break;
    }
}

// A key typed before `time`, that reaches the dialog or the window under it
// while the dialog is up.
bool Closing::typedBefore(const QObject *object, const QKeyEvent *key, quint64 time) const
{
    return m_dialog && m_dialog->isVisible() && (object == m_dialog->windowHandle() || reaches(object, m_under))
           && WindowSystem::before(key->timestamp(), time);
}

quint64 Closing::readFrom(quint64 shown)
{
    const Router *router = Router::installed();
    if (!router || !router->lastInput || WindowSystem::before(shown, *router->lastInput))
        return shown;
    const quint64 read = *router->lastInput + ReadingTime_ms;
    return WindowSystem::before(shown, read) ? read : shown;
}

// The window system gives a key to a window (the QWindow), which passes it on
// to its focus widget.
bool Closing::takesKey(const QObject *object, QEvent *event)
{
    if (!qobject_cast<const QWindow *>(object))
        return false;
    if (m_inPlace)
        return m_inPlace->takesKey(object, event);
    // Typed for the window under it (stamped no later than the time taken as
    // it was on its way), or typed at once with what brought it up.
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (m_onScreen && typedBefore(object, key, *m_onScreen + 1))
        return heldIn(m_held, event);
    if (m_since && typedBefore(object, key, *m_since))
        return dropped(event);
    if (!closed() || !((m_dialog && object == m_dialog->windowHandle()) || reaches(object, m_under)))
        return false;
    return heldIn(m_held, event);
}

void Closing::handOver(QWidget *target)
{
    if (Router *router = Router::installed())
        unregister(router->runs, this);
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

Job::Job(QWidget *window, QAbstractButton *cancelar) : m_window(window), m_cancelar(cancelar)
{
    if (Router *router = Router::installed())
        router->jobs.push_back(this);
}

Job::~Job()
{
    finish();
}

Job *Job::of(const QWidget *window)
{
    if (Router *router = Router::installed())
        for (Job *job : router->jobs)
            if (job->m_window == window)
                return job;
    return nullptr;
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
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window)
        return false;
    const bool offered = !m_cancelar || (m_cancelar->isVisible() && m_cancelar->isEnabled());
    return key->key() == Qt::Key_Alt || (offered && cancels(key, m_cancelar));
}

// Escape, or Alt with the letter of the Cancelar (any letter, without one).
bool Job::cancels(const QKeyEvent *key, const QAbstractButton *cancelar)
{
    if (key->key() == Qt::Key_Escape)
        return true;
    const bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
    if (!letter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    return !cancelar || QKeySequence::mnemonic(cancelar->text()) == QKeySequence(Qt::AltModifier | Qt::Key(key->key()));
}

bool Job::takesKey(const QObject *object, QEvent *event)
{
    if (m_ended || !reaches(object, m_window) || forTheWindow(static_cast<const QKeyEvent *>(event)))
        return false;
    return heldIn(m_held, event);
}

void Job::follow(const QObject *object, const QEvent *event)
{
    if (!m_ended && object == m_window && event->type() == QEvent::Hide)
        ends();
}

// The window closed: the keys held go on with the keys typed as it closes, to
// the window under it as its run ends; a window in no run passes them on to
// the active window.
void Job::ends()
{
    m_ended = true;
    if (Router *router = Router::installed())
        unregister(router->jobs, this);
    if (Closing *run = Closing::of(m_window))
        run->holdFromJob(std::move(m_held));
    else
        m_held.postTo(QApplication::activeWindow());
}

void Job::finish()
{
    if (m_ended)
        return;
    if (!m_window || !m_window->isVisible()) {
        ends();
        return;
    }
    m_ended = true;
    if (Router *router = Router::installed()) {
        unregister(router->jobs, this);
        const QPointer<QAbstractButton> cancelar = m_cancelar;
        router->afterWork.ended(m_window, Closing::readFrom(WindowSystem::now()), [cancelar](const QKeyEvent *key) {
            return cancelar && cancels(key, cancelar);
        });
        router->down.windowDone(m_window->windowHandle());
    }
    // What was typed to cancel acts once the window offers its Cancelar: its
    // Alt+letter presses it (a shortcut reaches no button from a key the
    // program passes on), and Escape goes to the window, whose own rule it
    // is.
    const QPointer<QAbstractButton> cancelar = m_cancelar;
    bool pressed = false;
    m_held.retain([&](const QKeyEvent *key) {
        pressed = pressed || (cancelar && key->type() == QEvent::KeyPress && key->key() != Qt::Key_Escape
                              && cancels(key, cancelar));
        return cancelar && key->key() == Qt::Key_Escape;
    });
    m_held.postTo(m_window);
    if (pressed)
        QMetaObject::invokeMethod(
            cancelar,
            [cancelar] {
                if (cancelar && cancelar->isVisible() && cancelar->isEnabled())
                    cancelar->click();
            },
            Qt::QueuedConnection);
}

void opens(QWidget *window, QWidget *under, std::optional<quint64> since)
{
    Router *router = Router::installed();
    // One already active has the keys.
    if (!router || !window || !under || window == under || window->isActiveWindow())
        return;
    // Over a window at work, a window takes only what is typed once it opens:
    // what was typed before is the work's.
    if (!since && Job::of(under->window()))
        since = WindowSystem::now();
    router->openings.push_back(std::make_unique<Opening>(window, under, since));
}

void instala()
{
    Router::install();
    WindowSystem::passKeysForBlockedWindows();
}

void setReaddressing(bool on)
{
    WindowSystem::setReaddressing(on);
}

}
