#pragma once
#include "sheets/model/Valor.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// What a number field of the delivery file carries: the one rule by which the
// writer refuses a stored amount and the verification names it as an error
// first, so that a declaration the verification passes is never stopped at a
// row by the writing.
namespace Campo_Entrega {

// How a format code writes a number: its implied decimals, and whether a "-"
// may take the first of the field's positions.
struct Formato_Numero
{
    int decimais = 2;
    bool comSinal = true;
};

// The number a format code writes: 10 (two decimals, no sign), 11 to 13, 15,
// 17, 32 and 33 (two decimals), 16 and 31 (four), 34 (three, no sign), 4, 5
// and 14 (a whole number, when the value is not a text of digits). None for a
// code of texts, yes/no marks or fillers.
std::optional<Formato_Numero> Formato_Do_Codigo(int codigo);

enum class Falha {
    Nenhuma,
    Negativo,     // below zero under a format without a sign
    Largo,        // more digits than the field's positions, or beyond the range of an amount
    Nao_Numero,   // no number at all
};

// A stored real as an amount: NaN is no number; an infinite one, or one no
// amount can hold (a damaged row), is too wide for any field.
Falha Le_Real(double d, Valor &numero);
// A stored text as an amount, "." as the decimal point, blanks around ignored.
Falha Le_Texto(QStringView texto, Valor &numero);

// The amount in whole units of the format's decimals (rounded halves away
// from zero, as a pattern of that many decimals rounds it), when they fit
// `largura` positions, a negative amount's "-" taking one of them.
Falha Em_Unidades(Valor numero, int largura, Formato_Numero formato, qint64 &unidades);

// A value as the database gives it, checked for a field of `largura`
// positions: a Null or a blank text goes out as zeros and always fits.
// The 14-position amounts of two decimals take -99.999.999.999,99 to
// 999.999.999.999,99 (Valor::minimoDeclaracao to maximoDeclaracao).
Falha Confere_Armazenado(const QVariant &valor, int largura, Formato_Numero formato);

// The sheets whose records take value column 1 whatever their rows'
// In_Coluna says: the registration sheets and the record lists.
bool Coluna_Unica(const QString &ficha);

}
