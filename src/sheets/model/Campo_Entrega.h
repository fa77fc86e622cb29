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

// A stored value as the rule reads it, a text in place: Null, a whole
// number, a real, a text, or any other value (a BLOB) by its text, which is
// read as a number but is never blank.
struct Armazenado
{
    enum class Tipo : quint8 { Nulo, Inteiro, Real, Texto, Outro };
    Tipo tipo = Tipo::Nulo;
    qint64 inteiro = 0;
    double real = 0;
    QStringView texto;

    static Armazenado deInteiro(qint64 n) { return {Tipo::Inteiro, n, 0, {}}; }
    static Armazenado deReal(double d) { return {Tipo::Real, 0, d, {}}; }
    static Armazenado deTexto(QStringView t) { return {Tipo::Texto, 0, 0, t}; }
    static Armazenado deOutro(QStringView t) { return {Tipo::Outro, 0, 0, t}; }
};

// A value as the database gives it: a text is viewed in place (valor must
// outlive the result), the text of any other value kept in `guardado`.
Armazenado De_Variante(const QVariant &valor, QString &guardado);

// A stored value as every part of the program reads it: the sheets and the
// lists, their grids, footers and printouts, the recalculation, the
// verification, the writer, the backup and the IPI sums.
// - blank: Null, or a text of spaces alone (goes out as zeros, counts as 0);
// - a number: an integer, a finite real, or a text in the C notation the
//   program stores ("1234.5", "-0.25", "+7": a sign, digits and at most one
//   point, spaces around), or a BLOB whose text is one;
// - beyond an amount (Largo): such a number that no amount can hold;
// - not a number: anything else (a regional or grouped text "1.234,5",
//   "1,234", a tab, NaN, an infinity, letters).
// A damaged value (Largo or Nao_Numero) is shown by `texto`, never as a
// made-up figure or 0.
struct Leitura
{
    Falha falha = Falha::Nenhuma;   // Nenhuma, Largo or Nao_Numero
    bool branco = false;
    Valor numero;                   // the amount, when it is one (0 for a blank)
    QString texto;                  // a damaged value as it is shown: full digits, or the stored text

    bool Danificado() const { return falha != Falha::Nenhuma; }
    // The amount, when the value is one (a blank is 0); nothing for a damaged value.
    std::optional<Valor> Montante() const { return Danificado() ? std::nullopt : std::optional<Valor>(numero); }
};
Leitura Le_Valor(const QVariant &valor);
// The failure a calculation reports when it meets a damaged value, naming
// the value as it is shown: of its own kind, so that a pass that knows the
// value was named leaves what reads it and goes on.
class Falha_Valor_Danificado : public FalhaCalculo
{
public:
    using FalhaCalculo::FalhaCalculo;
};
Falha_Valor_Danificado Falha_Leitura(const Leitura &leitura);
// Whether a text, spaces around it aside, is a number in that C notation.
bool Notacao_C(QStringView texto);

// Whether a value goes out as zeros: a Null, or a text of blanks alone. The
// blank is the space only, as the file's texts are trimmed (Cadeia::Apara):
// a text of a tab or a non-breaking space alone is no number, and refused.
bool Em_Branco(const Armazenado &valor);

// The amount a value that is not blank holds: numbers as stored (amounts come
// from DOUBLE columns; NaN and an infinity are no number; a real no amount
// can hold is too wide for any field), texts and a BLOB's text in the C
// notation only (see Leitura), spaces around the number ignored.
Falha Le_Numero(const Armazenado &valor, Valor &numero);

// The amount in whole units of the format's decimals (rounded halves away
// from zero, as a pattern of that many decimals rounds it), whatever the
// field's width; a negative amount refused by a format without a sign.
Falha Em_Unidades(Valor numero, Formato_Numero formato, qint64 &unidades);
// The same, when they fit `largura` positions, a negative amount's "-" taking
// one of them.
Falha Em_Unidades(Valor numero, int largura, Formato_Numero formato, qint64 &unidades);

// A value as the database gives it, checked for a field of `largura`
// positions: a blank value goes out as zeros and always fits.
// The 14-position amounts of two decimals take -99.999.999.999,99 to
// 999.999.999.999,99 (Valor::minimoDeclaracao to maximoDeclaracao).
Falha Confere_Armazenado(const QVariant &valor, int largura, Formato_Numero formato);

// The largest value a field of `largura` positions holds under `formato`,
// as the user reads it: "9.999.999.999,99" for 12 positions of two decimals,
// "0,99" for two. With `decimais` at or above zero, no more decimals than
// that (cut, never rounded up), so that a screen names a value its pattern
// takes as typed. The text of every message that names a field's largest
// value, the verification's and the screens'.
QString Maior_Valor(int largura, Formato_Numero formato, int decimais = -1);

// The sheets whose records take value column 1 whatever their rows'
// In_Coluna says: the registration sheets and the record lists.
bool Coluna_Unica(const QString &ficha);
// The value columns a sheet's rows may stand in: 1 on a sheet of one column,
// a line sheet's own number of columns (Config_Fichas::Forma_Periodo_Ficha),
// and 3, the most any sheet has, for a code neither knows. A row elsewhere,
// or in a month or quarter that does not exist, is kept by the sheet's load
// and save and refused by the writing.
int Colunas_Valor(const QString &ficha);
inline bool Mes_Existe(int mes)
{
    return mes >= 1 && mes <= 12;
}
inline bool Trimestre_Existe(int trimestre)
{
    return trimestre >= 1 && trimestre <= 4;
}

}
