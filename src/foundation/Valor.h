#pragma once
#include "foundation/Mascara.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <exception>
#include <optional>

// A failure inside a calculation: a value beyond the range of an amount, a
// quotient by zero, a text read as a number that is not one. The calculation
// that meets it stops; its caller shows the description and goes on.
class FalhaCalculo : public std::exception
{
public:
    explicit FalhaCalculo(QString descricao);

    const QString &descricao() const { return m_descricao; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    static FalhaCalculo estouro();
    static FalhaCalculo divisaoPorZero();
    static FalhaCalculo naoNumero(QStringView texto);

private:
    QString m_descricao;
    QByteArray m_utf8;
};

// The one amount type of the program: a signed 64-bit count of ten-thousandths
// (-922.337.203.685.477,5808 to 922.337.203.685.477,5807). Sums, differences,
// products and quotients that leave the range throw FalhaCalculo::estouro(),
// never wrap. Products and quotients are computed exactly in 128 bits and
// rounded to four decimals, halves to even.
class Valor
{
public:
    static constexpr qint64 Escala = 10000;

    constexpr Valor() = default;
    static constexpr Valor deBruto(qint64 dezMilesimos)
    {
        Valor v;
        v.m_bruto = dezMilesimos;
        return v;
    }
    static Valor deInteiro(qint64 n);
    // Rounded to four decimals, halves to even (0,03125 gives 0,0312; 0,09375 gives 0,0938).
    static Valor deDouble(double d);
    // Rounded once, straight to two decimals, halves to even, from the exact
    // value the double holds: 0,3 × 100,05 is 30,01499… and gives 30,01 (a
    // rounding to four decimals first would make it 30,0150 and then 30,02).
    static Valor deDoubleCentavos(double d);

    // The regional reading (decimal comma, grouping dots, blanks around ignored):
    // whether the text is a number at all, and the amount it holds.
    static Mascara::Leitura tentaLer(QStringView texto, Valor &valor);
    // The regional reading that insists: a text that is not a number fails.
    static Valor leRegional(QStringView texto);
    // The lenient reading: an empty text, or one that is not a number, gives 0.
    static Valor leLeniente(QStringView texto);
    // The leading-number reading, with "." as the decimal point: blanks skipped,
    // an optional sign, digits and at most one "."; it stops at any other
    // character and gives 0 without digits ("0.15x" gives 0.15, "0,15" gives 0).
    static double leNumeroInicial(QStringView texto);

    constexpr qint64 bruto() const { return m_bruto; }
    double paraDouble() const { return double(m_bruto) / double(Escala); }

    // The plain text of the amount in the regional notation ("1234,5").
    QString texto() const;
    // The text of a stored number: an amount's texto(); one that no amount
    // can hold (left by another program or a damaged file) is written out in
    // full, decimal comma and no exponent ("1000000000000000"): a pattern
    // shows it as it is, and no amount reads it back (tentaLer: Estouro).
    static QString textoDeDouble(double d);
    // A stored number in a display pattern: an amount as the pattern shows
    // it, one that no amount can hold in full digits (textoDeDouble).
    static QString formataDeDouble(double d, QStringView mascara);
    // The amount formatted by a display pattern ("###,###,###,##0.00" gives "1.234,50").
    QString formata(QStringView mascara) const;
    // The amount formatted by a pattern and read back: rounded to the pattern's
    // decimals, halves away from zero (10,005 with two decimals gives 10,01, and
    // -10,005 gives -10,01). An empty pattern keeps the value; a pattern whose
    // text cannot be read back fails.
    Valor arredondaMascara(QStringView mascara) const;
    // The amount rounded as arredondaMascara rounds it to a pattern of that
    // many decimals (0 to 4), without reading a pattern.
    Valor arredondaDecimais(int decimais) const;

    // The range of an amount in a declaration: -99.999.999.999,99 to 999.999.999.999,99.
    static constexpr Valor minimoDeclaracao() { return deBruto(-999'999'999'999'900); }
    static constexpr Valor maximoDeclaracao() { return deBruto(9'999'999'999'999'900); }
    constexpr bool naFaixaDeclaracao() const
    {
        return m_bruto >= minimoDeclaracao().m_bruto && m_bruto <= maximoDeclaracao().m_bruto;
    }

    friend constexpr bool operator==(Valor, Valor) = default;
    friend constexpr auto operator<=>(Valor, Valor) = default;

    friend Valor operator+(Valor a, Valor b)
    {
        qint64 r;
        if (__builtin_add_overflow(a.m_bruto, b.m_bruto, &r))
            estoura();
        return deBruto(r);
    }
    friend Valor operator-(Valor a, Valor b)
    {
        qint64 r;
        if (__builtin_sub_overflow(a.m_bruto, b.m_bruto, &r))
            estoura();
        return deBruto(r);
    }
    Valor operator-() const { return Valor() - *this; }
    Valor absoluto() const { return *this < Valor() ? -*this : *this; }
    friend Valor operator*(Valor a, Valor b);
    // Division by zero throws FalhaCalculo::divisaoPorZero().
    friend Valor operator/(Valor a, Valor b);

    Valor &operator+=(Valor b) { return *this = *this + b; }
    Valor &operator-=(Valor b) { return *this = *this - b; }

private:
    [[noreturn]] static void estoura();

    qint64 m_bruto = 0;
};

// A sum of stored numbers that may pass what an amount holds (a damaged row
// in a list): kept exactly in 128 bits of ten-thousandths, each number taken
// as its text shows it (Valor::textoDeDouble), and shown as an amount while
// one holds it, else in full digits as such a number is.
class Soma_Armazenada
{
public:
    // Adds the amount or the stored number rounded to that many decimals (0
    // to 4), halves away from zero, as a row of that many decimals shows it:
    // the sum is that of the rows as shown.
    void soma(Valor parcela, int decimais = 4);
    void soma(double armazenado, int decimais = 4);
    // A part no figure stands for (a stored text that is no number): the sum
    // of the parts is not told, never that of the others alone.
    void somaSemFigura() { m_semFigura = true; }
    // The sum in a display pattern, or in full digits beyond an amount; a
    // blank once a part had no figure.
    QString formata(QStringView mascara) const;
    // The sum as an amount; nothing beyond one, or once a part had no figure.
    std::optional<Valor> valor() const;

private:
    void acrescenta(__int128 dezMilesimos, int decimais);

    __int128 m_dezMilesimos = 0;
    // Past even 128 bits (a number near the limits of a double) the sum is
    // only that of the doubles.
    double m_aproximada = 0;
    bool m_inexata = false;
    bool m_semFigura = false;
};
