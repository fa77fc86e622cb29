#pragma once

class QWidget;
struct xcb_connection_t;

// Whether the user has moved to another program: the window system gave the
// keyboard focus to another program's window. Asked of the window system
// itself where it can be (X11), since Qt hears of it late; elsewhere, as Qt
// last heard it.
namespace Activation {

bool takenByAnotherProgram();

// The program's connection to the X11 server; none on any other window system
// (the offscreen one of the tests may hold a connection of its own to a
// display, which is not the program's).
xcb_connection_t *x11Connection();

// A window about to open while the user, having been in this program, is in
// another one (X11 says so) opens without the keyboard focus: Qt asks the
// window manager to activate every modal window it maps, and a window manager
// may grant that whatever the user is doing. Once the window stands on the
// screen, the request made, it may take the focus again, when the user comes
// to it.
void opensWithoutTakingFocus(QWidget *window);

}
