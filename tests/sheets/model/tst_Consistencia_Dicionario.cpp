#include "Consistencia_Dicionario.h"
#include "Dicionario_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using Consistencia_Dicionario::Falta;

Q_DECLARE_METATYPE(Falta)

namespace {

bool Executa(const QString &sql)
{
    QSqlQuery q(Banco::db());
    if (q.exec(sql))
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

}

class tst_Consistencia_Dicionario : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    QString fixture;

    void abre(const QString &arquivo)
    {
        const QString copia = pasta.filePath(QStringLiteral("em_uso.db"));
        Banco::Fecha_Banco_Dados();
        QFile::remove(copia);
        QVERIFY(QFile::copy(arquivo, copia));
        QVERIFY(Banco::Conecta(copia));
    }

private slots:
    void initTestCase()
    {
        QString erro;
        fixture = pasta.filePath(QStringLiteral("fixture.db"));
        QVERIFY2(Dicionario_Teste::Monta_Banco(Dicionario_Teste::Pasta_Fixture(), fixture, &erro), qPrintable(erro));
    }

    void cleanupTestCase() { Banco::Fecha_Banco_Dados(); }

    void the_dictionary_passes_data()
    {
        QTest::addColumn<QString>("pastaFixture");
        QTest::addColumn<bool>("aceitaFichasSemLinhas");
        QTest::newRow("delivered data, whose sheet lines are still to come") << QString() << true;
        QTest::newRow("fixture") << Dicionario_Teste::Pasta_Fixture() << false;
    }
    void the_dictionary_passes()
    {
        QFETCH(QString, pastaFixture);
        QFETCH(bool, aceitaFichasSemLinhas);
        QString erro;
        const QString arquivo = pasta.filePath(QStringLiteral("verificado.db"));
        QVERIFY2(Dicionario_Teste::Monta_Banco(pastaFixture, arquivo, &erro), qPrintable(erro));
        abre(arquivo);

        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {aceitaFichasSemLinhas});
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Each fault made in the fixture is found, and named by the sheet it is in.
    void a_broken_fixture_fails_data()
    {
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<Falta>("falta");
        QTest::addColumn<QString>("ficha");

        QTest::newRow("table missing from the schema")
            << QStringList{"UPDATE DIC_FICHAS SET No_Tabela = 'PJ_NENHUMA' WHERE Nu_Ficha = '38'"}
            << Falta::Tabela_Inexistente << "38";
        QTest::newRow("list sheet's table missing")
            << QStringList{"UPDATE DIC_FICHAS SET No_Tabela = 'NENHUMA' WHERE Nu_Ficha = '19'"}
            << Falta::Tabela_Inexistente << "19";
        QTest::newRow("folder missing")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pasta = 9 WHERE Nu_Ficha = '70'"} << Falta::Pasta_Inexistente << "70";
        QTest::newRow("copied column empty")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pri_Lin_Foco_col1 = NULL WHERE Nu_Ficha = '11'"}
            << Falta::Campo_Vazio << "11";
        QTest::newRow("description empty")
            << QStringList{"UPDATE DIC_FICHAS SET No_Descricao = '' WHERE Nu_Ficha = '11'"} << Falta::Campo_Vazio << "11";
        QTest::newRow("columns of one value a quarter on a two-value sheet")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Max_Colunas = 5 WHERE Nu_Ficha = '04A'"}
            << Falta::Colunas_Invalidas << "04A";
        QTest::newRow("columns of no known shape on a list sheet")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Max_Colunas = 7 WHERE Nu_Ficha = '19'"}
            << Falta::Colunas_Invalidas << "19";
        QTest::newRow("unknown periodicity")
            << QStringList{"UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'X' WHERE Nu_Ficha = '19'"}
            << Falta::Periodicidade_Invalida << "19";
        QTest::newRow("monthly sheet said quarterly")
            << QStringList{"UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'T' WHERE Nu_Ficha = '11'"}
            << Falta::Periodicidade_Invalida << "11";
        QTest::newRow("line sheet without lines")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '69'"} << Falta::Ficha_Sem_Linhas << "69";
        QTest::newRow("item beyond the table's lines")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_item = 19 WHERE Nu_Ficha = '38' AND Nu_item = 17"}
            << Falta::Item_Sem_Campo << "38";
        QTest::newRow("items out of running order")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Linha_Corrida = 99 WHERE Nu_Ficha = '14A' AND Nu_item = 1"}
            << Falta::Itens_Fora_De_Ordem << "14A";
        QTest::newRow("item repeated on the printout")
            << QStringList{"INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, "
                           "Co_Mascara_ICol3, In_Tipo_Apresentacao) VALUES ('38', 8, 9, 0, 1, 1, 1, 0, 0, 0, 0, 2)"}
            << Falta::Itens_Fora_De_Ordem << "38";
        QTest::newRow("item at the end marker")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_item = 199 WHERE Nu_Ficha = '37C' AND Nu_item = 113"}
            << Falta::Item_No_Marcador << "37C";
        QTest::newRow("rows beyond the end marker")
            << QStringList{"INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, "
                           "Co_Mascara_ICol3, In_Tipo_Apresentacao) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 191) "
                           "SELECT '70', 100 + i, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 FROM n"}
            << Falta::Linhas_Demais << "70";
        QTest::newRow("value mask missing")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Mascara_VCol1 = 99 WHERE Nu_Ficha = '21' AND Nu_item = 2"}
            << Falta::Mascara_Inexistente << "21";
        QTest::newRow("input mask of value column 3 empty")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Mascara_ICol3 = NULL WHERE Nu_Ficha = '21' AND Nu_item = 2"}
            << Falta::Mascara_Inexistente << "21";
        QTest::newRow("symbol missing")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Simbolo = 42 WHERE Nu_Ficha = '29A' AND Nu_item = 1"}
            << Falta::Simbolo_Inexistente << "29A";
        QTest::newRow("63 editable transported lines")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '04A'",
                           "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, In_Captacao_Col2, Co_Mascara_VCol2, Co_Mascara_ICol2, "
                           "Co_Mascara_VCol3, Co_Mascara_ICol3, In_Tipo_Apresentacao) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 63) "
                           "SELECT '04A', i, i, 2, CASE WHEN i % 2 = 0 THEN 4 ELSE 1 END, 1, 1, "
                           "CASE WHEN i % 2 = 0 THEN 1 ELSE 3 END, 1, 1, 0, 0, 0 FROM n"}
            << Falta::Editaveis_Demais << "04A";
        QTest::newRow("editable transported line in value column 3")
            << QStringList{"UPDATE DIC_LINHAS SET In_Captacao_Col3 = 4 WHERE Nu_Ficha = '21' AND Nu_item = 1"}
            << Falta::Editavel_Na_Coluna_3 << "21";

        // Total formulas.
        auto total = [](const QString &ficha, int item, const QString &formula) {
            // The formula holds "%": it is joined to the text, not substituted.
            return QStringList{QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '") + formula
                               + QStringLiteral("' WHERE Nu_Ficha = '%1' AND Nu_item = %2").arg(ficha).arg(item)};
        };
        QTest::newRow("an item of three digits") << total("37C", 1, "91+92+106") << Falta::Formula_Invalida << "37C";
        QTest::newRow("a blank inside") << total("04A", 4, "01+02 +03") << Falta::Formula_Invalida << "04A";
        QTest::newRow("an unknown operator") << total("04A", 4, "01x02") << Falta::Formula_Invalida << "04A";
        QTest::newRow("a percentage with a decimal comma") << total("04A", 4, "01%0,15") << Falta::Formula_Invalida << "04A";
        QTest::newRow("an opening parenthesis at the end") << total("04A", 4, "01+(") << Falta::Formula_Invalida << "04A";
        QTest::newRow("an item the sheet lacks") << total("04A", 4, "01+05") << Falta::Formula_Item_Inexistente << "04A";
        QTest::newRow("a sum before a product") << total("04A", 4, "01+02*03") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a product of groups") << total("21", 3, "(01+02)*(01+02)") << Falta::Formula_Lida_Diferente << "21";
        QTest::newRow("a percentage that ends the expression")
            << total("04A", 4, "01%0.15+02") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a one-character percentage of a group")
            << total("04A", 4, "(01+02)%5") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a quotient of groups") << total("04A", 4, "(01+02)/(03)") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a coded rule the tables lack") << total("11", 3, "#F11   I09") << Falta::Regra_Inexistente << "11";

        // Transports.
        auto transporte = [](const QString &ficha, int item, int k, const QString &formula) {
            return QStringList{QStringLiteral("UPDATE DIC_LINHAS SET Ds_Transp_Col%1 = '").arg(k) + formula
                               + QStringLiteral("' WHERE Nu_Ficha = '%1' AND Nu_item = %2").arg(ficha).arg(item)};
        };
        QTest::newRow("a transport rule the tables lack")
            << transporte("04A", 3, 1, "#F04A  I03") << Falta::Regra_Inexistente << "04A";
        QTest::newRow("a sheet code of four places")
            << transporte("04A", 3, 1, "F09A I02C1") << Falta::Referencia_Invalida << "04A";
        QTest::newRow("an item the source lacks")
            << transporte("04A", 3, 1, "F09A  I03C1") << Falta::Referencia_Inexistente << "04A";
        QTest::newRow("value column 2 of a one-value sheet")
            << transporte("04A", 3, 2, "F09A  I02C2") << Falta::Referencia_Inexistente << "04A";
        QTest::newRow("a list sheet") << transporte("04A", 3, 1, "F19   I01C1") << Falta::Referencia_Inexistente << "04A";
        QTest::newRow("the rows of an establishment")
            << transporte("04A", 3, 1, "F21   I01C1") << Falta::Referencia_Sem_Chave << "04A";
        QTest::newRow("the rows of a company abroad")
            << transporte("38", 8, 1, "F35   I01C1") << Falta::Referencia_Sem_Chave << "38";
        QTest::newRow("a monthly sheet reading quarters")
            << transporte("11", 1, 1, "F09A  I88C1") << Falta::Referencia_Outro_Periodo << "11";
    }
    void a_broken_fixture_fails()
    {
        QFETCH(QStringList, alteracoes);
        QFETCH(Falta, falta);
        QFETCH(QString, ficha);
        abre(fixture);
        QVERIFY(Executa(QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const QString &sql : alteracoes)
            QVERIFY(Executa(sql));

        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db());
        const bool achou = std::any_of(falhas.begin(), falhas.end(), [&](const Consistencia_Dicionario::Falha &f) {
            return f.falta == falta && f.ficha == ficha;
        });
        QVERIFY2(achou, qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Formulas whose grammar reads as their arithmetic: each left to right
    // where that is the arithmetic's order, groups combined by sums, constant
    // factors.
    void formulas_read_as_written_pass_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("sums and differences") << "01+02-03";
        QTest::newRow("a product first") << "02*03+01";
        QTest::newRow("a quotient first") << "01/02-03";
        QTest::newRow("a percentage") << "03%0.15";
        QTest::newRow("difference of groups") << "(01+02)-(03)";
        QTest::newRow("percentage of a group") << "(01+02)%0.15";
        QTest::newRow("constant factor of a group") << "(01+02+03)*(0.5)";
        QTest::newRow("items before a group") << "01-(02+03)";
    }
    void formulas_read_as_written_pass()
    {
        QFETCH(QString, formula);
        abre(fixture);
        QVERIFY(Executa(QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '") + formula
                        + QStringLiteral("' WHERE Nu_Ficha = '04A' AND Nu_item = 4")));
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db());
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Exactly 62 editable lines fill the transported-value slots and pass.
    void sixty_two_editable_lines_pass()
    {
        abre(fixture);
        QVERIFY(Executa(QStringLiteral("DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '04A'")));
        QVERIFY(Executa(QStringLiteral(
            "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, Co_Mascara_VCol1, "
            "Co_Mascara_ICol1, In_Captacao_Col2, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, Co_Mascara_ICol3, "
            "In_Tipo_Apresentacao) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 62) "
            "SELECT '04A', i, i, 2, 4, 1, 1, 3, 1, 1, 0, 0, 0 FROM n")));
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db());
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }
};

QTEST_GUILESS_MAIN(tst_Consistencia_Dicionario)
#include "tst_Consistencia_Dicionario.moc"
