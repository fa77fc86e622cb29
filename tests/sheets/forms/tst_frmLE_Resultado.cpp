// Sheet 35, the result of a company abroad: the company shown over the grid
// and its net profit written into its row of sheet 34 whenever the sheet is
// saved, also when a message box was up at that moment.
#include "Grade_Teste.h"
#include "../../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "sheets/forms/frmLE_Resultado.h"

#include <QLabel>

#include <optional>

using namespace Grade_Teste;

namespace {

// A company of type 3 of the open declaration, made the current one.
int Empresa()
{
    const int empresa = Declaracao_Teste::Insere_Empresa(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    if (empresa <= 0 || !Banco::Insere_Resultado_Lucro_Exterior(empresa)
        || !Banco::Executa(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET In_Tipo_Empresa = '3', No_Pais = 'ARGENTINA' "
                                          "WHERE In_Seq_Empresa = ?"),
                           {empresa}))
        return 0;
    VarPublica::Seq_Empresa_Corrente = empresa;
    return empresa;
}

double Lucro_Gravado(int empresa)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Va_Lucro_Liquido_Per_Base FROM LE_LUCROS_EXTERIOR WHERE In_Seq_Empresa = ?"));
    q.addBindValue(empresa);
    return q.exec() && q.next() ? q.value(0).toDouble() : -1;
}

// Items 01 (which makes item 11) and 14 typed.
void Digita_Itens(Grade_Linhas *g)
{
    for (const auto &[item, texto] : {std::pair{1, "1000"}, std::pair{14, "250,5"}}) {
        QVERIFY(g->vaiPara(VarPublica::Linha_Por_Item.value(item), 2));
        Digita(g, QString::fromLatin1(texto));
        Tecla(g, Qt::Key_Return);
    }
    QCOMPARE(Celula(VarPublica::Linha_Por_Item.value(11), 2), QStringLiteral("1.000,00"));
}

}

class tst_frmLE_Resultado : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(Prepara());
        respostas = std::make_unique<ScriptedResponder>();
    }

    void cleanup()
    {
        respostas.reset();
        programa.reset();
    }

    void the_company_is_shown_and_its_profit_stored_on_closing()
    {
        QVERIFY(Declaracao({"In_Lucro_Exterior"}) > 0);
        const int empresa = Empresa();
        QVERIFY(empresa > 0);
        auto f = Abre<frmLE_Resultado>(QStringLiteral("35"));
        QVERIFY(f);
        QCOMPARE(f->lblEmpresa[0]->text(), QStringLiteral("Nome da Empresa:  Horizonte Holdings SA"));
        QCOMPARE(f->lblEmpresa[1]->text(), QStringLiteral("Tipo de Empresa:  Controlada"));
        QCOMPARE(f->lblEmpresa[2]->text(), QStringLiteral("País:  ARGENTINA"));
        Digita_Itens(f->TDBGrid1);
        f->close();
        f.reset();
        QCOMPARE(Lucro_Gravado(empresa), 1250.5);
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // Before a command of the main window the profit is stored; a message box
    // up at that moment only makes it wait.
    void the_main_windows_save_stores_the_profit_after_a_message_box()
    {
        QVERIFY(Declaracao({"In_Lucro_Exterior"}) > 0);
        const int empresa = Empresa();
        QVERIFY(empresa > 0);
        auto f = Abre<frmLE_Resultado>(QStringLiteral("35"));
        QVERIFY(f);
        Digita_Itens(f->TDBGrid1);
        std::optional<MessageService::OpenScope> caixa;    // a box is up
        caixa.emplace();
        Config_Fichas::Grava_Ficha_Aberta();
        QCOMPARE(Lucro_Gravado(empresa), 0.0);
        QVERIFY(Espera_Temporizadores(120));
        QCOMPARE(Lucro_Gravado(empresa), 0.0);
        caixa.reset();
        QTRY_COMPARE_WITH_TIMEOUT(Lucro_Gravado(empresa), 1250.5, Espera_Maxima_ms);
    }

    // A company row that cannot be written is reported, and stays as it was.
    void a_failing_write_of_the_profit_is_reported()
    {
        QVERIFY(Declaracao({"In_Lucro_Exterior"}) > 0);
        const int empresa = Empresa();
        QVERIFY(empresa > 0);
        auto f = Abre<frmLE_Resultado>(QStringLiteral("35"));
        QVERIFY(f);
        Digita_Itens(f->TDBGrid1);
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER recusa_lucro BEFORE UPDATE OF Va_Lucro_Liquido_Per_Base "
                                              "ON LE_LUCROS_EXTERIOR BEGIN SELECT RAISE(ABORT, 'recusado'); END"),
                               {}));
        f->Atualiza_Lucro_Liquido();
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos.first().texto.contains(QStringLiteral("recusado")));
        QCOMPARE(Lucro_Gravado(empresa), 0.0);
        QVERIFY(Banco::Executa(QStringLiteral("DROP TRIGGER recusa_lucro"), {}));
    }

    void company_types_by_code_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("0") << "0" << "";
        QTest::newRow("1") << "1" << "Filial";
        QTest::newRow("2") << "2" << "Sucursal";
        QTest::newRow("3") << "3" << "Controlada";
        QTest::newRow("4") << "4" << "Coligada";
        QTest::newRow("blank") << " " << "";
    }

    void company_types_by_code()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QCOMPARE(frmLE_Resultado::Nome_Tipo_Empresa(tipo), nome);
    }
};

QTEST_MAIN(tst_frmLE_Resultado)
#include "tst_frmLE_Resultado.moc"
