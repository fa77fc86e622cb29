#pragma once
#include <QChar>
#include <QList>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

// What a click into a line edit does to its caret, so that typing after the
// click never adds to a value the user did not mean to keep. A line edit lets
// the click put the caret where it lands: before the "0" of "0,00", typing 60
// would give "600,00"; past the typed part of a masked field, after the mask's
// last place, typed digits would have nowhere to go and vanish.
//
// - A number field (marked with marcaNumerico) that the click enters gets its
//   whole text selected, as entering it with Tab does, so that typing replaces
//   it; so does a click into one that has the focus but holds zero. A click
//   enters a field when it gives the field the focus, or when it is the first
//   click into a field that the program gave the focus (a form's first field,
//   a value refused and the focus put back: see devolveFoco).
// - A masked field that holds a whole value (every place of the mask filled)
//   gets its whole text selected by the click that enters it, as by Tab, so
//   that typing replaces the value; a later click places the caret, to mend a
//   digit, and a double click selects the group under it.
// - A masked field clicked past its typed part gets the caret at the first
//   place of the mask that holds no character; a click on the typed part
//   keeps the caret where it lands.
// - Any other click, or a drag that selects text, places the caret or the
//   selection as usual.
//
// A blank typed into a place of a mask that takes a digit is refused, the
// field and its value left as they were: Qt's digit place that may stay empty
// (every mask's digit here) takes a blank as a character, which clears the
// digit there, or the whole selection typing replaces, with no word to the
// user. Delete and Backspace still clear places.
//
// Installed once on the application (InputRules), it serves every form and
// dialog, the line edits of editable lists and cell editors included.
namespace FieldEntry {

// Installs the rule on the application; later calls do nothing. It also
// decides where a key bound both by a text field and by a command of its
// window goes: to the command (Ctrl+E Excluir, not the end of the line), and
// Select All (Ctrl+A) as selecionaTudo says.
void instala();

// Whether the key is Select All and goes to a text field the user can edit (a
// line edit, an editable list's line, a text box) whose window has no command
// on for it: there it selects the field's text. Where a command of the window
// that is on has the key for its shortcut (the main window's Abrir), the key
// is that command's from every field, and the field's text stays as it was,
// the caret where it was. The key filters of the forms let it through to a
// field that selects.
bool selecionaTudo(const QObject *alvo, const QKeyEvent *tecla);
// Whether the key cuts (Ctrl+X, or another cut key of the platform, Shift+Delete
// among them) in a text field the user can edit whose window has no command on
// for it: the selected text goes to the clipboard and leaves the field. The key
// filters of the forms, which refuse the control characters (Ctrl+X is one),
// let it through to the field.
bool recorta(const QObject *alvo, const QKeyEvent *tecla);
// Whether the key is a command of the target's window: an action of that
// window that is on has it for its shortcut. A key held with none of Ctrl,
// Alt and Meta never is: the program binds no command to one (the menus'
// shortcuts are Ctrl with a letter), and typing keeps the field's keys.
bool comandoDaJanela(const QObject *alvo, const QKeyEvent *tecla);

// A field whose value is a number: a click that enters it selects its text.
void marcaNumerico(QLineEdit *campo, bool numerico = true);
bool numerico(const QLineEdit *campo);

// The places of the text a line edit's input mask shows, true where a
// character is typed (false for the mask's fixed characters); true where
// the place takes a digit (decimal, hexadecimal or binary); and the
// character that shows an empty place.
struct Lugares_Mascara
{
    QList<bool> entrada;
    QList<bool> algarismo;
    QChar branco = u' ';
};
Lugares_Mascara lugaresMascara(const QString &mascaraQt);

// The first place of a masked field's text that holds no character; -1 when
// the field has no mask or every place is filled.
int primeiraPosicaoVazia(const QLineEdit *campo);

// The rule applied to a field just clicked, the caret where the click put it;
// `entrada` when the click gave it the focus.
void aplicaClique(QLineEdit *campo, bool entrada);

// Puts the focus back into a field whose value the program has just refused
// (its message shown, the value restored or left for mending), or into the
// field a code tree opened over it closes on without a choice. The field
// counts as entered by the program: its value is selected, so that typing
// replaces it, and the first click into it selects the value again as the
// click that enters a field does, instead of placing the caret among digits
// that typing would overwrite. A masked field given back empty has its caret
// at its first empty place, so that typing fills it. Once a key is pressed in
// the field (a character replaces the value; an arrow, Home or End means to
// mend it), a click places the caret; a modifier or lock key (Shift, AltGr,
// Num Lock before the keypad's digits: KeyCodes::modifierKey) is no such key. A message box may hold the window's
// activation until after this call: the focus then reaches the field only when
// the window is active again, and the entry waits for it.
void devolveFoco(QWidget *campo);

}
