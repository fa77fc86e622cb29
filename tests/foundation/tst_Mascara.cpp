/*
 * Tests how text patterns turn a stored value into its shown form and back again. One shared table
 * of cases drives two tests: one demands a case for each pattern in Mascara::Padroes, the other
 * formats the stored text and reads the shown text back. Further tables take patterns written out
 * by hand, text as typed, and the limit on decimals. Amounts given as qint64 are checked apart, at
 * both ends of their range.
 */
#include "TestSupport.h"
#include "foundation/Mascara.h"

#include <QTest>

namespace {

// A value as stored, as a pattern shows it, and what reading the shown text back gives.
struct Caso
{
    // A view owns no text, so the pattern it refers to must outlive the static list that casos()
    // builds from these records.
    QStringView mascara;
    const char *nome;
    QString guardado;
    QString exibido;
    // Differs from guardado where the pattern drops digits: -1234567,891 is shown as -1.234.567,89
    // and reads back as -1234567,89. Trailing zeros are not read back, so -1.234,50 gives -1234,5.
    QString lido;
};

// Returns a reference to one list, which every_program_pattern_has_cases relies on: it takes
// begin() and end() from separate calls, and two copies would give iterators of different lists.
const QList<Caso> &casos()
{
    using namespace Mascara;
    // An amount counts ten-thousandths in a qint64, which ends at 9223372036854775807. So
    // 123456789012345 becomes 1234567890123450000 and fits, while 1234567890123456 would need
    // 12345678901234560000 and comes back unformatted. In the CNPJ pattern, 181 fills from the
    // right: 81 takes the last two places, 1 the place before the dash, and the rest stay blank.
    static const QList<Caso> lista = {
        {Padrao_Valor, "grouping and two decimals", "1234,56", "1.234,56", "1234,56"},
        {Padrao_Valor, "zero", "0", "0,00", "0"},
        {Padrao_Valor, "negative, rounded", "-1234567,891", "-1.234.567,89", "-1234567,89"},
        {Padrao_Valor, "half rounds away from zero", "0,005", "0,01", "0,01"},
        {Padrao_Valor, "negative half rounds away from zero", "-0,005", "-0,01", "-0,01"},
        {Padrao_Valor, "a negative that rounds to zero has no sign", "-0,004", "0,00", "0"},
        {Padrao_Valor, "digits beyond the places stay in front", "123456789012345", "123.456.789.012.345,00",
         "123456789012345"},
        {Padrao_Valor, "beyond the range of an amount stays as it is", "1234567890123456", "1234567890123456",
         "1234567890123456"},
        {Padrao_Valor, "not a number stays as it is", "abc", "abc", "abc"},
        {Padrao_Valor, "empty stays empty", "", "", ""},
        {Padrao_Valor_Inteiro, "rounded to units", "1234567,5", "1.234.568", "1234568"},
        {Padrao_Valor_Inteiro, "negative half", "-0,5", "-1", "-1"},
        {Padrao_Saldo, "negative", "-1234,5", "-1.234,50", "-1234,5"},
        {Padrao_Quantidade, "millions", "1000000", "1.000.000,00", "1000000"},
        {Padrao_Quantidade_Inteira, "thousands", "12345", "12.345", "12345"},
        {Padrao_Valor_Sem_Grupos, "no grouping", "1234567,5", "1234567,50", "1234567,5"},
        {Padrao_Percentual, "escaped percent does not scale", "15", "15,00  %", "15"},
        {Padrao_Percentual, "fraction", "0,5", "0,50  %", "0,5"},
        {Padrao_Percentual_Simples, "two decimals", "12,345", "12,35", "12,35"},
        {Padrao_Taxa, "four decimals", "0,5", "0,5000", "0,5"},
        {Padrao_CNPJ, "full", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {Padrao_CNPJ, "empty shows the literals", "", "  .   .   /    -  ", ""},
        {Padrao_CNPJ, "short fills from the right", "181", "  .   .   /   1-81", "181"},
        {Padrao_CPF, "full", "12345678909", "123.456.789-09", "12345678909"},
        {Padrao_Data, "date", "31122011", "31/12/2011", "31122011"},
        {Padrao_NCM, "code", "84713012", "8471.30.12", "84713012"},
        {Padrao_Texto, "text beyond the one place", "Av. Paulista, 1000", "Av. Paulista, 1000", "Av. Paulista, 1000"},
        {Padrao_Texto_10, "short text right-aligned", "abc", "       abc", "abc"},
        {Padrao_Texto_10, "long text kept whole", "ABCDEFGHIJKL", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {Padrao_Texto_30, "accented text", QStringLiteral("Razão Social Ltda"),
         QStringLiteral("             Razão Social Ltda"), QStringLiteral("Razão Social Ltda")},
        {Entrada_CNPJ, "full", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {Entrada_CNPJ, "short fills from the left", "1122", "11.22 .   /    -  ", "1122"},
        {Entrada_CPF, "full", "12345678909", "123.456.789-09", "12345678909"},
        {Entrada_CNPJ_Lista, "unescaped literals", "11222333000181", "11.222.333/0001-81", "11222333000181"},
    };
    return lista;
}

}

class tst_Mascara : public QObject
{
    Q_OBJECT
private slots:
    // The US locale writes 1,234.56 where these cases expect 1.234,56, so a conversion that took
    // its separators from the default QLocale would show up as a failure.
    void initTestCase()
    {
        // Nothing may depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void every_program_pattern_has_cases()
    {
        for (const QStringView padrao : Mascara::Padroes) {
            // The comparison is by text, not by address, so one case serves two patterns spelled
            // alike. QVERIFY2 leaves the function at the first pattern without a case, so a run
            // names just one of them.
            const bool temCaso = std::any_of(casos().begin(), casos().end(),
                                             [&](const Caso &c) { return c.mascara == padrao; });
            QVERIFY2(temCaso, qPrintable(QStringLiteral("no case for %1").arg(padrao)));
        }
    }

    void formats_and_reads_back_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("lido");
        // The pattern goes into the row name because case names such as "full" occur under several
        // patterns; without it their rows could not be told apart in a report.
        for (const Caso &c : casos())
            QTest::addRow("%s %s", qPrintable(c.mascara.toString()), c.nome)
                << c.mascara.toString() << c.guardado << c.exibido << c.lido;
    }
    void formats_and_reads_back()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, guardado);
        QFETCH(QString, exibido);
        QFETCH(QString, lido);
        QCOMPARE(Mascara::formata(guardado, mascara), exibido);
        QCOMPARE(Mascara::le(exibido, mascara), lido);
    }

    void amounts_are_formatted_from_ten_thousandths()
    {
        // The lowest qint64 is -922337203685477,5808 as an amount, which rounds to ,58. It has no
        // positive counterpart in qint64, so a plain change of sign before formatting would
        // overflow.
        QCOMPARE(Mascara::formata(std::numeric_limits<qint64>::min(), Mascara::Padrao_Valor),
                 QString("-922.337.203.685.477,58"));
        QCOMPARE(Mascara::formata(std::numeric_limits<qint64>::max(), Mascara::Padrao_Percentual),
                 QString("922337203685477,58  %"));
        // The amount becomes the text 123,45 first and then fills the character places from the
        // right: 3,45 takes the last four, 12 the two before them, and the first two stay blank.
        QCOMPARE(Mascara::formata(qint64(1234500), Mascara::Padrao_Data), QString("  /12/3,45"));
        // With a null pattern the number is written bare, and 123,4500 loses its trailing zeros.
        QCOMPARE(Mascara::formata(qint64(1234500), QStringView()), QString("123,45"));
    }

    void pattern_language_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("exibido");
        // An unescaped percent sign multiplies by 100: 0,125 becomes 12,5, padded to 12,50%.
        // Padrao_Percentual escapes its sign, so there 15 stays 15.
        QTest::newRow("plain percent scales") << "0.00%" << "0,125" << "12,50%";
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << "-5" << "(5,00)";
        QTest::newRow("positive with a negative section") << "#,##0.00;(#,##0.00)" << "1234" << "1.234,00";
        QTest::newRow("zero section") << "#,##0.00;(#,##0.00);\"zero\"" << "0" << "zero";
        QTest::newRow("no integer zero place") << "#.##" << "0,5" << ",5";
        QTest::newRow("optional decimals dropped") << "0.0#" << "1,5" << "1,5";
        QTest::newRow("optional decimals kept") << "0.0#" << "1,25" << "1,25";
        QTest::newRow("optional decimal before a zero place shown") << "#,###,##0.#0" << "1234" << "1.234,00";
        QTest::newRow("zero places pad") << "000" << "7" << "007";
        QTest::newRow("literal prefix after the sign") << "R$ #,##0.00" << "-5" << "-R$ 5,00";
        QTest::newRow("fill from the left") << "!@@@@" << "ab" << "ab  ";
        QTest::newRow("upper case") << ">@@@" << "abc" << "ABC";
        // The places fill from the right, 34 after the dash and 12 before it. The third place on
        // the left has no character and, being &, leaves no blank.
        QTest::newRow("optional character places") << "&&&-&&" << "1234" << "12-34";
        QTest::newRow("empty text section") << "@@@@@;\"vazio\"" << "" << "vazio";
        // The C++ literal is the pattern \@@@: the first @ is escaped and stands for itself, the
        // other two are places, and x fills them from the right.
        QTest::newRow("escaped place is a literal") << "\\@@@" << "x" << "@ x";
    }
    void pattern_language()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, valor);
        QFETCH(QString, exibido);
        QCOMPARE(Mascara::formata(valor, mascara), exibido);
    }

    void reads_back_typed_text_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("lido");
        QTest::newRow("CNPJ typed without literals") << Mascara::Padrao_CNPJ.toString() << "11222333000181" << "11222333000181";
        QTest::newRow("CPF with blanks around") << Mascara::Padrao_CPF.toString() << " 123.456.789-09 " << "12345678909";
        QTest::newRow("amount with blanks") << Mascara::Padrao_Valor.toString() << " 1.234,56 " << "1234,56";
        // The escaped percent sign is dropped without dividing, and the two blanks before it in
        // the pattern need not both be typed.
        QTest::newRow("percent without decimals") << Mascara::Padrao_Percentual.toString() << "15 %" << "15";
        QTest::newRow("amount that is not a number") << Mascara::Padrao_Valor.toString() << "12a" << "12a";
        QTest::newRow("plain percent unscales") << "0.00%" << "12,50%" << "0,125";
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << "(5,00)" << "-5";
    }
    void reads_back_typed_text()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QFETCH(QString, lido);
        QCOMPARE(Mascara::le(texto, mascara), lido);
    }

    // The decimal places an amount typed into a field or a cell may hold: as
    // many as its pattern shows, the comma's digits counted however the
    // integer part is grouped.
    void typed_amount_keeps_to_the_pattern_decimals_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("amount, two places") << Mascara::Padrao_Valor.toString() << 2 << "1.234,56" << true;
        QTest::newRow("amount, a third place") << Mascara::Padrao_Valor.toString() << 2 << "1234,567" << false;
        QTest::newRow("amount, no comma") << Mascara::Padrao_Valor.toString() << 2 << "1234" << true;
        // A comma with no digits after it counts as zero decimals, so a half-typed amount is
        // accepted.
        QTest::newRow("amount, comma alone") << Mascara::Padrao_Valor.toString() << 2 << "1234," << true;
        QTest::newRow("percentage with its sign") << Mascara::Padrao_Percentual.toString() << 2 << "12,345" << false;
        QTest::newRow("plain percentage") << Mascara::Padrao_Percentual_Simples.toString() << 2 << "12,34" << true;
        QTest::newRow("rate, four places") << Mascara::Padrao_Taxa.toString() << 4 << "6,1234" << true;
        QTest::newRow("rate, a fifth place") << Mascara::Padrao_Taxa.toString() << 4 << "6,12345" << false;
        // Both # and 0 count as decimal places here, so ###0 after the point allows four.
        QTest::newRow("rate as printed") << "##0.###0" << 4 << "6,1234" << true;
        QTest::newRow("whole number") << Mascara::Padrao_Valor_Inteiro.toString() << 0 << "12,5" << false;
        QTest::newRow("negative amount") << "#,###,###,###,##0.00" << 2 << "-10,005" << false;
        QTest::newRow("characters") << Mascara::Padrao_CNPJ.toString() << 0 << "11222333000181" << true;
    }
    void typed_amount_keeps_to_the_pattern_decimals()
    {
        QFETCH(QString, mascara);
        QFETCH(int, decimais);
        QFETCH(QString, texto);
        QFETCH(bool, cabe);
        QCOMPARE(Mascara::decimais(mascara), decimais);
        QCOMPARE(Mascara::cabeNasDecimais(texto, mascara), cabe);
    }
};

QTEST_GUILESS_MAIN(tst_Mascara)
#include "tst_Mascara.moc"
