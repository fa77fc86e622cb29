#pragma once
#include "platform/WindowSystem.h"

class QKeyEvent;
class QObject;
class QWindow;

namespace HeldKeys {

// Rule 1 (Held down): a key pressed in one window is that window's until let
// go, whatever window comes next: once a window shows or goes (a question the
// press brought, the dialog it closed), its repeats go nowhere; once the
// window it was pressed in closed (pressed there, or about to be: a drop-down
// closes on Escape's shortcut override, before the press is read, which then
// reaches it hidden), or its work ended with it still up, its release goes
// nowhere too. Only the window system's keys count: a key the program passes on
// itself (the Enter that chose a list's row, handed to the field) goes its
// way.
class KeyDown
{
public:
    // The window closed, or its work ended, while the key was down.
    void windowDone(const QWindow *window);
    // A window shown or hidden.
    void follow(const QObject *object, const QEvent *event);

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
        // A window shown or hidden since it was pressed: its repeats go
        // nowhere (its release goes on, as a button pressed by it waits for).
        bool windowsMoved = false;
    } m_down;
};

}
