#pragma once
#include "WindowSystem.h"
#include "heldkeys/Closing.h"
#include "heldkeys/Job.h"
#include "heldkeys/Keys.h"

#include <optional>

class QWidget;

// Where a key goes that reaches a window which cannot take it. The window
// system sends a key to the window that has its keyboard focus as it is typed;
// the program reads it later, once it is back in an event loop: after the work
// a key or a click before it started, long after on a busy machine. By then
// that window may be covered by a window a command opened, be at work, be
// closed, or be hidden for another.
//
// One router, installed on the application once (instala), asks its rules in
// this order for every key that reaches a window; the first rule that places
// the key ends it, and a key no rule places goes to the window as Qt sends it.
// The router is HeldKeys.cpp; each rule is a file of heldkeys/, named after
// it here:
//
//  1. Held down (KeyDown): a key pressed in one window is that window's
//     until let go: once a window shows or goes, or the window's work ends,
//     its repeats and its release go nowhere (the Escape that closes a list
//     never closes its dialog too; the Enter held as "&Sim" was pressed
//     answers nothing asked next).
//  2. Passed on (Passing): the keys a rule held for a window go on to it in
//     the order typed, offered to the shortcuts first, once it is active
//     again (or to a window opening over it, or with it as it closes); a key
//     the window system sends that window meanwhile goes after them.
//  3. Typed during work (AfterWork): a window still up after its work (a
//     dialog that deleted a declaration and asks about the next one) drops
//     the keys that reach it typed before its work ended, or too soon after
//     the user's last key or click to have read what it shows then, by their
//     time stamps: they never answer what it asks next. Its Cancelar's keys
//     are kept.
//  4. A window opening (Opening): the keys that reach the window it opens
//     over, typed since it opens, are its own until its focus is given, in
//     order, where its focus starts. A dialog a command opens takes every key
//     typed as it opens; a question or notice (a message box), and any window
//     opened over a dialog at work, only those typed once it can be read.
//     It also ends at a click in the window under it, when that window is
//     active again, or (a window of no modal run on the screen without the
//     focus) at a key typed there a while after it came.
//  5. A window at work (Job): a dialog at work takes no typing but Escape
//     and Alt with a letter (its Cancelar: where it names one, only that
//     one's letter, while it is offered; an Escape typed after typing goes
//     on with it), and only while nothing is up over it; the other keys are
//     held. The work over, with the window closed, they go on with the keys
//     typed as it closes; with the window still up, they are dropped, but
//     what was typed to cancel, which acts then. The main window, while a
//     command works over its sheet, holds every key that reaches it while
//     nothing is up over it, and passes them on, in order, once the work is
//     over: the user types on into the cell.
//  6. A modal dialog's run (Closing): a question or a notice takes no key
//     typed before it was first on the screen and could be read (a moment
//     after the user's last key or click: Closing::marksQuestion); such keys,
//     and those typed as any dialog closes, that reach it or the window under
//     it, share one fate: they are held and passed on to the window under it
//     as the run ends, in the order typed (to that window's job, when it is
//     at work), but an Escape typed before them, which closes nothing. A
//     dialog hidden to show another in its place (InPlace) passes them to
//     the window shown next, or takes them back when it shows again.
//  7. Outside a modal run (OutsideRuns): a key that reaches a window shown
//     without a modal run (the help window, a list's drop-down, a menu) once
//     it is closed goes on, in its place among the keys the program reads,
//     to the window it was shown over.
//  8. Blocked (Blocked): a key for a window a modal window blocks (Qt would
//     drop it) goes to the window the command opened over the one it was
//     typed in, where that one is blocked in turn, to the window opened over
//     it; a key for a window nothing was opened over (the help window while
//     a dialog is up over the main window) goes nowhere.
//
// What the rules do with a key they place (hold it, drop it, send it on) is
// heldkeys/Placing. The window system's part (the keys of a blocked window,
// the clock of the time stamps, the X11 keys of a window that is gone) is
// WindowSystem's.
namespace HeldKeys {

// The window opens over `under` (a modal dialog through ModalDialog, the help
// window): until its focus is given, the keys typed since it opens that
// reach `under` are its own (rule 4, heldkeys/Opening); a question's, only
// those typed once it could be read, and only those typed once it is shown
// where `under` is at work. Ends by itself: its focus given, it hidden, or the
// user back in `under` (a click there, `under` active again, or a key typed
// there once the window is on the screen without the focus).
void opens(QWidget *window, QWidget *under);

// Installs the router, and what it follows of the window system
// (WindowSystem::instala), once, as the application starts; later calls do
// nothing.
void instala();

// Whether the keys the window system sent to a closed window, read once that
// window is gone, are addressed to the window under it: on X11. A test that
// speaks for the X server turns it on elsewhere.
void setReaddressing(bool on);

}
