#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Where a key goes that reaches a window which cannot take it. The window
// system sends a key to the window that has its keyboard focus as it is typed;
// the program reads it later, once it is back in an event loop: after the work
// a key or a click before it started, long after on a busy machine. By then
// that window may be covered by a window a command opened, be at work, be
// closed, or be hidden for another.
//
// One router, installed on the application once (instala), asks its rules in
// this order for every key that reaches a window; the first rule that places
// the key ends it, and a key no rule places goes to the window as Qt sends it:
//
//  1. Held down: the key down in a window as it closed, or as its work ended,
//     is that window's own until let go: its repeats and its release go
//     nowhere (the Escape that closes a list never closes its dialog too; the
//     Enter held as "&Sim" was pressed answers nothing asked next).
//  2. Typed during work: a window still up after its work (a dialog that
//     deleted a declaration and asks about the next one) drops the keys that
//     reach it typed before its work ended, or too soon after the user's last
//     key or click to have read what it shows then, by their time stamps:
//     they never answer what it asks next. Its Cancelar's keys are kept.
//  3. A window opening (Opening): the keys that reach the window it opens
//     over, typed since it opens, are its own until its focus is given, in
//     order, where its focus starts. A dialog a command opens takes every key
//     typed as it opens; a question or notice (a message box), and any window
//     opened over a window at work, only those typed once it can be read.
//     It also ends at a click in the window under it, when that window is
//     active again, or (a window of no modal run on the screen without the
//     focus) at a key typed there a while after it came.
//  4. A window at work (Job): it takes no typing but Escape and Alt with a
//     letter (its Cancelar: where it names one, only that one's letter,
//     while it is offered), and only while nothing is up over it; the other
//     keys are held. The work over, with the window closed, they go on with
//     the keys typed as it closes; with the window still up, they are
//     dropped, but what was typed to cancel, which acts then.
//  5. A modal dialog's run (Closing): the keys typed before a question or
//     notice was on its way to the screen, and those typed as the dialog
//     closes, that reach it or the window under it, are held and passed on
//     to the window under it as the run ends, in the order typed (to that
//     window's job, when it is at work); those typed at once with what
//     brought the question, before it could be read, are dropped. A dialog hidden to show another in
//     its place (InPlace) passes them to the window shown next, or takes
//     them back when it shows again.
//  6. Outside a modal run: a key that reaches a window shown without a modal
//     run (the help window, a list's drop-down, a menu) once it is closed
//     goes on, in its place among the keys the program reads, to the window
//     it was shown over.
//  7. Blocked: a key for a window a modal window blocks (Qt would drop it)
//     goes to the window the command opened over the one it was typed in,
//     where that one is blocked in turn, to the window opened over it; a key
//     for a window nothing was opened over (the help window while a dialog is
//     up over the main window) goes nowhere.
//
// The window system's part (the keys of a blocked window, the clock of the
// time stamps, the X11 keys of a window that is gone) is WindowSystem's.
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
    void clear();
    // Drops the keys `keep` does not keep.
    void retain(const std::function<bool(const QKeyEvent *)> &keep);
    bool empty() const { return m_keys.empty(); }

private:
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
};

// Which keys a modal dialog takes of those typed before it was on the screen.
enum class Typed {
    // Those typed as it opens: a dialog a command opens.
    AsItOpens,
    // Only those typed once it is on its way to the screen: a question or a
    // notice, which nobody typed an answer to before seeing it.
    OnceShown,
};

// A modal dialog shown over `under`, whose run hands over the keys typed
// before it showed and as it closes (rule 5).
class Closing
{
public:
    Closing(QWidget *dialog, QWidget *under, Typed typed = Typed::AsItOpens);
    ~Closing();
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

    // Passes the held keys on to `target`'s window (the active window when
    // none), for the next run of the event loop; to its job, when it is at
    // work.
    void handOver(QWidget *target);

    // Whether the window system's keyboard focus went to the window under as
    // the dialog closed (X11, the user still in the program): the window
    // system then makes it the active window itself.
    bool focusGiven() const { return m_focusGiven; }

    // The run of the modal dialog, when it is in one.
    static Closing *of(const QWidget *dialog);
    QWidget *dialog() const { return m_dialog; }
    QWidget *under() const { return m_under; }
    // Since when it takes keys (WindowSystem's clock): a question's or a
    // notice's; none for a dialog, which takes those typed as it opens.
    std::optional<quint64> since() const { return m_since; }

    // The time from which a user can have read what a window shows from
    // `shown` on (WindowSystem's clock): a moment after the user's last key
    // or click, where that comes after `shown`; else `shown`. A key typed
    // with the click that brought it (a Return typed at once with a click
    // on Ok) was not typed at it, however fast the window came.
    static quint64 readFrom(quint64 shown);

    // Keys of a job of the dialog that ended as it closed: they go on with
    // the keys typed as it closes.
    void holdFromJob(Keys &&keys) { m_held.append(std::move(keys)); }

    // Rule 5, and what it follows of the dialog.
    bool takesKey(const QObject *object, QEvent *event);
    void follow(QObject *object, const QEvent *event);

private:
    bool closed() const;
    bool typedBefore(const QObject *object, const QKeyEvent *key, quint64 time) const;

    QPointer<QWidget> m_dialog;
    const QWidget *m_inRun;
    QPointer<QWidget> m_under;
    // The time it was on its way to the screen, and the time from which it
    // takes keys (Typed::OnceShown).
    std::optional<quint64> m_onScreen;
    std::optional<quint64> m_since;
    bool m_shown = false;
    bool m_closing = false;
    bool m_focusGiven = false;
    Keys m_held;
    // Hidden without closing, its run going on: another window in its place.
    std::unique_ptr<InPlace> m_inPlace;
};

// A window at work while this lives, or until finish() or the window closes:
// a progress window for its whole life, a dialog while it runs its job (an
// import, a deletion) (rule 4).
class Job
{
public:
    // The window's Cancelar, when it names one, takes Escape and its
    // Alt+letter while the window works, where it is offered then, and once
    // the work is over, with the window still up, where it is not (a dialog
    // that shows its buttons once its check is over): what the user typed to
    // cancel is never dropped with the typing. Any other Alt+letter is held
    // as typing is. Without one, Escape and any Alt+letter pass.
    explicit Job(QWidget *window, QAbstractButton *cancelar = nullptr);
    // Finishes the work, where finish() has not.
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // The work over. The window still up, the keys typed during it are
    // dropped, and so are those typed during it that the program reads later,
    // and those typed too soon after it for the user to have read what the
    // window shows then (rule 2); the window closed, they go on with the keys
    // typed as it closes.
    void finish();

    // The window's job, while the window is at work.
    static Job *of(const QWidget *window);
    // Keys a dialog closed over the window passes on to it.
    void take(Keys &&keys);

    bool takesKey(const QObject *object, QEvent *event);
    void follow(const QObject *object, const QEvent *event);

private:
    bool forTheWindow(const QKeyEvent *key) const;
    static bool cancels(const QKeyEvent *key, const QAbstractButton *cancelar);
    void ends();

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_cancelar;
    bool m_ended = false;
    Keys m_held;
};

// The window opens over `under` (a modal dialog through ModalDialog, the help
// window): until its focus is given, the keys typed since it opens that
// reach `under` are its own (rule 3); since `since` (WindowSystem's clock)
// when given, or since the window is shown where `under` is at work. Ends by
// itself: its focus given, it hidden, or the user back in `under` (a click
// there, `under` active again, or a key typed there once the window is on the
// screen without the focus).
void opens(QWidget *window, QWidget *under, std::optional<quint64> since = std::nullopt);

// Installs the router (and the window system's handler of the keys for a
// blocked window) once, as the application starts; later calls do nothing.
void instala();

// Whether the keys the window system sent to a closed window, read once that
// window is gone, are addressed to the window under it: on X11. A test that
// speaks for the X server turns it on elsewhere.
void setReaddressing(bool on);

}
