/*
 * Runs the checks of sheets 41 to 45 on rows written to their tables and compares the recorded
 * issues with the expected ones. Before each case init opens a declaration with the answers these
 * sheets depend on; the case inserts its rows, hands a check to Executa and compares the returned
 * list whole, so an extra, missing or misplaced issue fails it. Expected issues name the code, the
 * sheet and the row's N, with 0 for an issue of the whole sheet.
 */
#include "Listas_Verificacao_Teste.h"

using namespace F_VerificarPendencia;

namespace {

const QString Comercio = QStringLiteral("PJ_COMERCIO_ELETRONICO");
const QString Royalties = QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS");
const QString Rendimentos = QStringLiteral("PJ_RENDIMENTOS_RECEBIDOS_SERVICOS");
const QString Pagamentos = QStringLiteral("PJ_PAGAMENTOS_SERVICOS");

// The base row that passes sheet 41 unchanged. One answer of 1 is enough: turning In_Homepage into
// 2 leaves both at 2 and brings 410040.
const QVariantMap Pais_Comercio{{"Co_Pais", "249"}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "2"}};

// 999.999.999.999,99 and a cent more, as stored.
constexpr double Maximo = 999999999999.99;

}

class tst_F_VerificarPendencia_Fichas_41_45 : public Listas_Verificacao_Teste
{
    Q_OBJECT

private slots:
    void init()
    {
        Prepara();
        Abre_Declaracao({QStringLiteral("In_Comercio_Eletronico"), QStringLiteral("In_Royalties_Recebidos"),
                         QStringLiteral("In_Royalties_Pagos"), QStringLiteral("In_Rendimentos_Brasil_Exterior"),
                         QStringLiteral("In_Pagamentos_Brasil_Exterior")});
    }
    // Qt Test calls this after each case and each data row, failed ones too.
    void cleanup() { Encerra(); }

    void sheet_41_rows_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("complete") << Campos{} << "";
        // The homepage is empty here too, yet only 410010 is expected: the first error ends the
        // tests of the row. A country of one blank counts as empty.
        QTest::newRow("country blank") << Campos{"Co_Pais= ", "In_Homepage="} << "410010";
        QTest::newRow("homepage Null") << Campos{"In_Homepage=<null>"} << "410020";
        QTest::newRow("server empty") << Campos{"In_Servidor_Disposicao="} << "410030";
        QTest::newRow("both answers no") << Campos{"In_Homepage=2"} << "410040";
    }

    void sheet_41_rows()
    {
        QFETCH(Campos, campos);
        QFETCH(QString, codigo);
        QVERIFY(Insere(Comercio, Pais_Comercio, Campos{"N=1"} + campos));
        QStringList esperado;
        // 410040 is the one code of this table expected as an Aviso; the others are expected as
        // Erro.
        if (codigo == u"410040")
            esperado << Aviso(codigo, "41", 1);
        else if (!codigo.isEmpty())
            esperado << Erro(codigo, "41", 1);
        QCOMPARE(Executa(Verifica_Ficha_41), esperado);
    }

    // A row stopped before its country is tested leaves the country unseen;
    // the list is walked by N and read once.
    void sheet_41_countries_seen()
    {
        // In order of N: row 1 gets 410040 and its 249 is not kept, row 2 is the first to keep
        // 249, row 3 holds 24, and row 4 repeats 249 despite its trailing blank. The rows go in
        // with 4 first, so a walk in order of insertion would give another result.
        QVERIFY(Insere(Comercio, Pais_Comercio, {"N=4", "Co_Pais=249 "}));
        QVERIFY(Insere(Comercio, Pais_Comercio, {"N=1", "In_Homepage=2"}));
        QVERIFY(Insere(Comercio, Pais_Comercio, {"N=2"}));
        QVERIFY(Insere(Comercio, Pais_Comercio, {"N=3", "Co_Pais=24"}));   // no match inside "249"
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa(Verifica_Ficha_41), (QStringList{Aviso("410040", "41", 1), Erro("410045", "41", 4)}));
        QCOMPARE(consultas.Consultas_De(Comercio), 1);
    }

    void sheet_41_empty()
    {
        // The table is not empty, but its single row belongs to another declaration, so the list
        // still counts as empty.
        QVERIFY(Insere(Comercio, Pais_Comercio, {Outra_Declaracao()}));
        QCOMPARE(Executa(Verifica_Ficha_41), QStringList{Erro("410050", "41", 0)});
    }

    // Sheets 42 and 44 share their table; a row of one never counts in the other.
    void sheets_42_and_44_rows()
    {
        QVERIFY(Insere(Royalties, {{"In_Ficha", "42"}, {"N", 1}, {"Co_Pais", "249"}, {"Va_Know_How", 10.0}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "42"}, {"N", 2}, {"Co_Pais", "249"}, {"Va_Direitos_Cultivares", 5.0}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "42"}, {"N", 3}, {"Co_Pais", ""}, {"Va_Franquias", 5.0}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "44"}, {"N", 1}, {"Co_Pais", "160"}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "44"}, {"N", 2}, {"Co_Pais", "160"}, {"Va_Franquias", 5.0}}));
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa([] { Verifica_Fichas_42_44("42"); }),
                 (QStringList{Erro("420025", "42", 2), Erro("420010", "42", 3)}));
        QCOMPARE(consultas.Consultas_De(Royalties), 1);
        // The first row, all 0, is not a seen country.
        QCOMPARE(Executa([] { Verifica_Fichas_42_44("44"); }), QStringList{Erro("440020", "44", 1)});
    }

    // On sheets 43 and 45 a country of a row without values is still seen.
    void sheets_43_and_45_rows()
    {
        QVERIFY(Insere(Rendimentos, {{"N", 1}, {"Co_Pais", "249"}}));
        QVERIFY(Insere(Rendimentos, {{"N", 2}, {"Co_Pais", "249"}, {"Va_Dividendos", 1.0}}));
        // This row has no values either, but only 430010 is expected: a missing country ends the
        // row before the test that gives 430020.
        QVERIFY(Insere(Rendimentos, {{"N", 3}, {"Co_Pais", QVariant()}}));
        QCOMPARE(Executa([] { Verifica_Fichas_43_45("43"); }),
                 (QStringList{Erro("430020", "43", 1), Erro("430025", "43", 2), Erro("430010", "43", 3)}));
        QVERIFY(Insere(Pagamentos, {{"N", 1}, {"Co_Pais", "023"}, {"Va_Dividendos_Juridica", 1.0}}));
        QVERIFY(Insere(Pagamentos, {{"N", 2}, {"Co_Pais", ""}}));
        // Row 1 has already used 023 and this row has no values, so it gets both issues, 450020
        // before 450025.
        QVERIFY(Insere(Pagamentos, {{"N", 3}, {"Co_Pais", "023"}}));
        QCOMPARE(Executa([] { Verifica_Fichas_43_45("45"); }),
                 (QStringList{Erro("450010", "45", 2), Erro("450020", "45", 3), Erro("450025", "45", 3)}));
    }

    void empty_lists_run_their_totals()
    {
        QCOMPARE(Executa([] { Verifica_Fichas_42_44("44"); }), QStringList{Erro("440030", "44", 0)});
        QCOMPARE(Executa([] { Verifica_Fichas_43_45("43"); }), QStringList{Erro("430030", "43", 0)});
    }

    // A column total above the range: one 001455 for the sheet however many
    // columns leave it; rows of the sister sheet never count.
    void column_totals_out_of_range()
    {
        // Sheet 42 stands exactly at the maximum, which is still in range. On sheet 44 two columns
        // each reach 999999999999.99 + 0.01 = 1000000000000.00 and share one issue.
        QVERIFY(Insere(Royalties, {{"In_Ficha", "42"}, {"N", 1}, {"Co_Pais", "249"}, {"Va_Know_How", Maximo}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "44"}, {"N", 1}, {"Co_Pais", "249"}, {"Va_Know_How", Maximo},
                                   {"Va_Franquias", Maximo}}));
        QVERIFY(Insere(Royalties, {{"In_Ficha", "44"}, {"N", 2}, {"Co_Pais", "160"}, {"Va_Know_How", 0.01},
                                   {"Va_Franquias", 0.01}}));
        QCOMPARE(Executa([] { Verifica_Fichas_42_44("42"); }), QStringList{});
        QCOMPARE(Executa([] { Verifica_Fichas_42_44("44"); }), QStringList{Erro("001455", "44", 0)});
        // Far beyond the amount type itself: still the one issue, never a failure.
        QVERIFY(Insere(Pagamentos, {{"N", 1}, {"Co_Pais", "249"}, {"Va_Juros_Pagos_Fisica", 1e300}}));
        // The country differs from row 1's, otherwise 450025 would join the expected list.
        QVERIFY(Insere(Pagamentos, {{"N", 2}, {"Co_Pais", "160"}, {"Va_Juros_Pagos_Fisica", 1e300}}));
        QCOMPARE(Executa([] { Verifica_Fichas_43_45("45"); }), QStringList{Erro("001455", "45", 0)});
        QVERIFY(caixas->pedidos.isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output is included after it; without that the
// program does not link.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_41_45)
#include "tst_F_VerificarPendencia_Fichas_41_45.moc"
