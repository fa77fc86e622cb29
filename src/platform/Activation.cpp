#include "Activation.h"

#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace Activation {

namespace {

Answer &installedAnswer()
{
    static Answer answer;
    return answer;
}

std::optional<bool> askWindowSystem()
{
    return installedAnswer() ? installedAnswer()() : WindowSystem::focusOnAnotherProgram();
}

// Whether the program has held the activation since the first dialog asked:
// until it does, the user who started it waits for it, and has moved nowhere.
bool hasBeenActive()
{
    static bool active = false;
    static const QMetaObject::Connection connection =
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            active = active || state == Qt::ApplicationActive;
        });
    Q_UNUSED(connection);
    active = active || QGuiApplication::applicationState() == Qt::ApplicationActive;
    return active;
}

// Gives the window its right to the focus back once the window system shows
// it (the window manager has then had Qt's request to activate it, and
// refused it for want of that right), or as it hides before that: it opens
// again with the right it then has. What the window paints plays no part:
// a window its children cover paints nothing of its own.
class GivesFocusBack : public QObject
{
public:
    explicit GivesFocusBack(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The window system's window is made by now.
            if (QWindow *w = m_window->windowHandle(); object == m_window && w)
                w->installEventFilter(this);
            break;
        case QEvent::Expose:
            if (static_cast<const QWindow *>(object)->isExposed())
                giveBack();
            break;
        case QEvent::Hide:
            if (object == m_window)
                giveBack();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void giveBack()
    {
        m_window->removeEventFilter(this);
        QWindow *w = m_window->windowHandle();
        if (w)
            w->removeEventFilter(this);
        const Qt::WindowFlags flags = m_window->windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
        // Told to the window system alone: setting the widget's own flags
        // would hide the window.
        m_window->overrideWindowFlags(flags);
        if (w)
            w->setFlags(flags);
        deleteLater();
    }

    QWidget *m_window;
};

}

Answer setAnswer(Answer answer)
{
    Answer previous = std::move(installedAnswer());
    installedAnswer() = std::move(answer);
    return previous;
}

void opensWithoutTakingFocus(QWidget *window)
{
    if (!window || window->isVisible() || !qGuiApp || !hasBeenActive() || askWindowSystem() != std::optional<bool>(true))
        return;
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    new GivesFocusBack(window);
}

bool takenByAnotherProgram()
{
    if (const std::optional<bool> answer = askWindowSystem())
        return *answer;
    return QGuiApplication::applicationState() != Qt::ApplicationActive;
}

bool giveKeyboardFocus(const QWidget *window)
{
    // Nothing is asked before the program read a key or click (nor off X11),
    // and the user's move to another program is left as it is.
    if (!WindowSystem::userTimeKnown() || askWindowSystem() == std::optional<bool>(true))
        return false;
    return WindowSystem::giveKeyboardFocus(window);
}

}
