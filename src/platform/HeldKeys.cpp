#include "HeldKeys.h"

#include "heldkeys/Blocked.h"
#include "heldkeys/Placing.h"
#include "heldkeys/Router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

namespace {

// The events the rules follow besides the keys.
bool followedByRules(QEvent::Type type)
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

template <typename T>
std::vector<T *> newestFirst(const std::vector<T *> &rules)
{
    return {rules.rbegin(), rules.rend()};
}

std::vector<Opening *> newestFirst(const std::vector<std::unique_ptr<Opening>> &rules)
{
    std::vector<Opening *> list;
    for (auto it = rules.rbegin(); it != rules.rend(); ++it)
        list.push_back(it->get());
    return list;
}

// A rule may pass the key on, which comes back through the router: each one
// is asked only while it is still registered.
template <typename T>
bool registered(const std::vector<T *> &rules, const T *rule)
{
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
}

bool registered(const std::vector<std::unique_ptr<Opening>> &rules, const Opening *rule)
{
    return std::any_of(rules.begin(), rules.end(), [rule](const auto &o) { return o.get() == rule; });
}

}

void Router::install()
{
    if (s_installed || !qApp)
        return;
    s_installed = new Router(qApp);
    qApp->installEventFilter(s_installed);
    connect(qApp, &QApplication::focusChanged, s_installed, [](QWidget *, QWidget *now) { s_installed->focusMoved(now); });
}

// Every event of the application passes here: only those the rules follow go
// further.
bool Router::eventFilter(QObject *object, QEvent *event)
{
    notesInput(object, event);
    const Nested nested(m_depth, openings);
    if (isKey(event))
        return placed(object, static_cast<QKeyEvent *>(event));
    if (followedByRules(event->type()))
        follow(object, event);
    return false;
}

// The rules in their order (HeldKeys.h); the first that places the key ends
// it.
bool Router::placed(QObject *object, QKeyEvent *key)
{
    if (down.takesKey(object, key) || passing.takesKey(object, key) || afterWork.takesKey(object, key))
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
    return m_outside.takesKey(object, key) || toTheWindowOpenedOver(object, key, runs);
}

void Router::notesInput(const QObject *object, const QEvent *event)
{
    const QEvent::Type type = event->type();
    // A held key's repeats are no new act of the user's.
    if (type == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->isAutoRepeat())
        return;
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        && event->spontaneous() && qobject_cast<const QWindow *>(object))
        lastInput = WindowSystem::Stamp::of(static_cast<const QInputEvent *>(event));
}

void Router::follow(QObject *object, QEvent *event)
{
    down.follow(object, event);
    passing.follow(object, event);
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

void Router::focusMoved(QWidget *now)
{
    const Nested nested(m_depth, openings);
    for (Opening *opening : newestFirst(openings))
        if (registered(openings, opening))
            opening->focusMoved(now);
}

void instala()
{
    Router::install();
    WindowSystem::instala();
}

void setReaddressing(bool on)
{
    WindowSystem::setReaddressing(on);
}

}
