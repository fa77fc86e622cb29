#pragma once
#include <QtGlobal>

#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QInputEvent;
class QWidget;
class QWindow;

// What the program needs of the window system beyond what Qt tells every
// program: the clock its input events are stamped by, the keys it sends to a
// window a modal window blocks, and, on X11, the keys it sent to a window
// that is gone, where its keyboard focus is, and the time of the user's last
// key or click. The one place that reads Qt's private part and speaks X11; a
// program built with it is built again after a Qt update.
namespace WindowSystem {

// A time of the window system's clock, in ms: an input event's time stamp, or
// a time the program takes on that clock (now). The X server's clock counts
// in 32 bits and wraps round every 49 days: two times compare by the shorter
// way round, so that a time just after the wrap comes after one just before.
class Stamp
{
public:
    constexpr Stamp() = default;
    constexpr explicit Stamp(quint64 ms) : m_ms(ms) {}
    // The event's time stamp.
    static Stamp of(const QInputEvent *event);

    constexpr quint64 ms() const { return m_ms; }
    // Whether this time comes before `other`.
    constexpr bool before(Stamp other) const { return qint32(quint32(m_ms) - quint32(other.m_ms)) < 0; }
    constexpr Stamp operator+(quint64 ms) const { return Stamp(m_ms + ms); }
    constexpr Stamp operator-(quint64 ms) const { return Stamp(m_ms - ms); }
    constexpr bool operator==(const Stamp &) const = default;

private:
    quint64 m_ms = 0;
};

// The window system's time now, in the clock of its input events' time
// stamps: the X server's time on X11 (asked of the server); on Wayland, the
// compositor's, followed from the stamps of its input events (FollowedClock);
// elsewhere Qt's own clock, which stamps the events of a window system that
// has no clock of its own (the tests' offscreen one). A clock set by a test
// (setClock) stands for any of them.
Stamp now();

// A clock for now(), which a test sets and advances, and stamps its keys on,
// so that the times a rule takes never depend on how fast the machine builds
// or shows a window. Returns the clock it replaces; an empty one puts back
// the window system's.
using Clock = std::function<Stamp()>;
Clock setClock(Clock clock);

// The clock of a window system that stamps its input events by a clock the
// program cannot ask (a Wayland compositor's), followed from those events as
// the program reads them: its time is an event's stamp plus the monotonic
// time since the event was read. The event read soonest after it was stamped
// counts: one read late (after a job that read none) would put the clock
// back. Until it reads one, it is the monotonic clock itself, which the usual
// compositors stamp by.
class FollowedClock
{
public:
    // An input event stamped `stamp`, read at `read` (ms of the monotonic
    // clock).
    void read(Stamp stamp, qint64 read);
    // Its time at `monotonic` (ms of the monotonic clock).
    Stamp at(qint64 monotonic) const;

private:
    // How far the followed clock is ahead of the monotonic one, round the
    // 32-bit clock.
    std::optional<quint32> m_ahead;
};

// Whether a modal window blocks the window's input.
bool blocked(const QWindow *window);

// Offers a key press the program passes on to a window (one it held while the
// window could not take it) to the shortcuts, as the window system offers
// every key it sends: true when a shortcut took it (a menu's Alt+letter, a
// command's Ctrl+letter). A key Qt is sent by the program itself reaches no
// shortcut otherwise.
bool triesShortcut(QWindow *window, const QKeyEvent *press);

// Whether a key press is a repeat of the key held down, whose last release
// was stamped `released`: Qt marks most; on X11 a repeat comes as a release
// and a press of one time, and a press Qt read before the release's pair came
// is not marked.
bool isRepeat(const QKeyEvent *press, Stamp released);

// Installs, once, what the program follows of the window system's events as
// it reads them; later calls do nothing:
//  - Qt drops a key the window system sends to a window a modal window blocks
//    before any event filter sees it: such a key is sent to that window
//    through the application's event filters instead, as the window system's
//    own event, for the program's key rules to place; what no rule takes goes
//    nowhere, as before. A key read while a drop-down or a menu is open goes
//    to it, as Qt sends it.
//  - On Wayland, the clock of the input events' time stamps (now).
//  - On X11, the time of the user's last key or click (giveKeyboardFocus).
void instala();

// A window closed over `under` loses its window system window (the event is
// its PlatformSurface event, SurfaceAboutToBeDestroyed): the X11 keys the
// window system sent to it before it went off the screen, read once it is
// gone, are addressed to `under`'s window, which takes them as its own; the
// window system's notice that the window is destroyed comes after the last
// of them. Nothing off X11.
void readdressWhenGone(const QEvent *event, const QWidget *closed, const QWidget *under);

// A test that speaks for the X server turns the readdressing on off X11.
void setReaddressing(bool on);

// What the X server says of its keyboard focus: on another program's window
// (true), on one of this program's or on none (false); nothing off X11. Qt
// hears that another program's window took the focus only once it reads the
// server's events (a job reads none while it runs), and then only after a
// short wait for a focus of its own to follow. The focus on no window, or on
// the window manager's own, follows a window of the program that closed, not
// the user.
std::optional<bool> focusOnAnotherProgram();

// Whether the program has read a key or click of the user's from the X11
// server, whose time a request for the keyboard focus carries: never off
// X11.
bool userTimeKnown();

// Asks the X server to give its keyboard focus to the widget's window at
// once, with the time of the user's last key or click the program read, when
// that window is on the screen (a minimised one is not). Returns whether the
// request was made.
bool giveKeyboardFocus(const QWidget *window);

}
