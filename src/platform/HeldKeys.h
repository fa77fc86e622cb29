#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// The keys typed as a window closes. The window system sends them to the
// window until it is off the screen, but the program reads them only once it
// is back in an event loop: after the work done on closing the window, long
// after on a busy machine. The window is hidden by then, and its window
// system window often destroyed: such a key would reach a window that takes
// no keys, or no window at all. So the keys that reach the closed window go on
// to the window under it; the keys the window system sent to its destroyed
// window, read once that window is gone, are addressed to the window under
// (X11); and the window system's keyboard focus goes to the window under as
// the window closes, before it goes off the screen, so that no key typed then
// reaches no window.
//
// A modal dialog's run goes on after it closes, and its caller then does what
// follows the dialog (a command shows the declaration's view again): from the
// dialog's close, the keys that reach it or the window under it are held, and
// passed on to the window under as the run ends, in the order typed, for the
// next run of the event loop, where that window's focus then is (Closing).
// A dialog hidden without closing, to show another in its place (a list that
// hands over to its confirmation), has not closed: the focus stays, and the
// keys that reach it go to the window that opens next, or back to it when it
// shows again.
//
// A job's window (a print's progress) closes by itself once the job is done,
// and has nothing to type into: the keys typed at it, but those that press
// its buttons (Escape, its Alt+letters, a plain Enter or Space), and all the
// keys a dialog closed over it hands to it (typed as the PDF file's dialog of
// the job closed) go on to the next window shown over it (a question of the
// job), else, as it closes, to the window under it, in the order typed. On a
// busy machine a figure typed for the sheet as the file dialog closed reached
// the busy window, its digits lost there and its Enter pressing Cancelar.
//
// A window shown outside a modal run (the help window, a list's drop-down, a
// menu) has nothing after its close: the keys that reach it closed go on at
// once, in their place among the keys the program reads, to the modal dialog
// up (one its command opened), else to the window it was shown over (instala);
// but the key that closed it, down as it closed, is its own until let go: a
// dialog's list closed by Escape leaves the dialog open, however long the key
// is held.
namespace HeldKeys {

class Closing : public QObject
{
public:
    // A modal dialog shown over `under`, whose run hands the keys over.
    Closing(QWidget *dialog, QWidget *under);
    ~Closing() override;
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

    // Passes the held keys on to `target`'s window (the active window when
    // none), for the next run of the event loop.
    void handOver(QWidget *target);

    // Marks a job's window, as said above.
    static void setJob(QWidget *window);

    // Whether the window system's keyboard focus went to the window under as
    // the dialog closed (X11, the user still in the program): the window
    // system then makes it the active window itself.
    bool focusGiven() const { return m_focusGiven; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void follow(const QEvent *event);
    bool closed() const;
    bool takesKey(const QObject *object, QEvent *event);
    void hold(const QKeyEvent *key);
    void postHeld(const QWidget *target);
    void opens(QObject *object, const QEvent *event);
    // A job's window still at work: it takes the keys handed to it.
    bool working() const;
    // Whether the key is for the job's window itself: Escape, an Alt+letter,
    // a plain Enter or Space (its buttons).
    static bool forTheJob(const QKeyEvent *key);

    QPointer<QWidget> m_dialog;
    const QWidget *m_inRun;
    QPointer<QWidget> m_under;
    bool m_shown = false;
    bool m_closing = false;
    bool m_focusGiven = false;
    // Hidden without closing, its run going on; the window shown in its place,
    // and once active, the one that takes the keys.
    bool m_inPlace = false;
    QPointer<QWidget> m_opened;
    QPointer<QWidget> m_next;
    // A job's window (setJob).
    bool m_job = false;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
};

// Follows every window shown outside a modal run, as said above. Installed
// once, as the application starts; later calls do nothing.
void instala();

// Whether the keys the window system sent to a closed window, read once that
// window is gone, are addressed to the window under it: on X11, the window
// system that addresses keys by window. A test that speaks for the X server
// turns it on elsewhere.
void setReaddressing(bool on);

}
