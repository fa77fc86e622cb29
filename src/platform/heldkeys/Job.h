#pragma once
#include "Keys.h"

#include <QPointer>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace HeldKeys {

// Rule 5 (Job): a window at work while this lives, or until finish() or the
// window closes: a progress window for its whole life, a dialog while it runs
// its job (an import, a deletion), the main window while a command runs over
// its sheet. A dialog takes no typing but Escape and Alt with a letter, and
// only while nothing is up over it; the other keys are held. The main window
// holds every key that reaches it while nothing is up over it.
class Job
{
public:
    // What the keys typed during the work become once it is over, the window
    // still up.
    enum class Then {
        // Dropped: a dialog still up after its work (Excluir's list after a
        // deletion, the backup's after a copy) does nothing twice.
        Dropped,
        // Passed on, in order, as typed then: work over the sheet (a
        // command, the verification) keeps the user's typing.
        PassedOn,
    };

    // The window's Cancelar, when it names one, takes Escape and its
    // Alt+letter while the window works, where it is offered then, and once
    // the work is over, with the window still up, where it is not (a dialog
    // that shows its buttons once its check is over): what the user typed to
    // cancel is never dropped with the typing. Any other Alt+letter is held
    // as typing is. Without one, Escape and any Alt+letter pass.
    explicit Job(QWidget *window, QAbstractButton *cancelar = nullptr);
    Job(QWidget *window, Then then);
    // Finishes the work, where finish() has not: a job whose work ends with
    // its scope needs no call of its own.
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // The work over. The window still up, the keys typed during it are
    // dropped, and so are those typed during it that the program reads later,
    // and those typed too soon after it for the user to have read what the
    // window shows then (rule 3); the window closed, they go on with the keys
    // typed as it closes.
    void finish();

    // The window's job, while the window is at work.
    static Job *of(const QWidget *window);
    // Whether the keys typed during it go on once it is over (Then::PassedOn).
    bool passesOn() const { return m_then == Then::PassedOn; }
    // Keys a dialog closed over the window passes on to it.
    void take(Keys &&keys);

    bool takesKey(const QObject *object, QEvent *event);
    void follow(const QObject *object, const QEvent *event);

private:
    bool forTheWindow(const QKeyEvent *key) const;
    // Holds a key typed at the window while it works.
    bool typedOn(QEvent *event);
    static bool cancels(const QKeyEvent *key, const QAbstractButton *cancelar);
    void ends();

    void passOn();

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_cancelar;
    const Then m_then = Then::Dropped;
    bool m_ended = false;
    Keys m_held;
    // A key typed at the window while it works, not one handed over to it.
    bool m_typedAtIt = false;
};

}
