// The folder trees of the backup, restore and import dialogs, used with the
// mouse while the folders are still being read in the background and change
// beside the chosen one: a click chooses the folder under the pointer, the
// highlight and what the dialog shows stay together, and nothing moves after
// the user has acted in the tree.
#include "../backup/Copia_Teste.h"
#include "TestSupport.h"

#include "backup/F_GravarCopia.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "foundation/widgets/Escolha_Pasta.h"
#include "import/widgets/frmImportar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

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
    }
    d.escolha = d.janela->findChild<Escolha_Pasta *>();
    return d;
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

bool Em_Vista(QTreeView *arvore, const QModelIndex &indice)
{
    return indice.isValid() && arvore->viewport()->rect().intersects(arvore->visualRect(indice));
}

// The rows in the tree's sight: each folder with the top of its row.
QStringList Linhas_Em_Vista(QTreeView *arvore)
{
    QStringList linhas;
    for (QModelIndex i = arvore->indexAt(QPoint(0, 0)); Em_Vista(arvore, i); i = arvore->indexBelow(i))
        linhas << QStringLiteral("%1 at %2").arg(Caminho(arvore, i)).arg(arvore->visualRect(i).top());
    return linhas;
}

// The folders under `pai` stand in the tree in name order: what was read has
// been sorted and laid out.
bool Em_Ordem(QTreeView *arvore, const QString &pai, int quantas)
{
    QFileSystemModel *modelo = Modelo(arvore);
    const QModelIndex indicePai = modelo->index(pai);
    if (modelo->rowCount(indicePai) != quantas)
        return false;
    QStringList nomes;
    for (int linha = 0; linha < quantas; ++linha) {
        const QModelIndex i = modelo->index(linha, 0, indicePai);
        if (!arvore->visualRect(i).isValid())
            return false;
        nomes << modelo->fileName(i);
    }
    QStringList ordenados = nomes;
    ordenados.sort(Qt::CaseInsensitive);
    return nomes == ordenados;
}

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

    // Four folders made (or removed, with `remove`) in `pai` while the
    // dialog is open, as another program would; returns once the tree has
    // read them and they stand in it in their places.
    void Muda_Vizinhas(QTreeView *arvore, const QString &pai, const QString &prefixo, bool remove = false)
    {
        QSignalSpy lidas(Modelo(arvore), &QFileSystemModel::directoryLoaded);
        const int antes = Modelo(arvore)->rowCount(Modelo(arvore)->index(pai));
        for (int i = 0; i < 4; ++i) {
            const QString nome = QStringLiteral("%1%2").arg(prefixo).arg(i);
            QVERIFY(remove ? QDir(pai).rmdir(nome) : QDir(pai).mkdir(nome));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!lidas.isEmpty(), Espera_Maxima_ms);
        QTRY_VERIFY_WITH_TIMEOUT(Em_Ordem(arvore, pai, remove ? antes - 4 : antes + 4), Espera_Maxima_ms);
    }

    void Cria_Vizinhas(QTreeView *arvore, const QString &prefixo)
    {
        Muda_Vizinhas(arvore, raiz, prefixo);
    }

    // Folders made in the folder of the first row in sight, with names that
    // sort before that row's: they land above the rows in sight. Only in the
    // test's own folders.
    void Muda_Acima(QTreeView *arvore, const QString &prefixo, bool remove = false)
    {
        const QModelIndex primeira = arvore->indexAt(QPoint(0, 0));
        const QString pai = Caminho(arvore, primeira.parent());
        QVERIFY2(pai.startsWith(programa->pasta()) && Modelo(arvore)->fileName(primeira).front().isLetter(),
                 qPrintable(Caminho(arvore, primeira)));
        Muda_Vizinhas(arvore, pai, u'0' + prefixo, remove);
    }

    // Twelve folders, p01 to p12, in the program folder.
    void Cria_Pastas()
    {
        Copia_Teste::Prepara_Variaveis();
        raiz = programa->pasta() + QStringLiteral("/pastas");
        const int declaracao = Declaracao_Teste::Insere();
        QVERIFY(declaracao > 0);
        const QByteArray copia = F_GravarCopia::Monta_Copia(declaracao);
        QVERIFY(!copia.isEmpty());
        for (int i = 1; i <= 12; ++i)
            Cria_Pasta(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), copia);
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
    // user may turn the wheel, aims at a folder that is not the chosen one
    // and clicks it while other folders come and go above the rows in sight:
    // those rows stay where they are, and the folder aimed at is highlighted
    // and shown at once, and stays so.
    void a_click_chooses_the_folder_under_the_pointer()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, roda);
        Cria_Pastas();
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        const QString inicial = raiz + QStringLiteral("/p06");
        d.escolhe(inicial);
        QCOMPARE(d.pasta(), inicial);
        d.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.janela.get()));
        QTRY_COMPARE_WITH_TIMEOUT(Modelo(arvore)->rowCount(Modelo(arvore)->index(raiz)), 12, Espera_Maxima_ms);
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), inicial);
        Cria_Vizinhas(arvore, QStringLiteral("p05_"));

        QScrollBar *barra = arvore->verticalScrollBar();
        if (roda) {
            const int antes = barra->value();
            const QPoint meio = arvore->viewport()->rect().center();
            QWheelEvent volta(meio, arvore->viewport()->mapToGlobal(meio), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(arvore->viewport(), &volta);
            QVERIFY(barra->value() != antes);
        }

        // The lowest folder of the list in sight, away from the middle: the
        // first to be pushed out of sight by rows coming above.
        QModelIndex alvo;
        const QModelIndex pai = Modelo(arvore)->index(raiz);
        for (int linha = 0; linha < Modelo(arvore)->rowCount(pai); ++linha) {
            const QModelIndex i = Modelo(arvore)->index(linha, 0, pai);
            if (arvore->viewport()->rect().contains(arvore->visualRect(i)) && Caminho(arvore, i) != inicial
                && QFileInfo::exists(Caminho(arvore, i) + u'/' + Copia)
                && (!alvo.isValid() || arvore->visualRect(i).top() > arvore->visualRect(alvo).top()))
                alvo = i;
        }
        QVERIFY2(alvo.isValid(), "no listed folder in sight to click");
        const QString escolhida = Caminho(arvore, alvo);
        const QPoint mira = arvore->visualRect(alvo).center();
        const QStringList vistas = Linhas_Em_Vista(arvore);
        Muda_Acima(arvore, QStringLiteral("mirada_"));
        QCOMPARE(Linhas_Em_Vista(arvore), vistas);

        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, mira);
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), escolhida);
        QCOMPARE(d.pasta(), escolhida);

        Muda_Acima(arvore, QStringLiteral("clicada_"));
        Muda_Acima(arvore, QStringLiteral("mirada_"), true);
        QCOMPARE(Linhas_Em_Vista(arvore), vistas);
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
    // is left as it was, and a folder the dialog sets afterwards (as the unit
    // list does) comes into sight.
    void a_message_during_a_click_leaves_the_tree_as_it_was()
    {
        Cria_Pastas();
        Dialogo_Com_Arvore d = Abre(QStringLiteral("restore"), raiz);
        QTreeView *arvore = d.arvore;
        d.escolhe(raiz + QStringLiteral("/p06"));
        d.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.janela.get()));
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QTRY_VERIFY_WITH_TIMEOUT(d.escolha->Pastas_Lidas(), Espera_Maxima_ms);
        const QModelIndex removida = arvore->indexBelow(arvore->currentIndex());
        QVERIFY(Em_Vista(arvore, removida));
        QVERIFY(arvore->hasAutoScroll());

        // Removed and pressed before the tree hears of it.
        const qsizetype mensagens = respostas.pedidos.size();
        QVERIFY(QDir(Caminho(arvore, removida)).removeRecursively());
        QTest::mousePress(arvore->viewport(), Qt::LeftButton, {}, arvore->visualRect(removida).center());
        QCOMPARE(respostas.pedidos.size(), mensagens + 1);
        QVERIFY(arvore->hasAutoScroll());

        d.escolhe(QDir::rootPath());
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), QDir::rootPath());
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QTest::mouseRelease(d.janela.get(), Qt::LeftButton);
    }

    void opens_with_its_folder_in_sight_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("backup") << QStringLiteral("backup");
        QTest::newRow("restore") << QStringLiteral("restore");
        QTest::newRow("import") << QStringLiteral("import");
    }

    // The dialog opens with the folder it starts from highlighted and in the
    // tree's sight, and keeps it there while the folders above are read.
    void opens_with_its_folder_in_sight()
    {
        QFETCH(QString, tipo);
        Cria_Pastas();
        const QString inicial = tipo == u"import" ? QDir::homePath() : VarPublica::Pasta_Aplicativo;
        Dialogo_Com_Arvore d = Abre(tipo, raiz);
        QTreeView *arvore = d.arvore;
        d.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.janela.get()));
        QTRY_VERIFY_WITH_TIMEOUT(Em_Vista(arvore, arvore->currentIndex()), Espera_Maxima_ms);
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), QFileInfo(inicial).absoluteFilePath());
        QCOMPARE(Destacadas(arvore), QStringList{Caminho(arvore, arvore->currentIndex())});
        QTRY_VERIFY_WITH_TIMEOUT(d.escolha->Pastas_Lidas(), Espera_Maxima_ms);
        QVERIFY(Em_Vista(arvore, arvore->currentIndex()));
    }
};

QTEST_MAIN(tst_Escolha_Pasta)
#include "tst_Escolha_Pasta.moc"
