/*
 * Exercises the final check of a declaration for sheets 27 to 70 by writing values straight into a
 * test database and comparing the issues recorded with exact expected lists. A test opens a
 * declaration with the answers that switch its sheets on, zeroes the sheets involved, writes a few
 * cells, runs Verifica() and reads the issues back through Pendencias_De() or Codigos_De(). Cells
 * written stay in place for the whole test, while Limpa() empties the table of issues, so later
 * steps build on earlier values but are judged on their own issues. Opening has to come first, and
 * zeroing has to precede the cells a test sets.
 */
#include "LimLegal_Teste.h"
#include "sheets/model/Config_Fichas.h"

class tst_LimLegal_Fichas_27_70 : public LimLegal_Teste
{
    Q_OBJECT

    static QString Campo(int linha) { return QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')); }

    // Lines given as "line=value" in a table's quarter-4 row of a value column.
    void Grava_Linhas(const QString &tabela, int coluna, const QStringList &linhas)
    {
        // Each entry is split at "=", so "15=1" writes "1" to Linha_15. The value is passed on as
        // text and not converted, which lets a row store a blank ("15= ") or a letter ("16=x")
        // just as it stands.
        for (const QString &l : linhas)
            Grava_Tabela(tabela, Campo(l.section(u'=', 0, 0).toInt()), 4, coluna, l.section(u'=', 1));
    }

    // Call it between two runs of Verifica() whenever the first one recorded something; otherwise
    // the old issues could be read together with the new ones. It does not touch the sheets. A
    // failing QVERIFY leaves this helper only: the test is marked as failed, but the calling slot
    // goes on.
    void Limpa()
    {
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA")));
    }

    // Both filters keep the entries that start with one of the prefixes, so issues of sheets a
    // test leaves alone do not disturb its comparison. A short prefix such as "27" takes a whole
    // sheet, while "001430 38" takes one code on one sheet. Use this one when layout, place and
    // period matter, and the next one when the code is enough.
    QStringList Pendencias_De(const QStringList &prefixos) { return Com_Prefixo(Pendencias(), prefixos); }
    QStringList Codigos_De(const QStringList &prefixos) { return Com_Prefixo(Codigos(), prefixos); }

    // ---- Sheet 27 ----------------------------------------------------------------------------------

    // Sheet 27 of a quarterly declaration with the tax of the first quarter
    // filled, so that only the rates a test types count.
    void Abre_27(const QString &uf)
    {
        Abre_Declaracao({"In_FinorFinamFunres"});
        User_Types_Public::Declaracao_Corrente.Co_UF_Logradouro = uf;
        Zera_Ficha(27);
        Define_Linha(27, 1, 1, 2, 1000.0);
    }

    static const inline QStringList Codigos_27{"270"};

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for data-driven ones
    // around each row, so a row cannot rely on cells an earlier row wrote.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void the_rates_of_sheet_27_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QList<double>>("aliquotas");   // lines 2, 3 and 5, value column 1
        QTest::addColumn<QStringList>("esperadas");
        const QString p = QStringLiteral("1° Trimestre");
        QTest::newRow("FINOR of 6 is the limit") << "SP" << QList<double>{6, 0, 0} << QStringList();
        QTest::newRow("FINOR of 100 is above 6, not refused")
            << "SP" << QList<double>{100, 0, 0}
            << QStringList{"270030 27|" + p + " - Linha 02|2|1", "270070 27|" + p + "|0|1"};
        // Above 100 the line's issue changes from 270030 to 270020 and does not come on top of it.
        // The quarter's 270070 stays, because 100.01 is above 6 as well.
        QTest::newRow("FINOR of 100,01 is refused")
            << "SP" << QList<double>{100.01, 0, 0}
            << QStringList{"270020 27|" + p + " - Linha 02|2|1", "270070 27|" + p + "|0|1"};
        QTest::newRow("FINAM above 6") << "SP" << QList<double>{0, 6.5, 0}
                                       << QStringList{"270040 27|" + p + " - Linha 03|3|1", "270070 27|" + p + "|0|1"};
        QTest::newRow("FINAM refused") << "SP" << QList<double>{0, 150, 0}
                                       << QStringList{"270020 27|" + p + " - Linha 03|3|1", "270070 27|" + p + "|0|1"};
        QTest::newRow("3 and 3 together") << "SP" << QList<double>{3, 3, 0} << QStringList();
        // Neither rate breaks its own limit, but 3 + 3.01 = 6.01 is above the shared 6, so the
        // quarter's issue stands alone.
        QTest::newRow("3 and 3,01 together") << "SP" << QList<double>{3, 3.01, 0}
                                             << QStringList{"270070 27|" + p + "|0|1"};
        QTest::newRow("FUNRES in ES up to 9") << "ES" << QList<double>{0, 0, 9} << QStringList();
        QTest::newRow("FUNRES in ES above 9") << "ES" << QList<double>{0, 0, 9.01}
                                              << QStringList{"270060 27|" + p + " - Linha 05|5|1"};
        // Outside ES the smallest rate is already an issue, 270050, so no limit comes into play.
        QTest::newRow("FUNRES elsewhere") << "SP" << QList<double>{0, 0, 0.01}
                                          << QStringList{"270050 27|" + p + " - Linha 05|5|1"};
        QTest::newRow("FUNRES refused") << "ES" << QList<double>{0, 0, 101}
                                        << QStringList{"270020 27|" + p + " - Linha 05|5|1"};
    }

    void the_rates_of_sheet_27()
    {
        QFETCH(QString, uf);
        QFETCH(QList<double>, aliquotas);
        QFETCH(QStringList, esperadas);
        Abre_27(uf);
        Define_Linha(27, 2, 1, 1, aliquotas[0]);
        Define_Linha(27, 3, 1, 1, aliquotas[1]);
        Define_Linha(27, 5, 1, 1, aliquotas[2]);
        Verifica();
        QCOMPARE(Pendencias_De(Codigos_27), esperadas);
    }

    void rates_without_the_tax_of_their_quarter()
    {
        Abre_27(QStringLiteral("SP"));
        Define_Linha(27, 5, 2, 1, 0);
        Define_Linha(27, 3, 2, 1, 1.0);
        Define_Linha(27, 1, 2, 2, 0);
        Define_Linha(27, 2, 3, 1, 1.0);
        Define_Linha(27, 1, 3, 2, 1.0);
        Verifica();
        QCOMPARE(Pendencias_De({"270010"}), QStringList{"270010 27|2° Trimestre - Linha 01|1|2"});
    }

    // 20 % of the tax against the FINOR/FINAM total grossed up by 5/3 plus FUNRES.
    void the_limit_of_the_applications()
    {
        Abre_27(QStringLiteral("ES"));
        Define_Linha(27, 4, 1, 2, 60.0);
        Define_Linha(27, 5, 1, 2, 100.0);
        Verifica();
        QCOMPARE(Codigos_De(Codigos_27), QStringList());

        // One cent more makes 200.01 against 200. The run before recorded nothing on sheet 27, so
        // no Limpa() is needed in between.
        Define_Linha(27, 5, 1, 2, 100.01);
        Verifica();
        QCOMPARE(Pendencias_De(Codigos_27), QStringList{"270080 27|1° Trimestre|0|1"});

        Limpa();
        Define_Linha(27, 4, 1, 2, 0);   // without FINOR/FINAM the limit is not checked
        Verifica();
        QCOMPARE(Codigos_De(Codigos_27), QStringList());
    }

    // ---- Sheet 29 ----------------------------------------------------------------------------------

    void sheet_29_without_values()
    {
        // The second answer selects layout 29A. With In_Oper_Exterior alone, as in the next test,
        // the same sheet is checked as 29B and its code becomes 291005.
        Abre_Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        Zera_Ficha(29);
        Define_Linha(29, 32, 4, 1, 5.0);   // beyond line 31: not counted
        Define_Linha(29, 31, 3, 1, 5.0);   // another quarter: not counted
        Verifica();
        QCOMPARE(Pendencias_De({"29"}), QStringList{"290005 29A||0|-"});

        Limpa();
        Define_Linha(29, 31, 4, 1, 0.01);
        Verifica();
        QCOMPARE(Codigos_De({"29"}), QStringList());
    }

    void sheet_29b_without_values()
    {
        Abre_Declaracao({"In_Oper_Exterior"});
        Zera_Ficha(29);
        Verifica();
        QCOMPARE(Pendencias_De({"29"}), QStringList{"291005 29B||0|-"});

        Limpa();
        Define_Linha(29, 11, 4, 1, 1.0);
        Verifica();
        QCOMPARE(Codigos_De({"29"}), QStringList());
    }

    // Special situation: sheet 29 alone of the sheet checks, with 67 to 70.
    void special_situation_checks_sheet_29_only()
    {
        Abre_Declaracao({"In_Situacao_Declaracao=1", "In_Oper_Exterior", "In_FinorFinamFunres", "In_Forma_Apuracao=1"});
        // The sheets are zeroed so that a check run by mistake would show: empty totals on 36 and
        // 37 would give 360010 and 370010, and the rate of 50 below would break the limit of sheet
        // 27. The empty list for them therefore proves that their checks were left out.
        for (int ficha : {27, 29, 36, 37, 38})
            Zera_Ficha(ficha);
        Define_Linha(27, 2, 4, 1, 50.0);
        Verifica();
        QCOMPARE(Pendencias_De({"27", "29", "36", "37", "38", "39", "44", "45", "001430 38"}),
                 QStringList{"291005 29B||0|-"});
        // passos holds the names of the check steps that were run. Looking there tells a step that
        // was skipped from one that ran and found nothing.
        QVERIFY(passos.contains(QStringLiteral("Verifica_Linhas_Ficha_29")));
        QVERIFY(!passos.contains(QStringLiteral("Verifica_Ficha_27")));
    }

    // ---- Balance sheet -----------------------------------------------------------------------------

    void assets_and_liabilities_of_36a_and_37a()
    {
        Abre_Declaracao();
        for (int ficha : {36, 37})
            Zera_Ficha(ficha);
        // Column 2 is the year of the declaration. The 5 in column 1 leaves both totals of that
        // year at 0, so each sheet is reported as empty. There is no 360020 for a difference,
        // because 0 equals 0.
        Define_Linha(36, 66, 4, 1, 5.0);   // the year before: not compared
        Verifica();
        QCOMPARE(Pendencias_De({"360", "370"}),
                 (QStringList{"360010 36A|Ano da Declaração|0|-", "370010 37A|Ano da Declaração|0|-"}));

        Limpa();
        // Only the liability total is filled now: the assets are still 0 (360010), and 0 against
        // 10 differs (360020). The next step brings the assets to 10 as well and both issues go.
        Define_Linha(37, 47, 4, 2, 10.0);
        Verifica();
        QCOMPARE(Codigos_De({"360", "370"}), (QStringList{"360010", "360020"}));

        Limpa();
        Define_Linha(36, 66, 4, 2, 10.0);
        Verifica();
        QCOMPARE(Codigos_De({"360", "370"}), QStringList());

        // Without its row of sheet 37 the asset total is compared with 0.
        Limpa();
        // Assets stay at 10 from the step before, so 10 against 0 gives 360020. 370010 is not
        // expected, since it needs a row whose total is 0 and there is no row left. The table name
        // is put in as text because SQL cannot bind one.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(VarPublica::Tabela_Ficha[37]),
                               {chave}));
        Verifica();
        QCOMPARE(Codigos_De({"360", "370"}), QStringList{"360020"});
    }

    void the_balance_sheet_under_the_older_criteria()
    {
        Abre_Declaracao();
        // These two tables have no sheet number of their own here, hence Zera_Tabela() and
        // Grava_Tabela() in place of the sheet helpers. They are reported as layouts 36E and 37E.
        for (const char *tabela : {"PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS", "PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS"})
            Zera_Tabela(QString::fromLatin1(tabela));
        // Assets of 7 against liabilities of 0 give the difference on 36E and the empty total on
        // 37E. The total of 36E itself is filled, so 364010 does not appear.
        Grava_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"), QStringLiteral("Linha_66"), 4, 2, 7.0);
        Verifica();
        QCOMPARE(Pendencias_De({"364", "374"}),
                 (QStringList{"364020 36E|Ano da Declaração|0|-", "374010 37E|Ano da Declaração|0|-"}));
    }

    // Layout D (an exempt entity of type 06) carries the line of its liability total.
    void layout_d_records_its_line()
    {
        Abre_Declaracao({"In_Forma_Tributacao=7", "In_Qualificacao_PJ=0", "In_Tipo_Entidade_Imunes_Isentas=06"});
        // Checks the precondition first: if the answers no longer led to layout D, the codes below
        // would differ for a reason that has nothing to do with the check.
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("36")), QStringLiteral("36D"));
        for (int ficha : {36, 37})
            Zera_Ficha(ficha);
        Define_Linha(36, 16, 4, 2, 3.0);
        Verifica();
        QCOMPARE(Pendencias_De({"36", "37"}),
                 (QStringList{"363020 36D|Ano da Declaração|0|-", "373010 37D|Ano da Declaração - Linha 26|26|-"}));
    }

    void layouts_b_and_c_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<int>("ativo");
        QTest::addColumn<int>("passivo");
        QTest::addColumn<QStringList>("zerados");
        QTest::addColumn<QString>("diferente");
        // The two numbers are the lines holding the asset and the liability totals in that layout:
        // 53 and 42 for B, 105 and 114 for C. If a total moves to another line, these have to
        // follow.
        QTest::newRow("B") << "2" << 53 << 42 << QStringList{"361010", "371010"} << "361020";
        QTest::newRow("C") << "3" << 105 << 114 << QStringList{"362010", "372010"} << "362020";
    }

    void layouts_b_and_c()
    {
        QFETCH(QString, qualificacao);
        QFETCH(int, ativo);
        QFETCH(int, passivo);
        QFETCH(QStringList, zerados);
        QFETCH(QString, diferente);
        Abre_Declaracao({"In_Qualificacao_PJ=" + qualificacao});
        for (int ficha : {36, 37})
            Zera_Ficha(ficha);
        // With both totals at 0 each sheet is reported as empty, but not as different. Afterwards
        // 1 against 2 leaves neither empty, so the difference is the one issue expected.
        Verifica();
        QCOMPARE(Codigos_De({"36", "37"}), zerados);
        Limpa();
        Define_Linha(36, ativo, 4, 2, 1.0);
        Define_Linha(37, passivo, 4, 2, 2.0);
        Verifica();
        QCOMPARE(Codigos_De({"36", "37"}), QStringList{diferente});
    }

    // ---- Sheets 38, 38A and 39 -----------------------------------------------------------------------

    void the_approval_of_the_result_on_sheet_38_data()
    {
        QTest::addColumn<QVariant>("orgao");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QStringList>("esperadas");
        // An invalid QVariant means that the test writes nothing and checks the row as the new
        // declaration created it.
        QTest::newRow("as a new declaration leaves them") << QVariant() << QVariant() << QStringList{"380020"};
        // A "0", an empty text and a single blank all count as not filled. Both texts missing give
        // 380020, while one without the other gives 380030, whichever of the two it is.
        QTest::newRow("an older row's 0") << QVariant("0") << QVariant("0") << QStringList{"380020"};
        QTest::newRow("the body alone") << QVariant("Assembleia Geral Ordinária") << QVariant("")
                                        << QStringList{"380030"};
        QTest::newRow("the date alone") << QVariant(" ") << QVariant("30042010") << QStringList{"380030"};
        QTest::newRow("both") << QVariant("AGO") << QVariant("30042010") << QStringList();
    }

    void the_approval_of_the_result_on_sheet_38()
    {
        QFETCH(QVariant, orgao);
        QFETCH(QVariant, data);
        QFETCH(QStringList, esperadas);
        Abre_Declaracao();
        QSqlQuery q(Banco::db());
        // Confirms that a new declaration stores both lines as empty text and not as Null or "0",
        // since a Null would fail the comparison with ''. The first data row depends on this.
        QVERIFY(Banco::Executa(QStringLiteral("SELECT count(*) FROM PJ_LUCROS_PREJUIZOS_ACUMULADOS WHERE "
                                              "In_Declaracao = ? AND Linha_17 = '' AND Linha_18 = ''"),
                               {chave}, &q));
        QVERIFY(q.next() && q.value(0).toInt() > 0);
        if (orgao.isValid()) {
            Define_Linha(38, 17, 4, 1, orgao);
            Define_Linha(38, 18, 4, 1, data);
        }
        // Gives the sheet a value in its annual row, so that 380010, the issue for a sheet without
        // values, does not join the codes under the prefix "380".
        Define_Linha(38, 9, 4, 1, 1.0);
        Verifica();
        QCOMPARE(Codigos_De({"380"}), esperadas);
    }

    // The two text lines as the sheet saves them: what was typed is kept as
    // text, a cell emptied is stored empty (not "0"), and the check sees it.
    void approval_texts_typed_on_sheet_38()
    {
        Abre_Declaracao({"In_Forma_Apuracao=1"});
        const auto salva = [](const QString &orgao, const QString &data) {
            QVERIFY(Config_Fichas::Monta_Ficha_Oculta(QStringLiteral("38"), 1, true));
            VarPublica::Matriz_Valores[VarPublica::Linha_Por_Item.value(17)][2] = orgao;
            VarPublica::Matriz_Valores[VarPublica::Linha_Por_Item.value(18)][2] = data;
            QVERIFY(Config_Fichas::Grava_Ficha(QStringLiteral("38")));
        };
        const auto armazenado = [this] {
            QSqlQuery q(Banco::db());
            Banco::Executa(QStringLiteral("SELECT Linha_17 || '|' || typeof(Linha_17) || '|' || Linha_18 FROM "
                                          "PJ_LUCROS_PREJUIZOS_ACUMULADOS WHERE In_Declaracao = ? AND In_Coluna = 1"),
                           {chave}, &q);
            return q.next() ? q.value(0).toString() : QString();
        };
        salva(QStringLiteral("Assembleia Geral Ordinária"), QStringLiteral("30042011"));
        QCOMPARE(armazenado(), QStringLiteral("Assembleia Geral Ordinária|text|30042011"));
        Verifica();
        QCOMPARE(Codigos_De({"38002", "38003"}), QStringList());

        Limpa();
        // A null QString stands for the cell emptied. It must come back as "|text|30042011":
        // empty, but still text. The date without the body then gives 380030.
        salva(QString(), QStringLiteral("30042011"));
        QCOMPARE(armazenado(), QStringLiteral("|text|30042011"));
        Verifica();
        QCOMPARE(Codigos_De({"38002", "38003"}), QStringList{"380030"});
        // Saving and checking must not have asked for a message box; if one was requested, its
        // text is printed with the failure.
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(" / ")));
    }

    void the_balances_of_sheets_38_38a_and_39()
    {
        Abre_Declaracao();
        Zera_Ficha(38);
        Zera_Tabela(QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS"));
        // Sheet 38 and the older-criteria table, reported as 38A, are judged separately, each on
        // its quarter-4 row, so this 5 in quarter 3 leaves both empty.
        Define_Linha(38, 9, 3, 1, 5.0);   // not the annual row
        Verifica();
        QCOMPARE(Pendencias_De({"380010", "381010"}), (QStringList{"380010 38||0|-", "381010 38A||0|-"}));

        Limpa();
        // A negative amount counts as a value too; what matters is that the row is not all zero.
        Define_Linha(38, 14, 4, 1, -1.0);
        Grava_Tabela(QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS"), QStringLiteral("Linha_09"), 4, 1, 1.0);
        Verifica();
        QCOMPARE(Codigos_De({"380010", "381010"}), QStringList());
    }

    void sheet_39_of_an_exempt_entity()
    {
        Abre_Declaracao({"In_Forma_Tributacao=7", "In_Qualificacao_PJ=0", "In_Tipo_Entidade_Imunes_Isentas=07"});
        Zera_Ficha(39);
        Verifica();
        QCOMPARE(Pendencias_De({"39"}), QStringList{"390010 39||0|-"});
        Limpa();
        // One amount in the annual row is enough to clear 390010.
        Define_Linha(39, 14, 4, 1, 2.0);
        Verifica();
        QCOMPARE(Codigos_De({"39"}), QStringList());
    }

    // The annual profit or loss: lines 5 and 8 of 38 against their transports,
    // lines 5 or 8 of 38A against line 73 of sheet 07, sign included.
    void the_result_of_the_year_on_sheets_38_and_38a()
    {
        Abre_Declaracao({"In_Forma_Apuracao=1"});
        const QString criterios = QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS");
        Zera_Ficha(38);
        Zera_Tabela(criterios);
        Define_Linha(38, 5, 4, 1, 100.0);
        Define_Transporte(QStringLiteral("38"), 5, 4, 1, 100.0);
        Define_Linha(38, 8, 4, 1, 3.0);   // nothing was carried into it
        Define_Linha(7, 73, 4, 1, 50.0);
        Grava_Tabela(criterios, QStringLiteral("Linha_05"), 4, 1, 49.99);
        Verifica();
        QCOMPARE(Pendencias_De({"001430", "38102", "38103"}), (QStringList{"001430 38|Linha 08|8|-", "381020 38A||0|-"}));

        Limpa();
        Define_Linha(38, 8, 4, 1, 0);
        Define_Linha(7, 73, 4, 1, -20.0);
        Grava_Tabela(criterios, QStringLiteral("Linha_08"), 4, 1, -20.0);
        Verifica();
        QCOMPARE(Codigos_De({"001430", "38102", "38103"}), QStringList());

        Limpa();
        // The same amount with the opposite sign is a difference: 20 against -20 gives 381030.
        Grava_Tabela(criterios, QStringLiteral("Linha_08"), 4, 1, 20.0);
        Verifica();
        QCOMPARE(Codigos_De({"001430", "38102", "38103"}), QStringList{"381030"});
    }

    void a_quarterly_declaration_has_no_annual_result_checks()
    {
        Abre_Declaracao();
        Zera_Ficha(38);
        Define_Linha(38, 8, 4, 1, 3.0);
        Define_Linha(7, 73, 4, 1, 50.0);
        Verifica();
        QCOMPARE(Codigos_De({"001430", "381020", "381030"}), QStringList());
    }

    // ---- Sheets 44 and 45 --------------------------------------------------------------------------

    void royalties_paid_against_the_beneficiaries_of_sheet_44()
    {
        Abre_Declaracao({"In_Royalties_Pagos", "In_Royalties_Recebidos"});
        Zera_Ficha(4);
        Zera_Ficha(5);
        // Amounts on these two lines call for beneficiaries on sheet 44, one in Brazil and one
        // abroad. They stand in different quarters, so the check is not limited to the annual row.
        Define_Linha(4, 41, 2, 1, 10.0);
        Define_Linha(5, 28, 3, 1, 5.0);
        const QString insere = QStringLiteral("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, No_Pais) "
                                              "VALUES (?, ?, ?)");
        QVERIFY(Banco::Executa(insere, {chave, "42", "BRASIL"}));   // sheet 42's rows do not count
        QVERIFY(Banco::Executa(insere, {chave, "42", "ARGENTINA"}));
        // A row of sheet 44 without a country satisfies neither side, so both issues remain. It
        // stays in the table for the second run and does no harm there.
        QVERIFY(Banco::Executa(insere, {chave, "44", QVariant()}));  // no country: neither
        Verifica();
        QCOMPARE(Pendencias_De({"44"}), (QStringList{"440045 44||0|-", "440065 44||0|-"}));

        Limpa();
        // The country is compared without regard to case or surrounding blanks: " brasil " counts
        // as Brazil and "Chile" as abroad, so one row settles each side.
        QVERIFY(Banco::Executa(insere, {chave, "44", " brasil "}));
        QVERIFY(Banco::Executa(insere, {chave, "44", "Chile"}));
        Verifica();
        QCOMPARE(Codigos_De({"44"}), QStringList());
    }

    void payments_against_the_beneficiaries_of_sheet_45()
    {
        Abre_Declaracao({"In_Pagamentos_Brasil_Exterior"});
        Zera_Ficha(4);
        Zera_Ficha(5);
        Define_Linha(5, 27, 1, 1, 1.0);
        // Were both columns added, 1 - 1 = 0 would leave nothing to check and the issue expected
        // below would be missing. A beneficiary in Uruguay does not satisfy it.
        Define_Linha(5, 27, 1, 2, -1.0);   // value column 2 is not summed
        QVERIFY(Banco::Executa(
            QStringLiteral("INSERT INTO PJ_PAGAMENTOS_SERVICOS (In_Declaracao, No_Pais) VALUES (?, 'URUGUAI')"), {chave}));
        Verifica();
        QCOMPARE(Pendencias_De({"45"}), QStringList{"450045 45||0|-"});
    }

    void royalties_and_payments_both_answered_record_nothing()
    {
        Abre_Declaracao({"In_Royalties_Pagos", "In_Pagamentos_Brasil_Exterior"});
        Zera_Ficha(4);
        // Two amounts and no beneficiaries at all, yet no issue is expected when both questions
        // are answered. The look at passos below makes sure that the silence comes from the check
        // itself and not from its being skipped.
        Define_Linha(4, 17, 1, 1, 10.0);
        Define_Linha(4, 18, 1, 1, 10.0);
        Verifica();
        QCOMPARE(Codigos_De({"44", "45"}), QStringList());
        QVERIFY(passos.contains(QStringLiteral("Verifica_Fichas_44_45(45)")));
    }

    // ---- Sheet 67 ----------------------------------------------------------------------------------

    void sheet_67a_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("linhas");      // "line=value" of 67A, quarter 4, value column 1
        QTest::addColumn<QStringList>("linhas12");    // "line=value" of sheet 12, quarter 1
        QTest::addColumn<QStringList>("esperadas");
        const QStringList respondida{"15=1", "16=2", "17=1", "18=3"};
        QTest::newRow("nothing typed") << QStringList() << QStringList{"15=0", "16=0", "17=0", "18=0"} << QStringList()
                                       << QStringList{"670005", "670030", "670040", "670050"};
        QTest::newRow("all answered") << QStringList() << respondida + QStringList{"1=1"} << QStringList()
                                      << QStringList();
        QTest::newRow("children's funds deducted on 12A")
            << QStringList() << respondida + QStringList{"1=1"} << QStringList{"7=2"} << QStringList{"670020"};
        QTest::newRow("and reported") << QStringList() << respondida + QStringList{"2=2"} << QStringList{"7=2"}
                                      << QStringList();
        QTest::newRow("all zero: no donation check")
            << QStringList() << respondida << QStringList{"7=2"} << QStringList{"670005"};
        QTest::newRow("special situation") << QStringList{"In_Situacao_Declaracao=1"}
                                           << QStringList{"1=1", "15=0", "16=0", "17=0", "18=0"}
                                           << QStringList{"8=2"} << QStringList{"670022"};
        QTest::newRow("children's funds deducted on 12B")
            << QStringList{"In_Qualificacao_PJ=2"} << respondida + QStringList{"1=1"} << QStringList{"6=2"}
            << QStringList{"670021"};
        QTest::newRow("elderly's funds deducted on 12B, special situation")
            << QStringList{"In_Qualificacao_PJ=2", "In_Situacao_Declaracao=1"} << QStringList{"1=1"}
            << QStringList{"7=2"} << QStringList{"670023"};
        QTest::newRow("a blank or a letter chooses no option")
            << QStringList() << QStringList{"1=1", "15= ", "16=x", "17=1", "18=1"} << QStringList()
            << QStringList{"670030", "670040"};
        QTest::newRow("no stock method, no stocks") << QStringList() << QStringList{"1=1", "15=1", "16=1", "17=1", "18=0"}
                                                    << QStringList() << QStringList();
    }

    void sheet_67a()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, linhas12);
        QFETCH(QStringList, esperadas);
        Abre_Declaracao(respostas);
        Zera_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"));
        Zera_Ficha(12);
        Grava_Linhas(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"), 1, linhas);
        // Sheet 12 gets numbers, while the answers of 67A above are stored as text. The rows fill
        // quarter 1, so a deduction in any one quarter other than the last is seen too.
        for (const QString &l : linhas12)
            Define_Linha(12, l.section(u'=', 0, 0).toInt(), 1, 1, l.section(u'=', 1).toDouble());
        Verifica();
        QCOMPARE(Codigos_De({"670"}), esperadas);
    }

    void the_stock_method_of_67a_with_stocks_on_sheet_04()
    {
        Abre_Declaracao();
        Zera_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"));
        for (int linha : {1, 15, 16, 17})
            Grava_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"), Campo(linha), 4, 1, "1");
        Zera_Ficha(4);
        Define_Linha(4, 27, 2, 2, 0.01);
        Verifica();
        QCOMPARE(Pendencias_De({"670"}), QStringList{"670060 67A||0|-"});

        // An answer stored as a Null, as a restored copy gives a blank back,
        // is no answer either.
        Limpa();
        Grava_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"), QStringLiteral("Linha_18"), 4, 1, QVariant());
        Verifica();
        QCOMPARE(Pendencias_De({"670"}), QStringList{"670060 67A||0|-"});
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Every answer whose options start at 1 stored as a Null, an empty text,
    // a blank or "0" is unanswered, named with the same code; an option
    // chosen is not.
    void an_unanswered_question_however_stored_data()
    {
        QTest::addColumn<QStringList>("declaracao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("codigo");       // the issue named; empty: none
        const QString real = QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL");
        const QString presumido = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
        const QStringList imune{"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"};
        const struct
        {
            const char *nome;
            QStringList declaracao;
            QString tabela;
            const char *campo;
            int coluna;
            const char *codigo;
        } perguntas[] = {
            {"67A line 15", {}, real, "Linha_15", 1, "670030"},
            {"67A line 16", {}, real, "Linha_16", 1, "670040"},
            {"67A line 17", {}, real, "Linha_17", 1, "670050"},
            {"67B line 13", {"In_Forma_Tributacao=2"}, presumido, "Linha_13", 2, "671040"},
            {"67B line 14", {"In_Forma_Tributacao=2"}, presumido, "Linha_14", 2, "671050"},
            {"70", imune, QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"), "In_Entidade_Imune_Isenta", 1, "700010"},
        };
        const std::pair<const char *, QVariant> formas[] = {{"Null", QVariant()},
                                                            {"empty", QString("")},
                                                            {"blank", QString(" ")},
                                                            {"0", QString("0")}};
        for (const auto &p : perguntas) {
            for (const auto &[forma, valor] : formas)
                QTest::addRow("%s, %s", p.nome, forma) << p.declaracao << p.tabela << QString::fromLatin1(p.campo)
                                                       << p.coluna << valor << QString::fromLatin1(p.codigo);
            QTest::addRow("%s, answered", p.nome) << p.declaracao << p.tabela << QString::fromLatin1(p.campo)
                                                  << p.coluna << QVariant(QString("1")) << QString();
        }
    }

    void an_unanswered_question_however_stored()
    {
        QFETCH(QStringList, declaracao);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(int, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, codigo);
        Abre_Declaracao(declaracao);
        // Every other answer of the sheet chosen, so that only the one under
        // test can be named.
        const QStringList respostas = tabela == u"PJ_INFORMACOES_GERAIS_LUCRO_REAL"
                                          ? QStringList{"Linha_15", "Linha_16", "Linha_17", "Linha_18"}
                                      : tabela == u"PJ_INFORMACOES_GERAIS_PRESUMIDO"
                                          ? QStringList{"Linha_13", "Linha_14", "Linha_15"}
                                          : QStringList();
        // The order counts: this loop also fills the field under test, and the next write replaces
        // its "1" with the form being tried. Turned round, nothing would be unanswered.
        for (const QString &outra : respostas)
            Grava_Tabela(tabela, outra, 4, coluna, QStringLiteral("1"));
        Grava_Tabela(tabela, campo, 4, coluna, valor);
        Verifica();
        // Joining the codes lets one string cover both outcomes: no issue gives an empty text, and
        // a second, unwanted code would make the text longer than the one expected. The five-digit
        // prefixes leave out other issues of the sheets, such as 670005 for missing amounts.
        QCOMPARE(Codigos_De({"67003", "67004", "67005", "67104", "67105", "70001"}).join(u' '), codigo);
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(" / ")));
    }

    void sheet_67b_data()
    {
        QTest::addColumn<QStringList>("linhas");   // "line=value" of 67B, quarter 4, value column 2
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("nothing typed") << QStringList{"13=0", "14=0", "15=0"}
                                       << QStringList{"671005", "671040", "671050"};
        QTest::newRow("no capital") << QStringList{"3=1", "13=1", "14=1"} << QStringList{"671010"};
        QTest::newRow("cash book") << QStringList{"1=1", "13=1", "14=0"} << QStringList{"671050"};
        QTest::newRow("books without stock method")
            << QStringList{"1=1", "2=5", "13=2", "14=2", "15=0"} << QStringList{"671060"};
        QTest::newRow("books without stocks") << QStringList{"1=1", "13=2", "14=2", "15=0"} << QStringList();
        QTest::newRow("not a number reads 0") << QStringList{"1=1", "13=x", "14=1"} << QStringList{"671040"};
    }

    void sheet_67b()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, esperadas);
        Abre_Declaracao({"In_Forma_Tributacao=2"});
        const QString tabela = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
        Zera_Tabela(tabela);
        Grava_Linhas(tabela, 2, linhas);
        Verifica();
        QCOMPARE(Codigos_De({"671"}), esperadas);
    }

    // ---- Sheets 68, 69 and 70 --------------------------------------------------------------------------

    void the_months_of_sheet_68a()
    {
        Abre_Declaracao({"In_Refis", "In_Meses_Periodo=111111111111", "In_Trimestres_Apuracao_IR_CSLL=1111"});
        Zera_Ficha(68);
        // Lines 5 and 7 to 10 are not month lines.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_INFORMACOES_REFIS SET Linha_05 = 9, Linha_07 = 1, "
                                              "Linha_10 = 1 WHERE In_Declaracao = ?"),
                               {chave}));
        Verifica();
        // All twelve months are empty in the lines that count, so one issue for the whole sheet
        // takes the place of twelve single ones.
        QCOMPARE(Pendencias_De({"68"}), QStringList{"680010 68A||0|-"});

        // Two months only: a filled one beside an empty one.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_INFORMACOES_REFIS WHERE In_Declaracao = ? AND In_Mes > 2"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_INFORMACOES_REFIS SET Linha_17 = 1 WHERE In_Declaracao = ? "
                                              "AND In_Mes = 1"),
                               {chave}));
        Limpa();
        Verifica();
        QCOMPARE(Pendencias_De({"68"}), QStringList{"680020 68A|Fevereiro|0|2"});
    }

    void the_settled_fines_of_sheet_68a_data()
    {
        QTest::addColumn<double>("multas");
        QTest::addColumn<double>("prejuizo");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<bool>("pendencia");
        QTest::newRow("equal") << 5.0 << 2.0 << 3.0 << "1111" << false;
        QTest::newRow("different") << 5.0 << 2.0 << 2.0 << "1111" << true;
        QTest::newRow("nothing settled") << 0.0 << 2.0 << 9.0 << "1111" << false;
        // The amounts are in March, so the first digit decides: 0 leaves the month out, while 1
        // and 2 both have it checked.
        QTest::newRow("a quarter not assessed") << 5.0 << 2.0 << 2.0 << "0111" << false;
        QTest::newRow("estimated (2)") << 5.0 << 2.0 << 2.0 << "2000" << true;
    }

    void the_settled_fines_of_sheet_68a()
    {
        QFETCH(double, multas);
        QFETCH(double, prejuizo);
        QFETCH(double, base);
        QFETCH(QString, trimestres);
        QFETCH(bool, pendencia);
        Abre_Declaracao({"In_Refis", "In_Meses_Periodo=111111111111", "In_Trimestres_Apuracao_IR_CSLL=" + trimestres});
        Zera_Ficha(68);
        // Fills a month line in each month; otherwise the issues for empty months, 680010 or
        // 680020, would join the one under test.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_INFORMACOES_REFIS SET Linha_11 = 1 WHERE In_Declaracao = ?"),
                               {chave}));
        const QString refis = QStringLiteral("PJ_INFORMACOES_REFIS");
        // The last argument makes In_Mes the key of the row, so the 3 is the month of March and
        // not a quarter.
        Grava_Tabela(refis, QStringLiteral("Linha_08"), 3, 1, multas, QStringLiteral("In_Mes"));
        Grava_Tabela(refis, QStringLiteral("Linha_09"), 3, 1, prejuizo, QStringLiteral("In_Mes"));
        Grava_Tabela(refis, QStringLiteral("Linha_10"), 3, 1, base, QStringLiteral("In_Mes"));
        Verifica();
        QCOMPARE(Pendencias_De({"68"}), pendencia ? QStringList{"680030 68A|Março|0|3"} : QStringList());
    }

    void sheets_68b_69_and_70_without_values()
    {
        Abre_Declaracao({"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0", "In_Refis", "In_Paes"});
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("68")), QStringLiteral("68B"));
        Zera_Tabela(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"));
        Zera_Ficha(69);
        Zera_Ficha(70);
        Verifica();
        QCOMPARE(Pendencias_De({"68", "69", "70"}),
                 (QStringList{"681010 68B||0|-", "690010 69||0|-", "700010 70||0|-", "700020 70||0|-"}));

        Limpa();
        Grava_Tabela(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"), QStringLiteral("Linha_12"), 4, 1, 1.0);
        Define_Linha(69, 12, 4, 1, 1.0);
        Define_Linha(70, 33, 4, 1, 1.0);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_INFORMACOES_PREVIDENCIARIAS SET In_Entidade_Imune_Isenta = '2' "
                                              "WHERE In_Declaracao = ?"),
                               {chave}));
        Verifica();
        QCOMPARE(Codigos_De({"68", "69", "70"}), QStringList());
    }

    void sheet_70_answer_only_for_immune_and_exempt_entities()
    {
        Abre_Declaracao();
        Zera_Ficha(70);
        // With an amount present, the open question is all that could be reported, and this
        // declaration is not one of an immune or exempt entity, so it is not asked.
        Define_Linha(70, 1, 4, 1, 1.0);
        Verifica();
        QCOMPARE(Codigos_De({"70"}), QStringList());
    }

    // The numbers of people of lines 34 and 35 are errors above 999.999, the
    // most the delivery file's import takes.
    void sheet_70_numbers_of_people_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<double>("pessoas");
        QTest::addColumn<QStringList>("pendencias");
        QTest::newRow("34, twenty thousand") << 34 << 20000.0 << QStringList();
        // The limit itself still passes: 999,999 is accepted and 1,000,000 is the first number
        // reported.
        QTest::newRow("35, 999.999") << 35 << 999999.0 << QStringList();
        QTest::newRow("34, a million") << 34 << 1000000.0 << QStringList{"700030 70|Linha 34|34|-"};
        QTest::newRow("35, a million and one") << 35 << 1000001.0 << QStringList{"700030 70|Linha 35|35|-"};
    }

    void sheet_70_numbers_of_people()
    {
        QFETCH(int, linha);
        QFETCH(double, pessoas);
        QFETCH(QStringList, pendencias);
        Abre_Declaracao();
        Zera_Ficha(70);
        Define_Linha(70, 1, 4, 1, 1.0);
        Define_Linha(70, linha, 4, 1, pessoas);
        Verifica();
        QCOMPARE(Pendencias_De({"70"}), pendencias);
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_LimLegal_Fichas_27_70)
#include "tst_LimLegal_Fichas_27_70.moc"
