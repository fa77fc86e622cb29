#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"

#include <QSqlQuery>
#include <QtTest>

class tst_Banco : public QObject
{
    Q_OBJECT
private slots:
    void sheet_tables_take_the_first_variant_and_stop_at_record_types()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QVERIFY(Banco::Executa("DELETE FROM DIC_FICHAS"));
        const QList<QPair<QString, QString>> linhas = {
            {"01", "DECLARACAO"}, {"03", "REPRESENTANTE_RESPONSAVEL"}, {"04A", "TAB_A"}, {"04B", "TAB_B"},
            {"04C", "TAB_C"}, {"09A", "TAB_09"}, {"70", "TAB_70"}, {"R01", "NADA"}};
        for (const auto &l : linhas)
            QVERIFY(Banco::Executa("INSERT INTO DIC_FICHAS (Nu_Ficha, No_Tabela) VALUES (?, ?)", {l.first, l.second}));
        Banco::Carrega_Tabelas_Fichas();
        QCOMPARE(VarPublica::Tabela_Ficha[1], QString());
        QCOMPARE(VarPublica::Tabela_Ficha[3], QString());
        QCOMPARE(VarPublica::Tabela_Ficha[4], QString("TAB_A"));
        QCOMPARE(VarPublica::Tabela_Ficha[9], QString("TAB_09"));
        QCOMPARE(VarPublica::Tabela_Ficha[70], QString("TAB_70"));
    }

    void the_count_leaves_out_rows_of_an_unfinished_replacement()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 0);
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) VALUES ('1', 1, 0)"));
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) VALUES ('2', 0, 999)"));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 0);
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('3')"));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
    }

    void the_declaration_tables_are_listed_in_their_fixed_order()
    {
        const QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        QCOMPARE(tabelas.size(), 71);
        QCOMPARE(tabelas.first(), QString("DECLARACAO"));
        QCOMPARE(tabelas[18], QString("GRUPO_INFO"));
        QCOMPARE(tabelas[63], QString("IPI_ESTABELECIMENTOS"));
        QCOMPARE(tabelas.last(), QString("TRANSPORTE"));
    }
};

QTEST_GUILESS_MAIN(tst_Banco)
#include "tst_Banco.moc"
