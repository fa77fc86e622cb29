#include "ModalDialog.h"

#include <QDialog>

namespace ModalDialog {

namespace {

Runner &installed()
{
    static Runner runner;
    return runner;
}

}

Runner setRunner(Runner runner)
{
    Runner previous = std::move(installed());
    installed() = std::move(runner);
    return previous;
}

int exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // A dialog is neither minimised nor maximised: the window manager is told
    // it has no such buttons.
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMinMaxButtonsHint);
    if (const Runner &runner = installed())
        return runner(dialog);
    return dialog->exec();
}

}
