// The menu command that verifies the open declaration, over a line sheet
// being typed into: the value typed is stored before the run and shown again
// by the sheet rebuilt after it.
#include "DialogosRoteirizados.h"
#include "Registro_Provisorio_Teste.h"
#include "Janela_Principal_Teste.h"
#include "../sheets/forms/Grade_Teste.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "verification/Dialogos_Verificacao.h"
#include "verification/frmEscala.h"


using namespace Grade_Teste;

// Holds the whole main window for each test, with a line sheet already open in it. The members are
// built in init in the order they are declared and released in cleanup in reverse.
class tst_frmEscala : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Records the message boxes asked for; the test ends by requiring that there were none.
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<MDIKova> janela;

private slots:
    void init()
    {
        // The temporary program and the two scripted answerers exist before the window, so
        // whatever Form_Load needs or shows meets them.
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        Registro_Fichas_Linhas::Registra();
        Dialogos_Verificacao::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        Config_Fichas::Instala_Rotinas();
        // The current declaration and the last folder are globals that outlive a test, so both
        // start from nothing here.
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
        QVERIFY(Declaracao({}) > 0);
        // The sheet is reached as a user would reach it: the view is reopened on the new
        // declaration, the folder opened, the sheet clicked.
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("IRPJ"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("IRPJ"), QStringLiteral("Resultado do Período de Apuração - F06A"));
        QVERIFY(janela->Formulario_Ficha());
    }

    void cleanup()
    {
        // The window goes first, while the program files and the answerers it may still use exist.
        janela.reset();
        dialogos.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void the_command_verifies_over_the_open_sheet()
    {
        auto *f = qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha());
        QVERIFY(f);
        // The grid gets its current row only after events have run, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(f->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QVERIFY(f->TDBGrid1->vaiPara(1, 2));
        // No key leaves the cell, so 1500 is still only in the editor when the command is given.
        Digita(f->TDBGrid1, "1500");
        QVERIFY(f->TDBGrid1->editorAtivo());

        double gravadoNaVerificacao = 0;
        // Reads the table before the progress window is shown: a value found here was stored
        // before the run and not by it.
        dialogos->responde([&](QDialog *d) {
            gravadoNaVerificacao = Gravado(QStringLiteral("PJ_DEMONSTRACAO_RESULTADO"), 1, 1, 1).toDouble();
            d->show();
            ESPERA_REGISTRADA(!d->isVisible());
            return d->result();
        });
        // The declaration of the fixture lacks its registration data: the list follows.
        dialogos->responde([](QDialog *) { return int(QDialog::Accepted); });
        FAZ(janela->mnuVerif_Pend->trigger());

        QCOMPARE(dialogos->mostrados, (QStringList{"frmEscala", "frmVerifica"}));
        QCOMPARE(gravadoNaVerificacao, 1500.0);
        QVERIFY(VarPublica::Qtd_Erros > 0);
        // Fetched again because the run rebuilds the sheet, after which f may point to a deleted
        // form.
        auto *reaberta = qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha());
        QVERIFY(reaberta);
        QCOMPARE(VarPublica::Ficha_Corrente, QStringLiteral("06A"));
        QCOMPARE(Gravado(QStringLiteral("PJ_DEMONSTRACAO_RESULTADO"), 1, 1, 1).toDouble(), 1500.0);
        QTRY_COMPARE_WITH_TIMEOUT(Mostrado(reaberta->TDBGrid1, 1, 2), QStringLiteral("1.500,00"), Espera_Maxima_ms);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(u'\n')));
        // The sheet takes the keys typed next, in its grid.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == janela.get(), Espera_Maxima_ms);
        QWidget *foco = QApplication::focusWidget();
        QVERIFY2(foco && reaberta->TDBGrid1->isAncestorOf(foco), foco ? foco->metaObject()->className() : "no focus");
        // One more key proves that the focus is usable: the digit has to open the editor of the
        // rebuilt grid.
        QTest::keyClicks(foco, QStringLiteral("7"));
        QVERIFY(reaberta->TDBGrid1->editorAtivo());
    }
};

QTEST_MAIN(tst_frmEscala)
#include "tst_frmEscala.moc"
