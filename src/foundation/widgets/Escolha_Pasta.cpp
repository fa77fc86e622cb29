#include "Escolha_Pasta.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>

#include <algorithm>

namespace {

// The volumes a copy can go to or come from: mounted, ready, with a file
// system of files (the kernel's own trees left out).
QStringList Volumes()
{
    static const QStringList internos = {QStringLiteral("proc"),   QStringLiteral("sysfs"),  QStringLiteral("devpts"),
                                         QStringLiteral("cgroup"), QStringLiteral("cgroup2"), QStringLiteral("mqueue"),
                                         QStringLiteral("devtmpfs"), QStringLiteral("securityfs"),
                                         QStringLiteral("debugfs"), QStringLiteral("tracefs"), QStringLiteral("pstore"),
                                         QStringLiteral("bpf"), QStringLiteral("configfs"), QStringLiteral("fusectl"),
                                         QStringLiteral("hugetlbfs"), QStringLiteral("binfmt_misc")};
    QStringList raizes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !internos.contains(QString::fromLatin1(v.fileSystemType())))
            raizes << v.rootPath();
    raizes.removeDuplicates();
    std::sort(raizes.begin(), raizes.end());
    return raizes;
}

}

Escolha_Pasta::Escolha_Pasta(QWidget *dialogo, const QString &legendaUnidade, const QString &legendaPasta)
    : QObject(dialogo)
{
    DrvDrive = new QComboBox(dialogo);
    DrvDrive->setObjectName(QStringLiteral("DrvDrive"));
    pastas = new QFileSystemModel(this);
    pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    pastas->setRootPath(QString());
    Dir1 = new QTreeView(dialogo);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(pastas);
    for (int coluna = 1; coluna < pastas->columnCount(); ++coluna)
        Dir1->hideColumn(coluna);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(160);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, &Escolha_Pasta::Dir1_Change);
    // The folders are read in the background: the chosen one is brought into
    // sight again as the folders above it are listed and when the tree shows.
    connect(pastas, &QFileSystemModel::directoryLoaded, this, [this](const QString &lida) {
        if (!pastaMostrada.isEmpty() && (pastaMostrada == lida || pastaMostrada.startsWith(lida)))
            Poe_Pasta_Em_Vista();
    });
    Dir1->installEventFilter(this);

    auto *rotuloUnidade = new QLabel(legendaUnidade, dialogo);
    rotuloUnidade->setBuddy(DrvDrive);
    auto *rotuloPasta = new QLabel(legendaPasta, dialogo);
    rotuloPasta->setBuddy(Dir1);
    Disposicao = new QGridLayout;
    Disposicao->addWidget(rotuloUnidade, 0, 0);
    Disposicao->addWidget(DrvDrive, 1, 0);
    Disposicao->addWidget(rotuloPasta, 2, 0);
    Disposicao->addWidget(Dir1, 3, 0);
    Monta_Unidades();
}

void Escolha_Pasta::Monta_Unidades()
{
    const QSignalBlocker bloqueio(DrvDrive);
    DrvDrive->clear();
    DrvDrive->addItems(Volumes());
    connect(DrvDrive, &QComboBox::currentIndexChanged, this, &Escolha_Pasta::DrvDrive_Change, Qt::UniqueConnection);
}

void Escolha_Pasta::Mostra_Pasta(const QString &caminho)
{
    const QString volume = QStorageInfo(caminho).rootPath();
    {
        const QSignalBlocker bloqueio(DrvDrive);
        if (DrvDrive->findText(volume) < 0)
            DrvDrive->addItem(volume);
        DrvDrive->setCurrentIndex(DrvDrive->findText(volume));
    }
    pastaMostrada = QDir::cleanPath(caminho);
    {
        const QSignalBlocker bloqueio(Dir1->selectionModel());
        Dir1->setCurrentIndex(pastas->index(pastaMostrada));
    }
    Poe_Pasta_Em_Vista();
}

void Escolha_Pasta::Poe_Pasta_Em_Vista()
{
    const QModelIndex indice = pastas->index(pastaMostrada);
    if (!indice.isValid())
        return;
    if (Dir1->currentIndex() != indice) {
        const QSignalBlocker bloqueio(Dir1->selectionModel());
        Dir1->setCurrentIndex(indice);
    }
    Dir1->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect);
    Dir1->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    Dir1->viewport()->update();
}

bool Escolha_Pasta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Dir1 && (evento->type() == QEvent::Show || evento->type() == QEvent::Resize))
        Poe_Pasta_Em_Vista();
    return QObject::eventFilter(objeto, evento);
}

void Escolha_Pasta::DrvDrive_Change(int indice)
{
    if (indice >= 0)
        emit Pasta_Escolhida(DrvDrive->itemText(indice));
}

void Escolha_Pasta::Dir1_Change(const QModelIndex &atual)
{
    if (atual.isValid())
        emit Pasta_Escolhida(pastas->filePath(atual));
}
