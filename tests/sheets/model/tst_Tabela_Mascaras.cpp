/*
 * Holds the masks loaded from a temporary program to a fixed table of expected results. The setup
 * opens that program and loads the masks, which must come first because both tests read
 * VarPublica::Tabela_Mascaras. One test ties each code in the table to its place in the loaded
 * list; the other takes its rows from the loaded list, finds the case of each code and checks
 * formatting and reading apart.
 */
#include "TestSupport.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/VarPublica.h"

#include <QTest>

#include <memory>

namespace {

// One case per delivered mask, by its code: a value as stored, as the mask
// shows it, and what reading the shown text back gives.
struct Caso
{
    int codigo;
    QString mascara;
    QString guardado;
    QString exibido;
    // Differs from `guardado` when the mask drops digits: under code 1, "-1234567,891" is shown as
    // "-1.234.567,89" and reads back as "-1234567,89".
    QString lido;
};

// Returns the same static list at each call, so iterators taken from separate calls can be
// compared with each other.
const QList<Caso> &casos()
{
    // Character places fill from the right: "abc" under ten "@" gets seven blanks in front, which
    // the reading drops again. A single "@" lets a longer text through whole.
    static const QList<Caso> lista = {
        {0, "", "Texto livre", "Texto livre", "Texto livre"},
        {1, "###,###,###,##0.00", "-1234567,891", "-1.234.567,89", "-1234567,89"},
        {2, "###,###,###,##0", "1234567,5", "1.234.568", "1234568"},
        {3, "##0.00 \\ \\%", "15,5", "15,50  %", "15,5"},
        {4, "###,###,###,##0.00", "999999999999,99", "999.999.999.999,99", "999999999999,99"},
        {5, "#,###,###,##0", "12345", "12.345", "12345"},
        {6, "@@/@@/@@@@", "31122010", "31/12/2010", "31122010"},
        {7, "@@/@@/", "3112", "31/12/", "3112"},
        {8, "@@.@@@.@@@/@@@@-@@", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {9, "@@@@@@@@@@", "abc", "       abc", "abc"},
        {10, QString(30, u'@'), QStringLiteral("Razão Social Ltda"), QStringLiteral("             Razão Social Ltda"),
         QStringLiteral("Razão Social Ltda")},
        {11, "##0.00", "12,345", "12,35", "12,35"},
        {12, "##0.0000", "0,5", "0,5000", "0,5"},
        {13, "###,###,##0.00", "1000000", "1.000.000,00", "1000000"},
        {14, "#,###,###,###,##0.00", "-1234,5", "-1.234,50", "-1234,5"},
        {15, "###########0.00", "1234567,5", "1234567,50", "1234567,5"},
        {16, "##,###,###,###,##0.#0", "1234", "1.234,00", "1234"},
        {17, "#,###,##0.#0", "0,5", "0,50", "0,5"},
        {18, "@@@.@@@.@@@-@@", "12345678909", "123.456.789-09", "12345678909"},
        {19, "@@.@@@.@@@/@@@@-@@", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {20, "@@.@@-@/@@", "6201501", "62.01-5/01", "6201501"},
        {21, "@@@@@-@@@", "01310100", "01310-100", "01310100"},
        {22, "@@.@@.@@.@@.@@-@@", "123456789012", "12.34.56.78.90-12", "123456789012"},
        {23, "#0.#0", "5", "5,00", "5"},
        {24, "##0.#0", "100", "100,00", "100"},
        {25, "@@@@.@@.@@", "84713012", "8471.30.12", "84713012"},
        {26, "##0.###0", "1,5", "1,5000", "1,5"},
        {27, "000", "7", "007", "7"},
        {28, "0000", "12", "0012", "12"},
        {29, "@@.@@.@@.@@.@@.@@-@@", "12345678901234", "12.34.56.78.90.12-34", "12345678901234"},
        {30, "@", "Av. Paulista, 1000", "Av. Paulista, 1000", "Av. Paulista, 1000"},
        {31, "###,###,###,##0", "-1234567", "-1.234.567", "-1234567"},
        {32, "SN", "S", "S", "S"},
        {33, "##0", "1234", "1234", "1234"},
        {34, "#,###,###,##0", "1234567", "1.234.567", "1234567"},
    };
    return lista;
}

}

// The masks of the delivered database, formatted and read back through the
// one formatter, whatever the machine's locale.
class tst_Tabela_Mascaras : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void initTestCase()
    {
        // This locale writes the decimal point and the grouping comma the other way round from the
        // expected texts, so a formatter that followed it would fail.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        programa = std::make_unique<ProgramaTemporario>();
        // A failed QVERIFY leaves the method, so the masks are not loaded from a program that did
        // not open.
        QVERIFY(programa->abre());
        Geral::Carrega_Mascaras();
    }

    void cleanupTestCase() { programa.reset(); }

    // Codes are positions: the list form reads the masks in stored order and
    // takes 4 for its totals, 18 for a CPF, 19 for a CNPJ and 32 for yes/no.
    void every_delivered_mask_has_its_case_at_its_code()
    {
        const QStringList &mascaras = VarPublica::Tabela_Mascaras;
        // Without the size check a surplus mask would go unnoticed, and a missing one at code 0
        // too, since value() gives an empty string out of range and that mask is empty.
        QCOMPARE(mascaras.size(), casos().size());
        for (const Caso &c : casos())
            QCOMPARE(mascaras.value(c.codigo), c.mascara);
    }

    void formats_and_reads_back_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("lido");
        const QStringList &mascaras = VarPublica::Tabela_Mascaras;
        for (int codigo = 0; codigo < mascaras.size(); ++codigo) {
            const auto c = std::find_if(casos().begin(), casos().end(), [codigo](const Caso &x) { return x.codigo == codigo; });
            // A mask with no case still gets a row, which expects "?" from an empty value so that
            // the gap shows as a failure. The mask goes in as an argument, not as the format, so
            // the "%" of code 3 is printed as it stands.
            if (c == casos().end())
                QTest::addRow("%d %s (no case)", codigo, qPrintable(mascaras[codigo]))
                    << mascaras[codigo] << QString() << QString("?") << QString();
            else
                QTest::addRow("%d %s", codigo, qPrintable(mascaras[codigo]))
                    << mascaras[codigo] << c->guardado << c->exibido << c->lido;
        }
    }
    void formats_and_reads_back()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, guardado);
        QFETCH(QString, exibido);
        QFETCH(QString, lido);
        QCOMPARE(Mascara::formata(guardado, mascara), exibido);
        // Reads the expected text, not the result of formata, so an error in one direction cannot
        // cancel one in the other.
        QCOMPARE(Mascara::le(exibido, mascara), lido);
    }
};

QTEST_GUILESS_MAIN(tst_Tabela_Mascaras)
#include "tst_Tabela_Mascaras.moc"
