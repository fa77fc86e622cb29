#pragma once

class QWidget;

// Whether the user has moved to another program: the window system gave the
// keyboard focus to another program's window. Asked of the window system
// itself where it can be (X11), since Qt hears of it late; elsewhere, as Qt
// last heard it.
namespace Activation {

bool takenByAnotherProgram();

// A window about to open while the user, having been in this program, is in
// another one (X11 says so) opens without the keyboard focus: Qt asks the
// window manager to activate every modal window it maps, and a window manager
// may grant that whatever the user is doing. Once the window stands on the
// screen, the request made, it may take the focus again, when the user comes
// to it.
void opensWithoutTakingFocus(QWidget *window);

}
