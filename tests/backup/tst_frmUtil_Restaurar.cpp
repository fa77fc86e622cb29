/*
 * Drives the dialog that restores declarations from backup copies, over a temporary program
 * database and real copy files, and checks what it lists, what it says and which rows it leaves in
 * DECLARACAO. Before a test runs, two declarations are inserted, written out as copies and deleted
 * again, so that the run starts from files and an empty table. The tests then work the dialog
 * through its own widgets or, in the last one, through the main window's command. Replies to the
 * windows and messages of a run are queued before Ok is pressed, and the texts, window names and
 * row counts are compared once it returns.
 */
#include "Copia_Teste.h"
#include "Execucao_Copia_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "backup/widgets/Dialogos_Copia.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <utility>

using namespace Copia_Teste;
using namespace Execucao_Copia_Teste;

namespace {

// A failed statement or a missing row gives -1, so that a mistyped table or column cannot pass for
// an expected count of 0.
int Conta(const QString &sql)
{
    QSqlQuery q(Banco::db());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

}

// The fixture members are rebuilt by init and dropped by cleanup around each test, so no test sees
// the database, folder or scripted replies of another.
class tst_frmUtil_Restaurar : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<QTemporaryDir> origem;
    Esperas esperas;
    // Keys of the two fixture rows while they are stored; init deletes those rows once the copies
    // are written, so the keys then point at nothing until a test inserts again.
    int padaria = 0, zeta = 0;

    // Writes the copy of a stored declaration to origem/raiz/nome, making the subfolder first. The
    // copy is built from the declaration's key, so call it while the row is still in the database.
    void grava(int declaracao, const QString &raiz, const QString &nome)
    {
        QDir().mkpath(origem->path() + "/" + raiz);
        QFile f(origem->path() + "/" + raiz + "/" + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope at the return, so its bytes are on disk
        // before a dialog looks for them.
        f.write(F_GravarCopia::Monta_Copia(declaracao));
    }

private slots:
    // The tests open and close windows within one process; by default Qt would ask the application
    // to quit when the last visible one closes, which could end the event loop of a later test.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    // The order matters: the database must be open before the declarations are inserted, the
    // temporary folder must exist before grava writes into it, and the delete comes last because
    // grava needs the rows.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        origem = std::make_unique<QTemporaryDir>();
        esperas = Esperas();
        Prepara_Variaveis();
        padaria = Declaracao_Fixture();
        zeta = Declaracao_Teste::Insere({"No_Nome_Empresarial=ZETA LTDA", "Nu_CNPJ=22333444000155"});
        grava(padaria, "11222333", "11222333000181-KOVA-2011-2010-ORIGI.DBK");
        grava(zeta, "22333444", "22333444000155-KOVA-2011-2010-ORIGI.DBK");
        // The copies come back into an empty database.
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
    }

    // The hook is cleared first because it is shared by the whole program and the tests set
    // lambdas in it that capture their own locals by reference; left in place, it would be called
    // in the next test with those locals gone.
    void cleanup()
    {
        F_RestaurarCopia::Ao_Ler_Copia = nullptr;
        dialogos.reset();
        respostas.reset();
        origem.reset();
        programa.reset();
        User_Types_Public::Limpa_Registros_Correntes();
    }

    // The copies of the 8-digit subfolders, by company name; a folder
    // without them leaves the list empty, "&Ok" and "&Todas" disabled.
    void the_list_follows_the_folder()
    {
        frmUtil_Restaurar dialogo;
        QCOMPARE(dialogo.Pasta_Origem(), VarPublica::Pasta_Aplicativo);
        QCOMPARE(dialogo.lista->rowCount(), 0);
        QVERIFY(!dialogo.cmdOk->isEnabled() && !dialogo.cmdTodas->isEnabled());
        QVERIFY(dialogo.cmdCancelar->isDefault());

        // Two copies, two rows: PADARIA at row 0 and ZETA at row 1. Column 1 holds the company
        // name, column 2 the kind and column 3 the year.
        dialogo.Define_Pasta(origem->path());
        QCOMPARE(dialogo.lista->rowCount(), 2);
        QCOMPARE(dialogo.lista->data(dialogo.lista->index(0, 1)).toString(), QString("PADARIA D'ÁVILA LTDA"));
        QCOMPARE(dialogo.lista->data(dialogo.lista->index(1, 2)).toString(), QString("Original"));
        QCOMPARE(dialogo.lista->data(dialogo.lista->index(1, 3)).toString(), QString("2010"));
        QVERIFY(dialogo.cmdOk->isEnabled() && dialogo.cmdOk->isDefault());
        QVERIFY(dialogo.cmdTodas->isEnabled());

        // This folder holds a copy file directly, but the list looks in the subfolders of the
        // folder given, and 11222333 has none. The rows of the previous folder must go as well.
        dialogo.Define_Pasta(origem->path() + "/11222333");
        QCOMPARE(dialogo.lista->rowCount(), 0);
        QVERIFY(!dialogo.cmdOk->isEnabled() && !dialogo.cmdTodas->isEnabled());
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // The button toggles: with two rows, the first click selects both and the second clears them,
    // which also disables Ok and hands the default button back to Cancel.
    void todas_twice_leaves_no_selection()
    {
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(origem->path());
        dialogo.cmdTodas->click();
        QCOMPARE(dialogo.grdGeraBkp_Restaura->selectionModel()->selectedRows().size(), 2);
        QVERIFY(dialogo.cmdOk->isEnabled() && dialogo.cmdOk->isDefault());
        dialogo.cmdTodas->click();
        QVERIFY(!dialogo.grdGeraBkp_Restaura->selectionModel()->hasSelection());
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.cmdCancelar->isDefault());
    }

    // Ok with no row selected restores the current row.
    void ok_without_a_selection_restores_the_current_row()
    {
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(origem->path());
        // NoUpdate moves the current row to ZETA without selecting it, so that Ok has the current
        // row alone to go by.
        dialogo.grdGeraBkp_Restaura->selectionModel()->setCurrentIndex(dialogo.lista->index(1, 0),
                                                                      QItemSelectionModel::NoUpdate);
        // Queued beforehand, since the progress window opens and closes inside cmdOk_Click and the
        // test has no control again until it returns.
        dialogos->responde(Deixa_Correr(esperas));
        dialogo.cmdOk_Click();
        Confere_Esperas(esperas);
        QCOMPARE(dialogos->mostrados, QStringList{"frmUtil_Conf_Backup_Restaura"});
        QCOMPARE(respostas->textos(), QStringList{"Declaração recuperada com sucesso."});
        // One ZETA row and one row in total show together that PADARIA, listed but not current,
        // was left alone.
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE No_Nome_Empresarial = 'ZETA LTDA'"), 1);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QCOMPARE(dialogo.lista->rowCount(), 2);
    }

    // The progress window closes at the end of its run, and the dialog under
    // it is active again when the user stayed in the program; when the user
    // moved to another program while the copy was read, no window of the
    // program takes the activation back.
    void the_dialog_takes_the_activation_back_only_when_the_program_held_it_data()
    {
        Linhas_Saida_Do_Programa();
    }

    void the_dialog_takes_the_activation_back_only_when_the_program_held_it()
    {
        QFETCH(bool, saiu);
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(origem->path());
        dialogo.show();
        // Waits for activation and not just exposure, because the test compares who holds the
        // activation afterwards; it must be the dialog's to begin with.
        QVERIFY(QTest::qWaitForWindowActive(&dialogo, Espera_Maxima_ms));
        QTableView *grade = dialogo.grdGeraBkp_Restaura;
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table. Row 1 is ZETA.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(dialogo.lista->index(1, 0)).center());
        QVERIFY(dialogo.cmdOk->isEnabled());
        bool saida = true;
        // Runs while the copy is being read, with the progress window up. The outcome is kept in
        // saida and checked after the run, as a failed check inside the lambda would leave only
        // the lambda.
        F_RestaurarCopia::Ao_Ler_Copia = [&](const QString &) { Sai_Se(saiu, saida); };
        dialogos->responde(Roda_No_Proprio_Laco);
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        QVERIFY(saida);
        QCOMPARE(respostas->textos(), QStringList{"Declaração recuperada com sucesso."});
        FAZ(Confere_Ativacao(&dialogo, saiu));
    }

    // Esc in the progress window while the second of three copies is
    // restored abandons that copy only: the database keeps nothing of it, the
    // third is restored, and the run ends saying success for the two restored
    // alone, naming them, and naming the one not restored.
    void esc_abandons_only_the_copy_in_progress()
    {
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        // GAMA is stored just long enough to build its copy. Its folder number is the highest of
        // the three, yet its name sorts first, so the run goes GAMA, PADARIA, ZETA and PADARIA is
        // the second.
        grava(Declaracao_Teste::Insere({"No_Nome_Empresarial=GAMA LTDA", "Nu_CNPJ=33444555000166"}), "33444555",
              "33444555000166-KOVA-2011-2010-ORIGI.DBK");
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(origem->path());
        QCOMPARE(dialogo.lista->rowCount(), 3);
        dialogo.cmdTodas->click();
        QString titulo;
        dialogos->responde([&titulo, this](QDialog *d) {
            auto *barra = d->findChild<QProgressBar *>("ProgressBar1");
            auto *nome = d->findChild<QLabel *>("lblNome");
            // Read while the progress window is at hand and compared after the run.
            titulo = d->findChild<QWidget *>("fraCopia")->property("title").toString();
            bool enviado = false;
            // The label tells which copy is in progress: value 2 also comes up for GAMA, but the
            // key goes out only when the name is PADARIA, and enviado keeps it to one. It is
            // posted, not sent, so the window handles it from its event loop and not in the middle
            // of setting the bar's value.
            QObject::connect(barra, &QProgressBar::valueChanged, d, [d, nome, &enviado](int valor) {
                if (valor == 2 && nome->text().startsWith("PADARIA") && !enviado) {
                    enviado = true;
                    QCoreApplication::postEvent(d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                }
            });
            return Deixa_Correr(esperas)(d);
        });
        dialogo.cmdOk_Click();
        Confere_Esperas(esperas);
        QCOMPARE(titulo, QString("Recuperando cópia de segurança da declaração"));
        // Two messages in this order: the notice of the cancelled copy, given during the run, and
        // the summary at its end.
        QCOMPARE(respostas->textos(),
                 (QStringList{"Recuperação da cópia de segurança atual cancelada.",
                              "Declarações recuperadas com sucesso:\r\nGAMA LTDA (CNPJ 33.444.555/0001-66, 2010, "
                              "Original)\r\nZETA LTDA (CNPJ 22.333.444/0001-55, 2010, Original)\r\n\r\nNão foi "
                              "recuperada a declaração:\r\nPADARIA D'ÁVILA LTDA (CNPJ 11.222.333/0001-81, 2010, "
                              "Original)"}));
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 2);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE No_Nome_Empresarial = 'PADARIA D''ÁVILA LTDA'"), 0);
        // A table that hangs from the declaration is checked too, as a partial restore could leave
        // rows there with no DECLARACAO row to show for them.
        QCOMPARE(Conta("SELECT count(*) FROM IPI_ESTABELECIMENTOS"), 0);
        QCOMPARE(VarPublica::Recuperacao_Atual_Cancelada, 0);
    }

    // The origin folder removed while the first of two copies is restored:
    // that copy, read already, comes back; the folder chosen at Ok is said
    // gone, once, naming it, and the run stops there; the dialog stays open.
    void an_origin_removed_mid_run_is_said_gone_once()
    {
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(origem->path());
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        QTest::mouseClick(dialogo.cmdTodas, Qt::LeftButton);
        bool removida = false;
        // The value is tested before the exchange, so a 0 does not use up the single removal. With
        // values 0, 1, 2: 0 is skipped, 1 finds removida false, sets it and removes the folder, 2
        // finds it true and does nothing.
        dialogos->responde([&](QDialog *d) {
            QObject::connect(d->findChild<QProgressBar *>("ProgressBar1"), &QProgressBar::valueChanged, d,
                             [&](int valor) {
                                 if (valor > 0 && !std::exchange(removida, true))
                                     QDir(origem->path()).removeRecursively();
                             });
            return Deixa_Correr(esperas)(d);
        });
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);

        QVERIFY(removida);
        QVERIFY(!QFileInfo::exists(origem->path()));
        // A single message in all: the restored PADARIA gets no success text of its own, and ZETA,
        // never reached, is not reported as a second failure.
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("A pasta de origem não existe mais"),
                 qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].detalhe, origem->path());
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE No_Nome_Empresarial = 'PADARIA D''ÁVILA LTDA'"), 1);
        QVERIFY(dialogo.isVisible());
    }

    // Two moments of removal: true deletes the folder before the click, false deletes it from the
    // reading hook, when the run has already listed the copy.
    void an_origin_removed_at_ok_is_said_gone_alone_data()
    {
        QTest::addColumn<bool>("antesDoOk");
        QTest::newRow("before Ok, the tree gone to the folder above") << true;
        QTest::newRow("after the run found it, as the copy is read") << false;
    }

    // The origin chosen, holding one copy (the folder above holds another),
    // removed by another program at Ok: it is said gone once, naming it, and
    // alone (not also as a copy that cannot be read); nothing is restored,
    // from it or from the folder above, and the dialog keeps the folder
    // chosen.
    void an_origin_removed_at_ok_is_said_gone_alone()
    {
        QFETCH(bool, antesDoOk);
        const QString raiz = origem->path(), escolhida = raiz + "/O";
        // Moves PADARIA's subfolder into O and leaves ZETA's in the folder above. If the dialog
        // slipped to the folder above, ZETA would be restored and the count of 0 below would fail.
        QVERIFY(QDir().mkdir(escolhida) && QDir().rename(raiz + "/11222333", escolhida + "/11222333"));
        frmUtil_Restaurar dialogo;
        dialogo.Define_Pasta(escolhida);
        QCOMPARE(dialogo.Copias().size(), 1);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        auto *pastas = qobject_cast<QFileSystemModel *>(dialogo.Dir1->model());
        // QFileSystemModel reads folders in the background, so the tree reaches the chosen folder
        // some time after Define_Pasta; hence a wait and not a plain compare.
        QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(dialogo.Dir1->currentIndex()), escolhida, Espera_Maxima_ms);
        if (antesDoOk) {
            QVERIFY(QDir(escolhida).removeRecursively());
            // The click has to come after the tree has fallen back to the folder above, since that
            // is the state in which the wrong folder could be used.
            QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(dialogo.Dir1->currentIndex()), raiz, Espera_Maxima_ms);
        } else {
            F_RestaurarCopia::Ao_Ler_Copia = [&](const QString &) { QVERIFY(QDir(escolhida).removeRecursively()); };
        }
        dialogos->responde(Deixa_Correr(esperas));
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);

        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("A pasta de origem não existe mais"),
                 qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].detalhe, escolhida);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(dialogo.Dir1->currentIndex()), raiz, Espera_Maxima_ms);
        // The tree now stands on the folder above while the dialog still answers with the folder
        // chosen: the two are separate, and a tree move caused by a removal must not change the
        // origin.
        QCOMPARE(dialogo.Pasta_Origem(), escolhida);
    }

    // From the main window, over the open declaration, which the copy
    // replaces: the registered dialog, and no declaration open afterwards.
    void the_command_replacing_the_open_declaration_reopens_none()
    {
        Dialogos_Copia::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        // Stores the fixture declaration again, as init deleted it. The copy in the folder was
        // made from the same fixture, so restoring it meets a stored declaration and brings up the
        // question answered with vbYes below.
        padaria = Declaracao_Fixture();
        User_Types_Public::Limpa_Registros_Correntes();
        VarPublica::Ultima_Pasta = 0;
        MDIKova janela;
        janela.Form_Load();
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela, Espera_Maxima_ms));
        // Makes the stored declaration the current one and shows it, so that the command starts
        // with a declaration open.
        Banco::Carrega_Declaracao_Por_Id(padaria);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = "Edicao";

        // Replies are used in the order the windows appear: this one for the restore dialog, the
        // next for the progress window that its cmdOk_Click opens from within. Any other window is
        // rejected, and the list of names shown then fails the test instead of a null pointer
        // being used.
        dialogos->responde([this](QDialog *d) {
            auto *dialogo = qobject_cast<frmUtil_Restaurar *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            dialogo->Define_Pasta(origem->path());
            dialogo->grdGeraBkp_Restaura->selectionModel()->select(
                dialogo->lista->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            dialogo->cmdOk_Click();
            return int(QDialog::Rejected);
        });
        dialogos->responde(Deixa_Correr(esperas));
        respostas->responde(MessageService::vbYes);
        Comandos::Recupera_Seguranca();
        Confere_Esperas(esperas);

        QCOMPARE(dialogos->mostrados, (QStringList{"frmUtil_Restaurar", "frmUtil_Conf_Backup_Restaura"}));
        QVERIFY(respostas->pedidos[0].texto.startsWith("Já existe uma declaração armazenada"));
        // The old key finds nothing while the table holds one row: the copy came back under
        // another key, so the declaration that was open no longer exists, and a current key of 0
        // means none is open.
        QCOMPARE(Conta(QString("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = %1").arg(padaria)), 0);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);
    }
};

// Supplies main and runs the private slots as tests. The .moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(tst_frmUtil_Restaurar)
#include "tst_frmUtil_Restaurar.moc"
