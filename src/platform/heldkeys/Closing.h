#pragma once
#include "Keys.h"
#include "platform/WindowSystem.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QEvent;
class QKeyEvent;
class QObject;

namespace HeldKeys {

class InPlace;

// Which keys a modal dialog takes of those typed before it was on the screen.
enum class Typed {
    // Those typed as it opens: a dialog a command opens.
    AsItOpens,
    // Only those typed once it is on its way to the screen: a question or a
    // notice, which nobody typed an answer to before seeing it.
    OnceShown,
};

// Rule 6 (Closing): a modal dialog shown over `under`, whose run hands over
// the keys typed before it showed and as it closes.
class Closing
{
public:
    // How long after a key or a click the user can have read what it brought.
    static constexpr quint64 ReadingTime_ms = 600;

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
    // Whether it takes a key stamped `time` as typed at it: a dialog takes
    // those typed as it opens; a question or a notice only those typed once
    // it is on the screen and can be read (marksQuestion), and none before it
    // was on the screen.
    bool takesFrom(WindowSystem::Stamp time) const;
    // Since when a question or a notice takes keys: known once it is first on
    // the screen.
    std::optional<WindowSystem::Stamp> since() const { return m_since; }

    // The time from which a user can have read what a window shows from
    // `shown` on: a moment after the user's last key or click, where that
    // comes after `shown`; else `shown`. A key typed with the click that
    // brought it (a Return typed at once with a click on Ok) was not typed at
    // it, however fast the window came.
    static WindowSystem::Stamp readFrom(WindowSystem::Stamp shown);

    // Keys of a job of the dialog that ended as it closed: they go on with
    // the keys typed as it closes.
    void holdFromJob(Keys &&keys) { m_held.append(std::move(keys)); }

    // Rule 6, and what it follows of the dialog.
    bool takesKey(const QObject *object, QEvent *event);
    void follow(QObject *object, const QEvent *event);

private:
    void marksQuestion();
    void stillTyping(const QKeyEvent *key, WindowSystem::Stamp time);
    bool closed() const;
    bool forTheRun(const QObject *object) const;


    QPointer<QWidget> m_dialog;
    const QWidget *m_inRun;
    QPointer<QWidget> m_under;
    // A question or a notice (Typed::OnceShown), and the time from which it
    // takes keys, set as it is first on the screen.
    const bool m_question;
    std::optional<WindowSystem::Stamp> m_since;
    bool m_shown = false;
    bool m_closing = false;
    bool m_focusGiven = false;
    Keys m_held;
    // Hidden without closing, its run going on: another window in its place.
    std::unique_ptr<InPlace> m_inPlace;
};

}
