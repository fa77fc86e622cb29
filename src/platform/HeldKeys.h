#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// Where a key goes that reaches a window which cannot take it. The window
// system sends a key to the window that has its keyboard focus as it is typed;
// the program reads it later, once it is back in an event loop: after the work
// a key or a click before it started, long after on a busy machine. By then
// that window may be covered by a window a command opened, be at work, be
// closed, or be hidden for another. A key that reaches a window W goes:
//
// - to the window that opened over W, while it opens (from its show until its
//   focus is given): it takes the keys typed as it opens, in order, where its
//   focus starts (Opening). Unless W is at work: a question, notice or list a
//   job shows takes only the keys typed at it once it is shown;
// - W at work (a job's window: a progress window, a dialog running its job):
//   it takes no typing but Escape and its Alt+letters, and only while nothing
//   is up over it; the other keys are held, and go on with the keys typed as
//   W closes (Job). A Return typed for the sheet as a print's file dialog
//   closes never presses the print's Cancelar, nor answers a later notice.
//   W still up as its work ends (a dialog that deletes, then asks again)
//   reads every key typed until then, those the window system has sent and
//   Qt not yet taken in included, before it takes keys again; the key down
//   as its work began (an Enter held) then goes nowhere until let go;
// - W a modal dialog closed, its run going on (the command shows the
//   declaration again): held, and passed on to the window under it as the run
//   ends, in the order typed, where that window's focus then is (Closing);
// - W a dialog hidden to show another in its place (a list that hands over to
//   its confirmation): to the window shown in its place, or back to W when it
//   shows again;
// - W shown outside a modal run (the help window, a list's drop-down, a menu),
//   closed: at once, in its place among the keys the program reads, to the
//   window it was shown over (instala); but the key that closed it, down as
//   it closed, is its own until let go: a dialog's list closed by Escape
//   leaves the dialog open, however long the key is held.
//
// Qt drops a key the window system sends to a window a modal window blocks
// before any event filter sees it (the main window, which the dialog a command
// opened now blocks): such keys are sent on to that window through the event
// filters, and the rule above decides where they go (instala). The X11 keys
// read once their window is destroyed are addressed to the window under it.
namespace HeldKeys {

class InPlace;

// Keys kept in the order typed, to be passed on later.
class Keys
{
public:
    void hold(const QKeyEvent *key);
    // The other's keys, typed before these, go first.
    void takeFirst(Keys &&earlier);
    // The other's keys, typed after these, go after.
    void append(Keys &&later);
    // Passes them on to `target`'s window for the next run of the event loop.
    void postTo(const QWidget *target);
    // Passes them on at once.
    void sendTo(const QWidget *target);
    bool empty() const { return m_keys.empty(); }

private:
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
};

// A modal dialog shown over `under`, whose run hands over the keys typed as it
// closes.
class Closing : public QObject
{
public:
    Closing(QWidget *dialog, QWidget *under);
    ~Closing() override;
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

    // Passes the held keys on to `target`'s window (the active window when
    // none), for the next run of the event loop; to its job, when it is at work.
    void handOver(QWidget *target);

    // Whether the window system's keyboard focus went to the window under as
    // the dialog closed (X11, the user still in the program): the window
    // system then makes it the active window itself.
    bool focusGiven() const { return m_focusGiven; }

    // The run of the modal dialog, when it is in one.
    static Closing *of(const QWidget *dialog);
    // Keys typed at the dialog while it was at work, before its close: they
    // go on with the keys typed as it closes.
    void holdFromJob(Keys &&keys) { m_held.append(std::move(keys)); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void follow(const QEvent *event);
    bool closed() const;
    bool takesKey(const QObject *object, QEvent *event);

    QPointer<QWidget> m_dialog;
    const QWidget *m_inRun;
    QPointer<QWidget> m_under;
    bool m_shown = false;
    bool m_closing = false;
    bool m_focusGiven = false;
    Keys m_held;
    // Hidden without closing, its run going on: another window in its place.
    std::unique_ptr<InPlace> m_inPlace;
};

// A window at work while this lives, or until the window closes: a progress
// window for its whole life, a dialog while it runs its job (an import).
class Job : public QObject
{
public:
    explicit Job(QWidget *window);
    ~Job() override;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // The window's job, while the window is at work.
    static Job *of(const QWidget *window);
    // Keys a dialog closed over the window passes on to it.
    void take(Keys &&keys);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void ends();
    bool forTheWindow(const QKeyEvent *key) const;

    QPointer<QWidget> m_window;
    Keys m_held;
};

// The window opens over `under` (a modal dialog through ModalDialog, the help
// window): until its focus is given, the keys that reach `under` are its own
// (Opening). Ends by itself.
void opens(QWidget *window, QWidget *under);

// Follows every window shown outside a modal run, as said above, and sends on
// the keys for a window a modal window blocks. Installed once, as the
// application starts; later calls do nothing.
void instala();

// Whether the keys the window system sent to a closed window, read once that
// window is gone, are addressed to the window under it: on X11, the window
// system that addresses keys by window. A test that speaks for the X server
// turns it on elsewhere.
void setReaddressing(bool on);

}
