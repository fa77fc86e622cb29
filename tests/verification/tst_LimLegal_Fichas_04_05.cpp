/*
 * Checks the limits and the royalty rules of sheets 04 and 05 by building a declaration in the
 * database, running the verification and comparing the issues it records. A test opens a
 * declaration with its answers, zeroes the sheets, sets the few lines it is about and calls
 * Verifica, in that order, as zeroing later would wipe the lines out. Issues come back as text:
 * code, sheet, label, line and quarter. Beside them the tests read VarPublica::Parametro_Fiscal, a
 * shared string of flags.
 */
#include "LimLegal_Teste.h"

namespace {

// Flag positions count from 1 and string indexes from 0, so Parametro(3) reads index 2. Position
// 0, or one beyond the string's length, is out of range for at().
bool Parametro(int posicao)
{
    return VarPublica::Parametro_Fiscal.at(posicao - 1) == u'1';
}

}

class tst_LimLegal_Fichas_04_05 : public LimLegal_Teste
{
    Q_OBJECT

    void Zera_Fichas()
    {
        for (int ficha : {4, 5, 7})
            Zera_Ficha(ficha);
    }

    QStringList Pendencias_04_05() { return Com_Prefixo(Pendencias(), {"04", "05"}); }

    void Insere_Royalties(const QString &pais, double valor)
    {
        // QVERIFY ends in a bare return, so a helper that uses it must return void.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, "
                                              "No_Pais, Va_Direitos_Patentes) VALUES (?, '44', ?, ?)"),
                               {chave, pais, valor}));
    }

private slots:
    // Qt Test runs init and cleanup around each data row too, so a row starts from a freshly
    // prepared state.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // Sheet 07 line 57 98.000,00 and sheet 05 line 7 2.000,00 give a base of
    // 100.000,00 and a limit of 1.500,00: column 2 must hold 500,00 less 1.
    void the_donation_limits_data()
    {
        QTest::addColumn<double>("base07");
        QTest::addColumn<double>("l7");
        QTest::addColumn<double>("l7c2");
        QTest::addColumn<double>("l8");
        QTest::addColumn<double>("l8c2");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("1.5 %: 499,00 covers") << 98000.0 << 2000.0 << 499.0 << 0.0 << 0.0 << QStringList();
        QTest::newRow("1.5 %: 498,99 does not") << 98000.0 << 2000.0 << 498.99 << 0.0 << 0.0
                                                 << QStringList{"050510"};
        // With a base of -9.900,00 there is no limit to deduct and no tolerance of 1 either: the
        // full 100,00 must stand in column 2, and 99,99 falls short.
        QTest::newRow("1.5 %: negative base, equal") << -10000.0 << 100.0 << 100.0 << 0.0 << 0.0 << QStringList();
        QTest::newRow("1.5 %: negative base, below") << -10000.0 << 100.0 << 99.99 << 0.0 << 0.0
                                                      << QStringList{"050510"};
        // 2 %: base 98.000,00 + 3.000,00, limit 2.020,00, part above 980,00;
        // the 1.5 % base takes line 8 too (103.000,00, limit 1.545,00).
        QTest::newRow("2 %: 979,00 covers") << 98000.0 << 0.0 << 0.0 << 3000.0 << 979.0 << QStringList();
        QTest::newRow("2 %: 978,99 does not") << 98000.0 << 0.0 << 0.0 << 3000.0 << 978.99 << QStringList{"050520"};
        QTest::newRow("2 %: negative base") << -5000.0 << 0.0 << 0.0 << 10.0 << 9.0 << QStringList{"050520"};
    }

    void the_donation_limits()
    {
        QFETCH(double, base07);
        QFETCH(double, l7);
        QFETCH(double, l7c2);
        QFETCH(double, l8);
        QFETCH(double, l8c2);
        QFETCH(QStringList, codigos);
        Abre_Declaracao();
        Zera_Fichas();
        Define_Linha(7, 57, 2, 1, base07);
        Define_Linha(5, 7, 2, 1, l7);
        Define_Linha(5, 7, 2, 2, l7c2);
        Define_Linha(5, 8, 2, 1, l8);
        Define_Linha(5, 8, 2, 2, l8c2);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), codigos);
        QCOMPARE(Parametro(1), codigos.contains(u"050510"));
        QCOMPARE(Parametro(2), codigos.contains(u"050520"));
    }

    // In the annual case quarter 4 is still recorded as the last field of the issue, but the label
    // names just the line.
    void a_quarterly_issue_carries_its_quarter_and_an_annual_one_no_label()
    {
        Abre_Declaracao();
        Zera_Fichas();
        Define_Linha(5, 9, 3, 1, 10.0);
        Verifica();
        QCOMPARE(Pendencias_04_05(), QStringList{"050530 05A|3° Trimestre - Linha 09|9|3"});
        QVERIFY(Parametro(3));

        Abre_Declaracao({"In_Forma_Apuracao=1", "In_Trimestres_Periodo=0001"});
        Zera_Fichas();
        Define_Linha(5, 9, 1, 1, 10.0);   // a quarter an annual sheet never looks at
        Define_Linha(5, 9, 4, 1, 10.0);
        Verifica();
        QCOMPARE(Pendencias_04_05(), QStringList{"050530 05A|Linha 09|9|4"});
    }

    void the_coverage_checks_run_in_their_order()
    {
        Abre_Declaracao();
        Zera_Fichas();
        for (int linha : {9, 25, 26})
            Define_Linha(5, linha, 1, 1, 1.0);
        Define_Linha(5, 26, 1, 2, 1.0);   // covered
        Verifica();
        // The outer parentheses stop the macro from taking the comma between the braces as an
        // argument separator.
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), (QStringList{"050530", "050540"}));
        QVERIFY(Parametro(3) && Parametro(4) && !Parametro(6));
    }

    // The third digit of a code turns from 0 to 3, as 050510 to 053510. The base of 100.000,00
    // leaves 500,00 to cover with column 2 empty, hence flag 1; the four lines of the loop stand
    // uncovered and set flags 4 to 7. 053010 closes the list because it is checked once, after the
    // quarterly checks.
    void rural_activity_takes_the_digit_3_and_lines_49_and_50()
    {
        Abre_Declaracao({"In_AtivRural"});
        Zera_Fichas();
        Define_Linha(7, 57, 1, 1, 98000.0);
        Define_Linha(5, 7, 1, 1, 2000.0);
        for (int linha : {25, 49, 26, 50})
            Define_Linha(5, linha, 1, 1, 1.0);
        Define_Linha(4, 17, 2, 1, 1.0);
        Define_Linha(5, 27, 2, 1, 1.0);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}),
                 (QStringList{"043010", "053510", "053540", "053545", "053550", "053555", "053010"}));
        for (int posicao : {1, 4, 5, 6, 7})
            QVERIFY2(Parametro(posicao), qPrintable(QString::number(posicao)));
    }

    void sheets_04b_and_04c_have_no_checks()
    {
        Abre_Declaracao({"In_Qualificacao_PJ=2"});
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("04")), QStringLiteral("04B"));
        Zera_Fichas();
        Define_Linha(4, 17, 1, 1, 1.0);
        Define_Linha(5, 10, 1, 1, 1.0);
        Insere_Royalties(QStringLiteral("BRASIL"), 10.0);
        Verifica();
        // 05B keeps its quarterly checks, not its once-only ones.
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), QStringList{"051530"});
    }

    void royalties_against_the_answers()
    {
        Abre_Declaracao();
        Zera_Fichas();
        Define_Linha(4, 42, 3, 1, 1.0);
        Define_Linha(4, 42, 3, 2, 5.0);   // only column 1 counts
        Define_Linha(5, 27, 4, 1, 0.01);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), (QStringList{"040020", "050010"}));

        Abre_Declaracao({"In_Pagamentos_Brasil_Exterior"});
        Zera_Fichas();
        Define_Linha(4, 42, 3, 1, 1.0);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), QStringList());
    }

    // The lists hold amounts while the lines of both sheets are zero: the
    // issue is recorded under each sheet. "BRASIL" is the home country, in
    // whatever case the list stores it.
    void royalties_against_sheets_44_and_45()
    {
        Abre_Declaracao({"In_Royalties_Pagos"});
        Zera_Fichas();
        Insere_Royalties(QStringLiteral("BRASIL"), 10.0);
        Verifica();
        QCOMPARE(Pendencias_04_05(), (QStringList{"040030 04A||0|-", "050030 05A||0|-"}));

        Abre_Declaracao({"In_Pagamentos_Brasil_Exterior"});
        Zera_Fichas();
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_PAGAMENTOS_SERVICOS (In_Declaracao, No_Pais, "
                                              "Va_Servicos_Sem_Transferencia_Brasil, "
                                              "Va_Servicos_Sem_Transferencia_Exterior) VALUES (?, 'Argentina', 0, 7)"),
                               {chave}));
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), (QStringList{"040040", "050040"}));
    }

    // Sheet 05 sums to -3,00 and sheet 04 to 4,00, so neither is empty beside the lists. The
    // second half turns it round: both sheets are zero, but there are no rows they could fail to
    // reflect.
    void royalties_lines_that_are_not_exactly_zero_need_no_list()
    {
        Abre_Declaracao({"In_Royalties_Pagos"});
        Zera_Fichas();
        Insere_Royalties(QStringLiteral("Brasil"), 10.0);
        Insere_Royalties(QStringLiteral("Chile"), 10.0);
        Define_Linha(5, 27, 1, 1, -3.0);   // a negative sum is not zero
        Define_Linha(4, 18, 2, 1, 4.0);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), QStringList());

        Abre_Declaracao({"In_Royalties_Pagos"});
        Zera_Fichas();
        Verifica();   // no rows in the lists
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), QStringList());
    }

    // A driver that meets a column the schema lacks records nothing, not even
    // what it found before.
    void a_driver_that_fails_undoes_its_issues_and_flags()
    {
        Abre_Declaracao();
        Zera_Fichas();
        // On its own this amount brings 050530 with flag 3; both must be gone once the royalty
        // check fails.
        Define_Linha(5, 9, 1, 1, 10.0);
        VarPublica::Tabela_Ficha[44] = QStringLiteral("PJ_PAGAMENTOS_SERVICOS");   // no royalty fields
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"04", "05"}), QStringList());
        QVERIFY(!Parametro(3));
        QCOMPARE(caixas->pedidos.size(), 2);   // one for each driver
    }
};

// The test runs on a QCoreApplication and needs no display. The moc file has to be included below
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_LimLegal_Fichas_04_05)
#include "tst_LimLegal_Fichas_04_05.moc"
