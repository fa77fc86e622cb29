#include "Copia_Teste.h"
#include "Execucao_Copia_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "backup/widgets/Dialogos_Copia.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Conf_Backup_Restaura.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Escolha_Pasta.h"
#include "platform/ProgramFiles.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>
#include <memory>
#include <utility>

using namespace Copia_Teste;
using namespace Execucao_Copia_Teste;

namespace {

// Every file and folder under the folder, hidden ones included, by its path
// from there.
QStringList Conteudo(const QString &pasta)
{
    QStringList itens;
    QDirIterator i(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
    while (i.hasNext())
        itens << QDir(pasta).relativeFilePath(i.next());
    itens.sort();
    return itens;
}

// Where in the run the destination goes.
enum class Momento {
    Antes_Da_Execucao,  // after Ok, before the progress window's first step
    Na_Composicao,      // while the copy is composed
    Antes_De_Por,       // the file written and named, before it is put in place
    Posta_No_Lugar,     // the file put in place, before it is read back
    Na_Releitura,       // the copy opened again by its path, not yet read
    Antes_Do_Sucesso,   // read back whole, success not yet said
};

// How another program takes the destination away.
enum class Mudanca {
    Removida,
    Renomeada,          // to "R", beside it
    Trocada_Por_Arquivo,
    Copia_Trocada,      // the copy unlinked and a file of someone else made at its path
};

const QString Nome_Copia_Alfa = QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI.DBK");
// The declarations as the message that ends a run names them.
const QString Linha_Alfa = QStringLiteral("Alfa Comercio Ltda (CNPJ 11.222.333/0001-81, 2010, Original)");
const QString Linha_Beta = QStringLiteral("Beta Industria Ltda (CNPJ 22.333.444/0001-55, 2010, Original)");
const QString Linha_Gama = QStringLiteral("Gama Servicos Ltda (CNPJ 33.444.555/0001-66, 2010, Original)");
const QByteArray Arquivo_Do_Usuario = QByteArrayLiteral("arquivo do usu\xc3\xa1rio\r\n");

// Makes a file of someone else at the path of a file just unlinked, with the
// unlinked file's inode number where the file system gives it again (as ext4
// gives the lowest free number of the folder's group): files are made beside
// it until one has that number, and the others removed.
void Faz_Arquivo_No_Lugar(const QString &caminho, ino_t no)
{
    const QString pasta = QFileInfo(caminho).path();
    QStringList feitos;
    QString achado;
    for (int n = 0; n < 256 && achado.isEmpty(); ++n) {
        const QString novo = pasta + QString("/novo-%1").arg(n);
        QFile f(novo);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(Arquivo_Do_Usuario) == Arquivo_Do_Usuario.size());
        f.close();
        struct stat dados;
        QVERIFY(::lstat(QFile::encodeName(novo).constData(), &dados) == 0);
        (dados.st_ino == no ? achado : feitos.emplaceBack()) = novo;
    }
    if (achado.isEmpty())
        achado = feitos.takeLast();
    QVERIFY(QFile::rename(achado, caminho));
    for (const QString &f : feitos)
        QVERIFY(QFile::remove(f));
}

}

Q_DECLARE_METATYPE(Momento)
Q_DECLARE_METATYPE(Mudanca)

class tst_frmUtil_Backup : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<QTemporaryDir> destino;
    Esperas esperas;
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

    // Shows the dialog and chooses the declaration's row by a click.
    void mostraEClica(frmUtil_Backup &dialogo, int chave)
    {
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        QTableView *grade = dialogo.grdGERABKP_RESTAURA;
        const QModelIndex linha = dialogo.lista->index(linhaDe(dialogo, chave), 0);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(linha).center());
        QVERIFY(dialogo.cmdOk->isEnabled());
    }

    // The dialog on the folder B, beside C, of the test's folder, with the
    // first declaration clicked.
    void abreEmB(frmUtil_Backup &dialogo)
    {
        const QString escolhida = destino->path() + "/B";
        QVERIFY(QDir().mkdir(escolhida) && QDir().mkdir(destino->path() + "/C"));
        dialogo.Define_Pasta(escolhida);
        mostraEClica(dialogo, alfa);
    }

    // The last message says the destination gone, naming it.
    void confereAusente(const QString &escolhida) const
    {
        QVERIFY2(respostas->pedidos.last().texto.startsWith("A pasta de destino não existe mais"),
                 qPrintable(respostas->pedidos.last().texto));
        QCOMPARE(respostas->pedidos.last().detalhe, escolhida);
    }

    // The user clicks the folder's row, scrolled into sight.
    static void clicaPasta(QTreeView *arvore, const QString &pasta)
    {
        const QModelIndex linha = qobject_cast<QFileSystemModel *>(arvore->model())->index(pasta);
        QVERIFY2(linha.isValid(), qPrintable(pasta));
        arvore->scrollTo(linha);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualRect(linha).center());
    }

    // The folders the tree lists in the folder.
    static QStringList listadas(const QFileSystemModel *pastas, const QString &pasta)
    {
        const QModelIndex pai = pastas->index(pasta);
        QStringList nomes;
        for (int linha = 0; linha < pastas->rowCount(pai); ++linha)
            nomes << pastas->fileName(pastas->index(linha, 0, pai));
        return nomes;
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
        esperas = Esperas();
        Prepara_Variaveis();
        alfa = Declaracao_Teste::Insere({"No_Nome_Empresarial=Alfa Comercio Ltda"});
        beta = Declaracao_Teste::Insere({"No_Nome_Empresarial=Beta Industria Ltda", "Nu_CNPJ=22333444000155"});
        QVERIFY(alfa > 0 && beta > 0);
    }

    void cleanup()
    {
        ProgramFiles::PendingFile::aoNomear = nullptr;
        F_GravarCopia::Ao_Reler_Copia = nullptr;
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
        dialogos->responde(Deixa_Correr(esperas));
        dialogo.cmdOk_Click();
        Confere_Esperas(esperas);
        QCOMPARE(dialogos->mostrados, QStringList{"frmUtil_Conf_Backup_Restaura"});
        QCOMPARE(copias("22333444"), QStringList{"22333444000155-KOVA-2011-2010-ORIGI.DBK"});
        QVERIFY(!QFileInfo::exists(destino->path() + "/11222333"));
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
    }

    // The progress window closes at the end of its run, and the dialog under
    // it is active again when the user stayed in the program; when the user
    // moved to another program while the copy was written, no window of the
    // program takes the activation back.
    void the_dialog_takes_the_activation_back_only_when_the_program_held_it_data()
    {
        Linhas_Saida_Do_Programa();
    }

    void the_dialog_takes_the_activation_back_only_when_the_program_held_it()
    {
        QFETCH(bool, saiu);
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(destino->path());
        FAZ(mostraEClica(dialogo, alfa));
        QVERIFY(QTest::qWaitForWindowActive(&dialogo, Espera_Maxima_ms));
        bool saida = true;
        F_GravarCopia::Ao_Reler_Copia = [&](const QString &) { Sai_Se(saiu, saida); };
        dialogos->responde(Roda_No_Proprio_Laco);
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        QVERIFY(saida);
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        FAZ(Confere_Ativacao(&dialogo, saiu));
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
    // abandons it; the second is copied, and the run ends naming both.
    void esc_abandons_only_the_declaration_in_progress()
    {
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(destino->path());
        seleciona(dialogo, alfa);
        seleciona(dialogo, beta);
        dialogos->responde([this](QDialog *d) {
            auto *barra = d->findChild<QProgressBar *>("ProgressBar1");
            bool enviado = false;
            QObject::connect(barra, &QProgressBar::valueChanged, d, [d, &enviado](int valor) {
                if (valor == 3 && !enviado) {
                    enviado = true;
                    QCoreApplication::postEvent(d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                }
            });
            return Deixa_Correr(esperas)(d);
        });
        dialogo.cmdOk_Click();
        Confere_Esperas(esperas);
        QCOMPARE(respostas->textos(),
                 (QStringList{"Gravação da cópia de segurança atual cancelada.",
                              "Declaração copiada com sucesso:\r\n" + Linha_Beta + "\r\n\r\nNão foi copiada a "
                              "declaração:\r\n" + Linha_Alfa}));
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
            return Deixa_Correr(esperas)(d);
        });
        dialogo.cmdOk_Click();
        Confere_Esperas(esperas);

        QVERIFY(!QFileInfo::exists(escolhida));
        QCOMPARE(QDir(vizinha).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("A pasta de destino não existe mais"),
                 qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].detalhe, escolhida);
        QCOMPARE(dialogo.Pasta_Destino(), vizinha);
    }

    void a_destination_removed_is_said_gone_and_nothing_is_written_elsewhere_data()
    {
        QTest::addColumn<Momento>("momento");
        QTest::addColumn<Mudanca>("mudanca");
        QTest::addColumn<QStringList>("restam");
        const QStringList soVizinha{"C"}, renomeada{"C", "R", "R/11222333"}, arquivo{"B", "C"};
        QTest::newRow("after Ok, before the run starts")
            << Momento::Antes_Da_Execucao << Mudanca::Removida << soVizinha;
        QTest::newRow("while the copy is composed") << Momento::Na_Composicao << Mudanca::Removida << soVizinha;
        QTest::newRow("written, before it is put in place") << Momento::Antes_De_Por << Mudanca::Removida << soVizinha;
        QTest::newRow("written, before it is put in place, made a file")
            << Momento::Antes_De_Por << Mudanca::Trocada_Por_Arquivo << arquivo;
        QTest::newRow("put in place, not yet read back") << Momento::Posta_No_Lugar << Mudanca::Removida << soVizinha;
        QTest::newRow("put in place, not yet read back, renamed")
            << Momento::Posta_No_Lugar << Mudanca::Renomeada << renomeada;
        QTest::newRow("being read back") << Momento::Na_Releitura << Mudanca::Removida << soVizinha;
        QTest::newRow("being read back, renamed") << Momento::Na_Releitura << Mudanca::Renomeada << renomeada;
        QTest::newRow("being read back, made a file")
            << Momento::Na_Releitura << Mudanca::Trocada_Por_Arquivo << arquivo;
        QTest::newRow("read back, before success is said") << Momento::Antes_Do_Sucesso << Mudanca::Removida
                                                           << soVizinha;
        QTest::newRow("read back, before success is said, renamed")
            << Momento::Antes_Do_Sucesso << Mudanca::Renomeada << renomeada;
        QTest::newRow("put in place, the copy unlinked and a file made at its path")
            << Momento::Posta_No_Lugar << Mudanca::Copia_Trocada
            << QStringList{"B", "B/11222333", "B/11222333/" + Nome_Copia_Alfa, "C"};
    }

    // The destination removed, renamed or made a file at a moment from Ok on,
    // or the copy at its path swapped for a file of someone else, and the
    // dialog moved meanwhile to the folder above: the folder chosen at Ok is
    // said gone, once, naming it; no success is said; the dialog stays open;
    // nothing is written beside it or above it, no file of the run is left
    // anywhere (the folder renamed keeps only the CNPJ folder the run made in
    // it), and the file of someone else is left as it was.
    void a_destination_removed_is_said_gone_and_nothing_is_written_elsewhere()
    {
        QFETCH(Momento, momento);
        QFETCH(Mudanca, mudanca);
        QFETCH(QStringList, restam);
        const QString raiz = destino->path(), escolhida = raiz + "/B";
        frmUtil_Backup dialogo;
        FAZ(abreEmB(dialogo));
        bool removida = false;
        const auto remove = [&] {
            if (std::exchange(removida, true))
                return;
            if (mudanca == Mudanca::Renomeada) {
                QVERIFY(QDir().rename(escolhida, raiz + "/R"));
            } else if (mudanca == Mudanca::Copia_Trocada) {
                const QString copia = escolhida + "/11222333/" + Nome_Copia_Alfa;
                struct stat dados;
                QVERIFY(::lstat(QFile::encodeName(copia).constData(), &dados) == 0);
                QVERIFY(QFile::remove(copia));
                Faz_Arquivo_No_Lugar(copia, dados.st_ino);
            } else {
                QVERIFY(QDir(escolhida).removeRecursively());
                QFile arquivo(escolhida);
                if (mudanca == Mudanca::Trocada_Por_Arquivo)
                    QVERIFY(arquivo.open(QIODevice::WriteOnly));
            }
            dialogo.Define_Pasta(raiz);
        };
        dialogos->responde([&](QDialog *d) {
            auto *barra = d->findChild<QProgressBar *>("ProgressBar1");
            int maior = 0;
            switch (momento) {
            case Momento::Antes_Da_Execucao:
                remove();
                break;
            case Momento::Na_Composicao:
                QObject::connect(barra, &QProgressBar::valueChanged, d, [&](int valor) {
                    if (valor == 3)
                        remove();
                });
                break;
            case Momento::Antes_De_Por:
                ProgramFiles::PendingFile::aoNomear = [&](const QString &) { remove(); };
                break;
            case Momento::Posta_No_Lugar:
                // The bar goes past 15 while the copy is composed, and is back
                // at it once the file is in place.
                QObject::connect(barra, &QProgressBar::valueChanged, d, [&](int valor) {
                    if (valor == 15 && maior > 15)
                        remove();
                    maior = std::max(maior, valor);
                });
                break;
            case Momento::Na_Releitura:
                F_GravarCopia::Ao_Reler_Copia = [&](const QString &) { remove(); };
                break;
            case Momento::Antes_Do_Sucesso:
                QObject::connect(barra, &QProgressBar::valueChanged, d, [&](int valor) {
                    if (valor == 100)
                        remove();
                });
                break;
            }
            return Deixa_Correr(esperas)(d);
        });
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);

        QVERIFY(removida);
        QCOMPARE(respostas->pedidos.size(), 1);
        FAZ(confereAusente(escolhida));
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Conteudo(raiz), restam);
        if (mudanca == Mudanca::Copia_Trocada)
            QCOMPARE(Le(escolhida + "/11222333/" + Nome_Copia_Alfa), Arquivo_Do_Usuario);
    }

    void a_file_at_the_copy_s_name_is_replaced_only_on_yes_data()
    {
        QTest::addColumn<bool>("naGravacao");
        QTest::addColumn<bool>("eCopia");
        QTest::addColumn<int>("resposta");
        QTest::newRow("made while the copy is written, No") << true << false << int(MessageService::vbNo);
        QTest::newRow("made while the copy is written, Yes") << true << false << int(MessageService::vbYes);
        QTest::newRow("made while the copy is written, Cancelar") << true << false << int(MessageService::vbCancel);
        QTest::newRow("a copy of it made while the copy is written, No") << true << true << int(MessageService::vbNo);
        QTest::newRow("a copy of it there at Ok, Cancelar") << false << true << int(MessageService::vbCancel);
    }

    // Three declarations chosen, and a file at the second one's copy name:
    // there at Ok, or made by another program while the copy is written (once
    // the copy's file is written, before it is put in place). The user is
    // asked, as of a copy of the declaration only when it is one; Yes puts
    // the copy there; No keeps the file byte for byte, leaves no file of the
    // run and copies the third; Cancelar keeps the file and copies nothing
    // more. The dialog stays open, and the run ends naming what was copied
    // and what was not.
    void a_file_at_the_copy_s_name_is_replaced_only_on_yes()
    {
        QFETCH(bool, naGravacao);
        QFETCH(bool, eCopia);
        QFETCH(int, resposta);
        const int gama = Declaracao_Teste::Insere({"No_Nome_Empresarial=Gama Servicos Ltda", "Nu_CNPJ=33444555000166"});
        const QString pastaCnpj = destino->path() + "/B/11222333", caminho = pastaCnpj + "/" + Nome_Copia_Alfa;
        const QByteArray doUsuario = eCopia ? F_GravarCopia::Monta_Copia(alfa) : Arquivo_Do_Usuario;
        const auto poe = [&] {
            QVERIFY(QDir().mkpath(pastaCnpj));
            QFile arquivo(caminho);
            QVERIFY(arquivo.open(QIODevice::NewOnly) && arquivo.write(doUsuario) == doUsuario.size());
        };
        frmUtil_Backup dialogo;
        QVERIFY(QDir().mkdir(destino->path() + "/B"));
        dialogo.Define_Pasta(destino->path() + "/B");
        FAZ(mostraEClica(dialogo, beta));
        seleciona(dialogo, alfa);
        seleciona(dialogo, gama);
        bool posto = false;
        if (naGravacao)
            ProgramFiles::PendingFile::aoNomear = [&](const QString &nome) {
                if (nome.contains("/11222333/") && !std::exchange(posto, true))
                    poe();
            };
        else
            FAZ(poe());
        respostas->responde(resposta);
        dialogos->responde(Deixa_Correr(esperas));
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);

        QVERIFY(!respostas->pedidos.isEmpty());
        const MessageService::Pedido pergunta = respostas->pedidos.first();
        QCOMPARE(pergunta.botoes(), MessageService::vbYesNoCancel);
        if (eCopia) {
            QVERIFY2(pergunta.texto.startsWith("Já existe na pasta de destino uma cópia"), qPrintable(pergunta.texto));
        } else {
            QVERIFY2(pergunta.texto.startsWith("Já existe na pasta de destino um arquivo com o nome da cópia"),
                     qPrintable(pergunta.texto));
            QVERIFY2(pergunta.texto.contains(caminho), qPrintable(pergunta.texto));
        }
        QVERIFY(dialogo.isVisible());
        QCOMPARE(Conteudo(pastaCnpj), QStringList{Nome_Copia_Alfa});
        QCOMPARE(copias("B/22333444").size(), 1);
        if (resposta == MessageService::vbYes) {
            QVERIFY(Le(caminho).startsWith("00KOVA2011COPSEG01"));
            QVERIFY(Le(caminho) != doUsuario);
            QCOMPARE(copias("B/33444555").size(), 1);
            QCOMPARE(respostas->textos().mid(1), QStringList{"Declarações copiadas com sucesso."});
            return;
        }
        QCOMPARE(Le(caminho), doUsuario);
        if (resposta == MessageService::vbNo) {
            QCOMPARE(copias("B/33444555").size(), 1);
            QCOMPARE(respostas->textos().mid(1),
                     QStringList{"Declarações copiadas com sucesso:\r\n" + Linha_Beta + "\r\n" + Linha_Gama
                                 + "\r\n\r\nNão foi copiada a declaração:\r\n" + Linha_Alfa});
        } else {
            QVERIFY(!QFileInfo::exists(destino->path() + "/B/33444555"));
            QCOMPARE(respostas->textos().mid(1),
                     QStringList{"Declaração copiada com sucesso:\r\n" + Linha_Beta
                                 + "\r\n\r\nNão foram copiadas as declarações:\r\n" + Linha_Alfa + "\r\n"
                                 + Linha_Gama});
        }
    }

    // The destination the user chose removed by another program before Ok:
    // the tree moves its highlight to the folder above, which is no pick.
    // Ok, and Ok again (Enter from the grid presses the default button), say
    // the folder chosen is gone, naming it, and write nothing; once the user
    // picks the highlighted folder by a click, the copy is written there.
    void a_destination_removed_before_ok_is_not_swapped_for_the_folder_above()
    {
        const QString raiz = destino->path(), escolhida = raiz + "/B";
        frmUtil_Backup dialogo;
        FAZ(abreEmB(dialogo));
        QTreeView *arvore = dialogo.Dir1;
        auto *pastas = qobject_cast<QFileSystemModel *>(arvore->model());
        QTRY_VERIFY_WITH_TIMEOUT(pastas->filePath(arvore->currentIndex()) == escolhida
                                     && arvore->viewport()->rect().contains(arvore->visualRect(arvore->currentIndex())),
                                 Espera_Maxima_ms);
        clicaPasta(arvore, escolhida);
        QCOMPARE(dialogo.Pasta_Destino(), escolhida);

        QVERIFY(QDir(escolhida).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(arvore->currentIndex()), raiz, Espera_Maxima_ms);
        QCOMPARE(dialogo.Pasta_Destino(), escolhida);
        QVERIFY(dialogo.cmdOk->isDefault());
        for (int vez = 1; vez <= 2; ++vez) {
            dialogos->responde(Deixa_Correr(esperas));
            if (vez == 1) {
                QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
            } else {
                dialogo.grdGERABKP_RESTAURA->setFocus();
                QTest::keyClick(dialogo.grdGERABKP_RESTAURA, Qt::Key_Return);
            }
            Confere_Esperas(esperas);
            QCOMPARE(respostas->pedidos.size(), vez);
            FAZ(confereAusente(escolhida));
            QCOMPARE(Conteudo(raiz), QStringList{"C"});
        }

        clicaPasta(arvore, raiz);
        QCOMPARE(dialogo.Pasta_Destino(), raiz);
        dialogos->responde(Deixa_Correr(esperas));
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);
        QCOMPARE(respostas->textos().last(), QString("Declaração copiada com sucesso."));
        QCOMPARE(Conteudo(raiz), (QStringList{"11222333", "11222333/11222333000181-KOVA-2011-2010-ORIGI.DBK", "C"}));
    }

    // While a copy runs, a folder made beside the dialog's folder and removed,
    // and the dialog's folder itself removed and made again before the copy
    // is written; right after the run, a burst of folders made beside it: the
    // copy goes where it was chosen, said once, the dialog keeps its folder,
    // and the tree stays where the user left it (its folder current, scrolled
    // out of sight by the user).
    void the_tree_keeps_its_place_while_and_after_a_copy_runs()
    {
        // Folders listed above the dialog's folder, enough to scroll it out of sight.
        const QString raiz = destino->path(), escolhida = raiz + "/B";
        QStringList feitas;
        for (int n = 0; n < 40; ++n) {
            feitas << QString("A%1").arg(n, 2, 10, QChar('0'));
            QVERIFY(QDir().mkdir(raiz + "/" + feitas.last()));
        }
        feitas << "B";
        QVERIFY(QDir().mkdir(escolhida));
        frmUtil_Backup dialogo;
        dialogo.Define_Pasta(escolhida);
        mostraEClica(dialogo, alfa);
        if (QTest::currentTestFailed())
            return;
        QTreeView *arvore = dialogo.Dir1;
        auto *pastas = qobject_cast<QFileSystemModel *>(arvore->model());
        QVERIFY(pastas);
        QTRY_COMPARE_WITH_TIMEOUT(pastas->filePath(arvore->currentIndex()), escolhida, Espera_Maxima_ms);
        // Listed and sorted: the folders above it stand above it.
        QTRY_COMPARE_WITH_TIMEOUT(listadas(pastas, raiz), feitas, Espera_Maxima_ms);
        // The user clicks the folder, then scrolls the tree to its top.
        arvore->scrollTo(arvore->currentIndex());
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualRect(arvore->currentIndex()).center());
        QTest::mouseClick(arvore->verticalScrollBar(), Qt::LeftButton, {}, QPoint(2, 2));
        arvore->verticalScrollBar()->setValue(0);
        QVERIFY2(!arvore->viewport()->rect().intersects(arvore->visualRect(arvore->currentIndex())),
                 "the tree is too short to scroll its folder out of sight");
        const auto noLugar = [&] {
            return pastas->filePath(arvore->currentIndex()) == escolhida && arvore->verticalScrollBar()->value() == 0;
        };

        bool feito = false;
        dialogos->responde([&](QDialog *d) {
            QObject::connect(d->findChild<QProgressBar *>("ProgressBar1"), &QProgressBar::valueChanged, d,
                             [&](int valor) {
                                 if (valor != 3 || std::exchange(feito, true))
                                     return;
                                 QDir().mkdir(raiz + "/A");
                                 esperas("the tree listed the folder made",
                                         [&] { return listadas(pastas, raiz).contains("A"); });
                                 QDir(raiz + "/A").removeRecursively();
                                 esperas("the tree dropped the folder removed",
                                         [&] { return !listadas(pastas, raiz).contains("A"); });
                                 QDir(escolhida).removeRecursively();
                                 esperas("the tree dropped the dialog's folder",
                                         [&] { return !listadas(pastas, raiz).contains("B"); });
                                 QDir().mkdir(escolhida);
                                 esperas("the tree listed the dialog's folder again",
                                         [&] { return listadas(pastas, raiz).contains("B"); });
                             });
            return Deixa_Correr(esperas)(d);
        });
        QTest::mouseClick(dialogo.cmdOk, Qt::LeftButton);
        Confere_Esperas(esperas);
        QVERIFY(feito);
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        QCOMPARE(Arquivos(escolhida + "/11222333"), QStringList{"11222333000181-KOVA-2011-2010-ORIGI.DBK"});
        QCOMPARE(dialogo.Pasta_Destino(), escolhida);
        QTRY_VERIFY_WITH_TIMEOUT(pastas->filePath(arvore->currentIndex()) == escolhida, Espera_Maxima_ms);
        QVERIFY(noLugar());

        for (int n = 0; n < 30; ++n) {
            feitas << QString("S%1").arg(n, 2, 10, QChar('0'));
            QVERIFY(QDir().mkdir(raiz + "/" + feitas.last()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(listadas(pastas, raiz).size() == feitas.size(), Espera_Maxima_ms);
        // What the listing scheduled runs from the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(noLugar());
        QCOMPARE(dialogo.Pasta_Destino(), escolhida);
        QCOMPARE(respostas->pedidos.size(), 1);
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
        dialogos->responde(Deixa_Correr(esperas));
        Comandos::Copia_Seguranca();
        Confere_Esperas(esperas);

        QCOMPARE(dialogos->mostrados, (QStringList{"frmUtil_Backup", "frmUtil_Conf_Backup_Restaura"}));
        QCOMPARE(copias("22333444").size(), 1);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, alfa);
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
    }
};

QTEST_MAIN(tst_frmUtil_Backup)
#include "tst_frmUtil_Backup.moc"
