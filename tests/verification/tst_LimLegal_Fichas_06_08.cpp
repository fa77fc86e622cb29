#include "LimLegal_Teste.h"

class tst_LimLegal_Fichas_06_08 : public LimLegal_Teste
{
    Q_OBJECT

    // Sheets 06 to 08 with a result in every quarter, so that only what a
    // test changes is an issue.
    void Abre(const QStringList &respostas = {})
    {
        Abre_Declaracao(respostas);
        for (int ficha : {6, 7, 8})
            Zera_Ficha(ficha);
        for (int trimestre = 1; trimestre <= 4; ++trimestre)
            for (int ficha : {6, 7}) {
                Define_Linha(ficha, 69, trimestre, 1, 1000.0);
                Define_Linha(ficha, 78, trimestre, 1, 1000.0);
                Define_Linha(ficha, 50, trimestre, 1, 1000.0);
            }
    }

    // The general code 001430 is let through as well, so a line that differs from its transport
    // shows up in these lists.
    QStringList Codigos_06_08() { return Com_Prefixo(Codigos(), {"06", "07", "08", "001430"}); }

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void a_zero_result_is_an_issue_of_its_quarter()
    {
        Abre();
        Define_Linha(6, 69, 2, 1, 0);
        Define_Linha(7, 69, 4, 1, 0);
        Define_Linha(7, 69, 4, 2, 5.0);   // the rural column does not count without rural activity
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"06", "07"}),
                 (QStringList{"060070 06A|2° Trimestre - Linha 69|69|2", "070070 07A|4° Trimestre - Linha 69|69|4"}));
    }

    // Quarter 1 of sheet 06 has 5,00 in column 2 and passes. Quarter 3 is zero in both columns and
    // is recorded on each sheet, with the 3 of rural activity as third digit.
    void with_rural_activity_a_zero_result_needs_both_columns_zero()
    {
        Abre({"In_AtivRural"});
        Define_Linha(6, 69, 1, 1, 0);
        Define_Linha(6, 69, 1, 2, 5.0);
        Define_Linha(6, 69, 3, 1, 0);
        Define_Linha(7, 69, 3, 1, 0);
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"06", "07"}),
                 (QStringList{"063070 06A|3° Trimestre - Linha 69|69|3", "073070 07A|3° Trimestre - Linha 69|69|3"}));
    }

    // Quarter 1 has 10,00 on sheet 06 and nothing on sheet 07. Quarter 2 passes with the amounts
    // in column 2 of both, and quarter 3 has 10,00 - 10,00 = 0 to carry over.
    void a_result_of_sheet_06_is_not_left_empty_on_sheet_07()
    {
        Abre();
        Define_Linha(6, 71, 1, 1, 10.0);
        Define_Linha(6, 71, 2, 2, 10.0);
        Define_Linha(7, 71, 2, 2, 10.0);
        Define_Linha(6, 71, 3, 1, 10.0);
        Define_Linha(6, 71, 3, 2, -10.0);   // the two columns together are zero
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"07"}), QStringList{"070005 07A|1° Trimestre - Linha 71|71|1"});
    }

    void exports_against_the_answers_and_sheets_55_and_56()
    {
        Abre({"In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora"});
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, "
                                              "Valor_Exportado) VALUES (?, 3)"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_VENDAS_CE (In_Declaracao, Va_Venda) VALUES (?, 10)"),
                               {chave}));
        Define_Linha(7, 1, 2, 1, 1.0);
        Define_Linha(7, 2, 1, 1, 4.0);
        Define_Linha(7, 2, 3, 2, 6.0);   // all quarters and columns count
        Verifica();
        QCOMPARE(Codigos_06_08(), QStringList{"060010"});

        Define_Linha(7, 2, 3, 2, 6.5);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_06_08(), (QStringList{"060010", "070020"}));
    }

    // Without sales to exporting companies, any positive line 2 is an issue,
    // whatever the form of taxation.
    void sales_to_exporters_denied_by_the_answer()
    {
        Abre();
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = QStringLiteral("2");
        Define_Linha(7, 2, 4, 1, 0.01);
        Verifica();
        QCOMPARE(Codigos_06_08(), QStringList{"070015"});
    }

    void interest_to_related_persons_against_sheet_29()
    {
        Abre({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        Define_Linha(7, 45, 1, 1, 10.0);
        Define_Linha(29, 24, 4, 1, 4.0);
        Define_Linha(29, 27, 4, 1, 6.0);
        Verifica();
        QCOMPARE(Codigos_06_08(), QStringList());

        Define_Linha(29, 27, 4, 1, 6.01);
        Verifica();
        QCOMPARE(Codigos_06_08(), QStringList{"070040"});

        // Another form of taxation: no sheet-29 check at all.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = QStringLiteral("2");
        Verifica();
        QCOMPARE(Codigos_06_08(), QStringList());
    }

    // On 07B the third digit stays 1, while rural activity turns 070070 of 07A into 073070.
    void sheet_07b_keeps_its_codes_under_rural_activity()
    {
        Abre({"In_Qualificacao_PJ=2", "In_AtivRural"});
        QCOMPARE(LimLegal::Obtem_Variante_Ficha(QStringLiteral("07")), QStringLiteral("07B"));
        Define_Linha(7, 57, 2, 1, 10.0);
        Define_Linha(6, 80, 3, 1, 10.0);
        Verifica();
        QCOMPARE(Codigos_06_08(), (QStringList{"071005", "071030"}));
    }

    void sheet_08_against_sheet_07()
    {
        Abre({"In_Lucro_Exploracao"});
        Define_Linha(8, 11, 1, 1, 50.0);
        Define_Linha(7, 16, 1, 1, 30.0);
        Define_Linha(7, 16, 1, 2, 20.0);
        Define_Linha(8, 11, 2, 1, 50.0);
        Define_Linha(7, 16, 2, 1, 30.0);
        Define_Linha(7, 16, 2, 2, 19.0);
        Define_Linha(8, 19, 3, 1, 5.0);
        Define_Linha(8, 31, 4, 1, -5.0);   // only a positive line is compared
        Define_Linha(8, 39, 4, 1, 1.0);
        Define_Linha(8, 4, 4, 2, 1.0);     // the revenue of the quarter counts in any column
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"08"}),
                 (QStringList{"080017 08|2° Trimestre - Linha 11|11|2", "080037 08|3° Trimestre - Linha 19|19|3"}));

        Define_Linha(8, 4, 4, 2, 0);
        Define_Linha(8, 4, 1, 1, 2.0);
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Verifica();
        QCOMPARE(Codigos_06_08(), (QStringList{"080005", "080017", "080037", "080010"}));
    }

    void a_line_of_sheet_08_equals_its_transport_exactly()
    {
        Abre({"In_Lucro_Exploracao"});
        Define_Linha(8, 13, 1, 1, 100.0001);
        Define_Transporte(QStringLiteral("08"), 13, 1, 1, 100.0);
        Define_Linha(8, 36, 2, 1, 7.5);
        Define_Transporte(QStringLiteral("08"), 36, 2, 1, 7.5);
        Define_Linha(8, 12, 3, 1, 1.0);   // no transport stored: it reads 0
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"001430"}),
                 (QStringList{"001430 08|1° Trimestre - Linha 13|13|1", "001430 08|3° Trimestre - Linha 12|12|3"}));
    }

    void a_quarter_without_rows_is_skipped()
    {
        Abre({"In_Lucro_Exploracao"});
        for (int trimestre = 1; trimestre <= 4; ++trimestre)
            Define_Linha(8, 4, trimestre, 1, 1.0);
        // The table name is filled in as text because an SQL placeholder can stand for a value but
        // not for a name. With its rows gone quarter 2 brings no 080005, and the walk still
        // reaches quarters 3 and 4.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = 2")
                                   .arg(VarPublica::Tabela_Ficha[8]),
                               {chave}));
        Verifica();
        QCOMPARE(Com_Prefixo(Pendencias(), {"08"}),
                 (QStringList{"080005 08|1° Trimestre - Linha 04|4|1", "080005 08|3° Trimestre - Linha 04|4|3",
                              "080005 08|4° Trimestre - Linha 04|4|4"}));
    }
};

QTEST_GUILESS_MAIN(tst_LimLegal_Fichas_06_08)
#include "tst_LimLegal_Fichas_06_08.moc"
