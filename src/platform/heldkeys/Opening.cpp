#include "Opening.h"

#include "platform/HeldKeys.h"

#include "Closing.h"
#include "Job.h"
#include "Placing.h"
#include "Router.h"

#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

Opening::Opening(QWidget *window, QWidget *under, std::optional<WindowSystem::Stamp> since)
    : m_window(window), m_under(under), m_since(since)
{
    if (const QWindow *handle = window->windowHandle(); handle && handle->isExposed())
        m_onScreen = WindowSystem::now();
}

bool Opening::takesKey(const QObject *object, QEvent *event)
{
    if (m_over || !m_under || !reaches(object, m_under) || windowGone())
        return false;
    const WindowSystem::Stamp time = WindowSystem::Stamp::of(static_cast<const QKeyEvent *>(event));
    if (m_since && time.before(*m_since))
        return false;
    // A question's run holds what was typed before it could be read.
    if (const Closing *run = Closing::of(m_window); run && !run->takesFrom(time))
        return false;
    // A window of no modal run on the screen without the focus (the
    // window manager refused it, or raised another over it): the user
    // typing in the window under it a while after is there. A modal one
    // gets the focus the window under it cannot keep.
    if (m_onScreen && m_window->windowModality() == Qt::NonModal
        && (*m_onScreen + Closing::ReadingTime_ms).before(time)) {
        ends(m_window);
        return false;
    }
    return heldIn(m_held, event);
}

void Opening::follow(QObject *object, const QEvent *event)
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
        if (object == m_window->windowHandle() && !m_onScreen && static_cast<const QWindow *>(object)->isExposed())
            m_onScreen = WindowSystem::now();
        break;
    case QEvent::WindowActivate:
        // The window under it active again.
        if (m_onScreen && object == m_under)
            ends(m_window);
        // Active with nothing to take the focus (its buttons hidden while it
        // works): its focus is given once the activation is over, or never.
        else if (object == m_window)
            QMetaObject::invokeMethod(
                m_window, [window = m_window] { activeWithoutFocus(window); }, Qt::QueuedConnection);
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

void Opening::activeWithoutFocus(QWidget *window)
{
    Router *router = Router::installed();
    if (!router || !window || !window->isActiveWindow() || window->focusWidget())
        return;
    for (const std::unique_ptr<Opening> &opening : router->openings)
        if (!opening->m_over && opening->m_window == window)
            opening->ends(window);
}

void Opening::focusMoved(const QWidget *now)
{
    if (!m_over && now && m_window && now->window() == m_window)
        ends(m_window);
}

// Deleted without being shown (a dialog a test's runner answers): the
// keys go back to the window under it.
bool Opening::windowGone()
{
    if (m_window)
        return false;
    ends(m_under);
    return true;
}

void Opening::ends(const QWidget *to)
{
    m_over = true;
    m_held.sendTo(to);
}

void opens(QWidget *window, QWidget *under)
{
    Router *router = Router::installed();
    // One already active has the keys.
    if (!router || !window || !under || window == under || window->isActiveWindow())
        return;
    // Over a dialog at work, a window takes only what is typed once it opens:
    // what was typed before is the work's. A command's window over the main
    // window takes the keys read from the time it opens (typed as it opens):
    // those the work read before are the work's, and go on to the user's
    // place once it is over.
    std::optional<WindowSystem::Stamp> since;
    if (const Job *job = Job::of(under->window()); job && !job->passesOn())
        since = WindowSystem::now();
    router->openings.push_back(std::make_unique<Opening>(window, under, since));
    router->passing.opensOver(under);
}

}
