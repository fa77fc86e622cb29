/*
 * Answers for the event filter and sends keys on to windows. A rule that keeps a key returns what
 * dropped or heldIn returns; one that forwards it goes through sendCopy or passOn, which deliver a
 * fresh copy synchronously.
 */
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
    // This constructor takes no time stamp, so it is set separately below.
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

// The event must be a key event, since it is cast unchecked. An override is accepted without being
// stored, so one keystroke is not held twice.
bool heldIn(Keys &keys, QEvent *event)
{
    if (!overrideTaken(event))
        keys.hold(static_cast<const QKeyEvent *>(event));
    return true;
}

void passOn(const QKeyEvent *key, QWindow *window)
{
    if (!window || WindowSystem::triesShortcut(window, key))
        return;
    // Receivers may change an event's accepted state, so they get a copy and the const original
    // stays as it was.
    const std::unique_ptr<QKeyEvent> copy = copyOf(key);
    QCoreApplication::sendEvent(window, copy.get());
}

void sendCopy(const QKeyEvent *key, const QWidget *to)
{
    passOn(key, to ? to->window()->windowHandle() : nullptr);
}

bool reaches(const QObject *object, const QWidget *w)
{
    return w && object == w->window()->windowHandle();
}

}
