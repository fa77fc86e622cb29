#include "KeyDown.h"

#include "Placing.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace HeldKeys {

void KeyDown::windowDone(const QWindow *window)
{
    if (window && m_down.window == window)
        m_down.done = true;
}

void KeyDown::follow(const QObject *object, const QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !object->isWidgetType())
        return;
    const auto *w = static_cast<const QWidget *>(object);
    if (w->isWindow() && w->windowType() != Qt::ToolTip)
        m_down.windowsMoved = true;
}

bool KeyDown::takesKey(const QObject *object, QKeyEvent *key)
{
    if (!key->spontaneous())
        return false;
    const bool same = key->key() == m_down.key;
    const WindowSystem::Stamp time = WindowSystem::Stamp::of(key);
    if (key->type() == QEvent::KeyRelease) {
        // As it reaches a window: the same release reaches widgets after.
        if (same && qobject_cast<const QWindow *>(object))
            m_down.released = time;
        return same && m_down.done;
    }
    // A held key repeats as a release and a press of one time, which Qt
    // does not always mark as a repeat.
    const bool held = same && (key->isAutoRepeat() || time == m_down.timestamp || time == m_down.released);
    if (held && m_down.done)
        return dropped(key);
    // Once another window came, only a repeat the window system tells as one:
    // keys a test gives at once may carry one time stamp.
    if (same && m_down.windowsMoved && WindowSystem::isRepeat(key, m_down.released))
        return dropped(key);
    if (!held && qobject_cast<const QWindow *>(object))
        m_down = {object, key->key(), time, {}, false, false};
    return false;
}

}
