#pragma once
#include <QString>

#include <optional>

// The check of a line-grid cell that the user leaves after changing it.
namespace Calculo_Generico {

// What the check made of the new value.
struct Decisao_Celula
{
    // The cell keeps the cursor and its editor: the value was refused.
    bool cancela = false;
    // The text the cell holds now: the value stored when accepted, or, when
    // refused, what the editor shows again (the old value; "0,00" for a rate
    // of sheet 27 above 100).
    QString valor;
};

// Checks the value typed into cell (linha, coluna) of the sheet in memory
// (VarPublica::Ficha_Corrente) before it is stored: a malformed or blank amount
// becomes "0,00"; dates, day-month dates and CNPJs are checked by the line's
// display mask, and a typed 0 clears such a cell; a rate of sheet 27 above 100
// is refused. The value is then tried with the column's totals (and those of
// the period's other value column on 06AR, 09AR and 17R): when a total would
// leave the declaration's range the value is refused with message "001450"
// (one that reads a cell left as stored, with the message of that cell's
// kind: "001473" a stored value that is no number, "001474" a place a row
// out of place may stand for), and the sheet, its totals and its carried values are left exactly as they
// were. Every refusal shows its message. Only an accepted value is stored, and
// the totals it changes with it; a value typed over a computed or carried line
// stays over what the totals compute.
Decisao_Celula Valida_Celula(int linha, int coluna, const QString &valorAntigo, const QString &valorNovo);

// A grid column of the open form's sheet whose place a row the load left out
// may stand for, or that two rows hold: whatever would write there (a typed
// value, a month's basis) has no row of its own to be saved in, and is
// refused with message "001467" (true). With no column, any such place of
// the sheet: an answer stored in every row of it.
bool Recusa_Lugar_Incerto(std::optional<int> coluna);

}
