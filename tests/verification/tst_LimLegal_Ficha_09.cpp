/*
 * Tests the checks on sheet 09 in its variants 09A, 09B and 09C, which the qualification 1, 2 or 3
 * selects. A test opens a declaration with Abre, plants amounts with Aplica, runs the verification
 * again and compares the stored issues and the flags raised. Planted amounts add up from one
 * Aplica to the next within a test, so later steps build on earlier ones. The large table pairs
 * each issue with a change that silences it, and the tests after it cover tolerances, quarters,
 * masks, extreme amounts, other declarations and a whole run.
 */
#include "Ficha_09_Teste.h"

class tst_LimLegal_Ficha_09 : public Ficha_09_Teste
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every case starts from its own
    // preparation.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // Each check: a quarter where it fires, what it records and flags, and
    // the smallest change that silences it.
    void each_check_fires_and_is_silenced_data()
    {
        QTest::addColumn<QString>("qualificacao");    // 1: 09A, 2: 09B, 3: 09C
        QTest::addColumn<Mudancas>("mudancas");
        QTest::addColumn<QStringList>("esperadas");
        // Flags are given as a letter and a number. Rows with an empty list expect the issue
        // without any flag.
        QTest::addColumn<QStringList>("marcas");
        QTest::addColumn<Mudancas>("silencio");

        const QString q2 = QStringLiteral("|2° Trimestre|0|2");
        const QString q4 = QStringLiteral("|4° Trimestre|0|4");
        // Builds a list with one expected issue: 090537 and 09A become "090537 09A|2°
        // Trimestre|0|2". Returning a list lets rows that expect two issues join the results with
        // +.
        const auto linha = [&](const char *codigo, const char *ficha, const QString &posicao = {}) {
            return QStringList{QStringLiteral("%1 %2%3").arg(QLatin1String(codigo), QLatin1String(ficha),
                                                              posicao.isEmpty() ? q2 : posicao)};
        };
        const QString simples = QStringLiteral("||0|-");

        // Once, against the profits made available abroad: 09A column 1, 09B and 09C every row.
        QTest::newRow("090510") << "1" << Mudancas{"34=100", "09.7@1=60", "09.7@3=39.99"}
                                << linha("090510", "09A", simples) << QStringList{"F8"} << Mudancas{"09.7@3=40"};
        // 50 + 49.99 = 99.99 falls one cent short of the 100 made available; the silencing change
        // brings the sum to exactly 100. The two amounts lie in different quarters, so the
        // comparison is of the year's sum.
        QTest::newRow("091510") << "2" << Mudancas{"34=100", "09.6@1=50", "09.6@4=49.99"}
                                << linha("091510", "09B", simples) << QStringList{"F8"} << Mudancas{"09.6@4=50"};
        // Silenced from the other side: the profits abroad drop to the 99 declared.
        QTest::newRow("092510") << "3" << Mudancas{"34=100", "09.6=99"} << linha("092510", "09C", simples)
                                << QStringList{"F8"} << Mudancas{"34=99"};
        // At quarter 4: the loss carried over the quarters.
        QTest::newRow("090520") << "1" << Mudancas{"09.51@1=30", "09.51@3=20", "09.8@4=49.99"}
                                << linha("090520", "09A", q4) << QStringList{"F9"} << Mudancas{"09.8@2=0.01"};
        // A loss of 10 in quarter 2 against 9 carried in quarter 3 is recorded at quarter 4,
        // although neither amount lies there. Adding 1 in quarter 4 completes the 10.
        QTest::newRow("091520") << "2" << Mudancas{"09.44@2=10", "09.7@3=9"} << linha("091520", "09B", q4)
                                << QStringList{"F9"} << Mudancas{"09.7@4=1"};
        // 9.99 in quarter 4 plus 0.01 in quarter 2 reaches the 10, so the quarters are summed and
        // their distribution does not matter.
        QTest::newRow("092520") << "3" << Mudancas{"09.44@1=10", "09.7@4=9.99"} << linha("092520", "09C", q4)
                                << QStringList{"F9"} << Mudancas{"09.7@2=0.01"};
        // Against sheet 07.
        QTest::newRow("090537") << "1" << Mudancas{"07.52=10", "09.16=9.99"} << linha("090537", "09A")
                                << QStringList{"F10"} << Mudancas{"09.16=10"};
        // Lowering the line of sheet 07 to 5 silences the check just as raising that of sheet 09
        // would.
        QTest::newRow("091537") << "2" << Mudancas{"07.61=10", "09.15=5"} << linha("091537", "09B")
                                << QStringList{"F10"} << Mudancas{"07.61=5"};
        // Nothing is planted on sheet 09 here: an empty line counts as 0 and is below the 10.
        QTest::newRow("092537") << "3" << Mudancas{"07.27=10"} << linha("092537", "09C") << QStringList{"F10"}
                                << Mudancas{"09.15=10"};
        // The same check follows for each variant. Code and line numbers change with the variant,
        // but the flag stays F11.
        QTest::newRow("090557") << "1" << Mudancas{"07.67=10"} << linha("090557", "09A") << QStringList{"F11"}
                                << Mudancas{"09.34=10"};
        QTest::newRow("091557") << "2" << Mudancas{"07.76=10"} << linha("091557", "09B") << QStringList{"F11"}
                                << Mudancas{"09.32=10"};
        QTest::newRow("092557") << "3" << Mudancas{"07.48=10"} << linha("092557", "09C") << QStringList{"F11"}
                                << Mudancas{"09.31=10"};
        // The line is held against a difference: 30 - 10 = 20 on sheet 07, so 19.99 fires and 20
        // does not.
        QTest::newRow("090567") << "1" << Mudancas{"07.42=30", "07.20=10", "09.42=19.99"} << linha("090567", "09A")
                                << QStringList{"F13"} << Mudancas{"09.42=20"};
        QTest::newRow("090577") << "1" << Mudancas{"07.43=5"} << linha("090577", "09A") << QStringList{"F14"}
                                << Mudancas{"09.43=5"};
        // Any amount in this line fires unless the legal nature permits it, so the silencing
        // change alters the declaration and leaves the amount alone.
        QTest::newRow("090580") << "1" << Mudancas{"09.61=0.01"} << linha("090580", "09A") << QStringList{"F15"}
                                << Mudancas{"Co_Natureza_Juridica=2143"};
        QTest::newRow("091580") << "2" << Mudancas{"09.54=0.01"} << linha("091580", "09B") << QStringList{"F15"}
                                << Mudancas{"Co_Natureza_Juridica=2143"};
        // The two lines are taken together and allowed 1.00 above sheet 07: 5 + 5 + 1 = 11. The
        // planted 6 + 5.01 = 11.01 is one cent over.
        QTest::newRow("090597") << "1" << Mudancas{"07.25=5", "07.28=5", "09.47=6", "09.48=5.01"}
                                << linha("090597", "09A") << QStringList{"F16"} << Mudancas{"09.48=5"};
        QTest::newRow("091597") << "2" << Mudancas{"07.38=5", "07.39=5", "09.40=6", "09.41=5.01"}
                                << linha("091597", "09B") << QStringList{"F16"} << Mudancas{"09.41=5"};
        // On 09C a single line of sheet 07 sets the limit: 10 + 1 = 11 against 10 + 1.01.
        QTest::newRow("092597") << "3" << Mudancas{"07.9=10", "09.40=10", "09.41=1.01"} << linha("092597", "09C")
                                << QStringList{"F16"} << Mudancas{"09.41=1"};
        // A negative result keeps these lines empty.
        QTest::newRow("090601") << "1" << Mudancas{"09.83=-1", "09.65=1"} << linha("090601", "09A")
                                << QStringList{"F18"} << Mudancas{"09.83=0"};
        // Silenced by emptying the line, where the row before raises the result to 0. Both halves
        // of the condition, a negative result and a filled line, are needed to fire.
        QTest::newRow("090602") << "1" << Mudancas{"09.83=-1", "09.66=1"} << linha("090602", "09A")
                                << QStringList{"F19"} << Mudancas{"09.66=0"};
        QTest::newRow("090603") << "1" << Mudancas{"09.83=-1", "09.77=1"} << linha("090603", "09A")
                                << QStringList{"F20"} << Mudancas{"09.83=0"};
        QTest::newRow("091601") << "2" << Mudancas{"09.66=-1", "09.57=1"} << linha("091601", "09B")
                                << QStringList{"F18"} << Mudancas{"09.66=0"};
        QTest::newRow("091602") << "2" << Mudancas{"09.66=-1", "09.58=1"} << linha("091602", "09B")
                                << QStringList{"F19"} << Mudancas{"09.58=0"};
        QTest::newRow("092601") << "3" << Mudancas{"09.64=-1", "09.56=1"} << linha("092601", "09C")
                                << QStringList{"F18"} << Mudancas{"09.64=0"};
        QTest::newRow("092602") << "3" << Mudancas{"09.64=-1", "09.57=1"} << linha("092602", "09C")
                                << QStringList{"F19"} << Mudancas{"09.57=0"};
        QTest::newRow("090607") << "1" << Mudancas{"07.20=10", "07.42=4", "09.75=6.01"} << linha("090607", "09A")
                                << QStringList{"F21"} << Mudancas{"09.75=6"};
        // The 30 % limit on offsetting losses.
        QTest::newRow("090610") << "1" << Mudancas{"09.80=1000", "09.83=1000", "09.84=300", "09.86=1.01"}
                                << linha("090610", "09A") << QStringList{"F22"} << Mudancas{"09.86=1"};
        QTest::newRow("091610") << "2" << Mudancas{"09.66=1000", "09.67=301.01"} << linha("091610", "09B")
                                << QStringList{"F22"} << Mudancas{"09.67=301"};
        QTest::newRow("092610") << "3" << Mudancas{"09.64=1000", "09.65=301.01"} << linha("092610", "09C")
                                << QStringList{"F22"} << Mudancas{"09.65=301"};
        // Seven lines against sheet 07: the first of each variant at least its
        // line, the others at most theirs.
        const struct
        {
            const char *qualificacao, *ficha, *codigo;
            int linha09, linha07;
            // True when the check fires because the line of sheet 09 is below that of sheet 07,
            // false when it fires because it is above.
            bool abaixo;
        } sete[] = {
            {"1", "09A", "090627", 15, 49, true},  {"1", "09A", "090637", 49, 26, false},
            {"1", "09A", "090647", 56, 31, false}, {"1", "09A", "090657", 57, 32, false},
            {"1", "09A", "090667", 58, 36, false}, {"1", "09A", "090677", 59, 37, false},
            {"1", "09A", "090687", 60, 38, false}, {"2", "09B", "091627", 14, 59, true},
            {"2", "09B", "091637", 42, 40, false}, {"2", "09B", "091647", 49, 45, false},
            {"2", "09B", "091657", 50, 46, false}, {"2", "09B", "091667", 51, 50, false},
            {"2", "09B", "091677", 52, 51, false}, {"2", "09B", "091687", 53, 52, false},
            {"3", "09C", "092627", 14, 31, true},  {"3", "09C", "092637", 42, 10, false},
            {"3", "09C", "092647", 49, 13, false}, {"3", "09C", "092657", 50, 14, false},
            {"3", "09C", "092667", 51, 18, false}, {"3", "09C", "092677", 52, 19, false},
            {"3", "09C", "092687", 53, 20, false},
        };
        // Flags run from F24 to F30 and start again for the next variant. This relies on the table
        // listing seven entries per variant in the order of their flags.
        int fiscal = 24;
        for (const auto &s : sete) {
            // Both sides use the amount 1, so planting one alone creates the difference and
            // planting the other removes it. Code 090627 fires on 07.49=1 and is silenced by
            // 09.15=1; 090637 fires on 09.49=1 and is silenced by 07.26=1.
            const QString l09 = QStringLiteral("09.%1=1").arg(s.linha09);
            const QString l07 = QStringLiteral("07.%1=1").arg(s.linha07);
            QTest::newRow(s.codigo) << s.qualificacao << Mudancas{s.abaixo ? l07 : l09} << linha(s.codigo, s.ficha)
                                    << QStringList{QStringLiteral("F%1").arg(fiscal)} << Mudancas{s.abaixo ? l09 : l07};
            // Goes back to 24 after 30, ready for the next variant's first entry.
            fiscal = fiscal == 30 ? 24 : fiscal + 1;
        }
        // Lines 51 and 44 by form of assessment.
        QTest::newRow("090060") << "1" << Mudancas{"In_Trimestres_Apuracao_IR_CSLL=0100", "09.51=1", "09.8@3=1"}
                                << linha("090060", "09A") << QStringList()
                                << Mudancas{"In_Trimestres_Apuracao_IR_CSLL=0000"};
        QTest::newRow("090070") << "1" << Mudancas{"09.51@4=1"} << linha("090070", "09A", q4) << QStringList()
                                << Mudancas{"09.51@4=0"};
        // Annual assessment has no period label, hence the empty field before quarter 4. The
        // silencing value is negative, so only an amount above zero counts as filled in.
        QTest::newRow("091060") << "2" << Mudancas{"In_Forma_Apuracao=1", "09.44@4=1"}
                                << linha("091060", "09B", "||0|4") << QStringList() << Mudancas{"09.44@4=-1"};
        // The same amount as in the annual row gives another code when the assessment is
        // quarterly.
        QTest::newRow("091070") << "2" << Mudancas{"09.44@4=1"} << linha("091070", "09B", q4) << QStringList()
                                << Mudancas{"09.44@4=0"};
        QTest::newRow("092060") << "3" << Mudancas{"In_Forma_Apuracao=1", "09.44@4=1"}
                                << linha("092060", "09C", "||0|4") << QStringList() << Mudancas{"09.44@4=0"};
        QTest::newRow("092070") << "3" << Mudancas{"09.44@4=1"} << linha("092070", "09C", q4) << QStringList()
                                << Mudancas{"09.44@4=0"};
        // The offsetting against the result.
        QTest::newRow("090120") << "1" << Mudancas{"09.83=10", "09.84=5", "09.87=5.01"} << linha("090120", "09A")
                                << QStringList() << Mudancas{"09.87=5"};
        // A negative result with any offset. On 09A this row expects that issue alone, whereas the
        // matching rows of 09B and 09C also expect the one for an offset above the result.
        QTest::newRow("090130") << "1" << Mudancas{"09.83=-1", "09.86=0.01"} << linha("090130", "09A")
                                << QStringList() << Mudancas{"09.83=0.01"};
        // The offset exceeds the result by a cent, but not the 30 % limit: 0.30 + 1.00 = 1.30 is
        // above 1.01, so that check adds no issue here.
        QTest::newRow("091120") << "2" << Mudancas{"09.66=1", "09.67=1.01"} << linha("091120", "09B")
                                << QStringList() << Mudancas{"09.66=1.01"};
        // Two issues from one pair of amounts: 1 is above the result of -1, and the result is
        // negative. Emptying the offset silences both.
        QTest::newRow("091130 with 091120") << "2" << Mudancas{"09.66=-1", "09.67=1"}
                                            << linha("091120", "09B") + linha("091130", "09B") << QStringList()
                                            << Mudancas{"09.67=0"};
        QTest::newRow("092120") << "3" << Mudancas{"09.64=1", "09.65=1.01"} << linha("092120", "09C")
                                << QStringList() << Mudancas{"09.64=1.01"};
        QTest::newRow("092130 with 092120") << "3" << Mudancas{"09.64=-1", "09.65=1"}
                                            << linha("092120", "09C") + linha("092130", "09C") << QStringList()
                                            << Mudancas{"09.65=0"};
        // The start of activity, in its first quarter.
        const QString q1 = QStringLiteral("|1° Trimestre|0|1");
        // The date is day and month: 1503 is 15 March and 0101 is 1 January. An offset of losses
        // fires only when activity began after 1 January.
        QTest::newRow("090140") << "1" << Mudancas{"Da_Periodo_Inicial=1503", "09.83@1=10", "09.87@1=1"}
                                << linha("090140", "09A", q1) << QStringList() << Mudancas{"Da_Periodo_Inicial=0101"};
        // Silenced through the amount: with a late start but no offset there is nothing to record.
        QTest::newRow("091140") << "2" << Mudancas{"Da_Periodo_Inicial=1503", "09.66@1=1", "09.67@1=1"}
                                << linha("091140", "09B", q1) << QStringList() << Mudancas{"09.67@1=0"};
        // 2 January is the earliest late start.
        QTest::newRow("092140") << "3" << Mudancas{"Da_Periodo_Inicial=0201", "09.64@1=1", "09.65@1=1"}
                                << linha("092140", "09C", q1) << QStringList() << Mudancas{"Da_Periodo_Inicial=0101"};
        // Equalities with sheets 07 and 04.
        QTest::newRow("090027") << "1" << Mudancas{"09.12=1"} << linha("090027", "09A") << QStringList()
                                << Mudancas{"07.41=1"};
        // Not a plain equality: 1 against 2 fires, but -1 against the same 2 does not.
        QTest::newRow("090047") << "1" << Mudancas{"09.52=1", "07.19=2"} << linha("090047", "09A") << QStringList()
                                << Mudancas{"09.52=-1"};
        // Here the sign is no excuse: -1 against -2 fires, and only an equal negative amount
        // silences it.
        QTest::newRow("091025 both negative") << "2" << Mudancas{"09.31=-1", "04.17=-2"} << linha("091025", "09B")
                                              << QStringList() << Mudancas{"04.17=-1"};
        // In this row and the following equalities the line of sheet 09 is planted alone and the
        // matching line of sheet 07 then gets the same amount.
        QTest::newRow("091027") << "2" << Mudancas{"09.11=1"} << linha("091027", "09B") << QStringList()
                                << Mudancas{"07.56=1"};
        QTest::newRow("091047") << "2" << Mudancas{"09.45=1"} << linha("091047", "09B") << QStringList()
                                << Mudancas{"07.42=1"};
        QTest::newRow("091077") << "2" << Mudancas{"09.55=1"} << linha("091077", "09B") << QStringList()
                                << Mudancas{"07.32=1"};
        QTest::newRow("092027") << "3" << Mudancas{"09.11=1"} << linha("092027", "09C") << QStringList()
                                << Mudancas{"07.25=1"};
        QTest::newRow("092037") << "3" << Mudancas{"09.30=1"} << linha("092037", "09C") << QStringList()
                                << Mudancas{"07.24=1"};
        QTest::newRow("092047") << "3" << Mudancas{"09.45=1"} << linha("092047", "09C") << QStringList()
                                << Mudancas{"07.5=1"};
        QTest::newRow("092077") << "3" << Mudancas{"09.54=1"} << linha("092077", "09C") << QStringList()
                                << Mudancas{"07.4=1"};
        // Equalities with sheet 08, when the company has exploration profit.
        QTest::newRow("090030") << "1" << Mudancas{"In_Lucro_Exploracao=1", "08.20=1"} << linha("090030", "09A")
                                << QStringList() << Mudancas{"09.13=1"};
        // Silenced by turning the exploration profit off: the amounts still differ, but sheet 08
        // is no longer compared.
        QTest::newRow("090050") << "1" << Mudancas{"In_Lucro_Exploracao=1", "09.53=1"} << linha("090050", "09A")
                                << QStringList() << Mudancas{"In_Lucro_Exploracao=0"};
        QTest::newRow("090015") << "1" << Mudancas{"In_Lucro_Exploracao=1", "09.12=1", "07.41=1"}
                                << linha("090015", "09A") << QStringList() << Mudancas{"08.19=1"};
        // The 0.01 on sheet 07 keeps the check against that sheet quiet. Once both are 0, the -1
        // on sheet 08 no longer fires, so a negative amount there is met by an empty line on sheet
        // 09.
        QTest::newRow("090035") << "1" << Mudancas{"In_Lucro_Exploracao=1", "08.31=-1", "09.52=0.01", "07.19=0.01"}
                                << linha("090035", "09A") << QStringList() << Mudancas{"09.52=0", "07.19=0"};
        // The lines carried in from other sheets: a difference is an issue of
        // the line; its value flag marks a line below its transport, line 2 any difference.
        const auto transporte = [](const char *ficha, int l) {
            return QStringList{QStringLiteral("001430 %1|2° Trimestre - Linha %2|%3|2")
                                   .arg(QLatin1String(ficha))
                                   .arg(l, 2, 10, QLatin1Char('0'))
                                   .arg(l)};
        };
        QTest::newRow("09A line 2 above") << "1" << Mudancas{"09.2=5"} << transporte("09A", 2) << QStringList{"V3"}
                                          << Mudancas{"T.2=5"};
        QTest::newRow("09A line 14 below") << "1" << Mudancas{"T.14=1"} << transporte("09A", 14)
                                           << QStringList{"V11"} << Mudancas{"09.14=1"};
        // A difference of 0.0001 already fires, so these lines are compared with four decimals and
        // not rounded to cents.
        QTest::newRow("09A line 1 below") << "1" << Mudancas{"09.1=1", "T.1=1.0001"} << transporte("09A", 1)
                                          << QStringList{"V1"} << Mudancas{"T.1=1"};
        QTest::newRow("09A line 4 below") << "1" << Mudancas{"T.4=1"} << transporte("09A", 4) << QStringList{"V5"}
                                          << Mudancas{"09.4=1"};
        QTest::newRow("09A line 5 below") << "1" << Mudancas{"T.5=1"} << transporte("09A", 5) << QStringList{"V7"}
                                          << Mudancas{"09.5=1"};
        QTest::newRow("09A line 6 below") << "1" << Mudancas{"T.6=1"} << transporte("09A", 6) << QStringList{"V9"}
                                          << Mudancas{"09.6=1"};
        QTest::newRow("09B line 2 below") << "2" << Mudancas{"T.2=5"} << transporte("09B", 2) << QStringList{"V3"}
                                          << Mudancas{"09.2=5"};
        QTest::newRow("09B line 1 below") << "2" << Mudancas{"T.1=1"} << transporte("09B", 1) << QStringList{"V1"}
                                          << Mudancas{"09.1=1"};
        QTest::newRow("09B line 4 below") << "2" << Mudancas{"T.4=1"} << transporte("09B", 4) << QStringList{"V7"}
                                          << Mudancas{"09.4=1"};
        QTest::newRow("09B line 5 below") << "2" << Mudancas{"T.5=1"} << transporte("09B", 5) << QStringList{"V9"}
                                          << Mudancas{"09.5=1"};
        QTest::newRow("09B line 13 below") << "2" << Mudancas{"T.13=1"} << transporte("09B", 13)
                                           << QStringList{"V11"} << Mudancas{"09.13=1"};
        QTest::newRow("09C line 2 above") << "3" << Mudancas{"09.2=-5", "T.2=-6"} << transporte("09C", 2)
                                          << QStringList{"V3"} << Mudancas{"09.2=-6"};
        QTest::newRow("09C line 13 below") << "3" << Mudancas{"T.13=1"} << transporte("09C", 13)
                                           << QStringList{"V11"} << Mudancas{"09.13=1"};
    }

    void each_check_fires_and_is_silenced()
    {
        QFETCH(QString, qualificacao);
        QFETCH(Mudancas, mudancas);
        QFETCH(QStringList, esperadas);
        QFETCH(QStringList, marcas);
        QFETCH(Mudancas, silencio);
        // The qualification goes in when the declaration is opened, because it decides which
        // variant the planted sheet 09 amounts belong to.
        Confere_Caso({QStringLiteral("In_Qualificacao_PJ=") + qualificacao}, mudancas, esperadas, marcas, silencio);
    }

    // Exactly 1,00 above the lines of sheet 07 is within the tolerance.
    void the_limited_exclusions_allow_one_real_above_sheet_07()
    {
        Abre();
        // Sheet 07 gives 100 + 0.50 = 100.50 and sheet 09 gives 50 + 51.50 = 101.50, exactly 1.00
        // more.
        Aplica({"07.25=100", "07.28=0.5", "09.47=50", "09.48=51.50"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
        // Changes one line and leaves the others in place; the excess becomes 1.01.
        Aplica("09.48=51.51");
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"090597 09A|2° Trimestre|0|2"});
        QCOMPARE(Marcas(), QStringList{"F16"});
    }

    void the_thirty_per_cent_limit_data()
    {
        QTest::addColumn<double>("lucro");
        QTest::addColumn<double>("compensacao86");
        QTest::addColumn<bool>("registra");
        QTest::newRow("301,00 on 1.000,00") << 1000.0 << 1.0 << false;
        QTest::newRow("301,01 on 1.000,00") << 1000.0 << 1.01 << true;
        // Without a positive profit the limit is not applied: an offset of 1300 records nothing,
        // for zero here and for a loss in the next row.
        QTest::newRow("a profit of zero") << 0.0 << 1000.0 << false;
        QTest::newRow("a negative profit") << -1000.0 << 1000.0 << false;
    }

    void the_thirty_per_cent_limit()
    {
        QFETCH(double, lucro);
        QFETCH(double, compensacao86);
        QFETCH(bool, registra);
        Abre();
        Aplica({QStringLiteral("09.80=%1").arg(lucro), "09.83=1000000", "09.84=300",
                QStringLiteral("09.86=%1").arg(compensacao86)});
        Verifica_De_Novo();
        // Looks for this one issue among those recorded, as the zero and negative rows may raise
        // others.
        QCOMPARE(Pendencias_09().contains(u"090610 09A|2° Trimestre|0|2"), registra);
        QCOMPARE(Marcas().contains(u"F22"), registra);
    }

    // 09C has no lines for the checks of variable income, the cooperatives'
    // exclusion or the exclusion of line 75, whatever sheet 07 holds.
    void sheet_09c_has_no_checks_of_variable_income_or_cooperatives()
    {
        const Mudancas mudancas{"07.20=10", "07.42=30", "07.43=5", "09.61=1", "09.75=1", "07.5=1", "09.45=1"};
        Abre({"In_Qualificacao_PJ=3"});
        Aplica(mudancas);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());

        // The same values on 09A raise each of them.
        Abre();
        Aplica(mudancas);
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Codigos(), {"0905", "0906"}), (QStringList{"090567", "090577", "090580", "090607"}));
    }

    // Annual assessment: quarter 4 alone, with no label and no check of the
    // loss carried over the quarters.
    void an_annual_declaration_is_checked_once_at_quarter_4()
    {
        Abre({"In_Forma_Apuracao=1"});
        Aplica({"09.51@1=10", "09.51@4=1", "09.16@1=-1", "07.52@1=0"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"090060 09A||0|4"});
    }

    // A missing quarter counts 0 on both sides; the issue is the quarter 4's, once.
    void the_loss_carried_over_the_quarters()
    {
        Abre();
        // Once quarter 3 is gone, 10 of loss is left against 5 + 4.99 = 9.99.
        Aplica({"09.51@1=10", "09.51@3=100", "09.8@3=100", "09.8@2=5", "09.8@4=4.99"});
        // Deletes the row after it has been planted, so the quarter is truly absent and not a row
        // of zeros. Its 100 of loss and 100 carried go together.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND In_Trimestre = 3"),
                               {chave}));
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"090520 09A|4° Trimestre|0|4"});
        // Completes the 10 with 5 + 5.
        Aplica("09.8@4=5");
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
    }

    // Another form of taxation: neither the profits abroad nor the carried
    // loss are checked.
    void only_real_profit_checks_the_profits_abroad_and_the_carried_loss()
    {
        Abre();
        Aplica({"34=100", "09.51@1=10"});
        // Changes the loaded declaration directly, after the amounts are in place. Under real
        // profit these two amounts raise 090510 and 090520.
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = QStringLiteral("2");
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
        QCOMPARE(Marcas(), QStringList());
    }

    // Quarterly, the check runs at the first quarter walked that is not
    // arbitrated, and at no later one; the year fills the text, the position
    // is the period's label alone.
    void the_start_of_activity_runs_in_one_quarter()
    {
        Abre({"Da_Periodo_Inicial=1503"});
        // Quarters 1, 3 and 4 each hold an offset that would fire if looked at; one issue for
        // quarter 1 shows that the check does not run again later.
        Aplica({"09.83@1=10", "09.84@1=1", "09.83@3=10", "09.84@3=1", "09.83@4=10", "09.86@4=1"});
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"090140"}), QStringList{"090140 09A|1° Trimestre|0|1"});
        QVERIFY2(Texto(QStringLiteral("090140")).contains(u"2010"), qPrintable(Texto(QStringLiteral("090140"))));
        // The placeholder must have been replaced by the year and not left in the text.
        QVERIFY(!Texto(QStringLiteral("090140")).contains(u"#1"));

        // Quarter 1 arbitrated: quarter 2, whose lines are empty, is the one.
        Aplica("In_Trimestres_Arbitramento=1000");
        // Quarter 2 is now the one checked. Its lines are empty, and the offsets still standing in
        // quarters 3 and 4 must not be picked up in its place.
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"090140"}), QStringList());
        Aplica("09.87@2=1");
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"090140"}), QStringList{"090140 09A|2° Trimestre|0|2"});

        // Annual: quarter 4.
        Aplica("In_Forma_Apuracao=1");
        // The offset reported is the one planted in quarter 4 at the start; annual assessment
        // passes over the others.
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"090140"}), QStringList{"090140 09A||0|4"});
    }

    void a_start_date_that_is_no_date_is_never_late_data()
    {
        QTest::addColumn<QString>("inicio");
        // Blank, empty, short and non-numeric texts must not be taken for a late start, nor make
        // the run fail. The last row is a real date, the one that is not late.
        QTest::newRow("blank") << "    ";
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "15";
        QTest::newRow("not digits") << "ab03";
        QTest::newRow("1 January") << "0101";
    }

    void a_start_date_that_is_no_date_is_never_late()
    {
        QFETCH(QString, inicio);
        Abre();
        // The amounts that raise 090140 when the start is 15 March.
        Aplica({"09.83@1=10", "09.84@1=1"});
        // Writes the text as it is into the table with a bound value, so that malformed dates
        // arrive unchanged.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Da_Periodo_Inicial = ? WHERE In_Declaracao = ?"),
                               {inicio, chave}));
        // The checks read the loaded declaration, so the row changed by SQL has to be loaded
        // again.
        Banco::Carrega_Declaracao_Por_Id(chave);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
    }

    // A mask shorter than the quarter reads "0": quarter 3 is not arbitrated,
    // and not a quarter of assessment.
    void a_short_mask_reads_zero_past_its_end()
    {
        // With the mask 11, quarters 1 and 2 are arbitrated and quarter 3 lies past the end. Read
        // as 0, it becomes the first quarter that is not arbitrated, and the start of activity is
        // checked there.
        Abre({"Da_Periodo_Inicial=1503", "In_Trimestres_Arbitramento=11", "In_Trimestres_Apuracao_IR_CSLL=11"});
        Aplica({"09.83@3=10", "09.84@3=1", "09.51@3=1", "09.8@4=1"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"090140 09A|3° Trimestre|0|3"});
    }

    void a_line_equal_to_its_transport_raises_nothing()
    {
        Abre();
        // Equality must hold for fractions, negative amounts and whole numbers alike.
        Aplica({"09.1=10.5", "T.1=10.5", "09.2=-3", "T.2=-3", "09.14=7", "T.14=7"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
        QCOMPARE(Marcas(), QStringList());

        // Above its transport: the issue, and no flag but line 2's.
        Aplica({"09.1=10.5001", "09.2=-2.9999", "09.14=7.01"});
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Codigos(), {"001430"}), (QStringList{"001430", "001430", "001430"}));
        QCOMPARE(Marcas(), QStringList{"V3"});
    }

    // The extremes of an amount, summed over four quarters, compare exactly;
    // a Null line reads 0.
    void extreme_amounts_and_null_lines_compare_exactly()
    {
        Abre();
        const QString maximo = QStringLiteral("999999999999.99");
        // Losses are planted in quarters 1 to 3 and carried amounts in quarters 2 to 4, three
        // times the maximum on each side: 2999999999999.97. The equal sums must raise nothing.
        for (int t = 1; t <= 3; ++t)
            Aplica(QStringLiteral("09.51@%1=%2").arg(t).arg(maximo));
        for (int t = 2; t <= 4; ++t)
            Aplica(QStringLiteral("09.8@%1=%2").arg(t).arg(maximo));
        Aplica({"07.52=-999999999999.99", "09.16=<null>", "07.20=-999999999999.99", "07.42=999999999999.99",
                "09.42=<null>"});
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"0905"}), QStringList{"090567 09A|2° Trimestre|0|2"});

        // One cent less in a sum of almost three trillion must be noticed, which rounding of the
        // sums could hide.
        Aplica("09.8@4=999999999999.98");
        Verifica_De_Novo();
        // Issues come in the order of the quarters walked, so the one of quarter 2 precedes that
        // of quarter 4.
        QCOMPARE(Com_Prefixo(Pendencias_09(), {"0905"}),
                 (QStringList{"090567 09A|2° Trimestre|0|2", "090520 09A|4° Trimestre|0|4"}));
    }

    // The sums read only the open declaration's rows.
    void rows_of_another_declaration_never_count()
    {
        Abre();
        // Kept to confirm below that inserting another declaration has not changed the current
        // key; otherwise the amounts would be planted in the wrong one.
        const int propria = chave;
        const int outra = Declaracao_Teste::Insere();
        // 1000 of profits abroad that would far exceed the 10 declared if it were added in.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, "
                                              "Va_Lucros_Disponibilizados) VALUES (?, 'Outra SA', 1000)"),
                               {outra}));
        // An offset of 1000 on a result of 1 would fire if this row were read in place of the open
        // declaration's.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, "
                                              "Linha_84, Linha_83) VALUES (?, 2, 1, 1000, 1)"),
                               {outra}));
        // The open declaration is in balance by itself: 10 against 10 abroad, and an offset of 5
        // on a result of 5.
        Aplica({"34=10", "09.7@1=10", "09.83=5", "09.84=5"});
        QCOMPARE(chave, propria);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
    }

    // A whole run: the recalculation carries the result of sheet 07A into
    // 09A and computes its adjusted profit in every quarter of a quarterly
    // declaration, and the checks read what it stored.
    void a_whole_run_checks_the_recalculated_sheet()
    {
        Abre({"In_PJ_Sujeita_Aliquota_CSLL_15=2"});
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        // Loads the declaration again, since its record was completed in the database after Abre.
        Banco::Carrega_Declaracao_Por_Id(chave);
        QVERIFY(Declaracao_Teste::Da_Resultado_Fichas_06_07(chave));
        // Only line 1 holds the result: the totals are the recalculation's.
        for (const char *tabela : {"PJ_DEMONSTRACAO_RESULTADO", "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS"})
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_69 = 0, Linha_71 = 0 WHERE In_Declaracao = ?")
                                       .arg(QLatin1String(tabela)),
                                   {chave}));
        // Planted in quarter 2 alone. With the recalculated profit of 1000 the limit is 301, so
        // 400 fires in that quarter.
        Aplica("09.84=400");
        Janela_Progresso_Teste janela;
        // Goes through the full entry point, which recalculates before checking, unlike the other
        // tests here. A negative result means that the run failed.
        QVERIFY(F_VerificarPendencia::Verifica_Pendencias(janela) >= 0);
        for (int trimestre = 1; trimestre <= 4; ++trimestre) {
            QSqlQuery q(Banco::db());
            // Reads both sheets in one row, joined on declaration, quarter and column, so the
            // carried result and the profit come from the same period.
            QVERIFY(Banco::Executa(QStringLiteral("SELECT c.Linha_69, r.Linha_80, r.Linha_88 FROM PJ_LUCRO_REAL r "
                                                  "JOIN PJ_DEMONSTRACAO_RESULTADO_CRITERIOS c ON c.In_Declaracao = "
                                                  "r.In_Declaracao AND c.In_Trimestre = r.In_Trimestre AND "
                                                  "c.In_Coluna = r.In_Coluna WHERE r.In_Declaracao = ? AND "
                                                  "r.In_Trimestre = ? AND r.In_Coluna = 1"),
                                   {chave, trimestre}, &q));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDouble(), 1000.0);
            QCOMPARE(q.value(1).toDouble(), 1000.0);
            QCOMPARE(q.value(2).toDouble(), trimestre == 2 ? 600.0 : 1000.0);
        }
        QCOMPARE(Pendencias_09(), QStringList{"090610 09A|2° Trimestre|0|2"});
    }

    // With rural activity the general set does not run: the rural steps take its place.
    void rural_activity_runs_none_of_the_general_set()
    {
        Abre({"In_AtivRural", "Da_Periodo_Inicial=1503"});
        // Amounts drawn from different groups of the general set, including transported lines and
        // the start of activity, so that a group still running would show up.
        Aplica({"34=100", "09.51@1=10", "07.52=10", "09.83=-1", "09.65=1", "09.12=1", "09.2=5", "T.14=1",
                "09.84@1=1"});
        Verifica_De_Novo();
        // The step for sheet 09 itself runs; what differs is the set of checks it makes.
        QVERIFY(passos.contains(u"Verifica_Ficha_09"));
        QCOMPARE(Com_Prefixo(Codigos(), {"090", "091", "092"}), QStringList());
        // Proves that the rural checks recorded something, so the empty list above is not the
        // result of a run that checked nothing.
        QVERIFY(!Com_Prefixo(Codigos(), {"093"}).isEmpty());
    }
};

// Needs no display. The moc include must stay in this source file, since the Q_OBJECT class is
// declared here and not in a header.
QTEST_GUILESS_MAIN(tst_LimLegal_Ficha_09)
#include "tst_LimLegal_Ficha_09.moc"
