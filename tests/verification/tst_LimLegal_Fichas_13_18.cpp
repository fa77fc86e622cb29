/*
 * Drives the checks of sheets 13, 14, 15 and 18 on a declaration kept in a database and compares
 * what they leave behind: messages in ERRO_PENDENCIA and marked positions in two global parameter
 * strings. A test opens a Cenario, which zeroes the four sheets and writes the base, then changes
 * a few values or transports, calls Verifica and compares exact, ordered lists. The larger tables
 * share one set of columns and one runner. Messages and marks are shared state that can outlast a
 * run, so a test that runs the checks twice has to clear whatever the first run would add to the
 * second.
 */
#include "LimLegal_Teste.h"

#include <QRegularExpression>

// The declarations the checks of sheets 13, 14, 15 and 18 run over: each a
// fixture of answers, the sheets enabled by them, and a base of values that
// keeps every check quiet until a case changes one.
struct Cenario
{
    // Answers as "name=value", or a bare name such as In_Refis. A case appends its own answers
    // after these, and several cases repeat a name to replace the scenario's answer, so the order
    // of the list matters.
    QStringList respostas;
    // Cells the base does not name are zero in sheets 13, 14, 15 and 18. A prefix "T" on the
    // sheet, as in "T13.2.21=1", sets the transported amount a line is compared with, and "34="
    // and "57=" take no quarter or line.
    QStringList base;      // "sheet.quarter.line=value" (or "sheet.quarter.line.column=value")
};

// Form 2 (presumed profit), every quarter presumed: sheets 14A and 18A.
const Cenario Presumido_14A{{"In_Forma_Tributacao=2", "In_Trimestres_Presumido=1111"},
                            {"14.1.25=1000", "14.2.25=1000", "14.3.25=1000", "14.4.25=1000"}};
// The same with the incentives under Refis: sheets 13, 14B and 18A. Line 62
// and line 61 hold the tax and what the exemption and reduction allow.
const Cenario Presumido_14B{
    {"In_Forma_Tributacao=2", "In_Trimestres_Presumido=1111", "In_Refis", "In_Isencao_Reducao"},
    {"14.1.25=1000", "14.2.25=1000", "14.3.25=1000", "14.4.25=1000", "14.1.62=1000", "14.2.62=1000", "14.3.62=1000",
     "14.4.62=1000", "14.1.61=1000", "14.2.61=1000", "14.3.61=1000", "14.4.61=1000", "13.1.1=1"}};
// Form 3 (arbitrated profit), every quarter arbitrated: sheets 15 and 18A.
const Cenario Arbitrado_15{{"In_Forma_Tributacao=3", "In_Trimestres_Arbitramento=1111"},
                           {"15.1.25=1000", "15.2.25=1000", "15.3.25=1000", "15.4.25=1000"}};
// An immune entity assessed by quarter: sheet 18B.
const Cenario Imune_18B{{"In_Forma_Tributacao=6", "In_Forma_Apuracao=2"}, {}};

// Lets a Cenario travel through QVariant, which the data columns and QFETCH need. It has to follow
// the complete type and stand at namespace scope.
Q_DECLARE_METATYPE(Cenario)

class tst_LimLegal_Fichas_13_18 : public LimLegal_Teste
{
    Q_OBJECT

    void Abre(const Cenario &cenario, const QStringList &respostas = {})
    {
        // The case's answers come last: with "In_Forma_Tributacao=2" in the scenario and
        // "In_Forma_Tributacao=5" in the case, the declaration is meant to open as form 5.
        Abre_Declaracao(cenario.respostas + respostas);
        // The four sheets are emptied before the base is written. In the opposite order the base
        // would be wiped, and the checks for a missing base would fire in cases that expect
        // silence.
        for (int ficha : {13, 14, 15, 18})
            Zera_Ficha(ficha);
        Define_Valores(cenario.base);
    }

    // Positions marked by the consistency checks. The cases below expect 48 to 56 from sheet 14,
    // 57 to 59 from sheet 15 and 71 to 75 from sheet 18.
    static QList<int> Fiscais()
    {
        // A mark outside these two ranges does not show up here. A new check that marks another
        // position needs the range widened, or its cases will pass without seeing the mark.
        return Posicoes_Marcadas(VarPublica::Parametro_Fiscal, 48, 59)
               + Posicoes_Marcadas(VarPublica::Parametro_Fiscal, 71, 75);
    }

    // Positions marked by the comparisons with transported amounts, held in a different string
    // from the ones above. The tests expect 20 to 27 from sheet 14, 28 and 30 from sheet 15, and
    // 133 to 147 from sheet 18.
    static QList<int> Valores()
    {
        // The ranges are joined in ascending order, which the tests that look at the first and
        // last marked position rely on.
        return Posicoes_Marcadas(VarPublica::Parametro_Valor, 20, 30)
               + Posicoes_Marcadas(VarPublica::Parametro_Valor, 133, 147);
    }

    // Sheet 13 takes a layout variant from its description.
    static void Muda_Variante_13(const QString &descricao)
    {
        // Edits the global list in place, hence the reference: field 1 is compared with the sheet
        // number and field 5 receives the description. It is called after Abre, once the
        // declaration is open.
        for (auto &entrada : VarPublica::Fichas_Declaracao)
            if (entrada[1] == u"13")
                entrada[5] = descricao;
    }

    // Names and types here must match the QFETCH calls in Executa_Caso, and each row has to supply
    // all six values in this order. A table that leaves out a column stops at the fetch, not at a
    // comparison.
    void Tabela_De_Casos()
    {
        QTest::addColumn<Cenario>("cenario");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("esperadas");
        // The complete list of marked positions a case expects, so an empty list asserts that
        // nothing in the ranges of Fiscais was marked.
        QTest::addColumn<QList<int>>("fiscais");
    }

    // Not a slot, so Qt Test does not run it as a test of its own; the slots that own a table call
    // it and it fetches from their current row. A failed comparison returns from this method only,
    // so it should stay the last statement of its callers.
    void Executa_Caso()
    {
        QFETCH(Cenario, cenario);
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, valores);
        QFETCH(QString, ficha);
        QFETCH(QStringList, esperadas);
        QFETCH(QList<int>, fiscais);
        Abre(cenario, respostas);
        // Written after the base, so that a case can take a base value away: "14.2.25=0" replaces
        // the 1000 of quarter 2 and leaves the other three quarters quiet.
        Define_Valores(valores);
        Verifica();
        // Compares the messages of one sheet, in order. Messages that the same values raise on
        // other sheets are not looked at, which is what lets a withholding case ask for sheet 57
        // alone.
        QCOMPARE(Pendencias_Da_Ficha(ficha), esperadas);
        // Unlike the messages, the marks are compared for all the sheets together, so a side
        // effect on another sheet's position fails the case.
        QCOMPARE(Fiscais(), fiscais);
    }

private slots:
    // Qt Test calls init and cleanup around each row of a table, not just around each function, so
    // every row starts from a newly prepared state.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // ---- Sheet 13 ------------------------------------------------------------------------

    void sheet_13_without_any_value_is_an_error_once()
    {
        Abre(Presumido_14B);
        // Takes away the single value the base gives sheet 13, which leaves it enabled but empty.
        Define_Valores({"13.1.1=0"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("13"), QStringList{"130020 13||0|-"});
        QSqlQuery q(Banco::db());
        // The text compared above does not show what kind of message was recorded, so the kind is
        // read from the table itself; this test expects 2 for an error.
        QVERIFY(Banco::Executa(QStringLiteral("SELECT In_Mensagem FROM ERRO_PENDENCIA WHERE Nu_Mensagem = '130020'"), {},
                               &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2"));
    }

    void sheet_13_one_value_anywhere_is_enough_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("line 1 of quarter 1") << "13.1.1=0.01";
        // A negative amount fills the sheet too: the check looks for a value different from zero,
        // not for a positive one.
        QTest::newRow("line 73 of quarter 4") << "13.4.73=-0.01";
        QTest::newRow("line 40 of quarter 3") << "13.3.40=5";
    }

    void sheet_13_one_value_anywhere_is_enough()
    {
        QFETCH(QString, valor);
        Abre(Presumido_14B);
        Define_Valores({"13.1.1=0", valor});
        Verifica();
        // Looks for the absence of this one code in all the messages, because the values of some
        // rows may well raise others, such as differences from a transport.
        QVERIFY(!Pendencias().join(u' ').contains(u"130020"));
    }

    // A value in another value column is not one the sheet is filled with.
    void sheet_13_reads_value_column_1()
    {
        Abre(Presumido_14B);
        // The fourth part of the key is the value column. The 5 goes to column 2 of quarter 2, so
        // column 1 stays empty throughout the sheet and the message is still expected.
        Define_Valores({"13.1.1=0", "13.2.1.2=5"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("13"), QStringList{"130020 13||0|-"});
    }

    void sheet_13_each_quarter()
    {
        Abre(Presumido_14B);
        Define_Valores({"13.2.21=1", "T13.2.21=1", "13.3.13=4", "T13.3.5=2"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("13"), QStringList{"130010 13|2° Trimestre|0|2"});
        QCOMPARE(Pendencias_Da_Ficha("13", true), (QStringList{"001430 13|3° Trimestre - Linha 05|5|3",
                                                     "001430 13|3° Trimestre - Linha 13|13|3"}));
    }

    void sheet_13_of_another_variant_is_only_checked_for_values()
    {
        Abre(Presumido_14B);
        Muda_Variante_13(QStringLiteral("Ficha 13X - Receitas Incentivadas"));
        // Under the usual layout these two values raise 130010 in quarter 2 and a difference in
        // quarter 3, as in the test above. Here both have to stay silent.
        Define_Valores({"13.2.21=1", "13.3.13=4"});
        Verifica();
        // The leading space and the bar tie the match to the sheet field, so both kinds of sheet
        // 13 message are caught and those of other sheets are not.
        QVERIFY(Pendencias().filter(u" 13|").isEmpty());

        // Emptying the sheet shows that the layout does not switch off the check for values:
        // 130020 is expected just as under the usual one.
        Define_Valores({"13.2.21=0", "13.3.13=0", "13.1.1=0"});
        // Messages stay in the table until deleted. Clearing them makes sure that what is read
        // next was recorded by the second run.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("13"), QStringList{"130020 13||0|-"});
    }

    // An annual declaration walks sheet 13 from quarter 4 only.
    void sheet_13_annual_walks_quarter_4()
    {
        Abre(Presumido_14B, {"In_Forma_Apuracao=1"});
        // Quarters 2 and 4 both hold the value that raises 130010, but only quarter 4 may report
        // it. The label is empty in an annual declaration, while the last field still carries the
        // 4.
        Define_Valores({"13.1.1=0", "13.2.21=1", "13.4.21=1"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("13"), QStringList{"130010 13||0|4"});
    }

    // ---- Sheet 14 ------------------------------------------------------------------------

    void sheet_14_codes_data()
    {
        Tabela_De_Casos();
        const Cenario a = Presumido_14A;
        const Cenario b = Presumido_14B;
        // Typed empty lists are needed because a row takes the type of each value streamed into
        // it; a bare pair of braces has no type to deduce. The plain "14A" is accepted because Qt
        // Test turns a character literal into a QString.
        const QStringList nenhuma;
        const QList<int> sem;
        // The return type is spelled out as a reference so that the values streamed after the call
        // reach the row that Qt Test has registered.
        auto linha = [](const char *nome) -> QTestData & { return QTest::newRow(nome); };
        linha("140040 no base") << a << nenhuma << QStringList{"14.2.25=0"} << "14A"
                                << QStringList{"140040 14A|2° Trimestre|0|2"} << sem;
        linha("140040 line 24 is a base") << a << nenhuma << QStringList{"14.2.25=0", "14.2.24=0.01"} << "14A"
                                          << nenhuma << sem;
        linha("141040 no base") << b << nenhuma << QStringList{"14.3.25=0"} << "14B"
                                << QStringList{"141040 14B|3° Trimestre|0|3"} << sem;
        linha("140060 deductions above the tax") << a << nenhuma << QStringList{"14.2.29=0.01"} << "14A"
                                                 << QStringList{"140060 14A|2° Trimestre|0|2"} << sem;
        linha("140060 equal") << a << nenhuma << QStringList{"14.2.29=0.01", "14.2.26=0.01"} << "14A" << nenhuma << sem;
        linha("141060 deductions above the tax") << b << nenhuma << QStringList{"14.2.72=1000.01"} << "14B"
                                                 << QStringList{"141060 14B|2° Trimestre|0|2"} << sem;
        linha("141060 equal") << b << nenhuma << QStringList{"14.2.72=1000"} << "14B" << nenhuma << sem;
        linha("140050 first quarter of the period") << a << nenhuma << QStringList{"14.1.28=1"} << "14A"
                                                    << QStringList{"140050 14A|1° Trimestre|0|1"} << sem;
        linha("140050 another quarter") << a << nenhuma << QStringList{"14.2.28=1"} << "14A" << nenhuma << sem;
        linha("140050 the period from quarter 2") << a << QStringList{"In_Trimestres_Periodo=0111"}
                                                  << QStringList{"14.2.28=1"} << "14A"
                                                  << QStringList{"140050 14A|2° Trimestre|0|2"} << sem;
        linha("140050 a blank period mask has no first quarter")
            << a << QStringList{"In_Trimestres_Periodo="} << QStringList{"14.1.28=1"} << "14A" << nenhuma << sem;
        // The mask may be shorter than four characters. In "01" the first 1 stands in the second
        // place, so quarter 2 opens the period.
        linha("140050 a short period mask") << a << QStringList{"In_Trimestres_Periodo=01"} << QStringList{"14.2.28=1"}
                                            << "14A" << QStringList{"140050 14A|2° Trimestre|0|2"} << sem;
        linha("141050 first quarter of the period") << b << nenhuma << QStringList{"14.1.64=1"} << "14B"
                                                    << QStringList{"141050 14B|1° Trimestre|0|1"} << sem;
        linha("140055 two quarters") << a << nenhuma << QStringList{"14.1.28=1", "14.3.28=1"} << "14A"
                                     << QStringList{"140055 14A||0|-", "140050 14A|1° Trimestre|0|1"} << sem;
        linha("141055 two quarters") << b << nenhuma << QStringList{"14.2.64=1", "14.4.64=1"} << "14B"
                                     << QStringList{"141055 14B||0|-"} << sem;
        linha("141070 reduction without a computed one") << b << nenhuma << QStringList{"14.2.61=0", "14.2.66=0.01"}
                                                         << "14B"
                                                         << QStringList{"141070 14B|2° Trimestre|0|2",
                                                                        "141560 14B|2° Trimestre|0|2"}
                                                         << QList<int>{54};
        linha("141070 with a computed one") << b << nenhuma << QStringList{"14.2.66=0.01"} << "14B" << nenhuma << sem;
        linha("141043 141047 taxes below their transports with sheet 13")
            << b << nenhuma << QStringList{"13.2.48=1", "T14B.2.62=1000.01", "T14B.2.63=0.01"} << "14B"
            << QStringList{"141043 14B|2° Trimestre|0|2", "141047 14B|2° Trimestre|0|2"} << sem;
        linha("141043 without sheet 13's bases") << b << nenhuma << QStringList{"13.2.47=1", "T14B.2.62=1000.01"}
                                                 << "14B" << nenhuma << sem;
        linha("141510 other revenue below sheet 13's") << b << nenhuma << QStringList{"13.2.70=0.01"} << "14B"
                                                       << QStringList{"141510 14B|2° Trimestre|0|2"} << QList<int>{48};
        linha("141510 equal") << b << nenhuma << QStringList{"13.2.70=0.01", "14.2.14=0.01"} << "14B" << nenhuma << sem;
        linha("140530 exclusion above the financial revenue") << a << nenhuma << QStringList{"14.2.22=0.01"} << "14A"
                                                              << QStringList{"140530 14A|2° Trimestre|0|2"}
                                                              << QList<int>{50};
        linha("140530 equal") << a << nenhuma << QStringList{"14.2.22=0.01", "14.2.19=0.01"} << "14A" << nenhuma << sem;
        linha("141530") << b << nenhuma << QStringList{"14.2.22=0.01"} << "14B"
                        << QStringList{"141530 14B|2° Trimestre|0|2"} << QList<int>{50};
        linha("140540 cooperative result") << a << nenhuma << QStringList{"14.2.23=0.01"} << "14A"
                                           << QStringList{"140540 14A|2° Trimestre|0|2"} << QList<int>{51};
        // The same 0.01 as in the case before. The legal nature alone turns the message off,
        // without regard to the amount.
        linha("140540 of a cooperative") << a << QStringList{"Co_Natureza_Juridica=2143"} << QStringList{"14.2.23=0.01"}
                                         << "14A" << nenhuma << sem;
        linha("141540 cooperative result") << b << nenhuma << QStringList{"14.2.23=0.01"} << "14B"
                                           << QStringList{"141540 14B|2° Trimestre|0|2"} << QList<int>{51};
        linha("141540 of a cooperative") << b << QStringList{"Co_Natureza_Juridica=2143"} << QStringList{"14.2.23=0.01"}
                                         << "14B" << nenhuma << sem;
        linha("141545 exemption above lines 62 and 63 plus 1")
            << b << nenhuma << QStringList{"14.2.64=5", "14.2.65=1001.01"} << "14B"
            << QStringList{"141545 14B|2° Trimestre|0|2"} << QList<int>{52};
        linha("141545 at the limit") << b << nenhuma << QStringList{"14.2.64=5", "14.2.65=1001"} << "14B" << nenhuma
                                     << sem;
        // A reduction above what the tax leaves is also above the tax itself (141060).
        linha("141550 reduction above what is left") << b << QStringList{}
                                                     << QStringList{"14.2.61=5000", "14.2.64=500", "14.2.66=1501.01"}
                                                     << "14B"
                                                     << QStringList{"141060 14B|2° Trimestre|0|2",
                                                                    "141550 14B|2° Trimestre|0|2"}
                                                     << QList<int>{53};
        // At 1501 the rule with the tolerance is quiet, but 141060 has none and still finds the
        // reduction above the tax of 1000.
        linha("141550 at the limit") << b << nenhuma << QStringList{"14.2.61=5000", "14.2.64=500", "14.2.66=1501"}
                                     << "14B" << QStringList{"141060 14B|2° Trimestre|0|2"} << sem;
        linha("141560 reduction above the computed one") << b << nenhuma << QStringList{"14.2.61=0.5", "14.2.66=0.51"}
                                                         << "14B" << QStringList{"141560 14B|2° Trimestre|0|2"}
                                                         << QList<int>{54};
        linha("141560 equal") << b << nenhuma << QStringList{"14.2.61=0.5", "14.2.66=0.5"} << "14B" << nenhuma << sem;
        linha("141570 reinvestment above what is left") << b << nenhuma << QStringList{"14.2.63=500", "14.2.67=1000.01"}
                                                        << "14B" << QStringList{"141570 14B|2° Trimestre|0|2"}
                                                        << QList<int>{55};
        linha("141570 equal") << b << nenhuma << QStringList{"14.2.63=500", "14.2.67=1000"} << "14B" << nenhuma << sem;
        linha("140580 exclusion and negative adjustment") << a << nenhuma << QStringList{"14.2.20=-1"} << "14A"
                                                          << QStringList{"140580 14A|2° Trimestre|0|2"}
                                                          << QList<int>{56};
        linha("140580 equal") << a << nenhuma << QStringList{"14.2.20=-1", "14.2.19=1"} << "14A" << nenhuma << sem;
        linha("141580") << b << nenhuma << QStringList{"14.2.20=-1"} << "14B"
                        << QStringList{"141580 14B|2° Trimestre|0|2"} << QList<int>{56};
        linha("140520 foreign profits below sheet 34's") << a << nenhuma << QStringList{"14.3.16=10", "34=10.01"}
                                                         << "14A" << QStringList{"140520 14A||0|-"} << QList<int>{49};
        linha("140520 equal") << a << nenhuma << QStringList{"14.3.16=10", "14.4.16.2=0.01", "34=10.01"} << "14A"
                              << nenhuma << sem;
        linha("141520 foreign profits below sheet 34's") << b << nenhuma << QStringList{"34=0.01"} << "14B"
                                                         << QStringList{"141520 14B||0|-"} << QList<int>{49};
        linha("141520 not of form 2") << b << QStringList{"In_Forma_Tributacao=5"} << QStringList{"34=0.01"} << "14B"
                                      << nenhuma << sem;
        // Sheet 14 walks quarters 1 to 4 whatever the form of assessment.
        linha("an annual declaration walks every quarter") << a << QStringList{"In_Forma_Apuracao=1"}
                                                           << QStringList{"14.2.22=0.01"} << "14A"
                                                           << QStringList{"140530 14A||0|2"} << QList<int>{50};
    }

    void sheet_14_codes() { Executa_Caso(); }

    void sheet_14b_reinvestment_needs_an_incentive_answer_data()
    {
        QTest::addColumn<QString>("isencao");
        QTest::addColumn<QString>("exploracao");
        QTest::addColumn<bool>("registra");
        // The two answers are alternatives: either one switches the checks on, and the last row
        // shows that they need at least one.
        QTest::newRow("exemption and reduction") << "1" << "0" << true;
        QTest::newRow("exploration profit") << "0" << "1" << true;
        QTest::newRow("neither") << "0" << "0" << false;
    }

    void sheet_14b_reinvestment_needs_an_incentive_answer()
    {
        QFETCH(QString, isencao);
        QFETCH(QString, exploracao);
        QFETCH(bool, registra);
        Abre(Presumido_14B);
        // The sheet stays enabled: the run reads the answers as they stand.
        User_Types_Public::Declaracao_Corrente.In_Isencao_Reducao = isencao;
        User_Types_Public::Declaracao_Corrente.In_Lucro_Exploracao = exploracao;
        // Quarter 2 breaks the reinvestment rule and quarter 3 the computed reduction. The
        // expected list has 141570 before 141560 because the quarters are walked in order, not the
        // codes.
        Define_Valores({"14.2.63=500", "14.2.67=1000.01", "14.3.61=0.5", "14.3.66=0.51"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("14B"), registra ? (QStringList{"141570 14B|2° Trimestre|0|2", "141560 14B|3° Trimestre|0|3"})
                                           : QStringList{});
    }

    void sheet_14_withholding_once_under_sheet_57_data()
    {
        Tabela_De_Casos();
        const QList<int> sem;
        // Lines filled in quarters 1 and 3 give a single message. They also exceed the tax of
        // sheet 14, but that message belongs to sheet 14, adds no mark and so does not disturb the
        // case.
        QTest::newRow("14A line 29") << Presumido_14A << QStringList{} << QStringList{"14.1.29=1", "14.3.29=1"} << "57"
                                     << QStringList{"570190 57||0|-"} << sem;
        // The value given to "57" selects the kind of entry: 2 stands for a paying source and 1
        // for a public body. Each kind silences its own group of lines, so sheet 15 needs both
        // when both groups are filled.
        QTest::newRow("14A line 29 with a paying source") << Presumido_14A << QStringList{}
                                                          << QStringList{"14.1.29=1", "57=2"} << "57" << QStringList{}
                                                          << sem;
        QTest::newRow("14A lines 31 and 32") << Presumido_14A << QStringList{} << QStringList{"14.1.31=1", "14.2.32=1"}
                                             << "57" << QStringList{"570200 57||0|-"} << sem;
        QTest::newRow("14A line 32 with a public body") << Presumido_14A << QStringList{}
                                                        << QStringList{"14.2.32=1", "57=1"} << "57" << QStringList{}
                                                        << sem;
        QTest::newRow("14B lines 68, 70 and 71") << Presumido_14B << QStringList{}
                                                 << QStringList{"14.1.68=1", "14.4.70=1", "14.4.71=1"} << "57"
                                                 << QStringList{"570210 57||0|-", "570220 57||0|-"} << sem;
        QTest::newRow("15 lines 32, 34 and 35") << Arbitrado_15 << QStringList{}
                                                << QStringList{"15.1.32=1", "15.2.34=1", "15.3.35=1"} << "57"
                                                << QStringList{"570230 57||0|-", "570240 57||0|-"} << sem;
        QTest::newRow("15 with both kinds") << Arbitrado_15 << QStringList{}
                                            << QStringList{"15.1.32=1", "15.2.34=1", "57=1", "57=2"} << "57"
                                            << QStringList{} << sem;
        QTest::newRow("18A lines 32, 33, 30 and 31") << Presumido_14A << QStringList{}
                                                     << QStringList{"18.1.33=1", "18.2.30=1"} << "57"
                                                     << QStringList{"570290 57||0|-", "570300 57||0|-"} << sem;
        QTest::newRow("18A line 31 with a public body") << Presumido_14A << QStringList{}
                                                        << QStringList{"18.2.31=1", "57=1"} << "57" << QStringList{}
                                                        << sem;
        QTest::newRow("18B lines 8, 9, 6 and 7") << Imune_18B << QStringList{} << QStringList{"18.1.8=1", "18.4.7=1"}
                                                 << "57" << QStringList{"570310 57||0|-", "570320 57||0|-"} << sem;
        QTest::newRow("18B line 9 with a paying source") << Imune_18B << QStringList{}
                                                         << QStringList{"18.1.9=1", "57=2"} << "57" << QStringList{}
                                                         << sem;
    }

    void sheet_14_withholding_once_under_sheet_57() { Executa_Caso(); }

    // Lines 1, 3, 5, 7, 9, 62 and 63 mark their flags only when below their
    // transports, line 13 either way; the others no flag.
    void sheet_14_transports_and_value_flags_data()
    {
        // In these rows the name says where the declared line stands: "below" means less than its
        // transport. With 0 declared, 0.01 transported is below and -0.01 is above.
        QTest::addColumn<Cenario>("cenario");
        QTest::addColumn<int>("linha");
        QTest::addColumn<double>("transportado");
        QTest::addColumn<QList<int>>("valores");
        const Cenario a = Presumido_14A;
        const Cenario b = Presumido_14B;
        QTest::newRow("14A line 9 below") << a << 9 << 0.01 << QList<int>{24};
        QTest::newRow("14A line 9 above") << a << 9 << -0.01 << QList<int>{};
        QTest::newRow("14A line 26 below") << a << 26 << 0.01 << QList<int>{26};
        QTest::newRow("14A line 27 below") << a << 27 << 0.01 << QList<int>{27};
        QTest::newRow("14B line 1 below") << b << 1 << 0.01 << QList<int>{20};
        QTest::newRow("14B line 1 above") << b << 1 << -0.01 << QList<int>{};
        QTest::newRow("14B line 3 below") << b << 3 << 0.01 << QList<int>{21};
        QTest::newRow("14B line 5 below") << b << 5 << 0.01 << QList<int>{22};
        QTest::newRow("14B line 7 below") << b << 7 << 0.01 << QList<int>{23};
        QTest::newRow("14B line 9 below") << b << 9 << 0.01 << QList<int>{24};
        QTest::newRow("14B line 13 below") << b << 13 << 0.01 << QList<int>{25};
        QTest::newRow("14B line 13 above") << b << 13 << -0.01 << QList<int>{25};
        QTest::newRow("14B line 28 below") << b << 28 << 0.01 << QList<int>{};
        QTest::newRow("14B line 31 below") << b << 31 << 0.01 << QList<int>{};
        QTest::newRow("14B line 62 below") << b << 62 << 1000.01 << QList<int>{26};
        QTest::newRow("14B line 62 above") << b << 62 << 999.99 << QList<int>{};
        QTest::newRow("14B line 63 below") << b << 63 << 0.01 << QList<int>{27};
    }

    void sheet_14_transports_and_value_flags()
    {
        QFETCH(Cenario, cenario);
        QFETCH(int, linha);
        QFETCH(double, transportado);
        QFETCH(QList<int>, valores);
        Abre(cenario);
        // The same line numbers exist in both variants, so the sheet the scenario has enabled is
        // looked up rather than stored in the table.
        const QString ficha = LimLegal::Obtem_Variante_Ficha(QStringLiteral("14"));
        if (ficha == u"14B")   // the base's line 62 as transported
            for (int trimestre = 1; trimestre <= 4; ++trimestre)
                Define_Transporte(ficha, 62, trimestre, 1, 1000);
        Define_Transporte(ficha, linha, 2, 1, transportado);
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha(ficha, true),
                 QStringList{QStringLiteral("001430 %1|2° Trimestre - Linha %2|%3|2")
                                 .arg(ficha, QStringLiteral("%1").arg(linha, 2, 10, QLatin1Char('0')))
                                 .arg(linha)});
        QCOMPARE(Valores(), valores);
    }

    // Every line of 14B compared with its transport, in the order the checks run.
    void sheet_14b_transported_lines_in_order()
    {
        Abre(Presumido_14B);
        // Clears what the base put in quarters 1, 3 and 4, so that every difference found comes
        // from quarter 2.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_LUCRO_PRESUMIDO SET Linha_62 = 0, Linha_61 = 0, "
                                              "Linha_25 = 0 WHERE In_Declaracao = ? AND In_Trimestre <> 2"),
                               {chave}));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_LUCRO_PRESUMIDO SET %1 WHERE In_Declaracao = ? "
                                              "AND In_Trimestre = 2")
                                   .arg([] {
                                       QStringList campos;
                                       for (int linha = 1; linha <= 72; ++linha)
                                           campos << QStringLiteral("Linha_%1 = %2")
                                                         .arg(linha, 2, 10, QLatin1Char('0'))
                                                         .arg(linha);
                                       return campos.join(u',');
                                   }()),
                               {chave}, &q));
        Verifica();
        QList<int> linhas;
        for (const QString &p : Pendencias_Da_Ficha("14B", true)) {
            // A message from another quarter would corrupt the list of lines, so the test stops
            // and shows its text.
            QVERIFY2(p.endsWith(u"|2"), qPrintable(p));
            linhas << p.section(u'|', 2, 2).toInt();
        }
        QList<int> esperadas{1, 3, 5, 7, 9, 13};
        // The start of each group runs 26, 31 and so on to 56, and the three lines after it are
        // compared first: 27, 28, 29, then 32, 33, 34. The seven starting lines themselves come at
        // the very end, after 62 and 63.
        for (int grupo = 26; grupo <= 56; grupo += 5)
            esperadas << grupo + 1 << grupo + 2 << grupo + 3;
        esperadas << 62 << 63 << 26 << 31 << 36 << 41 << 46 << 51 << 56;
        QCOMPARE(linhas, esperadas);
        QCOMPARE(Valores(), QList<int>{25});   // every line above its transport: only line 13 marks
    }

    // ---- Sheet 15 ------------------------------------------------------------------------

    void sheet_15_codes_data()
    {
        Tabela_De_Casos();
        const Cenario c = Arbitrado_15;
        const QStringList nenhuma;
        const QList<int> sem;
        auto linha = [](const char *nome) -> QTestData & { return QTest::newRow(nome); };
        linha("150040 lines 23 to 27 zero") << c << nenhuma << QStringList{"15.2.25=0"} << "15"
                                            << QStringList{"150040 15|2° Trimestre|0|2"} << sem;
        linha("150040 line 23") << c << nenhuma << QStringList{"15.2.25=0", "15.2.23=-0.01"} << "15" << nenhuma << sem;
        linha("150060 deductions above the tax") << c << nenhuma << QStringList{"15.2.36=0.01"} << "15"
                                                 << QStringList{"150060 15|2° Trimestre|0|2"} << sem;
        linha("150060 equal") << c << nenhuma << QStringList{"15.2.36=0.01", "15.2.30=0.01"} << "15" << nenhuma << sem;
        linha("150070 cost above the revenue") << c << nenhuma << QStringList{"15.2.27=0.01"} << "15"
                                               << QStringList{"150070 15|2° Trimestre|0|2"} << sem;
        linha("150070 equal") << c << nenhuma << QStringList{"15.2.27=0.01", "15.2.26=0.01"} << "15" << nenhuma << sem;
        linha("150050 first quarter") << c << nenhuma << QStringList{"15.1.31=1"} << "15"
                                      << QStringList{"150050 15|1° Trimestre|0|1"} << sem;
        linha("150050 another quarter") << c << nenhuma << QStringList{"15.4.31=1"} << "15" << nenhuma << sem;
        // The amounts differ, 1 and 2, which shows that the rule counts filled quarters and not
        // equal values. As on sheet 14, the message for the sheet comes before the one for quarter
        // 1.
        linha("150055 two quarters") << c << nenhuma << QStringList{"15.1.31=1", "15.4.31=2"} << "15"
                                     << QStringList{"150055 15||0|-", "150050 15|1° Trimestre|0|1"} << sem;
        linha("150530 exclusion above the financial revenue") << c << nenhuma << QStringList{"15.2.24=0.01"} << "15"
                                                              << QStringList{"150530 15|2° Trimestre|0|2"}
                                                              << QList<int>{58};
        linha("150530 equal") << c << nenhuma << QStringList{"15.2.24=0.01", "15.2.21=0.01"} << "15" << nenhuma << sem;
        linha("150580 exclusion and negative adjustment") << c << nenhuma << QStringList{"15.2.22=-1"} << "15"
                                                          << QStringList{"150580 15|2° Trimestre|0|2"}
                                                          << QList<int>{59};
        linha("150580 equal") << c << nenhuma << QStringList{"15.2.22=-1", "15.2.21=1"} << "15" << nenhuma << sem;
        linha("150520 foreign profits below sheet 34's") << c << nenhuma << QStringList{"15.1.18=3", "34=3.01"} << "15"
                                                         << QStringList{"150520 15||0|-"} << QList<int>{57};
        linha("150520 equal") << c << nenhuma << QStringList{"15.1.18=3", "15.2.18=0.01", "34=3.01"} << "15" << nenhuma
                              << sem;
        linha("150520 not of form 3") << c << QStringList{"In_Forma_Tributacao=5"} << QStringList{"34=3.01"} << "15"
                                      << nenhuma << sem;
        // Sheet 15 labels its quarters in an annual declaration too.
        linha("an annual declaration walks every quarter") << c << QStringList{"In_Forma_Apuracao=1"}
                                                           << QStringList{"15.3.27=0.01"} << "15"
                                                           << QStringList{"150070 15|3° Trimestre|0|3"} << sem;
    }

    void sheet_15_codes() { Executa_Caso(); }

    void sheet_15_transports_and_value_flags()
    {
        Abre(Arbitrado_15);
        Define_Valores({"T15.1.11=0.01", "T15.2.29=-0.01", "T15.3.30=0.01"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("15", true), (QStringList{"001430 15|1° Trimestre - Linha 11|11|1",
                                                     "001430 15|2° Trimestre - Linha 29|29|2",
                                                     "001430 15|3° Trimestre - Linha 30|30|3"}));
        QCOMPARE(Valores(), (QList<int>{28, 30}));
    }

    // ---- Sheet 18 ------------------------------------------------------------------------

    void sheet_18_codes_data()
    {
        Tabela_De_Casos();
        const Cenario p = Presumido_14A;
        const Cenario i = Imune_18B;
        const QStringList nenhuma;
        const QList<int> sem;
        auto linha = [](const char *nome) -> QTestData & { return QTest::newRow(nome); };
        linha("180505 cooperative result") << p << nenhuma << QStringList{"18.2.19=0.01"} << "18A"
                                           << QStringList{"180505 18A|2° Trimestre|0|2"} << QList<int>{71};
        linha("180505 of a cooperative") << p << QStringList{"Co_Natureza_Juridica=2143"} << QStringList{"18.2.19=0.01"}
                                         << "18A" << nenhuma << sem;
        linha("180530 exclusion above the financial revenue") << p << nenhuma << QStringList{"18.2.18=0.01"} << "18A"
                                                              << QStringList{"180530 18A|2° Trimestre|0|2"}
                                                              << QList<int>{72};
        linha("180530 equal") << p << nenhuma << QStringList{"18.2.18=0.01", "18.2.15=0.01"} << "18A" << nenhuma << sem;
        linha("180550 exclusion and negative adjustment") << p << nenhuma << QStringList{"18.3.16=-1"} << "18A"
                                                          << QStringList{"180550 18A|3° Trimestre|0|3"}
                                                          << QList<int>{75};
        linha("180550 equal") << p << nenhuma << QStringList{"18.3.16=-1", "18.3.15=1"} << "18A" << nenhuma << sem;
        linha("180050 deductions above the contribution") << p << nenhuma << QStringList{"18.2.33=0.01"} << "18A"
                                                          << QStringList{"180050 18A|2° Trimestre|0|2"} << sem;
        linha("180050 equal") << p << nenhuma << QStringList{"18.2.33=0.01", "18.2.26=0.01"} << "18A" << nenhuma << sem;
        linha("180060 revenue other than sheet 14's") << p << nenhuma << QStringList{"18.2.4=1"} << "18A"
                                                      << QStringList{"180060 18A|2° Trimestre|0|2"} << sem;
        linha("180060 the same revenue in any value column")
            << p << nenhuma << QStringList{"18.2.4=1", "14.2.8.2=1"} << "18A" << nenhuma << sem;
        linha("180070 revenue other than sheet 15's")
            << p << QStringList{"In_Trimestres_Presumido=1011", "In_Trimestres_Arbitramento=0100"}
            << QStringList{"18.2.1=1"} << "18A" << QStringList{"180070 18A|2° Trimestre|0|2"} << sem;
        linha("180070 the same revenue") << p
                                         << QStringList{"In_Trimestres_Presumido=1011", "In_Trimestres_Arbitramento=0100"}
                                         << QStringList{"18.2.1=1", "15.2.10=1"} << "18A" << nenhuma << sem;
        linha("181540 above 30 %") << i << nenhuma << QStringList{"18.2.2=100", "18.2.3=30.01"} << "18B"
                                   << QStringList{"181540 18B|2° Trimestre|0|2"} << QList<int>{73};
        linha("181540 at 30 %") << i << nenhuma << QStringList{"18.2.2=100", "18.2.3=30"} << "18B" << nenhuma << sem;
        // 0,3 × 100,05 is 30,01499…: 30,01, not 30,02 through 30,015.
        linha("181540 a product just below the half") << i << nenhuma << QStringList{"18.2.2=100.05", "18.2.3=30.02"}
                                                      << "18B" << QStringList{"181540 18B|2° Trimestre|0|2"}
                                                      << QList<int>{73};
        // 0,3 × 33,35 is 10,00500…1: 10,01.
        linha("181540 a product just above the half") << i << nenhuma << QStringList{"18.2.2=33.35", "18.2.3=10.01"}
                                                      << "18B" << nenhuma << sem;
        // The values are in quarter 4, the one reported for an annual declaration. The label is
        // dropped but the quarter stays in the last field.
        linha("181540 annual, no label") << i << QStringList{"In_Forma_Apuracao=1"}
                                         << QStringList{"18.4.2=100", "18.4.3=30.01"} << "18B"
                                         << QStringList{"181540 18B||0|4"} << QList<int>{73};
    }

    void sheet_18_codes() { Executa_Caso(); }

    void sheet_18a_bonus_within_the_accumulated_limit_data()
    {
        Tabela_De_Casos();
        const QStringList nenhuma;
        const QList<int> sem;
        const QStringList quatro{"18.1.20=100000", "18.2.20=100000", "18.3.20=100000", "18.4.20=100000",
                                 "18.4.26=5000"};
        QTest::newRow("at the limit") << Presumido_14A << nenhuma << (quatro + QStringList{"18.4.27=4000"}) << "18A"
                                      << nenhuma << sem;
        QTest::newRow("above the limit") << Presumido_14A << nenhuma << (quatro + QStringList{"18.4.27=4000.01"})
                                         << "18A" << QStringList{"180540 18A|4° Trimestre|0|4"} << QList<int>{74};
        // Value column 2 of line 20 does not count.
        QTest::newRow("line 20 of value column 2")
            << Presumido_14A << nenhuma << (quatro + QStringList{"18.4.20.2=100", "18.4.27=4000.01"}) << "18A"
            << QStringList{"180540 18A|4° Trimestre|0|4"} << QList<int>{74};
        QTest::newRow("quarter 3 not presumed") << Presumido_14A << QStringList{"In_Trimestres_Presumido=1101"}
                                                << (quatro + QStringList{"18.4.27=3000.01"}) << "18A"
                                                << QStringList{"180540 18A|4° Trimestre|0|4"} << QList<int>{74};
        // With no presumed quarter the limit is zero, not absent, so a single cent is reported.
        QTest::newRow("no presumed quarter") << Presumido_14A << QStringList{"In_Trimestres_Presumido="}
                                             << QStringList{"18.4.26=1", "18.4.27=0.01"} << "18A"
                                             << QStringList{"180540 18A|4° Trimestre|0|4"} << QList<int>{74};
        QTest::newRow("form 3 never compares") << Arbitrado_15 << nenhuma
                                               << QStringList{"18.4.26=1", "18.4.27=0.01"} << "18A" << nenhuma << sem;
        // The comparison is made in quarter 4. With that quarter missing from the mask, a bonus in
        // quarter 3 raises nothing.
        QTest::newRow("no row of quarter 4") << Presumido_14A << QStringList{"In_Trimestres_Presumido=1110"}
                                             << QStringList{"18.3.26=1", "18.3.27=0.01"} << "18A" << nenhuma << sem;
    }

    void sheet_18a_bonus_within_the_accumulated_limit() { Executa_Caso(); }

    // The limit starts from nothing at each run.
    void sheet_18a_limit_is_reset_by_each_run()
    {
        Abre(Presumido_14A);
        Define_Valores({"18.1.20=100000", "18.4.26=5000", "18.4.27=1000"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("18A"), QStringList{});
        // The first run allows 1 % of 100000, exactly the 1000 claimed. Now the limit should be
        // zero; one carried over from the first run would still cover the 1000 and hide the
        // message. No messages need deleting between the runs, as the first left none on this
        // sheet.
        Define_Valores({"18.1.20=0"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("18A"), QStringList{"180540 18A|4° Trimestre|0|4"});
    }

    // Lines 5 and 24 mark their flags when below their transports; 6 to 22 on
    // any difference, in order.
    void sheet_18a_transports_and_value_flags()
    {
        Abre(Presumido_14A);
        // This is the order in which the checks compare the lines: 5 and 24 come first, ahead of
        // 6, so the list must not be sorted.
        const QList<int> linhas{5, 24, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22};
        for (int linha : linhas)
            Define_Transporte(QStringLiteral("18A"), linha, 3, 1, 1.0);
        Verifica();
        QList<int> comparadas;
        for (const QString &p : Pendencias_Da_Ficha("18A", true))
            comparadas << p.section(u'|', 2, 2).toInt();
        QCOMPARE(comparadas, linhas);
        QList<int> todas;
        // Fifteen lines differ and fifteen positions are marked, one for each line.
        for (int p = 133; p <= 147; ++p)
            todas << p;
        QCOMPARE(Valores(), todas);

        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_CSLL_PRESUMIDO_ARBITRADO SET Linha_05 = 2, Linha_24 = 2, "
                                              "Linha_06 = 2 WHERE In_Declaracao = ? AND In_Trimestre = 3"),
                               {chave}));
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        // Marks from the first run would make the missing ones impossible to see, so the string
        // goes back to zeros at its full length before the second run.
        VarPublica::Parametro_Valor = QString(VarPublica::Tamanho_Parametros, u'0');
        Verifica();
        // The two positions that drop out are the ends of the range, 133 and 147, so looking at
        // the first and last mark is enough.
        QCOMPARE(Valores().first(), 134);
        QCOMPARE(Valores().last(), 146);
    }

    void sheet_18b_line_2_against_its_transport()
    {
        Abre(Imune_18B);
        // The first quarter is a cent below its transport and the second a cent above. Both are
        // reported, but they share the single position 147, which sheet 18A also uses.
        Define_Valores({"T18B.1.2=0.01", "T18B.2.2=-0.01"});
        Verifica();
        QCOMPARE(Pendencias_Da_Ficha("18B", true), (QStringList{"001430 18B|1° Trimestre - Linha 02|2|1",
                                                      "001430 18B|2° Trimestre - Linha 02|2|2"}));
        QCOMPARE(Valores(), QList<int>{147});
    }

    // ---- The run -------------------------------------------------------------------------

    void the_four_steps_run_in_normal_situation_only()
    {
        // The answers mix presumed and arbitrated quarters under form 5, so that one declaration
        // brings in all four steps.
        Abre(Presumido_14B, {"In_Trimestres_Arbitramento=0001", "In_Forma_Tributacao=5"});
        Verifica();
        for (const char *passo : {"Verifica_Ficha_13", "Verifica_Ficha_14", "Verifica_Ficha_15", "Verifica_Ficha_18"})
            QVERIFY2(passos.contains(QLatin1String(passo)), passo);
        Abre(Presumido_14B, {"In_Situacao_Declaracao=1"});
        // The names from the first run would otherwise still be in the list and make the check
        // below fail.
        passos.clear();
        Verifica();
        // The pattern is anchored and covers just the four step names, so other steps may still
        // run in this situation.
        QVERIFY(passos.filter(QRegularExpression(QStringLiteral("^Verifica_Ficha_1[3458]$"))).isEmpty());
    }
};

// The test needs no window, so this main builds a core application only. The .moc file is included
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_LimLegal_Fichas_13_18)
#include "tst_LimLegal_Fichas_13_18.moc"
