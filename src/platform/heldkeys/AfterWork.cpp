/*
 * Remembers, by window handle, when each window's work ended, and drops keys stamped no later than
 * that unless its cancels function claims them.
 */
#include "AfterWork.h"

#include "Placing.h"

#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

void AfterWork::ended(QWidget *window, WindowSystem::Stamp at, Cancels cancels)
{
    m_windows.removeIf([](const auto &w) { return w.value().window.isNull(); });
    if (QWindow *handle = window->windowHandle())
        m_windows.insert(handle, {window, at, std::move(cancels)});
}

bool AfterWork::takesKey(const QObject *object, QEvent *event)
{
    const auto it = m_windows.constFind(object);
    // The map holds bare addresses, so an entry counts only while its widget lives and still has
    // this handle.
    if (it == m_windows.cend() || !it->window || it->window->windowHandle() != object)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Stamped at the time the work was seen to end, or before.
    return !it->at.before(WindowSystem::Stamp::of(key)) && !it->cancels(key) && dropped(event);
}

}
