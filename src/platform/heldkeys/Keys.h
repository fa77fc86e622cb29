#pragma once
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace HeldKeys {

// Keys kept in the order typed, to be passed on later.
class Keys
{
public:
    void hold(const QKeyEvent *key);
    // The other's keys, typed before these, go first.
    void takeFirst(Keys &&earlier);
    // The other's keys, typed after these, go after.
    void append(Keys &&later);
    // Passes them on to `target`'s window, in order, after the keys passed on
    // to it before, once it is active (rule 2, Passing).
    void postTo(const QWidget *target);
    // Passes them on at once.
    void sendTo(const QWidget *target);
    void clear();
    // Drops the keys `keep` does not keep.
    void retain(const std::function<bool(const QKeyEvent *)> &keep);
    bool empty() const { return m_keys.empty(); }
    // Whether a key was typed (pressed) among them, not only let go.
    bool typed() const;

private:
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
};

}
