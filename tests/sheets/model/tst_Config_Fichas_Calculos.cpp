// The calculation pass that opens a verification: which sheets it builds, how
// it moves the bar, the totals its generic check finds out of range and the
// labels it records them under, and what it does with a sheet it cannot read.
#include "../../shell/Declaracao_Teste.h"
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

namespace {

// Gives the first column of the first row. A statement that fails or finds no row gives a null
// QVariant, so a test that expects a nonzero figure also proves that the row is there.
QVariant Valor_Sql(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0) : QVariant();
}

// The issues recorded, each "sheet|line|sequence".
QStringList Pendencias()
{
    QStringList pendencias;
    QSqlQuery q(Banco::db());
    // The rowid order keeps the issues in the order they were recorded, so the comparisons check
    // the sequence as well as the content.
    Banco::Executa(QStringLiteral("SELECT Nu_Mensagem, Co_Ficha, Co_Linha, CO_SEQUENCIA FROM ERRO_PENDENCIA "
                                  "ORDER BY rowid"),
                   {}, &q);
    // The message number stands before the sheet, parted by a blank, as in "001450 04A|22|2º
    // Trimestre - Parcelas Não Dedutíveis - Linha 22". A single arg() call fills the four places,
    // so a percent sign inside a value is not taken for a place.
    while (q.next())
        pendencias << QStringLiteral("%1 %2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString());
    return pendencias;
}

// The tree of enabled sheets made of these codes alone.
void Arvore(const QStringList &fichas)
{
    // Every entry is emptied first; otherwise sheets left there by Monta_Arvore_Fichas would run
    // along with the ones under test.
    for (auto &entrada : VarPublica::Fichas_Declaracao)
        entrada.fill(QString());
    // Index 1 of an entry holds the sheet code. The order of the list matters, since the tests
    // expect the pass to take the sheets in it.
    for (int i = 0; i < fichas.size(); ++i)
        VarPublica::Fichas_Declaracao[i][1] = fichas[i];
}

// One amount of a sheet's stored row (period and value column).
bool Grava(const QString &tabela, int item, int trimestre, int coluna, const QVariant &valor)
{
    // Table and column names cannot be bound in SQL, so they are put into the text, the item with
    // two digits: 1 gives Linha_01 and 22 gives Linha_22. An UPDATE that matches no row is no
    // error in SQLite, so the row must exist beforehand; Abre_Declaracao sees to that.
    return Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_%2 = ? WHERE In_Declaracao = ? AND In_Trimestre = ? "
                                         "AND In_Coluna = ?")
                              .arg(tabela)
                              .arg(item, 2, 10, QLatin1Char('0')),
                          {valor, User_Types_Public::Declaracao_Corrente.In_Declaracao, trimestre, coluna});
}

}

// Each test opens a declaration, cuts the tree down to the sheets it needs with Arvore, stores
// amounts, runs Executa and then reads the result from the database, the progress window and the
// message boxes asked for. Arvore has to come after Abre_Declaracao, which builds the full tree.
class tst_Config_Fichas_Calculos : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Keeps the message boxes the code asks for in pedidos, so a test can check that there was
    // none, or exactly one.
    std::unique_ptr<ScriptedResponder> caixas;
    int chave = 0;

    // The answers are written as "Field=value" or as a bare field name. The declaration has to be
    // stored before it can be loaded by its key, and it is the current one by the time its tree
    // and its records are made.
    void Abre_Declaracao(const QStringList &respostas = {})
    {
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
    }

    // The pass as the verification runs it, with its recorder open.
    void Executa(Janela_Progresso &janela)
    {
        // The recorder lives until the end of this function, so it is open for the whole pass.
        F_VerificarPendencia::Registro_Pendencias registro;
        F_VerificarPendencia::Executa_Calculos_Transportes(janela);
        // The pass must close every transaction it opens, also when a sheet could not be read or a
        // formula could not be evaluated.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    // For the tests that look only at what was stored and not at the bar.
    void Executa()
    {
        Janela_Progresso_Teste janela;
        Executa(janela);
    }

private slots:
    // Every test gets a new program of its own. The variables of VarPublica and User_Types_Public
    // are global and outlive a test, so they are set again here once the program is open.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        Principal::Carrega_Principal();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ficha_Desatualizada.fill(0);
        VarPublica::Seq_Empresa_Corrente = 0;
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void cleanup()
    {
        // The hook is global: the function set by the sheet 54 test would otherwise still serve
        // the tests after it.
        Config_Fichas::Calcula_Receita_Bruta_Total = nullptr;
        // The responder goes before the program, in the reverse order of init.
        caixas.reset();
        programa.reset();
    }

    void the_bar_moves_by_sheet_number_then_to_100()
    {
        Abre_Declaracao();
        Arvore({"04A", "05A", "09A", "12A"});
        Janela_Progresso_Teste janela;
        Executa(janela);
        // One step per sheet and a last one to 100: 04A and 05A both give 10, 09A gives 20 and 12A
        // gives 25. Two sheets may therefore leave the bar at the same place.
        QCOMPARE(janela.valores, (QList<int>{10, 10, 20, 25, 100}));
        QVERIFY(janela.legendas.isEmpty());
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));

        // The delivery dialog also gets a caption and at least one yield during the pass, while
        // the plain window above gets no caption.
        Janela_Progresso_Teste entrega(Progresso::Dialogo_Entrega);
        Executa(entrega);
        QCOMPARE(entrega.legendas, QStringList{"FraPendencias: Executando cálculos e transportes"});
        QVERIFY(entrega.cessoes >= 1);
    }

    // Sheet 35 is built, saved and checked once per company abroad, each
    // from its own rows: its line 03 (01 - 02) is saved as computed, and its
    // line 11 (08 + 09 - 10) is out of range in every company. An annual
    // sheet of a quarterly declaration is labelled as the fourth quarter.
    void sheet_35_runs_once_per_company_abroad_data()
    {
        QTest::addColumn<int>("empresas");
        QTest::newRow("three companies") << 3;
        QTest::newRow("none") << 0;
    }

    void sheet_35_runs_once_per_company_abroad()
    {
        QFETCH(int, empresas);
        Abre_Declaracao({"In_Lucro_Exterior"});
        for (int e = 0; e < empresas; ++e) {
            const int seq = Declaracao_Teste::Insere_Empresa(chave);
            QVERIFY(Banco::Insere_Resultado_Lucro_Exterior(seq));
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_01 = ?, "
                                                  "Linha_09 = 999999999999.99, Linha_10 = -0.01 "
                                                  "WHERE In_Seq_Empresa = ?"),
                                   {e + 1, seq}));
        }
        Arvore({"35"});
        // The generation changes when a sheet is built in memory, so an equal number afterwards
        // means that none was built.
        const quint64 antes = Config_Fichas::Ficha_Em_Memoria().geracao;
        // A marker value: the pass must give back the current company it found, whether it ran for
        // three companies or for none.
        VarPublica::Seq_Empresa_Corrente = 77;
        Executa();
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, 77);
        // The issue does not name the company, so three companies give three equal entries and no
        // company gives an empty list.
        QCOMPARE(Pendencias(), QStringList(empresas, QStringLiteral("001450 35|11|4º Trimestre - Linha 11")));
        QCOMPARE(Config_Fichas::Ficha_Em_Memoria().geracao == antes, empresas == 0);
        for (int e = 0; e < empresas; ++e)
            QCOMPARE(Valor_Sql("SELECT Linha_03 FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO ORDER BY rowid "
                               "LIMIT 1 OFFSET ?",
                               {e})
                         .toDouble(),
                     e + 1.0);
    }

    // A total of 999.999.999.999,99 is in range; one cent more is recorded
    // once, under its item and the label of its period and value column.
    void a_total_out_of_range_is_recorded_once_data()
    {
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<QStringList>("pendencias");
        QTest::newRow("1.000.000.000.000,00")
            << "0.01" << QStringList{"001450 04A|22|2º Trimestre - Parcelas Não Dedutíveis - Linha 22"};
        QTest::newRow("999.999.999.999,99") << "0" << QStringList{};
    }

    void a_total_out_of_range_is_recorded_once()
    {
        QFETCH(QString, parcela);
        QFETCH(QStringList, pendencias);
        Abre_Declaracao();
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 1, 2, 2, 999999999999.99));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 2, 2, 2, parcela.toDouble()));
        Arvore({"04A"});
        Executa();
        QCOMPARE(Pendencias(), pendencias);
    }

    // A sheet of one value column labels its issues as its value column 1:
    // 04B's totals are "Total", never "Parcelas Não Dedutíveis".
    void a_one_value_sheet_takes_its_first_column_label()
    {
        Abre_Declaracao({"In_Qualificacao_PJ=2"});
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 1, 3, 1, 999999999999.99));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 2, 3, 1, 0.01));
        Arvore({"04B"});
        Executa();
        QCOMPARE(Pendencias(), QStringList{"001450 04B|19|3º Trimestre - Total - Linha 19"});
    }

    // A typed line whose dictionary row carries a formula is never evaluated.
    void a_typed_line_with_a_formula_is_not_evaluated()
    {
        Abre_Declaracao();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '01+02' "
                                              "WHERE Nu_Ficha = '04A' AND Nu_item = 3")));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 1, 1, 1, 999999999999.99));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 2, 1, 1, 999999999999.99));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 21, 1, 1, 999999999999.99));
        Arvore({"04A"});
        Executa();
        // Line 22 (01 + ... - 21) is in range; line 03 was not evaluated.
        QCOMPARE(Pendencias(), QStringList{});
    }

    void sheet_54_only_stores_the_gross_revenue()
    {
        Abre_Declaracao();
        // The text is in Brazilian form, with a point for thousands and a comma for decimals, and
        // is stored as 1234.56.
        Config_Fichas::Calcula_Receita_Bruta_Total = [] { return Valor::leRegional(u"1.234,56"); };
        Arvore({"54"});
        const quint64 antes = Config_Fichas::Ficha_Em_Memoria().geracao;
        Janela_Progresso_Teste janela;
        Executa(janela);
        QCOMPARE(Config_Fichas::Ficha_Em_Memoria().geracao, antes);
        QCOMPARE(Valor_Sql("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).toDouble(), 1234.56);
        // Sheet 54 does not move the bar; only the closing 100 is seen.
        QCOMPARE(janela.valores, QList<int>{100});
    }

    // A sheet whose stored rows cannot be read is told once by its load and
    // keeps them; the pass goes on with the next sheet, whose line 16 (the
    // sum of lines 01 to 08) is out of range.
    void an_unreadable_sheet_is_skipped_and_the_pass_goes_on()
    {
        Abre_Declaracao();
        // SQLite keeps text in a numeric column when it cannot be converted, and this is what
        // makes the load of 04A fail.
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 1, 1, 1, QStringLiteral("não é número")));
        QVERIFY(Grava(QStringLiteral("PJ_DESPESAS_CUSTOS"), 1, 3, 1, 5));
        QVERIFY(Grava(QStringLiteral("PJ_DEMONSTRACAO_RESULTADO"), 1, 1, 1, 999999999999.99));
        QVERIFY(Grava(QStringLiteral("PJ_DEMONSTRACAO_RESULTADO"), 2, 1, 1, 1));
        Arvore({"04A", "06A"});
        Janela_Progresso_Teste janela;
        Executa(janela);
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(Valor_Sql("SELECT Linha_22 FROM PJ_DESPESAS_CUSTOS WHERE In_Declaracao = ? AND In_Trimestre = 3 "
                           "AND In_Coluna = 1",
                           {chave})
                     .toDouble(),
                 0.0);
        QCOMPARE(Pendencias(), QStringList{"001450 06A|16|1º Trimestre - Linha 16"});
        // The sheet that could not be read still takes its step of 10; the second 10 belongs to
        // 06A.
        QCOMPARE(janela.valores, (QList<int>{10, 10, 100}));
    }

    // A formula that cannot be evaluated (a quotient by zero) is reported by
    // the evaluator and records nothing; the pass goes on.
    void a_formula_that_cannot_be_evaluated_records_nothing()
    {
        Abre_Declaracao();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '01/02' "
                                              "WHERE Nu_Ficha = '35' AND Nu_item = 3")));
        const int seq = Declaracao_Teste::Insere_Empresa(chave);
        QVERIFY(Banco::Insere_Resultado_Lucro_Exterior(seq));
        // 04A comes after the failing sheet on purpose: 35 gives the bar no step, so the 10
        // expected below can only come from 04A.
        Arvore({"35", "04A"});
        Janela_Progresso_Teste janela;
        Executa(janela);
        QVERIFY(caixas->pedidos.size() >= 1);
        QCOMPARE(Pendencias(), QStringList{});
        QCOMPARE(janela.valores, (QList<int>{10, 100}));
    }

    void the_labels_of_a_column_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<int>("colunaValor");
        QTest::addColumn<QString>("rotulo");
        const QString q2 = QStringLiteral("2º Trimestre");
        const QStringList anual{"In_Forma_Apuracao=1"};
        const QStringList rural{"In_AtivRural"};
        // Sheets 21 and 22 take their label from the value column alone; the period is empty.
        QTest::newRow("21, value column 2") << QStringList{} << "21" << "" << 2 << "Sem Créditos";
        QTest::newRow("22, value column 3") << QStringList{} << "22" << "" << 3 << "IPI Debitado";
        // Period and column name are joined by " - ". Without a period, as in the next row, the
        // column name stands alone.
        QTest::newRow("04A quarterly, column 2") << QStringList{} << "04A" << q2 << 2
                                                 << "2º Trimestre - Parcelas Não Dedutíveis";
        QTest::newRow("05A annual, column 1") << anual << "05A" << "" << 1 << "Total";
        // With assessment form 0 the label is empty even though a period is given.
        QTest::newRow("04A other assessment") << QStringList{"In_Forma_Apuracao=0"} << "04A" << q2 << 1 << "";
        QTest::newRow("06AR quarterly rural") << rural << "06AR" << q2 << 2 << "2º Trimestre - Atividade Rural";
        QTest::newRow("09A annual rural") << (anual + rural) << "09AR" << "" << 1 << "Atividade Geral";
        QTest::newRow("07A quarterly") << QStringList{} << "07A" << q2 << 1 << q2;
        QTest::newRow("09A annual") << anual << "09A" << "" << 1 << "";
        QTest::newRow("36A, column 2") << QStringList{} << "36A" << "" << 2 << "Ano da Declaração";
        QTest::newRow("37A, column 1") << QStringList{} << "37A" << "" << 1 << "Ano Imediatamente Anterior";
        QTest::newRow("any other sheet") << QStringList{} << "12A" << q2 << 1 << q2;
    }

    void the_labels_of_a_column()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, ficha);
        QFETCH(QString, periodo);
        QFETCH(int, colunaValor);
        QFETCH(QString, rotulo);
        // The label depends on the answers of the current declaration as well as on the arguments,
        // so each row opens its own.
        Abre_Declaracao(respostas);
        QCOMPARE(Config_Fichas::Monta_Rotulo_Coluna(periodo, colunaValor, ficha), rotulo);
    }

    void the_labels_of_a_period()
    {
        Abre_Declaracao();
        // The period letter is taken in either case: a small t here, a capital T below.
        QCOMPARE(Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("t"), 2), QStringLiteral("2º Trimestre"));
        QCOMPARE(Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("M"), 3), VarPublica::Nomes_Meses[3].trimmed());
        // Guards the comparison above, which would also hold if both sides were empty.
        QVERIFY(!VarPublica::Nomes_Meses[3].trimmed().isEmpty());
        QCOMPARE(Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("A"), 4), QString());
        // Opens a second declaration in the same test: with assessment form 1 the letter T gives
        // no label, not even for quarter 4.
        Abre_Declaracao({"In_Forma_Apuracao=1"});
        QCOMPARE(Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("T"), 4), QString());
    }
};

QTEST_GUILESS_MAIN(tst_Config_Fichas_Calculos)
#include "tst_Config_Fichas_Calculos.moc"
