#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace ModalDialog {

namespace {

Runner &installed()
{
    static Runner runner;
    return runner;
}

// The window a dialog opens over: its parent's, or the nearest shown one
// above it (a list dialog hides while the dialog it opened runs), or the
// active one.
QWidget *owner(const QWidget *window)
{
    QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    while (parent && parent != window && !parent->isVisible())
        parent = parent->parentWidget() ? parent->parentWidget()->window() : nullptr;
    return parent == window ? nullptr : parent;
}

// Where a span of length `size` centred on `middle` starts, kept inside
// [low, high) when it fits, else at low.
int fitted(int middle, int size, int low, int high)
{
    const int start = middle - size / 2;
    if (size >= high - low)
        return low;
    return std::clamp(start, low, high - size);
}

}

Runner setRunner(Runner runner)
{
    Runner previous = std::move(installed());
    installed() = std::move(runner);
    return previous;
}

void centre(QWidget *window)
{
    if (!window)
        return;
    if (QLayout *layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QWidget *over = owner(window);
    const QScreen *screen = over ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect base = over ? over->frameGeometry().intersected(area) : area;
    const QRect target = base.isValid() ? base : area;
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(fitted(target.center().x(), size.width(), area.left(), area.right() + 1),
                 fitted(target.center().y(), size.height(), area.top(), area.bottom() + 1));
}

int exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // A dialog is neither minimised nor maximised: the window manager is told
    // it has no such buttons.
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMinMaxButtonsHint);
    centre(dialog);
    if (dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        dialog->setFixedSize(dialog->size());
    if (const Runner &runner = installed())
        return runner(dialog);
    return dialog->exec();
}

void resizeFixed(QWidget *window, const std::function<void()> &change)
{
    if (!window || !change)
        return;
    // A dialog with a fixed border is fixed even when its layout, asking for
    // more room once more is shown, has raised its minimum over its maximum.
    const bool fixed = (window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
                       || window->minimumSize() == window->maximumSize();
    if (fixed) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    change();
    if (fixed)
        window->setFixedSize(window->size());
}

}
