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
    // Passes them on to `target`'s window for the next run of the event loop,
    // once that window is active: a window the program just made active
    // again (a dialog over it closed) takes keys only once the window system
    // says it is; before, they would reach no field.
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
