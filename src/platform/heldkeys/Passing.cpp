#include "Passing.h"

#include "Placing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace HeldKeys {

Passing::Waiting *Passing::waitingFor(const QObject *window)
{
    std::erase_if(m_waiting, [](const std::unique_ptr<Waiting> &w) { return w->window.isNull(); });
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [window](const std::unique_ptr<Waiting> &w) { return w->window == window; });
    return it == m_waiting.end() ? nullptr : it->get();
}

void Passing::post(const QWidget *target, std::vector<std::unique_ptr<QKeyEvent>> keys)
{
    QWindow *window = target ? target->window()->windowHandle() : nullptr;
    if (!window || keys.empty())
        return;
    Waiting *waiting = waitingFor(window);
    if (!waiting) {
        m_waiting.push_back(std::make_unique<Waiting>());
        waiting = m_waiting.back().get();
        waiting->window = window;
    }
    for (std::unique_ptr<QKeyEvent> &key : keys)
        waiting->parked.push_back(std::move(key));
    if (window->isActive())
        release(*waiting);
}

void Passing::postNext(const QWidget *target, const QKeyEvent *key)
{
    QWindow *window = target ? target->window()->windowHandle() : nullptr;
    const Waiting *waiting = window ? waitingFor(window) : nullptr;
    if (!waiting || !waiting->waits()) {
        sendCopy(key, target);
        return;
    }
    std::vector<std::unique_ptr<QKeyEvent>> keys;
    keys.push_back(copyOf(key));
    post(target, std::move(keys));
}

// Posted one at a time, each for its own run of the event loop: a key that
// opens a window (a menu, a dialog) lets it open before the next one comes.
void Passing::release(Waiting &waiting)
{
    QWindow *window = waiting.window;
    while (!waiting.parked.empty()) {
        std::shared_ptr<QKeyEvent> key(waiting.parked.front().release());
        waiting.parked.pop_front();
        ++waiting.posted;
        // Posted to the window itself, so that a window that takes back what
        // was posted to it (sendPostedEvents) takes these too.
        QMetaObject::invokeMethod(
            window,
            [this, window, key] {
                if (Waiting *w = waitingFor(window))
                    --w->posted;
                deliver(key.get(), window);
            },
            Qt::QueuedConnection);
    }
}

void Passing::opensOver(const QWidget *under)
{
    const QWindow *window = under ? under->window()->windowHandle() : nullptr;
    if (Waiting *waiting = window ? waitingFor(window) : nullptr)
        release(*waiting);
}

void Passing::deliverNow(QWindow *window)
{
    if (Waiting *waiting = waitingFor(window))
        release(*waiting);
    QCoreApplication::sendPostedEvents(window);
}

// A key passed on may open a dialog whose run delivers the next ones: each
// gives back the mark as it found it.
void Passing::deliver(const QKeyEvent *key, QWindow *window)
{
    const QScopedValueRollback<bool> delivering(m_delivering, true);
    passOn(key, window);
}

bool Passing::takesKey(const QObject *object, QEvent *event)
{
    if (m_delivering || !event->spontaneous())
        return false;
    Waiting *waiting = waitingFor(object);
    if (!waiting || !waiting->waits())
        return false;
    if (overrideTaken(event))
        return true;
    waiting->parked.push_back(copyOf(static_cast<const QKeyEvent *>(event)));
    if (waiting->posted > 0 || waiting->window->isActive())
        release(*waiting);
    return true;
}

void Passing::follow(const QObject *object, const QEvent *event)
{
    if (event->type() != QEvent::WindowActivate || !object->isWidgetType())
        return;
    const QWindow *window = static_cast<const QWidget *>(object)->windowHandle();
    if (Waiting *waiting = window ? waitingFor(window) : nullptr; waiting && !waiting->parked.empty())
        release(*waiting);
}

}
