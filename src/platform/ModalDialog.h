#pragma once
#include <functional>

class QDialog;

// Every modal dialog of the program is shown through here. The program shows
// it in its own event loop; tests install a runner that shows the dialog and
// drives it (presses its buttons) and returns, so that no test blocks in a
// dialog's loop.
namespace ModalDialog {

using Runner = std::function<int(QDialog *dialog)>;

// Installs the runner and returns the one it replaces; an empty runner puts
// back QDialog::exec.
Runner setRunner(Runner runner);

// Shows the dialog modally and returns its result.
int exec(QDialog *dialog);

}
