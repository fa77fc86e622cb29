#include "TestSupport.h"
#include "backup/Leiaute_Copia.h"
#include "foundation/Banco.h"

#include <QtTest>

// The delivered schema against what a copy can hold.
class tst_Leiaute_Copia : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void declared_types_data()
    {
        QTest::addColumn<QString>("declarado");
        QTest::addColumn<bool>("chave");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("largura");
        QTest::newRow("TEXT(14)") << "TEXT(14)" << false << int(Leiaute_Copia::Tipo::Text) << 14;
        QTest::newRow("automatic key") << "INTEGER" << true << int(Leiaute_Copia::Tipo::Long) << 10;
        QTest::newRow("INTEGER") << "INTEGER" << false << int(Leiaute_Copia::Tipo::Integer) << 9;
        QTest::newRow("LONG key") << "LONG" << true << int(Leiaute_Copia::Tipo::Long) << 10;
        QTest::newRow("BYTE") << "BYTE" << false << int(Leiaute_Copia::Tipo::Byte) << 3;
        QTest::newRow("SINGLE") << "SINGLE" << false << int(Leiaute_Copia::Tipo::Single) << 14;
        QTest::newRow("DOUBLE") << "DOUBLE" << false << int(Leiaute_Copia::Tipo::Double) << 18;
        QTest::newRow("BOOLEAN") << "BOOLEAN" << false << int(Leiaute_Copia::Tipo::Boolean) << 1;
        QTest::newRow("TEXT without size") << "TEXT" << false << int(Leiaute_Copia::Tipo::Outro) << 0;
        QTest::newRow("LONGTEXT") << "LONGTEXT" << false << int(Leiaute_Copia::Tipo::Outro) << 0;
    }

    void declared_types()
    {
        QFETCH(QString, declarado);
        QFETCH(bool, chave);
        QFETCH(int, tipo);
        QFETCH(int, largura);
        const Leiaute_Copia::Campo campo = Leiaute_Copia::Descreve("Campo", declarado, chave);
        QCOMPARE(int(campo.tipo), tipo);
        QCOMPARE(Leiaute_Copia::Largura(campo), largura);
    }

    // Every field of the 71 declaration tables has a layout in the copy, and
    // every table is tied to its declaration or to its parent row by its
    // first field, which the copy selects its rows by.
    void every_declaration_table_can_be_copied()
    {
        const QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        QCOMPARE(tabelas.size(), 71);
        const QMap<QString, QString> pais = {
            {"TC_REMETENTES_DESTINATARIO_DIVISAS", "In_Seq_Ent_Sai"},
            {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "In_Seq_Empresa"},
            {"IPI_APURACAO_SALDO", "In_Seq_Estabelecimento"},
            {"IPI_CREDITOS_DEBITOS", "In_Seq_Estabelecimento"},
            {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "In_Seq_Estabelecimento"},
            {"IPI_ENTRADAS_SAIDAS_MERC_INS", "In_Seq_Estabelecimento"},
            {"PJ_PARTICIPANTES_CONSORCIO", "In_Seq_Pai"},
        };
        for (const QString &tabela : tabelas) {
            const QList<Leiaute_Copia::Campo> campos = Leiaute_Copia::Campos_Tabela(Banco::db(), tabela);
            QVERIFY2(!campos.isEmpty(), qPrintable(tabela));
            for (const Leiaute_Copia::Campo &c : campos)
                QVERIFY2(c.tipo != Leiaute_Copia::Tipo::Outro && Leiaute_Copia::Largura(c) > 0,
                         qPrintable(tabela + "." + c.nome + " " + c.declarado));
            QCOMPARE(campos.first().nome, pais.value(tabela, "In_Declaracao"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Leiaute_Copia)
#include "tst_Leiaute_Copia.moc"
