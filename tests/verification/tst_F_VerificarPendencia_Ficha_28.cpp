/*
 * Checks the issues recorded for the list of incentivised activities of sheet 28, and for the tax
 * sheet lines that need an activity of a given benefit. Each test opens a declaration with chosen
 * answers, inserts activities as variations of one valid row, sets sheet lines where needed, and
 * compares everything the step records, in order. The answers decide which sheet variants exist,
 * so tests that depend on a variant confirm it before going on.
 */
#include "Listas_Verificacao_Teste.h"

using namespace F_VerificarPendencia;

namespace {

// Used for the inserts and for counting the step's queries, so both refer to the same table.
const QString Tabela = QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS");

// An activity that passes every check in a declaration of the year 2010.
const QVariantMap Atividade{{"N", 1},
                            {"Co_Beneficio_Fiscal", "2"},
                            {"Co_Projeto", "1"},
                            {"No_Natureza_Ato", "Portaria SUDENE 123/2005"},
                            {"Da_Inicio_Vigencia", "01012005"},
                            {"Da_Fim_Vigencia", "31122015"}};

}

class tst_F_VerificarPendencia_Ficha_28 : public Listas_Verificacao_Teste
{
    Q_OBJECT

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // The one issue of an activity, the first rule that holds.
    void activity_data()
    {
        // Entries replace the matching values of Atividade; columns not named keep their valid
        // ones.
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("codigo");   // empty: none
        // Chooses between a warning and an error for the expected issue; it has no effect when the
        // code is empty.
        QTest::addColumn<bool>("aviso");
        QTest::newRow("complete") << Campos{} << "" << false;
        // The project and the start date are bad too, but the benefit is judged first and ends the
        // row's checks.
        QTest::newRow("benefit 0, nothing else either")
            << Campos{"Co_Beneficio_Fiscal=0", "Co_Projeto=<null>", "Da_Inicio_Vigencia="} << "280150" << false;
        QTest::newRow("project blank") << Campos{"Co_Projeto= "} << "280160" << false;
        QTest::newRow("project 0") << Campos{"Co_Projeto=0"} << "280160" << false;
        QTest::newRow("legal act Null") << Campos{"No_Natureza_Ato=<null>"} << "280170" << false;
        // Benefit 2 needs both dates, while benefit 9 below may leave them blank.
        QTest::newRow("benefit 2 without start") << Campos{"Da_Inicio_Vigencia="} << "280180" << false;
        QTest::newRow("benefit 2 without end") << Campos{"Da_Fim_Vigencia=<null>"} << "280190" << false;
        // Dates are day, month and year in exactly 8 digits; one character fewer or more is
        // refused.
        QTest::newRow("start of 7 characters") << Campos{"Da_Inicio_Vigencia=0101200"} << "280200" << false;
        QTest::newRow("start of 9 characters") << Campos{"Da_Inicio_Vigencia=010120050"} << "280200" << false;
        // The right length, but 31 February is not a date.
        QTest::newRow("start 31022010") << Campos{"Da_Inicio_Vigencia=31022010"} << "280200" << false;
        QTest::newRow("start abcd") << Campos{"Da_Inicio_Vigencia=abcd"} << "280200" << false;
        QTest::newRow("starts the next year") << Campos{"Da_Inicio_Vigencia=01012011"} << "280205" << true;
        // The limits are inclusive: with a period ending on 31122010, a start on that day passes
        // and 01012011 is warned about.
        QTest::newRow("starts on the period's end") << Campos{"Da_Inicio_Vigencia=31122010"} << "" << false;
        QTest::newRow("end abcd") << Campos{"Da_Fim_Vigencia=abcd"} << "280210" << false;
        QTest::newRow("end 31022010") << Campos{"Da_Fim_Vigencia=31022010"} << "280210" << false;
        QTest::newRow("ended the year before") << Campos{"Da_Fim_Vigencia=31122009"} << "280215" << true;
        // Likewise for the end: the period's first day still counts, and 31122009 does not.
        QTest::newRow("ends on the period's start") << Campos{"Da_Fim_Vigencia=01012010"} << "" << false;
        // Both dates fall inside 2010, so neither period rule applies and only their order is left
        // to report.
        QTest::newRow("ends before it starts")
            << Campos{"Da_Inicio_Vigencia=01062010", "Da_Fim_Vigencia=01032010"} << "280220" << true;
        QTest::newRow("reinvestment, both dates blank")
            << Campos{"Co_Beneficio_Fiscal=9", "Da_Inicio_Vigencia=", "Da_Fim_Vigencia=<null>"} << "" << false;
        // Optional does not mean unchecked: a date that is filled in must still be valid.
        QTest::newRow("reinvestment, start invalid")
            << Campos{"Co_Beneficio_Fiscal=9", "Da_Inicio_Vigencia=3102201"} << "280200" << false;
        QTest::newRow("reinvestment, starts the next year")
            << Campos{"Co_Beneficio_Fiscal=9", "Da_Inicio_Vigencia=01012011", "Da_Fim_Vigencia="} << "280205" << true;
        // April has 30 days, so this fails on the calendar and not on the length.
        QTest::newRow("reinvestment, end invalid")
            << Campos{"Co_Beneficio_Fiscal=9", "Da_Inicio_Vigencia=", "Da_Fim_Vigencia=31042010"} << "280210" << false;
        QTest::newRow("reinvestment, ended the year before")
            << Campos{"Co_Beneficio_Fiscal=9", "Da_Inicio_Vigencia=", "Da_Fim_Vigencia=31122009"} << "280215" << true;
    }

    void activity()
    {
        QFETCH(Campos, campos);
        QFETCH(QString, codigo);
        QFETCH(bool, aviso);
        // This answer gives the declaration a sheet 28; without that sheet the step records
        // nothing.
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao")});
        QVERIFY(Insere(Tabela, Atividade, campos));
        // Another declaration's invalid row never counts.
        QVERIFY(Insere(Tabela, Atividade, {Outra_Declaracao(), "Co_Beneficio_Fiscal=0"}));
        // The last argument is the N of the row at fault, here the 1 that comes from Atividade.
        const QStringList esperado = codigo.isEmpty() ? QStringList{}
                                     : aviso         ? QStringList{Aviso(codigo, "28", 1)}
                                                     : QStringList{Erro(codigo, "28", 1)};
        QCOMPARE(Executa(Verifica_Ficha_28), esperado);
    }

    // Each row is judged on its own, in the list's order, by its N.
    void every_row_in_list_order()
    {
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao")});
        // Inserted as 3, 1, 2 so that insertion order cannot pass for list order. Row 2 is valid
        // and must leave no issue between the other two.
        QVERIFY(Insere(Tabela, Atividade, {"N=3", "Co_Projeto=0"}));
        QVERIFY(Insere(Tabela, Atividade, {"N=1", "Co_Beneficio_Fiscal=0"}));
        QVERIFY(Insere(Tabela, Atividade, {"N=2"}));
        // Created after the inserts, so only the step's own queries are counted.
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa(Verifica_Ficha_28), (QStringList{Erro("280150", "28", 1), Erro("280160", "28", 3)}));
        // One query must serve all three rows; a query per row would fail here.
        QCOMPARE(consultas.Consultas_De(Tabela), 1);
    }

    // A period that does not run the whole year is compared by its own dates.
    void validity_against_a_shorter_period()
    {
        // The period is 1 July to 30 September 2010. Row 1 ends the day before it and row 2 starts
        // the day after it; against the whole year neither would be warned about.
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao"), QStringLiteral("Da_Periodo_Inicial=0107"),
                         QStringLiteral("Da_Periodo_Final=3009")});
        QVERIFY(Insere(Tabela, Atividade, {"N=1", "Da_Fim_Vigencia=30062010"}));
        QVERIFY(Insere(Tabela, Atividade, {"N=2", "Da_Inicio_Vigencia=01102010"}));
        QCOMPARE(Executa(Verifica_Ficha_28), (QStringList{Aviso("280215", "28", 1), Aviso("280205", "28", 2)}));
    }

    // A line of a tax sheet that applies a benefit wants an activity of that
    // benefit; any benefit from 1 to 8 satisfies the lines of sheet 12A.
    void benefit_lines_of_sheets_10_and_12A_data()
    {
        // An empty list inserts no activity at all. Every insert takes N=1 from Atividade, so a
        // case with several benefits would need distinct numbers.
        QTest::addColumn<QStringList>("beneficios");   // of the activities listed
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("exemption without its activity") << QStringList{"3"} << 10 << 5 << QStringList{"280020"};
        QTest::newRow("exemption with its activity") << QStringList{"1"} << 10 << 5 << QStringList{};
        QTest::newRow("100% without activities") << QStringList{} << 10 << 10 << QStringList{"280010"};
        QTest::newRow("33,33% without its activity") << QStringList{"7"} << 10 << 30 << QStringList{"280070"};
        QTest::newRow("25% without its activity") << QStringList{"6"} << 10 << 35 << QStringList{"280060"};
        QTest::newRow("12,5% without its activity") << QStringList{"1"} << 10 << 40 << QStringList{"280080"};
        QTest::newRow("reinvestment without its activity") << QStringList{"1"} << 12 << 13 << QStringList{"280090"};
        QTest::newRow("12A line 11 with a benefit 1 to 8") << QStringList{"8"} << 12 << 11 << QStringList{};
        // Benefit 9 lies outside the range 1 to 8 and does not satisfy this line, though an
        // activity is listed.
        QTest::newRow("12A line 12 with reinvestment only") << QStringList{"9"} << 12 << 12 << QStringList{"280100"};
    }

    void benefit_lines_of_sheets_10_and_12A()
    {
        QFETCH(QStringList, beneficios);
        QFETCH(int, ficha);
        QFETCH(int, linha);
        QFETCH(QStringList, codigos);
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao")});
        for (const QString &b : beneficios)
            QVERIFY(Insere(Tabela, Atividade, {"Co_Beneficio_Fiscal=" + b}));
        Define_Linha(ficha, linha, 2, 1, 100.0);
        QStringList esperado;
        // These warnings concern a sheet line and not a listed activity, so they carry 0 in place
        // of a row's N.
        for (const QString &c : codigos)
            esperado << Aviso(c, "28", 0);
        QCOMPARE(Executa(Verifica_Ficha_28), esperado);
    }

    void benefit_lines_of_sheet_14B()
    {
        Abre_Declaracao({QStringLiteral("In_Forma_Tributacao=2"), QStringLiteral("In_Refis"),
                         QStringLiteral("In_Isencao_Reducao")});
        // Guards the setup: under another variant of sheet 14 the same line numbers would not test
        // 14B.
        QCOMPARE(LimLegal::Obtem_Variante_Ficha("14"), QStringLiteral("14B"));
        // One cent is enough for a line to require its activity. None is listed, so each of the
        // four lines gives its own warning, with codes one above those of sheets 10 and 12A, such
        // as 280021 against 280020.
        for (const int linha : {30, 50, 66, 67})
            Define_Linha(14, linha, 4, 1, 0.01);
        QCOMPARE(Executa(Verifica_Ficha_28), (QStringList{Aviso("280021", "28", 0), Aviso("280071", "28", 0),
                                                          Aviso("280091", "28", 0), Aviso("280101", "28", 0)}));
    }

    // Sheet 12B carries other lines: it is never summed.
    void sheet_12B_is_not_summed()
    {
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao"), QStringLiteral("In_Qualificacao_PJ=2")});
        QCOMPARE(LimLegal::Obtem_Variante_Ficha("12"), QStringLiteral("12B"));
        // The line numbers that need an activity on sheet 12A. With no activity listed, reading
        // them here would produce warnings.
        for (const int linha : {11, 12, 13})
            Define_Linha(12, linha, 4, 1, 100.0);
        QCOMPARE(Executa(Verifica_Ficha_28), QStringList{});
    }

    void special_situation_runs_the_rows_only()
    {
        Abre_Declaracao({QStringLiteral("In_Lucro_Exploracao")});
        QVERIFY(Situacao_Especial());
        QVERIFY(Insere(Tabela, Atividade, {"Co_Projeto=0"}));
        // The line that brings 280020 in a normal situation when its activity is missing; here it
        // must add nothing to the row's own error.
        Define_Linha(10, 5, 4, 1, 100.0);
        QCOMPARE(Executa(Verifica_Ficha_28), QStringList{Erro("280160", "28", 1)});
    }

    void no_sheet_28_nothing()
    {
        Abre_Declaracao({QStringLiteral("In_Comercio_Eletronico")});
        // Confirms that the answers leave the declaration without the sheet, which is the
        // condition under test.
        QVERIFY(LimLegal::Obtem_Variante_Ficha("28").isEmpty());
        // This row would give 280150 if the step read the list, so an empty result shows that the
        // missing sheet stops it.
        QVERIFY(Insere(Tabela, Atividade, {"Co_Beneficio_Fiscal=0"}));
        QCOMPARE(Executa(Verifica_Ficha_28), QStringList{});
    }
};

QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Ficha_28)
#include "tst_F_VerificarPendencia_Ficha_28.moc"
