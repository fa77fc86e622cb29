#pragma once
#include "platform/WindowSystem.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;
class QKeyEvent;

namespace HeldKeys {

// Rule 3 (Typed during work): the windows still up after their work, and when
// it ended (Job::finish): a key that reaches one of them stamped at that time
// or before goes nowhere, but the keys of its Cancelar.
class AfterWork
{
public:
    // `cancels` tells the keys of the work's Cancelar, which are kept.
    using Cancels = std::function<bool(const QKeyEvent *)>;

    // The work in the window over, its keys taken from `at` on.
    void ended(QWidget *window, WindowSystem::Stamp at, Cancels cancels);

    bool takesKey(const QObject *object, QEvent *event);

private:
    struct Ended
    {
        QPointer<QWidget> window;
        WindowSystem::Stamp at;
        Cancels cancels;
    };
    QHash<const QObject *, Ended> m_windows;
};

}
