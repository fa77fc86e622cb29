#include "ModalDialog.h"

#include "Activation.h"
#include "HeldKeys.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>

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

// The window system, not Qt, chooses the window that is active once a dialog
// or a message box closes: it may choose a window the program closes right
// after (the list under a message, closed on its answer), or none, and the keys
// typed next then reach no window. The window the dialog was shown over is
// asked for at once, as the dialog closes, and only when the program held the
// activation then: a user who moved to another program while the dialog was up
// (a progress window, up as long as its job) stays there, and a job that starts
// on the dialog's answer runs with the request already made. Dialogs that close
// one after the other each ask for the window under them, and the last request
// counts.
void giveBackActivation(QWidget *under)
{
    // The window system gave the activation to another program's window:
    // asked now, since a job that ran until the dialog closed read none of
    // the window system's news.
    if (Activation::takenByAnotherProgram())
        return;
    QWidget *window = shownFrom(under);
    if (!window || window->isActiveWindow())
        return;
    // A modal dialog still up over the window keeps the keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    window->activateWindow();
}

// Whether the window manager's frame of the window is known: a window not
// yet on the screen, or just put there, has none yet.
bool hasFrame(const QWidget *window)
{
    return window->frameGeometry() != window->geometry();
}

// The frame one window manager puts round the program's windows, read off
// the nearest window that has one: the window given, the windows it belongs
// to, else any window shown.
QMargins decoration(const QWidget *window)
{
    const auto margins = [](const QWidget *w) {
        const QRect frame = w->frameGeometry(), inside = w->geometry();
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    };
    for (const QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (hasFrame(w))
            return margins(w);
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && hasFrame(w))
            return margins(w);
    return {};
}

// The window's frame: where the window manager has put it, or, for a window
// with no frame yet, the one it will get about its contents, where the
// program placed that frame (a window placed before it was made is placed by
// its frame).
QRect frameOf(const QWidget *window, const QMargins &frame)
{
    if (hasFrame(window))
        return window->frameGeometry();
    return QRect(window->pos(), window->size().grownBy(frame));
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
    const QMargins frame = decoration(over);
    const QRect base = over ? frameOf(over, frame).intersected(area) : area;
    const QRect target = base.isValid() ? base : area;
    const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint);
    const QSize size = framed ? frameOf(window, frame).size() : window->size();
    QPoint place(fitted(target.center().x(), size.width(), area.left(), area.right() + 1),
                 fitted(target.center().y(), size.height(), area.top(), area.bottom() + 1));
    // Once its window system window is made, a window with no frame yet is
    // moved by its contents, not its frame (a message box laid out again as
    // it shows, its text wrapped): they go where that frame will hold them,
    // else the frame would stand a title bar higher.
    if (framed && !hasFrame(window) && window->testAttribute(Qt::WA_WState_Created))
        place += QPoint(frame.left(), frame.top());
    window->move(place);
}

int exec(QDialog *dialog, HeldKeys::Typed typed)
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
    // A job's question, notice or list that comes up while the user is in
    // another program does not take the keys from it.
    Activation::opensWithoutTakingFocus(dialog);
    // A window manager places a dialog over the window it is transient for,
    // whatever place the program asks: one with no parent (a message box)
    // would be transient for the program as a whole, and put over its main
    // window.
    if (under && !dialog->parentWidget() && under->windowHandle()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(under->windowHandle());
    }
    // Keys typed as it opens, which the window system sends to that window
    // until the dialog has the focus, are the dialog's; a question's, only
    // those typed once it could be read.
    HeldKeys::Closing closing(dialog, under, typed);
    HeldKeys::opens(dialog, under);
    const Runner &runner = installed();
    const int result = runner ? runner(dialog) : dialog->exec();
    // The window system's focus given to that window as the dialog closed
    // makes it active.
    if (!closing.focusGiven())
        giveBackActivation(under);
    closing.handOver(shownFrom(under));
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
