#pragma once
#include "HeldKeys.h"

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog of the program is shown through here. The program shows
// it in its own event loop; tests install a runner that shows the dialog and
// drives it (presses its buttons) and returns, so that no test blocks in a
// dialog's loop.
namespace ModalDialog {

using Runner = std::function<int(QDialog *dialog)>;

// Installs the runner and returns the one it replaces; an empty runner puts
// back QDialog::exec.
Runner setRunner(Runner runner);

// Places the dialog and shows it modally; returns its result. A dialog with a
// fixed border (Qt::MSWindowsFixedSizeDialogHint, which every dialog the user
// is not meant to resize carries) keeps the size it opens with: the window
// manager then offers no handle to resize it by hand. As the dialog closes,
// the window it was shown over is made active again and takes the keys, when
// the program holds the activation then: not when the user has moved to
// another program meanwhile (the message boxes are shown through here too).
// A dialog that opens while the user is in another program opens without
// taking the keys from it.
// The keys typed as the dialog closes go to that window once the program is
// back in its event loop (HeldKeys). A dialog takes the keys typed as it
// opens; a question or a notice (`typed` OnceShown) only those typed once it
// is on its way to the screen: those typed before go to that window too.
int exec(QDialog *dialog, HeldKeys::Typed typed = HeldKeys::Typed::AsItOpens);

// Lets a window that keeps a fixed size change it: its constraints are lifted
// while `change` sizes it (resize, adjustSize), and its new size is kept.
// A window free to be resized is simply changed.
void resizeFixed(QWidget *window, const std::function<void()> &change);

// Gives the window its size for its contents, when nothing sized it yet, and
// centres it on the window it belongs to (its parent's window, or else the
// active window, or else the screen), kept whole on that screen.
void centre(QWidget *window);

}
