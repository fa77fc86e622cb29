#pragma once
#include "sheets/model/Valor.h"

#include <QStringView>

// The total formulas of the line sheets.
//
// A formula is an expression over the two-digit item numbers of the same sheet
// and grid column, with the operators + - * / and %, evaluated strictly from left
// to right without precedence («02*03+01» is [02] x [03] + [01]); or groups in
// parentheses combined from left to right, where the factor or divisor after
// "*", "/" and "%" is the number written at the start of the next group
// («(01+02)*(03+04)» is ([01] + [02]) x 3); or, when it begins with "#", the
// name of a rule coded per sheet and item.
namespace Calculo_Generico {

// What the evaluator reads of the sheet whose cells it evaluates. The sheet model
// serves the sheet in memory; the evaluator writes nothing into it.
class Fonte
{
public:
    virtual ~Fonte() = default;

    // The row of the line that carries an item number, or -1 when the sheet's
    // item index has no entry for it (numbers above its highest item). A number
    // below the highest item that no line carries gives the row the index holds
    // for it.
    virtual int linhaDoItem(int item) const = 0;
    // The text of a cell, valid until the evaluation ends.
    virtual QStringView celula(int linha, int coluna) const = 0;
    // The line's value mask without its literals, in value column 1 to 3: the
    // result of a formula is rounded to it. Empty: no rounding.
    virtual QStringView mascaraReduzida(int linha, int colunaValor) const = 0;
    // Value columns per period of the sheet: 1, 2 or 3 (any other number: the
    // result is not rounded).
    virtual int valoresPorPeriodo() const = 0;

    // A rule coded per sheet and item, named by a formula that begins with "#":
    // adds what the rule computes to `resultado`. A failure is thrown as
    // FalhaCalculo, and what was added before it is the result. The default
    // knows no rule: the formula evaluates to 0.
    virtual void avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                                       Valor &resultado) const;
};

// The value of a line's formula in a grid column, rounded to the line's mask.
// A failure is shown to the user (error icon) and the evaluation gives what it
// had: 0 for an expression, the part already summed for a coded rule. A formula
// whose parentheses cannot be cut into groups is reported once and gives 0.
Valor Avalia_Formula(const Fonte &fonte, QStringView formula, int linha, int coluna, QStringView ficha);

// An expression without parentheses in a grid column. A failure (an item the
// sheet does not have, a quotient by zero, a value beyond the range) is shown
// and the expression gives 0.
Valor Avalia_Expressao(const Fonte &fonte, QStringView expressao, int coluna);

// The lenient reading of a cell: empty text, or text that is not a number, gives 0.
// A number beyond the range of an amount throws FalhaCalculo.
Valor Converte_Texto_Valor(QStringView texto);

}
