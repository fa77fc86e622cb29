#pragma once
#include "platform/WindowSystem.h"

class QKeyEvent;
class QObject;
class QWindow;

namespace HeldKeys {

// Rule 1 (Held down): the key down in a window as it closed (pressed there,
// or about to be: a drop-down closes on Escape's shortcut override, before
// the press is read, which then reaches it hidden), or as its work ended with
// it still up, is that window's own until let go: its press, its repeats and
// its releases go nowhere, wherever they come. Only the window system's keys
// count: a key the program passes on itself (the Enter that chose a list's
// row, handed to the field) goes its way.
class KeyDown
{
public:
    // The window closed, or its work ended, while the key was down.
    void windowDone(const QWindow *window);

    bool takesKey(const QObject *object, QKeyEvent *key);

private:
    // The last key pressed in a window, and the time of its last release.
    struct
    {
        const QObject *window = nullptr;
        int key = 0;
        WindowSystem::Stamp timestamp;
        WindowSystem::Stamp released;
        bool done = false;
    } m_down;
};

}
