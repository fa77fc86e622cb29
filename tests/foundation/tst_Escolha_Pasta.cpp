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

    // Folders made beside the chosen one, above it in the tree, while the
    // dialog is open; returns once the tree has read them.
    void Cria_Vizinhas(QTreeView *arvore, const QString &prefixo)
    {
        QSignalSpy lidas(Modelo(arvore), &QFileSystemModel::directoryLoaded);
        const QModelIndex pai = Modelo(arvore)->index(raiz);
        const int antes = Modelo(arvore)->rowCount(pai);
        for (int i = 0; i < 4; ++i)
            QVERIFY(QDir(raiz).mkdir(QStringLiteral("%1%2").arg(prefixo).arg(i)));
        QTRY_COMPARE(Modelo(arvore)->rowCount(pai), antes + 4);
        QTRY_VERIFY(!lidas.isEmpty());
        // The delayed sort and layout of what was read.
        QTest::qWait(150);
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
    // user may turn the wheel, then clicks a folder that is not the chosen
    // one: that folder is highlighted and shown, and stays so, without the
    // tree scrolling, while more folders are read.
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
        QTRY_COMPARE(Modelo(arvore)->rowCount(Modelo(arvore)->index(raiz)), 12);
        QTRY_VERIFY(Em_Vista(arvore, arvore->currentIndex()));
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
            const int rolada = barra->value();
            Cria_Vizinhas(arvore, QStringLiteral("p04_"));
            QCOMPARE(barra->value(), rolada);
        }

        // The lowest folder of the list in sight: away from the middle, and
        // pushed out of sight by the folders made above it after the click.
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
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualRect(alvo).center());
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), escolhida);
        QCOMPARE(d.pasta(), escolhida);

        const int rolada = barra->value();
        Cria_Vizinhas(arvore, QStringLiteral("p01_"));
        Cria_Vizinhas(arvore, QStringLiteral("p00_"));
        QCOMPARE(barra->value(), rolada);
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), escolhida);
        QCOMPARE(d.pasta(), escolhida);

        // Ctrl on the chosen folder takes no highlight off the folder shown.
        const QModelIndex atual = arvore->currentIndex();
        arvore->scrollTo(atual);
        QVERIFY(Em_Vista(arvore, atual));
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::ControlModifier, arvore->visualRect(atual).center());
        QCOMPARE(Destacadas(arvore), QStringList{escolhida});
        QCOMPARE(d.pasta(), escolhida);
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
        QTRY_VERIFY(Em_Vista(arvore, arvore->currentIndex()));
        QCOMPARE(Caminho(arvore, arvore->currentIndex()), QFileInfo(inicial).absoluteFilePath());
        QCOMPARE(Destacadas(arvore), QStringList{Caminho(arvore, arvore->currentIndex())});
        QTest::qWait(300);
        QVERIFY(Em_Vista(arvore, arvore->currentIndex()));
    }
};

QTEST_MAIN(tst_Escolha_Pasta)
#include "tst_Escolha_Pasta.moc"
