/*
 * Pins down the arithmetic, reading, rounding and formatting of Valor, an amount kept as a 64-bit
 * count of ten-thousandths, and of Soma_Armazenada, which adds doubles past that range. Inputs are
 * mostly regional texts, raw counts or doubles, and results are compared as counts, amounts or
 * text. Failures arrive as FalhaCalculo exceptions, which falhaDe turns into text so that they can
 * be compared like other results. The rounding rule depends on the operation: conversions,
 * products and quotients take halves to even, masks take them away from zero.
 */
#include "TestSupport.h"
#include "sheets/model/Valor.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

// Lets the enum be a column type for QTest::addColumn and QFETCH; it has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(Mascara::Leitura)

// Shows a failing comparison of amounts by their text.
char *toString(const Valor &valor)
{
    // The UTF-8 buffer dies with this statement, so the text is copied; QTest frees the copy with
    // delete[], which matches qstrdup.
    return qstrdup(valor.texto().toUtf8().constData());
}

namespace {

// As counts of ten-thousandths these bounds are 922.337.203.685.477,5807 and
// -922.337.203.685.477,5808.
constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

// Insists on a number: a literal that does not read throws, so outside falhaDe a mistyped one ends
// the test instead of counting as zero.
Valor v(const char *texto)
{
    return Valor::leRegional(QString::fromUtf8(texto));
}

// The description of the failure that `conta` throws, empty when it throws none.
QString falhaDe(const std::function<void()> &conta)
{
    // Catches FalhaCalculo alone; any other exception passes through to the caller.
    try {
        conta();
    } catch (const FalhaCalculo &f) {
        return f.descricao();
    }
    return QString();
}

}

class tst_Valor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Nothing may depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void regional_reading_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Mascara::Leitura>("leitura");
        // The expected count of ten-thousandths, so 1.234,56 is 12345600. It is compared for rows
        // that read as a number; the zeros in the other rows are fillers.
        QTest::addColumn<qint64>("bruto");
        using L = Mascara::Leitura;
        QTest::newRow("grouping and decimal comma") << "1.234,56" << L::Numero << qint64(12345600);
        QTest::newRow("blanks around") << "  12 " << L::Numero << qint64(120000);
        QTest::newRow("a dot is grouping, never a decimal point") << "1.5" << L::Numero << qint64(150000);
        QTest::newRow("grouping anywhere between digits") << "1.2.3" << L::Numero << qint64(1230000);
        QTest::newRow("signs") << "-0,5" << L::Numero << qint64(-5000);
        QTest::newRow("plus sign") << "+3" << L::Numero << qint64(30000);
        QTest::newRow("no integer digits") << ",5" << L::Numero << qint64(5000);
        QTest::newRow("no decimal digits") << "1," << L::Numero << qint64(10000);
        QTest::newRow("exponent, tiny") << "1,2E-13" << L::Numero << qint64(0);
        QTest::newRow("exponent") << "1e3" << L::Numero << qint64(10000000);
        // In counts these three are 0,5, 1,5 and 0,51. The exact halves go to the even neighbour,
        // 0 and 2, while anything above a half goes up to 1.
        QTest::newRow("fifth decimal, half to even down") << "0,00005" << L::Numero << qint64(0);
        QTest::newRow("fifth decimal, half to even up") << "0,00015" << L::Numero << qint64(2);
        QTest::newRow("fifth decimal, above half") << "0,000051" << L::Numero << qint64(1);
        QTest::newRow("many digits") << "0000000000000000000000000000000000000000012,5" << L::Numero << qint64(125000);
        QTest::newRow("largest") << "922.337.203.685.477,5807" << L::Numero << Maximo;
        QTest::newRow("smallest") << "-922337203685477,5808" << L::Numero << Minimo;
        // This is 2^63 counts. The same digits with a minus sign fit, because the negative side of
        // a qint64 reaches one further.
        QTest::newRow("one past the largest") << "922337203685477,5808" << L::Estouro << qint64(0);
        QTest::newRow("exponent past the range") << "1E15" << L::Estouro << qint64(0);
        QTest::newRow("empty") << "" << L::Nao_Numero << qint64(0);
        QTest::newRow("blank") << " " << L::Nao_Numero << qint64(0);
        QTest::newRow("sign alone") << "-" << L::Nao_Numero << qint64(0);
        QTest::newRow("comma alone") << "," << L::Nao_Numero << qint64(0);
        QTest::newRow("double grouping dot") << "1..2" << L::Nao_Numero << qint64(0);
        QTest::newRow("leading grouping dot") << ".5" << L::Nao_Numero << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << L::Nao_Numero << qint64(0);
        QTest::newRow("letters") << "12a" << L::Nao_Numero << qint64(0);
        QTest::newRow("percent suffix") << "15,00 %" << L::Nao_Numero << qint64(0);
        QTest::newRow("exponent without digits") << "1E" << L::Nao_Numero << qint64(0);
    }
    void regional_reading()
    {
        QFETCH(QString, texto);
        QFETCH(Mascara::Leitura, leitura);
        QFETCH(qint64, bruto);
        // Starts at a count that no row expects, so a reading that reports a number without
        // storing it cannot pass for a zero.
        Valor lido = Valor::deBruto(-1);
        QCOMPARE(Valor::tentaLer(texto, lido), leitura);
        if (leitura == Mascara::Leitura::Numero)
            QCOMPARE(lido.bruto(), bruto);

        // The insisting and the lenient readings agree with it.
        const QString falha = falhaDe([&] { Valor::leRegional(texto); });
        // The insisting reading has to throw exactly when tentaLer reports something other than a
        // number.
        QCOMPARE(falha.isEmpty(), leitura == Mascara::Leitura::Numero);
        // The lenient reading forgives text that is no number, giving zero, but still throws when
        // a number is too large.
        if (leitura == Mascara::Leitura::Estouro)
            QVERIFY(falhaDe([&] { Valor::leLeniente(texto); }).startsWith("Estouro"));
        else
            QCOMPARE(Valor::leLeniente(texto).bruto(), leitura == Mascara::Leitura::Numero ? bruto : 0);
    }

    void regional_text()
    {
        QCOMPARE(Valor::deBruto(12345000).texto(), QString("1234,5"));
        QCOMPARE(Valor::deBruto(-1).texto(), QString("-0,0001"));
        QCOMPARE(Valor::deBruto(0).texto(), QString("0"));
        // The magnitude of the smallest count, 2^63, has no positive qint64, so a text built by
        // negating the count first would overflow here.
        QCOMPARE(Valor::deBruto(Minimo).texto(), QString("-922337203685477,5808"));
        QCOMPARE(Valor::deBruto(12345000).formata(Mascara::Padrao_Valor), QString("1.234,50"));
    }

    // Here the point is the decimal sign and the comma ends the number, the reverse of the
    // regional reading: "0.15" gives 0.15 and "0,15" gives 0. What follows the leading number is
    // ignored, and no number at all gives zero.
    void leading_number_reading_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("numero");
        QTest::newRow("item number") << "04" << 4.0;
        QTest::newRow("point decimal") << "0.15" << 0.15;
        QTest::newRow("stops at a comma") << "0,15" << 0.0;
        QTest::newRow("stops at the second point") << "1.2.3" << 1.2;
        QTest::newRow("stops at a letter") << " -2.5x" << -2.5;
        QTest::newRow("blanks inside are skipped") << "1 5" << 15.0;
        QTest::newRow("sign") << "+7" << 7.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("starts with a letter") << "x1" << 0.0;
        QTest::newRow("a group, not a number") << "03+04" << 3.0;
    }
    void leading_number_reading()
    {
        QFETCH(QString, texto);
        QFETCH(double, numero);
        QCOMPARE(Valor::leNumeroInicial(texto), numero);
    }

    void double_conversion_rounds_halves_to_even_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<qint64>("bruto");
        // 1/32 and 3/32 are exact in binary, so these are true halves: 312,5 counts go to 312 and
        // 937,5 go to 938.
        QTest::newRow("0,03125 down to even") << 0.03125 << qint64(312);
        QTest::newRow("0,09375 up to even") << 0.09375 << qint64(938);
        QTest::newRow("negative half") << -0.03125 << qint64(-312);
        QTest::newRow("not a half") << 2.0 / 3.0 << qint64(6667);
        QTest::newRow("large") << 123456789012.5 << qint64(1234567890125000);
    }
    void double_conversion_rounds_halves_to_even()
    {
        QFETCH(double, d);
        QFETCH(qint64, bruto);
        QCOMPARE(Valor::deDouble(d).bruto(), bruto);
    }

    void double_conversion_out_of_range_fails()
    {
        // 1e15 would need 1e19 counts, above the limit of about 9,22e18, while -1e14 below needs
        // 1e18 and fits.
        QVERIFY(falhaDe([] { Valor::deDouble(1e15); }).startsWith("Estouro"));
        QVERIFY(falhaDe([] { Valor::deDouble(-1e15); }).startsWith("Estouro"));
        // NaN is neither below nor above a bound, so a range check written as two rejections would
        // let it through.
        QVERIFY(falhaDe([] { Valor::deDouble(std::nan("")); }).startsWith("Estouro"));
        QVERIFY(falhaDe([] { Valor::deDouble(std::numeric_limits<double>::infinity()); }).startsWith("Estouro"));
        QCOMPARE(Valor::deDouble(-1e14).bruto(), qint64(-1000000000000000000));
    }

    // Rounded once from the exact binary value, never through four decimals,
    // the text of the number or the locale.
    void cents_of_a_double_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<qint64>("bruto");
        // Going through four decimals would give 30,0150, a false half that goes to 30,02. In the
        // next row it would give 10,0050 and then 10,00, losing the excess that makes 10,01 right.
        QTest::newRow("0,3 x 100,05 is 30,01499...") << 0.3 * 100.05 << qint64(300100);
        QTest::newRow("0,3 x 33,35 is 10,00500...1") << 0.3 * 33.35 << qint64(100100);
        QTest::newRow("0,3 x 100,00") << 0.3 * 100.0 << qint64(300000);
        // 12,5 and 37,5 cents are exact in binary, so the even rule decides: 12 and 38 cents, or
        // 1200 and 3800 counts.
        QTest::newRow("exact half down to even") << 0.125 << qint64(1200);
        QTest::newRow("exact half up to even") << 0.375 << qint64(3800);
        QTest::newRow("negative exact half") << -0.125 << qint64(-1200);
        QTest::newRow("2,675 is 2,67499...") << 2.675 << qint64(26700);
        QTest::newRow("1,005 is 1,00499...") << 1.005 << qint64(10000);
        QTest::newRow("large, 123456789012,345001...") << 123456789012.345 << qint64(1234567890123500);
    }
    void cents_of_a_double()
    {
        QFETCH(double, d);
        QFETCH(qint64, bruto);
        QCOMPARE(Valor::deDoubleCentavos(d).bruto(), bruto);
    }

    void cents_of_a_double_out_of_range_fail()
    {
        // As cents 1e15 would fit in 64 bits, but the result is still held in ten-thousandths and
        // must be refused.
        QVERIFY(falhaDe([] { Valor::deDoubleCentavos(1e15); }).startsWith("Estouro"));
        QVERIFY(falhaDe([] { Valor::deDoubleCentavos(std::nan("")); }).startsWith("Estouro"));
        QVERIFY(falhaDe([] { Valor::deDoubleCentavos(std::numeric_limits<double>::infinity()); }).startsWith("Estouro"));
    }

    void arithmetic_is_exact_and_never_wraps()
    {
        // The product of the counts needs more than 64 bits before it is scaled back.
        QCOMPARE(v("500.000.000.000,00") * v("3"), v("1.500.000.000.000"));
        // The amount can hold this product, 1,5e16 counts, though it lies outside the narrower
        // declaration range; leaving that range does not throw.
        QVERIFY(!(v("500.000.000.000,00") * v("3")).naFaixaDeclaracao());
        // The dividend has to be scaled up by 10000 before dividing to keep four decimals, and
        // 9e18 counts leave no room for that in 64 bits.
        QCOMPARE(v("900.000.000.000.000") / v("300.000.000.000.000"), v("3"));
        QCOMPARE(v("-1234,5678") * v("-1"), v("1234,5678"));

        // Products and quotients round to four decimals, halves to even.
        QCOMPARE(v("0,0001") * v("0,5"), v("0"));
        // 0,00015 is one and a half counts and goes to the even 2; the product above is half a
        // count and goes to 0. The sign does not change the choice.
        QCOMPARE(v("0,0003") * v("0,5"), v("0,0002"));
        QCOMPARE(v("-0,0003") * v("0,5"), v("-0,0002"));
        QCOMPARE(v("1") / v("3"), v("0,3333"));
        QCOMPARE(v("2") / v("3"), v("0,6667"));
        QCOMPARE(v("-2") / v("3"), v("-0,6667"));

        const QString estouro = FalhaCalculo::estouro().descricao();
        QCOMPARE(falhaDe([] { v("500.000.000.000.000") * v("3"); }), estouro);
        QCOMPARE(falhaDe([] { Valor::deBruto(Maximo) + Valor::deBruto(1); }), estouro);
        QCOMPARE(falhaDe([] { Valor::deBruto(Minimo) - Valor::deBruto(1); }), estouro);
        // The smallest count has no positive counterpart, so even a change of sign can overflow.
        QCOMPARE(falhaDe([] { -Valor::deBruto(Minimo); }), estouro);
        QCOMPARE(falhaDe([] { v("922337203685477") / v("0,5"); }), estouro);
        // The largest amount is 922337203685477,5807, so this is the first whole number that does
        // not fit.
        QCOMPARE(falhaDe([] { Valor::deInteiro(922337203685478); }), estouro);
        QCOMPARE(falhaDe([] { v("1") / v("0"); }), FalhaCalculo::divisaoPorZero().descricao());
    }

    void declaration_range_bounds()
    {
        // The range is not symmetric: the negative side has one whole digit fewer. Each bound is
        // tested with the next cent beyond it.
        QVERIFY(v("999.999.999.999,99").naFaixaDeclaracao());
        QVERIFY(!v("1.000.000.000.000,00").naFaixaDeclaracao());
        QVERIFY(v("-99.999.999.999,99").naFaixaDeclaracao());
        QVERIFY(!v("-100.000.000.000,00").naFaixaDeclaracao());
    }

    // A mask rounds halves away from zero, unlike products and quotients: 2,5 gives 3 and -2,5
    // gives -3. Masks without digit places, empty or made of "@", leave the amount as it is.
    void mask_rounding_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("arredondado");
        QTest::newRow("half away from zero") << "10,005" << "#########0.00" << "10,01";
        QTest::newRow("negative half away from zero") << "-10,005" << "#########0.00" << "-10,01";
        QTest::newRow("below half") << "10,0049" << "#########0.00" << "10";
        QTest::newRow("units, half") << "2,5" << "#########0" << "3";
        QTest::newRow("units, negative half") << "-2,5" << "#########0" << "-3";
        QTest::newRow("four decimals keep everything") << "1,2345" << "##0.0000" << "1,2345";
        QTest::newRow("empty mask keeps the value") << "1,2345" << "" << "1,2345";
        QTest::newRow("percent mask stripped of its literals") << "15,555" << "##0.00" << "15,56";
        QTest::newRow("character places keep the value") << "1234,5678" << "@@@@@@@@@@@@@@" << "1234,5678";
        QTest::newRow("grouping pattern") << "1234,565" << "###,###,###,##0.00" << "1234,57";
        QTest::newRow("one decimal") << "0,05" << "0.0" << "0,1";
    }
    void mask_rounding()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, arredondado);
        // The expected text is read into an amount too, so "10" matches a result of 10,00.
        QCOMPARE(Valor::leRegional(valor).arredondaMascara(mascara), Valor::leRegional(arredondado));
    }

    void mask_rounding_agrees_with_formatting_and_reading_back()
    {
        // Plain digit masks are rounded without formatting; the result must be the
        // one the formatted text gives.
        const QStringList mascaras = {"#########0.00", "0", "##0.0", "0.000", "000.00", "#0"};
        // 49, 50 and 51 straddle the half cent of the two-decimal masks. The extremes stay 9999
        // counts inside the limits, so that rounding to units still fits: Maximo - 9999 goes up to
        // 922337203685477.
        const QList<qint64> valores = {0, 1, 49, 50, 51, -50, 5000, -5000, 12345678, -12345678, 99999, Maximo - 9999, Minimo + 9999};
        for (const QString &m : mascaras) {
            for (const qint64 bruto : valores) {
                const Valor valor = Valor::deBruto(bruto);
                QCOMPARE(valor.arredondaMascara(m), Valor::leRegional(valor.formata(m)));
            }
        }
    }

    void rounding_by_decimals_is_the_rounding_to_a_mask_of_as_many()
    {
        // The index of each mask is its number of decimals, which the loop below relies on.
        const QStringView mascaras[] = {u"0", u"0.0", u"0.00", u"0.000", u"0.0000"};
        // Unlike the test above, this list holds the limits themselves, where rounding to fewer
        // than four decimals can overflow; both ways then have to fail alike.
        const QList<qint64> valores = {0, 1, -1, 4, 5, -5, 49, 50, -50, 51, 499, 500, -500, 4999, 5000, -5000,
                                       12345678, -12345678, Maximo - 9999, Minimo + 9999, Maximo, Minimo};
        for (int decimais = 0; decimais <= 4; ++decimais) {
            for (const qint64 bruto : valores) {
                const Valor valor = Valor::deBruto(bruto);
                const QString porMascara = falhaDe([&] { (void)valor.arredondaMascara(mascaras[decimais]); });
                const QString porDecimais = falhaDe([&] { (void)valor.arredondaDecimais(decimais); });
                QCOMPARE(porDecimais, porMascara);
                // The values are compared only when neither way failed, since calling them again
                // after a failure would throw out of the test.
                if (porMascara.isEmpty())
                    QCOMPARE(valor.arredondaDecimais(decimais), valor.arredondaMascara(mascaras[decimais]));
            }
        }
    }

    void mask_rounding_that_cannot_read_back_fails()
    {
        // A mask that scales and shows "%" formats a text the regional reading refuses.
        QVERIFY(falhaDe([] { v("0,125").arredondaMascara(u"0.00%"); }).startsWith("Tipos incompatíveis"));
        // The largest amount would round up to 922337203685478, past what fits.
        QVERIFY(falhaDe([] { Valor::deBruto(Maximo).arredondaMascara(u"0"); }).startsWith("Estouro"));
    }

    // A sum of stored numbers is exact past what an amount holds (a damaged
    // row in a list), each number rounded as asked before it is added (the
    // sum of the rows as shown), and shows in full digits there, as such a
    // number does; back in range it is an amount.
    void stored_sums_past_an_amount_data()
    {
        QTest::addColumn<QList<double>>("parcelas");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("texto");
        // Each 1.004 becomes 1,00 before it is added, giving 2,00; rounding the sum 2,008 at the
        // end would give 2,01.
        QTest::newRow("in range, rounded each time") << QList<double>{1.004, 1.004} << 2 << "2,00";
        // Halves of a cent round alike on both signs, so the two small numbers cancel and the
        // total stays whole.
        QTest::newRow("halves of a cent, both signs") << QList<double>{9800, 0.005, -0.005} << 2 << "9.800,00";
        QTest::newRow("beyond") << QList<double>{1e15, 12.345} << 4 << "1000000000000012,345";
        // Doubles of this size lie 0,125 apart, so the number is held exactly. With two decimals,
        // in the next row, the half goes away from zero to ,13.
        QTest::newRow("a large double's eighths") << QList<double>{1e15 + 0.125} << 4 << "1000000000000000,125";
        QTest::newRow("rounded beyond") << QList<double>{1e15 + 0.125} << 2 << "1000000000000000,13";
        QTest::newRow("negative") << QList<double>{-2e15, 0.5} << 2 << "-1999999999999999,5";
        // The running total may leave the range and return; only where it ends decides whether it
        // is an amount.
        QTest::newRow("beyond and back") << QList<double>{1e15, -1e15, 3} << 2 << "3,00";
        // 2^70 does not fit in 64 bits, and its 22 digits must still come out whole.
        QTest::newRow("2^70") << QList<double>{1180591620717411303424.0} << 2 << "1180591620717411303424";
    }
    void stored_sums_past_an_amount()
    {
        QFETCH(QList<double>, parcelas);
        QFETCH(int, decimais);
        QFETCH(QString, texto);
        Soma_Armazenada soma;
        for (double d : parcelas)
            soma.soma(d, decimais);
        QCOMPARE(soma.formata(u"##,###,###,###,##0.#0"), texto);
        // Relies on how the rows are written: those in range end in ",00" and those beyond do not.
        // A new row in range with cents, such as "2,50", would need another way to tell them
        // apart.
        QCOMPARE(soma.valor().has_value(), texto.endsWith(u",00"));
        // A single double follows the same rule: past the range it shows plain digits without
        // grouping, and within it the mask applies.
        QCOMPARE(Valor::formataDeDouble(1e15, u"##,###,###,###,##0.#0"), QString("1000000000000000"));
        QCOMPARE(Valor::formataDeDouble(1234.5, u"##,###,###,###,##0.#0"), QString("1.234,50"));
    }
};

QTEST_GUILESS_MAIN(tst_Valor)
#include "tst_Valor.moc"
