/*
 * Runs the checks of sheets 58 and 59 on rows written to the test database and compares the
 * recorded issues, in order, with the expected ones. init() opens a declaration before each test,
 * Doacao() and Bem() fill it, Executa() runs one check, and Pendencias() then reads back what was
 * recorded. An expected entry holds code and sheet, row label and row number; an issue of the
 * whole sheet has an empty label and number 0. The inserts bind chave, the key of the declaration
 * in use, so a row belongs to whichever declaration was opened last.
 */
#include "LimLegal_Teste.h"
#include "Contador_Consultas.h"

class tst_F_VerificarPendencia_Fichas_58_59 : public LimLegal_Teste
{
    Q_OBJECT

    // A donation of sheet 58: order, beneficiary CNPJ, type, form, amount.
    void Doacao(int n, const QVariant &cnpj, const QVariant &tipo, const QVariant &forma, const QVariant &valor)
    {
        // QVERIFY returns from the function it stands in, here the helper: a rejected insert marks
        // the test as failed, but the caller still goes on to its next line.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, N, Nu_CNPJ_Beneficiario, "
                                              "Co_Tipo_Beneficiario, Co_Forma_Doacao, Valor) VALUES (?, ?, ?, ?, ?, ?)"),
                               {chave, n, cnpj, tipo, forma, valor}));
    }

    // An asset of sheet 59: order, kind, country, description, both values.
    void Bem(int ordem, const QVariant &tipo, const QVariant &pais, const QVariant &descricao, double anterior,
             double calendario)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Pais, "
                                              "No_Descricao, Va_AnoAnterior, Va_AnoCalendario) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {chave, ordem, tipo, pais, descricao, anterior, calendario}));
    }

    // Keeps one Registro_Pendencias alive for the length of the check and destroys it on return,
    // before the caller asks for Pendencias(). The check takes no arguments, so the declaration
    // must be open and its rows stored before this call.
    void Executa(void (*verificacao)())
    {
        F_VerificarPendencia::Registro_Pendencias registro;
        verificacao();
    }

    static inline const QString Outro = QStringLiteral("33444555000181");   // a CNPJ of another company

private slots:
    // Qt Test calls this before each test function and again before each data row, so every case
    // of donations_data() and assets_data() works on a declaration of its own.
    void init()
    {
        Prepara();
        Abre_Declaracao({"In_Doacoes_Eleitorais", "In_Ativo_Exterior"});
    }
    void cleanup() { Encerra(); }

    void sheet_58_without_rows()
    {
        Executa(F_VerificarPendencia::Verifica_Ficha_58);
        QCOMPARE(Pendencias(), QStringList{"580090 58||0|-"});
    }

    // The cases fix the order of the tests within a row: CNPJ, declarant's root, type, form,
    // amount, and last the comparison with the other rows. The first failure ends the row, so no
    // row here has more than one issue.
    void donations_data()
    {
        QTest::addColumn<QVariantList>("linhas");   // per row: CNPJ, type, form, amount
        QTest::addColumn<QStringList>("esperadas");
        const QVariantList boa{Outro, "01", "01", 10.0};
        QTest::newRow("a good donation") << QVariantList{boa} << QStringList();
        QTest::newRow("blank CNPJ") << QVariantList{QVariantList{"  ", "01", "01", 10.0}}
                                    << QStringList{"580010 58|Linha 01|1|-"};
        QTest::newRow("Null CNPJ") << QVariantList{QVariantList{QVariant(), "01", "01", 10.0}}
                                   << QStringList{"580010 58|Linha 01|1|-"};
        // These are the digits of Outro with points, slash and dash; the check accepts the 14 bare
        // digits and not the formatted text.
        QTest::newRow("invalid CNPJ") << QVariantList{QVariantList{"33.444.555/0001-81", "01", "01", 10.0}}
                                      << QStringList{"580020 58|Linha 01|1|-"};
        // 11222333000262 shares its first eight digits with the declarant. Type 00 and amount 0
        // would each give an issue of their own; that neither appears shows that the row ends at
        // 580030.
        QTest::newRow("the declarant's root, nothing else")
            << QVariantList{QVariantList{"11222333000262", "00", "", 0.0}} << QStringList{"580030 58|Linha 01|1|-"};
        QTest::newRow("type 00") << QVariantList{QVariantList{Outro, "00", "", 0.0}}
                                 << QStringList{"580040 58|Linha 01|1|-"};
        QTest::newRow("form blank") << QVariantList{QVariantList{Outro, "01", " ", 0.0}}
                                    << QStringList{"580050 58|Linha 01|1|-"};
        QTest::newRow("amount 0") << QVariantList{QVariantList{Outro, "01", "01", 0.0}}
                                  << QStringList{"580060 58|Linha 01|1|-"};
        // Both rows of a pair are reported, not just the later one. Equal CNPJ, type and form give
        // 580080; in the next case the types 01 and 02 differ, and the code becomes 580070.
        QTest::newRow("same CNPJ, type and form")
            << QVariantList{boa, boa} << QStringList{"580080 58|Linha 01|1|-", "580080 58|Linha 02|2|-"};
        QTest::newRow("same CNPJ, other types")
            << QVariantList{boa, QVariantList{Outro, "02", "02", 5.0}}
            << QStringList{"580070 58|Linha 01|1|-", "580070 58|Linha 02|2|-"};
        QTest::newRow("same type, other forms") << QVariantList{boa, QVariantList{Outro, "01", "02", 5.0}}
                                                << QStringList();
        QTest::newRow("repeated, amount 0")
            << QVariantList{boa, QVariantList{Outro, "01", "02", 0.0}} << QStringList{"580060 58|Linha 02|2|-"};
        // Row 2 ends at its missing type, yet it still counts in the comparison for row 1: "01"
        // and "" differ, hence 580070 there. A row with an issue of its own must therefore stay in
        // the list used to find repeats.
        QTest::newRow("repeated, type missing")
            << QVariantList{boa, QVariantList{Outro, "", "02", 5.0}}
            << QStringList{"580070 58|Linha 01|1|-", "580040 58|Linha 02|2|-"};
        // Thirteen digits and a quote make 14 characters. Both rows fail as invalid before the
        // test for repeats, so 580080 does not appear; a query that pasted the value into its text
        // would break on the quote.
        QTest::newRow("a CNPJ with an apostrophe is only compared")
            << QVariantList{QVariantList{"3344455500018'", "01", "01", 1.0}, QVariantList{"3344455500018'", "01", "01", 1.0}}
            << QStringList{"580020 58|Linha 01|1|-", "580020 58|Linha 02|2|-"};
    }

    void donations()
    {
        QFETCH(QVariantList, linhas);
        QFETCH(QStringList, esperadas);
        for (int i = 0; i < linhas.size(); ++i) {
            // Each element of linhas is itself a list holding one row's fields. The order passed
            // is i + 1, so the first row is reported as "Linha 01".
            const QVariantList l = linhas[i].toList();
            Doacao(i + 1, l[0], l[1], l[2], l[3]);
        }
        Executa(F_VerificarPendencia::Verifica_Ficha_58);
        QCOMPARE(Pendencias(), esperadas);
    }

    void sheet_59_without_rows()
    {
        Executa(F_VerificarPendencia::Verifica_Ficha_59);
        QCOMPARE(Pendencias(), QStringList{"590055 59||0|-"});
    }

    // Apart from the last case, the calendar-year values of each case add up to at least 10,000,
    // which keeps the sheet's minimum, 590060, out of the results. Keep that when adding a case,
    // with bom as a second row if need be.
    void assets_data()
    {
        QTest::addColumn<QVariantList>("linhas");   // per row: kind, country, description, previous, calendar year
        QTest::addColumn<QStringList>("esperadas");
        const QVariantList bom{"0101", "ARGENTINA", "Terreno em Buenos Aires", 0.0, 10000.0};
        QTest::newRow("a good asset") << QVariantList{bom} << QStringList();
        QTest::newRow("kind blank") << QVariantList{QVariantList{" ", "ARGENTINA", "Terreno", 0.0, 10000.0}}
                                    << QStringList{"590010 59|Linha 01|1|-"};
        // Kind 0000 does not end the row, for the missing country is reported too. The two zero
        // values would give 590050, but the row has ended by then.
        QTest::newRow("kind 0000, no country, no values")
            << QVariantList{QVariantList{"0000", QVariant(), "Terreno", 0.0, 0.0}, bom}
            << QStringList{"590015 59|Linha 01|1|-", "590020 59|Linha 01|1|-"};
        QTest::newRow("kind unknown") << QVariantList{QVariantList{"9'99", "ARGENTINA", "Terreno", 0.0, 10000.0}}
                                      << QStringList{"590015 59|Linha 01|1|-"};
        QTest::newRow("no description") << QVariantList{QVariantList{"0101", "ARGENTINA", "", 1.0, 10000.0}}
                                        << QStringList{"590030 59|Linha 01|1|-"};
        // Stored with four characters, but the spaces around it do not count: two are left, one
        // fewer than the three that pass in the next case.
        QTest::newRow("description of 2") << QVariantList{QVariantList{"0101", "ARGENTINA", " Ap ", 1.0, 10000.0}}
                                          << QStringList{"590040 59|Linha 01|1|-"};
        QTest::newRow("description of 3") << QVariantList{QVariantList{"0101", "ARGENTINA", "Apt", 1.0, 10000.0}}
                                          << QStringList();
        QTest::newRow("both values 0") << QVariantList{QVariantList{"0101", "ARGENTINA", "Terreno", 0.0, 0.0}, bom}
                                       << QStringList{"590050 59|Linha 01|1|-"};
        // 9,999.98 + 0.01 = 9,999.99, one cent under the 10,000 that passes for the good asset.
        // The 50.00 is in the previous year's column and does not help.
        QTest::newRow("total of 9.999,99")
            << QVariantList{QVariantList{"0101", "ARGENTINA", "Terreno", 0.0, 9999.98},
                            QVariantList{"0101", "CHILE", "Terreno", 50.0, 0.01}}
            << QStringList{"590060 59||0|-"};
    }

    void assets()
    {
        QFETCH(QVariantList, linhas);
        QFETCH(QStringList, esperadas);
        for (int i = 0; i < linhas.size(); ++i) {
            const QVariantList l = linhas[i].toList();
            Bem(i + 1, l[0], l[1], l[2], l[3].toDouble(), l[4].toDouble());
        }
        Executa(F_VerificarPendencia::Verifica_Ficha_59);
        QCOMPARE(Pendencias(), esperadas);
    }

    void a_column_total_out_of_range()
    {
        // 999,999,999,999.99 + 0.01 = 1,000,000,000,000.00, so the total goes out of range
        // although neither row has an issue of its own. The calendar-year total, 10,000.01, passes
        // the minimum and leaves 001455 alone.
        Bem(1, "0101", "ARGENTINA", "Terreno", 999999999999.99, 10000.0);
        Bem(2, "0101", "ARGENTINA", "Terreno", 0.01, 0.01);
        Executa(F_VerificarPendencia::Verifica_Ficha_59);
        QCOMPARE(Pendencias(), QStringList{"001455 59||0|-"});
    }

    // A full list of assets at the field's highest value sums beyond any
    // amount: the issue is recorded once, and nothing is raised out of the
    // check (which would roll the whole verification back).
    void column_totals_beyond_an_amount_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("previous year") << "Va_AnoAnterior";
        QTest::newRow("calendar year") << "Va_AnoCalendario";
    }

    void column_totals_beyond_an_amount()
    {
        QFETCH(QString, campo);
        // One recursive statement inserts 9,999 rows, with i as their order. At 10,000 each, the
        // calendar year stays far above the sheet's minimum when the other column is the one
        // raised.
        QVERIFY(Banco::Executa(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                                              "INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Pais, "
                                              "No_Descricao, Va_AnoAnterior, Va_AnoCalendario) "
                                              "SELECT ?, i, '0101', 'ARGENTINA', 'Terreno', 0, 10000 FROM n"),
                               {chave}));
        // A column name cannot be bound as a parameter, so arg() places it in the text. The raised
        // column sums to 9,999 x 999,999,999,999.99 = 9,998,999,999,999,900.01.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_BENS_EXTERIOR SET %1 = 999999999999.99 WHERE In_Declaracao = ?")
                                   .arg(campo),
                               {chave}));
        // Turns an exception that leaves the check into a failure carrying its text, instead of
        // letting it leave the test function.
        try {
            Executa(F_VerificarPendencia::Verifica_Ficha_59);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QCOMPARE(Pendencias(), QStringList{"001455 59||0|-"});
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT No_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ?"), {chave}, &q));
        QVERIFY(q.next());
        // No '#' placeholder may be left in the stored text, and it must not speak of a "linha",
        // since the total belongs to no row.
        QVERIFY2(!q.value(0).toString().contains(u'#'), qPrintable(q.value(0).toString()));
        QVERIFY(!q.value(0).toString().contains(QStringLiteral("linha")));
    }

    // Rows of another declaration never count.
    void another_declarations_rows()
    {
        // chave changes with the next Abre_Declaracao(), so the first key is kept. Both
        // declarations get the same CNPJ, type and form: read together, they would give 580080
        // twice.
        const int outra = chave;
        Abre_Declaracao({"In_Doacoes_Eleitorais", "In_Ativo_Exterior"});
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, N, Nu_CNPJ_Beneficiario, "
                                              "Co_Tipo_Beneficiario, Co_Forma_Doacao, Valor) VALUES (?, 1, ?, '01', '01', 1)"),
                               {outra, Outro}));
        Doacao(1, Outro, "01", "01", 1.0);
        Executa(F_VerificarPendencia::Verifica_Ficha_58);
        QCOMPARE(Pendencias(), QStringList());
    }

    // Each list is read with one query, whatever its rows, with its code table once.
    void one_query_per_list()
    {
        for (int i = 1; i <= 50; ++i) {
            // i % 7 is written with two digits: 7 gives "00", 8 gives "01". Forms thus repeat
            // under one CNPJ, and finding the repeats must cost no further query.
            Doacao(i, Outro, "01", QStringLiteral("%1").arg(i % 7, 2, 10, QLatin1Char('0')), 1.0);
            Bem(i, "0101", "ARGENTINA", "Terreno", 0.0, 1000.0);
        }
        // Created after the inserts, so the counts cover what the checks run. The issues
        // themselves are not compared here.
        Contador_Consultas contador;
        QVERIFY(contador.Ativo());
        Executa(F_VerificarPendencia::Verifica_Ficha_58);
        QCOMPARE(contador.Consultas(QStringLiteral("FROM \"PJ_DOACOES_ELEITORAIS\"")), 1);
        Executa(F_VerificarPendencia::Verifica_Ficha_59);
        QCOMPARE(contador.Consultas(QStringLiteral("CB_TIPO_BEM")), 1);
        QCOMPARE(contador.Consultas(QStringLiteral("FROM \"PJ_BENS_EXTERIOR\"")), 1);   // the walk sums the totals too
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_58_59)
#include "tst_F_VerificarPendencia_Fichas_58_59.moc"
