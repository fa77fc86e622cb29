/*
 * Drives the opening, saving and rebuilding of sheets and the recalculation of a whole
 * declaration, all against one database that the tests share. A test chooses the enabled sheets
 * with Montagem_Teste::Declaracao, stores rows, and then calls Config_Fichas directly or through
 * the routines installed once in initTestCase. Writes to the sheet tables are logged, and
 * Gravacoes returns them in order, which is how the tests see what was rebuilt and when.
 * Preparation may write too, so a test that counts writes clears the log just before the step it
 * checks. Config_Fichas holds one sheet in memory and one open grid at a time; several tests turn
 * on which sheet is there at the moment of a save.
 */
#include "Ficha_Teste.h"
#include "Montagem_Teste.h"
#include "TestSupport.h"
#include "declaration/Recalculo_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Ficha_Teste::Digita;
using Ficha_Teste::Executa;
using Ficha_Teste::Grava_Linha;
using Montagem_Teste::Gravacoes;
using Montagem_Teste::Linhas;
using Montagem_Teste::Valor;

namespace {

// Serves three ends: the tables whose writes are logged, those emptied before each test and those
// compared by Conteudo_Fichas. A sheet table left out would escape all three.
const QStringList Tabelas = {"PJ_DESPESAS_CUSTOS",    "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                             "PJ_LUCRO_EXPLORACAO",   "PJ_LUCRO_REAL",            "PJ_CALCULO_ISENCAO_REDUCAO",
                             "PJ_IR_LUCRO_REAL",      "PJ_IR_LUCRO_PRESUMIDO",    "PJ_IR_LUCRO_ARBITRADO",
                             "PJ_CSLL_LUCRO_REAL",    "IPI_CREDITOS_DEBITOS",     "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                             "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS"};

// Marks go by sheet number, so 04A and 04C share the mark 4. The numbers come out in ascending
// order, as the expected lists are written.
QList<int> Marcadas()
{
    QList<int> marcadas;
    for (int n = 0; n <= 70; ++n)
        if (Config_Fichas::Ficha_Desatualizada(n))
            marcadas << n;
    return marcadas;
}

// Everything the sheet tables hold, row by row.
QStringList Conteudo_Fichas()
{
    QStringList conteudo;
    for (const QString &tabela : Tabelas)
        for (const QVariantList &l : Linhas(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabela))) {
            // The table name leads each row, so equal rows of two tables stay distinct when two
            // snapshots are compared.
            QStringList campos{tabela};
            for (const QVariant &v : l)
                campos << v.toString();
            conteudo << campos.join(u'|');
        }
    return conteudo;
}

// A grid without a form that counts the calls Config_Fichas makes to it. Through aoFormatar a test
// can look at the state, or throw, in the middle of an opening.
struct Grade : Config_Fichas::Grade_Formulario
{
    int formatos = 0, vinculos = 0, reexibicoes = 0;
    std::function<void()> aoFormatar = [] {};
    void formata() override
    {
        ++formatos;
        aoFormatar();
    }
    void vincula() override { ++vinculos; }
    void reexibe() override { ++reexibicoes; }
    // Config_Fichas goes on using the grid after Abre_Ficha returns, so it has to let go of it
    // before the object dies, also when a failed check ends the test early.
    ~Grade() override { Config_Fichas::Libera_Grade_Ficha(this); }
};

}

// The database is opened once for the class, so what a test changes outside the tables emptied in
// init, such as the dictionary or a global hook, must be put back by that test.
class tst_Config_Fichas_Montagem : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        QString erro;
        QVERIFY2(Montagem_Teste::Abre(pasta.path(), &erro), qPrintable(erro));
        // Needs the tables to exist, so it follows the opening of the database.
        QVERIFY(Montagem_Teste::Registra_Gravacoes(Tabelas));
        Config_Fichas::Instala_Rotinas();
    }

    // Leaves no enabled sheet, no stale mark, no current sheet and no sheet rows.
    void init()
    {
        Montagem_Teste::Declaracao({});
        VarPublica::Ficha_Desatualizada.fill(0);
        VarPublica::Ficha_Corrente.clear();
        // The parent rows (establishments and companies) and the transported values are not sheet
        // tables, so they are added to the list here.
        for (const QString &tabela : Tabelas + QStringList{"IPI_ESTABELECIMENTOS", "LE_LUCROS_EXTERIOR", "TRANSPORTE"})
            QVERIFY(Executa(QStringLiteral("DELETE FROM %1").arg(tabela)));
        // Comes last, so that nothing done while preparing counts as a write of the test.
        Montagem_Teste::Limpa_Gravacoes();
    }

    void cleanup()
    {
        // A failure forced on a table would otherwise also stop the inserts of the next test.
        Montagem_Teste::Remove_Falhas();
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    // The routines are replaced by empty functions, not by null, so a call that still comes does
    // nothing.
    void cleanupTestCase()
    {
        Config_Fichas::Grava_Ficha_Ativa = [] {};
        Config_Fichas::Reabre_Ficha_Ativa = [] {};
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [](short) {};
    }

    // The busy pointer shows while a sheet opens and goes when the opening
    // ends, however it ends.
    void opening_a_sheet_shows_the_busy_pointer_until_it_ends_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("built") << false;
        QTest::newRow("a failure while building") << true;
    }

    void opening_a_sheet_shows_the_busy_pointer_until_it_ends()
    {
        QFETCH(bool, falha);
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao({"06A"});
        int ocupado = 0;
        QList<int> durante;
        // Counts +1 for each show and -1 for each hide, so 0 at the end means that they balance.
        BusyCursor::mostra = [&](bool mostra) { ocupado += mostra ? 1 : -1; };
        Grade grade;
        // Runs inside Abre_Ficha, when the grid is formatted; the second case raises its error
        // from here.
        grade.aoFormatar = [&] {
            durante << ocupado;
            if (falha)
                throw RuntimeError::Raised(RuntimeError::Error{RuntimeError::SqliteGenericError, "disco cheio"});
        };
        VarPublica::Ficha_Corrente = QStringLiteral("06A");
        // The error must reach the caller, and the pointer must be taken down on the way out.
        if (falha)
            QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Config_Fichas::Abre_Ficha(&grade));
        else
            Config_Fichas::Abre_Ficha(&grade);
        // Reset before the comparisons: the function refers to local variables, and a failed
        // QCOMPARE leaves the test at once.
        BusyCursor::mostra = nullptr;
        // One entry shows that the grid was formatted once; its value 1 shows that the pointer was
        // up at that time.
        QCOMPARE(durante, QList<int>{1});
        QCOMPARE(ocupado, 0);
    }

    void opening_a_sheet_rebuilds_its_stale_sources_in_order_data()
    {
        QTest::addColumn<QString>("aberta");
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<QString>("tributacao");
        // fichas are the enabled sheets and salva is the one saved beforehand, which makes others
        // stale. reconstruidas are the tables written by the opening, in order, and marcadas the
        // numbers still marked after it.
        QTest::addColumn<QStringList>("fichas");
        QTest::addColumn<QString>("salva");
        QTest::addColumn<QStringList>("reconstruidas");
        QTest::addColumn<QList<int>>("marcadas");
        // Saving 04A marks 4, 5, 6, 8, 9, 10, 12, 17 and 38, as the last row of this table shows.
        // Opening 09A rebuilds 04A, 05A, 06A and 08, which clears 4, 5, 6 and 8. The opened sheet
        // keeps its own mark, 9.
        QTest::newRow("09A after 04A")
            << "09A" << "1" << "1" << QStringList{"04A", "05A", "06A", "08", "09A"} << "04A"
            << QStringList{"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                           "PJ_LUCRO_EXPLORACAO"}
            << QList<int>{9, 10, 12, 17, 38};
        // A source that is not enabled is neither built nor cleared: without 08 there is no write
        // to its table and the mark 8 stays.
        QTest::newRow("09A after 04A, without 08")
            << "09A" << "1" << "1" << QStringList{"04A", "05A", "06A", "09A"} << "04A"
            << QStringList{"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO"}
            << QList<int>{8, 9, 10, 12, 17, 38};
        // Here 05C is the saved sheet, so 04C, which comes before it, is not stale and is not
        // written. 09C is a source of 10 and is rebuilt last.
        QTest::newRow("10 of qualification 3 after 05C")
            << "10" << "3" << "1" << QStringList{"04C", "05C", "06C", "08", "09C", "10"} << "05C"
            << QStringList{"PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO", "PJ_LUCRO_EXPLORACAO",
                           "PJ_LUCRO_REAL"}
            << QList<int>{10, 12, 17, 38};
        // 14A is marked by its own save but is not rebuilt for 18A, so 14 stays beside 18; only 15
        // is written and cleared.
        QTest::newRow("18A of form 4 after 14A: only 15")
            << "18A" << "1" << "4" << QStringList{"14A", "15", "18A"} << "14A" << QStringList{"PJ_IR_LUCRO_ARBITRADO"}
            << QList<int>{14, 18};
        QTest::newRow("06A after 04A") << "06A" << "1" << "1" << QStringList{"04A", "05A", "06A"} << "04A"
                                       << QStringList{"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS"}
                                       << QList<int>{6, 8, 9, 10, 12, 17, 38};
        // Nothing is rebuilt, so this row shows the full set of marks that saving 04A leaves.
        QTest::newRow("a sheet without sources") << "21" << "1" << "1" << QStringList{"04A", "21"} << "04A"
                                                 << QStringList{} << QList<int>{4, 5, 6, 8, 9, 10, 12, 17, 38};
    }

    void opening_a_sheet_rebuilds_its_stale_sources_in_order()
    {
        QFETCH(QString, aberta);
        QFETCH(QString, qualificacao);
        QFETCH(QString, tributacao);
        QFETCH(QStringList, fichas);
        QFETCH(QString, salva);
        QFETCH(QStringList, reconstruidas);
        QFETCH(QList<int>, marcadas);
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao(fichas);
        // Set after Declaracao and before the first build, since the sources of a sheet depend on
        // these fields.
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Qualificacao_PJ = qualificacao;
        d.In_Forma_Tributacao = tributacao;
        d.In_Trimestres_Arbitramento = "1111";
        // Builds and saves the sheet without a form, which sets the stale marks the opening will
        // find.
        QVERIFY(Config_Fichas::Monta_Ficha_Oculta(salva, 1));
        // Drops the write just made, so that the log holds only those of the opening.
        Montagem_Teste::Limpa_Gravacoes();

        VarPublica::Ficha_Corrente = aberta;
        // A null grid is accepted: the sheet is then built in memory with nothing to bind or
        // format.
        Config_Fichas::Abre_Ficha(nullptr);
        QCOMPARE(Gravacoes(), reconstruidas);
        QCOMPARE(Marcadas(), marcadas);
        // The sources were built in the same memory, so the opened sheet must be the last one put
        // there, and it must be flagged as belonging to a form.
        QCOMPARE(Config_Fichas::Ficha_Em_Memoria().ficha, aberta);
        QVERIFY(Config_Fichas::Ficha_Em_Memoria().formulario);
    }

    void the_open_sheet_is_saved_before_a_command_and_rebuilt_after_it()
    {
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao({"04A", "05A", "06A"});
        for (int q = 1; q <= 4; ++q)
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", 1.0}));
        QVERIFY(Grava_Linha("PJ_DESPESAS_OPERACIONAIS", {"In_Trimestre", 1, "In_Coluna", 1}));
        // Reads the stored amount of the first quarter, which tells a real save from a change that
        // stayed in memory.
        const auto linha01 = [] {
            return Valor("SELECT Linha_01 FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Trimestre = 1").toDouble();
        };

        Grade grade;
        VarPublica::Ficha_Corrente = "06A";
        Config_Fichas::Abre_Ficha(&grade);
        QCOMPARE(grade.vinculos, 1);
        QCOMPARE(grade.formatos, 1);
        Digita(1, 2, "5,00");
        Config_Fichas::Grava_Ficha_Ativa();
        QCOMPARE(linha01(), 5.0);

        // A pass built another sheet since: the open one is not saved from it.
        Digita(1, 2, "6,00");
        // Leaves 05A in memory while the form still shows 06A. A save now must write neither the
        // 6,00 typed before nor the figures of 05A into 06A.
        QVERIFY(Config_Fichas::Monta_Ficha_Oculta("05A", 1, true));
        Config_Fichas::Grava_Ficha_Ativa();
        QCOMPARE(linha01(), 5.0);

        // Rebuilt in its form from what is stored, its stale sources left alone.
        Config_Fichas::Marca_Ficha_Desatualizada(4, true);
        Montagem_Teste::Limpa_Gravacoes();
        Config_Fichas::Reabre_Ficha_Ativa();
        // Reopening binds the same grid a second time and redisplays it.
        QCOMPARE(grade.vinculos, 2);
        QCOMPARE(grade.reexibicoes, 1);
        QCOMPARE(Config_Fichas::Ficha_Em_Memoria().ficha, QString("06A"));
        // The cell comes back from the stored row, so the 6,00 that was typed but never saved is
        // gone.
        QCOMPARE(Ficha_Teste::Celula(1, 2), QString("5,00"));
        QVERIFY(Gravacoes().isEmpty());
        QVERIFY(Config_Fichas::Ficha_Desatualizada(4));

        // With no sheet form open (the blocking window), nothing at all.
        Config_Fichas::Libera_Grade_Ficha(&grade);
        // After the release a typed value goes nowhere: the stored 5 stays and the grid is not
        // redisplayed again.
        Digita(1, 2, "7,00");
        Config_Fichas::Grava_Ficha_Ativa();
        Config_Fichas::Reabre_Ficha_Ativa();
        QCOMPARE(linha01(), 5.0);
        QCOMPARE(grade.reexibicoes, 1);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // A full disk while the open sheet is saved: the error routine's own
    // message in Portuguese, with Retry and Cancel, the stored rows as they
    // were; Retry once there is room saves the sheet. The disk is the
    // database's page limit, reached by rows of another declaration in the
    // sheet's own table, which the user "frees" before Retry.
    void a_full_disk_during_a_save_offers_retry_and_keeps_the_stored_rows()
    {
        Montagem_Teste::Declaracao({"04A", "05A", "06A"});
        for (int q = 1; q <= 4; ++q)
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1}));
        // The parent of the rows that will fill the database.
        QVERIFY(Executa("INSERT INTO DECLARACAO (In_Declaracao) VALUES (2)"));
        // The limit belongs to the connection, which the next tests share, so it is raised again
        // however the test ends. It is raised first, which gives the DELETE room to work.
        const auto fim = qScopeGuard([] {
            Executa("PRAGMA max_page_count = 1073741823");
            Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = 2");
        });
        Grade grade;
        VarPublica::Ficha_Corrente = "06A";
        Config_Fichas::Abre_Ficha(&grade);
        Ficha_Teste::Preenche("123.456.789,12");
        // Setting the limit to the present page count stops the file from growing; from here on
        // only free space inside existing pages can be used.
        QVERIFY(Executa(QStringLiteral("PRAGMA max_page_count = %1").arg(Valor("PRAGMA page_count").toInt())));
        {
            QSqlQuery q(Banco::db());
            int enchidas = 0;
            // Ends at the first insert that fails. The cap of 5000 keeps the loop finite, and
            // reaching it means that the limit did not take hold.
            while (enchidas < 5000
                   && q.exec("INSERT INTO PJ_DEMONSTRACAO_RESULTADO (In_Declaracao, In_Trimestre, In_Coluna, Linha_01, "
                             "Linha_02, Linha_03, Linha_07) VALUES (2, 1, 1, 1e11, 1e11, 1e11, 1e11)"))
                ++enchidas;
            QVERIFY2(enchidas < 5000, "the page limit was never reached");
            // Then the smallest rows, so that no page keeps room for more.
            while (q.exec("INSERT INTO PJ_DEMONSTRACAO_RESULTADO (In_Declaracao, In_Trimestre, In_Coluna) VALUES (2, 1, 1)"))
                ;
            // 13 is SQLITE_FULL. Any other code would mean that the loop stopped for a reason
            // other than lack of room.
            QVERIFY2(q.lastError().nativeErrorCode().toInt() == 13, qPrintable(q.lastError().text()));
        }
        // Taken after the filling, so the snapshot includes the rows of declaration 2.
        const QStringList antes = Conteudo_Fichas();

        QList<MessageService::Pedido> pedidos;
        QStringList naFalha;
        // The snapshot is taken before the DELETE, so naFalha shows what was stored when the
        // question appeared: the save had already been undone. The DELETE then makes room, and the
        // answer Retry starts the save again.
        const auto anterior = MessageService::setResponder([&](const MessageService::Pedido &p) {
            pedidos << p;
            naFalha = Conteudo_Fichas();
            Executa("DELETE FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Declaracao = 2");
            return int(MessageService::vbRetry);
        });
        Config_Fichas::Grava_Ficha_Ativa();
        // Put back before the comparisons, because the responder refers to local variables.
        MessageService::setResponder(anterior);
        Config_Fichas::Libera_Grade_Ficha(&grade);

        // A single question means that the second attempt went through.
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0].botoes(), int(MessageService::vbRetryCancel));
        QCOMPARE(pedidos[0].icone(), int(MessageService::vbCritical));
        QVERIFY2(pedidos[0].texto.startsWith(QString::fromUtf8("Não há espaço suficiente na unidade.")),
                 qPrintable(pedidos[0].texto));
        QCOMPARE(naFalha, antes);
        // The cell text 123.456.789,12 must have reached the row of declaration 1 as 123456789.12.
        QCOMPARE(Valor("SELECT Linha_01 FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Declaracao = 1 AND In_Trimestre = 1")
                     .toDouble(),
                 123456789.12);
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void saving_before_a_command_on_sheet_54_only_updates_the_gross_revenue()
    {
        // Until the list of establishments' revenue gives one, nothing is stored.
        QVERIFY(Executa("UPDATE DECLARACAO SET Va_RBT = 5 WHERE In_Declaracao = 1"));
        VarPublica::Ficha_Corrente = "54";
        Config_Fichas::Grava_Ficha_Ativa();
        // With no function in the hook the earlier 5 is kept, not replaced by zero.
        QCOMPARE(Valor("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = 1").toDouble(), 5.0);

        Config_Fichas::Calcula_Receita_Bruta_Total = [] { return Valor::leRegional(u"1.234,56"); };
        const auto restaura = qScopeGuard([] { Config_Fichas::Calcula_Receita_Bruta_Total = nullptr; });
        Config_Fichas::Grava_Ficha_Ativa();
        QCOMPARE(Valor("SELECT Va_RBT FROM DECLARACAO WHERE In_Declaracao = 1").toDouble(), 1234.56);
        // The declaration in memory is updated as well, as text without the thousands point and
        // filled with blanks to 14 characters.
        QCOMPARE(User_Types_Public::Declaracao_Corrente.Va_RBT, QString("1234,56").leftJustified(14));
        QVERIFY(Gravacoes().isEmpty());
    }

    void the_recalculation_builds_each_sheet_once_per_parent_row_data()
    {
        QTest::addColumn<int>("estabelecimentos");
        QTest::addColumn<int>("empresas");
        QTest::addColumn<QStringList>("gravacoes");
        // The order is by sheet first and by parent row second: 21 for establishments 1, 2 and 3,
        // then 22 for the same three, then one write per company.
        QTest::newRow("three establishments, two companies")
            << 3 << 2
            << QStringList{"PJ_DEMONSTRACAO_RESULTADO",
                           "IPI_CREDITOS_DEBITOS 21/1",
                           "IPI_CREDITOS_DEBITOS 21/2",
                           "IPI_CREDITOS_DEBITOS 21/3",
                           "IPI_CREDITOS_DEBITOS 22/1",
                           "IPI_CREDITOS_DEBITOS 22/2",
                           "IPI_CREDITOS_DEBITOS 22/3",
                           "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO 1",
                           "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO 2"};
        QTest::newRow("no establishment, no company") << 0 << 0 << QStringList{"PJ_DEMONSTRACAO_RESULTADO"};
    }

    // Sheets 07 and 54 are not recalculated; the current establishment and
    // company are given back.
    void the_recalculation_builds_each_sheet_once_per_parent_row()
    {
        QFETCH(int, estabelecimentos);
        QFETCH(int, empresas);
        QFETCH(QStringList, gravacoes);
        ScriptedResponder respostas;
        // 07A, 34 and 54 are enabled too but add no entry to the expected log.
        Montagem_Teste::Declaracao({"06A", "07A", "21", "22", "34", "35", "54"});
        // Builds a six-character number: for 1, "001" is filled with zeros on the left to
        // "000001".
        for (int e = 1; e <= estabelecimentos; ++e)
            QVERIFY(Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, In_Seq_Estabelecimento, "
                            "Nu_CNPJ_Estabelecimento) VALUES (1, ?, ?)",
                            {e, QStringLiteral("00%1").arg(e).rightJustified(6, u'0')}));
        for (int e = 1; e <= empresas; ++e)
            QVERIFY(Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, In_Seq_Empresa) VALUES (1, ?)", {e}));
        // The recalculation must give these values back, also in the case without any
        // establishment or company.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = 2;
        User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento = "000002";
        VarPublica::Seq_Empresa_Corrente = 1;
        // Set as pending, so the check below shows that the pass itself clears it to 0.
        VarPublica::Recalculo_Pendente = -1;

        Recalculo_Declaracao::Recalcula_Todas_Fichas(-1);
        QCOMPARE(Gravacoes(), gravacoes);
        // Sheets 21 and 22 together keep six rows per establishment: three establishments give 18,
        // none gives 0.
        QCOMPARE(Valor("SELECT count(*) FROM IPI_CREDITOS_DEBITOS").toInt(), estabelecimentos * 6);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, 2);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento, QString("000002"));
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, 1);
        QCOMPARE(VarPublica::Recalculo_Pendente, short(0));
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        VarPublica::Seq_Empresa_Corrente = 0;
    }

    // 06A carries item 02 from 04A (editable) and computes item 07 as 01+01
    // (editable); its stored 02, 03 and 07 are out of date.
    void the_recalculation_saves_or_only_writes_transported_values_data()
    {
        QTest::addColumn<short>("modo");
        QTest::addColumn<QStringList>("armazenado06A");
        QTest::newRow("flag -1: every sheet saved") << short(-1) << QStringList{"10", "3", "13", "20"};
        QTest::newRow("flag 0 after an import: only TRANSPORTE") << short(0) << QStringList{"10", "0", "0", "0"};
    }

    void the_recalculation_saves_or_only_writes_transported_values()
    {
        QFETCH(short, modo);
        QFETCH(QStringList, armazenado06A);
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao({"04A", "06A"});
        for (int q = 1; q <= 4; ++q) {
            // 04A has two value columns per quarter and so two rows, while 06A below has one.
            for (int k = 1; k <= 2; ++k)
                QVERIFY(Grava_Linha("PJ_DESPESAS_CUSTOS", {"In_Trimestre", q, "In_Coluna", k, "Linha_01", 1.0,
                                                           "Linha_02", 2.0, "Linha_03", 3.0}));
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", 10.0}));
        }
        // Mode 0 runs with a recalculation pending and mode -1 without one.
        VarPublica::Recalculo_Pendente = modo == 0 ? -1 : 0;
        const QStringList antes = Conteudo_Fichas();

        Calculo_Generico::Recalcula_Todas_Fichas(modo);
        QStringList obtido;
        // value(0) gives an empty list when the row is missing, so the comparison fails instead of
        // reading past the end.
        for (const QVariant &v : Linhas("SELECT Linha_01, Linha_02, Linha_03, Linha_07 FROM PJ_DEMONSTRACAO_RESULTADO "
                                        "WHERE In_Trimestre = 2")
                                     .value(0))
            obtido << v.toString();
        QCOMPARE(obtido, armazenado06A);
        if (modo == 0)
            QCOMPARE(Conteudo_Fichas(), antes);
        // Slots hold items 02 and 07 (their keys), by quarter and value column.
        QCOMPARE(Valor("SELECT count(*) FROM TRANSPORTE WHERE In_Ficha = '06A' AND In_Periodo = 0").toInt(), 2);
        // The rows of period 0 hold the item number of each slot as their value. The inner query
        // finds the slot whose key is 7, and the outer one reads its amount for quarter 2: 10 + 10
        // = 20.
        QCOMPARE(Valor("SELECT Va_Transporte FROM TRANSPORTE t WHERE In_Ficha = '06A' AND In_Periodo = 2 AND "
                       "Seq_Campo = (SELECT Seq_Campo FROM TRANSPORTE WHERE In_Ficha = '06A' AND In_Periodo = 0 "
                       "AND Va_Transporte = 7)")
                     .toDouble(),
                 20.0);
        // 04A gets no slot: it is a source here and receives no carried value.
        QCOMPARE(Valor("SELECT count(*) FROM TRANSPORTE WHERE In_Ficha = '04A'").toInt(), 0);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // Each pass reads the dictionary as it stands when it runs: a formula
    // changed since the last pass, or changed and rolled back, is the one
    // the next pass computes with. 06A item 07 is 01+01 of the stored 10.
    void each_recalculation_reads_the_dictionary_as_it_stands()
    {
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao({"06A"});
        for (int q = 1; q <= 4; ++q)
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", 10.0}));
        // Runs a whole saving pass and then reads the line back, so each call below shows the
        // formula used by that very pass.
        const auto item07 = [] {
            Calculo_Generico::Recalcula_Todas_Fichas(-1);
            return Valor("SELECT Linha_07 FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Trimestre = 2").toDouble();
        };
        const auto formula = [](const QString &texto) {
            return Executa("UPDATE DIC_LINHAS SET Ds_Total_Col1 = ? WHERE Nu_Ficha = '06A' AND Nu_item = 7", {texto});
        };
        QCOMPARE(item07(), 20.0);
        {
            // The scope is never committed, so its end takes the change of the formula back. The
            // pass inside it must work within the open transaction and see the change: 3 x 10 =
            // 30.
            TransactionScope mudanca(Banco::db());
            QVERIFY(formula("01+01+01"));
            QCOMPARE(item07(), 30.0);
        }
        // Back to 20: a formula kept from the pass inside the scope would give 30.
        QCOMPARE(item07(), 20.0);
        QVERIFY(formula("01+01+01+01"));
        // init does not restore the dictionary, so the formula has to be put back here for the
        // tests that follow.
        const auto restaura = qScopeGuard([&] { formula("01+01"); });
        QCOMPARE(item07(), 40.0);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The pass is all or nothing: a sheet that fails, first or last, stops it,
    // and the sheets saved before it go back to their stored rows. The sheet
    // has shown its failure; the pass raises it as shown already.
    void a_sheet_that_fails_rolls_the_whole_pass_back_data()
    {
        QTest::addColumn<QString>("tabela");
        // The failing table decides how far the pass gets: with 04A nothing has been saved yet,
        // with 06A the save of 04A has to be undone.
        QTest::newRow("the first sheet") << "PJ_DESPESAS_CUSTOS";
        QTest::newRow("the last sheet, after the first was saved") << "PJ_DEMONSTRACAO_RESULTADO";
    }

    void a_sheet_that_fails_rolls_the_whole_pass_back()
    {
        QFETCH(QString, tabela);
        ScriptedResponder respostas;
        Montagem_Teste::Declaracao({"04A", "06A"});
        QVERIFY(Grava_Linha("PJ_DESPESAS_CUSTOS", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_01", 1.0}));
        QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_01", 10.0}));
        // Makes the insert of the first-quarter row fail. It is set after the rows above are
        // stored, which would otherwise be refused as well.
        QVERIFY(Montagem_Teste::Falha_Insercao(tabela, "NEW.In_Trimestre = 1"));
        const QStringList antes = Conteudo_Fichas();

        // Stays 0 if nothing is raised, which makes the comparison below fail.
        long numero = 0;
        try {
            Calculo_Generico::Recalcula_Todas_Fichas(-1);
        } catch (const RuntimeError::Raised &falha) {
            numero = falha.error.number;
        }
        QCOMPARE(numero, long(Formularios::Erro_Ja_Exibido));
        QCOMPARE(Conteudo_Fichas(), antes);
        // The transported values belong to the same transaction and must be gone with the sheets.
        QCOMPARE(Valor("SELECT count(*) FROM TRANSPORTE").toInt(), 0);
        // One box in all: the sheet showed it, and the pass adds none of its own.
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY(respostas.pedidos.first().texto.contains("falha forçada"));
    }
};

// Runs the tests under a QCoreApplication, without any window. The moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_Config_Fichas_Montagem)
#include "tst_Config_Fichas_Montagem.moc"
