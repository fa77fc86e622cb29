#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace ModalDialog {

namespace {

Runner &installed()
{
    static Runner runner;
    return runner;
}

// The window a dialog opens over: its parent's, or the nearest shown one
// above it (a list dialog hides while the dialog it opened runs), or the
// modal dialog up (a message box has no parent, and the dialog that shows it
// may not be active yet), or the active window.
QWidget *owner(const QWidget *window)
{
    QWidget *top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : top;
    while (parent && parent != window && !parent->isVisible())
        parent = parent->parentWidget() ? parent->parentWidget()->window() : nullptr;
    return parent == window ? nullptr : parent;
}

// The window itself while it is shown, else the nearest shown one above it.
QWidget *shownFrom(QWidget *window)
{
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The window that takes the activation back once the dialogs closing now
// have closed: the one under the last of them.
struct WindowBack
{
    QPointer<QWidget> window;
    bool asked = false;
};

WindowBack &windowBack()
{
    static WindowBack back;
    return back;
}

void activateWindowBack()
{
    windowBack().asked = false;
    QWidget *window = shownFrom(std::exchange(windowBack().window, nullptr));
    if (!window || window->isActiveWindow())
        return;
    // A dialog opened since takes the keys; it gives them back as it closes.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    window->activateWindow();
}

// Whether the dialog was shown, and so took the activation: a test's runner
// may close one it never showed.
class ShowSeen : public QObject
{
public:
    explicit ShowSeen(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            seen = true;
        return false;
    }
};

// The window system, not Qt, chooses the window that is active once a dialog
// or a message box closes: it may choose a window the program closes right
// after (the list under a message, closed on its answer), or none, and the
// keys typed next then reach no window. The window the dialog was shown over
// is made active again, once the dialogs closing one after the other are
// all closed (each asks for the window under it, and the last one counts):
// asking at once would activate, in turn, windows already gone by then.
void giveBackActivation(QWidget *under)
{
    windowBack().window = under;
    if (!std::exchange(windowBack().asked, true))
        QMetaObject::invokeMethod(qApp, &activateWindowBack, Qt::QueuedConnection);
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
    // The activation the dialog takes from the window under it goes back to
    // that window when the dialog closes.
    const QPointer<QWidget> under = owner(dialog);
    const QPointer<QDialog> closing(dialog);
    const QPointer<ShowSeen> show(new ShowSeen(dialog));
    const Runner &runner = installed();
    const int result = runner ? runner(dialog) : dialog->exec();
    // A dialog deleted as it closed took its watch with it: it was shown.
    if (!closing || (show->seen && !closing->isVisible()))
        giveBackActivation(under);
    delete show;
    return result;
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
