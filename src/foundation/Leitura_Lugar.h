#pragma once
#include "foundation/Leitura_Valor.h"

#include <QVariant>

#include <optional>

// The one reading of a stored row's place on its sheet: its month, its
// quarter, its value column. The save stores each as a whole number in
// range; another program or a damaged file may leave anything there. The
// verification, the writer, the sheets' load and the recalculation read it
// here, so that a row one of them finds out of place is out of place for
// every one of them.
namespace Leitura_Lugar {

// The number a stored place holds, when it is one within [primeiro, ultimo]:
// a whole number, or a text of digits with spaces around it ("05", " 5 ").
// Anything else has no place: a Null, a text with any other character
// ("10a", "1.5", "", a tab), a real (1.5, or one past any whole number), a
// BLOB, and any number out of range ('00', 0, '100').
std::optional<int> Le(const Leitura_Valor::Armazenado &armazenado, int primeiro, int ultimo);
std::optional<int> Le(const QVariant &valor, int primeiro, int ultimo);

// The ranges of the places the sheets' saves store.
constexpr int Ultimo_Mes = 12;
constexpr int Ultimo_Trimestre = 4;

inline std::optional<int> Mes(const QVariant &valor)
{
    return Le(valor, 1, Ultimo_Mes);
}
inline std::optional<int> Trimestre(const QVariant &valor)
{
    return Le(valor, 1, Ultimo_Trimestre);
}
// A value column of a sheet of `colunas` value columns (1 to 3).
inline std::optional<int> Coluna(const QVariant &valor, int colunas)
{
    return Le(valor, 1, colunas);
}

// Sheet 20's ten-day period (0 the whole month, 1 to 3 a ten-day period),
// a key of the sheet's record that no check judges: the record carries it in
// two digits, and 00 for anything that is no number from 0 to 99. Read so
// wherever rows are told apart by it, two rows whose records would carry one
// key hold one place.
inline int Decendio(const Leitura_Valor::Armazenado &armazenado)
{
    return Le(armazenado, 0, 99).value_or(0);
}
inline int Decendio(const QVariant &valor)
{
    return Le(valor, 0, 99).value_or(0);
}

// The stored place as a message names it: its text as stored, "em branco"
// for a Null, "(valor binário)" for a BLOB whatever its bytes.
QString Texto(const QVariant &valor);

}
