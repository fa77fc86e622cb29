#include "Copia_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "backup/widgets/Dialogos_Copia.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Conf_Backup_Restaura.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Copia_Teste;

namespace {

// Shows the progress window and lets its run go to the end.
DialogosRoteirizados::Roteiro Deixa_Correr()
{
    return [](QDialog *d) {
        d->show();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), Espera_Maxima_ms); }();
        return d->result();
    };
}

}

class tst_frmUtil_Backup : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<QTemporaryDir> destino;
    int alfa = 0, beta = 0;

    QStringList copias(const QString &raiz) const { return Arquivos(destino->path() + "/" + raiz); }

    int linhaDe(frmUtil_Backup &dialogo, int chave) const
    {
        for (int linha = 0; linha < dialogo.lista->rowCount(); ++linha)
            if (dialogo.lista->Chave(linha) == chave)
                return linha;
        return -1;
    }

    void seleciona(frmUtil_Backup &dialogo, int chave)
    {
        dialogo.grdGERABKP_RESTAURA->selectionModel()->select(
            dialogo.lista->index(linhaDe(dialogo, chave), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        destino = std::make_unique<QTemporaryDir>();
        Prepara_Variaveis();
        alfa = Declaracao_Teste::Insere({"No_Nome_Empresarial=Alfa Comercio Ltda"});
        beta = Declaracao_Teste::Insere({"No_Nome_Empresarial=Beta Industria Ltda", "Nu_CNPJ=22333444000155"});
        QVERIFY(alfa > 0 && beta > 0);
    }

    void cleanup()
    {
        dialogos.reset();
        respostas.reset();
        destino.reset();
        programa.reset();
        User_Types_Public::Limpa_Registros_Correntes();
    }

    void the_dialog_at_load()
    {
        frmUtil_Backup dialogo;
        QCOMPARE(dialogo.Pasta_Destino(), VarPublica::Pasta_Aplicativo);
        QCOMPARE(dialogo.lista->rowCount(), 2);
        QVERIFY(dialogo.cmdTodas->isEnabled());
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.cmdCancelar->isDefault());
    }

    // The folder tree opens at the program's folder, selected and in sight,
    // however long the background listing of the folders above it takes.
    void the_folder_tree_shows_its_folder()
    {
        frmUtil_Backup dialogo;
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        auto *pastas = qobject_cast<QFileSystemModel *>(dialogo.Dir1->model());
        QVERIFY(pastas);
        QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(dialogo.Dir1->currentIndex()), VarPublica::Pasta_Aplicativo, Espera_Maxima_ms);
        QVERIFY(dialogo.Dir1->selectionModel()->isSelected(dialogo.Dir1->currentIndex()));
        QTRY_VERIFY_WITH_TIMEOUT(dialogo.Dir1->viewport()->rect().contains(dialogo.Dir1->visualRect(dialogo.Dir1->currentIndex())), Espera_Maxima_ms);
    }

    // Ok with a current row and no row selected copies the current row.
    void ok_without_a_selection_copies_the_current_row()
    {
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(destino->path());
        QCOMPARE(dialogo.Pasta_Destino(), destino->path());
        dialogo.grdGERABKP_RESTAURA->selectionModel()->setCurrentIndex(dialogo.lista->index(linhaDe(dialogo, beta), 0),
                                                                      QItemSelectionModel::NoUpdate);
        QVERIFY(!dialogo.grdGERABKP_RESTAURA->selectionModel()->hasSelection());
        dialogos->responde(Deixa_Correr());
        dialogo.cmdOk_Click();
        QCOMPARE(dialogos->mostrados, QStringList{"frmUtil_Conf_Backup_Restaura"});
        QCOMPARE(copias("22333444"), QStringList{"22333444000155-KOVA-2011-2010-ORIGI.DBK"});
        QVERIFY(!QFileInfo::exists(destino->path() + "/11222333"));
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
    }

    void todas_twice_leaves_no_selection()
    {
        frmUtil_Backup dialogo;
        dialogo.cmdTodas->click();
        QCOMPARE(dialogo.grdGERABKP_RESTAURA->selectionModel()->selectedRows().size(), 2);
        QVERIFY(dialogo.cmdOk->isEnabled() && dialogo.cmdOk->isDefault());
        dialogo.cmdTodas->click();
        QVERIFY(!dialogo.grdGERABKP_RESTAURA->selectionModel()->hasSelection());
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.cmdCancelar->isDefault());
    }

    // Esc in the progress window while the first declaration is composed
    // abandons it; the second is copied.
    void esc_abandons_only_the_declaration_in_progress()
    {
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(destino->path());
        seleciona(dialogo, alfa);
        seleciona(dialogo, beta);
        dialogos->responde([](QDialog *d) {
            auto *barra = d->findChild<QProgressBar *>("ProgressBar1");
            bool enviado = false;
            QObject::connect(barra, &QProgressBar::valueChanged, d, [d, &enviado](int valor) {
                if (valor == 3 && !enviado) {
                    enviado = true;
                    QCoreApplication::postEvent(d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                }
            });
            d->show();
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), Espera_Maxima_ms); }();
            return d->result();
        });
        dialogo.cmdOk_Click();
        QCOMPARE(respostas->textos(),
                 (QStringList{"Gravação da cópia de segurança atual cancelada.", "Declaração copiada com sucesso."}));
        QVERIFY(!QFileInfo::exists(destino->path() + "/11222333"));
        QCOMPARE(copias("22333444").size(), 1);
        QVERIFY(dialogo.isVisible() || dialogo.result() != QDialog::Accepted);
    }

    // The destination removed while the copies are written, and the tree gone
    // to its neighbour meanwhile, as it follows a removed folder: no copy
    // lands in the neighbour, the failure names the folder gone, once, and
    // the dialog stands where the tree went.
    void a_destination_removed_during_the_run()
    {
        const int gama = Declaracao_Teste::Insere({"No_Nome_Empresarial=Gama Servicos Ltda", "Nu_CNPJ=33444555000166"});
        const QString escolhida = destino->path() + "/B", vizinha = destino->path() + "/C";
        QVERIFY(QDir().mkdir(escolhida) && QDir().mkdir(vizinha));
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(escolhida);
        for (int chave : {alfa, beta, gama})
            seleciona(dialogo, chave);
        dialogos->responde([&](QDialog *d) {
            auto *barra = d->findChild<QProgressBar *>("ProgressBar1");
            bool feito = false;
            QObject::connect(barra, &QProgressBar::valueChanged, d, [&, d](int valor) {
                if (valor != 3 || feito)
                    return;
                feito = true;
                // Runs where the copy next gives the window the turn.
                QTimer::singleShot(0, d, [&] {
                    QDir(escolhida).removeRecursively();
                    dialogo.Define_Pasta(vizinha);
                });
            });
            d->show();
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), Espera_Maxima_ms); }();
            return d->result();
        });
        dialogo.cmdOk_Click();

        QVERIFY(!QFileInfo::exists(escolhida));
        QCOMPARE(QDir(vizinha).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("A pasta de destino não existe mais"),
                 qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].detalhe, escolhida);
        QCOMPARE(dialogo.Pasta_Destino(), vizinha);
    }

    // The main window's command shows the registered dialog between saving and
    // restoring the open records: the open declaration comes back.
    void the_command_shows_the_dialog_and_reopens_the_declaration()
    {
        Dialogos_Copia::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        User_Types_Public::Limpa_Registros_Correntes();
        VarPublica::Ultima_Pasta = 0;
        MDIKova janela;
        janela.Form_Load();
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela, Espera_Maxima_ms));
        Banco::Carrega_Declaracao_Por_Id(alfa);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = "Edicao";

        dialogos->responde([this](QDialog *d) {
            auto *dialogo = qobject_cast<frmUtil_Backup *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            dialogo->Define_Pasta(destino->path());
            seleciona(*dialogo, beta);
            dialogo->cmdOk_Click();
            return int(QDialog::Rejected);
        });
        dialogos->responde(Deixa_Correr());
        Comandos::Copia_Seguranca();

        QCOMPARE(dialogos->mostrados, (QStringList{"frmUtil_Backup", "frmUtil_Conf_Backup_Restaura"}));
        QCOMPARE(copias("22333444").size(), 1);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, alfa);
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
    }
};

QTEST_MAIN(tst_frmUtil_Backup)
#include "tst_frmUtil_Backup.moc"
