// The whole-declaration recalculation over declarations made as the dialog
// makes them, with the delivered dictionary: a sheet that holds no rows by
// design (no quarter of its kind of profit) is passed over without a word,
// while a sheet that lost its rows is still reported.
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QTest>

#include <memory>

namespace {

// A form-9 declaration of the whole year with the assessment of each quarter.
int Declaracao_Forma_9(const QString &apuracao)
{
    tpNovaDeclaracao d = Teste::Nova(QStringLiteral("9"), QStringLiteral("2"));
    d.In_Trimestres_Apuracao_IR_CSLL.Define(apuracao);
    return Teste::Cria(d);
}

// Every stored period shows a resale revenue of 1.000.000,00 in the income
// statement, an income tax of 500,00 withheld at source (12A) and 300,00 of
// CSLL withheld (17): what the taxes of the real-profit quarters come from.
void Valores_Por_Trimestre(int declaracao)
{
    Teste::Consulta(QStringLiteral("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_05 = 1000000 WHERE In_Declaracao = ?"),
                    {declaracao});
    Teste::Consulta(QStringLiteral("UPDATE PJ_IR_LUCRO_REAL SET Linha_15 = 500 WHERE In_Declaracao = ?"), {declaracao});
    Teste::Consulta(QStringLiteral("UPDATE PJ_CSLL_LUCRO_REAL SET Linha_80 = 300 WHERE In_Declaracao = ?"), {declaracao});
}

// A stored line of a quarter ("quarter=value"), in quarter order.
QStringList Por_Trimestre(const QString &tabela, const QString &campo, int declaracao)
{
    QStringList valores;
    QSqlQuery q = Teste::Consulta(QStringLiteral("SELECT In_Trimestre, %1 FROM %2 WHERE In_Declaracao = ? "
                                                 "ORDER BY In_Trimestre, In_Coluna")
                                      .arg(campo, tabela),
                                  {declaracao});
    while (q.next())
        valores << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble(), 0, 'f', 2);
    return valores;
}

}

class tst_Recalculo_Declaracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        VarPublica::Recalculo_Pendente = 0;
        VarPublica::Ficha_Desatualizada.fill(0);
    }

    void cleanup() { programa.reset(); }

    // Sheet 14A is in the tree of these declarations but has no quarter: the
    // recalculation leaves it without rows and without a box, and the taxes
    // of the real-profit quarters come out of the income statement.
    void a_form_9_declaration_without_presumed_quarters_recalculates_quietly_data()
    {
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QStringList>("imposto");     // 12A line 21, the tax to pay, by quarter
        QTest::addColumn<QStringList>("csll");        // 17 line 83, the CSLL to pay, by quarter
        QTest::newRow("2422") << "2422" << QStringList{"1=-500.00", "3=-500.00", "4=-500.00"}
                              << QStringList{"1=-300.00", "3=-300.00", "4=-300.00"};
        QTest::newRow("4222") << "4222" << QStringList{"2=-500.00", "3=-500.00", "4=-500.00"}
                              << QStringList{"2=-300.00", "3=-300.00", "4=-300.00"};
        // Not a combination of the table (its first quarter cannot be real):
        // without estimate quarters it has no real-profit quarter at all.
        QTest::newRow("1411") << "1411" << QStringList{} << QStringList{};
        QTest::newRow("4422") << "4422" << QStringList{"3=-500.00", "4=-500.00"}
                              << QStringList{"3=-300.00", "4=-300.00"};
    }

    void a_form_9_declaration_without_presumed_quarters_recalculates_quietly()
    {
        QFETCH(QString, apuracao);
        QFETCH(QStringList, imposto);
        QFETCH(QStringList, csll);
        const int chave = Declaracao_Forma_9(apuracao);
        QVERIFY(chave > 0);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Trimestres_Presumido, QStringLiteral("0000"));
        QVERIFY(Config_Fichas::Ficha_Habilitada(QStringLiteral("14A")));
        QVERIFY(Config_Fichas::Ficha_Sem_Periodos(QStringLiteral("14A")));
        Valores_Por_Trimestre(chave);

        ScriptedResponder respostas;
        Calculo_Generico::Recalcula_Todas_Fichas(-1);
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
        QCOMPARE(Teste::Conta(QStringLiteral("SELECT count(*) FROM PJ_IR_LUCRO_PRESUMIDO WHERE In_Declaracao = ?"),
                              {chave}),
                 0);
        QCOMPARE(Por_Trimestre(QStringLiteral("PJ_IR_LUCRO_REAL"), QStringLiteral("Linha_21"), chave), imposto);
        QCOMPARE(Por_Trimestre(QStringLiteral("PJ_CSLL_LUCRO_REAL"), QStringLiteral("Linha_83"), chave), csll);
    }

    // The text lines of sheet 38 (the body that approved the result and the
    // date) start empty, and a recalculation, which saves the sheet, keeps
    // them so: their "empty" checks can fire.
    void the_text_lines_of_a_new_declaration_are_empty()
    {
        const int chave = Teste::Cria(Teste::Nova(QStringLiteral("1"), QStringLiteral("2")));
        QVERIFY(chave > 0);
        const QString sql = QStringLiteral("SELECT Linha_17 || '|' || Linha_18 FROM PJ_LUCROS_PREJUIZOS_ACUMULADOS "
                                           "WHERE In_Declaracao = ?");
        QCOMPARE(Teste::Valor(sql, {chave}).toString(), QStringLiteral("|"));
        ScriptedResponder respostas;
        Calculo_Generico::Recalcula_Todas_Fichas(-1);
        QCOMPARE(Teste::Valor(sql, {chave}).toString(), QStringLiteral("|"));
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
    }

    // A sheet that should have rows and has lost them is a fault of the
    // database, and its build says so.
    void a_sheet_that_lost_its_rows_is_still_reported()
    {
        const int chave = Declaracao_Forma_9(QStringLiteral("2232"));
        QVERIFY(chave > 0);
        QVERIFY(!Config_Fichas::Ficha_Sem_Periodos(QStringLiteral("14A")));
        Teste::Consulta(QStringLiteral("DELETE FROM PJ_IR_LUCRO_PRESUMIDO WHERE In_Declaracao = ?"), {chave});

        ScriptedResponder respostas;
        Config_Fichas::Monta_Ficha_Oculta(QStringLiteral("14A"), 1);
        QCOMPARE(respostas.textos(), QStringList{"Erro na rotina de criação de registros da ficha 14A"});
    }
};

QTEST_GUILESS_MAIN(tst_Recalculo_Declaracao)
#include "tst_Recalculo_Declaracao.moc"
