#pragma once
#include <QChar>
#include <QList>
#include <QString>

class QLineEdit;

// What a click into a line edit does to its caret, so that typing after the
// click never adds to a value the user did not mean to keep. A line edit lets
// the click put the caret where it lands: before the "0" of "0,00", typing 60
// would give "600,00"; past the typed part of a masked field, after the mask's
// last place, typed digits would have nowhere to go and vanish.
//
// - A number field (marked with marcaNumerico) that the click enters gets its
//   whole text selected, as entering it with Tab does, so that typing replaces
//   it; so does a click into one that has the focus but holds zero (a form
//   puts the focus in its first field without selecting it).
// - A masked field clicked past its typed part gets the caret at the first
//   place of the mask that holds no character; a click on the typed part
//   keeps the caret where it lands.
// - Any other click, or a drag that selects text, places the caret or the
//   selection as usual.
//
// Installed once on the application, it serves every form and dialog, the
// line edits of editable lists and cell editors included.
namespace FieldEntry {

// Installs the rule on the application; later calls do nothing.
void instala();

// A field whose value is a number: a click that enters it selects its text.
void marcaNumerico(QLineEdit *campo, bool numerico = true);
bool numerico(const QLineEdit *campo);

// The places of the text a line edit's input mask shows, true where a
// character is typed (false for the mask's fixed characters), and the
// character that shows an empty place.
struct Lugares_Mascara
{
    QList<bool> entrada;
    QChar branco = u' ';
};
Lugares_Mascara lugaresMascara(const QString &mascaraQt);

// The first place of a masked field's text that holds no character; -1 when
// the field has no mask or every place is filled.
int primeiraPosicaoVazia(const QLineEdit *campo);

// The rule applied to a field just clicked, the caret where the click put it;
// `entrada` when the click gave it the focus.
void aplicaClique(QLineEdit *campo, bool entrada);

}
