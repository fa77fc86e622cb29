#pragma once

// A button's shortcut (the Alt+letter its text underlines) does at once what a
// mouse click on it does, in the same order:
//
// - first the focus the click gives: a button that takes the focus on a click
//   takes it (or the nearest of its parents that does, as the application
//   gives it on a mouse press), so that the field or grid cell being typed
//   loses it and stores what it holds, with any message its check shows;
// - then, if the field let the focus go and the button is still there,
//   enabled and visible, its click.
//
// Qt presses such a button with an animated click that emits `clicked` about a
// tenth of a second later, without that focus: the keys typed meanwhile went
// where the focus was (the browse grid) instead of where the button puts it
// (the new row's first field), and a cell being typed was not stored before
// the button acted. A field that refuses to be left (its message shown, the
// focus taken back) keeps the focus and its value selected, and the button is
// not pressed, as a mouse click whose release falls on that message; a button
// that moves the focus on as it takes it is pressed, as by the mouse. A held
// Alt+letter presses its button once: the key's repeats press nothing and
// type nothing. A letter that two buttons of the window share keeps Qt's way,
// moving the focus among them; a disabled button does nothing.
//
// An Alt+letter never types: where no visible, enabled button of the window
// takes it, Qt hands it to the focused widget as a key, and a text field
// would type its letter. Such a key does nothing, but in the menus, whose
// letters choose their items (the menu bar's letters are shortcuts, and open
// their menus). A form that gives an Alt+letter a meaning of its own keeps
// it: it accepts the key's ShortcutOverride, which keeps the key from the
// shortcuts, and takes the key press in its own filter. That filter runs
// after this one, so the widget is asked again (a ShortcutOverride sent to
// it) and the key goes on only when it is claimed. A claimed key the widget
// leaves goes on to its parents as Qt gives it: at each of them the focus
// widget the key started from is asked, not the parent alone, which does not
// hear its claim. The characters of AltGr are typed: AltGr does not carry Alt
// on X11, and on Windows it is Ctrl+Alt.
//
// Installed once on the application (InputRules), it serves every form and
// dialog.
namespace ButtonMnemonics {

// Installs the rule on the application; later calls do nothing.
void instala();

}
