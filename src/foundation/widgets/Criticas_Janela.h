#pragma once
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;
class RecordSourceModel;

// The checks of module Criticas that work on a form's controls; the checks
// themselves are in foundation/Criticas.h.
namespace Criticas {

// Leaving a CPF field of sheet 03: the field's value, against the stored CPFs of
// the row of `dados`, with the form's title (its label lblTituloForm). The
// field gets back its stored CPF when the value is refused as a CPF, the focus
// when the check calls for it, and the rows are read again while the user edits
// with messages allowed. True when the field must keep the focus.
bool Valida_CPF_Representante(QWidget *formulario, RecordSourceModel &dados, int linha, QLineEdit *campo,
                              const QString &tipoCampo);

// The rectifying notice of a ticked box; the box stays ticked.
void Avisa_Retificadora(QCheckBox *caixa, const QString &titulo);

}
