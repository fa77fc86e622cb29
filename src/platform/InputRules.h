#pragma once

// The application-wide rules of keys and clicks that every form and dialog
// follows, installed once, as the application starts, by the program and by
// every test program alike, so that a form behaves the same whichever form
// was built before it. Qt asks the application's filters the newest first,
// so a key meets them in this order:
//
//  1. a form's own key filter on the application, installed later;
//  2. the key router (HeldKeys): where a key goes that reaches a window
//     which cannot take it (opening, at work, closing, blocked); a key it
//     holds or passes on meets none of what follows there;
//  3. a button's Alt+letter as its click, an Alt+letter of no button typing
//     nothing (ButtonMnemonics);
//  4. at the menu bar lent the focus by its keys, Escape or a key no menu
//     takes giving the focus back, the key going on there (MenuBarKeys);
//  5. in a text field, what a click that enters it or a value given back does
//     to its caret and selection, Select All, and a blank refused in a mask's
//     digit place (FieldEntry).
//
// With the key router, the program follows what it needs of the window
// system's events (WindowSystem): the keys for a blocked window, the clock
// of their time stamps, and the time of the user's last key or click, which
// its requests for the keyboard focus carry (Activation).
namespace InputRules {

// Installs the rules on the application; later calls do nothing.
void instala();

}
