#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>

class QEvent;
class QObject;

namespace HeldKeys {

class KeyDown;

// Rule 7 (Outside a modal run): the windows shown outside a modal run (the
// help window, a list's drop-down, a menu), closed, and the keys that reach
// them: such a key goes on, in its place among the keys the program reads, to
// the window it was shown over.
class OutsideRuns
{
public:
    explicit OutsideRuns(KeyDown &down) : m_down(down) {}

    void follow(QObject *object, const QEvent *event);
    bool takesKey(const QObject *object, QEvent *event);

private:
    static bool followed(const QWidget *w);
    void follow(QWidget *w, const QEvent *event);
    void losesItsWindow(const QObject *window, const QEvent *event);
    void closes(QWidget *w);
    static QWidget *under(const QWidget *closed);

    KeyDown &m_down;
    QHash<const QObject *, QPointer<QWidget>> m_closed;
};

}
