/*
 * Checks how a line's formula text becomes an amount, on a sheet held in memory and without a
 * database. Each data row gives a formula, the cells it reads, the amount expected and a fragment
 * of each message shown. The evaluator asks the sheet for rows, cells, masks and the number of
 * value columns, and the responder records the messages it raises. The later tests change the
 * masks and the column layout, then replace the hook through which formulas starting with "#" are
 * computed.
 */
#include "TestSupport.h"
#include "sheets/model/Calculo_Generico.h"

#include <QTest>

using Calculo_Generico::Avalia_Formula;

// Shows a failing comparison of amounts by their text.
char *toString(const Valor &valor)
{
    // QtTest releases the text with delete[], so it must be a qstrdup copy and not a pointer into
    // the temporary byte array.
    return qstrdup(valor.texto().toUtf8().constData());
}

namespace {

// A sheet in memory: the line of item n is row n - 1 and shows the same text in
// every grid column; a null text means that no line carries that item. As in the
// sheet model, the item index reaches the highest item and points the numbers
// that no line carries at row 0.
class Folha : public Calculo_Generico::Fonte
{
public:
    explicit Folha(QStringList celulas)
        : textos(std::move(celulas))
    {
    }

    // With ten cells, item 11 gives -1 and item 08, whose text is null, gives row 0. Item 05 is
    // empty but not null, so it keeps its own row 4.
    int linhaDoItem(int item) const override
    {
        if (item < 1 || item > textos.size())
            return -1;
        return textos[item - 1].isNull() ? 0 : item - 1;
    }
    // The view points into textos, so the sheet must outlive what reads it. The row is not
    // checked: a caller must not pass the -1 of an unknown item.
    QStringView celula(int linha, int) const override { return textos[linha]; }
    // Value columns count from 1 and the list from 0; three masks cover the layouts tested.
    QStringView mascaraReduzida(int, int colunaValor) const override { return mascaras[colunaValor - 1]; }
    int valoresPorPeriodo() const override { return valores; }

    QStringList textos;
    QStringList mascaras = {"#########0.00", "#########0.00", "#########0.00"};
    int valores = 1;
};

// Items 01 to 10 of the sheet most cases read.
const QStringList Celulas = {
    "100,00",   // 01
    "50,00",    // 02
    "30,00",    // 03
    "1.234,56", // 04
    "",         // 05 empty
    "15,00 %",  // 06 a percentage as the grid may leave it
    "abc",      // 07 not a number
    QString(),  // 08 no line carries it
    "1E20",     // 09 a number beyond the range
    "2,5",      // 10
};

}

class tst_Calculo_Generico : public QObject
{
    Q_OBJECT
private slots:
    void evaluates_formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("celulas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensagens");   // a fragment of each message shown, in order

        // Flat: strictly left to right.
        QTest::newRow("no precedence") << "02*03+01" << Celulas << "1600" << QStringList();
        // (100 + 50) * 30 = 4500; with the usual precedence it would be 1600.
        QTest::newRow("no precedence, sum first") << "01+02*03" << Celulas << "4500" << QStringList();
        QTest::newRow("empty and unreadable cells count 0") << "05+07-02" << Celulas << "-50" << QStringList();
        // "%" multiplies by the constant that follows it: 1234,56 * 0.15 = 185,184, which the
        // two-decimal mask cuts to 185,18.
        QTest::newRow("percent takes a constant") << "04%0.15" << Celulas << "185,18" << QStringList();
        QTest::newRow("percent constant stops at a comma") << "04%0,15" << Celulas << "0" << QStringList();
        QTest::newRow("percent without a constant") << "01+02%" << Celulas << "0" << QStringList();
        // Items 01 and 02 are lost at the "x", and only the 30 of item 03 is left.
        QTest::newRow("unknown operator restarts") << "01x02+03" << Celulas << "30" << QStringList();
        // The place of the item decides: here "15,00 %" is read as 15, while in the next row, as
        // the first item, it counts 0.
        QTest::newRow("later item drops the percent suffix") << "01+06" << Celulas << "115" << QStringList();
        QTest::newRow("first item with the suffix counts 0") << "06+01" << Celulas << "100" << QStringList();
        QTest::newRow("quotient rounded to the mask") << "01/03" << Celulas << "3,33" << QStringList();
        QTest::newRow("product of decimals") << "10*10" << Celulas << "6,25" << QStringList();
        QTest::newRow("a blank ends the expression") << "01+02 +03" << Celulas << "150" << QStringList();
        // Item 08 is read as row 0, which is item 01: 100 + 50.
        QTest::newRow("item no line carries reads row 0") << "08+02" << Celulas << "150" << QStringList();
        QTest::newRow("quotient by zero") << "01/05" << Celulas << "0" << QStringList{"Divisão por zero."};
        QTest::newRow("item above the highest") << "01+11" << Celulas << "0" << QStringList{"item \"11\""};
        QTest::newRow("item 00") << "00+01" << Celulas << "0" << QStringList{"item \"00\""};
        QTest::newRow("cell beyond the range, first") << "09+01" << Celulas << "0" << QStringList{"Estouro"};
        QTest::newRow("cell beyond the range, later") << "01+09" << Celulas << "0" << QStringList{"Estouro"};

        // Grouped: groups combined left to right; the factor after "*" or "%" is a number.
        QTest::newRow("difference of groups") << "(01+02)-(03+04)" << Celulas << "-1114,56" << QStringList();
        QTest::newRow("items before a group") << "01+02-(03+04)" << Celulas << "-1114,56" << QStringList();
        // 150 * 3: the "03" is the number 3, not the 30 in the cell of item 03, and the "+04" has
        // no effect.
        QTest::newRow("product reads the next group as a number") << "(01+02)*(03+04)" << Celulas << "450" << QStringList();
        QTest::newRow("percent of a group") << "(01+02)%0.15" << Celulas << "22,5" << QStringList();
        QTest::newRow("one-character constant is skipped") << "(01+02)%5" << Celulas << "150" << QStringList();
        QTest::newRow("unclosed group") << "(01+02" << Celulas << "150" << QStringList();
        // 30 / 0 fails inside the second group, which then counts 0, so the result is 150 - 0 and
        // the message is still shown.
        QTest::newRow("a failing group counts 0 and the rest goes on")
            << "(01+02)-(03/05)" << Celulas << "150" << QStringList{"Divisão por zero."};
        // The "/" standing right before the group joins it to the first one: 100 / 4 = 25. Item 02
        // does not count, and "04" is the number 4.
        QTest::newRow("operator taken before the group") << "(01)+02/(04)" << Celulas << "25" << QStringList();
        QTest::newRow("group quotient by zero ends the evaluation")
            << "(01)+02/(00)" << Celulas << "0" << QStringList{"Divisão por zero."};
        QTest::newRow("slash is not cut between groups")
            << "(01+02)/(03)" << Celulas << "150" << QStringList{"item \"\"", "item \"/(\""};
        QTest::newRow("a group left out by percent") << "(01)+(%5)" << Celulas << "0" << QStringList{"não foi calculado"};
        QTest::newRow("opening parenthesis at the end")
            << "01+(" << Celulas << "0" << QStringList{"Erro em formula fecha parentese sem abertura."};

        // The range of an amount.
        QTest::newRow("product beyond 64 bits before scaling")
            << "01*02" << QStringList{"500.000.000.000,00", "3"} << "1.500.000.000.000" << QStringList();
        // 500.000.000.000.000 * 3 passes the limit checked in the next row, so the result falls to
        // 0 with a message and does not wrap around.
        QTest::newRow("product beyond the range")
            << "01*02" << QStringList{"500.000.000.000.000,00", "3"} << "0" << QStringList{"Estouro"};
        // The largest amount a 64-bit count of ten-thousandths can hold is
        // 922.337.203.685.477,5807; adding 1 passes it.
        QTest::newRow("sum beyond the range")
            << "01+02" << QStringList{"922.337.203.685.477,00", "1"} << "0" << QStringList{"Estouro"};
        QTest::newRow("percent beyond the range")
            << "01%100" << QStringList{"100.000.000.000.000"} << "0" << QStringList{"Estouro"};

        // The result rounded to the line's mask, halves away from zero.
        QTest::newRow("mask rounding") << "01" << QStringList{"10,005"} << "10,01" << QStringList();
        // Mirrors the row above: -10,005 goes to -10,01, away from zero, and not up to -10,00.
        QTest::newRow("negative mask rounding") << "01" << QStringList{"-10,005"} << "-10,01" << QStringList();
    }
    void evaluates_formulas()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, celulas);
        QFETCH(QString, esperado);
        QFETCH(QStringList, mensagens);
        ScriptedResponder respostas;
        const Folha folha(celulas);

        // Row 0, grid column 2: with one value column per period the first mask applies, two
        // decimals.
        QCOMPARE(Avalia_Formula(folha, formula, 0, 2, u"04A"), Valor::leRegional(esperado));

        // Comparing the counts first catches a message too many and keeps the index below within
        // the list.
        QCOMPARE(respostas.pedidos.size(), mensagens.size());
        for (qsizetype i = 0; i < mensagens.size(); ++i) {
            QVERIFY2(respostas.pedidos[i].texto.contains(mensagens[i]), qPrintable(respostas.pedidos[i].texto));
            QCOMPARE(respostas.pedidos[i].icone(), int(MessageService::vbCritical));
        }
    }

    void rounds_to_the_mask_of_the_value_column_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("esperado");
        // Masks: value column 1 two decimals, 2 units, 3 none.
        QTest::newRow("one value column") << 1 << 3 << "2,68";
        // Grid column 2 is the first value column, so with two per period the even columns are
        // value column 1 and the odd ones value column 2.
        QTest::newRow("two, even column is value column 1") << 2 << 2 << "2,68";
        QTest::newRow("two, odd column is value column 2") << 2 << 3 << "3";
        // The value columns repeat from grid column 2 on: 2, 3, 4 are 1, 2, 3, and column 5 starts
        // again at 1.
        QTest::newRow("three, column 5 is value column 1") << 3 << 5 << "2,68";
        QTest::newRow("three, column 3 is value column 2") << 3 << 3 << "3";
        QTest::newRow("three, column 4 is value column 3") << 3 << 4 << "2,675";
        QTest::newRow("unknown layout is not rounded") << 0 << 2 << "2,675";
    }
    void rounds_to_the_mask_of_the_value_column()
    {
        QFETCH(int, valores);
        QFETCH(int, coluna);
        QFETCH(QString, esperado);
        // 2,675 tells the three masks apart: 2,68 with two decimals, 3 in units, unchanged without
        // a mask.
        Folha folha({"2,675"});
        folha.mascaras = {"#########0.00", "#########0", ""};
        folha.valores = valores;
        QCOMPARE(Avalia_Formula(folha, u"01", 0, coluna, u"09AR"), Valor::leRegional(esperado));
    }

    void coded_rules_go_through_the_hook()
    {
        struct FolhaComRegras : Folha
        {
            using Folha::Folha;
            void avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                                       Valor &resultado) const override
            {
                // The hook is const, so the log of its calls has to be mutable. It shows that
                // formula, row, column and sheet code arrive unchanged.
                chamadas << QStringLiteral("%1 %2 %3 %4").arg(formula).arg(linha).arg(coluna).arg(ficha);
                if (formula == u"#F11   I02") {
                    // 50.000,37 * 0,15 = 7500,0555, which only the evaluator's rounding turns into
                    // 7500,06.
                    resultado += Calculo_Generico::Converte_Texto_Valor(celula(linhaDoItem(1), coluna)) * Valor::leRegional(u"0,15");
                } else if (formula == u"#F99   I01") {
                    // Added before the throw, so that the test can see what becomes of a partial
                    // sum. Rounded to the mask it would read 7,13.
                    resultado += Valor::leRegional(u"7,125");
                    throw FalhaCalculo::naoNumero(celula(linhaDoItem(2), coluna));
                }
            }
            mutable QStringList chamadas;
        };
        ScriptedResponder respostas;
        const FolhaComRegras folha({"50.000,37", ""});

        // The rule's result is rounded to the line's mask.
        QCOMPARE(Avalia_Formula(folha, u"#F11   I02", 1, 2, u"11"), Valor::leRegional(u"7500,06"));
        QCOMPARE(folha.chamadas, QStringList{"#F11   I02 1 2 11"});
        // A rule the table does not know gives 0.
        QCOMPARE(Avalia_Formula(folha, u"#F16   I40", 0, 2, u"16"), Valor());
        QVERIFY(respostas.pedidos.isEmpty());

        // A failing rule gives the part already summed, without rounding.
        QCOMPARE(Avalia_Formula(folha, u"#F99   I01", 0, 2, u"99"), Valor::leRegional(u"7,125"));
        // The one message is the failure's own description, for the empty cell of item 02.
        QCOMPARE(respostas.textos(), QStringList{FalhaCalculo::naoNumero(u"").descricao()});

        // Without rules every coded formula is 0.
        QCOMPARE(Avalia_Formula(Folha({"50.000,00"}), u"#F11   I02", 1, 2, u"11"), Valor());
    }
};

// The cells and the message responder need no window, so a core application is enough. The moc
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Calculo_Generico)
#include "tst_Calculo_Generico.moc"
