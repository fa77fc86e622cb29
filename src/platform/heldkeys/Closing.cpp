#include "Closing.h"

#include "Job.h"
#include "Placing.h"
#include "Router.h"
#include "platform/Activation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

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
        if (m_next && m_next->isVisible()) {
            Keys next;
            next.hold(key);
            next.postTo(m_next);
        } else {
            m_held.hold(key);
        }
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

Closing::Closing(QWidget *dialog, QWidget *under, Typed typed)
    : m_dialog(dialog), m_inRun(dialog), m_under(under), m_question(typed == Typed::OnceShown)
{
    if (const QWindow *window = dialog->windowHandle(); m_question && window && window->isExposed())
        marksQuestion();
    Router *router = Router::installed();
    if (!router)
        return;
    // A dialog closed over the same window whose run has not handed its keys
    // over yet (a progress window whose work shows this one before its run
    // ends): its keys were typed first, and go on first, with these.
    for (Closing *run : router->runs)
        if (run->closed() && run->m_under == under)
            m_held.takeFirst(std::move(run->m_held));
    router->runs.push_back(this);
}

Closing::~Closing()
{
    if (Router *router = Router::installed())
        unregister(router->runs, this);
}

// A question or a notice takes the keys typed from the time the user can have
// read it, once it is first on the screen (its window exposed, which a busy
// machine may do long after it is built); those typed before that time share
// one fate, whatever the load: they are held for the window under it
// (takesKey).
void Closing::marksQuestion()
{
    m_since = readFrom(WindowSystem::now());
}

// A key typed before the question could be read, and read only once it is
// on the screen (a busy machine reads late): the user was typing then, not
// reading, and reads it no sooner than a moment after that key. The keys of
// one burst share one fate, wherever the machine read them.
void Closing::stillTyping(const QKeyEvent *key, WindowSystem::Stamp time)
{
    if (!m_since || key->type() != QEvent::KeyPress || key->isAutoRepeat())
        return;
    const WindowSystem::Stamp read = time + ReadingTime_ms;
    if (m_since->before(read))
        m_since = read;
}

bool Closing::takesFrom(WindowSystem::Stamp time) const
{
    return !m_question || (m_since && !time.before(*m_since));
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
    const QEvent::Type type = event->type();
    const bool own = m_dialog
                     && (object == m_dialog
                         || (object == m_dialog->windowHandle()
                             && (type == QEvent::PlatformSurface || type == QEvent::Expose)));
    if (!own) {
        if (m_inPlace && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            m_inPlace->follow(object, event);
        return;
    }
    switch (type) {
    case QEvent::Expose:
        if (m_question && !m_since && static_cast<const QWindow *>(object)->isExposed())
            marksQuestion();
        break;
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
        if (QWindow *window = m_dialog->windowHandle(); window && Router::installed())
            Router::installed()->passing.deliverNow(window);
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

// A key that reaches the dialog, or the window under it, while the dialog is
// up.
bool Closing::forTheRun(const QObject *object) const
{
    return m_dialog && m_dialog->isVisible() && (object == m_dialog->windowHandle() || reaches(object, m_under));
}

WindowSystem::Stamp Closing::readFrom(WindowSystem::Stamp shown)
{
    const Router *router = Router::installed();
    if (!router || !router->lastInput || shown.before(*router->lastInput))
        return shown;
    const WindowSystem::Stamp read = *router->lastInput + ReadingTime_ms;
    return shown.before(read) ? read : shown;
}

// The window system gives a key to a window (the QWindow), which passes it on
// to its focus widget.
bool Closing::takesKey(const QObject *object, QEvent *event)
{
    if (!qobject_cast<const QWindow *>(object))
        return false;
    if (m_inPlace)
        return m_inPlace->takesKey(object, event);
    // A question's: typed before it could be read, for the window under it;
    // an Escape typed before any of them was typed at what the user had not
    // seen, and closes nothing, neither the question nor the window under it
    // (one typed after them goes on with them).
    const auto *key = static_cast<const QKeyEvent *>(event);
    const WindowSystem::Stamp time = WindowSystem::Stamp::of(key);
    if (forTheRun(object) && !takesFrom(time)) {
        stillTyping(key, time);
        return key->key() == Qt::Key_Escape && !m_held.typed() ? dropped(event) : heldIn(m_held, event);
    }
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

}
