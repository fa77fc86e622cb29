#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QDialog;
class QKeyEvent;
class QWidget;

// The keys typed as a dialog closes. The window system sends them to the
// dialog's window until the dialog is off the screen, but the program reads
// them only once it is back in an event loop: after the work done on closing
// the dialog and after what its caller does next (a command shows the
// declaration's view again), long after on a busy machine. The dialog is
// hidden by then, and its window destroyed: such a key would reach a dialog
// that takes no keys, or no window at all. So, from the moment the dialog is
// hidden, the keys that reach it or the window under it are held, and passed
// on to the window under as the dialog's run ends, in the order typed, for
// the next run of the event loop; and the keys the window system sent to the
// dialog's window, read once that window is gone, are addressed to the window
// under. Either way they reach that window after what follows the dialog,
// where its focus is then. And the window system's keyboard focus goes to
// the window under as the dialog closes, before it goes off the screen, so
// that no key typed then reaches no window.
namespace HeldKeys {

class Closing : public QObject
{
public:
    Closing(QDialog *dialog, QWidget *under);
    ~Closing() override;
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

    // Passes the held keys on to `target`'s window (the active window when
    // none), for the next run of the event loop.
    void handOver(QWidget *target);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void follow(const QEvent *event);
    bool closed() const;
    bool holds(const QObject *window) const;
    void hold(const QKeyEvent *key);

    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_under;
    bool m_shown = false;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
};

}
