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
    if (const Runner &runner = installed())
        return runner(dialog);
    return dialog->exec();
}

}
