/*
 * Runs the shell's commands against a real MDIKova window and a temporary program, and checks what
 * each leaves behind: the declaration loaded, the sheet shown, the menus and the editing mode.
 * Dialogs pass through DialogosRoteirizados, which notes the name of each one shown and plays a
 * scripted answer in place of a user. Most tests call abreAlfa to open a known declaration at
 * sheet 17, queue their answers, run the command, and then compare globals, window and counters.
 * Much of that state lives in VarPublica, User_Types_Public and the Config_Fichas hooks, so it
 * outlives the window and has to be reset between tests.
 */
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Registro_Provisorio_Teste.h"
#include "TestSupport.h"
#include "declaration/Dialogos_Declaracao.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmNova.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Comandos.h"
#include "shell/Estado_Janela.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Registro_Dialogos.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {

// Every family of record lists, as the sheets of those lists set them.
QString *Modo_Lista(int familia)
{
    using namespace VarPublica;
    // The position in this table is the family number used by the data rows: 3 is Modo_Lista_DEM,
    // 7 is Modo_Lista_RO and 19 is Modo_Lista_RECB. Reordering it changes what those rows test.
    QString *modos[] = {&Modo_Lista_SO, &Modo_Lista_DS, &Modo_Lista_PP, &Modo_Lista_DEM, &Modo_Lista_FCI,
                        &Modo_Lista_PC, &Modo_Lista_PR, &Modo_Lista_RO, &Modo_Lista_CE, &Modo_Lista_AIN,
                        &Modo_Lista_DEL, &Modo_Lista_COM_EXP, &Modo_Lista_VC, &Modo_Lista_RP_Ext, &Modo_Lista_TC,
                        &Modo_Lista_BE, &Modo_Lista_LE, &Modo_Lista_IPI_Estabelecimento, &Modo_Lista_IPI_Saldo,
                        &Modo_Lista_RECB};
    // There is no range check: familia must lie between 0 and Familias - 1.
    return modos[familia];
}
// Must match the number of entries in Modo_Lista's table. A larger value reads past its end; a
// smaller one leaves the last modes uncleared between tests and out of the closing test.
constexpr int Familias = 20;

using Comando = void (*)();

// A sheet form that ends its typing itself.
class FichaComDigitacao : public QWidget
{
    Q_OBJECT
public:
    int chamadas = 0;
    // Invokable, so it can be found and called by name through the meta-object, without the caller
    // knowing this class.
    Q_INVOKABLE void Conclui_Digitacao() { ++chamadas; }
};

}

// Qt Test calls init and cleanup around each test, and once more for each row that a matching
// _data slot adds, so rows don't share a window or a temporary program.
class tst_Comandos : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Answers the message boxes; textos() and pedidos tell which ones were raised.
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<MDIKova> janela;
    // These two count the calls to the Grava_Ficha_Ativa and Reabre_Ficha_Ativa hooks that init
    // installs, so a test can tell whether, and when, the open sheet was saved or rebuilt.
    int gravacoes = 0;
    int reaberturas = 0;
    // Keys of the two stored declarations. They are set by abreAlfa and not reset by init, so read
    // them only after calling it.
    int alfa = 0, beta = 0;

    // Alfa, open at the sheet of folder CSLL; Beta stored beside it.
    void abreAlfa()
    {
        alfa = Declaracao_Teste::Insere({"No_Nome_Empresarial=Alfa Comercio Ltda"});
        beta = Declaracao_Teste::Insere({"No_Nome_Empresarial=Beta Industria Ltda", "Nu_CNPJ=22333444000155"});
        QVERIFY(alfa > 0 && beta > 0);
        // Load first, then build the view, then set the mode: the folder search below needs the
        // tree's folder list to be filled, and init left Ultima_Pasta at 0.
        Banco::Carrega_Declaracao_Por_Id(alfa);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = "Edicao";
        int csll = -1;
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
            if (VarPublica::Pastas_Arvore[f][0] == u"CSLL")
                csll = f;
        // Refuses a folder that was not found (-1) as well as folder 0, and keeps -1 from being
        // used as an index into cmdForms.
        QVERIFY(csll > 0);
        // A real click on the folder's button opens the sheet by the window's own route, which
        // also sets Ficha_Corrente.
        QTest::mouseClick(janela->cmdForms[csll], Qt::LeftButton);
        QCOMPARE(VarPublica::Ficha_Corrente, QString("17"));
        QVERIFY(janela->Ficha_Carregada());
    }

    // Zero means that no declaration is loaded; stored keys are above zero, as abreAlfa checks.
    int corrente() const { return User_Types_Public::Declaracao_Corrente.In_Declaracao; }

    // The state after a command: the declaration open again at sheet 17, or
    // none open with the menus set by the count.
    void confereAberta(int declaracao)
    {
        // A failed check returns from this helper only. The calling test goes on, although it is
        // already marked as failed.
        QCOMPARE(corrente(), declaracao);
        QVERIFY(janela->Ficha_Carregada());
        QCOMPARE(VarPublica::Ficha_Corrente, QString("17"));
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        // A sample of menu entries and toolbar buttons. Passing the name as the message shows
        // which one was off.
        for (const char *item : {"mnuDeclaracao", "mnuFechar_Decla", "mnuVerif_Pend", "Botao_5", "Botao_8", "Botao_12"})
            QVERIFY2(janela->Habilitado(item), item);
    }

    void confereFechada()
    {
        QCOMPARE(corrente(), 0);
        QVERIFY(!janela->Ficha_Carregada());
        QVERIFY(!janela->picTreeView->isVisible());
        QCOMPARE(VarPublica::Modo_Edicao, QString("Menu"));
        // The expected state is computed from the number of declarations still stored, so the same
        // check serves after Fechar, with two left, and after the last one is deleted, with none.
        const int quantidade = Banco::Conta_Declaracoes_Ativas();
        const Estado_Janela::Habilitacao esperado = Estado_Janela::Matriz(quantidade, false);
        // Compares both ways: an entry that should be off but is on fails just like the reverse.
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            QVERIFY2(janela->Habilitado(it.key()) == it.value(), qPrintable(it.key()));
    }

    // What a framed command's dialog finds while it is shown.
    struct Dentro
    {
        // The starting values make the checks fail if the dialog never ran: the flags are false,
        // and -1 is neither a stored key nor the 0 of nothing loaded.
        bool visaoFechada = false, menusDesligados = false;
        QString modo;
        int declaracao = -1;
        // Text of the dialog's lblTexto label; stays empty if it has none.
        QString texto;
    };

    // Builds a script that records the state into dentro and then cancels. The script keeps a
    // reference to dentro, so that object must live until the command has returned. A nonzero
    // carregaOutra makes the dialog load that declaration as well.
    DialogosRoteirizados::Roteiro observa(Dentro &dentro, int carregaOutra = 0)
    {
        return [this, &dentro, carregaOutra](QDialog *d) {
            dentro.visaoFechada = !janela->Ficha_Carregada() && !janela->picTreeView->isVisible();
            dentro.menusDesligados = !janela->Habilitado("mnuDeclaracao") && !janela->Habilitado("Botao_2")
                && !janela->Habilitado("Botao_12");
            dentro.modo = VarPublica::Modo_Edicao;
            // Read before the other declaration is loaded below; afterwards it would show that one
            // instead of what the command left for the dialog.
            dentro.declaracao = corrente();
            if (auto *texto = d->findChild<QLabel *>("lblTexto"))
                dentro.texto = texto->text();
            // A dialog that works on another declaration loads it.
            if (carregaOutra)
                Banco::Carrega_Declaracao_Por_Id(carregaOutra);
            // Cancelling must not spare the command its work: it still has to bring back the
            // declaration and the menus.
            return int(QDialog::Rejected);
        };
    }

private slots:
    void initTestCase()
    {
        // The tests close and destroy the main window again and again; its closing must not ask
        // the application to quit while tests remain.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Done once for the whole run, unlike the provisional dialogs, which init registers before
        // each test.
        Dialogos_Declaracao::Registra();
    }

    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        // From here to the list modes, globals left by an earlier test are put back. Modo_Edicao
        // starts as "Edicao", which the tests that open no declaration rely on.
        User_Types_Public::Limpa_Registros_Correntes();
        VarPublica::Ultima_Pasta = 0;
        VarPublica::Modo_Edicao = "Edicao";
        for (int f = 0; f < Familias; ++f)
            Modo_Lista(f)->clear();
        gravacoes = reaberturas = 0;
        Registro_Provisorio_Teste::Registra_Fichas();
        Registro_Provisorio_Teste::Registra_Dialogos(
            {"frmImportar", "frmGerar_Decla", "frmImprimir_Decla", "frmImprimirRecibo", "frmUtil_Backup",
             "frmUtil_Restaurar", "frmEscala", "frmMsgImpressao"});
        // Counting functions take the place of the real saving and reopening, so a test sees that
        // the shell asked for them without any sheet being written.
        Config_Fichas::Grava_Ficha_Ativa = [this] { ++gravacoes; };
        Config_Fichas::Reabre_Ficha_Ativa = [this] { ++reaberturas; };
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        // The tests click buttons and check visibility, so the window has to be on screen before
        // they begin.
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
    }

    void cleanup()
    {
        // The window goes first, while the hooks, the scripted answers and the temporary program
        // are still there for whatever its destruction calls.
        janela.reset();
        // The counting functions capture this object. Replacing them with ones that do nothing
        // leaves the hooks callable but unable to touch the counters.
        Config_Fichas::Grava_Ficha_Ativa = [] {};
        Config_Fichas::Reabre_Ficha_Ativa = [] {};
        // Drops the printer list that printer_setup installs, so it doesn't reach other tests.
        Printers::setLister({});
        dialogos.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Registros_Correntes();
        for (int f = 0; f < Familias; ++f)
            Modo_Lista(f)->clear();
    }

    // Each framed command closes the view and switches the menus off around
    // its dialog; those that load other declarations come back to the one
    // that was open; Importar, Transmitir and Fechar leave none open.
    void the_framed_commands_data()
    {
        // Each row holds the command's function pointer, the dialog expected (empty for none) and
        // the end state. An empty recibo means that Modo_Recibo is not checked.
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("guarda");       // the dialog may load other declarations
        // True when Alfa must be open again at the end, false when nothing may remain open.
        QTest::addColumn<bool>("reabre");
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<QString>("vetrix");    // where the transmission program's settings file is
        QTest::newRow("Importar") << &Comandos::Importar << "frmImportar" << false << false << "" << "";
        // The three Transmitir rows differ only in where the settings file lies: with none the
        // command shows frmVetrix, and with one in either folder it goes on to frmImprimirRecibo.
        QTest::newRow("Transmitir, no Vetrix") << &Comandos::Transmitir << "frmVetrix" << false << false << "Vetrix" << "";
        QTest::newRow("Transmitir, Vetrix in the program folder")
            << &Comandos::Transmitir << "frmImprimirRecibo" << false << false << "Vetrix" << "programa";
        QTest::newRow("Transmitir, Vetrix in the folder set")
            << &Comandos::Transmitir << "frmImprimirRecibo" << false << false << "Vetrix" << "ajuste";
        QTest::newRow("Fechar") << &Comandos::Fechar << "" << false << false << "" << "";
        // The script answers Rejected, so nothing is deleted and Alfa must come back.
        QTest::newRow("Excluir, cancelled") << &Comandos::Excluir << "frmExcluir_Decla" << false << true << "" << "";
        QTest::newRow("Gravar") << &Comandos::Gravar_Entrega << "frmGerar_Decla" << true << true << "" << "";
        QTest::newRow("Imprimir Declaração") << &Comandos::Imprimir_Declaracao << "frmImprimir_Decla" << true << true << ""
                                             << "";
        QTest::newRow("Recibo") << &Comandos::Imprimir_Recibo << "frmImprimirRecibo" << true << true << "Recibo" << "";
        QTest::newRow("Cópia de segurança") << &Comandos::Copia_Seguranca << "frmUtil_Backup" << true << true << "" << "";
        QTest::newRow("Recuperar cópia") << &Comandos::Recupera_Seguranca << "frmUtil_Restaurar" << true << true << ""
                                         << "";
        QTest::newRow("Sobre") << &Comandos::Sobre << "frmSobre" << true << true << "" << "";
    }

    void the_framed_commands()
    {
        QFETCH(Comando, comando);
        QFETCH(QString, dialogo);
        QFETCH(bool, guarda);
        QFETCH(bool, reabre);
        QFETCH(QString, recibo);
        QFETCH(QString, vetrix);
        if (vetrix == u"programa") {
            // An empty file is enough, since only its presence matters here. The two rows also
            // spell the name in different letter case, and both must be found.
            QFile ini(programa->pasta() + "/VETRIX.INI");
            QVERIFY(ini.open(QIODevice::WriteOnly));
        } else if (vetrix == u"ajuste") {
            QVERIFY(QDir(programa->pasta()).mkdir("windows"));
            QFile ini(programa->pasta() + "/windows/vetrix.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Points the Vetrix/Pasta setting at the subfolder; the file is not in the program
            // folder in this row.
            QVERIFY(ProgramSettings::setValue(programa->pasta(), "Vetrix/Pasta", programa->pasta() + "/windows"));
        }
        abreAlfa();
        // init does not reset this global. Without the clearing, "Vetrix" left by one row could
        // satisfy the next.
        VarPublica::Modo_Recibo.clear();
        Dentro dentro;
        dialogos->responde(observa(dentro, guarda ? beta : 0));

        comando();

        // Compares the whole list, so a second, unexpected dialog fails too.
        QCOMPARE(dialogos->mostrados, dialogo.isEmpty() ? QStringList{} : QStringList{dialogo});
        if (!dialogo.isEmpty()) {
            QVERIFY(dentro.visaoFechada);
            QVERIFY(dentro.menusDesligados);
            QCOMPARE(dentro.modo, QString("Menu"));
            // Commands that reopen keep the declaration loaded while the dialog is up; the others
            // have already let it go. Gravar's dialog finds Alfa, loads Beta, and the command must
            // still end with Alfa; Importar's dialog finds 0.
            QCOMPARE(dentro.declaracao, reabre ? alfa : 0);
            // A name with no dialog registered still brings up a dialog carrying this message, so
            // the row holds with or without a real one.
            if (!Registro_Dialogos::Registrado(dialogo))
                QCOMPARE(dentro.texto, QString("Este comando ainda não está disponível."));
        }
        if (!recibo.isEmpty())
            QCOMPARE(VarPublica::Modo_Recibo, recibo);
        if (reabre) {
            confereAberta(alfa);
        } else {
            confereFechada();
        }
        if (dialogo.isEmpty()) {
            // Fechar forgets the place in the tree: the next opening starts at the top.
            QCOMPARE(VarPublica::Pasta_Lembrada, 0);
            QCOMPARE(VarPublica::Titulo_No_Lembrado, QString("Dados Cadastrais"));
        }
    }

    void fechar_with_nothing_open_does_nothing()
    {
        VarPublica::Modo_Edicao = "Edicao";
        Comandos::Fechar();
        // A Fechar that had run its course would have left "Menu", as confereFechada expects, so
        // an unchanged mode shows that it stopped at once.
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        QVERIFY(dialogos->mostrados.isEmpty());
    }

    // Cancelled, the open dialog gives back the declaration at the sheet that
    // was open; confirmed, the chosen one opens at its first sheet.
    void abrir_cancelled_and_confirmed()
    {
        abreAlfa();
        // The script stands in for running the dialog: it shows it, clicks the real button and
        // hands back the result that the button set.
        dialogos->responde([](QDialog *d) {
            d->show();
            qobject_cast<frmAbrir_Decla *>(d)->cmdCancelar->click();
            return d->result();
        });
        Comandos::Abrir();
        QCOMPARE(dialogos->mostrados, QStringList{"frmAbrir_Decla"});
        confereAberta(alfa);

        dialogos->responde([this](QDialog *d) {
            auto *abrir = qobject_cast<frmAbrir_Decla *>(d);
            d->show();
            // Finds the row by the declaration's key, so the test doesn't depend on the order of
            // the list.
            for (int linha = 0; linha < abrir->lista->rowCount(); ++linha)
                if (abrir->lista->Chave(linha) == beta)
                    abrir->grdAbrir->setCurrentIndex(abrir->lista->index(linha, 0));
            abrir->cmdOk->click();
            return d->result();
        });
        Comandos::Abrir();
        QCOMPARE(corrente(), beta);
        QVERIFY(janela->Ficha_Carregada());
        // Folder 0, not the CSLL folder where Alfa was open: a newly chosen declaration does not
        // inherit the old place.
        QCOMPARE(VarPublica::Pasta_Corrente, 0);
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        QCOMPARE(janela->lblRazao->text(), QString(" Beta Industria Ltda"));
    }

    // Keys typed at once after a command's shortcut or its menu by keys, read
    // once its dialog is up and before it is active: they reach the dialog
    // where its focus starts, in order. Ctrl+A, Down and Enter open the
    // second declaration of Abrir's list; Ctrl+N and "44044" are typed into
    // Nova's CNPJ.
    void keys_typed_as_a_commands_dialog_opens_reach_it_data()
    {
        QTest::addColumn<QList<int>>("teclas");   // a key, then its modifiers, pair after pair
        // The digits of "44044", each followed by 0 for no modifiers. They are joined after the
        // Ctrl+N pair below, which makes six keys in twelve numbers.
        const int digitos[] = {Qt::Key_4, 0, Qt::Key_4, 0, Qt::Key_0, 0, Qt::Key_4, 0, Qt::Key_4, 0};
        QList<int> nova(std::begin(digitos), std::end(digitos));
        QTest::newRow("Abrir by Ctrl+A") << QList<int>{Qt::Key_A, Qt::ControlModifier, Qt::Key_Down, 0, Qt::Key_Return, 0};
        QTest::newRow("Nova by Ctrl+N") << QList<int>{Qt::Key_N, Qt::ControlModifier} + nova;
    }

    void keys_typed_as_a_commands_dialog_opens_reach_it()
    {
        QFETCH(QList<int>, teclas);
        // Abrir lists Alfa and Beta; Nova is offered with none stored.
        if (teclas[0] == Qt::Key_A)
            abreAlfa();
        // Registers the real Nova dialog for this test alone.
        Registro_Dialogos::Registra(QStringLiteral("frmNova"), [](QWidget *pai) -> QDialog * { return new frmNova(pai); });
        // The registry outlives the test, so the entry is emptied on leaving, even when a check
        // returns early.
        const auto semNova = qScopeGuard([] { Registro_Dialogos::Registra(QStringLiteral("frmNova"), {}); });
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        QList<Entrada_Lida> lidas;
        // Takes the numbers two at a time, a key and its modifiers; a lone number at the end would
        // be ignored.
        for (int i = 0; i + 1 < teclas.size(); i += 2) {
            const int tecla = teclas[i];
            // Only unmodified digits carry text. Qt's digit keys have the character's own code, so
            // Qt::Key_4 becomes "4", while Ctrl+N, Down and Enter get an empty string.
            const QString texto = tecla >= Qt::Key_0 && tecla <= Qt::Key_9 && !teclas[i + 1] ? QString(QChar(tecla)) : QString();
            // All keys are aimed at the main window, even those meant for the dialog, because no
            // dialog exists yet when they are queued. Getting them across is what the test checks.
            lidas << Entrada_Lida{janela.get(), tecla, texto, Qt::KeyboardModifiers(teclas[i + 1])};
        }
        int segunda = 0;
        QString cnpj;
        dialogos->responde([&](QDialog *d) {
            // Noted while the dialog exists, before the keys act on it. Row 1 is the second one,
            // where Down should lead.
            if (auto *abrir = qobject_cast<frmAbrir_Decla *>(d))
                segunda = abrir->lista->Chave(1);
            if (auto *nova = qobject_cast<frmNova *>(d)) {
                d->show();
                // The text is kept only if the dialog became active and the digits arrived.
                // Otherwise cnpj stays empty and the check after the command fails, once the
                // dialog is closed.
                if (ESPERA_REGISTRADA(d->isActiveWindow()) && ESPERA_REGISTRADA(nova->mskCNPJ->text().startsWith(u"44.044")))
                    cnpj = nova->mskCNPJ->text();
                // Closes Nova in either case, so the command can return.
                d->reject();
                return d->result();
            }
            // Abrir runs its own event loop: the waiting Down and Enter have to be delivered, and
            // Enter is what ends the dialog.
            return d->exec();
        });
        Le_De_Uma_Vez(lidas);
        // A failure noted inside the reading or the script cannot leave this function by itself,
        // so it is picked up here.
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(dialogos->mostrados.size(), 1);
        if (dialogos->mostrados[0] == u"frmAbrir_Decla") {
            // Were segunda still 0, the next comparison could pass with no declaration open.
            QVERIFY(segunda != 0);
            QTRY_COMPARE_WITH_TIMEOUT(corrente(), segunda, Espera_Maxima_ms);
        } else {
            QCOMPARE(dialogos->mostrados[0], QStringLiteral("frmNova"));
            // The five digits go through the field's mask, so "44044" reads "44.044." with the
            // mask's dots; a lost or swapped digit breaks the match.
            QVERIFY2(cnpj.startsWith(u"44.044."), qPrintable(cnpj));
        }
    }

    // Deleting another declaration brings the open one back; deleting the open
    // one leaves none open.
    void excluir_the_open_declaration_leaves_none_open()
    {
        abreAlfa();
        // Queues two answers in the order the dialogs appear: the list, where the row is chosen,
        // and then the confirmation. Call it before each Excluir.
        const auto exclui = [this](int chave) {
            // The key is captured by value because the script runs after this lambda has returned.
            dialogos->responde([chave](QDialog *d) {
                auto *excluir = qobject_cast<frmExcluir_Decla *>(d);
                d->show();
                for (int linha = 0; linha < excluir->lista->rowCount(); ++linha)
                    if (excluir->lista->Chave(linha) == chave)
                        excluir->grdExcluir->selectionModel()->select(
                            excluir->lista->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                excluir->cmdOk->click();
                // If the list is still up after the deletion, it has to be cancelled for the
                // command to end.
                if (d->isVisible())
                    excluir->cmdCancelar->click();
                return d->result();
            });
            dialogos->responde([](QDialog *d) {
                d->show();
                qobject_cast<frmConfirma_Exclusao *>(d)->cmdsim[0]->click();
                return d->result();
            });
        };
        exclui(beta);
        Comandos::Excluir();
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        confereAberta(alfa);

        // Deletes the declaration that is open, so there is nothing to bring back. The count is
        // now 0 and the menus must match that.
        exclui(alfa);
        Comandos::Excluir();
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 0);
        confereFechada();
        QVERIFY(!janela->panRazao->isVisible());
    }

    // The toolbar's printing of the current sheet prints nothing for a sheet
    // whose parent rows are missing, and always gives the navigation back.
    void printing_from_the_toolbar_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("pais");      // parent rows stored: "30", "32", "34"
        QTest::addColumn<int>("entrada");
        QTest::addColumn<bool>("imprime");
        // Sheet 31 needs a stored "30", 33 needs a "32" and 35 needs a "34". The refused rows
        // store parents of another kind, so a check that accepted just any parent would fail.
        QTest::newRow("31 without exports") << "31" << QStringList{"32"} << 1 << false;
        QTest::newRow("31 with an export") << "31" << QStringList{"30"} << 1 << true;
        QTest::newRow("33 with exports only") << "33" << QStringList{"30"} << 1 << false;
        QTest::newRow("33 with an import") << "33" << QStringList{"32"} << 1 << true;
        QTest::newRow("35 without companies") << "35" << QStringList{"30", "32"} << 1 << false;
        QTest::newRow("35 with a company") << "35" << QStringList{"34"} << 1 << true;
        QTest::newRow("a line sheet") << "17" << QStringList{} << 1 << true;
        // Sheet 31 has no parent here either, yet entry 2 prints: the parent rows matter only when
        // the current sheet alone is printed.
        QTest::newRow("the whole declaration") << "31" << QStringList{} << 2 << true;
    }

    void printing_from_the_toolbar()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, pais);
        QFETCH(int, entrada);
        QFETCH(bool, imprime);
        abreAlfa();
        for (const QString &pai : pais) {
            // Companies have their own insertion; "30" and "32" are operations told apart by the
            // value passed on.
            if (pai == u"34")
                QVERIFY(Declaracao_Teste::Insere_Empresa(alfa) > 0);
            else
                QVERIFY(Declaracao_Teste::Insere_Operacao(alfa, pai, 1) > 0);
        }
        // Turns null if the form is destroyed, so the comparison at the end also catches a form
        // that was deleted and replaced.
        QPointer<QWidget> aberta = janela->Formulario_Ficha();
        // Set by hand: the window still shows sheet 17, and the command goes by this variable.
        VarPublica::Ficha_Corrente = ficha;
        // init does not reset these, so they are cleared here to make sure that what is found
        // later was set by this command.
        VarPublica::Impressao_Ficha_Corrente = VarPublica::Impressao_Completa = false;
        VarPublica::Declaracoes_Impressao.clear();
        bool navegacaoDesligada = false;
        QString modo;
        dialogos->responde([&](QDialog *) {
            navegacaoDesligada = !janela->Habilitado("Botao_5") && !janela->Habilitado("mnuDeclaracao");
            modo = VarPublica::Modo_Edicao;
            return int(QDialog::Accepted);
        });

        Comandos::Imprime_Pela_Barra(entrada);

        QCOMPARE(dialogos->mostrados, imprime ? QStringList{"frmMsgImpressao"} : QStringList{});
        // Checked in the refused rows as well: the navigation must be usable whether or not
        // anything was printed.
        QVERIFY(janela->Habilitado("Botao_5"));
        QVERIFY(janela->Habilitado("mnuDeclaracao"));
        QCOMPARE(janela->Formulario_Ficha(), aberta.data());
        QCOMPARE(reaberturas, imprime ? 1 : 0);
        // With nothing printed the script never ran, so the values it would have recorded mean
        // nothing.
        if (!imprime)
            return;
        QVERIFY(navegacaoDesligada);
        QCOMPARE(modo, QString("Menu"));
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        // Entry 1 marks the single sheet and entry 2 the whole declaration; the two flags must not
        // both be set.
        QCOMPARE(VarPublica::Impressao_Ficha_Corrente, entrada == 1);
        QCOMPARE(VarPublica::Impressao_Completa, entrada == 2);
        QCOMPARE(VarPublica::Declaracoes_Impressao, QList<int>{alfa});
    }

    // The menu's printing of the current sheet makes no test of parent rows,
    // and marks the dialog as standing over the open sheet.
    void printing_the_current_sheet_from_the_menu()
    {
        abreAlfa();
        QPointer<QWidget> aberta = janela->Formulario_Ficha();
        VarPublica::Ficha_Corrente = "31";
        short marca = 0;
        dialogos->responde([&](QDialog *) {
            marca = VarPublica::Dialogo_Modal_Aberto;
            return int(QDialog::Accepted);
        });
        // No parent row of sheet 31 is stored, so the toolbar would refuse this same sheet; the
        // menu shows the dialog regardless.
        Comandos::Imprimir_Ficha_Corrente();
        QCOMPARE(dialogos->mostrados, QStringList{"frmMsgImpressao"});
        // The flag is a short, -1 while the dialog stands over the sheet and 0 again afterwards.
        QCOMPARE(marca, short(-1));
        QCOMPARE(VarPublica::Dialogo_Modal_Aberto, short(0));
        QVERIFY(VarPublica::Impressao_Ficha_Corrente && !VarPublica::Impressao_Completa);
        QCOMPARE(VarPublica::Declaracoes_Impressao, QList<int>{alfa});
        QCOMPARE(janela->Formulario_Ficha(), aberta.data());
        QCOMPARE(gravacoes, 1);
        QCOMPARE(reaberturas, 1);
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
    }

    // The pending-issue check runs over the open sheet: saved before, rebuilt
    // after, navigation off meanwhile.
    void pending_issues_run_over_the_open_sheet()
    {
        // init has already set the mode to "Edicao", so it is the lack of an open sheet that stops
        // the command.
        Comandos::Verifica_Pendencias();
        QVERIFY2(dialogos->mostrados.isEmpty(), "nothing happens with no sheet open");

        abreAlfa();
        QPointer<QWidget> aberta = janela->Formulario_Ficha();
        short modal = 0, emCurso = 0;
        // Starts at -1 so that a script that never ran is not mistaken for a count of zero saves.
        int gravadas = -1;
        bool navegacaoDesligada = false;
        QString modo, origem;
        dialogos->responde([&](QDialog *) {
            modal = VarPublica::Dialogo_Modal_Aberto;
            emCurso = VarPublica::Verificacao_Em_Curso;
            // Copied while the dialog is up: finding 1 here proves that the sheet was saved before
            // the check began, which the final count alone could not show.
            gravadas = gravacoes;
            navegacaoDesligada = !janela->Habilitado("Botao_5") && !janela->Habilitado("mnuDeclaracao");
            modo = VarPublica::Modo_Edicao;
            origem = VarPublica::Origem_Acao;
            return int(QDialog::Accepted);
        });
        // Goes through the menu entry instead of calling the command, so its connection and the
        // Origem_Acao it sets are tested too.
        janela->mnuVerif_Pend->trigger();

        QCOMPARE(dialogos->mostrados, QStringList{"frmEscala"});
        QCOMPARE(modal, short(-1));
        QCOMPARE(emCurso, short(-1));
        QCOMPARE(gravadas, 1);
        QVERIFY(navegacaoDesligada);
        QCOMPARE(modo, QString("Menu"));
        QCOMPARE(origem, QString("mnuVerif_Pend_Click"));
        QCOMPARE(reaberturas, 1);
        QCOMPARE(VarPublica::Dialogo_Modal_Aberto, short(0));
        QCOMPARE(VarPublica::Verificacao_Em_Curso, short(0));
        QCOMPARE(janela->Formulario_Ficha(), aberta.data());
        confereAberta(alfa);
    }

    // The toolbar's write button hands the open declaration to the write dialog.
    void the_write_button_writes_the_open_declaration()
    {
        abreAlfa();
        bool aberta = false;
        dialogos->responde([&](QDialog *) {
            // Has to be read inside the dialog, because the flag is cleared again once the command
            // ends.
            aberta = VarPublica::Gravacao_Declaracao_Aberta;
            return int(QDialog::Accepted);
        });
        janela->Botoes[6]->trigger();
        QCOMPARE(dialogos->mostrados, QStringList{"frmGerar_Decla"});
        QVERIFY(aberta);
        QVERIFY(!VarPublica::Gravacao_Declaracao_Aberta);
        confereAberta(alfa);
    }

    void printer_setup()
    {
        // An empty printer list: the command must give its message and stop, with no dialog and
        // the mode untouched.
        Printers::setLister([] { return QStringList{}; });
        Comandos::Configura_Impressao();
        QCOMPARE(respostas->textos(), QStringList{"Não há impressora instalada."});
        // Indexing the first request relies on the comparison above having found exactly one
        // message.
        QCOMPARE(respostas->pedidos[0].icone(), 16);
        QVERIFY(dialogos->mostrados.isEmpty());
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));

        Printers::setLister([] { return QStringList{"Laser"}; });
        QString titulo;
        int contexto = 0;
        // Starts true and stays true if the dialog is not a QPrintDialog, so the final check fails
        // in that case as well.
        bool arquivo = true;
        dialogos->responde([&](QDialog *d) {
            auto *impressao = qobject_cast<QPrintDialog *>(d);
            titulo = d->windowTitle();
            contexto = HelpViewer::contexto(d);
            arquivo = !impressao || impressao->testOption(QAbstractPrintDialog::PrintToFile);
            return int(QDialog::Rejected);
        });
        Comandos::Configura_Impressao();
        QCOMPARE(dialogos->mostrados, QStringList{"CommonDialog1"});
        QCOMPARE(titulo, QString("Configurar Impressora"));
        QCOMPARE(contexto, 6011);
        QVERIFY(!arquivo);
        // Still the one message from the first call: with a printer present, no other is raised.
        QCOMPARE(respostas->pedidos.size(), 1);
    }

    // The close box is refused, with the reason in the status bar, while any
    // record list adds or changes a record; Sair ("Menu") is not tested.
    void closing_is_refused_while_a_list_edits_a_record_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QString>("modo");
        // One row per family, so a list left out of the closing check shows up by its number in
        // the row's name.
        for (int f = 0; f < Familias; ++f)
            QTest::addRow("family %d INCLUIR", f) << f << "INCLUIR";
        QTest::newRow("ALTERAR") << 7 << "ALTERAR";
        // Family 19 is the last in the table; the mode must be recognised whatever its letter
        // case.
        QTest::newRow("lower case") << 19 << "incluir";
    }

    void closing_is_refused_while_a_list_edits_a_record()
    {
        QFETCH(int, familia);
        QFETCH(QString, modo);
        abreAlfa();
        *Modo_Lista(familia) = modo;
        // close() returns false when the window ignores the close event, which is how the refusal
        // shows here.
        QVERIFY(!janela->close());
        QVERIFY(janela->isVisible());
        QVERIFY(janela->Ficha_Carregada());
        QCOMPARE(janela->statusBar()->currentMessage(), Comandos::Motivo_Fechamento_Recusado);
        // The refusal comes before any saving, so the open sheet has not been written.
        QCOMPARE(gravacoes, 0);

        // The list is still adding or changing its record; only the mode is different, and that
        // alone lets the window close.
        VarPublica::Modo_Edicao = "Menu";
        QVERIFY(janela->close());
    }

    // Once the record is saved ("GRID") the window closes, saving the open
    // sheet and closing the declaration's view first.
    void closing_saves_the_open_sheet()
    {
        abreAlfa();
        *Modo_Lista(3) = "GRID";
        QVERIFY(janela->close());
        QCOMPARE(gravacoes, 1);
        QVERIFY(!janela->Ficha_Carregada());
    }

    // Ending the typing is a direct call into the sheet form: the cell being
    // edited is stored, and the line sheet saved when its grid is the sheet's.
    void ending_the_typing_in_the_open_sheet_data()
    {
        // Names the widget that has the focus when the typing ends; gravadas is the number of
        // sheet saves expected.
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("nomeForm");
        QTest::addColumn<int>("gravadas");
        QTest::newRow("the line grid's cell") << "TDBGRID1" << "frmGenericoUmaColuna" << 1;
        // The same form as the row above, but the grid has another name: its cell is stored and
        // the sheet is not saved.
        QTest::newRow("another grid's cell") << "grdLista" << "frmGenericoUmaColuna" << 0;
        QTest::newRow("a text field") << "campo" << "frmDadPJ" << 0;
        QTest::newRow("a button") << "botao" << "frmGenericoUmaColuna" << 1;
        QTest::newRow("the bound sheet form") << "TDBGRID1" << "frmGenericoBound" << 0;
    }

    void ending_the_typing_in_the_open_sheet()
    {
        QFETCH(QString, foco);
        QFETCH(QString, nomeForm);
        QFETCH(int, gravadas);
        auto *ficha = new QWidget;
        ficha->setObjectName(nomeForm);
        auto *layout = new QVBoxLayout(ficha);
        auto *grade = new QTableView(ficha);
        // Only the "another grid" row renames the grid. The text field and button rows keep
        // TDBGRID1 in the form, though without the focus.
        grade->setObjectName(foco == u"grdLista" ? "grdLista" : "TDBGRID1");
        auto *modelo = new QStandardItemModel(3, 3, grade);
        grade->setModel(modelo);
        auto *campo = new QLineEdit(ficha);
        int terminados = 0;
        // The sheet outlives this function (the window keeps it): the count's connection must not.
        QObject contagem;
        // With contagem as its context, the connection ends when this function does. The lambda
        // writes to a local variable, which must not be reached later.
        connect(campo, &QLineEdit::editingFinished, &contagem, [&] { ++terminados; });
        auto *botao = new QPushButton("Ok", ficha);
        layout->addWidget(grade);
        layout->addWidget(campo);
        layout->addWidget(botao);
        janela->Mostra_Ficha(ficha);

        const QModelIndex celula = modelo->index(1, 2);
        // Becomes null if the view deletes the editor, so it can still be tested after the typing
        // has ended.
        QPointer<QLineEdit> editor;
        if (foco == u"campo") {
            campo->setFocus();
            // setText does not emit editingFinished, so the count is still 0 until
            // Conclui_Edicao_Ficha runs.
            campo->setText("Padaria");
        } else if (foco == u"botao") {
            botao->setFocus();
        } else {
            grade->setCurrentIndex(celula);
            grade->edit(celula);
            // Opening the cell gives its editor the focus. Asking the form for its focus widget
            // works even if the window is not the active one.
            editor = qobject_cast<QLineEdit *>(ficha->focusWidget());
            QVERIFY(editor);
            // The new text is so far only in the editor; the model still holds the old value until
            // the edit is committed.
            editor->setText("1.234,56");
        }

        janela->Conclui_Edicao_Ficha();

        QCOMPARE(gravacoes, gravadas);
        if (editor && nomeForm != u"frmGenericoBound") {
            QCOMPARE(modelo->data(celula).toString(), QString("1.234,56"));
            QVERIFY(!editor || !editor->isVisible());
        }
        // Exactly one signal for the text field: ending its typing twice would run whatever
        // listens to it twice.
        QCOMPARE(terminados, foco == u"campo" ? 1 : 0);
    }

    void a_sheet_form_may_end_its_typing_itself()
    {
        auto *ficha = new FichaComDigitacao;
        ficha->setObjectName("frmDadPJ");
        auto *campo = new QLineEdit(ficha);
        janela->Mostra_Ficha(ficha);
        campo->setFocus();
        // Two separate ways of ending the typing, and each must reach the form's own method once,
        // hence the 2 below.
        Comandos::Confirma_Campo_Digitado();
        janela->Conclui_Edicao_Ficha();
        QCOMPARE(ficha->chamadas, 2);
        // A form that ends its own typing is not also saved through the hook.
        QCOMPARE(gravacoes, 0);
    }
};

// Supplies main with a GUI application. The moc include that follows is needed because classes
// with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(tst_Comandos)
#include "tst_Comandos.moc"
