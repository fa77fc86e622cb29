#pragma once
#include "Keys.h"
#include "platform/WindowSystem.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QEvent;
class QObject;

namespace HeldKeys {

// Rule 4 (Opening): a window opening over `under` (HeldKeys::opens): the keys
// typed since it opens that reach `under` are its own until its focus is
// given, and go then, in order, where its focus starts. It ends by itself: its
// focus given, it hidden (the keys go back to `under`), `under` closed (they
// go with it), or the user back in `under` (a click there, `under` active
// again, or a key typed there a while after the window is on the screen
// without the focus).
class Opening
{
public:
    Opening(QWidget *window, QWidget *under, std::optional<WindowSystem::Stamp> since);

    bool over() const { return m_over; }

    bool takesKey(const QObject *object, QEvent *event);
    void follow(QObject *object, const QEvent *event);
    void focusMoved(const QWidget *now);

private:
    static void activeWithoutFocus(QWidget *window);
    bool windowGone();
    void ends(const QWidget *to);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_under;
    const std::optional<WindowSystem::Stamp> m_since;
    // The time the window was first on the screen.
    std::optional<WindowSystem::Stamp> m_onScreen;
    bool m_over = false;
    Keys m_held;
};

}
