#pragma once
#include <QPointer>
#include <QWindow>

#include <deque>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace HeldKeys {

// Rule 2 (Passed on): the keys a rule held for a window go on to it in the
// order typed, each as if the window system sent it then (offered to the
// shortcuts first: a command's key typed while a window held it acts then),
// once the window is active again (a window the program just made active,
// a dialog over it closed, takes keys only once the window system says it
// is; before, they would reach no field). A key the window system sends that
// window while keys passed on to it still wait goes after them.
class Passing
{
public:
    // Passes the keys on to the widget's window, after those waiting for it.
    void post(const QWidget *target, std::vector<std::unique_ptr<QKeyEvent>> keys);
    // Passes one key on to the widget's window now, or after those waiting
    // for it where some wait.
    void postNext(const QWidget *target, const QKeyEvent *key);

    // A window opening over the widget's window takes the keys waiting for
    // it (rule 4), as it takes those typed then.
    void opensOver(const QWidget *under);
    // Delivers the keys waiting for the window now, active or not: a dialog
    // closing takes them with those typed after it.
    void deliverNow(QWindow *window);

    bool takesKey(const QObject *object, QEvent *event);
    void follow(const QObject *object, const QEvent *event);

private:
    struct Waiting
    {
        QPointer<QWindow> window;
        // Held until the window is active again.
        std::deque<std::unique_ptr<QKeyEvent>> parked;
        // Posted for the next runs of the event loop, not yet delivered.
        int posted = 0;

        // Whether keys still wait for the window, held or posted.
        bool waits() const { return !parked.empty() || posted > 0; }
    };

    Waiting *waitingFor(const QObject *window);
    void release(Waiting &waiting);
    void deliver(const QKeyEvent *key, QWindow *window);

    std::vector<std::unique_ptr<Waiting>> m_waiting;
    // A key being delivered meets the rules as any key.
    bool m_delivering = false;
};

}
