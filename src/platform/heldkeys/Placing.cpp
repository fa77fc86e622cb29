#include "Placing.h"

#include "Keys.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace HeldKeys {

bool isKey(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent *key)
{
    auto copy = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                            key->isAutoRepeat(), quint16(key->count()));
    copy->setTimestamp(key->timestamp());
    return copy;
}

bool overrideTaken(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    event->accept();
    return true;
}

bool dropped(QEvent *event)
{
    event->accept();
    return true;
}

bool heldIn(Keys &keys, QEvent *event)
{
    if (!overrideTaken(event))
        keys.hold(static_cast<const QKeyEvent *>(event));
    return true;
}

namespace {

void passOn(const QKeyEvent *key, QWindow *window)
{
    if (WindowSystem::triesShortcut(window, key))
        return;
    const std::unique_ptr<QKeyEvent> copy = copyOf(key);
    QCoreApplication::sendEvent(window, copy.get());
}

}

void sendCopy(const QKeyEvent *key, const QWidget *to)
{
    if (QWindow *window = to ? to->window()->windowHandle() : nullptr)
        passOn(key, window);
}

void postCopy(std::unique_ptr<QKeyEvent> key, QWindow *to)
{
    if (!to)
        return;
    // Posted to the window itself, so that a window that takes back what was
    // posted to it (sendPostedEvents) takes these too.
    QMetaObject::invokeMethod(
        to, [to, key = std::shared_ptr<QKeyEvent>(std::move(key))] { passOn(key.get(), to); }, Qt::QueuedConnection);
}

bool reaches(const QObject *object, const QWidget *w)
{
    return w && object == w->window()->windowHandle();
}

}
