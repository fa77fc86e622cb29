#pragma once

// The application-wide rules of keys and clicks that every form and dialog
// follows: in a text field, what a click that enters it or a value given back
// does to its caret and selection, Select All, and a blank refused in a
// mask's digit place (FieldEntry); a button's Alt+letter as its click, an
// Alt+letter of no button typing nothing (ButtonMnemonics). They are
// installed once, as the application starts, by the program and by every
// test program alike, so that a form behaves the same whichever form was
// built before it, and a form's own key filter on the application, installed
// later, always sees a key before them. With them, the program follows the
// windows shown outside a modal run, whose keys typed as they close go on to
// the window under (HeldKeys), and the time of the user's last key or click,
// which its requests for the window system's keyboard focus carry (Activation).
namespace InputRules {

// Installs the rules on the application; later calls do nothing.
void instala();

}
