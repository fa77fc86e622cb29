/*
 * Tests the checks made on sheet 09AR by turning short textual changes into declarations and
 * comparing the recorded issues and flags with expected lists. The large table hands each row to
 * Confere_Caso; the other tests go step by step, with Abre opening a declaration, Aplica writing
 * amounts and Verifica_De_Novo running the checks before the results are read. That order matters,
 * since amounts applied after a verification show up only after the next one. Rows are built to
 * isolate one check, so amounts that look unrelated are often there to keep a neighbouring check
 * quiet.
 */
#include "Ficha_09_Teste.h"

// Sheet 09AR of a quarterly declaration with rural activity: value column 1
// the general activity, column 2 the rural one.
class tst_LimLegal_Ficha_09_Rural : public Ficha_09_Teste
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row as well as every plain test, so no row
    // sees the declaration another row left behind.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // Each check: a quarter where it fires, what it records (under the
    // period's label or an activity's) and flags, and the smallest change
    // that silences it.
    void each_check_fires_and_is_silenced_data()
    {
        // A change reads sheet.line, then an optional @quarter and /column, then the amount.
        // Without them it lands in quarter 2 and column 1, which is why so many expected positions
        // end in 2. The prefix T. sets the transported value that a line of sheet 09 is compared
        // with.
        QTest::addColumn<Mudancas>("mudancas");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QStringList>("marcas");
        QTest::addColumn<Mudancas>("silencio");

        // Builds the text an issue is compared as: code and sheet, then label, line and quarter
        // between bars. em("093537", p) gives "093537 09A|2° Trimestre|0|2"; the line is 0 when
        // the issue is tied to no single line.
        const auto em = [](const char *codigo, const QString &posicao) {
            return QStringLiteral("%1 09A|%2").arg(QLatin1String(codigo), posicao);
        };
        // p is for checks that add the two columns, g and r for checks made on one column. The
        // choice is part of the expectation: the right code under the wrong label still fails.
        const QString p = QStringLiteral("2° Trimestre|0|2");
        const QString g = QStringLiteral("2° Trimestre - Atividade Geral|0|2");
        const QString r = QStringLiteral("2° Trimestre - Atividade Rural|0|2");

        QTest::newRow("093510") << Mudancas{"34=100", "09.7@1=60", "09.7@3=39.99"} << QStringList{em("093510", "|0|-")}
                                << QStringList{"F8"} << Mudancas{"09.7@3=40"};
        QTest::newRow("093520") << Mudancas{"09.51@1=30", "09.51@3=20", "09.8@4=49.99"}
                                << QStringList{em("093520", "4° Trimestre|0|4")} << QStringList{"F9"}
                                << Mudancas{"09.8@2=0.01"};
        // The 10 sits in the rural column of sheet 07 and is matched from the general column of
        // sheet 09, which works only because this check sums the columns.
        QTest::newRow("093537") << Mudancas{"07.52/2=10", "09.16=9.99"} << QStringList{em("093537", p)}
                                << QStringList{"F10"} << Mudancas{"09.16=10"};
        QTest::newRow("093557") << Mudancas{"07.67=10", "09.34/2=10"} << QStringList{em("093557", g)}
                                << QStringList{"F11"} << Mudancas{"09.34=10"};
        QTest::newRow("093507") << Mudancas{"07.67/2=10", "09.34=10"} << QStringList{em("093507", r)}
                                << QStringList{"F12"} << Mudancas{"09.34/2=10"};
        // The expected amount is a difference taken across columns: 30 - 10 = 20, so 19.99 fires
        // and 20 does not.
        QTest::newRow("093567") << Mudancas{"07.42=30", "07.20/2=10", "09.42=19.99"} << QStringList{em("093567", p)}
                                << QStringList{"F13"} << Mudancas{"09.42=20"};
        QTest::newRow("093577") << Mudancas{"07.43/2=5"} << QStringList{em("093577", p)} << QStringList{"F14"}
                                << Mudancas{"09.43=5"};
        QTest::newRow("093580") << Mudancas{"09.61/2=0.01"} << QStringList{em("093580", p)} << QStringList{"F15"}
                                << Mudancas{"Co_Natureza_Juridica=2143"};
        QTest::newRow("093597") << Mudancas{"07.25=5", "07.28=5", "09.47=6", "09.48=5.01"}
                                << QStringList{em("093597", g)} << QStringList{"F16"} << Mudancas{"09.48=5"};
        QTest::newRow("093547") << Mudancas{"07.25/2=5", "07.28/2=5", "09.47/2=6", "09.48/2=5.01"}
                                << QStringList{em("093547", r)} << QStringList{"F17"} << Mudancas{"09.48/2=5"};
        QTest::newRow("093601") << Mudancas{"09.83=-2", "09.83/2=1", "09.65/2=1"} << QStringList{em("093601", p)}
                                << QStringList{"F18"} << Mudancas{"09.83/2=2"};
        QTest::newRow("093602") << Mudancas{"09.83=-1", "09.66=1"} << QStringList{em("093602", p)}
                                << QStringList{"F19"} << Mudancas{"09.83=0"};
        QTest::newRow("093603") << Mudancas{"09.83=-1", "09.77/2=1"} << QStringList{em("093603", p)}
                                << QStringList{"F20"} << Mudancas{"09.77/2=0"};
        // The ceiling is 10 - 4 = 6, again with the two terms in different columns; one cent more
        // fires.
        QTest::newRow("093607") << Mudancas{"07.20=10", "07.42/2=4", "09.75=6.01"} << QStringList{em("093607", p)}
                                << QStringList{"F21"} << Mudancas{"09.75=6"};
        QTest::newRow("093610") << Mudancas{"09.80=1000", "09.83=1000", "09.84=300", "09.86=1.01"}
                                << QStringList{em("093610", g)} << QStringList{"F22"} << Mudancas{"09.86=1"};
        QTest::newRow("093615") << Mudancas{"09.80/2=1000", "09.83/2=1000", "09.84/2=301.01"}
                                << QStringList{em("093615", r)} << QStringList{"F23"} << Mudancas{"09.84/2=301"};
        // Seven lines against sheet 07, the columns summed on both sides.
        const struct
        {
            const char *codigo;
            int linha09, linha07;
            // True when the check fires with sheet 09 below sheet 07, false when it fires with
            // sheet 09 above. It decides which of the two changes triggers the row and which
            // silences it.
            bool abaixo;
        } sete[] = {
            {"093627", 15, 49, true},  {"093637", 49, 26, false}, {"093647", 56, 31, false},
            {"093657", 57, 32, false}, {"093667", 58, 36, false}, {"093677", 59, 37, false},
            {"093687", 60, 38, false},
        };
        // Numbers the flags F24 to F30 in the order of the table above, so moving or inserting an
        // entry there shifts the flag expected for those after it.
        int fiscal = 24;
        for (const auto &s : sete) {
            // The two amounts are placed in different columns on purpose: they cancel out only if
            // the check sums the columns.
            const QString l09 = QStringLiteral("09.%1/2=1").arg(s.linha09);
            const QString l07 = QStringLiteral("07.%1=1").arg(s.linha07);
            QTest::newRow(s.codigo) << Mudancas{s.abaixo ? l07 : l09} << QStringList{em(s.codigo, p)}
                                    << QStringList{QStringLiteral("F%1").arg(fiscal++)} << Mudancas{s.abaixo ? l09 : l07};
        }
        QTest::newRow("093060") << Mudancas{"In_Trimestres_Apuracao_IR_CSLL=0100", "09.51=1", "09.8@3=1"}
                                << QStringList{em("093060", g)} << QStringList()
                                << Mudancas{"In_Trimestres_Apuracao_IR_CSLL=0000"};
        QTest::newRow("093070") << Mudancas{"09.51@4=1"}
                                << QStringList{em("093070", "4° Trimestre - Atividade Geral|0|4")} << QStringList()
                                << Mudancas{"09.51@4=0"};
        // Lines 80 to 82 between the activities; the transports of 81 and 82 agree.
        QTest::newRow("093080") << Mudancas{"09.80=1", "09.82=1.01", "T.82=1.01"} << QStringList{em("093080", g)}
                                << QStringList() << Mudancas{"09.80=1.01"};
        QTest::newRow("093090") << Mudancas{"09.80=-1", "09.82=1", "T.82=1"} << QStringList{em("093090", g)}
                                << QStringList() << Mudancas{"09.82=0", "T.82=0"};
        QTest::newRow("093220") << Mudancas{"09.80/2=1", "09.81/2=1.01", "T.81/2=1.01"} << QStringList{em("093220", r)}
                                << QStringList() << Mudancas{"09.80/2=1.01"};
        QTest::newRow("093230") << Mudancas{"09.80/2=-1", "09.81/2=1", "T.81/2=1"} << QStringList{em("093230", r)}
                                << QStringList() << Mudancas{"09.81/2=0", "T.81/2=0"};
        QTest::newRow("093240") << Mudancas{"09.80=-1", "09.80/2=5", "09.81/2=1.01", "T.81/2=1.01"}
                                << QStringList{em("093240", r)} << QStringList() << Mudancas{"09.81/2=1", "T.81/2=1"};
        QTest::newRow("093250") << Mudancas{"09.80=1", "09.80/2=5", "09.81/2=1", "T.81/2=1"}
                                << QStringList{em("093250", r)} << QStringList() << Mudancas{"09.80=0"};
        QTest::newRow("093100") << Mudancas{"09.80/2=-1", "09.80=5", "09.82=1.01", "T.82=1.01"}
                                << QStringList{em("093100", g)} << QStringList() << Mudancas{"09.82=1", "T.82=1"};
        QTest::newRow("093110") << Mudancas{"09.80/2=1", "09.80=5", "09.82=1", "T.82=1"}
                                << QStringList{em("093110", g)} << QStringList() << Mudancas{"09.80/2=0"};
        // The offsetting against each activity's result (lines 84 to 87 of its column).
        QTest::newRow("093120") << Mudancas{"09.80=100", "09.83=10", "09.84=5", "09.85=5.01"} << QStringList{em("093120", g)}
                                << QStringList() << Mudancas{"09.85=5"};
        QTest::newRow("093130") << Mudancas{"09.83=-1", "09.87=0.01"} << QStringList{em("093130", g)}
                                << QStringList() << Mudancas{"09.83=0.01"};
        QTest::newRow("093260") << Mudancas{"09.83/2=10", "09.85/2=10.01"} << QStringList{em("093260", r)}
                                << QStringList() << Mudancas{"09.85/2=10"};
        QTest::newRow("093270") << Mudancas{"09.83/2=-1", "09.86/2=0.01"} << QStringList{em("093270", r)}
                                << QStringList() << Mudancas{"09.83/2=0.01"};
        // The start of activity, in the first quarter, under each activity's label.
        QTest::newRow("093140") << Mudancas{"Da_Periodo_Inicial=1503", "09.83@1=10", "09.87@1=1"}
                                << QStringList{em("093140", "1° Trimestre - Atividade Geral|0|1")} << QStringList()
                                << Mudancas{"Da_Periodo_Inicial=0101"};
        QTest::newRow("093280") << Mudancas{"Da_Periodo_Inicial=1503", "09.83@1/2=10", "09.85@1/2=1"}
                                << QStringList{em("093280", "1° Trimestre - Atividade Rural|0|1")} << QStringList()
                                << Mudancas{"09.85@1/2=0"};
        // With exploration profit, the columns summed equal sheet 08.
        QTest::newRow("093030") << Mudancas{"In_Lucro_Exploracao=1", "08.20=1"} << QStringList{em("093030", p)}
                                << QStringList() << Mudancas{"09.13/2=1"};
        QTest::newRow("093050") << Mudancas{"In_Lucro_Exploracao=1", "09.53/2=1"} << QStringList{em("093050", p)}
                                << QStringList() << Mudancas{"In_Lucro_Exploracao=0"};
        // 07.41/2 matches 09.12/2 so that 093167, the per-activity comparison of the same line,
        // does not fire beside the one under test.
        QTest::newRow("093015") << Mudancas{"In_Lucro_Exploracao=1", "09.12/2=1", "07.41/2=1"}
                                << QStringList{em("093015", p)} << QStringList() << Mudancas{"08.19=1"};
        // The silencing change needs both amounts: 09.52/2 settles the comparison with sheet 08,
        // but alone it would raise 093207 for lack of 07.19/2.
        QTest::newRow("093035") << Mudancas{"In_Lucro_Exploracao=1", "08.31=1"} << QStringList{em("093035", p)}
                                << QStringList() << Mudancas{"09.52/2=1", "07.19/2=1"};
        // Lines the rural column cannot hold, each with its line.
        const std::pair<int, const char *> rurais[] = {
            {7, "093150"},  {8, "093160"},  {16, "093170"}, {23, "093195"}, {42, "093180"},
            {43, "093190"}, {51, "093200"}, {55, "093215"}, {75, "093210"},
        };
        for (const auto &[linha, codigo] : rurais) {
            const QString valor = QStringLiteral("09.%1/2=").arg(linha);
            QTest::newRow(codigo) << Mudancas{valor + "1", "09.8@3=1"}
                                  << QStringList{em(codigo, QStringLiteral("2° Trimestre - Atividade Rural - Linha "
                                                                           "%1|%2|2")
                                                                .arg(linha, 2, 10, QLatin1Char('0'))
                                                                .arg(linha))}
                                  << QStringList() << Mudancas{valor + "0"};
        }
        // Equal lines of sheet 07, each activity on its own.
        QTest::newRow("093027") << Mudancas{"09.12=1"} << QStringList{em("093027", g)} << QStringList()
                                << Mudancas{"07.41=1"};
        QTest::newRow("093167") << Mudancas{"09.12/2=1"} << QStringList{em("093167", r)} << QStringList()
                                << Mudancas{"07.41/2=1"};
        QTest::newRow("093047") << Mudancas{"09.52=1"} << QStringList{em("093047", g)} << QStringList()
                                << Mudancas{"07.19=1"};
        QTest::newRow("093207") << Mudancas{"09.52/2=1"} << QStringList{em("093207", r)} << QStringList()
                                << Mudancas{"07.19/2=1"};
        // The transports, under the activity of the column, with their value flags.
        const auto transporte = [&](int linha, int coluna) {
            // Transport issues share one code and differ by label, line and flag. transporte(2, 1)
            // gives "001430 09A|2° Trimestre - Atividade Geral - Linha 02|2|2".
            return QStringList{QStringLiteral("001430 09A|2° Trimestre - Atividade %1 - Linha %2|%3|2")
                                   .arg(coluna == 1 ? QStringLiteral("Geral") : QStringLiteral("Rural"))
                                   .arg(linha, 2, 10, QLatin1Char('0'))
                                   .arg(linha)};
        };
        QTest::newRow("line 2 general above") << Mudancas{"09.2=1"} << transporte(2, 1) << QStringList{"V3"}
                                              << Mudancas{"T.2=1"};
        QTest::newRow("line 2 rural below") << Mudancas{"T.2/2=5"} << transporte(2, 2) << QStringList{"V4"}
                                            << Mudancas{"09.2/2=5"};
        QTest::newRow("line 14 general below") << Mudancas{"T.14=1"} << transporte(14, 1) << QStringList{"V11"}
                                               << Mudancas{"09.14=1"};
        QTest::newRow("line 14 rural below") << Mudancas{"T.14/2=1"} << transporte(14, 2) << QStringList{"V12"}
                                             << Mudancas{"09.14/2=1"};
        QTest::newRow("line 81 rural above") << Mudancas{"09.80/2=5", "09.81/2=1"} << transporte(81, 2)
                                             << QStringList{"V13"} << Mudancas{"T.81/2=1"};
        QTest::newRow("line 82 general above") << Mudancas{"09.80=5", "09.82=1"} << transporte(82, 1)
                                               << QStringList{"V14"} << Mudancas{"T.82=1"};
        const struct
        {
            int linha, coluna;
            // Flags follow line and column: up to V12 the odd numbers belong to the general column
            // and the even ones to the rural column.
            const char *marca;
        } abaixo[] = {{1, 1, "V1"}, {4, 1, "V5"}, {5, 1, "V7"}, {6, 1, "V9"},
                      {1, 2, "V2"}, {4, 2, "V6"}, {5, 2, "V8"}, {6, 2, "V10"}};
        for (const auto &a : abaixo) {
            const QString sufixo = a.coluna == 2 ? QStringLiteral("/2=1") : QStringLiteral("=1");
            // The temporary string lives until the end of the statement and newRow copies the tag,
            // so a name built on the fly is fine here.
            QTest::newRow(qPrintable(QStringLiteral("line %1 column %2 below").arg(a.linha).arg(a.coluna)))
                << Mudancas{QStringLiteral("T.%1").arg(a.linha) + sufixo} << transporte(a.linha, a.coluna)
                << QStringList{QLatin1String(a.marca)} << Mudancas{QStringLiteral("09.%1").arg(a.linha) + sufixo};
        }
    }

    void each_check_fires_and_is_silenced()
    {
        QFETCH(Mudancas, mudancas);
        QFETCH(QStringList, esperadas);
        QFETCH(QStringList, marcas);
        QFETCH(Mudancas, silencio);
        // Every row runs on a declaration opened with rural activity; without that setting the
        // second column and the activity labels would not apply.
        Confere_Caso({"In_AtivRural"}, mudancas, esperadas, marcas, silencio);
    }

    // Annual: the activities' labels alone, the period's empty.
    void an_annual_declaration_labels_the_activities_alone()
    {
        Abre({"In_AtivRural", "In_Forma_Apuracao=1"});
        // The amounts go into quarter 4, the one an annual declaration reports under. The check on
        // summed columns, 093577, is left with an empty label, while the split ones keep the
        // activity name.
        Aplica({"07.67@4=10", "07.67@4/2=10", "07.43@4=5"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), (QStringList{"093557 09A|Atividade Geral|0|4", "093507 09A|Atividade Rural|0|4",
                                               "093577 09A||0|4"}));
    }

    // A check on the columns summed is one issue however many columns fail;
    // a check of each column is one issue per column, under its own code and label.
    void summed_and_split_checks_count_their_issues()
    {
        Abre({"In_AtivRural"});
        Aplica({"07.42=10", "07.42/2=10", "07.67=10", "07.67/2=10"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), (QStringList{"093557 09A|2° Trimestre - Atividade Geral|0|2",
                                               "093507 09A|2° Trimestre - Atividade Rural|0|2",
                                               "093567 09A|2° Trimestre|0|2"}));
        QCOMPARE(Marcas(), (QStringList{"F11", "F12", "F13"}));
    }

    // The general column may hold the lines the rural one cannot.
    void the_general_column_holds_the_rural_only_lines()
    {
        Abre({"In_AtivRural"});
        // The same lines in the rural column would raise 093150, 093195 and 093215.
        Aplica({"09.7=1", "09.23=1", "09.55=1"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
    }

    void the_thirty_per_cent_limit_of_the_rural_column_data()
    {
        QTest::addColumn<double>("resultado83");
        QTest::addColumn<double>("compensacao84");
        QTest::addColumn<double>("compensacao86");
        QTest::addColumn<bool>("registra");
        QTest::newRow("301,00") << 1.0 << 301.0 << 0.0 << false;
        QTest::newRow("301,01") << 1.0 << 301.01 << 0.0 << true;
        QTest::newRow("line 86 does not count") << 1.0 << 301.0 << 1000000.0 << false;
        QTest::newRow("line 83 zero") << 0.0 << 1000.0 << 0.0 << false;
    }

    void the_thirty_per_cent_limit_of_the_rural_column()
    {
        QFETCH(double, resultado83);
        QFETCH(double, compensacao84);
        QFETCH(double, compensacao86);
        QFETCH(bool, registra);
        Abre({"In_AtivRural"});
        Aplica({"09.80/2=1000", QStringLiteral("09.83/2=%1").arg(resultado83),
                QStringLiteral("09.84/2=%1").arg(compensacao84), QStringLiteral("09.86/2=%1").arg(compensacao86)});
        Verifica_De_Novo();
        QCOMPARE(Codigos().contains(u"093615"), registra);
        QCOMPARE(Marcas().contains(u"F23"), registra);
    }

    // Line 81 marks only a line above its transport, line 14 only one below.
    void the_direction_of_a_transport_difference()
    {
        Abre({"In_AtivRural"});
        Aplica({"09.80/2=5", "09.81/2=1", "T.81/2=2", "09.14=3", "T.14=2"});
        Verifica_De_Novo();
        QCOMPARE(Com_Prefixo(Codigos(), {"001430"}), (QStringList{"001430", "001430"}));
        QCOMPARE(Marcas(), QStringList());
    }

    // With 09B or 09C, rural activity leaves sheet 09 unchecked.
    void sheets_09b_and_09c_of_a_rural_declaration_are_not_checked_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::newRow("09B") << "2";
        QTest::newRow("09C") << "3";
    }

    void sheets_09b_and_09c_of_a_rural_declaration_are_not_checked()
    {
        QFETCH(QString, qualificacao);
        Abre({"In_AtivRural", QStringLiteral("In_Qualificacao_PJ=") + qualificacao, "Da_Periodo_Inicial=1503"});
        Aplica({"34=100", "09.44@1=10", "07.52=10", "09.66=-1", "09.67=1", "09.2=5", "T.13=1", "09.7/2=1",
                "09.67@1=1"});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
        QCOMPARE(Marcas(), QStringList());
    }

    // A row of one value column only reads 0 in the other; amounts at the
    // range's ends sum exactly.
    void a_missing_column_reads_zero_and_extremes_sum_exactly()
    {
        Abre({"In_AtivRural"});
        // Has to run after Abre, which creates the declaration, and before the amounts are
        // applied, so that the rows of column 2 are already gone when the checks read them.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND In_Coluna = 2"),
                               {chave}));
        const QString maximo = QStringLiteral("999999999999.99");
        Aplica({"07.43=" + maximo, "07.43/2=" + maximo, "09.43=" + maximo});
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"093577 09A|2° Trimestre|0|2"});
        Aplica("09.43/2=" + maximo);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList{"093190 09A|2° Trimestre - Atividade Rural - Linha 43|43|2"});
    }
};

// Runs the tests on a core application, with no display needed. The moc output is included after
// it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_GUILESS_MAIN(tst_LimLegal_Ficha_09_Rural)
#include "tst_LimLegal_Ficha_09_Rural.moc"
