#include "Keys.h"

#include "Placing.h"

#include <QApplication>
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

namespace {

// Keys that wait for their window to be active again.
class WhenActive : public QObject
{
public:
    WhenActive(QWidget *window, std::vector<std::unique_ptr<QKeyEvent>> keys)
        : QObject(window), m_keys(std::move(keys))
    {
        window->installEventFilter(this);
    }

    void append(std::vector<std::unique_ptr<QKeyEvent>> &later)
    {
        m_keys.insert(m_keys.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
        later.clear();
    }

    static void post(QWindow *window, std::vector<std::unique_ptr<QKeyEvent>> &keys)
    {
        for (std::unique_ptr<QKeyEvent> &key : keys)
            postCopy(std::move(key), window);
        keys.clear();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (qEnvironmentVariableIsSet("KOVA_DBG_KEYS") && (event->type() == QEvent::WindowActivate || event->type() == QEvent::ActivationChange))
            qWarning("WhenActive event %d", event->type());
        if (event->type() == QEvent::WindowActivate) {
            post(static_cast<QWidget *>(object)->windowHandle(), m_keys);
            deleteLater();
        }
        return false;
    }

private:
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
};

}

void Keys::postTo(const QWidget *target)
{
    QWidget *window = target ? target->window() : nullptr;
    if (m_keys.empty() || !window || !window->windowHandle()) {
        m_keys.clear();
        return;
    }
    // Keys already waiting for it go first.
    for (QObject *child : window->children())
        if (auto *waiting = dynamic_cast<WhenActive *>(child)) {
            waiting->append(m_keys);
            return;
        }
    if (qEnvironmentVariableIsSet("KOVA_DBG_KEYS"))
        qWarning("postTo %s active=%d n=%d app-active=%s", window->metaObject()->className(), window->isActiveWindow(), int(m_keys.size()),
                 QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "-");
    if (window->isActiveWindow())
        WhenActive::post(window->windowHandle(), m_keys);
    else
        new WhenActive(window, std::exchange(m_keys, {}));
}

void Keys::sendTo(const QWidget *target)
{
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_keys);
    m_keys.clear();
    for (const std::unique_ptr<QKeyEvent> &key : keys)
        sendCopy(key.get(), target);
}

}
