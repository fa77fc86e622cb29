/*
 * Keeps key events in typing order, as copies it owns, until they are merged, filtered, dropped or
 * passed on. Passing them on empties the list first.
 */
#include "Keys.h"

#include "Placing.h"
#include "Router.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace HeldKeys {

void Keys::hold(const QKeyEvent *key)
{
    m_keys.push_back(copyOf(key));
}

void Keys::takeFirst(Keys &&earlier)
{
    // With a, b earlier and c here, the other list becomes a, b, c, then is taken back whole.
    earlier.append(std::move(*this));
    m_keys = std::move(earlier.m_keys);
    earlier.m_keys.clear();
}

void Keys::append(Keys &&later)
{
    m_keys.insert(m_keys.end(), std::make_move_iterator(later.m_keys.begin()),
                  std::make_move_iterator(later.m_keys.end()));
    later.m_keys.clear();
}

bool Keys::typed() const
{
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [](const std::unique_ptr<QKeyEvent> &key) { return key->type() == QEvent::KeyPress; });
}

void Keys::clear()
{
    m_keys.clear();
}

void Keys::retain(const std::function<bool(const QKeyEvent *)> &keep)
{
    std::erase_if(m_keys, [&keep](const std::unique_ptr<QKeyEvent> &key) { return !keep(key.get()); });
}

void Keys::postTo(const QWidget *target)
{
    // Emptied even with no router installed: the keys are then dropped.
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::exchange(m_keys, {});
    if (Router *router = Router::installed())
        router->passing.post(target, std::move(keys));
}

void Keys::sendTo(const QWidget *target)
{
    // Sent from a local list, so that a key held here meanwhile stays for later and cannot upset
    // the loop.
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_keys);
    m_keys.clear();
    for (const std::unique_ptr<QKeyEvent> &key : keys)
        sendCopy(key.get(), target);
}

}
