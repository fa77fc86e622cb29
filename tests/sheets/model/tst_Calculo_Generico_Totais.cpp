#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QTest>

using Calculo_Generico::Calcula_Totais_Coluna;
using Ficha_Teste::Celula;
using Ficha_Teste::Celulas;
using Ficha_Teste::Digita;
using Ficha_Teste::Guardado;
using Ficha_Teste::Preenche;

class tst_Calculo_Generico_Totais : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        QString erro;
        QVERIFY2(Ficha_Teste::Abre_Fixture(pasta.path(), &erro), qPrintable(erro));
    }

    void init() { Ficha_Teste::Declaracao_Padrao(); }

    // 04A by quarter: two value columns a quarter, a total in each.
    void totals_fill_every_period_of_every_value_column()
    {
        ScriptedResponder respostas;
        QVERIFY(Ficha_Teste::Monta("04A"));
        Preenche("");
        for (int c = 2; c <= 9; ++c) {
            Digita(1, c, QString::number(c) + "00,00");
            Digita(2, c, "1.000,50");
            Digita(3, c, "0,25");
        }
        QCOMPARE(Calcula_Totais_Coluna("04A"), QString("-1"));
        QCOMPARE(Celulas(4), (QStringList{"1.200,75", "1.300,75", "1.400,75", "1.500,75", "1.600,75", "1.700,75",
                                          "1.800,75", "1.900,75"}));
        // A total line never reaches the transported-value cache.
        QCOMPARE(Guardado("04A", 4, 1, 1), QString("0"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // An edited cell recomputes only its period: each value column's grid
    // column there.
    void a_grid_column_limits_the_pass_to_its_period_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QList<int>>("calculadas");
        QTest::newRow("two values, value column 2 of the second quarter") << "04A" << 5 << QList<int>{4, 5};
        QTest::newRow("two values, value column 1 of the third quarter") << "04A" << 6 << QList<int>{6, 7};
        QTest::newRow("three values, column 6 (mod 3 = 0)") << "21" << 6 << QList<int>{5, 6, 7};
        QTest::newRow("three values, column 7 (mod 3 = 1)") << "21" << 7 << QList<int>{5, 6, 7};
        QTest::newRow("three values, column 2 (mod 3 = 2)") << "21" << 2 << QList<int>{2, 3, 4};
    }
    void a_grid_column_limits_the_pass_to_its_period()
    {
        QFETCH(QString, ficha);
        QFETCH(int, coluna);
        QFETCH(QList<int>, calculadas);
        QVERIFY(Ficha_Teste::Monta(ficha));
        if (ficha == "21") {
            // Two periods of three value columns: grid columns 2 to 7.
            for (QStringList &linha : VarPublica::Matriz_Valores)
                linha.resize(8);
            VarPublica::Trimestres_Ficha = "1111";
        }
        Preenche("1,00");
        const int total = ficha == "21" ? 3 : 4;
        for (int c = 2; c < VarPublica::Matriz_Valores.first().size(); ++c)
            Digita(total, c, "x");

        QCOMPARE(Calcula_Totais_Coluna(ficha, coluna), QString("-1"));
        QList<int> mudadas;
        for (int c = 2; c < VarPublica::Matriz_Valores.first().size(); ++c)
            if (Celula(total, c) != "x")
                mudadas << c;
        QCOMPARE(mudadas, calculadas);
        QCOMPARE(Celula(total, calculadas.first()), ficha == "21" ? QString("2,00") : QString("3,00"));
    }

    // The first total outside the range stops the pass and names its item;
    // nothing after it is written.
    void a_total_outside_the_range_is_refused_with_its_item_data()
    {
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("1e12") << "1.000.000.000.000,00" << "4";
        QTest::newRow("highest total") << "999.999.999.999,99" << "-1";
        QTest::newRow("lowest total") << "-99.999.999.999,99" << "-1";
        QTest::newRow("below the lowest") << "-100.000.000.000,00" << "4";
    }
    void a_total_outside_the_range_is_refused_with_its_item()
    {
        QFETCH(QString, parcela);
        QFETCH(QString, resultado);
        ScriptedResponder respostas;
        QVERIFY(Ficha_Teste::Monta("04A"));
        Preenche("0,00");
        for (int c = 2; c <= 9; ++c)
            Digita(4, c, "7,00");
        Digita(1, 2, parcela);

        QCOMPARE(Calcula_Totais_Coluna("04A"), resultado);
        const bool recusado = resultado != "-1";
        QCOMPARE(Celula(4, 2), recusado ? QString("7,00") : parcela);
        // The other periods and value column 2 come later in the pass.
        const QStringList resto = Celulas(4).mid(1);
        QCOMPARE(resto, QStringList(QList<QString>(7, recusado ? QString("7,00") : QString("0,00"))));
        QVERIFY(respostas.pedidos.isEmpty());

        // The grid refuses the value with the message that names the total's item.
        if (recusado) {
            Geral::Exibe_Mensagem("001450", MessageService::vbCritical, QString(), resultado);
            QVERIFY2(respostas.textos().value(0).contains("total da linha 4 "), qPrintable(respostas.textos().value(0)));
        }
    }

    // A computed line the user may overwrite (29A item 2, formula «01»):
    // the typed value stays while the formula gives what it gave before.
    void a_user_override_survives_until_its_inputs_change()
    {
        QVERIFY(Ficha_Teste::Monta("29A"));
        Preenche("");
        Digita(1, 2, "400,00");
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString("400,00"));
        QCOMPARE(Guardado("29A", 2, 4, 1), QString("400"));

        Digita(2, 2, "500,00");
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString("500,00"));

        Digita(1, 2, "450,00");
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString("450,00"));
        QCOMPARE(Guardado("29A", 2, 4, 1), QString("450"));
    }

    void a_pending_recalculation_only_caches_editable_lines()
    {
        QVERIFY(Ficha_Teste::Monta("29A"));
        Preenche("");
        Digita(1, 2, "400,00");
        Digita(2, 2, "123,00");
        VarPublica::Recalculo_Pendente = -1;
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString("123,00"));
        QCOMPARE(Guardado("29A", 2, 4, 1), QString("400"));
        // The cached value then equals the computed one: the cell stays.
        VarPublica::Recalculo_Pendente = 0;
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString("123,00"));
    }

    // 29A keeps its editable computed lines in a special situation, and they
    // are not computed there; total lines are.
    void a_special_situation_leaves_editable_computed_lines()
    {
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = "1";
        QVERIFY(Ficha_Teste::Monta("29A"));
        Preenche("");
        Digita(1, 2, "400,00");
        Calcula_Totais_Coluna("29A");
        QCOMPARE(Celula(2, 2), QString());

        QVERIFY(Ficha_Teste::Monta("04A"));
        Preenche("1,00");
        Calcula_Totais_Coluna("04A");
        QCOMPARE(Celula(4, 2), QString("3,00"));
    }

    // A percentage mask would scale the total: the line shows its stripped mask.
    void a_percentage_total_is_shown_with_the_stripped_mask()
    {
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        QVERIFY(Ficha_Teste::Monta("38"));
        auto &linha = VarPublica::Linhas_Ficha[Ficha_Teste::Linha(9)];
        linha[Config_Fichas::Col_Linha::Mascara_Valor(1)] = "##0.00 \\ \\%";
        linha[Config_Fichas::Col_Linha::Mascara_Reduzida(1)] = "##0.00";
        Preenche("0,00");
        Digita(1, 2, "12,5");
        Calcula_Totais_Coluna("38");
        QCOMPARE(Celula(9, 2), QString("12,50"));
    }
};

QTEST_GUILESS_MAIN(tst_Calculo_Generico_Totais)
#include "tst_Calculo_Generico_Totais.moc"
