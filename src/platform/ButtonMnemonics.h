#pragma once

// A button's shortcut (the Alt+letter its text underlines) presses it at once,
// as its click does. Qt presses such a button with an animated click that
// emits `clicked` about a tenth of a second later: the keys typed meanwhile
// went where the focus was (the browse grid) instead of where the button puts
// it (the new row's first field), and were lost there. A letter that two
// buttons of the window share keeps Qt's way, moving the focus among them.
//
// Installed once on the application, it serves every form and dialog.
namespace ButtonMnemonics {

// Installs the rule on the application; later calls do nothing.
void instala();

}
