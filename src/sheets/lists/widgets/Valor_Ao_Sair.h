#pragma once
#include <QString>

class QLineEdit;

// A number typed into a field shows in the field's display pattern once the
// field is left ("4000000" becomes "4.000.000,00"), as a stored one shows, so
// that typed and stored amounts read alike before the row is written. What the
// field gives back is the number typed: a text that is not a number, or that
// the pattern would round, stays as typed; another window or a pop-up taking
// the focus is no leaving.
void Formata_Valor_Ao_Sair(QLineEdit *campo, const QString &mascara);
