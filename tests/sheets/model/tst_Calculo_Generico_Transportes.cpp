/*
 * Runs the pass that carries stored table values into a sheet's grid, against a fixture database.
 * A typical test writes source rows with Grava_Linha, builds the sheet with Monta, calls
 * Calcula_Transportes_Ficha and then compares the cell texts, the cached values and the messages
 * raised. Two data-driven tests skip the grid and call the reference reader and the coded rules
 * directly. The tests share the database, the current declaration and the VarPublica globals, so
 * init restores the declaration and empties five tables before each run. Where a test changes the
 * declaration, it does so before Monta.
 */
#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QSqlQuery>
#include <QTest>

using Calculo_Generico::Calcula_Transportes_Ficha;
using Ficha_Teste::Celula;
using Ficha_Teste::Celulas;
using Ficha_Teste::Digita;
using Ficha_Teste::Executa;
using Ficha_Teste::Grava_Linha;
using Ficha_Teste::Guardado;

namespace {

// Sheet 09A stores item 02 in value column 1 of each quarter, 09AR in value
// column 2 (both in PJ_LUCRO_REAL).
bool Grava_09A_Item_02(const QList<double> &coluna1, const QList<double> &coluna2)
{
    // The lists are indexed from 0 and the quarters from 1, so both lists need at least four
    // values; quarter 2 stores coluna1[1] and coluna2[1]. Each quarter gets two rows, and the
    // first failed insert returns false with the earlier rows already stored.
    for (int q = 1; q <= 4; ++q) {
        if (!Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", q, "In_Coluna", 1, "Linha_02", coluna1[q - 1]})
            || !Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", q, "In_Coluna", 2, "Linha_02", coluna2[q - 1]}))
            return false;
    }
    return true;
}

}

// Qt Test runs the private slots in the order of declaration and feeds each test that has a
// companion ending in _data once per row. The temporary folder is a member so that the fixture in
// it lasts until the last test has run.
class tst_Calculo_Generico_Transportes : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase()
    {
        QString erro;
        QVERIFY2(Ficha_Teste::Abre_Fixture(pasta.path(), &erro), qPrintable(erro));
    }

    // Runs before each test and before each data row of a test, so a row stored by one case can't
    // serve as the source of the next.
    void init()
    {
        Ficha_Teste::Declaracao_Padrao();
        // Tables outside this list keep their rows between tests. A test that writes to another
        // one, such as TRANSPORTE or PJ_LUCRO_EXPLORACAO, has to clear it itself.
        QVERIFY(Ficha_Teste::Esvazia({"PJ_LUCRO_REAL", "PJ_DEMONSTRACAO_RESULTADO", "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS",
                                      "PJ_DESPESAS_CUSTOS", "PJ_RECEITAS_INCENTIVADAS"}));
    }

    // 04A item 3 reads item 02 of 09A (value column 1, editable) and of 09AR
    // (value column 2, fixed) for the quarter of each grid column.
    void a_reference_reads_the_row_of_its_period_and_column()
    {
        // Must exist before the pass runs, as it collects the messages raised meanwhile; an empty
        // pedidos at the end shows that the pass raised none.
        ScriptedResponder respostas;
        QVERIFY(Grava_09A_Item_02({100, 200, 300, 400}, {10, 20, 30, 1234.5}));
        QVERIFY(Ficha_Teste::Monta("04A"));
        Calcula_Transportes_Ficha("04A");
        // Editable cells hold the plain text, fixed ones the masked text.
        QCOMPARE(Celulas(3), (QStringList{"100", "10,00", "200", "20,00", "300", "30,00", "400", "1.234,50"}));
        // The arguments after the sheet are item, period and value column. Quarter 2, value column
        // 1 is grid column 4 and its carried 200 is cached, so that a later pass can tell a typed
        // value from a changed source. The fixed value column 2 is not cached and reads 0, though
        // its cell shows 20,00.
        QCOMPARE(Guardado("04A", 3, 2, 1), QString("200"));
        QCOMPARE(Guardado("04A", 3, 2, 2), QString("0"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void missing_and_out_of_range_sources_transport_0()
    {
        ScriptedResponder respostas;
        // Value column 2 gets one kind of bad source per quarter: 1e12 in quarter 2, NULL in
        // quarter 3 and no row in quarter 4. Quarter 1 stays valid, and value column 1 holds 1
        // throughout to show that its neighbours are unaffected.
        QVERIFY(Grava_09A_Item_02({1, 1, 1, 1}, {1, 1e12, 1, 1}));
        QVERIFY(Executa("UPDATE PJ_LUCRO_REAL SET Linha_02 = NULL WHERE In_Trimestre = 3 AND In_Coluna = 2"));
        QVERIFY(Executa("DELETE FROM PJ_LUCRO_REAL WHERE In_Trimestre = 4 AND In_Coluna = 2"));
        QVERIFY(Ficha_Teste::Monta("04A"));
        Calcula_Transportes_Ficha("04A");
        // mid(1) drops grid column 2, so the list starts at quarter 1, value column 2. The three
        // bad sources appear as 0,00 in the masked form of a fixed cell, and none of them ends the
        // pass or raises a message.
        QCOMPARE(Celulas(3).mid(1), (QStringList{"1,00", "1", "0,00", "1", "0,00", "1", "0,00"}));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The typed value stays while the source stays; a changed source replaces
    // it. A fixed transported cell is rewritten by every pass.
    void a_user_override_survives_until_the_source_changes()
    {
        QVERIFY(Grava_09A_Item_02({100, 0, 0, 0}, {10, 0, 0, 0}));
        QVERIFY(Ficha_Teste::Monta("04A"));
        Calcula_Transportes_Ficha("04A");
        // Grid columns 2 and 3 are both quarter 1: value column 1, editable, and value column 2,
        // fixed. The first pass cached 100 for the editable one. The second finds the source still
        // at 100 and leaves 555,00 there, while the fixed cell goes back to 10,00.
        Digita(3, 2, "555,00");
        Digita(3, 3, "555,00");
        Calcula_Transportes_Ficha("04A");
        QCOMPARE(Celula(3, 2), QString("555,00"));
        QCOMPARE(Celula(3, 3), QString("10,00"));

        // The source now gives 150 against the cached 100, so the typed 555,00 is replaced and the
        // cache moves to 150.
        QVERIFY(Executa("UPDATE PJ_LUCRO_REAL SET Linha_02 = 150 WHERE In_Trimestre = 1 AND In_Coluna = 1"));
        Calcula_Transportes_Ficha("04A");
        QCOMPARE(Celula(3, 2), QString("150"));
        QCOMPARE(Guardado("04A", 3, 1, 1), QString("150"));
    }

    // A carried value stored by another program that no amount reads equals
    // no figure: the value the line computes is kept in its place, even 0,
    // which a damaged value read as 0 would have seemed to hold already.
    void a_damaged_stored_override_is_mended_by_the_value_given_data()
    {
        QTest::addColumn<QVariant>("armazenado");
        // The result expected from Guarda_Valor_Editavel: true when the given value replaces the
        // cached one, false when the cache already holds it.
        QTest::addColumn<bool>("guardado");
        QTest::newRow("beyond an amount") << QVariant(1e15) << true;
        QTest::newRow("a regional text") << QVariant(QStringLiteral("0,0")) << true;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << true;
        // The control case: a sound 0 equals the 0 being given, so there is nothing to replace.
        // The damaged rows above must not be taken for this one.
        QTest::newRow("a stored 0") << QVariant(0.0) << false;
    }
    void a_damaged_stored_override_is_mended_by_the_value_given()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(bool, guardado);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Executa("DELETE FROM TRANSPORTE"));
        // The item number 3 is stored only here, as the value of the row with two zeros. The row
        // inserted next has the same leading 1 and holds the amount for period 1, value column 1;
        // together they are read back as item 3, period 1, value column 1.
        QVERIFY(Executa("INSERT INTO TRANSPORTE VALUES (" + QString::number(declaracao) + ", '04A', 1, 0, 0, 3)"));
        QSqlQuery q(Banco::db());
        // The value is bound rather than written into the statement, so that one statement can
        // store either a number or a text, as the data row gives it.
        QVERIFY(q.prepare("INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 1, 1, ?)"));
        q.addBindValue(declaracao);
        q.addBindValue(armazenado);
        QVERIFY(q.exec());
        // Has to follow the inserts: the comparison below works on the values loaded here, not on
        // the table.
        User_Types_Public::Carrega_Valores_Transportados(QStringLiteral("04A"));
        VarPublica::Recalculo_Pendente = 0;
        QCOMPARE(Calculo_Generico::Guarda_Valor_Editavel(QStringLiteral("04A"), 3, 1, 1, Valor()), guardado);
        QCOMPARE(User_Types_Public::Le_Valor_Transportado(QStringLiteral("04A"), 3, 1, 1).Danificado(), false);
    }

    void a_pending_recalculation_only_caches_editable_lines()
    {
        QVERIFY(Grava_09A_Item_02({100, 0, 0, 0}, {10, 0, 0, 0}));
        QVERIFY(Ficha_Teste::Monta("04A"));
        Digita(3, 2, "1,00");
        // With -1 the pass only records 100 in the cache for the editable cell and leaves the
        // typed 1,00 in place. The fixed cell beside it is still written. As the cache then
        // matches the source, the typed value also counts as an override in a later normal pass.
        VarPublica::Recalculo_Pendente = -1;
        Calcula_Transportes_Ficha("04A");
        QCOMPARE(Celula(3, 2), QString("1,00"));
        QCOMPARE(Guardado("04A", 3, 1, 1), QString("100"));
        QCOMPARE(Celula(3, 3), QString("10,00"));
    }

    // In a special situation the editable transported lines are typed, and only
    // the sheets 06 keep their fixed transports.
    void a_special_situation_transports_only_the_06_sheets()
    {
        QVERIFY(Grava_09A_Item_02({100, 0, 0, 0}, {10, 0, 0, 0}));
        QVERIFY(Grava_Linha("PJ_DESPESAS_CUSTOS", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_04", 777}));
        // Set after the source rows are stored, so the empty 04A cell below is due to the
        // situation and not to a lack of data: its source holds 10. Item 2 of 06A is still filled,
        // with the 777 of Linha_04.
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = "1";

        QVERIFY(Ficha_Teste::Monta("04A"));
        Calcula_Transportes_Ficha("04A");
        QCOMPARE(Celula(3, 3), QString());

        QVERIFY(Ficha_Teste::Monta("06A"));
        Calcula_Transportes_Ficha("06A");
        QCOMPARE(Celula(2, 2), QString("777,00"));
    }

    // A failure ends the pass: value column 2 comes after value column 1.
    void a_failing_reference_ends_the_pass()
    {
        ScriptedResponder respostas;
        QVERIFY(Grava_09A_Item_02({100, 0, 0, 0}, {10, 0, 0, 0}));
        QVERIFY(Ficha_Teste::Monta("04A"));
        // Replaces the reference of value column 1 once Monta has built the lines. Rows of sheet
        // 21 are also told apart by In_Seq_Estabelecimento, which a plain reference can't name, so
        // reading it fails.
        VarPublica::Linhas_Ficha[Ficha_Teste::Linha(3)][Config_Fichas::Col_Linha::Transporte(1)] = "F21   I01C1";
        Calcula_Transportes_Ficha("04A");
        // The bad reference applies to all four quarters, yet just one message is raised, because
        // the first failure ends the pass. Value column 2 of quarter 1 stays empty although its
        // own source, 10, is valid.
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY2(respostas.textos().first().contains("In_Seq_Estabelecimento"), qPrintable(respostas.textos().first()));
        QCOMPARE(Celula(3, 3), QString());
    }

    void stored_values_are_named_by_references_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("esperado");       // the amount, or a fragment of the failure
        QTest::newRow("quarter 2, value column 1") << "F09A  I88C1" << 2 << "2000";
        QTest::newRow("the rural variant's value column 2") << "F09AR I88C2" << 2 << "-20,5";
        // Two rows hold quarter 1, value column 1: one of them may have been
        // taken from the empty quarter, and which one is the sheet's is not known.
        QTest::newRow("no row for the period, beside a place held twice") << "F09A  I88C1" << 3
                                                                            << "ocupa o lugar de outro";
        // An empty reference gives 0 and is not a failure, unlike the malformed ones below.
        QTest::newRow("empty reference") << "" << 1 << "0";
        QTest::newRow("a place held twice") << "F09A  I88C1" << 1 << "ocupa o lugar de outro";
        QTest::newRow("sheet without a table") << "F99   I01C1" << 1 << "\"99\"";
        QTest::newRow("rows of an establishment") << "F21   I01C1" << 1 << "In_Seq_Estabelecimento";
        QTest::newRow("rows of a company abroad") << "F35   I01C1" << 1 << "In_Seq_Empresa";
        QTest::newRow("item the table lacks") << "F09A  I99C1" << 1 << "Linha_99";
        QTest::newRow("malformed item") << "F09A  I8XC1" << 1 << "inválida";
        QTest::newRow("malformed column") << "F09A  I88CX" << 1 << "inválida";
    }
    void stored_values_are_named_by_references()
    {
        QFETCH(QString, referencia);
        QFETCH(int, periodo);
        QFETCH(QString, esperado);
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_88", 1000}));
        // Repeats the quarter and column of the row above on purpose. Both inserts have to succeed
        // for the cases about a place held twice.
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_88", 9999}));
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 2, "In_Coluna", 2, "Linha_88", -20.5}));
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 2, "In_Coluna", 1, "Linha_88", 2000}));
        // Called directly, the reader throws FalhaCalculo, whereas the pass turns a failure into a
        // message. One body serves both outcomes: esperado is compared as an amount when a value
        // comes back, and looked for in the description when the call throws.
        try {
            const Valor v = Calculo_Generico::Obtem_Valor_Gravado(referencia, periodo);
            QCOMPARE(v, Valor::leRegional(esperado));
        } catch (const FalhaCalculo &falha) {
            QVERIFY2(falha.descricao().contains(esperado), qPrintable(falha.descricao()));
        }
    }

    // ---- Coded transport rules --------------------------------------------

    void sheet_08_takes_the_results_of_sheets_06_and_07_data()
    {
        QTest::addColumn<QString>("rural");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("16 rural: each column's positive part") << "1" << 16 << "300,00";
        QTest::newRow("16 not rural: never below 0") << "0" << 16 << "0,00";
        QTest::newRow("13 not rural may be negative") << "0" << 13 << "-150,00";
        QTest::newRow("13 rural: both columns") << "1" << 13 << "-130,00";
    }
    void sheet_08_takes_the_results_of_sheets_06_and_07()
    {
        QFETCH(QString, rural);
        QFETCH(int, item);
        QFETCH(QString, esperado);
        ScriptedResponder respostas;
        const QString criterios = "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS";
        // Item 16 comes from Linha_70: not rural, the -100 of column 1 becomes 0; rural, each
        // column is floored before adding, 0 + 300 = 300, where flooring the sum would give 200.
        // Item 13 is Linha_71 of this table less Linha_71 of PJ_DEMONSTRACAO_RESULTADO: 100 - 250
        // = -150, or (100 + 20) - 250 = -130 when rural, the second table's absent column 2
        // counting as 0.
        QVERIFY(Grava_Linha(criterios, {"In_Trimestre", 1, "In_Coluna", 1, "Linha_70", -100, "Linha_71", 100}));
        QVERIFY(Grava_Linha(criterios, {"In_Trimestre", 1, "In_Coluna", 2, "Linha_70", 300, "Linha_71", 20}));
        QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_71", 250}));
        User_Types_Public::Declaracao_Corrente.In_AtivRural = rural;
        QVERIFY(Ficha_Teste::Monta("08"));
        Calcula_Transportes_Ficha("08");
        QCOMPARE(Celula(item, 2), esperado);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // A quarterly real-profit declaration, a full quarter: 15 % of the profit
    // and 10 % of what exceeds 20.000 a month.
    void sheet_12A_takes_the_tax_and_surcharge_of_the_real_profit_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("rural");
        QTest::addColumn<QString>("imposto");
        QTest::addColumn<QString>("adicional");
        // On 100.000 the tax is 15.000 and the surcharge 10 % of 100.000 - 3 x 20.000, which is
        // 4.000. Starting in February leaves two months, so 60.000 is surcharged, giving 6.000,
        // while the tax stays the same. The rural case adds the 5.000 of column 2: 15 % of 105.000
        // is 15.750, and 10 % of 45.000 is 4.500.
        QTest::newRow("full quarter") << "0101" << "0" << "15.000,00" << "4.000,00";
        QTest::newRow("quarter from February: two months") << "0102" << "0" << "15.000,00" << "6.000,00";
        QTest::newRow("rural: both value columns of 09AR") << "0101" << "1" << "15.750,00" << "4.500,00";
    }
    void sheet_12A_takes_the_tax_and_surcharge_of_the_real_profit()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, rural);
        QFETCH(QString, imposto);
        QFETCH(QString, adicional);
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_88", 100000}));
        // Stored in every case, so the two that are not rural also check that column 2 is left
        // out.
        QVERIFY(Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 1, "In_Coluna", 2, "Linha_88", 5000}));
        User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial = inicio;
        User_Types_Public::Declaracao_Corrente.In_AtivRural = rural;
        QVERIFY(Ficha_Teste::Monta("12A"));
        Calcula_Transportes_Ficha("12A");
        QCOMPARE(Celula(1, 2), imposto);
        QCOMPARE(Celula(2, 2), adicional);
    }

    // Sheet 14B takes the incentivised revenues of sheet 13's table; an empty
    // field there is a revenue not informed.
    void sheet_14B_takes_the_incentivised_revenues_data()
    {
        QTest::addColumn<QVariant>("linha08");
        QTest::addColumn<QString>("item27");
        // Item 27 takes Linha_08 as it stands, 400. The 75 % applies to Linha_16 and shows in item
        // 32: 75 % of 1.000 is 750,00, the same for all three rows.
        QTest::newRow("a reduction of 75 % of 1.000") << QVariant(400.0) << "400,00";
        QTest::newRow("a negative revenue") << QVariant(-50.0) << "0,00";
        QTest::newRow("an empty field") << QVariant() << "0,00";
    }
    void sheet_14B_takes_the_incentivised_revenues()
    {
        QFETCH(QVariant, linha08);
        QFETCH(QString, item27);
        ScriptedResponder respostas;
        QVERIFY(Grava_Linha("PJ_RECEITAS_INCENTIVADAS",
                            {"In_Trimestre", 1, "In_Coluna", 1, "Linha_08", linha08, "Linha_16", 1000}));
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = "2";
        // One digit per quarter. Only the first is marked, so the quarters without a row in the
        // table are not looked up and the pass raises no message.
        d.In_Trimestres_Presumido = "1000";
        QVERIFY(Ficha_Teste::Monta("14B"));
        Calcula_Transportes_Ficha("14B");
        QCOMPARE(Celula(27, 2), item27);
        QCOMPARE(Celula(32, 2), QString("750,00"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The other transport rules, by the answers of the declaration. Stored rows:
    // "TABLE quarter column Linha_nn=value ...".
    void coded_transport_rules_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("colunaValor");
        // Answers of the declaration as key=value pairs separated by semicolons; an empty text
        // keeps the defaults set by init.
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("esperado");

        // One stored row serves several rules: Linha_19 and Linha_20 differ so that the result
        // shows which item the qualification chose, and Linha_68 is the profit behind the 12B
        // cases, with 15 % giving 15000 and the surcharge 4000.
        const QStringList real = {"PJ_LUCRO_REAL 1 1 Linha_19=190 Linha_20=200 Linha_68=100000"};
        QTest::newRow("17 item 20, qualification 1: 09A item 20") << "#F17   I20" << 20 << 1 << 1 << "qual=1" << real << "200";
        QTest::newRow("17 item 20, qualification 2: 09B item 19") << "#F17   I20" << 20 << 1 << 1 << "qual=2" << real << "190";
        QTest::newRow("17 item 34, qualification 1") << "#F17   I34" << 34 << 1 << 1 << "qual=1" << real << "0";
        QTest::newRow("17, another qualification") << "#F17   I20" << 20 << 1 << 1 << "qual=4" << real << "0";

        // The annual result sits in quarter 4. Items 5 and 8 split it by sign: a profit of 500
        // goes to item 5 and leaves 0 in item 8, and a loss of -300 appears in item 8 as a
        // positive 300.
        const QStringList lucro = {"PJ_DEMONSTRACAO_RESULTADO 4 1 Linha_73=500"};
        const QStringList prejuizo = {"PJ_DEMONSTRACAO_RESULTADO 4 1 Linha_73=-300"};
        QTest::newRow("38 item 5, annual real profit") << "#F38   I05" << 5 << 4 << 1 << "apur=1" << lucro << "500";
        QTest::newRow("38 item 8 of a profit") << "#F38   I08" << 8 << 4 << 1 << "apur=1" << lucro << "0";
        QTest::newRow("38 item 8 of a loss") << "#F38   I08" << 8 << 4 << 1 << "apur=1" << prejuizo << "300";
        QTest::newRow("38, quarterly assessment") << "#F38   I05" << 5 << 4 << 1 << "apur=2" << lucro << "0";

        QTest::newRow("12B item 1, qualification 2") << "#F12B  I01" << 1 << 1 << 1 << "qual=2" << real << "15000";
        QTest::newRow("12B item 2, a full quarter") << "#F12B  I02" << 2 << 1 << 1 << "qual=2" << real << "4000";
        QTest::newRow("12B, qualification 1") << "#F12B  I01" << 1 << 1 << 1 << "qual=1" << real << "0";

        QTest::newRow("10 item 1: 08 item 40, never below 0")
            << "#F10   I01" << 1 << 1 << 1 << "" << QStringList{"PJ_LUCRO_EXPLORACAO 1 1 Linha_40=-5"} << "0";
        // The surcharge on 100.000 for a full quarter is 4.000. Linha_40 is 25.000, a quarter of
        // the real profit, so the share is 1.000.
        QTest::newRow("10 item 3: share of the surcharge by the exploration profit")
            << "#F10   I03" << 3 << 1 << 1 << ""
            << QStringList{"PJ_LUCRO_REAL 1 1 Linha_88=100000", "PJ_LUCRO_EXPLORACAO 1 1 Linha_39=50000 Linha_40=25000"}
            << "1000";
        // Here Linha_39, 200.000, exceeds the real profit of 100.000 and Linha_40 is absent. The
        // expected 1.000 is again a quarter of the 4.000, the ratio of Linha_01 to Linha_11
        // (20.000 / 80.000).
        QTest::newRow("10 item 3, real profit below the exploration profit")
            << "#F10   I03" << 3 << 1 << 1 << ""
            << QStringList{"PJ_LUCRO_REAL 1 1 Linha_88=100000",
                           "PJ_LUCRO_EXPLORACAO 1 1 Linha_01=20000 Linha_11=80000 Linha_39=200000"}
            << "1000";

        const QStringList presumido = {"PJ_IR_LUCRO_PRESUMIDO 1 1 Linha_10=77"};
        QTest::newRow("18A item 6, presumed profit: 14A item 10") << "#F18A  I06" << 6 << 1 << 1 << "trib=2" << presumido << "77";
        QTest::newRow("18A item 6, real profit") << "#F18A  I06" << 6 << 1 << 1 << "trib=1" << presumido << "0";

        QTest::newRow("09A item 2: 07A less 06A")
            << "#F09A  I02" << 2 << 1 << 1 << ""
            << QStringList{"PJ_DEMONSTRACAO_RESULTADO_CRITERIOS 1 1 Linha_71=100", "PJ_DEMONSTRACAO_RESULTADO 1 1 Linha_71=250"}
            << "-150";
        // Linha_48 and Linha_51 are stored in column 2 only, so 30 + 20 = 50 is reached only if
        // the rule reads the value column it was asked for.
        QTest::newRow("09AR item 14 in value column 2")
            << "#F09AR I14" << 14 << 1 << 2 << "" << QStringList{"PJ_DEMONSTRACAO_RESULTADO_CRITERIOS 1 2 Linha_48=30 Linha_51=20"}
            << "50";
        // 04A fills item 3 through stored references, not through a coded rule. A formula for such
        // a sheet gives 0 and raises no message.
        QTest::newRow("a sheet without transport rules") << "#F04A  I03" << 3 << 1 << 1 << "" << real << "0";
    }
    void coded_transport_rules()
    {
        QFETCH(QString, formula);
        QFETCH(int, item);
        QFETCH(int, periodo);
        QFETCH(int, colunaValor);
        QFETCH(QString, respostas);
        QFETCH(QStringList, linhas);
        QFETCH(QString, esperado);
        // init leaves these two tables alone, and several data rows store the same quarter and
        // column in them. Without the deletes a row from an earlier case would still be there for
        // the next.
        QVERIFY(Executa("DELETE FROM PJ_LUCRO_EXPLORACAO"));
        QVERIFY(Executa("DELETE FROM PJ_IR_LUCRO_PRESUMIDO"));
        for (const QString &linha : linhas) {
            const QStringList partes = linha.split(u' ');
            QVariantList campos{"In_Trimestre", partes[1].toInt(), "In_Coluna", partes[2].toInt()};
            for (const QString &campo : partes.mid(3))
                campos << campo.section(u'=', 0, 0) << campo.section(u'=', 1).toDouble();
            QVERIFY2(Grava_Linha(partes[0], campos), qPrintable(linha));
        }
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        // Skipping empty parts makes an empty text a no-op. A key other than these three is passed
        // over silently, so a new one needs its own branch here.
        for (const QString &r : respostas.split(u';', Qt::SkipEmptyParts)) {
            const QString valor = r.section(u'=', 1);
            if (r.startsWith("qual=")) d.In_Qualificacao_PJ = valor;
            else if (r.startsWith("apur=")) d.In_Forma_Apuracao = valor;
            else if (r.startsWith("trib=")) d.In_Forma_Tributacao = valor;
        }
        ScriptedResponder mensagens;
        // The rule needs no mounted sheet: it works from the declaration and the tables, with
        // item, period and value column passed in.
        QCOMPARE(Calculo_Generico::Avalia_Regra_Transporte(formula, item, periodo, colunaValor),
                 Valor::leRegional(esperado));
        QVERIFY(mensagens.pedidos.isEmpty());
    }

    void a_missing_row_of_sheet_13_ends_the_pass()
    {
        ScriptedResponder respostas;
        QVERIFY(Grava_Linha("PJ_RECEITAS_INCENTIVADAS", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_16", 1000}));
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = "2";
        // Marks quarters 1 and 2, but only quarter 1 has a row. That row lacks Linha_08, which
        // counts as 0 and gives 0,00; the absent row of quarter 2 is a failure.
        d.In_Trimestres_Presumido = "1100";
        QVERIFY(Ficha_Teste::Monta("14B"));
        Calcula_Transportes_Ficha("14B");
        QCOMPARE(Celula(27, 2), QString("0,00"));
        QCOMPARE(Celula(27, 3), QString());
        // Item 32 comes after item 27 in the pass, so it stays empty even for quarter 1, whose
        // Linha_16 of 1000 would have given 750,00.
        QCOMPARE(Celula(32, 2), QString());
        QCOMPARE(respostas.pedidos.size(), 1);
    }
};

// Starts the tests without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(tst_Calculo_Generico_Transportes)
#include "tst_Calculo_Generico_Transportes.moc"
