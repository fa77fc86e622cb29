#pragma once

// Whether the user has moved to another program: the window system gave the
// keyboard focus to another program's window. Asked of the window system
// itself where it can be (X11), since Qt hears of it late; elsewhere, as Qt
// last heard it.
namespace Activation {

bool takenByAnotherProgram();

}
