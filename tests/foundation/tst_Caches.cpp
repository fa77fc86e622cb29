#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"

#include <QSqlQuery>
#include <QTest>

namespace {

int conta(const QString &tabela)
{
    QSqlQuery q(Banco::db());
    return q.exec(QStringLiteral("SELECT count(*) FROM ") + tabela) && q.next() ? q.value(0).toInt() : -1;
}

// A dictionary of the test's own, stored out of code order: two folders, three
// sheets in them, one sheet whose folder is missing and a record type with none.
void defineDicionario()
{
    QVERIFY(Banco::Executa("PRAGMA foreign_keys = OFF"));
    QVERIFY(Banco::Executa("DELETE FROM DIC_FICHAS"));
    QVERIFY(Banco::Executa("DELETE FROM DIC_PASTAS"));
    QVERIFY(Banco::Executa("INSERT INTO DIC_PASTAS VALUES (2, 'IRPJ'), (1, 'Cadastro')"));
    const char *insere = "INSERT INTO DIC_FICHAS (Nu_Ficha, In_Mensal_Trimestral_Anual, No_Descricao, "
                         "No_Descricao_Impressao, Nu_Pasta, Nu_Max_Colunas, Ds_Cabec_Col1, No_Tabela, Nu_Qtd_Colunas) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QList<QVariantList> fichas = {
        {"09A", "TA", "Ficha 09A", "Impressão 09A", 2, 9, "Valor", "PJ_LUCRO_REAL", 2},
        {"77", "A", "Ficha sem pasta", "", 99, 2, "", "NADA", 1},
        {"01", QVariant(), "Ficha 01", QVariant(), 1, 2, QVariant(), "DECLARACAO", 1},
        {"R01", "", "Registro R01", "", QVariant(), 0, "", "", 0},
        {"04A", "TA", "Ficha 04A", "Impressão 04A", 2, 5, "Custo", "PJ_DESPESAS_CUSTOS", 1},
    };
    for (const QVariantList &f : fichas)
        QVERIFY(Banco::Executa(insere, f));
    QVERIFY(Banco::Executa("PRAGMA foreign_keys = ON"));
}

}

class tst_Caches : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void the_delivered_dictionary_loads_every_row_it_holds()
    {
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        QCOMPARE(VarPublica::Tabela_Simbolos.size(), conta("DIC_SIMBOLO"));
        QCOMPARE(VarPublica::Tabela_Mascaras.size(), conta("DIC_MASCARA"));
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT count(*) FROM DIC_FICHAS a JOIN DIC_PASTAS b ON a.Nu_Pasta = b.Nu_Pasta") && q.next());
        QCOMPARE(int(VarPublica::Dicionario_Fichas.size()), q.value(0).toInt());
        QCOMPARE(int(VarPublica::Ultima_Ficha_Dicionario), q.value(0).toInt() - 1);
    }

    // Row 0 is what a sheet missing from the dictionary falls back to: it must
    // be the same row on every run, whatever order the rows were stored in.
    void the_dictionary_rows_come_in_sheet_code_order_with_their_folder()
    {
        defineDicionario();
        Geral::Carrega_Dicionario_Fichas();
        const auto &d = VarPublica::Dicionario_Fichas;
        QStringList codigos;
        for (const auto &linha : d)
            codigos << linha[0].toString();
        QCOMPARE(codigos, (QStringList{"01", "04A", "09A"}));
        QCOMPARE(VarPublica::Ultima_Ficha_Dicionario, short(2));
        QCOMPARE(d[1][4].toString(), QString("IRPJ"));
        QCOMPARE(d[0][4].toString(), QString("Cadastro"));
        QCOMPARE(d[2][25].toString(), QString("PJ_LUCRO_REAL"));
        QCOMPARE(d[2][29].toInt(), 2);
        // Text columns hold "" for a Null; the others keep the database's value.
        for (int coluna : {1, 3, 22})
            QCOMPARE(d[0][coluna], QVariant(QString()));
        QVERIFY(d[0][5].typeId() != QMetaType::QString);
        QCOMPARE(d[0][5].toInt(), 2);
        QVERIFY(d[0][7].isNull());
    }

    void sheet_attributes_are_found_by_the_exact_code_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("informada");
        QTest::newRow("exact code") << "04A" << "Ficha 04A" << false;
        QTest::newRow("other case") << "04a" << "Ficha 01" << true;
        QTest::newRow("trailing blank") << "04A " << "Ficha 01" << true;
        QTest::newRow("folder missing from the dictionary") << "77" << "Ficha 01" << true;
        QTest::newRow("record type without a folder") << "R01" << "Ficha 01" << true;
    }

    // The fallback is kept, as callers rely on a value; but it means broken
    // data, so it is reported, once for each code in a run.
    void sheet_attributes_are_found_by_the_exact_code()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, descricao);
        QFETCH(bool, informada);
        defineDicionario();
        Geral::Carrega_Dicionario_Fichas();
        ScriptedResponder respostas;

        QCOMPARE(Geral::Obtem_Atributo_Ficha(ficha, 2).toString(), descricao);
        QCOMPARE(Geral::Obtem_Atributo_Ficha(ficha, 2).toString(), descricao);

        QCOMPARE(respostas.pedidos.size(), informada ? 1 : 0);
        if (informada) {
            QVERIFY(respostas.textos().first().contains(u'"' + ficha + u'"'));
            QCOMPARE(respostas.pedidos.first().icone(), int(MessageService::vbCritical));
        }
    }

    void an_empty_dictionary_gives_nothing_and_reports_it()
    {
        QVERIFY(Banco::Executa("DELETE FROM DIC_FICHAS"));
        Geral::Carrega_Dicionario_Fichas();
        QCOMPARE(VarPublica::Ultima_Ficha_Dicionario, short(-1));
        ScriptedResponder respostas;
        QVERIFY(!Geral::Obtem_Atributo_Ficha("01", 2).isValid());
        QCOMPARE(respostas.pedidos.size(), 1);
    }

    // Entry c holds the name of code c; a Null name is an empty entry, and a
    // code beyond the rows read grows the table to hold it.
    void symbols_and_masks_are_held_by_their_code_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("symbols") << "DIC_SIMBOLO" << QStringList{"+", "", "=", "", "", "-"};
        QTest::newRow("masks") << "DIC_MASCARA"
                               << QStringList{"###,###,###,##0.00", "", "@@/@@/@@@@", "", "", "##0.00 \\ \\%"};
    }

    void symbols_and_masks_are_held_by_their_code()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, esperado);
        QVERIFY(Banco::Executa("DELETE FROM " + tabela));
        const QString insere = QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(tabela);
        QVERIFY(Banco::Executa(insere, {5, esperado[5]}));
        QVERIFY(Banco::Executa(insere, {0, esperado[0]}));
        QVERIFY(Banco::Executa(insere, {1, QVariant()}));
        QVERIFY(Banco::Executa(insere, {2, esperado[2]}));

        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();

        QCOMPARE(tabela == "DIC_SIMBOLO" ? VarPublica::Tabela_Simbolos : VarPublica::Tabela_Mascaras, esperado);
    }
};

QTEST_GUILESS_MAIN(tst_Caches)
#include "tst_Caches.moc"
