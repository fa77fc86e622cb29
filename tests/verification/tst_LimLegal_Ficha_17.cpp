/*
 * Runs the declaration check over sheet 17 or its rural form 17R and compares the issues it
 * records, and the parameter flags it sets, with expected lists. A test opens a declaration with
 * Abre, overwrites chosen amounts, calls Verifica and only then reads the results back. That order
 * matters, because Abre zeroes the sheets and would wipe amounts written earlier. The large table
 * drives one code at a time, while later tests cover missing quarters, a period that starts late,
 * and amounts transported into the sheet.
 */
#include "LimLegal_Teste.h"

// A declaration on real profit, quarterly, qualification 1: sheet 17, or 17R
// with rural activity. Every line zero, so that each case sets what it needs.
class tst_LimLegal_Ficha_17 : public LimLegal_Teste
{
    Q_OBJECT

    void Abre(bool rural, const QStringList &respostas = {})
    {
        // The rural answer comes first in the list and the answers of the case follow it. Sheets 4
        // and 5 are zeroed along with 17 because the checks compare their lines with those of
        // sheet 17, so a leftover amount there would raise codes the case does not expect.
        Abre_Declaracao(QStringList{rural ? "In_AtivRural" : "In_AtivRural=0"} + respostas);
        for (int ficha : {4, 5, 17})
            Zera_Ficha(ficha);
    }

    // The text of an issue as recorded.
    QString Texto(const QString &codigo)
    {
        // The query is tied to the test database and handed over by pointer, so that the rows can
        // be read here after Executa has run it.
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT No_Mensagem FROM ERRO_PENDENCIA WHERE Nu_Mensagem = ?"), {codigo}, &q);
        // A code with no recorded issue gives a null string, so a contains() test on the result
        // fails rather than crashes. With several issues of one code only the first row is read.
        return q.next() ? q.value(0).toString() : QString();
    }

private slots:
    // Qt Test calls init and cleanup around every data row, not once per test function, so no row
    // sees the declaration or the flags of the one before.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void codes_data()
    {
        QTest::addColumn<bool>("rural");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("esperadas");
        // Positions expected among the fiscal flags 60 to 70. An empty list is also a check: it
        // demands that none of the eleven is set.
        QTest::addColumn<QList<int>>("fiscais");
        const QStringList nenhuma;
        const QList<int> sem;
        // Returns the new row by reference so that values can be streamed into it. They must
        // follow the order and exact types of the columns above, or Qt Test stops on the mismatch.
        auto linha = [](const char *nome) -> QTestData & { return QTest::newRow(nome); };
        const bool g = false;
        const bool r = true;
        // ---- The general set
        linha("170505 line 4 1,01 below sheets 04 and 05")
            << g << nenhuma << QStringList{"4.2.14.2=1", "4.2.40.2=1", "5.2.25.1=0.01"} << QStringList{"170505 17|2° Trimestre|0|2"}
            << QList<int>{60};
        linha("170505 1,00 below") << g << nenhuma << QStringList{"4.2.14.2=1", "5.2.25.1=0.01", "17.2.4.1=0.01"}
                                   << nenhuma << sem;
        linha("170530 qualification 1") << g << nenhuma << QStringList{"5.2.9.1=1", "5.2.21.2=0.01"}
                                        << QStringList{"170530 17|2° Trimestre|0|2"} << QList<int>{62};
        linha("170530 qualification 1, line 14 not counted") << g << nenhuma << QStringList{"5.2.9.1=1", "5.2.14.2=0.01"}
                                                             << nenhuma << sem;
        linha("170530 qualification 3 takes line 16") << g << QStringList{"In_Qualificacao_PJ=3"}
                                                      << QStringList{"5.2.16.1=1", "5.2.14.2=0.01"}
                                                      << QStringList{"170530 17|2° Trimestre|0|2"} << QList<int>{62};
        linha("170530 a qualification outside 1 to 3 takes the other branch")
            << g << QStringList{"In_Qualificacao_PJ=7"} << QStringList{"5.2.16.1=1", "5.2.7.2=0.01"}
            << QStringList{"170530 17|2° Trimestre|0|2"} << QList<int>{62};
        linha("170540 cooperative result") << g << nenhuma << QStringList{"17.3.53.1=0.01"}
                                           << QStringList{"170540 17|3° Trimestre|0|3"} << QList<int>{64};
        // Same amount as the row above; the legal nature 2143 alone silences the code and its flag
        // 64.
        linha("170540 of a cooperative") << g << QStringList{"Co_Natureza_Juridica=2143"} << QStringList{"17.3.53.1=0.01"}
                                         << nenhuma << sem;
        linha("170545 research with a negative base") << g << nenhuma << QStringList{"17.1.65.1=-1", "17.1.57.1=0.01"}
                                                      << QStringList{"170545 17|1° Trimestre|0|1"} << QList<int>{65};
        linha("170548 depreciation with a negative base") << g << nenhuma << QStringList{"17.1.65.1=-1", "17.1.58.1=0.01"}
                                                          << QStringList{"170548 17|1° Trimestre|0|1"} << QList<int>{66};
        linha("170548 with a base of zero") << g << nenhuma << QStringList{"17.1.58.1=0.01"} << nenhuma << sem;
        linha("170550 compensation above 30 % plus 1")
            << g << nenhuma << QStringList{"17.2.62.1=1000", "17.2.65.1=1000", "17.2.66.1=300", "17.2.67.1=1.01"}
            << QStringList{"170550 17|2° Trimestre|0|2"} << QList<int>{67};
        linha("170550 at 30 % plus 1") << g << nenhuma
                                       << QStringList{"17.2.62.1=1000", "17.2.65.1=1000", "17.2.66.1=300", "17.2.67.1=1"}
                                       << nenhuma << sem;
        // This limit has no tolerance of 1: 30 % of 100 is 30, and one ten-thousandth more already
        // fires. Rounding to cents before the comparison would lose this case.
        linha("170570 qualification 2 above 30 %") << g << QStringList{"In_Qualificacao_PJ=2"}
                                                   << QStringList{"17.2.71.1=100", "17.2.72.1=30.0001"}
                                                   << QStringList{"170570 17|2° Trimestre|0|2"} << QList<int>{69};
        linha("170570 at 30 %") << g << QStringList{"In_Qualificacao_PJ=2"} << QStringList{"17.2.71.1=100", "17.2.72.1=30"}
                                << nenhuma << sem;
        linha("170570 activity 6622300") << g << QStringList{"Co_Atividade_Economica=6622300"}
                                         << QStringList{"17.2.71.1=100", "17.2.72.1=30.01"}
                                         << QStringList{"170570 17|2° Trimestre|0|2"} << QList<int>{69};
        linha("170575 another activity") << g << QStringList{"Co_Atividade_Economica=2511000"}
                                         << QStringList{"17.2.71.1=100", "17.2.72.1=0.01"}
                                         << QStringList{"170575 17|2° Trimestre|0|2"} << QList<int>{70};
        // An activity made only of spaces counts as not filled in, so it is not treated as another
        // activity.
        linha("170575 a blank activity") << g << QStringList{"Co_Atividade_Economica=   "}
                                         << QStringList{"17.2.72.1=0.01", "17.2.71.1=1"}
                                         << nenhuma << sem;
        // With annual assessment the position is left blank, while the quarter field still says 4.
        linha("170110 annual") << g << QStringList{"In_Forma_Apuracao=1"} << QStringList{"17.4.43.1=1"}
                               << QStringList{"170110 17||0|4"} << sem;
        linha("170110 the quarter assessed on the year") << g << QStringList{"In_Trimestres_Apuracao_IR_CSLL=0100"}
                                                         << QStringList{"17.2.43.1=1", "17.3.43.1=1"}
                                                         << QStringList{"170110 17|2° Trimestre|0|2"} << sem;
        // Quarter 4 meets both conditions at once: it is marked in the answer, which gives 170110,
        // and it is the fourth quarter, which gives 170120. Neither code suppresses the other.
        linha("170110 and 170120 both") << g << QStringList{"In_Trimestres_Apuracao_IR_CSLL=0001"}
                                        << QStringList{"17.4.43.1=1"}
                                        << QStringList{"170110 17|4° Trimestre|0|4", "170120 17|4° Trimestre|0|4"} << sem;
        linha("170120 quarter 4") << g << nenhuma << QStringList{"17.4.43.1=1", "17.3.43.1=1"}
                                  << QStringList{"170120 17|4° Trimestre|0|4"} << sem;
        linha("170100 deductions above the contribution") << g << nenhuma << QStringList{"17.2.76.1=0.01"}
                                                          << QStringList{"170100 17|2° Trimestre|0|2"} << sem;
        linha("170100 equal") << g << nenhuma << QStringList{"17.2.76.1=0.01", "17.2.71.1=0.01"} << nenhuma << sem;
        linha("170280 compensation above the base") << g << nenhuma << QStringList{"17.2.62.1=100", "17.2.65.1=1", "17.2.66.1=1.01"}
                                                    << QStringList{"170280 17|2° Trimestre|0|2"} << sem;
        linha("170280 with a base of zero") << g << nenhuma << QStringList{"17.2.66.1=1"} << nenhuma << sem;
        linha("170290 compensation with a negative base") << g << nenhuma << QStringList{"17.2.65.1=-1", "17.2.67.1=0.01"}
                                                          << QStringList{"170290 17|2° Trimestre|0|2"} << sem;
        // ---- The rural set
        linha("173510 line 4 below sheets 04 and 05") << r << nenhuma << QStringList{"4.2.40.2=1.01"}
                                                      << QStringList{"173510 17R|2° Trimestre - Atividade Geral|0|2"}
                                                      << QList<int>{60};
        // The amount that fires in the row above is silent under qualification 2, so this
        // comparison depends on the qualification.
        linha("173510 qualification 2") << r << QStringList{"In_Qualificacao_PJ=2"} << QStringList{"4.2.40.2=1.01"}
                                        << nenhuma << sem;
        linha("173515 rural line 4 below sheet 05") << r << nenhuma << QStringList{"5.2.49.1=1.01"}
                                                    << QStringList{"173515 17R|2° Trimestre - Atividade Rural|0|2"}
                                                    << QList<int>{61};
        linha("173520 line 5 below sheet 05") << r << nenhuma << QStringList{"5.2.9.1=0.5", "5.2.20.2=0.51"}
                                              << QStringList{"173520 17R|2° Trimestre - Atividade Geral|0|2"}
                                              << QList<int>{62};
        linha("173525 rural line 5 below sheet 05") << r << nenhuma << QStringList{"5.2.47.2=1.01"}
                                                    << QStringList{"173525 17R|2° Trimestre - Atividade Rural|0|2"}
                                                    << QList<int>{63};
        linha("173525 1,00 below") << r << nenhuma << QStringList{"5.2.47.2=1"} << nenhuma << sem;
        // The amount sits in the rural column, yet the position carries no activity: this code
        // looks at the sheet as a whole and not at one column.
        linha("173540 cooperative result in either column") << r << nenhuma << QStringList{"17.2.53.2=0.01"}
                                                            << QStringList{"173540 17R|2° Trimestre|0|2"} << QList<int>{64};
        // The base is the sum of both columns, 1 - 2 = -1. The next row raises column 1 to 2, the
        // sum becomes 0 and the code is silent although the rural column alone is still negative.
        linha("173545 research with a negative base")
            << r << nenhuma << QStringList{"17.2.65.1=1", "17.2.65.2=-2", "17.2.57.2=0.01"}
            << QStringList{"173545 17R|2° Trimestre|0|2"} << QList<int>{65};
        linha("173545 both columns together not negative")
            << r << nenhuma << QStringList{"17.2.65.1=2", "17.2.65.2=-2", "17.2.57.2=0.01"} << nenhuma << sem;
        linha("173548 depreciation with a negative base") << r << nenhuma << QStringList{"17.2.65.1=-1", "17.2.58.1=0.01"}
                                                          << QStringList{"173548 17R|2° Trimestre|0|2"} << QList<int>{66};
        linha("173550 general compensation above 30 % plus 1")
            << r << nenhuma << QStringList{"17.2.62.1=1000", "17.2.65.1=1000", "17.2.66.1=301.01"}
            << QStringList{"173550 17R|2° Trimestre - Atividade Geral|0|2"} << QList<int>{67};
        linha("173555 rural compensation above 30 % plus 1")
            << r << nenhuma << QStringList{"17.2.62.2=1000", "17.2.65.2=1000", "17.2.66.2=301.01"}
            << QStringList{"173555 17R|2° Trimestre - Atividade Rural|0|2"} << QList<int>{68};
        linha("173555 line 67 does not count")
            << r << nenhuma << QStringList{"17.2.62.2=1000", "17.2.65.2=1000", "17.2.66.2=301", "17.2.67.2=5"}
            << nenhuma << sem;
        linha("173570 activity 6622300") << r << QStringList{"Co_Atividade_Economica=6622300"}
                                         << QStringList{"17.2.71.1=100", "17.2.72.1=30.01"}
                                         << QStringList{"173570 17R|2° Trimestre - Atividade Geral|0|2"}
                                         << QList<int>{69};
        linha("173575 another activity") << r << QStringList{"Co_Atividade_Economica=2511000"}
                                         << QStringList{"17.2.72.1=0.01", "17.2.71.1=1"}
                                         << QStringList{"173575 17R|2° Trimestre - Atividade Geral|0|2"}
                                         << QList<int>{70};
        // Qualification 3 on the rural sheet takes the code of the general set, and its position
        // names no activity. A search by the 173 prefix would miss it.
        linha("170570 in the rural set, qualification 3") << r << QStringList{"In_Qualificacao_PJ=3"}
                                                          << QStringList{"17.2.71.1=100", "17.2.72.1=30.01"}
                                                          << QStringList{"170570 17R|2° Trimestre|0|2"} << QList<int>{69};
        linha("173090 rural line 43, quarter 2") << r << nenhuma << QStringList{"17.2.43.2=1"}
                                                 << QStringList{"173090 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        // One quarter raises three codes, two of them once per column. The lists are compared in
        // order, and 173090 is expected after 173120, so sorting the issues by code would break
        // this row.
        linha("173110 173120 173090 quarter 4 assessed on the year")
            << r << QStringList{"In_Trimestres_Apuracao_IR_CSLL=0001"} << QStringList{"17.4.43.1=1", "17.4.43.2=1"}
            << QStringList{"173110 17R|4° Trimestre - Atividade Geral|0|4", "173110 17R|4° Trimestre - Atividade Rural|0|4",
                           "173120 17R|4° Trimestre - Atividade Geral|0|4", "173120 17R|4° Trimestre - Atividade Rural|0|4",
                           "173090 17R|4° Trimestre - Atividade Rural|0|4"}
            << sem;
        linha("173100 general deductions above the contribution")
            << r << nenhuma << QStringList{"17.2.72.1=0.01", "17.2.71.1=1", "17.2.73.1=1.01"}
            << QStringList{"173100 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        // Column 1 is exactly equal, 1 against 1. The 5 in column 2 has no contribution to cover
        // it and still raises nothing, so this code does not examine that column.
        linha("173100 value column 2 does not count") << r << nenhuma
                                                      << QStringList{"17.2.71.1=1", "17.2.73.1=1", "17.2.73.2=5"}
                                                      << nenhuma << sem;
        // Both bases are zero here. The general base gives 173130, while a rural base of zero
        // raises neither 173150 nor 173160.
        linha("173130 rural compensation above the general base")
            << r << nenhuma << QStringList{"17.2.64.1=0.01"}
            << QStringList{"173130 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        linha("173140 rural compensation with a negative general base")
            << r << nenhuma << QStringList{"17.2.62.1=-1", "17.2.64.1=0.01", "17.2.62.2=-1"}
            << QStringList{"173140 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        // The limit is the size of the rural loss: 1.01 against 1. The general base of 10 is
        // ample, so 173130 stays silent.
        linha("173150 rural compensation above the rural negative base")
            << r << nenhuma << QStringList{"17.2.62.1=10", "17.2.62.2=-1", "17.2.64.1=1.01"}
            << QStringList{"173150 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        linha("173160 rural compensation with a positive rural base")
            << r << nenhuma << QStringList{"17.2.62.1=10", "17.2.62.2=1", "17.2.64.1=1"}
            << QStringList{"173160 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        linha("173210 general compensation above the rural base")
            << r << nenhuma << QStringList{"17.2.63.2=0.01"}
            << QStringList{"173210 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        linha("173220 general compensation with a negative rural base")
            << r << nenhuma << QStringList{"17.2.62.2=-1", "17.2.63.2=0.01"}
            << QStringList{"173220 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        linha("173230 general compensation above the general negative base")
            << r << nenhuma << QStringList{"17.2.62.1=-1", "17.2.62.2=5", "17.2.63.2=1.01"}
            << QStringList{"173230 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        linha("173240 general compensation with a positive general base")
            << r << nenhuma << QStringList{"17.2.62.1=1", "17.2.62.2=5", "17.2.63.2=1"}
            << QStringList{"173240 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        linha("173060 to 173095 lines the rural activity cannot hold")
            << r << nenhuma << QStringList{"17.3.7.2=1", "17.3.8.2=1", "17.3.16.2=1", "17.3.23.2=1", "17.3.47.2=1",
                                           "17.3.9.2=1"}
            << QStringList{"173060 17R|3° Trimestre - Atividade Rural - Linha 07|7|3",
                           "173070 17R|3° Trimestre - Atividade Rural - Linha 08|8|3",
                           "173080 17R|3° Trimestre - Atividade Rural - Linha 16|16|3",
                           "173085 17R|3° Trimestre - Atividade Rural - Linha 23|23|3",
                           "173095 17R|3° Trimestre - Atividade Rural - Linha 47|47|3"}
            << sem;
        // Line 65 at zero with a positive compensation: the rural set only.
        linha("173170 general base of zero") << r << nenhuma << QStringList{"17.2.66.1=1"}
                                             << QStringList{"173170 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        linha("173180 general negative base") << r << nenhuma << QStringList{"17.2.65.1=-1", "17.2.67.1=1"}
                                              << QStringList{"173180 17R|2° Trimestre - Atividade Geral|0|2"} << sem;
        linha("173250 rural base of zero") << r << nenhuma << QStringList{"17.2.67.2=1"}
                                           << QStringList{"173250 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        linha("173260 rural negative base") << r << nenhuma << QStringList{"17.2.65.2=-1", "17.2.66.2=1"}
                                            << QStringList{"173260 17R|2° Trimestre - Atividade Rural|0|2"} << sem;
        // ---- Sheet 57, once per run
        linha("570270 570280 general") << g << nenhuma << QStringList{"17.1.79.1=1", "17.3.80.1=1", "17.2.77.1=1"}
                                       << QStringList{"570270 57||0|-", "570280 57||0|-"} << sem;
        linha("570270 with a paying source") << g << nenhuma << QStringList{"17.1.79.1=1", "57=2"} << nenhuma << sem;
        linha("570280 rural, either column") << r << nenhuma << QStringList{"17.1.78.2=1"} << QStringList{"570280 57||0|-"}
                                             << sem;
        linha("570280 with a public body") << r << nenhuma << QStringList{"17.1.78.2=1", "57=1"} << nenhuma << sem;
    }

    // Each code fires with its sheet, position, line and quarter, and its
    // fiscal flag; the smallest change silences it.
    void codes()
    {
        QFETCH(bool, rural);
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, esperadas);
        QFETCH(QList<int>, fiscais);
        Abre(rural, respostas);
        Define_Valores(valores);
        Verifica();
        // Sheet 57 is read second, so its issues stand after those of sheet 17 in the expected
        // lists. Reading both also catches an unexpected code on either sheet.
        QStringList achadas = Pendencias_Da_Ficha(rural ? QStringLiteral("17R") : QStringLiteral("17")) + Pendencias_Da_Ficha(QStringLiteral("57"));
        QCOMPARE(achadas, esperadas);
        // A general code and its rural counterpart share a flag, as 170530 and 173520 do with 62.
        // The flag alone cannot tell them apart, which is why the issues are compared as well.
        QCOMPARE(Posicoes_Marcadas(VarPublica::Parametro_Fiscal, 60, 70), fiscais);
    }

    void rows_only_for_quarter_4_give_one_pass()
    {
        Abre(false);
        // The rows of quarters 1 to 3 go before any amount is written, so the check finds a single
        // row. Its issue must appear once and carry quarter 4, taken from the row and not from its
        // place in the result.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_CSLL_LUCRO_REAL WHERE In_Declaracao = ? AND In_Trimestre <> 4"),
                               {chave}));
        Define_Valores({"17.4.53.1=1"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("17"), QStringList{"170540 17|4° Trimestre|0|4"});
    }

    void late_start_of_the_period_data()
    {
        QTest::addColumn<bool>("rural");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("from 1 January") << false << QStringList{} << QStringList{};
        // The date is day then month, so 0102 is 1 February. Compensation is filled in all four
        // quarters, but only the first one assessed is reported.
        QTest::newRow("quarterly, from 1 February") << false << QStringList{"Da_Periodo_Inicial=0102"}
                                                    << QStringList{"170300 17|1° Trimestre|0|1"};
        // The answer 1000 marks quarter 1 as arbitrated, so the first quarter left for this sheet
        // is the second and the issue moves there.
        QTest::newRow("quarterly, first quarter arbitrated")
            << false << QStringList{"Da_Periodo_Inicial=0102", "In_Trimestres_Arbitramento=1000"}
            << QStringList{"170300 17|2° Trimestre|0|2"};
        // Annual assessment reports all four quarters, each with a blank position; only the last
        // field tells them apart.
        QTest::newRow("annual, every quarter present")
            << false << QStringList{"Da_Periodo_Inicial=0102", "In_Forma_Apuracao=1"}
            << QStringList{"170300 17||0|1", "170300 17||0|2", "170300 17||0|3", "170300 17||0|4"};
        QTest::newRow("rural, from 1 February") << true << QStringList{"Da_Periodo_Inicial=0102"}
                                                << QStringList{"173190 17R|1° Trimestre - Atividade Geral|0|1",
                                                               "173270 17R|1° Trimestre - Atividade Rural|0|1"};
        QTest::newRow("rural, from 1 January") << true << QStringList{} << QStringList{};
    }

    // The year fills the text; the position is the label alone.
    void late_start_of_the_period()
    {
        QFETCH(bool, rural);
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, esperadas);
        Abre(rural, respostas);
        for (int trimestre = 1; trimestre <= 4; ++trimestre)
            Define_Valores({QStringLiteral("17.%1.66.1=1").arg(trimestre), QStringLiteral("17.%1.67.2=1").arg(trimestre)});
        Verifica();
        QStringList achadas;
        for (const QString &p : Pendencias_Da_Ficha(rural ? QStringLiteral("17R") : QStringLiteral("17")))
            if (p.startsWith(u"170300") || p.startsWith(u"173190") || p.startsWith(u"173270"))
                achadas << p;
        QCOMPARE(achadas, esperadas);
        // The first six characters of an expected entry are its code, which is the key Texto
        // searches by.
        if (!esperadas.isEmpty())
            QVERIFY(Texto(esperadas[0].left(6)).contains(u"2010"));
    }

    // Every position of the value flags 33 to 132 against its line, value
    // column and the way it is marked.
    void transports_and_their_value_flags_data()
    {
        QTest::addColumn<bool>("rural");
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<bool>("abaixo");
        QTest::newRow("general, lines below") << false << "2" << true;
        QTest::newRow("general, lines above") << false << "2" << false;
        QTest::newRow("rural, lines below") << true << "1" << true;
        QTest::newRow("rural, lines above") << true << "1" << false;
    }

    void transports_and_their_value_flags()
    {
        QFETCH(bool, rural);
        QFETCH(QString, qualificacao);
        QFETCH(bool, abaixo);
        Abre(rural, {"In_Qualificacao_PJ=" + qualificacao});
        const QString ficha = rural ? QStringLiteral("17R") : QStringLiteral("17");
        const int colunas = rural ? 2 : 1;
        // Every line a transport may reach, in quarter 3; the stored line one
        // ten-thousandth below or above it.
        QList<int> linhas{1, 2, 63, 64, 69};
        for (int n = 7; n <= 56; ++n)
            if (n < 35 || n > 37)
                linhas << n;
        for (int i = 0; i < linhas.size(); ++i) {
            const int slot = i + 1;   // a slot of its own for each line
            // The row with quarter 0 and column 0 describes the slot: its last value is the line
            // number the slot feeds, not an amount.
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, 0, 0, ?)"),
                                   {chave, ficha, slot, linhas[i]}));
            for (int coluna = 1; coluna <= colunas; ++coluna) {
                // The amount row shares the slot number with the description above, which is how
                // 10 in quarter 3 reaches the right line and column.
                QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, 3, ?, 10)"),
                                       {chave, ficha, slot, coluna}));
                // A difference of 0.0001 must be enough, so these comparisons have no tolerance
                // and work to four decimals.
                Define_Linha(17, linhas[i], 3, coluna, abaixo ? 9.9999 : 10.0001);
            }
        }
        Verifica();
        // The flags the formulas give.
        QSet<int> esperadas;
        // Qualification 2 does not compare these four lines, although transports exist for them.
        // Their flags must stay clear, and the record count below leaves them out too.
        const QList<int> pulo = qualificacao == u"2" ? QList<int>{32, 33, 54, 55} : QList<int>{};
        for (int coluna = 1; coluna <= colunas; ++coluna) {
            const int ate1 = rural ? 33 : 34;
            const int ate2 = rural ? 55 : 56;
            for (int n = 7; n <= ate1; ++n)
                if (!pulo.contains(n))
                    esperadas << 37 + (coluna - 1) + 2 * (n - 7);
            for (int n = 38; n <= ate2; ++n)
                if (!pulo.contains(n))
                    esperadas << 92 + (coluna - 1) + 2 * (n - 38);
            if (abaixo)
                esperadas << 32 + coluna;          // line 1
            if (abaixo || rural)
                esperadas << 34 + coluna;          // line 2
        }
        if (!rural)
            esperadas << 131;                      // line 69 on any difference
        else if (abaixo)
            esperadas << 131 << 132;               // line 69 of each column, below
        else
            esperadas << 129 << 130;               // lines 63 c2 and 64 c1, above
        const QList<int> marcadas = Posicoes_Marcadas(VarPublica::Parametro_Valor, 33, 132);
        // Compared as sets because the expected flags are gathered by column and block, not in
        // ascending order.
        QCOMPARE(QSet<int>(marcadas.cbegin(), marcadas.cend()), esperadas);
        // Every compared line records 001430 under its activity with the line.
        const QStringList registradas = Pendencias_Da_Ficha(ficha, true);
        int esperadasRegistros = 0;
        if (!rural)
            esperadasRegistros = 1 + 2 + (34 - 7 + 1 - 2) + (56 - 38 + 1 - 2);
        else
            esperadasRegistros = 4 + 2 * (2 + 27 + 18);
        QCOMPARE(registradas.size(), esperadasRegistros);
        QCOMPARE(registradas.first(), rural ? QStringLiteral("001430 17R|3° Trimestre - Atividade Geral - Linha 64|64|3")
                                            : QStringLiteral("001430 17|3° Trimestre - Linha 69|69|3"));
    }

    void qualification_1_never_compares_lines_34_and_56()
    {
        Abre(false);
        Define_Valores({"17.2.34.1=5", "17.2.56.1=5", "17.2.33.1=5"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("17", true), QStringList{"001430 17|2° Trimestre - Linha 33|33|2"});
    }
};

// Runs without a GUI application, so no display is needed. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_LimLegal_Ficha_17)
#include "tst_LimLegal_Ficha_17.moc"
