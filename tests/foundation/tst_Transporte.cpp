#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/Valor.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace User_Types_Public;

namespace {

const QString Ficha = QStringLiteral("08");

int novaDeclaracao()
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)"), {"11222333000181"}, &q))
        return 0;
    return q.lastInsertId().toInt();
}

// The sheet's rows in the order they were written: slot, period, column, value
// and the kind SQLite stored the value as.
QList<QVariantList> linhas(int declaracao, const QString &ficha = Ficha)
{
    QList<QVariantList> resultado;
    QSqlQuery q(Banco::db());
    q.prepare("SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte, typeof(Va_Transporte) FROM TRANSPORTE "
              "WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY rowid");
    q.addBindValue(declaracao);
    q.addBindValue(ficha);
    q.exec();
    while (q.next())
        resultado << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(),
                                  q.value(4).toString()};
    return resultado;
}

void insereLinha(int declaracao, const QString &ficha, int slot, int periodo, int coluna, double valor)
{
    QVERIFY(Banco::Executa("INSERT INTO TRANSPORTE VALUES (?, ?, ?, ?, ?, ?)",
                           {declaracao, ficha, slot, periodo, coluna, valor}));
}

}

class tst_Transporte : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    int declaracao = 0;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        declaracao = novaDeclaracao();
        QVERIFY(declaracao > 0);
        Declaracao_Corrente.In_Declaracao = declaracao;
        Carrega_Valores_Transportados(Ficha);
    }

    void cleanup()
    {
        Declaracao_Corrente = tpDeclaracao{};
        programa.reset();
    }

    void a_new_item_takes_the_first_free_slot_and_keeps_it()
    {
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "100"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 20, 4, 1, "200"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "150"));
        QCOMPARE(Valores_Transporte[1][0][0], QString("15"));
        QCOMPARE(Valores_Transporte[2][0][0], QString("20"));
        QCOMPARE(Valores_Transporte[3][0][0], QString());
        QCOMPARE(Valores_Transporte[1][4][1], QString("150"));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 15, 4, 1), QString("150"));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 20, 4, 1), QString("200"));
    }

    void reading_what_was_never_recorded_gives_zero_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("coluna");
        QTest::newRow("item without a slot") << 21 << 4 << 1;
        QTest::newRow("period never recorded") << 15 << 3 << 1;
        QTest::newRow("column never recorded") << 15 << 4 << 2;
        QTest::newRow("period beyond 12") << 15 << 13 << 1;
        QTest::newRow("the key's own entry") << 15 << 0 << 0;
    }
    void reading_what_was_never_recorded_gives_zero()
    {
        QFETCH(int, item);
        QFETCH(int, periodo);
        QFETCH(int, coluna);
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "7"));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, item, periodo, coluna), QString("0"));
    }

    // A period 0 or a column 0 would overwrite the slot's key.
    void a_value_outside_the_periods_and_columns_is_refused()
    {
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "7"));
        QVERIFY(!Armazena_Valor_Transportado(Ficha, 15, 0, 0, "99"));
        QVERIFY(!Armazena_Valor_Transportado(Ficha, 15, 4, 3, "99"));
        QCOMPARE(Valores_Transporte[1][0][0], QString("15"));
    }

    void the_first_write_inserts_key_rows_the_next_updates()
    {
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "1234,56"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 2, "-7"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 20, 1, 1, "0,5"));
        Grava_Valores_Transportados(Ficha);
        const QList<QVariantList> esperado = {
            {1, 0, 0, 15.0, "real"},    {1, 4, 1, 1234.56, "real"}, {1, 4, 2, -7.0, "real"},
            {2, 0, 0, 20.0, "real"},    {2, 1, 1, 0.5, "real"},
        };
        QCOMPARE(linhas(declaracao), esperado);

        // Written again: the values change in place and no key row is added.
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "99"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 20, 2, 1, "3"));
        Grava_Valores_Transportados(Ficha);
        QList<QVariantList> depois = esperado;
        depois[1][3] = 99.0;
        depois << QVariantList{2, 2, 1, 3.0, "real"};
        QCOMPARE(linhas(declaracao), depois);
    }

    // The table holds numbers whatever the machine's separators (the tests run
    // under pt_BR, where a C conversion would write "1234,56"); loading gives
    // back the regional text of the same amount.
    void a_value_is_stored_as_a_number_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("recarregado");
        QTest::newRow("cents") << "1234,56" << 1234.56 << "1234,56";
        QTest::newRow("grouped") << "1.234.567,89" << 1234567.89 << "1234567,89";
        QTest::newRow("negative cent") << "-0,01" << -0.01 << "-0,01";
        QTest::newRow("four decimals") << "0,0001" << 0.0001 << "0,0001";
        QTest::newRow("declaration maximum") << "999999999999,99" << 999999999999.99 << "999999999999,99";
        QTest::newRow("integer") << "42" << 42.0 << "42";
    }
    void a_value_is_stored_as_a_number()
    {
        QFETCH(QString, texto);
        QFETCH(double, numero);
        QFETCH(QString, recarregado);
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, texto));
        Grava_Valores_Transportados(Ficha);
        const QList<QVariantList> gravadas = linhas(declaracao);
        QCOMPARE(gravadas.size(), 2);
        QCOMPARE(gravadas[1][4].toString(), QString("real"));
        QCOMPARE(gravadas[1][3].toDouble(), numero);

        Carrega_Valores_Transportados(Ficha);
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 15, 4, 1), recarregado);
    }

    void loading_keeps_the_slots_and_a_new_item_takes_the_first_free()
    {
        insereLinha(declaracao, Ficha, 3, 0, 0, 15);
        insereLinha(declaracao, Ficha, 3, 4, 1, 10.5);
        insereLinha(declaracao, Ficha, 5, 0, 0, 20);
        insereLinha(declaracao, Ficha, 5, 2, 2, 7);
        // Rows of another sheet and of another declaration stay out.
        insereLinha(declaracao, "09A", 1, 0, 0, 30);
        const int outra = novaDeclaracao();
        insereLinha(outra, Ficha, 1, 0, 0, 40);

        Armazena_Valor_Transportado(Ficha, 99, 1, 1, "1");   // emptied by the load
        Carrega_Valores_Transportados(Ficha);
        QCOMPARE(Valores_Transporte[3][0][0], QString("15"));
        QCOMPARE(Valores_Transporte[5][0][0], QString("20"));
        QCOMPARE(Valores_Transporte[1][0][0], QString());
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 15, 4, 1), QString("10,5"));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 20, 2, 2), QString("7"));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 99, 1, 1), QString("0"));

        QVERIFY(Armazena_Valor_Transportado(Ficha, 30, 1, 1, "5"));
        QCOMPARE(Valores_Transporte[1][0][0], QString("30"));
        Grava_Valores_Transportados(Ficha);
        QCOMPARE(linhas(declaracao).size(), 6);
    }

    // A carried value stored by another program is read as every stored value
    // is: a number in any stored form the one reader takes, and a damaged one
    // (beyond an amount, a regional text, a tab) held with its text and never
    // as a figure; saving the sheet leaves the damaged row as it was stored.
    void a_stored_carried_value_is_read_by_the_one_reader_data()
    {
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<bool>("danificado");
        QTest::addColumn<QString>("texto");   // the amount's regional text, or the damaged value's as shown
        QTest::newRow("an amount") << QVariant(1234.56) << false << "1234,56";
        QTest::newRow("past the 15 digits of a cast") << QVariant(123456789012.3456) << false << "123456789012,3456";
        QTest::newRow("a text in C notation") << QVariant(QStringLiteral(" -7.5 ")) << false << "-7,5";
        QTest::newRow("a BLOB holding a number") << QVariant(QByteArray("12")) << false << "12";
        QTest::newRow("blank") << QVariant(QStringLiteral("   ")) << false << "0";
        QTest::newRow("beyond an amount") << QVariant(1e15) << true << "1000000000000000";
        QTest::newRow("beyond an amount, negative") << QVariant(-9.3e14) << true << "-930000000000000";
        QTest::newRow("a regional text") << QVariant(QStringLiteral("12,5")) << true << "12,5";
        QTest::newRow("a grouped text") << QVariant(QStringLiteral("1,234")) << true << "1,234";
        QTest::newRow("a tab") << QVariant(QStringLiteral("\t")) << true << "\t";
    }
    void a_stored_carried_value_is_read_by_the_one_reader()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(bool, danificado);
        QFETCH(QString, texto);
        insereLinha(declaracao, Ficha, 1, 0, 0, 15);
        QVERIFY(Banco::Executa("INSERT INTO TRANSPORTE VALUES (?, ?, 1, 4, 1, ?)", {declaracao, Ficha, armazenado}));
        const auto guardado = [&] {
            QSqlQuery q(Banco::db());
            Banco::Executa(QStringLiteral("SELECT Va_Transporte, typeof(Va_Transporte) FROM TRANSPORTE WHERE "
                                          "In_Declaracao = ? AND Seq_Campo = 1 AND In_Periodo = 4"),
                           {declaracao}, &q);
            return q.next() ? QVariantList{q.value(0), q.value(1)} : QVariantList{};
        };
        const QVariantList antes = guardado();

        Carrega_Valores_Transportados(Ficha);
        const Leitura_Valor::Leitura leitura = Le_Valor_Transportado(Ficha, 15, 4, 1);
        QCOMPARE(leitura.Danificado(), danificado);
        QCOMPARE(danificado ? leitura.texto : leitura.numero.texto(), texto);
        // No regional reading takes what is held for a figure.
        Valor lido;
        QCOMPARE(Valor::tentaLer(Obtem_Valor_Transportado(Ficha, 15, 4, 1), lido) == Mascara::Leitura::Numero,
                 !danificado);

        // Another value of the sheet saved: the damaged row keeps what was stored.
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 5, 1, "3"));
        Grava_Valores_Transportados(Ficha);
        if (danificado)
            QCOMPARE(guardado(), antes);
    }

    // Every slot held by another item: the value is reported, not dropped in
    // silence, and once per item; the items that have a slot go on working.
    void an_item_beyond_the_last_slot_is_reported()
    {
        for (int item = 1; item <= Qtd_Posicoes_Transporte; ++item)
            QVERIFY(Armazena_Valor_Transportado(Ficha, item, 4, 1, "1"));
        ScriptedResponder respostas;
        QVERIFY(!Armazena_Valor_Transportado(Ficha, 63, 4, 1, "5"));
        QVERIFY(!Armazena_Valor_Transportado(Ficha, 63, 4, 2, "6"));
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY2(respostas.pedidos[0].texto.contains("63") && respostas.pedidos[0].texto.contains("08"),
                 qPrintable(respostas.pedidos[0].texto));
        QCOMPARE(Obtem_Valor_Transportado(Ficha, 63, 4, 1), QString("0"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 62, 4, 1, "9"));

        // A new load starts the count again.
        Carrega_Valores_Transportados(Ficha);
        for (int item = 1; item <= Qtd_Posicoes_Transporte; ++item)
            Armazena_Valor_Transportado(Ficha, item, 4, 1, "1");
        QVERIFY(!Armazena_Valor_Transportado(Ficha, 63, 4, 1, "5"));
        QCOMPARE(respostas.pedidos.size(), 2);
    }

    // All or nothing: a value that is no number stops the write before any row stays.
    void a_value_that_is_not_a_number_writes_nothing()
    {
        QVERIFY(Armazena_Valor_Transportado(Ficha, 15, 4, 1, "10"));
        QVERIFY(Armazena_Valor_Transportado(Ficha, 20, 4, 1, "1O"));
        try {
            Grava_Valores_Transportados(Ficha);
            QFAIL("no error raised");
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, RuntimeError::TypeMismatch);
        }
        QVERIFY(linhas(declaracao).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Transporte)
#include "tst_Transporte.moc"
