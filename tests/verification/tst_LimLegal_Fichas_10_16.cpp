/*
 * Checks sheets 10, 11, 12 and 16: their limits, their agreement with one another and with stored
 * transports, and the flags that go with the issues. An opening helper builds a declaration with
 * its sheets at zero, Altera_Mes and Altera_Mes_16 change rows of the monthly tables, Define_Linha
 * changes the quarterly sheets, and Verifica records the issues. Da_Ficha and Codigos_Da_Ficha
 * pick issues by the sheet they are recorded under, since withholding found on sheets 11, 12 and
 * 16 lands under sheet 57 and the code 001430 is shared. Several limits are tested by a pair of
 * data rows, one at the limit and one just above.
 */
#include "LimLegal_Teste.h"

class tst_LimLegal_Fichas_10_16 : public LimLegal_Teste
{
    Q_OBJECT

    // Sheet 10 of a declaration with exploration profit, and its sheet 12A, all zero.
    void Abre_10(const QStringList &respostas = {})
    {
        Abre_Declaracao(QStringList{"In_Lucro_Exploracao"} + respostas);
        Zera_Ficha(10);
        Zera_Ficha(12);
    }

    // Sheet 11 of an annual declaration with monthly estimates all year, and
    // its sheet 12, all zero.
    void Abre_11(const QStringList &respostas = {})
    {
        Abre_Mensal(respostas);
        // Guards the set-up: under another variant the tests would look for issues below the wrong
        // sheet name.
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("11")), QStringLiteral("11"));
    }

    void Abre_Mensal(const QStringList &respostas)
    {
        // One digit stands for each month, January first. The answers passed in come after these,
        // so a test can replace a mask with its own.
        Abre_Declaracao(QStringList{"In_Forma_Apuracao=1", "In_Meses_Real=111111111111",
                                    "In_Meses_Periodo=111111111111"}
                        + respostas);
        Zera_Ficha(11);
        Zera_Ficha(12);
    }

    // "Linha_05=1.5" sets a line of the month's row of sheet 11; "base=0" its estimate basis.
    void Altera_Mes(int mes, const QStringList &alteracoes)
    {
        Altera_Mes_Tabela(QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA"), mes, alteracoes);
    }

    void Altera_Mes_16(int mes, const QStringList &alteracoes)
    {
        Altera_Mes_Tabela(QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"), mes, alteracoes);
    }

    // An entry is split at its equals sign. "base" stands for the column In_Forma_Calc and is
    // stored as text, with "<null>" giving a real Null; another name is taken as the column itself
    // and its value as a number, where text that is no number becomes 0.
    void Altera_Mes_Tabela(const QString &tabela, int mes, const QStringList &alteracoes)
    {
        for (const QString &a : alteracoes) {
            const QString campo = a.section(u'=', 0, 0);
            const QString valor = a.section(u'=', 1);
            const QString coluna = campo == u"base" ? QStringLiteral("In_Forma_Calc") : campo;
            const QVariant v = campo == u"base" ? (valor == u"<null>" ? QVariant() : QVariant(valor))
                                                : QVariant(valor.toDouble());
            QSqlQuery q(Banco::db());
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ? "
                                                  "AND In_Mes = ? AND In_Coluna = 1")
                                       .arg(tabela, coluna),
                                   {v, chave, mes}, &q));
            // An UPDATE that matches no row still succeeds, so the count is what proves that the
            // month has its row.
            QCOMPARE(q.numRowsAffected(), 1);
        }
    }

    // The kind of payer decides which issue of sheet 57 is settled: 2 clears 570130 and 570250, 1
    // clears 570140 and 570160.
    void Fonte_57(int orgaoPublico)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, In_Orgao_Publico, N) "
                                              "VALUES (?, ?, 1)"),
                               {chave, orgaoPublico}));
    }

    // Sheet 12 (12A, or 12B for qualification 2) with line 1 at 100.000,00 in
    // quarter 1 and its transport stored, everything else zero.
    void Abre_12(const QStringList &respostas = {})
    {
        Abre_Declaracao(respostas);
        for (int ficha : {8, 9, 10, 12})
            Zera_Ficha(ficha);
        // With 100.000,00 the percentages are easy to follow: 4 % is 4.000,00 and 1 % is 1.000,00.
        Define_Linha(12, 1, 1, 1, 100000.0);
        // Lines are addressed by the sheet number, transports by the name of the variant, 12A or
        // 12B.
        Define_Transporte(LimLegal::Obtem_Variante_Ficha(QStringLiteral("12")), 1, 1, 1, 100000.0);
    }

    // Sheet 16 (and 11) of an annual declaration with estimates all year, every
    // month on the balance-sheet basis on both sheets, all zero.
    void Abre_16(const QStringList &respostas = {})
    {
        Abre_Mensal(respostas);
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("16")), QStringLiteral("16"));
        Zera_Ficha(16);
        Zera_Ficha(17);
        Zera_Ficha(18);
        // Both tables get the same basis, because a month in which one sheet is on gross revenue
        // and the other on the balance sheet brings 160010.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_MENSAL_ESTIMATIVA SET In_Forma_Calc = '1' WHERE In_Declaracao = ?"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_CSLL_MENSAL_ESTIMATIVA SET In_Forma_Calc = '1' WHERE In_Declaracao = ?"),
                               {chave}));
    }

    // Sorting frees the comparison from the order of recording, so expected lists are written in
    // ascending order. Duplicates stay, which lets a test count a code that comes in two months.
    QStringList Sem_Transportes(const QStringList &pendencias)
    {
        QStringList r;
        for (const QString &p : pendencias)
            if (!p.startsWith(u"001430"))
                r << p.section(u' ', 0, 0);
        r.sort();
        return r;
    }

    // The value a "k=value" list gives a line, or the default.
    static double Valor_Linha_Teste(const QStringList &linhas, int linha, double padrao)
    {
        for (const QString &l : linhas)
            if (l.section(u'=', 0, 0).toInt() == linha)
                return l.section(u'=', 1).toDouble();
        return padrao;
    }

    QStringList Da_Ficha(const QString &ficha)
    {
        QStringList r;
        for (const QString &p : Pendencias())
            if (p.section(u' ', 1).startsWith(ficha + u'|'))
                r << p;
        return r;
    }

    QStringList Codigos_Da_Ficha(const QString &ficha)
    {
        QStringList r;
        for (const QString &p : Da_Ficha(ficha))
            r << p.section(u' ', 0, 0);
        return r;
    }

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void sheet_10_against_sheet_12()
    {
        Abre_10();
        Define_Linha(12, 11, 1, 1, 1.0);
        Define_Linha(10, 41, 1, 1, 1.0);
        Define_Linha(12, 11, 2, 1, 0.004);
        Define_Linha(12, 12, 2, 1, 0.006);   // together 0,01: enough
        Define_Linha(12, 13, 3, 1, 5.0);
        Define_Linha(10, 42, 3, 1, 5.0);
        Define_Linha(12, 13, 4, 1, 5.0);
        Define_Linha(12, 11, 4, 2, 5.0);     // another value column of sheet 12 is not read
        Verifica();
        QCOMPARE(Da_Ficha("10"), (QStringList{"100010 10|2° Trimestre|0|2", "100020 10|4° Trimestre|0|4"}));
    }

    // Quarters 1 and 4 hold the same gap, yet a single issue comes back, with 4 as its column.
    void an_annual_declaration_checks_sheet_10_in_quarter_4_only()
    {
        Abre_10({"In_Forma_Apuracao=1"});
        for (int trimestre : {1, 4}) {
            Define_Linha(12, 13, trimestre, 1, 5.0);
            Define_Linha(10, 1, trimestre, 1, 0);
        }
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("10"), QStringList{"100020"});
        QVERIFY(Da_Ficha("10")[0].endsWith(u"|4"));
    }

    // Lines 4, 9 ... 39 are never compared; the others in two rounds.
    void sheet_10_lines_against_their_transports()
    {
        Abre_10();
        Define_Linha(10, 4, 1, 1, 5.0);
        Define_Linha(10, 6, 1, 1, 5.0);
        Define_Linha(10, 2, 1, 1, 3.0);
        Define_Linha(10, 40, 1, 1, 1.0);
        Define_Transporte(QStringLiteral("10"), 40, 1, 1, 1.0);
        Define_Linha(10, 39, 3, 1, 1.0);
        Verifica();
        QCOMPARE(Da_Ficha("10"), (QStringList{"001430 10|1° Trimestre - Linha 02|2|1",
                                              "001430 10|1° Trimestre - Linha 06|6|1"}));
    }

    // One month with additional tax passes; a second one brings 110035, recorded once for the
    // sheet without a month.
    void the_additional_tax_in_two_months()
    {
        Abre_11();
        Altera_Mes(3, {"Linha_04=1"});
        Verifica();
        QVERIFY(!Codigos_Da_Ficha("11").contains(u"110035"));

        Altera_Mes(5, {"Linha_04=1"});
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Da_Ficha("11"), QStringList{"110035 11||0|-"});
    }

    // Months before the start of the period do not count.
    void the_additional_tax_counts_from_the_first_month_of_the_period()
    {
        // 0104 is 1 April, day before month. March falls outside the period, which leaves May as
        // the single month counted.
        Abre_11({"Da_Periodo_Inicial=0104"});
        Altera_Mes(3, {"Linha_04=1"});
        Altera_Mes(5, {"Linha_04=1"});
        Verifica();
        QVERIFY(!Codigos_Da_Ficha("11").contains(u"110035"));
    }

    void each_month_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("110030 negative on revenue") << 2 << QStringList{"base=0", "Linha_01=-0.01"} << QStringList{"110030"};
        QTest::newRow("negative on the balance sheet") << 2 << QStringList{"base=1", "Linha_01=-5"} << QStringList{};
        // An empty basis, however stored, is the gross revenue.
        QTest::newRow("110030 negative with an empty basis") << 2 << QStringList{"base=", "Linha_01=-5"}
                                                             << QStringList{"110030"};
        QTest::newRow("110030 negative with a blank basis") << 2 << QStringList{"base= ", "Linha_01=-5"}
                                                            << QStringList{"110030"};
        QTest::newRow("110030 negative with a Null basis") << 2 << QStringList{"base=<null>", "Linha_01=-5"}
                                                           << QStringList{"110030"};
        QTest::newRow("negative with a basis no option has") << 2 << QStringList{"base=X", "Linha_01=-5"}
                                                             << QStringList{};
        QTest::newRow("110060 deductions above the tax")
            << 2 << QStringList{"Linha_02=12", "Linha_05=1", "Linha_06=1", "Linha_12=10.0001"} << QStringList{"110060"};
        QTest::newRow("deductions equal to the tax")
            << 2 << QStringList{"Linha_02=12", "Linha_05=1", "Linha_06=1", "Linha_12=10"} << QStringList{};
        QTest::newRow("110040 incentives above the tax")
            << 2 << QStringList{"Linha_02=6", "Linha_03=4", "Linha_05=10.0001"} << QStringList{"110040"};
        QTest::newRow("110045 line 6 above what is left")
            << 2 << QStringList{"Linha_02=10", "Linha_05=4", "Linha_06=6.0001"} << QStringList{"110045"};
        QTest::newRow("line 6 equal to what is left")
            << 2 << QStringList{"Linha_02=10", "Linha_05=4", "Linha_06=6"} << QStringList{};
        QTest::newRow("110033 additional in the first month") << 1 << QStringList{"Linha_04=1"} << QStringList{"110033"};
        QTest::newRow("additional in a later month") << 2 << QStringList{"Linha_04=1"} << QStringList{};
    }

    // The month's checks, with its label and the month as column.
    void each_month()
    {
        QFETCH(int, mes);
        QFETCH(QStringList, alteracoes);
        QFETCH(QStringList, codigos);
        Abre_11();
        Altera_Mes(mes, alteracoes);
        Verifica();
        QStringList mensais;
        for (const QString &p : Da_Ficha("11")) {
            if (p.startsWith(u"001430"))
                continue;   // the lines set differ from their transports, which are not stored
            QVERIFY2(p.endsWith(QStringLiteral("|0|%1").arg(mes)), qPrintable(p));
            QVERIFY2(!p.section(u'|', 1, 1).isEmpty(), qPrintable(p));
            mensais << p.section(u' ', 0, 0);
        }
        mensais.sort();
        QCOMPARE(mensais, codigos);
    }

    // The masks begin in April, so month 4 counts as the first and its additional tax brings
    // 110033. 110035 is recorded ahead of the issues of the months; reading index 1 below relies
    // on the comparison before it having proved that there are two entries.
    void the_first_month_follows_the_mask()
    {
        Abre_11({"In_Meses_Real=000111111111", "In_Meses_Periodo=000111111111"});
        Altera_Mes(4, {"Linha_04=1"});
        Altera_Mes(5, {"Linha_04=1"});
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("11"), (QStringList{"110035", "110033"}));
        QVERIFY(Da_Ficha("11")[1].endsWith(u"|4"));
    }

    // Amounts spread over three months bring each code once, for the sheet as a whole.
    void withholding_without_a_paying_source_on_sheet_57()
    {
        Abre_11();
        Altera_Mes(1, {"Linha_08=1"});
        Altera_Mes(2, {"Linha_08=1", "Linha_10=1"});
        Altera_Mes(3, {"Linha_11=1"});
        Verifica();
        QCOMPARE(Da_Ficha("57"), (QStringList{"570130 57||0|-", "570140 57||0|-"}));

        Fonte_57(2);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("57"), QStringList{"570140"});

        Fonte_57(1);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("57"), QStringList{});
    }

    void lines_against_their_transports_and_the_flags()
    {
        Abre_11();
        Altera_Mes(6, {"Linha_07=5", "Linha_02=3", "Linha_03=2"});
        Define_Transporte(QStringLiteral("11"), 7, 6, 1, 4.0);    // line 7 above: flag 17
        Define_Transporte(QStringLiteral("11"), 2, 6, 1, 4.0);    // line 2 below: flag 15
        Define_Transporte(QStringLiteral("11"), 3, 6, 1, 2.0);
        Altera_Mes(8, {"Linha_07=1"});
        Define_Transporte(QStringLiteral("11"), 7, 8, 1, 2.0);    // line 7 below: no flag
        Verifica();
        QStringList transportes;
        for (const QString &p : Da_Ficha("11"))
            if (p.startsWith(u"001430"))
                transportes << p.section(u'|', 2);
        QCOMPARE(transportes, (QStringList{"2|6", "7|6", "7|8"}));
        // mid counts from 0, so the slice is positions 15 to 17. Position 17 was set by month 6
        // and stays set, although month 8 falls below its transport.
        QCOMPARE(VarPublica::Parametro_Valor.mid(14, 3), QStringLiteral("101"));
    }

    void no_month_with_values_checks_sheet_12_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QStringList>("mes");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("qualification 2, lines 15-16") << "2" << 16 << QStringList{} << QStringList{"110080"};
        QTest::newRow("qualification 3, lines 19-20 do not count") << "3" << 19 << QStringList{} << QStringList{};
        QTest::newRow("qualification 1, lines 19-20") << "1" << 20 << QStringList{} << QStringList{"110070"};
        QTest::newRow("blank qualification is none of 2 and 3") << "" << 19 << QStringList{} << QStringList{"110070"};
        QTest::newRow("line 13 of a month does not count")
            << "1" << 19 << QStringList{"Linha_13=7"} << QStringList{"110070"};
        // A single month with an amount on a line that counts is enough to drop the issue.
        QTest::newRow("line 14 of a month does") << "1" << 19 << QStringList{"Linha_14=7"} << QStringList{};
    }

    void no_month_with_values_checks_sheet_12()
    {
        QFETCH(QString, qualificacao);
        QFETCH(int, linha);
        QFETCH(QStringList, mes);
        QFETCH(QStringList, codigos);
        Abre_11({"In_Qualificacao_PJ=" + qualificacao});
        Altera_Mes(9, mes);
        // One cent in quarter 4 of sheet 12 is the amount that the empty months of sheet 11 do not
        // account for.
        Define_Linha(12, linha, 4, 1, 0.01);
        Verifica();
        QStringList finais;
        for (const QString &p : Da_Ficha("11")) {
            QVERIFY2(p.endsWith(u"||0|-"), qPrintable(p));
            finais << p.section(u' ', 0, 0);
        }
        QCOMPARE(finais, codigos);
    }

    void sheet_12_limits_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<QStringList>("linhas");      // "k=value" of quarter 1
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QList<int>>("parametros");
        // 4 % of 100.000,00 is 4.000,00 and 1,00 is tolerated, so 4.001,00 passes and 4.001,01
        // does not. The 3 % and 1 % rows follow the same pattern with 3.001,01 and 1.001,01.
        QTest::newRow("line 3 at 4 % plus 1") << "1" << QStringList{"3=4001"} << QStringList{} << QList<int>{};
        QTest::newRow("line 3 above, line 6 zero")
            << "1" << QStringList{"3=4001.01"} << QStringList{"120510"} << QList<int>{31};
        QTest::newRow("12A lines 3 and 6") << "1" << QStringList{"3=3000", "6=1001.01"} << QStringList{"120520"}
                                           << QList<int>{32};
        QTest::newRow("12B lines 3 and 5") << "2" << QStringList{"3=3000", "5=1001.01"} << QStringList{"121520"}
                                           << QList<int>{32};
        QTest::newRow("12A line 4") << "1" << QStringList{"4=4001.01"} << QStringList{"120530"} << QList<int>{33};
        QTest::newRow("12B line 4") << "2" << QStringList{"4=4001.01"} << QStringList{"121530"} << QList<int>{33};
        QTest::newRow("12A lines 4 and 5") << "1" << QStringList{"4=3000", "5=1001.01"} << QStringList{"120540"}
                                           << QList<int>{34};
        QTest::newRow("12A line 5") << "1" << QStringList{"5=4001.01"} << QStringList{"120550"} << QList<int>{35};
        QTest::newRow("12B line 5 at 3 %") << "2" << QStringList{"5=3001.01"} << QStringList{"121560"} << QList<int>{36};
        QTest::newRow("12A line 6 at 3 %") << "1" << QStringList{"6=3001.01"} << QStringList{"120560"} << QList<int>{36};
        QTest::newRow("12A line 7 at 1 %") << "1" << QStringList{"7=1001.01"} << QStringList{"120570"} << QList<int>{37};
        QTest::newRow("12B line 6 at 1 %") << "2" << QStringList{"6=1001.01"} << QStringList{"121570"} << QList<int>{37};
        QTest::newRow("12A line 9 at 1 %") << "1" << QStringList{"9=1001.01"} << QStringList{"120572"} << QList<int>{40};
        QTest::newRow("12B line 8 at 1 %") << "2" << QStringList{"8=1001.01"} << QStringList{"121572"} << QList<int>{40};
        QTest::newRow("12A line 10 above what is left")
            << "1" << QStringList{"1=100", "3=4", "10=97.0001"} << QStringList{"120030", "120610"} << QList<int>{41};
        QTest::newRow("12A line 10 at what is left")
            << "1" << QStringList{"1=100", "3=4", "10=97"} << QStringList{"120030"} << QList<int>{};
        QTest::newRow("12B line 9 above what is left")
            << "2" << QStringList{"1=100", "8=1", "9=100.0001"} << QStringList{"121030", "121610"} << QList<int>{41};
        QTest::newRow("12A line 11 above lines 1 and 2 less 3 to 10")
            << "1" << QStringList{"1=100", "2=10", "10=50", "11=61.0001"}
            << QStringList{"120030", "120575", "120595"} << QList<int>{42, 45};
        QTest::newRow("12A line 12 above lines 1 and 2 less 3 to 11")
            << "1" << QStringList{"1=100", "11=50", "12=51.0001"} << QStringList{"120030", "120580", "120595"}
            << QList<int>{43, 45};
        QTest::newRow("12A line 13 without exploration profit")
            << "1" << QStringList{"13=0.01"} << QStringList{"120605"} << QList<int>{47};
    }

    // Each limit of a quarter with its fiscal-parameter flag; no other code.
    void sheet_12_limits()
    {
        QFETCH(QString, qualificacao);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, codigos);
        QFETCH(QList<int>, parametros);
        Abre_12({"In_Qualificacao_PJ=" + qualificacao});
        for (const QString &l : linhas)
            Define_Linha(12, l.section(u'=', 0, 0).toInt(), 1, 1, l.section(u'=', 1).toDouble());
        Define_Transporte(LimLegal::Obtem_Variante_Ficha(QStringLiteral("12")), 1, 1, 1,
                          Valor_Linha_Teste(linhas, 1, 100000.0));
        Verifica();
        const QString ficha = qualificacao == u"1" ? QStringLiteral("12A") : QStringLiteral("12B");
        QCOMPARE(Sem_Transportes(Da_Ficha(ficha)), codigos);
        for (const QString &p : Da_Ficha(ficha))
            QVERIFY2(p.startsWith(u"001430") || p.endsWith(u"|0|1"), qPrintable(p));
        // Starts from all flags clear and sets those the row names. The slice covers positions 31
        // to 47, so an unexpected flag in it fails the test as well.
        QString esperados(VarPublica::Tamanho_Parametros, u'0');
        for (int posicao : parametros)
            esperados[posicao - 1] = u'1';
        QCOMPARE(VarPublica::Parametro_Fiscal.mid(30, 17), esperados.mid(30, 17));
    }

    void sheet_12_against_sheet_10_with_exploration_profit()
    {
        Abre_12({"In_Lucro_Exploracao"});
        Define_Linha(12, 11, 1, 1, 3.0);
        Define_Linha(12, 12, 1, 1, 2.0);
        Define_Linha(10, 41, 1, 1, 4.9999);
        Define_Linha(12, 13, 1, 1, 3.0);
        Define_Linha(10, 42, 1, 1, 3.0);
        Verifica();
        QCOMPARE(Sem_Transportes(Da_Ficha("12A")), QStringList{"120590"});
        QCOMPARE(VarPublica::Parametro_Fiscal.mid(43, 4), QStringLiteral("1000"));
    }

    void sheet_12_against_sheets_09_and_08()
    {
        Abre_12({"In_Lucro_Exploracao"});
        Define_Linha(9, 89, 1, 1, 1.0);
        Define_Linha(8, 47, 1, 2, 1.0);               // any value column of sheet 08
        Define_Transporte(QStringLiteral("12A"), 2, 1, 1, 0.01);   // line 2 below its transport
        Verifica();
        QCOMPARE(Da_Ficha("12A"), (QStringList{"120050 12A|1° Trimestre|0|1", "120020 12A|1° Trimestre - Linha 02|2|1",
                                               "001430 12A|1° Trimestre - Linha 02|2|1"}));
        QCOMPARE(VarPublica::Parametro_Valor.mid(17, 2), QStringLiteral("01"));
    }

    void sheet_12b_against_sheet_09_by_qualification_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<int>("linha09");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("qualification 2, line 69") << "2" << 69 << QStringList{"121050"};
        QTest::newRow("qualification 2, line 67") << "2" << 67 << QStringList{};
        QTest::newRow("qualification 3, line 67") << "3" << 67 << QStringList{"121055"};
    }

    void sheet_12b_against_sheet_09_by_qualification()
    {
        QFETCH(QString, qualificacao);
        QFETCH(int, linha09);
        QFETCH(QStringList, codigos);
        Abre_12({"In_Qualificacao_PJ=" + qualificacao});
        Define_Linha(9, linha09, 1, 1, 1.0);
        Verifica();
        QCOMPARE(Sem_Transportes(Da_Ficha("12B")), codigos);
    }

    void sheet_12_withholding_once_under_sheet_57()
    {
        Abre_12();
        Define_Linha(12, 15, 2, 1, 1.0);
        Define_Linha(12, 17, 3, 1, 1.0);
        Define_Linha(12, 15, 4, 1, 1.0);
        Verifica();
        QCOMPARE(Da_Ficha("57"), (QStringList{"570150 57||0|-", "570160 57||0|-"}));
        Fonte_57(1);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("57"), QStringList{"570150"});
    }

    void sheet_12_in_special_situation()
    {
        Abre_12({"In_Situacao_Declaracao=1"});
        Define_Linha(12, 8, 1, 1, 1001.01);
        Define_Linha(12, 3, 1, 1, 5000.0);
        Define_Linha(12, 15, 1, 1, 1.0);
        Define_Linha(12, 2, 1, 1, 7.0);      // differs from its transport
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("12A"), (QStringList{"120573", "120574"}));
        QVERIFY(Da_Ficha("57").isEmpty());
    }

    // An empty basis, however stored, is the gross revenue on either sheet;
    // a basis no option stands for is neither.
    void sheet_16_basis_against_sheet_11()
    {
        Abre_16();
        // Abre_16 leaves both sheets on 1. Months 3, 4, 6 and 7 put one sheet on gross revenue and
        // leave the other on the balance sheet. Months 5 and 8 put both on gross revenue, by 0 and
        // 0 or by a blank and a Null, and pass; so does month 9 with its X.
        Altera_Mes_16(3, {"base=0"});
        Altera_Mes_16(4, {"base=1"});
        Altera_Mes(4, {"base=0"});
        Altera_Mes_16(5, {"base=0"});
        Altera_Mes(5, {"base=0"});
        Altera_Mes(6, {"base="});
        Altera_Mes_16(7, {"base=<null>"});
        Altera_Mes_16(8, {"base= "});
        Altera_Mes(8, {"base=<null>"});
        Altera_Mes(9, {"base=X"});
        Verifica();
        QCOMPARE(Da_Ficha("16"), (QStringList{"160010 16|Março|0|3", "160010 16|Abril|0|4", "160010 16|Junho|0|6",
                                              "160010 16|Julho|0|7"}));
    }

    void sheet_16_line_3_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<double>("linha3");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("qualification 2 within 30 %") << QStringList{"In_Qualificacao_PJ=2"} << 30.0 << "";
        QTest::newRow("qualification 2 above 30 %") << QStringList{"In_Qualificacao_PJ=2"} << 30.01 << "160070";
        QTest::newRow("immune") << QStringList{"In_Forma_Tributacao=6", "In_Tipo_Entidade_Imunes_Isentas=01"} << 0.01
                                << "160080";
        QTest::newRow("exempt of another type")
            << QStringList{"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=07"} << 0.01 << "160080";
        QTest::newRow("exempt of type 11 within 30 %")
            << QStringList{"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=11"} << 30.0 << "";
        QTest::newRow("exempt of type 06 above 30 %")
            << QStringList{"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=06"} << 30.01 << "160070";
        QTest::newRow("qualification 1 without an activity") << QStringList{} << 50.0 << "";
        QTest::newRow("qualification 1, another activity")
            << QStringList{"Co_Atividade_Economica=2511000"} << 0.01 << "160080";
        QTest::newRow("qualification 1, activity 6622300 above 30 %")
            << QStringList{"Co_Atividade_Economica=6622300"} << 30.01 << "160070";
    }

    void sheet_16_line_3()
    {
        QFETCH(QStringList, respostas);
        QFETCH(double, linha3);
        QFETCH(QString, codigo);
        Abre_16(respostas);
        Altera_Mes_16(2, {"Linha_02=100", QStringLiteral("Linha_03=%1").arg(linha3)});
        Altera_Mes_16(7, {"Linha_02=100", QStringLiteral("Linha_03=%1").arg(linha3)});
        Verifica();
        QStringList esperados;
        if (!codigo.isEmpty())
            esperados << codigo << codigo;
        QCOMPARE(Sem_Transportes(Da_Ficha("16")), esperados);
    }

    void sheet_16_each_month_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<QStringList>("codigos");
        // Changing the basis on sheet 16 alone parts it from sheet 11, so 160010 comes along in
        // the rows on gross revenue.
        QTest::newRow("160040 negative on revenue") << 2 << QStringList{"base=0", "Linha_01=-1"} << QStringList{"160010", "160040"};
        QTest::newRow("160045 deduction on revenue") << 2 << QStringList{"base=0", "Linha_03=0.01"}
                                                     << QStringList{"160010", "160045", "160070"};
        // An empty basis, however stored, is the gross revenue.
        QTest::newRow("160040 negative, an empty basis") << 2 << QStringList{"base=", "Linha_01=-1"}
                                                         << QStringList{"160010", "160040"};
        QTest::newRow("160040 negative, a Null basis") << 2 << QStringList{"base=<null>", "Linha_01=-1"}
                                                       << QStringList{"160010", "160040"};
        QTest::newRow("160045 deduction, a blank basis") << 2 << QStringList{"base= ", "Linha_03=0.01"}
                                                         << QStringList{"160010", "160045", "160070"};
        QTest::newRow("160100 deductions above the contribution")
            << 2 << QStringList{"Linha_02=10", "Linha_04=1", "Linha_09=9.0001"} << QStringList{"160100"};
        QTest::newRow("deductions equal to it") << 2 << QStringList{"Linha_02=10", "Linha_04=1", "Linha_09=9"} << QStringList{};
    }

    void sheet_16_each_month()
    {
        QFETCH(int, mes);
        QFETCH(QStringList, alteracoes);
        QFETCH(QStringList, codigos);
        Abre_16({"In_Qualificacao_PJ=2"});
        Altera_Mes_16(mes, alteracoes);
        Verifica();
        QCOMPARE(Sem_Transportes(Da_Ficha("16")), codigos);
    }

    // Line 5 only in balance-sheet months after the mask's first.
    void sheet_16_transports_and_flags()
    {
        Abre_16();
        Altera_Mes_16(1, {"Linha_05=5"});
        Altera_Mes_16(2, {"Linha_05=5", "Linha_02=1"});
        Altera_Mes_16(3, {"base=0", "Linha_05=5"});
        Altera_Mes(3, {"base=0"});
        Define_Transporte(QStringLiteral("16"), 2, 2, 1, 2.0);
        Verifica();
        QStringList transportes;
        for (const QString &p : Da_Ficha("16"))
            transportes << p.section(u' ', 0, 0) + u'|' + p.section(u'|', 2);
        QCOMPARE(transportes, (QStringList{"001430|2|2", "001430|5|2"}));
        QCOMPARE(VarPublica::Parametro_Valor.mid(30, 2), QStringLiteral("11"));
    }

    void sheet_16_after_the_walk_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QStringList>("mes");
        QTest::addColumn<QStringList>("codigos");
        // The form of taxation picks the sheet held against the months, 17 under form 1 and 18
        // under form 6.
        QTest::newRow("form 1, sheet 17") << QStringList{} << 17 << 81 << QStringList{} << QStringList{"160110"};
        QTest::newRow("a month with a value") << QStringList{} << 17 << 82 << QStringList{"Linha_12=1"} << QStringList{};
        QTest::newRow("form 6, sheet 18") << QStringList{"In_Forma_Tributacao=6"} << 18 << 5 << QStringList{}
                                          << QStringList{"160120"};
    }

    void sheet_16_after_the_walk()
    {
        QFETCH(QStringList, respostas);
        QFETCH(int, ficha);
        QFETCH(int, linha);
        QFETCH(QStringList, mes);
        QFETCH(QStringList, codigos);
        Abre_16(respostas);
        Altera_Mes_16(10, mes);
        Define_Linha(ficha, linha, 4, 1, 0.01);
        Verifica();
        QStringList finais;
        for (const QString &p : Da_Ficha("16"))
            if (p.endsWith(u"||0|-"))
                finais << p.section(u' ', 0, 0);
        QCOMPARE(finais, codigos);
    }

    void sheet_16_withholding_once_under_sheet_57()
    {
        Abre_16();
        Altera_Mes_16(1, {"Linha_09=1"});
        Altera_Mes_16(2, {"Linha_10=1", "Linha_07=1"});
        Verifica();
        QCOMPARE(Da_Ficha("57"), (QStringList{"570250 57||0|-", "570260 57||0|-"}));
        Fonte_57(2);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("57"), QStringList{"570260"});
    }

    void sheet_16_in_special_situation()
    {
        Abre_16({"In_Situacao_Declaracao=1"});
        Altera_Mes_16(2, {"base=0", "Linha_01=-1", "Linha_03=50", "Linha_02=1"});
        Altera_Mes_16(3, {"Linha_09=1"});
        Verifica();
        QCOMPARE(Codigos_Da_Ficha("16"), QStringList{"160010"});
        QVERIFY(Da_Ficha("57").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LimLegal_Fichas_10_16)
#include "tst_LimLegal_Fichas_10_16.moc"
