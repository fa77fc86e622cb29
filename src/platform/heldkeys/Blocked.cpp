/*
 * Follows the chain of modal dialogs over a blocked window, sends a copy of the key to the last
 * one and drops the original; openedOver finds each step.
 */
#include "Blocked.h"

#include "Closing.h"
#include "Placing.h"
#include "platform/WindowSystem.h"

#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

namespace {

// The dialog a modal run shows over the window, the newest.
const QWidget *openedOver(const QObject *window, const std::vector<Closing *> &runs)
{
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (const QWidget *dialog = (*it)->dialog();
            dialog && dialog->isVisible() && (*it)->under() && reaches(window, (*it)->under()))
            return dialog;
    return nullptr;
}

}

bool toTheWindowOpenedOver(const QObject *object, QKeyEvent *key, const std::vector<Closing *> &runs)
{
    const auto *window = qobject_cast<const QWindow *>(object);
    if (!WindowSystem::blocked(window))
        return false;
    const QWidget *to = nullptr;
    // With A blocked under B and B under C, the walk ends at C. A blocked window with no dialog
    // over it sets the target back to null, so nothing is sent.
    for (const QObject *from = window; from && WindowSystem::blocked(qobject_cast<const QWindow *>(from));) {
        to = openedOver(from, runs);
        from = to ? to->windowHandle() : nullptr;
    }
    if (to && !overrideTaken(key))
        sendCopy(key, to);
    return dropped(key);
}

}
