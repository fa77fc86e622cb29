#pragma once
#include <functional>
#include <optional>

class QWidget;

// Whether the user has moved to another program: the window system gave the
// keyboard focus to another program's window. Asked of the window system
// itself where it can be (X11), since Qt hears of it late; elsewhere, as Qt
// last heard it.
namespace Activation {

bool takenByAnotherProgram();

// What the window system says of the keyboard focus (WindowSystem's
// focusOnAnotherProgram): on another program's window (true), on one of this
// program's or on none (false), or nothing off X11. Tests install an answer
// of their own, to say what the X server would; an empty one puts back the X
// server's. Returns the answer it replaces.
using Answer = std::function<std::optional<bool>()>;
Answer setAnswer(Answer answer);

// A window about to open while the user, having been in this program, is in
// another one (the window system says so) opens without the keyboard focus:
// Qt asks the window manager to activate every modal window it maps, and a
// window manager may grant that whatever the user is doing. Once the window is
// on the screen, the request made, it may take the focus again, when the user
// comes to it; a window hidden before that takes it again as it hides.
void opensWithoutTakingFocus(QWidget *window);

// Gives the X11 keyboard focus to the widget's window at once, when the user
// is still in the program and the window is on the screen (a minimised one is
// not). The request carries the time of the user's last key or click that the
// program read (WindowSystem follows it once installed), not the server's
// time: a window manager that handles a later click on another program after
// this request still has its own granted, and the keys typed next go where
// the user looks. Nothing off X11, or before the program read any key or
// click. Returns whether the request was made.
bool giveKeyboardFocus(const QWidget *window);

}
