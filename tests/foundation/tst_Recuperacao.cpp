/*
 * Checks what start-up does with declarations whose import, restore or replacement was cut short.
 * The state of such an operation is kept in the DECLARACAO row itself, as an operation number and
 * the key of a partner row; 0 and 0 mean nothing is pending. The tests write these states from a
 * short notation, run Formularios::Recupera_Operacoes_Interrompidas and count the rows left in the
 * tables of a declaration. In the states tested, an old declaration being replaced is marked 999,
 * and the new one is dropped unless it had reached state 2, when it takes the old one's place.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// A child table of a declaration: its link column and the parent whose key it holds.
struct Filha
{
    // The link and the key it holds can differ in name: PJ_PARTICIPANTES_CONSORCIO links by
    // In_Seq_Pai to In_Seq_Participacoes of its parent.
    QString coluna;
    QString pai;
    QString chavePai;
};

const QHash<QString, Filha> Filhas = {
    {"TC_REMETENTES_DESTINATARIO_DIVISAS", {"In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai"}},
    {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {"In_Seq_Empresa", "LE_LUCROS_EXTERIOR", "In_Seq_Empresa"}},
    {"IPI_APURACAO_SALDO", {"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
    {"IPI_CREDITOS_DEBITOS", {"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
    {"IPI_REMETENTE_DESTINATARIO_MERC_INS", {"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
    {"IPI_ENTRADAS_SAIDAS_MERC_INS", {"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
    {"PJ_PARTICIPANTES_CONSORCIO", {"In_Seq_Pai", "PJ_PARTICIPACOES_CONSORCIOS", "In_Seq_Participacoes"}},
};

// Every table that holds rows of a declaration: the 71 and the three the
// verification and the import keep beside them.
QStringList tabelasDaDeclaracao()
{
    // DECLARACAO has to come first and a parent before its children, since criaDeclaracao skips
    // the first entry and needs the parent's key when it reaches a child.
    return Banco::Lista_Tabelas_Declaracao() + QStringList{"Chaves_TXT", "PARAMETROS_FISCAIS", "ERRO_PENDENCIA"};
}

// The names go through Schema before they enter the statement, as they can't be bound; the value
// is bound. Returns the new key, or 0 if the insert fails.
int insere(const QString &tabela, const QString &coluna, const QVariant &valor)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                            .arg(Schema::tabelaSegura(Banco::db(), tabela), Schema::colunaSegura(Banco::db(), tabela, coluna)),
                        {valor}, &q))
        return 0;
    return q.lastInsertId().toInt();
}

// A declaration with one row in every table it can have rows in.
int criaDeclaracao(const QString &cnpj)
{
    TransactionScope escopo(Banco::db());
    const int chave = insere("DECLARACAO", "Nu_CNPJ", cnpj);
    QHash<QString, int> pais;
    for (const QString &tabela : tabelasDaDeclaracao().mid(1)) {
        if (Filhas.contains(tabela)) {
            const Filha &f = Filhas[tabela];
            insere(tabela, f.coluna, pais[f.pai]);
        } else {
            pais[tabela] = insere(tabela, "In_Declaracao", chave);
        }
    }
    escopo.commit();
    return chave;
}

// Gives -1 when the query fails, so that a broken statement can't pass for a table with no rows.
int conta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0).toInt() : -1;
}

// Rows of a child table are reached through the parent rows of the declaration. Once the parent is
// deleted this finds nothing, even if child rows remain; confereLinhas covers that by counting the
// whole table.
int linhasDaDeclaracao(const QString &tabela, int chave)
{
    if (!Filhas.contains(tabela))
        return conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(tabela), {chave});
    const Filha &f = Filhas[tabela];
    return conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IN (SELECT %3 FROM %4 WHERE In_Declaracao = ?)")
                     .arg(tabela, f.coluna, f.chavePai, f.pai),
                 {chave});
}

// Each declaration named has its one row in every table, and no table holds
// any other row: nothing of a deleted declaration is left behind.
void confereLinhas(const QList<int> &declaracoes)
{
    // With a total equal to the number of declarations and one row found for each, no room is left
    // for an orphan. A failed check leaves this function but not the calling test, which goes on
    // to its next line.
    for (const QString &tabela : tabelasDaDeclaracao()) {
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM ") + tabela), int(declaracoes.size()));
        for (int chave : declaracoes)
            QVERIFY2(linhasDaDeclaracao(tabela, chave) == 1,
                     qPrintable(QStringLiteral("%1 of declaration %2").arg(tabela).arg(chave)));
    }
}

// Gives the operation number and the partner key, or -1 and -1 for a missing row, a pair that no
// state written here uses.
QPair<int, int> diario(int chave)
{
    QSqlQuery q(Banco::db());
    Banco::Executa("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO WHERE In_Declaracao = ?", {chave}, &q);
    return q.next() ? qMakePair(q.value(0).toInt(), q.value(1).toInt()) : qMakePair(-1, -1);
}

// A state of the journal written as "a=999>n n=1>a": declaration a in state
// 999 pointing to n, and n in state 1 pointing to a. A target named
// "ausente" is a key no row has.
QHash<QString, int> montaDiario(const QString &estados)
{
    QHash<QString, int> chaves;
    const QStringList itens = estados.split(u' ', Qt::SkipEmptyParts);
    // Two passes, because a=999>n points to a row that comes later in the text. The first creates
    // the rows, the second writes the states with the keys then known. An item without > gets
    // partner 0.
    for (const QString &item : itens) {
        const QString rotulo = item.section(u'=', 0, 0);
        chaves[rotulo] = criaDeclaracao(QStringLiteral("CNPJ-") + rotulo);
    }
    chaves["ausente"] = 99999;
    for (const QString &item : itens) {
        const QString rotulo = item.section(u'=', 0, 0);
        const QString estado = item.section(u'=', 1);
        const int operacao = estado.section(u'>', 0, 0).toInt();
        const QString alvo = estado.section(u'>', 1);
        Banco::Executa("UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = ? WHERE In_Declaracao = ?",
                       {operacao, alvo.isEmpty() ? 0 : chaves[alvo], chaves[rotulo]});
    }
    return chaves;
}

QList<int> chavesDe(const QStringList &rotulos, const QHash<QString, int> &chaves)
{
    QList<int> lista;
    for (const QString &r : rotulos)
        lista << chaves[r];
    return lista;
}

}

// The checks count whole tables, so a data row must start with no declarations left from the one
// before.
class tst_Recuperacao : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    // The statement deletes a single DECLARACAO row; the others have to go through the rules of
    // the database. The tests after this one rely on both halves: a full fixture and a delete that
    // reaches each table.
    void the_fixture_fills_every_table_and_deleting_the_row_empties_them()
    {
        const int chave = criaDeclaracao("11222333000181");
        confereLinhas({chave});
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {chave}));
        confereLinhas({});
    }

    void each_cut_leaves_the_declarations_it_should_data()
    {
        QTest::addColumn<QString>("estados");
        QTest::addColumn<QStringList>("ficam");
        QTest::newRow("nothing outside 0/0") << "a=0 b=0" << QStringList{"a", "b"};
        QTest::newRow("1, before the old was marked") << "a=0 n=1>a" << QStringList{"a"};
        QTest::newRow("1, old marked: import cut after R01") << "a=999>n n=1>a" << QStringList{"a"};
        QTest::newRow("1, a CNPJ not stored before") << "n=1" << QStringList{};
        QTest::newRow("3, temporary import row") << "a=0 t=3" << QStringList{"a"};
        QTest::newRow("7, old marked") << "a=999>n n=7>a" << QStringList{"a"};
        QTest::newRow("9, old not yet marked") << "a=0 n=9>a" << QStringList{"a"};
        // State 2 turns the outcome round: the new row wins, so a is deleted and n returns to 0
        // and 0. In the next row the partner is already gone, and n is still kept.
        QTest::newRow("2, old still marked: restore at its commit") << "a=999>n n=2>a" << QStringList{"n"};
        QTest::newRow("2, old already deleted") << "n=2>ausente" << QStringList{"n"};
        QTest::newRow("999, replacing row gone: abandoned import") << "a=999>ausente" << QStringList{"a"};
        QTest::newRow("two replacements at once") << "a=999>n n=2>a b=999>m m=9>b c=0"
                                                  << QStringList{"n", "b", "c"};
    }

    void each_cut_leaves_the_declarations_it_should()
    {
        QFETCH(QString, estados);
        QFETCH(QStringList, ficam);
        const QHash<QString, int> chaves = montaDiario(estados);
        ScriptedResponder respostas;

        Formularios::Recupera_Operacoes_Interrompidas();

        QCOMPARE(respostas.textos(), QStringList());
        confereLinhas(chavesDe(ficam, chaves));
        for (const QString &r : ficam)
            QCOMPARE(diario(chaves[r]), qMakePair(0, 0));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), int(ficam.size()));

        // A second start finds nothing more to do.
        Formularios::Recupera_Operacoes_Interrompidas();
        confereLinhas(chavesDe(ficam, chaves));
    }

    // A step that fails undoes the whole repair of its declaration, which is
    // reported and left for the next start; the other declarations are repaired.
    void a_failing_repair_is_undone_reported_and_retried_data()
    {
        QTest::addColumn<QString>("estados");
        QTest::addColumn<QString>("falha");        // the row whose UPDATE or DELETE is refused
        QTest::addColumn<QStringList>("intactas"); // whole, as they were, after the failed start
        QTest::addColumn<int>("listadas");         // after the failed start
        QTest::addColumn<QStringList>("ficam");    // after the next start
        // Refusing the update of a must leave n in place as well, since the repair counts as a
        // whole. The pair b and m is repaired in the same start, so b is the one declaration
        // listed.
        QTest::newRow("unmarking the old one") << "a=999>n n=1>a b=999>m m=1>b" << "a:UPDATE"
                                               << QStringList{"a", "n"} << 1 << QStringList{"a", "b"};
        QTest::newRow("deleting an unfinished row") << "a=0 t=3" << "t:DELETE" << QStringList{"a", "t"} << 1
                                                    << QStringList{"a"};
        QTest::newRow("deleting the replaced one") << "a=999>n n=2>a" << "a:DELETE" << QStringList{"a", "n"} << 0
                                                   << QStringList{"n"};
        // The delete of a goes through before the update of n is refused, so a can be there
        // afterwards only if the earlier step was rolled back too.
        QTest::newRow("listing the new one after the old was deleted")
            << "a=999>n n=2>a" << "n:UPDATE" << QStringList{"a", "n"} << 0 << QStringList{"n"};
    }

    void a_failing_repair_is_undone_reported_and_retried()
    {
        QFETCH(QString, estados);
        QFETCH(QString, falha);
        QFETCH(QStringList, intactas);
        QFETCH(QStringList, ficam);
        const QHash<QString, int> chaves = montaDiario(estados);
        QHash<int, QPair<int, int>> antes;
        for (int chave : chaves)
            antes[chave] = diario(chave);
        const int chaveFalha = chaves[falha.section(u':', 0, 0)];
        // Created after montaDiario, whose own updates it could refuse. RAISE(ABORT) undoes just
        // the refused statement and leaves the transaction open, so earlier steps of the repair
        // come back only if the repair itself rolls back. The WHEN clause limits the refusal to
        // one declaration.
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER falha_simulada BEFORE %1 ON DECLARACAO "
                                              "WHEN old.In_Declaracao = %2 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                                   .arg(falha.section(u':', 1))
                                   .arg(chaveFalha)));
        ScriptedResponder respostas;

        Formularios::Recupera_Operacoes_Interrompidas();

        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY(respostas.textos().first().contains("falha simulada"));
        QCOMPARE(respostas.pedidos.first().icone(), int(MessageService::vbCritical));
        for (const QString &r : intactas) {
            for (const QString &tabela : tabelasDaDeclaracao())
                QVERIFY2(linhasDaDeclaracao(tabela, chaves[r]) == 1, qPrintable(tabela + " of " + r));
            QCOMPARE(diario(chaves[r]), antes[chaves[r]]);
        }
        QTEST(Banco::Conta_Declaracoes_Ativas(), "listadas");

        QVERIFY(Banco::Executa("DROP TRIGGER falha_simulada"));
        Formularios::Recupera_Operacoes_Interrompidas();
        // Still the one message of the first start: with the trigger gone the retry succeeds
        // without another.
        QCOMPARE(respostas.pedidos.size(), 1);
        confereLinhas(chavesDe(ficam, chaves));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), int(ficam.size()));
    }

    void marking_and_unmarking_a_replaced_declaration()
    {
        const int antiga = criaDeclaracao("antiga");
        const int nova = criaDeclaracao("nova");
        QVERIFY(Formularios::MarcaDeclaracaoExistente(antiga, nova));
        QCOMPARE(diario(antiga), qMakePair(999, nova));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        // Marking a key without a row returns true, so the result doesn't prove that a row was
        // marked.
        QVERIFY(Formularios::MarcaDeclaracaoExistente(12345, nova));   // no row: nothing changes
        QCOMPARE(diario(nova), qMakePair(0, 0));

        // Takes the key of the new declaration, not of the marked one: the row to restore is the
        // one that points to nova.
        QVERIFY(Formularios::DesmarcaDeclaracaoExistente(nova));
        QCOMPARE(diario(antiga), qMakePair(0, 0));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_Recuperacao)
#include "tst_Recuperacao.moc"
