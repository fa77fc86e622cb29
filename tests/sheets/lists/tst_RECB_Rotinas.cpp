// The company's total gross revenue: the sheets it sums by qualification and
// form of taxation, its range, and its store in the declaration.
#include "../../shell/Declaracao_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Principal.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Writes revenue lines straight into the sheet tables of a new declaration and checks the total
// that RECB_Rotinas makes of them, first by direct call and then through the routine installed in
// Config_Fichas, which stores it in Va_RBT. Every test gets its own temporary program from init
// and must call Abre_Declaracao before adding rows, because rows and total both belong to the
// current declaration. The installed routine is global, so cleanup removes it; otherwise the test
// that expects nothing to be stored would depend on the order of the tests. Stored values are read
// back by SQL, with an invalid QVariant when the statement fails or finds no row.
QVariant Valor_Sql(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0) : QVariant();
}

// A row of a sheet table of the open declaration with the amounts given
// ("Linha_01=100"), the other fields at their defaults.
bool Linha(const QString &tabela, int trimestre, int coluna, const QStringList &valores)
{
    // The three key fields come first, and dados must be filled in the same order as campos for
    // the placeholders to match.
    QStringList campos{"In_Declaracao", "In_Trimestre", "In_Coluna"};
    QVariantList dados{User_Types_Public::Declaracao_Corrente.In_Declaracao, trimestre, coluna};
    for (const QString &v : valores) {
        campos << v.section(u'=', 0, 0);
        dados << v.section(u'=', 1).toDouble();
    }
    // Table and field names are written into the text because placeholders can stand for values
    // only. One amount beside the three keys gives four fields and "?,?,?,?".
    return Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(tabela, campos.join(u','), QStringList(campos.size(), QStringLiteral("?")).join(u',')),
                          dados);
}

Valor Total(bool &foraDaFaixa)
{
    return RECB_Rotinas::Calcula_Receita_Bruta_Total(foraDaFaixa);
}

}

class tst_RECB_Rotinas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Key of the declaration last opened. The test object is shared by all tests, so the value
    // stays until the next Abre_Declaracao.
    int chave = 0;

    // Inserts a declaration with the given answers and makes it the current one, which Linha and
    // the total then work on.
    void Abre_Declaracao(const QStringList &respostas)
    {
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        Banco::Carrega_Declaracao_Por_Id(chave);
    }

    // Revenue lines of every sheet the total may read, in several periods
    // and value columns, with lines beside them that it must not read.
    void Preenche_Receitas()
    {
        QVERIFY(Linha("PJ_DEMONSTRACAO_RESULTADO", 1, 1, {"Linha_01=100", "Linha_09=10", "Linha_10=5",
                                                          "Linha_11=1000", "Linha_33=60"}));
        QVERIFY(Linha("PJ_DEMONSTRACAO_RESULTADO", 2, 2, {"Linha_05=7", "Linha_33=6"}));
        QVERIFY(Linha("PJ_IR_LUCRO_PRESUMIDO", 1, 1, {"Linha_01=20", "Linha_08=2", "Linha_09=999"}));
        QVERIFY(Linha("PJ_IR_LUCRO_ARBITRADO", 3, 1, {"Linha_10=3", "Linha_26=4", "Linha_11=500"}));
        QVERIFY(Linha("PJ_DESPESAS_CUSTOS", 4, 2, {"Linha_33=44", "Linha_01=400"}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_ORIGEM_APLICACAO_RECURSOS (In_Declaracao, Linha_02, "
                                              "Linha_03) VALUES (?, 39, 390)"),
                               {chave}));
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Principal::Carrega_Principal();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void cleanup()
    {
        Config_Fichas::Calcula_Receita_Bruta_Total = nullptr;
        programa.reset();
    }

    // Sheet 06 gives 112 (lines 01 to 09 less line 10), 14 gives 22 (01 to
    // 08), 15 gives 7 (01 to 10 and 26); line 33 is 66 in sheet 06 and 44 in
    // sheet 04; line 02 of sheet 39 is 39.
    void the_sheets_summed_by_qualification_and_form_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("entidade");
        QTest::addColumn<double>("total");
        const QList<std::tuple<const char *, const char *, double>> casos = {
            {"1", "1", 112}, {"1", "2", 22}, {"1", "3", 7},  {"1", "4", 119}, {"1", "5", 29}, {"1", "8", 134},
            {"1", "9", 141}, {"2", "1", 66}, {"2", "3", 7},  {"2", "4", 73},  {"3", "1", 44}, {"3", "3", 7},
            {"3", "4", 51},  {"2", "2", 0},  {"2", "5", 0},  {"2", "8", 0},   {"2", "9", 0},  {"3", "2", 0},
            {"3", "5", 0},   {"3", "8", 0},  {"3", "9", 0},  {"1", "6", 39},  {"3", "6", 39},
        };
        for (const auto &[qualificacao, forma, total] : casos)
            QTest::addRow("qualification %s, form %s", qualificacao, forma) << qualificacao << forma << "00" << total;
        // Form 7 stays out of the loop because its cases need a kind of entity other than the "00"
        // given there.
        QTest::newRow("form 7, entity 06") << "1" << "7" << "06" << 0.0;
        QTest::newRow("form 7, another entity") << "2" << "7" << "01" << 39.0;
    }

    void the_sheets_summed_by_qualification_and_form()
    {
        QFETCH(QString, qualificacao);
        QFETCH(QString, forma);
        QFETCH(QString, entidade);
        QFETCH(double, total);
        Abre_Declaracao({"In_Qualificacao_PJ=" + qualificacao, "In_Forma_Tributacao=" + forma,
                         "In_Tipo_Entidade_Imunes_Isentas=" + entidade});
        // The same rows are used for every case, so the answers alone make the totals differ.
        Preenche_Receitas();
        bool foraDaFaixa = false;
        QCOMPARE(Total(foraDaFaixa), Valor::deDouble(total));
        QVERIFY(!foraDaFaixa);
    }

    // Both bounds belong to the range, compared as amounts, not as floating
    // point; outside it the total is 0 and the flag is set.
    void the_range_of_the_total_data()
    {
        QTest::addColumn<double>("receita");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("999.999.999.999,99") << 999999999999.99 << true;
        QTest::newRow("1.000.000.000.000,00") << 1e12 << false;
        // The range is not symmetric: the lower bound has one digit less than the upper one.
        QTest::newRow("-99.999.999.999,99") << -99999999999.99 << true;
        QTest::newRow("one cent lower") << -100000000000.00 << false;
        // Far above the range, the amount must still end in the flag and a total of 0.
        QTest::newRow("beyond an amount") << 1e16 << false;
    }

    void the_range_of_the_total()
    {
        QFETCH(double, receita);
        QFETCH(bool, dentro);
        Abre_Declaracao({});
        // Fixed notation with two places writes the cents out in full, as in 999999999999.99.
        QVERIFY(Linha("PJ_DEMONSTRACAO_RESULTADO", 1, 1, {QStringLiteral("Linha_01=%1").arg(receita, 0, 'f', 2)}));
        QVERIFY(Linha("PJ_DEMONSTRACAO_RESULTADO", 2, 1, {"Linha_01=0"}));
        bool foraDaFaixa = false;
        // Valor() is the zero amount expected outside the range.
        QCOMPARE(Total(foraDaFaixa), dentro ? Valor::deDouble(receita) : Valor());
        QCOMPARE(foraDaFaixa, !dentro);
    }

    void the_sheet_engine_stores_the_total_once_installed()
    {
        Abre_Declaracao({"In_Forma_Tributacao=2"});
        Preenche_Receitas();
        // Not installed: nothing stored.
        Config_Fichas::Atualiza_Receita_Bruta();
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 0.0);

        // From here on the same call that stored nothing above finds a routine to run.
        RECB_Rotinas::Instala_Rotinas();
        Config_Fichas::Atualiza_Receita_Bruta();
        // The 22 is that of form 2 with qualification 1, the only qualification for which this
        // form gives a total.
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 22.0);
        // The copy in memory is updated along with the table and holds the amount as regional
        // text.
        QCOMPARE(Valor::leRegional(User_Types_Public::Declaracao_Corrente.Va_RBT), Valor::deInteiro(22));

        // Out of range, 0 is stored.
        QVERIFY(Linha("PJ_IR_LUCRO_PRESUMIDO", 2, 1, {"Linha_03=999999999999.99"}));
        // The new row brings the sum to 22 + 999999999999,99 = 1.000.000.000.021,99, above the
        // upper bound, so the stored 22 gives way to 0.
        Config_Fichas::Atualiza_Receita_Bruta();
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 0.0);
    }

    // A sheet table the schema lacks is raised to the caller; the stored
    // total stays as it was.
    void a_missing_table_is_raised_and_keeps_the_stored_total()
    {
        Abre_Declaracao({"In_Forma_Tributacao=3"});
        Preenche_Receitas();
        RECB_Rotinas::Instala_Rotinas();
        Config_Fichas::Atualiza_Receita_Bruta();
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 7.0);
        // Form 3 reads this table, so renaming it makes the next calculation fail. The program is
        // temporary and the name need not be restored.
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE PJ_IR_LUCRO_ARBITRADO RENAME TO FORA")));
        // Without the flag, a call that raised nothing would pass the try block unnoticed.
        bool levantado = false;
        try {
            Config_Fichas::Atualiza_Receita_Bruta();
        } catch (const RuntimeError::Raised &e) {
            levantado = true;
            QCOMPARE(e.error.number, long(RuntimeError::TableNotFound));
        }
        QVERIFY(levantado);
        // Still 7 and not 0: a failure, unlike a total out of range, writes nothing.
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 7.0);
    }
};

QTEST_GUILESS_MAIN(tst_RECB_Rotinas)
#include "tst_RECB_Rotinas.moc"
