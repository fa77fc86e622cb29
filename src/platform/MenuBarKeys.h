#pragma once

// The menu bar lent the focus by its keys (Alt alone, or Alt with a menu's
// letter) gives it back whole, to the widget that had it (a cell being typed
// keeps its typing):
//
// - Escape with no menu open leaves the menu bar (an Escape that closes an
//   open menu leaves the menu bar up, as it always does);
// - a key no menu takes there (no menu's letter, no arrow, Enter or Tab)
//   leaves it too, and goes on to that widget: the "3" typed at once after
//   Alt+D, Escape is typed in the cell, not lost at the menu bar.
//
// Qt gives the focus back itself only to a widget still there; the widget
// is followed here as the menu bar takes the focus. Installed once on the
// application (InputRules).
namespace MenuBarKeys {

// Installs the rule on the application; later calls do nothing.
void instala();

}
