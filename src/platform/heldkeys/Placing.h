#pragma once
#include <memory>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;
class QWindow;

// What every rule of the key router does with a key it places: holds it,
// drops it, or sends a copy on. A rule places a key by returning true.
namespace HeldKeys {

class Keys;

bool isKey(const QEvent *event);

// The key as typed, with its time stamp.
std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent *key);

// A shortcut override is taken as no shortcut: the press comes next, and is
// held or passed on. Passed on, it is offered to the shortcuts of the window
// it then reaches.
bool overrideTaken(QEvent *event);

// The key goes nowhere.
bool dropped(QEvent *event);

// Holds the key (a shortcut override is only taken).
bool heldIn(Keys &keys, QEvent *event);

// Passes a key on to a window at once, as if the window system sent it now:
// offered to the shortcuts first (a command's key typed while a window held
// it acts then), else to the window, which passes it on to its focus widget;
// the rules meet it there as any key.
void passOn(const QKeyEvent *key, QWindow *window);
// The same, to the widget's window.
void sendCopy(const QKeyEvent *key, const QWidget *to);

// Whether the event's object is the widget's window (the QWindow), which the
// window system gives its keys to.
bool reaches(const QObject *object, const QWidget *w);

}
