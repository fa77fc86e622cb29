#pragma once
#include "foundation/Valor.h"
#include "platform/PreparedStatement.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The one reading of a value stored in a number column, by every part of the
// program: the foundation's own readers (the declaration's gross revenue, the
// carried values), the sheets and the lists, their grids, footers and
// printouts, the recalculation, the verification, the writer (through the
// delivery field's rule, Campo_Entrega, which names it there), the backup and
// the IPI sums.
namespace Leitura_Valor {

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

// A stored value as every part of the program reads it:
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
    // A number beyond an amount (Largo): its whole figure, as near as a
    // double holds it, for a sum that takes it whole (a printed total).
    // Nothing for any other value, nor for digits past even a double's range.
    std::optional<double> figura;

    bool Danificado() const { return falha != Falha::Nenhuma; }
    // The amount, when the value is one (a blank is 0); nothing for a damaged value.
    std::optional<Valor> Montante() const { return Danificado() ? std::nullopt : std::optional<Valor>(numero); }
    // The amount (a blank is 0) for a calculation: a damaged value stops it
    // with Falha_Leitura.
    Valor Quantia() const;
    // The value as a cell shows it: the amount's digits, or a damaged value as stored.
    QString Mostrado() const { return Danificado() ? texto : numero.texto(); }
};
Leitura Le_Valor(const QVariant &valor);
// The same, of a value already seen as the rule reads it (a reader that
// takes the database's cells without a QVariant).
Leitura Le_Valor(const Armazenado &armazenado);
// The same, of a cell as a statement of ours reads it without a QVariant.
Leitura Le_Celula(const PreparedStatement::Cell &celula);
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

}
