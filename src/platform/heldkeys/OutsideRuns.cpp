#include "OutsideRuns.h"

#include "Closing.h"
#include "KeyDown.h"
#include "Placing.h"
#include "Router.h"
#include "platform/Activation.h"
#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace HeldKeys {

void OutsideRuns::follow(QObject *object, const QEvent *event)
{
    if (object->isWidgetType())
        follow(static_cast<QWidget *>(object), event);
    else if (event->type() == QEvent::PlatformSurface)
        losesItsWindow(object, event);
}

bool OutsideRuns::takesKey(const QObject *object, QEvent *event)
{
    const auto it = m_closed.constFind(object);
    if (it == m_closed.cend())
        return false;
    const QWidget *closed = it->data();
    if (!closed || closed->windowHandle() != object) {
        m_closed.erase(it);
        return false;
    }
    if (!closed->isHidden())
        return false;
    if (overrideTaken(event))
        return true;
    // A dialog its command opened over that window takes it there, after the
    // keys waiting to be passed on to it.
    if (Router *router = Router::installed())
        router->passing.postNext(under(closed), static_cast<const QKeyEvent *>(event));
    return true;
}

bool OutsideRuns::followed(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->parentWidget() && !Closing::of(w) && w->windowModality() == Qt::NonModal
           && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

void OutsideRuns::follow(QWidget *w, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (QWindow *window = w->windowHandle())
            m_closed.remove(window);
        break;
    case QEvent::Close:
        // Before the window goes off the screen.
        if (w->isVisible() && followed(w))
            closes(w);
        break;
    case QEvent::Hide:
        if (followed(w))
            closes(w);
        break;
    default:
        break;
    }
}

// A closed window's window system window destroyed.
void OutsideRuns::losesItsWindow(const QObject *window, const QEvent *event)
{
    if (const QWidget *closed = m_closed.value(window); closed && closed->windowHandle() == window)
        WindowSystem::readdressWhenGone(event, closed, under(closed));
}

// Once per close. A window that had the keyboard focus hands it to the
// window under; a drop-down or a menu never takes it from there.
void OutsideRuns::closes(QWidget *w)
{
    const QWindow *window = w->windowHandle();
    if (!window || m_closed.contains(window))
        return;
    m_down.windowDone(window);
    // Windows deleted since they closed.
    m_closed.removeIf([](const auto &closed) { return closed.value().isNull(); });
    m_closed.insert(window, w);
    if (w->windowType() != Qt::Popup && QGuiApplication::focusWindow() == window)
        Activation::giveKeyboardFocus(under(w));
}

// The nearest window shown above the closed one that is no drop-down or
// menu (a submenu's menu has closed with it).
QWidget *OutsideRuns::under(const QWidget *closed)
{
    for (QWidget *w = closed->parentWidget(); w; w = w->parentWidget()) {
        w = w->window();
        if (w->isVisible() && w->windowType() != Qt::Popup)
            return w;
    }
    return nullptr;
}

}
