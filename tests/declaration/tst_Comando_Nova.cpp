/*
 * Runs the new-declaration command in a real main window with scripted dialogs, and checks the
 * window, the global records and the database after it. For each test and data row init builds a
 * temporary program, the two responders and a loaded MDIKova, and cleanup takes them down in the
 * opposite order. Dialog answers must be queued in dialogos before the command is fired, because
 * they are used up as the dialogs appear. Nova_Declaracao, Declaracao_Corrente and the VarPublica
 * flags are globals shared with the code under test, so init sets a known start for them.
 */
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "declaration/Campos_Vinculados.h"
#include "declaration/Grava_Nova_Declaracao_Janela.h"
#include "declaration/RecupDadCad_KOVA.h"
#include "Registro_Provisorio_Teste.h"
#include "declaration/frmNova.h"
#include "declaration/frmResumo.h"
#include "platform/ProgramSettings.h"
#include "shell/Comandos.h"
#include "shell/Estado_Janela.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

namespace {

const QString Cnpj = QStringLiteral("11222333000181");

// One economic answer is ticked because a record with none makes the commit ask about it, and the
// first test expects no message at all.
tpNovaDeclaracao Registro(const QString &cnpj = Cnpj)
{
    tpNovaDeclaracao d = Teste::Nova();
    d.Nu_CNPJ = cnpj;
    d.In_Informacoes_Economicas[1] = u'1';
    return d;
}

// The new-declaration dialog answered as the user would, then its Ok pressed.
DialogosRoteirizados::Roteiro Responde_Ok(const tpNovaDeclaracao &registro)
{
    // The record is captured by value: the script runs long after Responde_Ok has returned.
    return [registro](QDialog *dialogo) {
        auto *nova = qobject_cast<frmNova *>(dialogo);
        // A dialog of another class is rejected, so an unexpected one shows up as a failed
        // comparison and not as a null pointer.
        if (!nova)
            return int(QDialog::Rejected);
        nova->mskCNPJ->defineValor(registro.Nu_CNPJ);
        // Assigned after the CNPJ field is filled, so the whole record replaces whatever filling
        // the field left in the global.
        Nova_Declaracao = registro;
        // A click on a disabled button does nothing in Qt, so Ok is enabled by hand first.
        nova->cmdOK->setEnabled(true);
        nova->cmdOK->click();
        return nova->result();
    };
}

}

class tst_Comando_Nova : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<MDIKova> janela;

    int corrente() const { return Declaracao_Corrente.In_Declaracao; }

    // The open declaration's view: its tree, its first sheet, its identification.
    void confereVisao(const QString &cnpjMostrado)
    {
        QVERIFY(corrente() != 0);
        QVERIFY(janela->picTreeView->isVisible());
        QVERIFY(janela->picTreeView->isEnabled());
        QVERIFY(janela->Ficha_Carregada());
        QVERIFY(janela->trvForms[VarPublica::Pasta_Corrente]->topLevelItemCount() > 0);
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        QVERIFY(janela->lblCnpj->text().contains(cnpjMostrado));
        for (const char *item : {"mnuDeclaracao", "mnuFechar_Decla", "Botao_2", "Botao_5"})
            QVERIFY2(janela->Habilitado(item), item);
    }

private slots:
    void initTestCase()
    {
        // Closing the last window between two tests would otherwise ask the application to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Grava_Nova_Declaracao::Instala();
    }

    void init()
    {
        Registro_Provisorio_Teste::Registra_Fichas();
        programa = std::make_unique<ProgramaTemporario>();
        // Last year's folder is pointed inside the temporary program, so no database elsewhere on
        // the machine can add questions to the commit.
        QVERIFY(ProgramSettings::setValue(programa->pasta(), RecupDadCad_KOVA::Chave_Pasta_Ano_Anterior,
                                          programa->pasta() + QStringLiteral("/sem_ano_anterior")));
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        // Cleared before the window loads, so that Form_Load starts with no declaration open.
        User_Types_Public::Limpa_Registros_Correntes();
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
        Teste::Prepara_Programa();
    }

    void cleanup()
    {
        // The window goes first, while the responders and the program folder it may use still
        // exist.
        janela.reset();
        dialogos.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Registros_Correntes();
    }

    void creates_a_declaration_from_the_menu_and_shows_its_tree()
    {
        QVERIFY(janela->mnuNova_Decla->isEnabled());
        dialogos->responde(Responde_Ok(Registro()));

        janela->mnuNova_Decla->trigger();

        QCOMPARE(dialogos->mostrados, QStringList{"frmNova"});
        QVERIFY(respostas->pedidos.isEmpty());
        // The flag is a short holding -1 for true and 0 for false.
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(-1));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        QCOMPARE(corrente(), Nova_Declaracao.In_Declaracao);
        confereVisao(QStringLiteral("11.222.333/0001-81"));
    }

    // Given up (or refused), the window comes back as it was.
    void cancelling_brings_back_what_was_open_data()
    {
        QTest::addColumn<bool>("aberta");
        QTest::newRow("a declaration open") << true;
        QTest::newRow("none open") << false;
    }

    void cancelling_brings_back_what_was_open()
    {
        QFETCH(bool, aberta);
        // Cria leaves the stored declaration current, so the row with none open has to clear it.
        const int chave = Teste::Cria(Registro(QStringLiteral("11444777000161")));
        if (aberta) {
            Geral::Reabre_Visao_Declaracao(0);
            VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        } else {
            User_Types_Public::Limpa_Declaracao_Corrente();
        }
        dialogos->responde([](QDialog *) { return int(QDialog::Rejected); });

        Comandos::Nova();

        QCOMPARE(dialogos->mostrados, QStringList{"frmNova"});
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(0));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        if (aberta) {
            QCOMPARE(corrente(), chave);
            confereVisao(QStringLiteral("11.444.777/0001-61"));
            return;
        }
        QCOMPARE(corrente(), 0);
        QVERIFY(!janela->Ficha_Carregada());
        QVERIFY(!janela->picTreeView->isVisible());
        // With nothing open, each item named in the matrix must match it, disabled ones included.
        const Estado_Janela::Habilitacao esperado = Estado_Janela::Matriz(1, false);
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            QVERIFY2(janela->Habilitado(it.key()) == it.value(), qPrintable(it.key()));
    }

    // The summary dialog is shown over the new-declaration dialog and its
    // answer steers the commit: Abrir opens the stored declaration of the
    // CNPJ in place of the one that was open.
    void the_summary_dialog_answers_the_commit()
    {
        const int armazenada = Teste::Cria(Registro());
        // Created last, so this is the declaration open when the command runs, not the one Abrir
        // must bring up.
        Teste::Cria(Registro(QStringLiteral("11444777000161")));
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        tpNovaDeclaracao retificadora = Registro();
        // The rectifying flag is the only difference from the stored record, and is enough to
        // bring up the summary.
        retificadora.In_Retificadora = QStringLiteral("1");
        dialogos->responde(Responde_Ok(retificadora));
        QString mensagem;
        dialogos->responde([&mensagem](QDialog *d) {
            auto *resumo = qobject_cast<frmResumo *>(d);
            if (!resumo)
                return int(QDialog::Rejected);
            resumo->show();
            mensagem = resumo->lblMsg[0]->text();
            resumo->cmdBotoes[0]->click();
            return resumo->result();
        });

        Comandos::Nova();

        QCOMPARE(dialogos->mostrados, (QStringList{"frmNova", "frmResumo"}));
        QCOMPARE(mensagem, Geral::Obtem_Mensagem(QStringLiteral("000180")));
        // Still two: Abrir switches declarations and stores nothing.
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 2);
        QCOMPARE(corrente(), armazenada);
        confereVisao(QStringLiteral("11.222.333/0001-81"));
    }
};

QTEST_MAIN(tst_Comando_Nova)
#include "tst_Comando_Nova.moc"
