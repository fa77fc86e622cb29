#include "Job.h"

#include "Closing.h"
#include "Placing.h"
#include "Router.h"
#include "platform/KeyCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

Job::Job(QWidget *window, QAbstractButton *cancelar) : m_window(window), m_cancelar(cancelar)
{
    if (Router *router = Router::installed())
        router->jobs.push_back(this);
}

Job::Job(QWidget *window, Then then) : m_window(window), m_then(then)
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
    if (m_ended || !reaches(object, m_window))
        return false;
    // A window up over the main window places what reaches it (a question
    // holds what was typed before it could be read), and hands it on here.
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (m_then == Then::PassedOn) {
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != m_window)
            return false;
        // Typed at once with the command, an Escape was meant for what the
        // command shows, which the user has not seen yet: it closes nothing,
        // as a question's own would (one typed after typing goes on with it).
        if (key->key() == Qt::Key_Escape && !m_typedAtIt)
            return dropped(event);
        return typedOn(event);
    }
    // Typing on at the window, the user's Escape goes on with that typing, in
    // order (it closes what the keys before it open, a help window): only one
    // typed before them is the window's.
    if (forTheWindow(key) && !(key->key() == Qt::Key_Escape && m_typedAtIt))
        return false;
    return typedOn(event);
}

bool Job::typedOn(QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    m_typedAtIt = m_typedAtIt || (event->type() == QEvent::KeyPress && !KeyCodes::modifierKey(key->key()));
    return heldIn(m_held, event);
}

void Job::follow(const QObject *object, const QEvent *event)
{
    if (!m_ended && object == m_window && event->type() == QEvent::Hide)
        ends();
}

// The work over, the window up: the keys go on to it, in order, for the next
// run of the event loop, after what it has to do once the work is over.
void Job::passOn()
{
    m_ended = true;
    if (Router *router = Router::installed())
        unregister(router->jobs, this);
    m_held.postTo(m_window);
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
    if (m_then == Then::PassedOn) {
        passOn();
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

}
