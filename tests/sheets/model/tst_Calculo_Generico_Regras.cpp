/*
 * Checks the coded tax rules by their amounts, first the month counts they rest on, then whole
 * sheets built from the fixture database, then single rules on a sheet in memory. The answers of
 * the declaration and the period layout are global, so a test sets them before it calculates, and
 * init() puts the standard declaration back. The sheet tests build a sheet, fill it with zeros,
 * type the bases, run the column totals and read the computed cells. The tests in memory pass a
 * formula straight to the evaluator, which reaches the rule table through the sheet's hook.
 */
#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QTest>

using Calculo_Generico::Calcula_Totais_Coluna;
using Ficha_Teste::Celula;
using Ficha_Teste::Digita;
using Ficha_Teste::Preenche;

namespace {

// A sheet in memory that carries items 1 to 120, each cell empty unless
// given: "NN=a;b;c" gives item NN the texts a, b, c in grid columns 2, 3, 4.
class Folha : public Calculo_Generico::Fonte
{
public:
    Folha(const QStringList &celulas, int valores)
        : valores(valores)
    {
        // One place more than the 120 items, so that item n is row n and place 0 stays unused.
        textos.resize(121);
        for (const QString &c : celulas) {
            const qsizetype igual = c.indexOf(u'=');
            // A later text for the same item replaces the earlier one, so a test can put defaults
            // first. "01=;10" leaves grid column 2 empty and puts 10 in column 3.
            textos[c.left(igual).toInt()] = c.mid(igual + 1).split(u';');
        }
    }
    int linhaDoItem(int item) const override { return item >= 1 && item <= 120 ? item : -1; }
    QStringView celula(int linha, int coluna) const override
    {
        const QStringList &t = textos[linha];
        // A column without a text gives a null view, which the rules see as an empty cell.
        return coluna >= 2 && coluna - 2 < t.size() ? QStringView(t[coluna - 2]) : QStringView();
    }
    // No mask, so results come back unrounded and a case can expect 576,0005.
    QStringView mascaraReduzida(int, int) const override { return {}; }
    int valoresPorPeriodo() const override { return valores; }
    void avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                               Valor &resultado) const override
    {
        // Hands the formula to the real rule table; without this override a coded formula would
        // give 0.
        Calculo_Generico::Avalia_Regra_Total(*this, formula, linha, coluna, ficha, resultado);
    }

private:
    QList<QStringList> textos;
    int valores;
};

// "trib=7;ent=12;csll=1;rural=1" sets those answers of the open declaration.
void Responde(const QString &respostas)
{
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // An empty text sets nothing and leaves the standard answers, as many rows below rely on.
    for (const QString &r : respostas.split(u';', Qt::SkipEmptyParts)) {
        const QString chave = r.section(u'=', 0, 0);
        const QString valor = r.section(u'=', 1);
        if (chave == "trib") d.In_Forma_Tributacao = valor;
        else if (chave == "ent") d.In_Tipo_Entidade_Imunes_Isentas = valor;
        else if (chave == "csll") d.In_PJ_Sujeita_Aliquota_CSLL_15 = valor;
        else if (chave == "rural") d.In_AtivRural = valor;
        else if (chave == "apur") d.In_Forma_Apuracao = valor;
        else if (chave == "inicio") d.Da_Periodo_Inicial = valor;
        else if (chave == "fim") d.Da_Periodo_Final = valor;
        else if (chave == "tri") d.In_Trimestres_Apuracao_IR_CSLL = valor;
        else if (chave == "real") d.In_Meses_Real = valor;
        else if (chave == "presumido") d.In_Meses_Presumido = valor;
        else qWarning() << "unknown answer" << chave;
    }
}

// A quarterly layout of the given value columns, every quarter shown.
void Trimestral(int valores)
{
    VarPublica::Tipo_Periodo = "T";
    VarPublica::Valores_Por_Periodo = short(valores);
    VarPublica::Trimestres_Ficha = "1111";
}

}

class tst_Calculo_Generico_Regras : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    // Runs once. The tests share this database, and a failure here keeps them from running.
    void initTestCase()
    {
        QString erro;
        QVERIFY2(Ficha_Teste::Abre_Fixture(pasta.path(), &erro), qPrintable(erro));
    }

    // QtTest calls this before each test function and again before each data row, so neither
    // answers nor stored rows pass from one case to the next. The two tables are the ones that
    // tests here write to.
    void init()
    {
        Ficha_Teste::Declaracao_Padrao();
        QVERIFY(Ficha_Teste::Esvazia({"PJ_DEMONSTRACAO_RESULTADO_CRITERIOS", "PJ_RECEITAS_INCENTIVADAS"}));
    }

    // ---- Month counts and the surcharge -----------------------------------

    void months_of_a_period_data()
    {
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("indicador");
        QTest::addColumn<int>("meses");
        QTest::newRow("quarterly assessment, full quarter") << "apur=2" << "A" << 3 << false << 3;
        // Dates are day and month, so "0105" is 1 May: quarter 2 keeps May and June, 2 months.
        QTest::newRow("quarterly sheet, period from May, quarter 2") << "apur=1;inicio=0105" << "T" << 2 << false << 2;
        // Quarter 1 ends before May. The count is -1 and not 0, and the surcharge relies on that
        // to fail.
        QTest::newRow("quarter before the period starts") << "apur=2;inicio=0105" << "T" << 1 << false << -1;
        // Six months marked real and four marked presumed add up to 10.
        QTest::newRow("annual, months marked real or presumed")
            << "apur=1;real=111111000000;presumido=000000111100" << "A" << 4 << false << 10;
        // The marks are not used here: from 1 March to 31 October there are 8 months.
        QTest::newRow("annual with the indicator: the period's months")
            << "apur=1;inicio=0103;fim=3110" << "A" << 4 << true << 8;
        // Counts from the start of the year: quarters 1 and 2 make 6 months. The next row loses
        // January and gives 5.
        QTest::newRow("mixed, quarters 1 and 2 assessed") << "trib=8;tri=1111" << "T" << 2 << false << 6;
        QTest::newRow("mixed, from February") << "trib=8;tri=1111;inicio=0102" << "T" << 2 << false << 5;
        // Going back from quarter 3, the count takes quarter 2 and stops at quarter 1, marked 0: 3
        // + 3 = 6.
        QTest::newRow("mixed, back to the quarter not assessed") << "trib=9;tri=0110" << "T" << 3 << false << 6;
        // Quarter 1 itself is marked 0, so it counts its own 3 months only.
        QTest::newRow("mixed, quarter not assessed") << "trib=8;tri=0100;apur=2" << "T" << 1 << false << 3;
        // February and March plus the three months of another quarter make 5. In the next row the
        // pattern starts at a full quarter, so the count is 3 + 3 = 6.
        QTest::newRow("mixed, pattern 141 at the start") << "trib=9;tri=1410;inicio=0102" << "T" << 1 << false << 5;
        QTest::newRow("mixed, pattern 141 at the end") << "trib=9;tri=0141" << "T" << 2 << false << 6;
    }
    void months_of_a_period()
    {
        QFETCH(QString, respostas);
        QFETCH(QString, tipo);
        QFETCH(int, periodo);
        QFETCH(bool, indicador);
        QFETCH(int, meses);
        Responde(respostas);
        VarPublica::Tipo_Periodo = tipo;
        QCOMPARE(Calculo_Generico::Conta_Meses_Periodo(periodo, indicador), meses);
        // The count also leaves the first month of the period in a global, taken from the third
        // and fourth digits of the date: "0105" gives 5.
        QCOMPARE(VarPublica::Mes_Inicial_Periodo,
                 short(User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial.mid(2, 2).toInt()));
    }

    void months_of_a_monthly_estimate_data()
    {
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("meses");
        // Month 5 is asked for, but only January to March are marked: 3.
        QTest::newRow("real profit: months marked from the start") << "real=111000000000" << 5 << 3;
        // March and April: the marks of January and February fall before the period.
        QTest::newRow("from the period's first month") << "real=111111000000;inicio=0103" << 4 << 2;
        // Months 8 and 7 count, and month 6, not marked, ends the way back: 2.
        QTest::newRow("mixed: back to the last month not marked") << "trib=8;real=001110111000" << 8 << 2;
        // The same marks, but month 6 no longer ends the count: 3, 4, 5, 7 and 8 make 5.
        QTest::newRow("mixed, pattern 141: the whole way back")
            << "trib=8;real=001110111000;tri=0141" << 8 << 5;
    }
    void months_of_a_monthly_estimate()
    {
        QFETCH(QString, respostas);
        QFETCH(int, mes);
        QFETCH(int, meses);
        Responde(respostas);
        QCOMPARE(Calculo_Generico::Conta_Meses_Estimativa(mes), meses);
    }

    void the_surcharge_is_10_percent_above_20000_a_month()
    {
        VarPublica::Tipo_Periodo = "T";
        // The base is a global that must be set before the call. Three months free 60.000, so 10 %
        // of the other 40.000 is 4000.
        Calculo_Generico::Base_Adicional = Valor::leRegional(u"100.000,00");
        QCOMPARE(Calculo_Generico::Calcula_Adicional(1), Valor::leRegional(u"4000"));
        // A base exactly at the limit of 3 * 20.000 owes nothing.
        Calculo_Generico::Base_Adicional = Valor::leRegional(u"60.000,00");
        QCOMPARE(Calculo_Generico::Calcula_Adicional(1), Valor());
        // A quarter before the period's first month counts -1 months.
        Responde("inicio=0105");
        QVERIFY_THROWS_EXCEPTION(FalhaCalculo, Calculo_Generico::Calcula_Adicional(1));
    }

    // ---- The worked examples, through the sheets ---------------------------

    void sheet_11_taxes_a_month_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("imposto");
        QTest::addColumn<QString>("adicional");
        // 15 % of 50.000 is 7.500; one month frees 20.000, so the surcharge is 10 % of 30.000.
        QTest::newRow("gross revenue basis") << "50.000,00" << "0" << 2 << "7.500,00" << "3.000,00";
        // A balance covers the months so far: three free 60.000, and 10 % of the other 10.000 is
        // 1.000. On a single month's limit it would be 5.000.
        QTest::newRow("balance, third month") << "70.000,00" << "1" << 4 << "10.500,00" << "1.000,00";
        QTest::newRow("balance, third month, below the threshold") << "60.000,00" << "1" << 4 << "9.000,00" << "0,00";
        QTest::newRow("a loss") << "-10,00" << "0" << 2 << "0,00" << "0,00";
    }
    void sheet_11_taxes_a_month()
    {
        QFETCH(QString, base);
        QFETCH(QString, forma);
        QFETCH(int, coluna);
        QFETCH(QString, imposto);
        QFETCH(QString, adicional);
        ScriptedResponder respostas;
        Responde("real=111000000000");
        QVERIFY(Ficha_Teste::Monta("11"));
        // An empty cell can stop a strict rule with a message, so the cells are set to zero before
        // the base is typed.
        Preenche("0,00");
        // The form of calculation is kept by month and not by grid column, so the column is
        // translated first. It must be set before the totals run.
        VarPublica::Forma_Calculo_Mes[Config_Fichas::Obtem_Mes_Coluna(coluna, "11")] = forma;
        Digita(1, coluna, base);
        QCOMPARE(Calcula_Totais_Coluna("11"), QString("-1"));
        QCOMPARE(Celula(2, coluna), imposto);
        QCOMPARE(Celula(3, coluna), adicional);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // Item 07 sums what each earlier month left due, never below 0.
    void sheet_11_carries_what_earlier_months_left_due()
    {
        QVERIFY(Ficha_Teste::Monta("11"));
        Preenche("0,00");
        // The first month owes 7.500 of tax and 3.000 of surcharge, 10.500 in all.
        Digita(1, 2, "50.000,00");
        // Takes 20.000 off a second month that owes nothing. If the negative rest were carried,
        // the third month would show -9.500 and not 10.500.
        Digita(6, 3, "20.000,00");
        Calcula_Totais_Coluna("11");
        QCOMPARE(Celula(7, 2), QString("0,00"));
        QCOMPARE(Celula(7, 3), QString("10.500,00"));
        QCOMPARE(Celula(7, 4), QString("10.500,00"));
    }

    void sheet_14A_taxes_a_quarter_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("adicional");
        QTest::newRow("full quarter") << "0101" << "4.000,00";
        // Two months free only 40.000, so 10 % of 60.000 is 6.000. The tax of 15 % does not depend
        // on the months.
        QTest::newRow("quarter from February") << "0102" << "6.000,00";
    }
    void sheet_14A_taxes_a_quarter()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, adicional);
        Responde("trib=2;inicio=" + inicio);
        // Set before the sheet is built. Column 3 is then a quarter in use whose base is zero, and
        // it must show no surcharge.
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Presumido = "1111";
        QVERIFY(Ficha_Teste::Monta("14A"));
        Preenche("0,00");
        Digita(25, 2, "100.000,00");
        Calcula_Totais_Coluna("14A");
        QCOMPARE(Celula(26, 2), QString("15.000,00"));
        QCOMPARE(Celula(27, 2), adicional);
        QCOMPARE(Celula(27, 3), QString("0,00"));
    }

    void the_social_contribution_rate_follows_the_answer_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("contribuicao");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("16, rate 9 %") << "16" << 1 << 2 << "2" << "90,00";
        QTest::newRow("16, rate 15 %") << "16" << 1 << 2 << "1" << "150,00";
        // With the answer "0" neither rate applies, and the contribution is 0 without a failure.
        QTest::newRow("16, no answer") << "16" << 1 << 2 << "0" << "0,00";
        QTest::newRow("17, rate 15 %") << "17" << 68 << 69 << "1" << "150,00";
    }
    void the_social_contribution_rate_follows_the_answer()
    {
        QFETCH(QString, ficha);
        QFETCH(int, base);
        QFETCH(int, contribuicao);
        QFETCH(QString, resposta);
        QFETCH(QString, esperado);
        Responde("csll=" + resposta);
        QVERIFY(Ficha_Teste::Monta(ficha));
        Preenche("0,00");
        Digita(base, 2, "1.000,00");
        Calcula_Totais_Coluna(ficha);
        QCOMPARE(Celula(contribuicao, 2), esperado);
    }

    // 09AR: the general activity's profit offsets the rural loss of the period.
    void sheet_09AR_offsets_the_two_activities()
    {
        ScriptedResponder respostas;
        QVERIFY(Ficha_Teste::Monta("09AR"));
        Preenche("0,00");
        Digita(80, 2, "500,00");
        Digita(80, 3, "-200,00");
        Calcula_Totais_Coluna("09AR");
        // Item 83 reads the other value column's items: a second pass changes nothing.
        Calcula_Totais_Coluna("09AR");
        // Of the 500 profit, 200 covers the loss in the other column and leaves 500 - 200 = 300 in
        // item 83. The loss column has nothing to offset and ends at 0.
        QCOMPARE(Celula(82, 2), QString("200,00"));
        QCOMPARE(Celula(81, 3), QString("0,00"));
        QCOMPARE(Celula(81, 2), QString("0,00"));
        QCOMPARE(Celula(83, 2), QString("300,00"));
        QCOMPARE(Celula(83, 3), QString("0,00"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // 14B: the incentivised share of the tax and of the surcharge, by the
    // revenues of sheet 13.
    void sheet_14B_splits_the_tax_by_the_incentivised_revenues()
    {
        ScriptedResponder respostas;
        // Stored after init() has emptied the table and before the totals run, as the rule reads
        // it from the database. Column 1 of quarter 1 matches grid column 2 of the sheet.
        QVERIFY(Ficha_Teste::Grava_Linha("PJ_RECEITAS_INCENTIVADAS",
                                         {"In_Trimestre", 1, "In_Coluna", 1, "Linha_08", 30000}));
        Responde("trib=2");
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Presumido = "1000";
        QVERIFY(Ficha_Teste::Monta("14B"));
        Preenche("0,00");
        Digita(25, 2, "100.000,00");
        Calcula_Totais_Coluna("14B");
        // 30.000 of the 100.000 base is incentivised, so 30 % of the 15.000 tax is 4.500 and 30 %
        // of the 4.000 surcharge is 1.200. Items 62 and 63 show the full amounts.
        QCOMPARE(Celula(28, 2), QString("4.500,00"));
        QCOMPARE(Celula(29, 2), QString("1.200,00"));
        QCOMPARE(Celula(62, 2), QString("15.000,00"));
        QCOMPARE(Celula(63, 2), QString("4.000,00"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // ---- The rule table on a sheet in memory -------------------------------

    void coded_rules_compute_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("valores");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("celulas");
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("falha");     // a fragment of the failure shown, or empty

        // Both value columns enter: 100 + 50 less 30 + 0 gives 120.
        const QStringList lucro = {"71=100;50", "72=30;0"};
        QTest::newRow("06AR 73: both activities' profit") << "06AR" << "#F06AR I73" << 2 << 2 << lucro << "" << "120" << "";
        QTest::newRow("07AR 73") << "07AR" << "#F07AR I73" << 2 << 2 << lucro << "" << "120" << "";
        QTest::newRow("06AR 73 in value column 2 gives 0") << "06AR" << "#F06AR I73" << 2 << 3 << lucro << "" << "0" << "";
        // 1000 * 300 / 600 = 500.
        QTest::newRow("08 40: the share of item 01")
            << "08" << "#F08   I40" << 1 << 2 << QStringList{"01=300", "11=600", "39=1000"} << "" << "500" << "";
        QTest::newRow("08 40 of a negative profit")
            << "08" << "#F08   I40" << 1 << 2 << QStringList{"01=300", "11=600", "39=-1000"} << "" << "0" << "";
        // Item 11 is the divisor. At zero the rule gives 0 and shows no message, unlike a division
        // written in a plain formula.
        QTest::newRow("08 49 of no total")
            << "08" << "#F08   I49" << 1 << 2 << QStringList{"10=5", "11=0", "39=100"} << "" << "0" << "";
        // Value column 1 gives 500 - 0 - 200 = 300; value column 2 stays below zero and gives 0.
        const QStringList compensacao = {"80=500;-200", "81=0;0", "82=200;0"};
        QTest::newRow("09AR 83, value column 1") << "09AR" << "#F09AR I83" << 2 << 2 << compensacao << "" << "300" << "";
        QTest::newRow("09AR 83, value column 2") << "09AR" << "#F09AR I83" << 2 << 3 << compensacao << "" << "0" << "";
        QTest::newRow("11 02 of a loss") << "11" << "#F11   I02" << 1 << 2 << QStringList{"01=-5"} << "" << "0" << "";
        // Four bases of 1000 give 576, and the extra 0,03 of item 01 adds 0,0005: each product is
        // rounded to four decimals before the sum.
        QTest::newRow("13 05: each rate's product rounded")
            << "13" << "#F13   I05" << 1 << 2 << QStringList{"01=1000,03", "02=1000", "03=1000", "04=1000"} << ""
            << "576,0005" << "";
        QTest::newRow("13 13 reads items 09 to 12")
            << "13" << "#F13   I13" << 1 << 2 << QStringList{"09=100", "10=100", "11=100", "12=100"} << ""
            << "57,6" << "";
        // "abc" and the missing item 03 count as 0 without a message; 96 comes from items 01 and
        // 04 alone.
        QTest::newRow("14A 09 reads leniently")
            << "14A" << "#F14A  I09" << 1 << 2 << QStringList{"01=1000", "02=abc", "04=1000"} << "" << "96" << "";
        QTest::newRow("14B 09 not above 0") << "14B" << "#F14B  I09" << 1 << 2 << QStringList{"01=-1000"} << "" << "0" << "";
        QTest::newRow("15 11") << "15" << "#F15   I11" << 1 << 2
                               << QStringList{"01=1000", "02=1000", "03=0", "04=0", "05=0", "06=0", "07=0", "08=0",
                                              "09=0", "10=100"}
                               << "" << "83,4" << "";
        // The negative base is left out and not netted: with the -5 the tax would be 14.999,25 and
        // the surcharge 3.999,50.
        const QStringList arbitrado = {"25=100000", "28=-5"};
        QTest::newRow("15 29: 15 % of the positive bases") << "15" << "#F15   I29" << 1 << 2 << arbitrado << "" << "15000" << "";
        QTest::newRow("15 30: the quarter's surcharge") << "15" << "#F15   I30" << 1 << 2 << arbitrado << "" << "4000" << "";
        // The first month leaves 1000 - 100 = 900; the second leaves -100, which counts 0. The 9s
        // belong to the column computed and must not enter.
        QTest::newRow("16 05: what earlier months left due")
            << "16" << "#F16   I05" << 1 << 4 << QStringList{"02=1000;500;9", "03=100;600;9"} << "" << "900" << "";
        // The loss of 300 in the other value column is offset in full, as the 500 profit here
        // covers it. The mirrored case follows.
        QTest::newRow("17R 63, value column 2") << "17R" << "#F17R  I63" << 2 << 3 << QStringList{"62=-300;500"} << ""
                                                << "300" << "";
        QTest::newRow("17R 64, value column 1") << "17R" << "#F17R  I64" << 2 << 2 << QStringList{"62=500;-300"} << ""
                                                << "300" << "";
        // 500 - 0 - 300 = 200 in value column 1; the loss in value column 2 gives 0.
        const QStringList csllRural = {"62=500;-300", "63=0;0", "64=300;0"};
        QTest::newRow("17R 65, value column 1") << "17R" << "#F17R  I65" << 2 << 2 << csllRural << "" << "200" << "";
        QTest::newRow("17R 65, value column 2") << "17R" << "#F17R  I65" << 2 << 3 << csllRural << "" << "0" << "";
        QTest::newRow("17R 71") << "17R" << "#F17R  I71" << 2 << 2 << QStringList{"69=10;20", "70=5"} << "" << "35" << "";
        QTest::newRow("18A 05") << "18A" << "#F18A  I05" << 1 << 2
                                << QStringList{"01=100", "02=100", "03=100", "04=100"} << "" << "88" << "";
        // The negative item 23 is left out: 15 % of 1000 is 150, while 15 % of 950 would be 142,5.
        QTest::newRow("18A 24: rate of the positive parts")
            << "18A" << "#F18A  I24" << 1 << 2 << QStringList{"20=1000", "23=-50"} << "csll=1" << "150" << "";
        QTest::newRow("18B 02, rate 9 %") << "18B" << "#F18B  I02" << 1 << 2 << QStringList{"01=1000"} << "csll=2"
                                          << "90" << "";
        // The amount stands in value column 1 and the percentage in value column 2: 10 % of 5000
        // is 500.
        QTest::newRow("27 02: the percentage of value column 1")
            << "27" << "#F27   I02" << 2 << 3 << QStringList{"01=;10", "02=5000;"} << "" << "500" << "";
        QTest::newRow("27 02 in value column 1 gives 0")
            << "27" << "#F27   I02" << 2 << 2 << QStringList{"01=;10", "02=5000;"} << "" << "0" << "";
        QTest::newRow("36C 01") << "36C" << "#F36C  I01" << 2 << 2
                                << QStringList{"99=10", "100=3", "101=2", "102=1"} << "" << "10" << "";
        QTest::newRow("36C 02") << "36C" << "#F36C  I02" << 2 << 2
                                << QStringList{"71=1", "82=2", "91=3", "98=4", "103=5"} << "" << "15" << "";
        QTest::newRow("37C 04") << "37C" << "#F37C  I04" << 2 << 2
                                << QStringList{"107=1", "108=2", "109=3", "110=4", "111=5", "112=6"} << "" << "21" << "";
        // Each item has its own decimal digit, so the total tells which ones were added: 1011
        // takes item 113 and leaves out 106, and 111 does the opposite.
        const QStringList passivo = {"47=1", "91=10", "106=100", "113=1000"};
        QTest::newRow("37C 05 of an immune entity 12 of form 7")
            << "37C" << "#F37C  I05" << 2 << 2 << passivo << "trib=7;ent=12" << "1011" << "";
        QTest::newRow("37C 05 of any other declaration")
            << "37C" << "#F37C  I05" << 2 << 2 << passivo << "trib=7;ent=11" << "111" << "";
        // 5 + 7 = 12 is kept when the missing item 98 stops the rule, so the 1 of item 99 is not
        // added.
        QTest::newRow("a strict rule stops at an empty cell with the terms before it")
            << "37C" << "#F37C  I01" << 2 << 2 << QStringList{"96=5", "97=7", "99=1"} << "" << "12" << "não é um número";
        QTest::newRow("a strict test of an empty base") << "14A" << "#F14A  I26" << 1 << 2 << QStringList{} << ""
                                                        << "0" << "não é um número";
        // An unknown rule gives 0 in silence, as does a name that does not follow the pattern in
        // the next row.
        QTest::newRow("a name of no rule") << "16" << "#F16   I40" << 1 << 2 << QStringList{"01=1000"} << "" << "0" << "";
        QTest::newRow("a name of another shape") << "11" << "#X11   I02" << 1 << 2 << QStringList{"01=1000"} << ""
                                                 << "0" << "";
    }
    void coded_rules_compute()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, formula);
        QFETCH(int, valores);
        QFETCH(int, coluna);
        QFETCH(QStringList, celulas);
        QFETCH(QString, respostas);
        QFETCH(QString, esperado);
        QFETCH(QString, falha);
        ScriptedResponder mensagens;
        // Comes after init() has set the standard answers, so a row names only the ones that
        // differ.
        Responde(respostas);
        Trimestral(valores);
        const Folha folha(celulas, valores);

        QCOMPARE(Calculo_Generico::Avalia_Formula(folha, formula, 0, coluna, ficha), Valor::leRegional(esperado));
        // One message when the row names a failure and none otherwise, so a rule that fails while
        // still giving the right amount is caught.
        QCOMPARE(mensagens.pedidos.size(), falha.isEmpty() ? 0 : 1);
        if (!falha.isEmpty())
            QVERIFY2(mensagens.textos().first().contains(falha), qPrintable(mensagens.textos().first()));
    }

    // 08 item 37 reads the rows of sheet 07 in value column order, whatever
    // order they were stored in.
    void sheet_08_item_37_reads_sheet_07_in_column_order_data()
    {
        QTest::addColumn<QString>("rural");
        QTest::addColumn<QStringList>("celulas");
        QTest::addColumn<QString>("esperado");
        // Value column 1 gives 500 - 200 = 300, and the rural activity adds the 1000 of column 2.
        // In the last row the result is 10 - 4 = 6, without the 300.
        QTest::newRow("general activity: value column 1") << "0" << QStringList{} << "300";
        QTest::newRow("rural: both value columns") << "1" << QStringList{} << "1300";
        QTest::newRow("adjusted by the sheet's items") << "0" << QStringList{"20=10", "32=4"} << "6";
    }
    void sheet_08_item_37_reads_sheet_07_in_column_order()
    {
        QFETCH(QString, rural);
        QFETCH(QStringList, celulas);
        QFETCH(QString, esperado);
        ScriptedResponder mensagens;
        const QString tabela = "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS";
        // Column 2 is stored before column 1 on purpose: a rule that took the first row it met
        // would read the 1000 in the general case.
        QVERIFY(Ficha_Teste::Grava_Linha(tabela, {"In_Trimestre", 1, "In_Coluna", 2, "Linha_19", 1000}));
        QVERIFY(Ficha_Teste::Grava_Linha(tabela, {"In_Trimestre", 1, "In_Coluna", 1, "Linha_19", 500, "Linha_41", 200}));
        Responde("rural=" + rural);
        Trimestral(1);
        // Items 19, 20, 31 and 32 are 0 unless given (later texts replace earlier ones).
        const Folha folha(QStringList{"19=0", "20=0", "31=0", "32=0"} + celulas, 1);
        // With one value column per quarter, grid column 2 is quarter 1, where both rows are
        // stored.
        QCOMPARE(Calculo_Generico::Avalia_Formula(folha, u"#F08   I37", 0, 2, u"08"), Valor::leRegional(esperado));
        QVERIFY(mensagens.pedidos.isEmpty());

        // The second quarter has no rows.
        QCOMPARE(Calculo_Generico::Avalia_Formula(folha, u"#F08   I37", 0, 3, u"08"), Valor());
        // Missing rows are reported: the result is 0 with one message, so the 0 is not mistaken
        // for a computed one.
        QCOMPARE(mensagens.pedidos.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Calculo_Generico_Regras)
#include "tst_Calculo_Generico_Regras.moc"
