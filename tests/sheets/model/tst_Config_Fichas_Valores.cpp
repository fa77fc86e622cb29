/*
 * Takes sheets through loading, editing and saving against a temporary database, and checks what
 * ends up in the tables. A typical test plants rows with Grava_Linha or plain SQL, builds the
 * sheet in memory with Monta, changes cells with Digita, saves with Config_Fichas::Grava_Ficha and
 * reads the table back through Armazenado or Valor. These steps meet in global state: the one
 * sheet in memory, the current declaration and the stale flags. The declaration's settings must
 * therefore be in place before a build, and the build before a save. Before each data row, init
 * sets the declaration, clears the flags and empties the tables it lists.
 */
#include "Ficha_Teste.h"
#include "Montagem_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Config_Fichas.h"

#include <QScopeGuard>
#include <QTest>

#include <optional>

using Ficha_Teste::Celula;
using Ficha_Teste::Celulas;
using Ficha_Teste::Digita;
using Ficha_Teste::Executa;
using Ficha_Teste::Grava_Linha;
using Montagem_Teste::Linhas;
using Montagem_Teste::Valor;

namespace {

// A sheet built from its stored rows, as a form would show it, not saved.
bool Monta(const QString &ficha)
{
    // The 1 asks for a build that can be saved; a build made with 2 is refused by Grava_Ficha. The
    // result is false when a stored cell is damaged, so a test that plants one expects !Monta.
    return Config_Fichas::Monta_Ficha_Oculta(ficha, 1, true);
}

// The stored rows of a table, as text: "key/key:value" per row, in storage order.
QStringList Armazenado(const QString &tabela, const QString &colunas, const QString &onde = QStringLiteral("1"))
{
    QStringList texto;
    // Rowid order is part of what the tests check: a row updated in place keeps its position,
    // while a row added later comes last. The three texts go into the SQL as they are, so a caller
    // may pass "*" or a whole condition.
    for (const QVariantList &l : Linhas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                            .arg(colunas, tabela, onde))) {
        QStringList campos;
        // A null is spelled out so that it can't be mistaken for an empty text. A whole number
        // held as a double loses its decimals here: 10.0 becomes "10".
        for (const QVariant &v : l)
            campos << (v.isNull() ? QStringLiteral("null") : v.toString());
        texto << campos.join(u'/');
    }
    return texto;
}

// Four quarterly rows of 06A with item 01 worth 10, 20, 30 and 40.
bool Grava_06A_Trimestral()
{
    // Stops at the first row refused, so a caller's QVERIFY fails on the planting and not later on
    // a puzzling comparison.
    for (int q = 1; q <= 4; ++q)
        if (!Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", q * 10.0}))
            return false;
    return true;
}

// What Armazenado gives for the keys and Linha_01 of the rows above: "3/1/30" is quarter 3, column
// 1, value 30.0. Change both together.
const QStringList Trimestral_06A = {"1/1/10", "2/1/20", "3/1/30", "4/1/40"};

// A row of 05A, so that it loads without the message of a sheet without rows.
bool Grava_05A()
{
    return Grava_Linha("PJ_DESPESAS_OPERACIONAIS", {"In_Trimestre", 1, "In_Coluna", 1});
}

}

// A slot whose name ends in _data fills the table for the slot named without it, which then runs
// once per row, with init before and cleanup after each run.
class tst_Config_Fichas_Valores : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        // The database is opened once for the whole class, inside pasta, whose folder is removed
        // when the test object goes. Rows therefore outlive a test unless init deletes them.
        QString erro;
        QVERIFY2(Montagem_Teste::Abre(pasta.path(), &erro), qPrintable(erro));
    }

    void init()
    {
        Montagem_Teste::Declaracao({"04A", "05A", "06A"});
        // Successful saves raise these flags. One left over from an earlier run would appear in
        // the exact list that saving_flags_the_sheets_that_read_it compares.
        VarPublica::Ficha_Desatualizada.fill(0);
        for (const char *tabela : {"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                                   "PJ_IR_MENSAL_ESTIMATIVA", "IPI_CREDITOS_DEBITOS", "IPI_ESTABELECIMENTOS",
                                   "LE_LUCROS_EXTERIOR", "TRANSPORTE"})
            QVERIFY(Executa(QStringLiteral("DELETE FROM %1").arg(tabela)));
    }

    void cleanup()
    {
        // Runs after a failed test too, so that a refusal planted by Falha_Insercao doesn't spoil
        // the planting of the next test.
        Montagem_Teste::Remove_Falhas();
        // A save that returned early with its transaction still open would pass its own checks;
        // the depth left above zero gives it away here.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void a_save_writes_one_row_per_grid_column_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("chaves");
        // Each entry joins the key values with "/", in the order given by chaves. The list serves
        // twice: it says which rows to plant, and it is the exact result expected after the save,
        // in storage order.
        QTest::addColumn<QStringList>("linhas");
        // Each case starts with the rows the layout's creation leaves, each
        // with its basis "0": they are replaced.
        QTest::newRow("quarterly 06A, quarters 1111")
            << "06A" << "2" << "PJ_DEMONSTRACAO_RESULTADO" << "In_Trimestre, In_Coluna"
            << QStringList{"1/1", "2/1", "3/1", "4/1"};
        // An annual sheet has a single period, stored under quarter 4.
        QTest::newRow("annual 06A") << "06A" << "1" << "PJ_DEMONSTRACAO_RESULTADO" << "In_Trimestre, In_Coluna"
                                    << QStringList{"4/1"};
        // Two value columns give two rows for the one period, told apart by In_Coluna.
        QTest::newRow("annual two-column 04A") << "04A" << "1" << "PJ_DESPESAS_CUSTOS" << "In_Trimestre, In_Coluna"
                                               << QStringList{"4/1", "4/2"};
        // The quarter changes slowest: both columns of quarter 1 are written before the first of
        // quarter 2, giving 4 x 2 = 8 rows.
        QTest::newRow("quarterly two-column 04A")
            << "04A" << "2" << "PJ_DESPESAS_CUSTOS" << "In_Trimestre, In_Coluna"
            << QStringList{"1/1", "1/2", "2/1", "2/2", "3/1", "3/2", "4/1", "4/2"};
        // The third key is the month's basis. Months 3 and 4 are expected with "1", though all
        // twelve rows are planted with "0".
        QTest::newRow("monthly 11 with each month's basis")
            << "11" << "2" << "PJ_IR_MENSAL_ESTIMATIVA" << "In_Mes, In_Coluna, In_Forma_Calc"
            << QStringList{"1/1/0", "2/1/0", "3/1/1", "4/1/1", "5/1/0", "6/1/0",
                           "7/1/0", "8/1/0", "9/1/0", "10/1/0", "11/1/0", "12/1/0"};
    }

    void a_save_writes_one_row_per_grid_column()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, apuracao);
        QFETCH(QString, tabela);
        QFETCH(QString, chaves);
        QFETCH(QStringList, linhas);
        ScriptedResponder respostas;
        // "1" is annual and "2" quarterly. It has to be set before Monta, because the number of
        // grid columns follows from it.
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        const QStringList campos = chaves.split(QStringLiteral(", "));
        // Only the first two parts of an entry are planted. For "3/1/1" the row goes in as month
        // 3, column 1, basis "0", so the final "1" can come only from the save.
        for (const QString &linha : linhas) {
            const QStringList valores = linha.split(u'/');
            QVariantList camposValores{campos[0], valores[0].toInt(), campos[1], valores[1].toInt()};
            if (campos.size() > 2)
                camposValores << campos[2] << QStringLiteral("0");
            QVERIFY(Grava_Linha(tabela, camposValores));
        }
        QVERIFY(Monta(ficha));
        // The index is the month itself, so 3 and 4 are March and April. The change is made
        // between build and save: the planted row 3/1/0 has to come back as 3/1/1, and no row with
        // the old basis may remain.
        if (ficha == u"11") {
            VarPublica::Forma_Calculo_Mes[3] = "1";
            VarPublica::Forma_Calculo_Mes[4] = "1";
        }
        QVERIFY(Config_Fichas::Grava_Ficha(ficha));
        // The whole table is compared, so an old row left beside its replacement fails as surely
        // as a missing one.
        QCOMPARE(Armazenado(tabela, chaves), linhas);
    }

    void values_are_stored_as_numbers_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<QString>("relido");
        // In typed text the point groups thousands and the comma marks decimals: "1.234,56" is
        // stored as 1234.56.
        QTest::newRow("amount with grouping") << 1 << "1.234,56" << QVariant(1234.56) << "1.234,56";
        QTest::newRow("negative amount") << 1 << "-0,5" << QVariant(-0.5) << "-0,50";
        // A sign and a separator without digits count as zero and are not refused, unlike the
        // letters "abc" used in the failure test below.
        QTest::newRow("unfinished number") << 1 << "-." << QVariant(0.0) << "0,00";
        QTest::newRow("empty amount") << 1 << "" << QVariant(0.0) << "0,00";
        // Item 4 is a percentage and reads back with one decimal, where the amounts of item 1 read
        // back with two.
        QTest::newRow("percentage") << 4 << "12,5" << QVariant(12.5) << "12,5";
        // The bars are dropped and the eight digits stored as one number, 31122010; the cell reads
        // back without bars.
        QTest::newRow("date typed with its bars") << 5 << "31/12/2010" << QVariant(31122010.0) << "31122010";
        // A blank date is stored as 0 like an empty amount, but a stored 0 reads back as a blank
        // and not as "0,00".
        QTest::newRow("blank date") << 5 << " " << QVariant(0.0) << " ";
        // Fourteen digits are still below 2^53, so a double holds the number exactly.
        QTest::newRow("CNPJ") << 6 << "11222333000181" << QVariant(11222333000181.0) << "11222333000181";
    }

    void values_are_stored_as_numbers()
    {
        QFETCH(int, item);
        QFETCH(QString, digitado);
        QFETCH(QVariant, armazenado);
        QFETCH(QString, relido);
        ScriptedResponder respostas;
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        QVERIFY(Monta("06A"));
        Digita(item, 2, digitado);
        QVERIFY(Config_Fichas::Grava_Ficha("06A"));

        // Two places filled with zeros: item 4 gives Linha_04.
        const QString campo = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
        const QString sql = QStringLiteral("SELECT %1, typeof(%1) FROM PJ_DEMONSTRACAO_RESULTADO").arg(campo);
        const QVariantList linha = Linhas(sql).value(0);
        QCOMPARE(linha.value(1).toString(), QString("real"));
        QCOMPARE(linha.value(0).toDouble(), armazenado.toDouble());

        // The second build fills the cell from the database, so the comparison is with the loaded
        // format and not with the text Digita left in memory.
        QVERIFY(Monta("06A"));
        QCOMPARE(Celula(item, 2), relido);
    }

    // The fault in the middle comes after the old rows were deleted and two
    // new ones added.
    void a_failure_in_the_middle_of_a_save_keeps_the_stored_rows_data()
    {
        QTest::addColumn<bool>("textoInvalido");
        QTest::newRow("the database refuses the third row") << false;
        QTest::newRow("a cell of the third column is not a number") << true;
    }

    void a_failure_in_the_middle_of_a_save_keeps_the_stored_rows()
    {
        QFETCH(bool, textoInvalido);
        ScriptedResponder respostas;
        QVERIFY(Grava_06A_Trimestral());
        QVERIFY(Monta("06A"));
        // Grid columns 2 to 5 hold quarters 1 to 4. All four cells change, so any row that
        // survived the failed save would show 99 in place of 10, 20, 30 or 40.
        for (int c = 2; c <= 5; ++c)
            Digita(1, c, "99,00");
        // Both faults strike quarter 3: column 4 is its cell, and the planted refusal names
        // In_Trimestre 3.
        if (textoInvalido)
            Digita(1, 4, "abc");
        else
            QVERIFY(Montagem_Teste::Falha_Insercao("PJ_DEMONSTRACAO_RESULTADO", "NEW.In_Trimestre = 3"));

        QVERIFY(!Config_Fichas::Grava_Ficha("06A"));
        // The deleted rows are back with their old values and in their old order, and the two
        // added ones are gone.
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, In_Coluna, Linha_01"), Trimestral_06A);
        // The user hears of the failure once, and a save that stored nothing doesn't mark sheet 06
        // as stale.
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY(!Config_Fichas::Ficha_Desatualizada(6));
    }

    void a_save_inside_an_outer_level_is_part_of_it()
    {
        ScriptedResponder respostas;
        QVERIFY(Grava_06A_Trimestral());
        QVERIFY(Grava_Linha("PJ_DESPESAS_CUSTOS", {"In_Trimestre", 1, "In_Coluna", 1, "Linha_01", 5.0}));
        // Planted after the row above, which is itself of quarter 1 and would be refused. It stops
        // only the later save of 04A.
        QVERIFY(Montagem_Teste::Falha_Insercao("PJ_DESPESAS_CUSTOS", "NEW.In_Trimestre = 1"));
        {
            // Two saves run inside one open level. The one of 04A fails and may undo only its own
            // work: after the outer commit 06A has its new 1, while 04A still has the 5 it started
            // with.
            TransactionScope externo(Banco::db());
            QVERIFY(Monta("06A"));
            Digita(1, 2, "1,00");
            QVERIFY(Config_Fichas::Grava_Ficha("06A"));
            QVERIFY(Monta("04A"));
            QVERIFY(!Config_Fichas::Grava_Ficha("04A"));
            QVERIFY(externo.commit());
        }
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, Linha_01"),
                 (QStringList{"1/1", "2/20", "3/30", "4/40"}));
        QCOMPARE(Armazenado("PJ_DESPESAS_CUSTOS", "In_Trimestre, Linha_01"), QStringList{"1/5"});

        // Rolled back with its outer level.
        {
            // No commit is called here, so leaving the block rolls the outer level back together
            // with the save that had succeeded inside it. Linha_01 returns from 7 to the 1
            // committed above.
            TransactionScope externo(Banco::db());
            QVERIFY(Monta("06A"));
            Digita(1, 2, "7,00");
            QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        }
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "Linha_01").first(), QString("1"));
    }

    // Rows stored in another order than the periods'.
    void rows_meet_their_columns_by_period()
    {
        ScriptedResponder respostas;
        // Quarter 4 is stored first and quarter 1 last, so a load that filled columns in row order
        // would show 4, 3, 2, 1.
        for (int q = 4; q >= 1; --q)
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", q * 1.0}));
        QVERIFY(Monta("06A"));
        // The first value column has index 2 in the matrix row; mid(2) skips what stands before
        // it.
        QCOMPARE(VarPublica::Matriz_Valores[Ficha_Teste::Linha(1)].mid(2),
                 (QStringList{"1,00", "2,00", "3,00", "4,00"}));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void a_save_touches_only_the_rows_of_its_sheet_data()
    {
        QTest::addColumn<QString>("caso");
        // The table of sheet 21 also holds sheet 22 and other establishments, so the rows of one
        // sheet are picked by parent and by In_Ficha. The table of sheet 35 needs only the parent.
        QTest::newRow("sheet 21 of establishment 1") << "21";
        QTest::newRow("sheet 21 in a table keyed in another order") << "21 reordenada";
        QTest::newRow("sheet 35 of company 1") << "35";
    }

    void a_save_touches_only_the_rows_of_its_sheet()
    {
        QFETCH(QString, caso);
        ScriptedResponder respostas;
        const bool ipi = caso.startsWith(u"21");
        QString tabela = ipi ? "IPI_CREDITOS_DEBITOS" : "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO";
        const QString chave = ipi ? "In_Seq_Estabelecimento" : "In_Seq_Empresa";

        // A table whose keys do not all come first among its fields.
        auto &dicionario = VarPublica::Dicionario_Fichas;
        // An entry's element 0 is the sheet code and element 25 the name of its table. Pointing
        // element 25 at another table makes load and save work on that one.
        const auto entrada21 = std::find_if(dicionario.begin(), dicionario.end(),
                                            [](const auto &e) { return e[0].toString() == u"21"; });
        QVERIFY(entrada21 != dicionario.end());
        const QVariant tabela21 = (*entrada21)[25];
        // The dictionary is global and outlives this run. The guard puts the name back even when a
        // failed check returns early; it is declared after tabela21, so it runs while that value
        // still exists.
        const auto restaura = qScopeGuard([&] { (*entrada21)[25] = tabela21; });
        if (caso == u"21 reordenada") {
            tabela = "IPI_ORDEM_TESTE";
            // Quarter and column come before the sheet code and the establishment, so code that
            // counted on the key fields being in a set order would pick the wrong rows.
            QVERIFY(Executa("CREATE TABLE IF NOT EXISTS IPI_ORDEM_TESTE (In_Trimestre BYTE, In_Coluna BYTE, "
                            "In_Ficha TEXT(2), In_Seq_Estabelecimento LONG, Linha_01 DOUBLE DEFAULT 0, "
                            "Linha_02 DOUBLE DEFAULT 0, Linha_03 DOUBLE DEFAULT 0)"));
            QVERIFY(Executa("DELETE FROM IPI_ORDEM_TESTE"));
            (*entrada21)[25] = tabela;
        }

        // Parents 1 and 2; rows of both, and of sheet 22 of parent 1.
        for (int seq : {1, 2}) {
            if (ipi)
                QVERIFY(Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, In_Seq_Estabelecimento) VALUES (1, ?)",
                                {seq}));
            else
                QVERIFY(Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, In_Seq_Empresa) VALUES (1, ?)", {seq}));
        }
        const QString insere = ipi ? QStringLiteral("INSERT INTO %1 (In_Seq_Estabelecimento, In_Ficha, In_Trimestre, "
                                                    "In_Coluna, Linha_01) VALUES (?, ?, 4, ?, ?)")
                                   : QStringLiteral("INSERT INTO %1 (In_Seq_Empresa, In_Trimestre, In_Coluna, Linha_01) "
                                                    "VALUES (?, 4, 1, ?)");
        for (int seq : {1, 2}) {
            for (const char *ficha : {"21", "22"}) {
                // The rows of sheet 35 carry no sheet code, so a second pass would store each
                // parent's row twice.
                if (!ipi && QByteArray(ficha) == "22")
                    continue;
                for (int k = 1; k <= (ipi ? 3 : 1); ++k) {
                    // The value tells parent and column apart: 101 is parent 1, column 1, and 203
                    // is parent 2, column 3. Rows of sheets 21 and 22 with the same parent and
                    // column carry the same value.
                    const double valor = seq * 100 + k;
                    QVERIFY(ipi ? Executa(insere.arg(tabela), {seq, ficha, k, valor})
                                : Executa(insere.arg(tabela), {seq, valor}));
                }
            }
        }
        // Describes the rows the save must leave alone. Its negation, used further down, selects
        // exactly the sheet's own rows.
        const QString outras = ipi ? QStringLiteral("%1 <> 1 OR In_Ficha <> '21'").arg(chave)
                                   : QStringLiteral("%1 <> 1").arg(chave);
        const QStringList antes = Armazenado(tabela, "*", outras);
        // Without this the comparison after the save could pass on two empty lists.
        QVERIFY(!antes.isEmpty());

        // The parent in use is read from global state, so it must be set before the build. The
        // other kind of parent is set to 0.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = ipi ? 1 : 0;
        VarPublica::Seq_Empresa_Corrente = ipi ? 0 : 1;
        QVERIFY(Monta(ipi ? "21" : "35"));
        QCOMPARE(Celula(1, 2), QString("101,00"));
        Digita(1, 2, "7,00");
        QVERIFY(Config_Fichas::Grava_Ficha(ipi ? "21" : "35"));

        QCOMPARE(Armazenado(tabela, "*", outras), antes);
        QCOMPARE(Valor(QStringLiteral("SELECT Linha_01 FROM %1 WHERE NOT (%2) AND In_Coluna = 1").arg(tabela, outras))
                     .toDouble(),
                 7.0);
        // The sheet has as many rows as were planted: none lost, and none added beside an old one.
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(tabela, outras)).toInt(),
                 ipi ? 3 : 1);
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        VarPublica::Seq_Empresa_Corrente = 0;
    }

    // A fifth quarter has no column: the load leaves its row out and loads
    // the rest whole, and a save keeps the row where it stands.
    void a_row_of_a_fifth_quarter_is_left_where_it_stands()
    {
        ScriptedResponder respostas;
        QVERIFY(Grava_06A_Trimestral());
        QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", 5, "In_Coluna", 1, "Linha_01", 50.0}));
        // The whole row is kept as text, so a change in any of its fields shows, not just in
        // Linha_01.
        const QStringList antes = Armazenado("PJ_DEMONSTRACAO_RESULTADO", "*", "In_Trimestre = 5");

        QVERIFY(Monta("06A"));
        // Leaving the fifth quarter out doesn't count as a partial load and raises no message, so
        // the save that follows replaces the other four rows as usual.
        QVERIFY(!Config_Fichas::Ficha_Em_Memoria().cargaParcial);
        QCOMPARE(respostas.pedidos.size(), 0);
        QCOMPARE(Celula(1, 2), QString("10,00"));

        QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        QVERIFY(Config_Fichas::Monta_Ficha_Oculta("06A", 1));
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "*", "In_Trimestre = 5"), antes);
        QCOMPARE(Celula(1, 5), QString("40,00"));
    }

    // A stored value that is no number in the program's own notation, or
    // that no amount holds, is a damaged cell: it shows the stored text, the
    // cells after it show their own values, one message names its line and
    // column, and a save leaves the table as it was.
    void a_damaged_value_loads_as_stored_data()
    {
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QString>("celula");
        QTest::newRow("grouped") << QVariant("1,234") << "1,234";
        QTest::newRow("regional") << QVariant("12,5") << "12,5";
        QTest::newRow("letters") << QVariant("abc") << "abc";
        QTest::newRow("a tab") << QVariant("\t") << "\t";
        // A true number, but too large for an amount. Its cell shows all sixteen digits, without
        // the grouping and decimals of a normal amount.
        QTest::newRow("beyond an amount") << QVariant(1e15) << "1000000000000000";
    }

    void a_damaged_value_loads_as_stored()
    {
        QFETCH(QVariant, plantado);
        QFETCH(QString, celula);
        ScriptedResponder respostas;
        for (int q = 1; q <= 4; ++q)
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO",
                                {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", q * 10.0, "Linha_02", q * 100.0}));
        // Only quarter 2 is damaged, which is grid column 3. Linha_02 keeps its 200 in the same
        // row, to show that the next cell is still read properly.
        QVERIFY(Executa("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_01 = ? WHERE In_Trimestre = 2", {plantado}));
        const QStringList antes = Armazenado("PJ_DEMONSTRACAO_RESULTADO", "*");

        QVERIFY(!Monta("06A"));   // a damaged cell: the load says so
        QCOMPARE(Celula(1, 3), celula);
        QCOMPARE(Celula(2, 3), QString("200,00"));
        QCOMPARE(Celulas(1).mid(0, 4), (QStringList{"10,00", celula, "30,00", "40,00"}));
        QCOMPARE(respostas.pedidos.size(), 1);
        const QString texto = respostas.pedidos.first().texto;
        QVERIFY2(texto.contains(QStringLiteral("linha 01 - ")) && texto.contains(QStringLiteral("2º Trimestre"))
                     && texto.contains(celula) && !texto.contains(QStringLiteral("linha 02")),
                 qPrintable(texto));

        // The save succeeds, yet with nothing typed it has nothing to write, and the damaged value
        // stays as it is.
        QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "*"), antes);
        // As text, 1e15 and a string of the same digits look alike; typeof shows that the save
        // didn't change the kind of value either.
        QCOMPARE(Valor("SELECT typeof(Linha_01) FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Trimestre = 2").toString(),
                 QString(plantado.typeId() == QMetaType::QString ? "text" : "real"));
    }

    // The open form of quarterly 06A holding a value no amount reads (its
    // save writes in place what changed), with no row for the second
    // quarter: a value typed there gets a row of its own at the first save
    // that stores it for good, and that row takes every later save of the
    // same build, never a second row for the place. A save inside an outer
    // level that is rolled back leaves the build as it was: the next save
    // adds the row the rollback took away.
    void a_row_added_where_none_stood_takes_the_next_saves_data()
    {
        QTest::addColumn<bool>("desfeita");
        QTest::newRow("two saves of their own") << false;
        QTest::newRow("the first inside an outer level rolled back") << true;
    }

    void a_row_added_where_none_stood_takes_the_next_saves()
    {
        QFETCH(bool, desfeita);
        ScriptedResponder respostas;
        for (int q : {1, 3, 4})
            QVERIFY(Grava_Linha("PJ_DEMONSTRACAO_RESULTADO", {"In_Trimestre", q, "In_Coluna", 1, "Linha_01", q * 10.0}));
        // The text in quarter 3 is what puts the build into the mode checked below, soAlteradas,
        // where a save writes only changed cells. Otherwise the save would replace all rows.
        QVERIFY(Executa("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_02 = 'abc' WHERE In_Trimestre = 3"));
        const auto segundo = [] {
            return Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, Linha_01", "In_Trimestre = 2");
        };
        // Abre_Ficha gets no sheet code, so the sheet to open must be set here first. The guard
        // clears it again however the test ends.
        VarPublica::Ficha_Corrente = "06A";
        const auto fecha = qScopeGuard([] { VarPublica::Ficha_Corrente.clear(); });
        Config_Fichas::Abre_Ficha(nullptr);
        QVERIFY(Config_Fichas::Ficha_Em_Memoria().formulario);
        QVERIFY(Config_Fichas::Ficha_Em_Memoria().soAlteradas);

        Digita(1, 3, "5,00");
        if (desfeita) {
            // The save succeeds and its row can be seen inside the block. With no commit, the end
            // of the block takes the row away again.
            TransactionScope externo(Banco::db());
            QVERIFY(Config_Fichas::Grava_Ficha("06A"));
            QCOMPARE(segundo(), QStringList{"2/5"});
        }
        // Holds in both cases: either nothing has been saved yet, or the rollback removed the row.
        // If the build still believed in that row, the next save would update nothing and the 5
        // would be lost.
        QCOMPARE(segundo(), QStringList());
        QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        QCOMPARE(segundo(), QStringList{"2/5"});

        Digita(1, 3, "6,00");
        QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        // One row and not two: the second save found the row the first one had added.
        QCOMPARE(segundo(), QStringList{"2/6"});
        Digita(1, 2, "11,00");
        QVERIFY(Config_Fichas::Grava_Ficha("06A"));
        // Quarter 2 comes last because it was added after the others, and quarter 1 changed in
        // place. The damaged "abc" has survived every save.
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, Linha_01, Linha_02"),
                 (QStringList{"1/11/0", "3/30/abc", "4/40/0", "2/6/0"}));
    }

    void a_build_for_printing_never_writes()
    {
        ScriptedResponder respostas;
        QVERIFY(Grava_06A_Trimestral());
        // Built with 2 in place of the 1 that Monta passes; the save is refused although the sheet
        // in memory has the right code.
        Config_Fichas::Monta_Ficha_Oculta("06A", 2);
        QVERIFY(!Config_Fichas::Grava_Ficha("06A"));
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, In_Coluna, Linha_01"), Trimestral_06A);

        // Nor does a save under the code of a sheet that is not in memory.
        QVERIFY(Grava_05A());
        QVERIFY(Monta("05A"));
        QVERIFY(!Config_Fichas::Grava_Ficha("06A"));
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, In_Coluna, Linha_01"), Trimestral_06A);
        QCOMPARE(respostas.pedidos.size(), 1);
    }

    void saving_flags_the_sheets_that_read_it_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QList<int>>("marcadas");
        // The numbers are sheet numbers without their letter: saving 04A marks 4 itself and the
        // sheets that depend on it.
        QTest::newRow("04A") << "04A" << QList<int>{4, 5, 6, 8, 9, 10, 12, 17, 38};
        QTest::newRow("05A: not 04") << "05A" << QList<int>{5, 6, 8, 9, 10, 12, 17, 38};
        // 08 and 09 read 07; 14B reads 13.
        QTest::newRow("07A") << "07A" << QList<int>{7, 8, 9, 10, 12, 17, 38};
        QTest::newRow("13") << "13" << QList<int>{13, 14, 15, 18};
        QTest::newRow("14A") << "14A" << QList<int>{14, 15, 18};
        QTest::newRow("17") << "17" << QList<int>{17, 38};
    }

    void saving_flags_the_sheets_that_read_it()
    {
        QFETCH(QString, ficha);
        QFETCH(QList<int>, marcadas);
        ScriptedResponder respostas;
        QVERIFY(Monta(ficha));
        QVERIFY(Config_Fichas::Grava_Ficha(ficha));
        QList<int> obtidas;
        // All numbers from 0 to 70 are tried, so a flag too many fails like one too few. The
        // expected lists must be in ascending order.
        for (int n = 0; n <= 70; ++n)
            if (Config_Fichas::Ficha_Desatualizada(n))
                obtidas << n;
        QCOMPARE(obtidas, marcadas);
    }

    void stale_flags_are_dropped_with_their_declaration()
    {
        Config_Fichas::Marca_Ficha_Desatualizada(5, true);
        QVERIFY(Config_Fichas::Ficha_Desatualizada(5));
        // Moving to another declaration drops the flag for good: it isn't seen under declaration
        // 2, nor again after the return to 1.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = 2;
        QVERIFY(!Config_Fichas::Ficha_Desatualizada(5));
        User_Types_Public::Declaracao_Corrente.In_Declaracao = 1;
        QVERIFY(!Config_Fichas::Ficha_Desatualizada(5));
    }

    void a_save_asked_while_a_box_is_up_is_made_when_it_closes_data()
    {
        QTest::addColumn<bool>("outraFichaMontada");
        QTest::newRow("the sheet stays in memory: its latest cells") << false;
        QTest::newRow("another sheet built meanwhile: the cells as asked") << true;
    }

    void a_save_asked_while_a_box_is_up_is_made_when_it_closes()
    {
        QFETCH(bool, outraFichaMontada);
        ScriptedResponder respostas;
        QVERIFY(Grava_06A_Trimestral());
        // Keeps the build of 05A free of messages, as the last check of this test expects none.
        QVERIFY(Grava_05A());
        QVERIFY(Monta("06A"));
        Digita(1, 2, "1,00");

        std::optional<MessageService::OpenScope> caixa;    // a box is up
        // An optional, so that reset() can close the box in the middle of the test. While it is up
        // the save returns false, but is only postponed, and the table keeps its old rows.
        caixa.emplace();
        QVERIFY(!Config_Fichas::Grava_Ficha("06A"));
        QVERIFY(Config_Fichas::Gravacao_Adiada());
        QCOMPARE(Armazenado("PJ_DEMONSTRACAO_RESULTADO", "In_Trimestre, In_Coluna, Linha_01"), Trimestral_06A);
        if (outraFichaMontada)
            QVERIFY(Monta("05A"));
        else
            Digita(1, 2, "2,00");
        // Runs the event loop long enough for the postponed save to try again and find the box
        // still open.
        QVERIFY(Espera_Temporizadores(120));           // the save looked for the box again
        QVERIFY(Config_Fichas::Gravacao_Adiada());     // the box is still up

        caixa.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!Config_Fichas::Gravacao_Adiada(), Espera_Maxima_ms);
        // If 06A stayed in memory, the cell typed later wins and 2 is stored. If 05A took its
        // place, the cells kept from the moment of asking are used and 1 is stored.
        QCOMPARE(Valor("SELECT Linha_01 FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Trimestre = 1").toDouble(),
                 outraFichaMontada ? 1.0 : 2.0);
        // A late save of 06A must not put that sheet back in memory over the one built meanwhile.
        QCOMPARE(Config_Fichas::Ficha_Em_Memoria().ficha, QString(outraFichaMontada ? "05A" : "06A"));
        QVERIFY(respostas.pedidos.isEmpty());
    }
};

// A core application without a GUI is enough, and it supplies the event loop that the postponed
// save needs.
QTEST_GUILESS_MAIN(tst_Config_Fichas_Valores)
#include "tst_Config_Fichas_Valores.moc"
