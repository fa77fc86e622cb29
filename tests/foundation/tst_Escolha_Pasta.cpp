// The folder trees of the backup, restore and import dialogs, used with the
// mouse while the folders are still being read in the background and change
// beside the chosen one: a click chooses the folder under the pointer, the
// highlight and what the dialog shows stay together, and nothing moves after
// the user has acted in the tree. Their unit list, over mount tables of the
// test's own.
#include "../backup/Copia_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"

#include "backup/F_GravarCopia.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "foundation/widgets/Escolha_Pasta.h"
#include "import/widgets/frmImportar.h"
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"
#include "platform/MountTable.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString Copia = QStringLiteral("11222333/11222333000181-KOVA-2011-2010-ORIGI.DBK");

// One of the three dialogs, with what it shows of the folder it works on.
struct Dialogo_Com_Arvore
{
    std::unique_ptr<QDialog> janela;
    QTreeView *arvore = nullptr;
    Escolha_Pasta *escolha = nullptr;
    std::function<void(const QString &)> escolhe;
    // The folder whose content the dialog shows: the destination of the
    // backup, the folder of the copies listed, the folder of the files listed.
    std::function<QString()> pasta;
    // The folder the dialog holds, whatever it lists.
    std::function<QString()> pastaDialogo;
};

Dialogo_Com_Arvore Abre(const QString &tipo, const QString &raiz)
{
    Dialogo_Com_Arvore d;
    if (tipo == u"backup") {
        auto *backup = new frmUtil_Backup;
        d.janela.reset(backup);
        d.arvore = backup->Dir1;
        d.escolhe = [backup](const QString &p) { backup->Define_Pasta(p); };
        d.pasta = [backup] { return backup->Pasta_Destino(); };
        d.pastaDialogo = d.pasta;
    } else if (tipo == u"restore") {
        auto *restaurar = new frmUtil_Restaurar;
        d.janela.reset(restaurar);
        d.arvore = restaurar->Dir1;
        d.escolhe = [restaurar](const QString &p) { restaurar->Define_Pasta(p); };
        d.pasta = [restaurar]() -> QString {
            if (restaurar->Copias().size() != 1)
                return QStringLiteral("%1 copies listed").arg(restaurar->Copias().size());
            return QFileInfo(restaurar->Copias().first().arquivo).dir().absolutePath().section(u'/', 0, -2);
        };
        d.pastaDialogo = [restaurar] { return restaurar->Pasta_Origem(); };
    } else {
        auto *importar = new frmImportar;
        d.janela.reset(importar);
        d.arvore = importar->DirDiretorio;
        d.escolhe = [importar](const QString &p) { importar->Muda_Pasta(p); };
        d.pasta = [importar, raiz]() -> QString {
            if (importar->lstArquivos->count() != 1)
                return QStringLiteral("%1 files listed").arg(importar->lstArquivos->count());
            return raiz + u'/' + QFileInfo(importar->lstArquivos->item(0)->text()).completeBaseName();
        };
        d.pastaDialogo = [importar] { return importar->Pasta_Origem(); };
    }
    d.escolha = d.janela->findChild<Escolha_Pasta *>();
    return d;
}

// The column "tipo" of a test done in each of the three dialogs, a row each.
void Os_Tres_Dialogos()
{
    QTest::addColumn<QString>("tipo");
    for (const char *tipo : {"backup", "restore", "import"})
        QTest::newRow(tipo) << QString::fromLatin1(tipo);
}

QFileSystemModel *Modelo(QTreeView *arvore)
{
    return qobject_cast<QFileSystemModel *>(arvore->model());
}

QString Caminho(QTreeView *arvore, const QModelIndex &indice)
{
    return Modelo(arvore)->filePath(indice);
}

// The folders that stand highlighted.
QStringList Destacadas(QTreeView *arvore)
{
    QStringList caminhos;
    for (const QModelIndex &celula : arvore->selectionModel()->selectedIndexes())
        if (celula.column() == 0)
            caminhos << Caminho(arvore, celula);
    return caminhos;
}

// The row stands wholly in the tree's sight.
bool Em_Vista(QTreeView *arvore, const QModelIndex &indice)
{
    const QRect area = arvore->visualRect(indice);
    return indice.isValid() && area.isValid() && arvore->viewport()->rect().contains(area);
}

// The rows that show in the tree, from the folder's down: each folder with
// the top of its row.
QStringList Linhas_Desde(QTreeView *arvore, const QString &primeira)
{
    QStringList linhas;
    for (QModelIndex i = Modelo(arvore)->index(primeira); i.isValid() && arvore->visualRect(i).intersects(arvore->viewport()->rect());
         i = arvore->indexBelow(i))
        linhas << QStringLiteral("%1 at %2").arg(Caminho(arvore, i)).arg(arvore->visualRect(i).top());
    return linhas;
}

// The tree's view is between the start and the end of a removal of rows:
// it stands in its collapsing state from the model's rowsAboutToBeRemoved
// to its rowsRemoved.
struct Estado_Arvore : QTreeView
{
    static bool Removendo(QTreeView *arvore) { return (arvore->*(&Estado_Arvore::state))() == CollapsingState; }
};

// The folders of `pai` on the disk as the tree's own filter shows them, in
// the tree's order (names compared as words and numbers, regardless of
// case). The filter leaves hidden folders out, but the model lists a folder
// it was asked for: a hidden folder on the way to the tree's current folder
// shows, as when the build folder stands under one (~/.cache/...).
QStringList Pastas_No_Disco(QTreeView *arvore, const QString &pai)
{
    const QDir disco(pai);
    QStringList nomes = disco.entryList(Modelo(arvore)->filter());
    const QString atual = Caminho(arvore, arvore->currentIndex());
    for (const QString &nome : disco.entryList(Modelo(arvore)->filter() | QDir::Hidden)) {
        const QString caminho = disco.filePath(nome);
        if (!nomes.contains(nome) && (atual == caminho || atual.startsWith(caminho + u'/')))
            nomes << nome;
    }
    QCollator ordem;
    ordem.setNumericMode(true);
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(nomes.begin(), nomes.end(), ordem);
    return nomes;
}

// The folders the tree lists in `pai`, in its order; empty while one of them
// is not laid out yet.
QStringList Pastas_Na_Arvore(QTreeView *arvore, const QString &pai)
{
    QFileSystemModel *modelo = Modelo(arvore);
    const QModelIndex indicePai = modelo->index(pai);
    QStringList nomes;
    for (int linha = 0; linha < modelo->rowCount(indicePai); ++linha) {
        const QModelIndex i = modelo->index(linha, 0, indicePai);
        if (!arvore->visualRect(i).isValid())
            return {};
        nomes << modelo->fileName(i);
    }
    return nomes;
}

// The tree lists the folders of `pai` on the disk, each once, sorted and laid
// out: a full listing has arrived and nothing gone is left in it.
bool Lista_O_Disco(QTreeView *arvore, const QString &pai)
{
    return Pastas_Na_Arvore(arvore, pai) == Pastas_No_Disco(arvore, pai);
}

// Every folder above the current one is listed as on the disk.
bool Pais_Lidos(QTreeView *arvore)
{
    const QModelIndex atual = arvore->currentIndex();
    if (!atual.isValid())
        return false;
    for (QModelIndex pai = atual.parent(); pai.isValid(); pai = pai.parent())
        if (!Lista_O_Disco(arvore, Caminho(arvore, pai)))
            return false;
    return true;
}

// The units listed that are not a folder on the disk (an empty entry among them).
QStringList Unidades_Ausentes(QComboBox *unidades)
{
    QStringList ausentes;
    for (int i = 0; i < unidades->count(); ++i)
        if (unidades->itemText(i).isEmpty() || !QFileInfo(unidades->itemText(i)).isDir())
            ausentes << QStringLiteral("\"%1\"").arg(unidades->itemText(i));
    return ausentes;
}

// The user's answer to each message, in a real message box: it opens modal,
// and its event loop runs while the user reads it, until `lido` holds (the
// tree has caught up with the disk), then Ok is pressed. Records the texts of
// the messages opened while the tree was half-way through a removal.
class Caixa_Modal
{
public:
    Caixa_Modal(QTreeView *arvore, std::function<bool()> lido) : arvore(arvore), lido(std::move(lido))
    {
        respostaAnterior = MessageService::setResponder(&MessageBoxResponder::responde);
        roteiroAnterior = ModalDialog::setRunner([this](QDialog *caixa) { return Responde(caixa); });
    }
    ~Caixa_Modal()
    {
        ModalDialog::setRunner(std::move(roteiroAnterior));
        MessageService::setResponder(std::move(respostaAnterior));
    }

    QStringList abertas;
    QStringList naRemocao;

private:
    int Responde(QDialog *caixa)
    {
        auto *mensagem = qobject_cast<QMessageBox *>(caixa);
        const QString texto = mensagem ? mensagem->text() : caixa->objectName();
        abertas << texto;
        if (Estado_Arvore::Removendo(arvore))
            naRemocao << texto;
        QElapsedTimer aberta;
        aberta.start();
        QTimer leitura;
        QObject::connect(&leitura, &QTimer::timeout, caixa, [&] {
            const bool agora = lido();
            if (!agora && !aberta.hasExpired(Espera_Maxima_ms))
                return;
            leitura.stop();
            if (!agora)
                Registra_Falha(QStringLiteral("the tree never caught up with the disk while \"%1\" was open").arg(texto),
                               __FILE__, __LINE__);
            if (mensagem && mensagem->defaultButton())
                mensagem->defaultButton()->click();
            else
                caixa->accept();
        });
        leitura.start(10);
        return caixa->exec();
    }

    QTreeView *arvore;
    std::function<bool()> lido;
    MessageService::Responder respostaAnterior;
    ModalDialog::Runner roteiroAnterior;
};

}

class tst_Escolha_Pasta : public Teste_Com_Programa
{
    Q_OBJECT

    QString raiz;
    ScriptedResponder respostas;

    // A folder as the three dialogs list it: a file to import named after
    // it, and a backup copy in its company's subfolder.
    void Cria_Pasta(const QString &nome, const QByteArray &copia)
    {
        const QString pasta = raiz + u'/' + nome;
        QVERIFY(QDir().mkpath(pasta + QStringLiteral("/11222333")));
        QFile importar(pasta + u'/' + nome + QStringLiteral(".dec"));
        QVERIFY(importar.open(QIODevice::WriteOnly));
        QFile f(pasta + u'/' + Copia);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }

    // The folders named, in the folder "pastas" of `pai` (by default the
    // program folder), each with what the dialogs list.
    void Cria_Pastas(const QStringList &nomes, const QString &pai = QString())
    {
        Copia_Teste::Prepara_Variaveis();
        raiz = (pai.isEmpty() ? programa->pasta() : pai) + QStringLiteral("/pastas");
        const int declaracao = Declaracao_Teste::Insere();
        QVERIFY(declaracao > 0);
        const QByteArray copia = F_GravarCopia::Monta_Copia(declaracao);
        QVERIFY(!copia.isEmpty());
        for (const QString &nome : nomes)
            FAZ(Cria_Pasta(nome, copia));
    }

    // Twelve folders, p01 to p12.
    void Cria_Pastas()
    {
        QStringList nomes;
        for (int i = 1; i <= 12; ++i)
            nomes << QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        Cria_Pastas(nomes);
    }

    // The tree as the reading leaves it, whatever the depth of the test's
    // folder: every folder above the current one listed as on the disk, and
    // the zero-time timers queued meanwhile (the sight, the check of the
    // dialog's folder) run. Other programs may make or remove folders above
    // the test's own at any time, which the tree hears of a moment later:
    // one moment when the tree and the disk agree is enough, so the
    // condition is not read again after it held.
    void Espera_Arvore(QTreeView *arvore, const QString &pai = QString())
    {
        const bool lida = QTest::qWaitFor(
            [&] { return Pais_Lidos(arvore) && (pai.isEmpty() || Lista_O_Disco(arvore, pai)); }, Espera_Maxima_ms);
        QVERIFY2(lida, qPrintable(QStringLiteral("the tree never listed the folders on the disk above %1")
                                      .arg(Caminho(arvore, arvore->currentIndex()))));
        QVERIFY(Espera_Temporizadores(0));
    }

    // The dialog shown, its tree read, and its folder in sight.
    void Mostra(const Dialogo_Com_Arvore &d)
    {
        d.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.janela.get(), Espera_Maxima_ms));
        FAZ(Espera_Arvore(d.arvore));
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(d.arvore, d.arvore->currentIndex()), Espera_Maxima_ms);
    }

    // Four folders made (or removed, with `remove`) in `pai` while the
    // dialog is open, as another program would; returns once the tree lists
    // them as on the disk.
    void Muda_Vizinhas(QTreeView *arvore, const QString &pai, const QString &prefixo, bool remove = false)
    {
        for (int i = 0; i < 4; ++i) {
            const QString nome = QStringLiteral("%1%2").arg(prefixo).arg(i);
            QVERIFY(remove ? QDir(pai).rmdir(nome) : QDir(pai).mkdir(nome));
        }
        FAZ(Espera_Arvore(arvore, pai));
    }

    // The user aims at the folder's row (scrolled into sight first when it
    // is not wholly there) and clicks it.
    void Clica(QTreeView *arvore, const QString &pasta)
    {
        const QModelIndex linha = Modelo(arvore)->index(pasta);
        QVERIFY2(linha.isValid(), qPrintable(pasta));
        if (!Em_Vista(arvore, linha))
            arvore->scrollTo(linha);
        QVERIFY2(Em_Vista(arvore, linha), qPrintable(pasta));
        const QPoint mira = arvore->visualRect(linha).center();
        QTest::mouseMove(arvore->viewport(), mira);
        QCOMPARE(Caminho(arvore, arvore->indexAt(mira)), pasta);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, mira);
    }

private slots:
    void a_click_chooses_the_folder_under_the_pointer_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("roda");
        for (const char *tipo : {"backup", "restore", "import"}) {
            QTest::addRow("%s, clicked", tipo) << QString::fromLatin1(tipo) << false;
            QTest::addRow("%s, wheel then click", tipo) << QString::fromLatin1(tipo) << true;
        }
    }

    // The folders beside the chosen one change while the tree is read; the
    // user may turn the wheel, and aims at a folder that is not the chosen
    // one while folders come between the first row in sight and the one
    // under the pointer: that row stays under the pointer, with the rows
    // below it. Clicked, it is highlighted and shown at once, and stays so,
    // in its place, while other folders come and go above it.
    void a_click_chooses_the_folder_under_the_pointer()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, roda);
        FAZ(Cria_Pastas());
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        const QString inicial = raiz + QStringLiteral("/p06");
        d.escolhe(inicial);
        QCOMPARE(d.pasta(), inicial);
        FAZ(Mostra(d));
        FAZ(Espera_Arvore(arvore, raiz));
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), inicial);
        FAZ(Muda_Vizinhas(arvore, raiz, QStringLiteral("p05_")));

        QScrollBar *barra = arvore->verticalScrollBar();
        if (roda) {
            const int antes = barra->value();
            const QPoint meio = arvore->viewport()->rect().center();
            QWheelEvent volta(meio, arvore->viewport()->mapToGlobal(meio), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(arvore->viewport(), &volta);
            QVERIFY(barra->value() != antes);
        }

        // The lowest folder in sight with what the dialogs list, away from
        // the middle, whose row above, a folder beside it, is in sight too.
        QModelIndex alvo;
        const QModelIndex pai = Modelo(arvore)->index(raiz);
        for (int linha = 1; linha < Modelo(arvore)->rowCount(pai); ++linha) {
            const QModelIndex i = Modelo(arvore)->index(linha, 0, pai);
            const QModelIndex acima = arvore->indexAbove(i);
            if (Em_Vista(arvore, i) && Em_Vista(arvore, acima) && acima.parent() == pai
                && Caminho(arvore, i) != inicial && QFileInfo::exists(Caminho(arvore, i) + u'/' + Copia))
                alvo = i;
        }
        QVERIFY2(alvo.isValid(), "no listed folder in sight to click");
        const QString escolhida = Caminho(arvore, alvo);
        const QString vizinha = Modelo(arvore)->fileName(arvore->indexAbove(alvo));
        const QPoint mira = arvore->visualRect(alvo).center();
        QTest::mouseMove(arvore->viewport(), mira);
        QCOMPARE(Caminho(arvore, arvore->indexAt(mira)), escolhida);
        const QStringList vistas = Linhas_Desde(arvore, escolhida);

        // Named after the row above the one aimed at, they land between the
        // two.
        FAZ(Muda_Vizinhas(arvore, raiz, vizinha + QStringLiteral("_mirada_")));
        QCOMPARE(Caminho(arvore, arvore->indexAt(mira)), escolhida);
        QCOMPARE(Linhas_Desde(arvore, escolhida), vistas);

        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, mira);
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), escolhida);
        QCOMPARE(d.pasta(), escolhida);

        FAZ(Muda_Vizinhas(arvore, raiz, vizinha + QStringLiteral("_clicada_")));
        FAZ(Muda_Vizinhas(arvore, raiz, vizinha + QStringLiteral("_mirada_"), true));
        QCOMPARE(Linhas_Desde(arvore, escolhida), vistas);
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), escolhida);
        QCOMPARE(d.pasta(), escolhida);

        // Ctrl on the chosen folder takes no highlight off the folder shown.
        const QModelIndex atual = arvore->currentIndex();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::ControlModifier, arvore->visualRect(atual).center());
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(d.pasta(), escolhida);
    }

    // A folder removed after the tree read it: clicking it shows a message,
    // and the button's release goes to the message, not to the tree. The tree
    // is left as it was, the unit list gets no entry for the missing folder,
    // and a folder the dialog sets afterwards (as the unit list does) comes
    // into sight.
    void a_message_during_a_click_leaves_the_tree_as_it_was()
    {
        FAZ(Cria_Pastas());
        Dialogo_Com_Arvore d = Abre(QStringLiteral("restore"), raiz);
        QTreeView *arvore = d.arvore;
        d.escolhe(raiz + QStringLiteral("/p06"));
        FAZ(Mostra(d));
        FAZ(Espera_Arvore(arvore, raiz));
        // A folder beside the chosen one, wholly in sight.
        QModelIndex removida = arvore->indexBelow(arvore->currentIndex());
        if (!Em_Vista(arvore, removida))
            removida = arvore->indexAbove(arvore->currentIndex());
        QVERIFY(Em_Vista(arvore, removida));
        const QString caminho = Caminho(arvore, removida);
        QCOMPARE(QFileInfo(caminho).path(), raiz);
        const QPoint mira = arvore->visualRect(removida).center();
        QCOMPARE(Caminho(arvore, arvore->indexAt(mira)), caminho);
        QVERIFY(arvore->hasAutoScroll());

        // Removed and pressed before the tree hears of it.
        const qsizetype mensagens = respostas.pedidos.size();
        QVERIFY(QDir(caminho).removeRecursively());
        QTest::mousePress(arvore->viewport(), Qt::LeftButton, {}, mira);
        QCOMPARE(respostas.pedidos.size(), mensagens + 1);
        QVERIFY(arvore->hasAutoScroll());
        QCOMPARE(Unidades_Ausentes(d.janela->findChild<QComboBox *>(QStringLiteral("DrvDrive"))), QStringList());

        d.escolhe(QDir::rootPath());
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), QDir::rootPath());
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QTest::mouseRelease(d.janela.get(), Qt::LeftButton);
    }

    void the_tree_follows_the_disk_when_the_chosen_folder_is_removed_data() { Os_Tres_Dialogos(); }

    // The dialog stands on A, beside B and out; two folders are made that
    // land above A, the user clicks the first, and both are removed at once.
    // The view moves its current row to the next one, itself gone from the
    // disk, while the model removes the rows: no message opens then (a real
    // message box, whose event loop would let the next removal in), the tree
    // lists the folders on the disk and none that is gone, and the highlight
    // stands on the folder above the one clicked, which is no pick: the
    // dialog holds the folder clicked, gone. Done a few times over.
    void the_tree_follows_the_disk_when_the_chosen_folder_is_removed()
    {
        QFETCH(QString, tipo);
        FAZ(Cria_Pastas({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("out")}));
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        Caixa_Modal caixas(arvore, [arvore, this] { return Lista_O_Disco(arvore, raiz); });
        const QString a = raiz + QStringLiteral("/A");
        d.escolhe(a);
        FAZ(Mostra(d));
        auto *unidades = d.janela->findChild<QComboBox *>(QStringLiteral("DrvDrive"));
        for (int vez = 1; vez <= 3; ++vez) {
            FAZ(Clica(arvore, a));
            QCOMPARE(d.pastaDialogo(), a);
            const QStringList novas = {raiz + QStringLiteral("/0n_1"), raiz + QStringLiteral("/0n_2")};
            for (const QString &nova : novas)
                QVERIFY(QDir().mkdir(nova));
            FAZ(Espera_Arvore(arvore, raiz));
            FAZ(Clica(arvore, novas.first()));
            QCOMPARE(d.pastaDialogo(), novas.first());

            for (const QString &nova : novas)
                QVERIFY(QDir().rmdir(nova));
            FAZ(Espera_Arvore(arvore, raiz));
            QVERIFY2(caixas.naRemocao.isEmpty(), qPrintable(caixas.naRemocao.join(u'\n')));
            QCOMPARE(Caminho(arvore, arvore->currentIndex()), raiz);
            QCOMPARE(Destacadas(arvore), QStringList{raiz});
            QCOMPARE(d.pastaDialogo(), novas.first());
            QCOMPARE(Unidades_Ausentes(unidades), QStringList());
        }
    }

    void enter_in_the_folder_list_opens_the_folder_data() { Os_Tres_Dialogos(); }

    // Ok on (a row chosen, a copy listed, a file named), Enter in the folder
    // list opens the highlighted folder, which the dialog shows, and runs
    // nothing: a folder reached by Down, and the folder above the dialog's
    // when another program removed it (the highlight went there unpicked).
    void enter_in_the_folder_list_opens_the_folder()
    {
        QFETCH(QString, tipo);
        FAZ(Cria_Pastas({QStringLiteral("A"), QStringLiteral("B")}));
        DialogosRoteirizados dialogos;
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        const QString a = raiz + QStringLiteral("/A");
        const QString b = raiz + QStringLiteral("/B");
        d.escolhe(a);
        FAZ(Mostra(d));
        QVERIFY(Teclado_Dialogo::Ativa(d.janela.get()));
        const auto ligaOk = [&](const QString &pasta) {
            auto *ok = d.janela->findChild<QPushButton *>(QStringLiteral("cmdOk"));
            if (auto *importar = qobject_cast<frmImportar *>(d.janela.get()))
                importar->Text1->setText(QFileInfo(pasta).fileName() + QStringLiteral(".dec"));
            else if (auto *grade = d.janela->findChild<QTableView *>(); grade && !ok->isEnabled())
                grade->selectRow(0);
            QVERIFY2(ok && ok->isEnabled(), qPrintable(pasta));
        };
        const qsizetype mensagens = respostas.pedidos.size();
        const int declaracoes = Banco::Conta_Declaracoes_Ativas();
        arvore->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), arvore, Espera_Maxima_ms);

        Tecla_Pela_Janela(arvore, Qt::Key_Down);
        QCOMPARE(d.pastaDialogo(), b);
        FAZ(ligaOk(b));
        Tecla_Pela_Janela(arvore, Qt::Key_Return);
        QCOMPARE(d.pastaDialogo(), b);
        QCOMPARE(d.pasta(), b);
        QVERIFY(arvore->isExpanded(Modelo(arvore)->index(b)));

        QVERIFY(QDir(b).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(Caminho(arvore, arvore->currentIndex()), raiz, Espera_Maxima_ms);
        QCOMPARE(d.pastaDialogo(), b);
        FAZ(ligaOk(a));
        Tecla_Pela_Janela(arvore, Qt::Key_Return);
        QCOMPARE(d.pastaDialogo(), raiz);
        QVERIFY(arvore->isExpanded(Modelo(arvore)->index(raiz)));

        QCOMPARE(QApplication::focusWidget(), arvore);
        QVERIFY(d.janela->isVisible());
        QVERIFY2(dialogos.mostrados.isEmpty(), qPrintable(dialogos.mostrados.join(u", ")));
        QVERIFY2(respostas.pedidos.size() == mensagens, qPrintable(respostas.textos().join(u"\n")));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), declaracoes);
    }

    // The import's folder removed by another program, a file of it named:
    // the highlight goes to the folder above, and Ok says the folder chosen
    // is gone, naming it, and imports nothing from the folder above.
    // The wheel over the closed unit list, a notch either way, neither
    // changes the unit nor the folder the dialog holds: a pointer passing
    // over the list as the user scrolls chose another unit.
    void the_wheel_over_the_unit_list_keeps_the_unit_data() { Os_Tres_Dialogos(); }

    void the_wheel_over_the_unit_list_keeps_the_unit()
    {
        QFETCH(QString, tipo);
        FAZ(Cria_Pastas({QStringLiteral("A")}));
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        d.escolhe(raiz + QStringLiteral("/A"));
        FAZ(Mostra(d));
        QComboBox *unidades = d.escolha->DrvDrive;
        // A unit on either side of the one chosen, whatever this machine mounts.
        unidades->insertItem(0, raiz, raiz);
        unidades->addItem(raiz, raiz);
        const int unidade = unidades->currentIndex();
        const QString pasta = d.pastaDialogo();
        for (int entalhes : {1, -1}) {
            Roda(unidades, entalhes);
            QCOMPARE(unidades->currentIndex(), unidade);
            QCOMPARE(d.pastaDialogo(), pasta);
        }
    }

    void the_import_says_its_folder_gone_at_ok()
    {
        FAZ(Cria_Pastas({QStringLiteral("A")}));
        Dialogo_Com_Arvore d = Abre(QStringLiteral("import"), raiz);
        auto *importar = static_cast<frmImportar *>(d.janela.get());
        const QString a = raiz + QStringLiteral("/A");
        d.escolhe(a);
        FAZ(Mostra(d));
        importar->Text1->setText(QStringLiteral("A.dec"));
        QVERIFY(QDir(a).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(Caminho(d.arvore, d.arvore->currentIndex()), raiz, Espera_Maxima_ms);
        const qsizetype antes = respostas.pedidos.size();
        QTest::mouseClick(importar->cmdOk, Qt::LeftButton);
        QCOMPARE(respostas.pedidos.size(), antes + 1);
        QVERIFY2(respostas.pedidos.last().texto.startsWith(QStringLiteral("A pasta de origem não existe mais")),
                 qPrintable(respostas.pedidos.last().texto));
        QCOMPARE(respostas.pedidos.last().detalhe, a);
        QCOMPARE(importar->Pasta_Origem(), a);
        QVERIFY(importar->Frame1->isVisible());
    }

    void reads_its_folders_under_a_hidden_folder_data() { Os_Tres_Dialogos(); }

    // The folders under a hidden folder, as when the build folder stands
    // under one (~/.cache/...): the tree lists the hidden folder on the way to
    // the dialog's folder, and no other hidden one, and the test sees the
    // disk as the tree does, so that every wait for the tree ends.
    void reads_its_folders_under_a_hidden_folder()
    {
        QFETCH(QString, tipo);
        const QString oculta = programa->pasta() + QStringLiteral("/.oculta");
        FAZ(Cria_Pastas({QStringLiteral("p01"), QStringLiteral("p02"), QStringLiteral("p03")}, oculta));
        for (const QString &outra : {programa->pasta() + QStringLiteral("/.outra"), oculta + QStringLiteral("/.outra"),
                                     raiz + QStringLiteral("/.outra")})
            QVERIFY(QDir().mkpath(outra));
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        const QString inicial = raiz + QStringLiteral("/p02");
        d.escolhe(inicial);
        QCOMPARE(d.pasta(), inicial);
        FAZ(Mostra(d));
        FAZ(Espera_Arvore(arvore, raiz));
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), inicial);
        QVERIFY(Pastas_Na_Arvore(arvore, programa->pasta()).contains(QStringLiteral(".oculta")));
        QVERIFY(!Pastas_Na_Arvore(arvore, programa->pasta()).contains(QStringLiteral(".outra")));
        QCOMPARE(Pastas_Na_Arvore(arvore, oculta), QStringList{QStringLiteral("pastas")});
        QCOMPARE(Pastas_Na_Arvore(arvore, raiz), (QStringList{QStringLiteral("p01"), QStringLiteral("p02"),
                                                              QStringLiteral("p03")}));

        // Chosen by a click, a folder beside it: the tree and the test still
        // see the disk alike.
        FAZ(Clica(arvore, raiz + QStringLiteral("/p03")));
        QCOMPARE(d.pasta(), raiz + QStringLiteral("/p03"));
        FAZ(Muda_Vizinhas(arvore, raiz, QStringLiteral("p02_")));
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), raiz + QStringLiteral("/p03"));
    }

    void opens_with_its_folder_in_sight_data() { Os_Tres_Dialogos(); }

    // The dialog opens with the folder it starts from highlighted and in the
    // tree's sight, and keeps it there while the folders above are read.
    void opens_with_its_folder_in_sight()
    {
        QFETCH(QString, tipo);
        FAZ(Cria_Pastas());
        const QString inicial = tipo == u"import" ? QDir::homePath() : VarPublica::Pasta_Aplicativo;
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        d.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.janela.get(), Espera_Maxima_ms));
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), QFileInfo(inicial).absoluteFilePath());
        QCOMPARE(Destacadas(arvore), QStringList{Caminho(arvore, arvore->currentIndex())});
        FAZ(Espera_Arvore(arvore));
        QVERIFY(Em_Vista(arvore, arvore->currentIndex()));
    }

    void the_unit_list_offers_the_root_and_the_folders_unit_data()
    {
        // "@" stands for a folder of the test's, which holds the folders
        // "dados", "pen/sub", "memoria" and "proc" and the file "hosts".
        QTest::addColumn<QString>("tabela");        // null: a table that cannot be read
        QTest::addColumn<QString>("depois");        // mounted once the list was read
        QTest::addColumn<QString>("pasta");         // the folder shown, under "@"
        QTest::addColumn<QStringList>("unidades");
        QTest::addColumn<QString>("escolhida");
        const QString maquina = "/dev/vda / ext4 rw 0 0\nrootfs / rootfs rw 0 0\n/dev/sdb1 @/pen vfat rw 0 0\n"
                                "tmpfs @/memoria tmpfs rw 0 0\nproc @/proc proc rw 0 0\n/dev/sdb1 @/pen vfat rw 0 0\n";
        QTest::newRow("a root entered with chroot")
            << "proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\nudev /dev devtmpfs rw 0 0\n"
               "devpts /dev/pts devpts rw 0 0\n"
            << QString() << "dados" << QStringList{"/"} << "/";
        QTest::newRow("a container, a file mounted in it")
            << "overlay / overlay rw 0 0\nproc /proc proc rw 0 0\nshm /dev/shm tmpfs rw 0 0\n"
               "/dev/vda @/hosts ext4 rw 0 0\n"
            << QString() << "dados" << QStringList{"/"} << "/";
        QTest::newRow("a machine, the folder on a medium")
            << maquina << QString() << "pen/sub" << QStringList{"/", "@/memoria", "@/pen"} << "@/pen";
        QTest::newRow("a machine, the folder on the root")
            << maquina << QString() << "dados" << QStringList{"/", "@/memoria", "@/pen"} << "/";
        QTest::newRow("no root, the folder on a medium")
            << "/dev/sdb1 @/pen vfat rw 0 0\n" << QString() << "pen/sub" << QStringList{"/", "@/pen"} << "@/pen";
        QTest::newRow("no root, the folder on none")
            << "/dev/sdb1 @/pen vfat rw 0 0\n" << QString() << "dados" << QStringList{"/", "@/pen"} << "/";
        QTest::newRow("no root, the folder gone from a medium")
            << "/dev/sdb1 @/pen vfat rw 0 0\n" << QString() << "pen/sub/gone" << QStringList{"/", "@/pen"} << "@/pen";
        QTest::newRow("the folder on a medium mounted later")
            << "/dev/vda / ext4 rw 0 0\n" << "/dev/sdb1 @/pen vfat rw 0 0\n" << "pen/sub"
            << QStringList{"/", "@/pen"} << "@/pen";
        QTest::newRow("the folder on a unit mounted later, listed in order")
            << "/dev/vda / ext4 rw 0 0\n/dev/sdb1 @/pen vfat rw 0 0\n" << "tmpfs @/memoria tmpfs rw 0 0\n"
            << "memoria" << QStringList{"/", "@/memoria", "@/pen"} << "@/memoria";
        // The folders under /run of this machine stand for a desktop's.
        QTest::newRow("a desktop's run-time folders")
            << "/dev/vda / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\ntmpfs /run/lock tmpfs rw 0 0\n"
               "tmpfs /run/user/0 tmpfs rw 0 0\n/dev/sdb1 @/pen vfat rw 0 0\n"
            << QString() << "dados" << QStringList{"/", "@/pen"} << "/";
        QTest::newRow("no table") << QString() << QString() << "pen/sub" << QStringList{"/"} << "/";
    }

    // The unit list holds the file system's root whatever the mount table
    // lists, and the unit of the folder shown, chosen.
    void the_unit_list_offers_the_root_and_the_folders_unit()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, depois);
        QFETCH(QString, pasta);
        QFETCH(QStringList, unidades);
        QFETCH(QString, escolhida);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString raiz = QFileInfo(dir.path()).canonicalFilePath();
        for (const char *nome : {"dados", "pen/sub", "memoria", "proc"})
            QVERIFY(QDir().mkpath(raiz + u'/' + QLatin1String(nome)));
        QFile hosts(raiz + QStringLiteral("/hosts"));
        QVERIFY(hosts.open(QIODevice::WriteOnly));
        const auto escreve = [&](const QString &linhas) {
            QFile f(raiz + QStringLiteral("/mounts"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
            f.write(QString(linhas).replace(u'@', raiz).toUtf8());
        };
        if (!tabela.isNull())
            escreve(tabela);
        const MountTable::Sources anteriores =
            MountTable::setSources({raiz + QStringLiteral("/mounts"), raiz + QStringLiteral("/sys")});
        const auto volta = qScopeGuard([&] { MountTable::setSources(anteriores); });

        Dialogo_Com_Arvore d = Abre(QStringLiteral("import"), raiz);
        if (!depois.isNull())
            escreve(depois);
        d.escolhe(raiz + u'/' + pasta);
        QComboBox *lista = d.escolha->DrvDrive;
        QStringList listadas;
        for (int i = 0; i < lista->count(); ++i)
            listadas << lista->itemText(i);
        QCOMPARE(listadas, unidades.replaceInStrings(QStringLiteral("@"), raiz));
        QCOMPARE(lista->currentText(), QString(escolhida).replace(u'@', raiz));
    }
};

QTEST_MAIN(tst_Escolha_Pasta)
#include "tst_Escolha_Pasta.moc"
