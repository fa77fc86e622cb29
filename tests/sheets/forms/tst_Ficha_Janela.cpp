// A line sheet opened from the main window's tree: what the user left in a
// cell's editor is stored however the form is left.
#include "Grade_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "Janela_Principal_Teste.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

using namespace Grade_Teste;

// Each row gets a new temporary program, main window and open sheet. The test types a value,
// leaves the editor by one of three ways and reads the value back from storage.
class tst_Ficha_Janela : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Collects the questions the program asks, so that the test can require that there were none.
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<MDIKova> janela;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        Registro_Fichas_Linhas::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        Config_Fichas::Instala_Rotinas();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
        // A declaration must exist and be shown in the tree before its folder can be opened, and
        // the folder before the sheet is clicked.
        QVERIFY(Declaracao({}) > 0);
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("IRPJ"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("IRPJ"), QStringLiteral("Resultado do Período de Apuração - F06A"));
        QVERIFY(janela->Formulario_Ficha());
        QCOMPARE(janela->Formulario_Ficha()->objectName(), QStringLiteral("frmGenericoUmaColuna"));
    }

    void cleanup()
    {
        // The window goes first, while the responder and the temporary program it was working with
        // still exist.
        janela.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    // The value is left in its editor and the user goes elsewhere at once.
    void a_value_left_in_its_editor_is_stored_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::newRow("a sheet clicked in the tree") << "arvore";
        QTest::newRow("a command of the main window") << "comando";
        QTest::newRow("another window activated") << "janela";
    }

    void a_value_left_in_its_editor_is_stored()
    {
        QFETCH(QString, saida);
        auto *f = qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha());
        QVERIFY(f);
        // The grid may get its current line only after events have run, so the test waits for it
        // before moving.
        QTRY_VERIFY_WITH_TIMEOUT(f->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QVERIFY(f->TDBGrid1->vaiPara(1, 2));
        Digita(f->TDBGrid1, "1500");
        // If the editor had already closed, the value could have been stored before the user left,
        // and the row would prove nothing.
        QVERIFY(f->TDBGrid1->editorAtivo());

        std::unique_ptr<QWidget> outra;
        if (saida == u"arvore") {
            Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("IRPJ"), QStringLiteral("Lucro Real - F09A"));
            // Shows that the click really changed the sheet. The old form f is not used after it.
            QCOMPARE(VarPublica::Ficha_Corrente, QStringLiteral("09A"));
        } else if (saida == u"comando") {
            Comandos::Conclui_Edicao_Ficha();
            QVERIFY(!f->TDBGrid1->editorAtivo());
        } else {
            // The editor must hold the focus first, or activating the other window would take
            // nothing away from it.
            QTRY_VERIFY_WITH_TIMEOUT(f->TDBGrid1->editorCelula()->hasFocus(), Espera_Maxima_ms);
            // Declared outside the branch, this window stays open until the stored value has been
            // read.
            outra = std::make_unique<QWidget>();
            outra->resize(200, 100);
            outra->show();
            outra->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(outra.get(), Espera_Maxima_ms));
        }
        QCOMPARE(Gravado(QStringLiteral("PJ_DEMONSTRACAO_RESULTADO"), 1, 1, 1).toDouble(), 1500.0);
        // The value must be stored silently, without any question to the user.
        QCOMPARE(respostas->pedidos.size(), 0);
    }
};

// Real windows and focus are needed here, so the test runs with a full application.
QTEST_MAIN(tst_Ficha_Janela)
#include "tst_Ficha_Janela.moc"
