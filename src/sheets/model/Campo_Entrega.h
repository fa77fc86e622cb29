#pragma once
#include "foundation/Leitura_Valor.h"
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

// The greatest number of people sheet 70 takes in its lines 34 and 35
// (insured employees, individual contributors): its import refuses a greater
// one, and the verification names it as an error before the file is written.
inline constexpr qint64 Maior_Numero_Pessoas_70 = 999999;

// The one reader of a stored value (Leitura_Valor), by the names the
// writer, the verification and the sheets have always called it: the same
// functions, not copies.
using Leitura_Valor::Armazenado;
using Leitura_Valor::De_Variante;
using Leitura_Valor::Em_Branco;
using Leitura_Valor::Falha;
using Leitura_Valor::Falha_Leitura;
using Leitura_Valor::Falha_Valor_Danificado;
using Leitura_Valor::Le_Celula;
using Leitura_Valor::Le_Numero;
using Leitura_Valor::Le_Valor;
using Leitura_Valor::Leitura;
using Leitura_Valor::Notacao_C;

// The amount in whole units of the format's decimals (rounded halves away
// from zero, as a pattern of that many decimals rounds it), whatever the
// field's width; a negative amount refused by a format without a sign.
Falha Em_Unidades(Valor numero, Formato_Numero formato, qint64 &unidades);
// The same, when they fit `largura` positions, a negative amount's "-" taking
// one of them.
Falha Em_Unidades(Valor numero, int largura, Formato_Numero formato, qint64 &unidades);

// A whole number's field (format codes 4, 5 and 14, no decimals) takes a
// stored text of digits ("-" and digits, blanks around: a date, a count kept
// as text) digit for digit, however many, the zeros on its left dropped
// ("-007" gives "-7"). Nothing for any other value, or under any other
// format, which the field reads as an amount (Le_Numero, Em_Unidades).
std::optional<QString> Digitos_Do_Texto(const Armazenado &valor, Formato_Numero formato);
// Whether such digits fit `largura` positions, a "-" taking one of them.
Falha Cabe_Digitos(QStringView digitos, int largura);

// The largest value a field of `largura` positions holds under `formato`,
// as the user reads it: "9.999.999.999,99" for 12 positions of two decimals,
// "0,99" for two. With `decimais` at or above zero, no more decimals than
// that (cut, never rounded up), so that a screen names a value its pattern
// takes as typed. The text of every message that names a field's largest
// value, the verification's and the screens'.
QString Maior_Valor(int largura, Formato_Numero formato, int decimais = -1);

// The sheets of one value column: the registration sheets and the record
// lists, and sheet 35, whose rows keep In_Coluna 1.
bool Coluna_Unica(const QString &ficha);
// The value columns a sheet's rows may stand in: 1 on a sheet of one column,
// a line sheet's own number of columns (Config_Fichas::Forma_Periodo_Ficha),
// and 3, the most any sheet has, for a code neither knows. A row elsewhere,
// or in a month or quarter that does not exist (as Leitura_Lugar reads
// them), is kept by the sheet's load and save and refused by the writing.
int Colunas_Valor(const QString &ficha);

}
