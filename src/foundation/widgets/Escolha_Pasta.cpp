#include "Escolha_Pasta.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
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
    connect(Dir1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Escolha_Pasta::Destaca_Pasta_Atual);

    // The folders arrive from the background reading in bursts, and are
    // sorted after each: the sight is checked once the burst is laid out.
    vista = new QTimer(this);
    vista->setSingleShot(true);
    vista->setInterval(0);
    connect(vista, &QTimer::timeout, this, &Escolha_Pasta::Poe_Pasta_Em_Vista);
    connect(pastas, &QFileSystemModel::directoryLoaded, this, &Escolha_Pasta::Agenda_Pasta_Em_Vista);
    connect(pastas, &QAbstractItemModel::rowsInserted, this, &Escolha_Pasta::Agenda_Pasta_Em_Vista);
    connect(pastas, &QAbstractItemModel::layoutChanged, this, &Escolha_Pasta::Agenda_Pasta_Em_Vista);
    for (QObject *alvo : {static_cast<QObject *>(Dir1), static_cast<QObject *>(Dir1->viewport()),
                          static_cast<QObject *>(Dir1->verticalScrollBar()),
                          static_cast<QObject *>(Dir1->horizontalScrollBar())})
        alvo->installEventFilter(this);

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
    const QModelIndex indice = pastas->index(QDir::cleanPath(caminho));
    {
        const QScopedValueRollback<bool> daDialogo(mostrando, true);
        if (!indice.isValid())
            Dir1->selectionModel()->clear();
        else if (Dir1->currentIndex() != indice)
            Dir1->setCurrentIndex(indice);
    }
    Poe_Pasta_Em_Vista();
}

void Escolha_Pasta::Agenda_Pasta_Em_Vista()
{
    if (!usuarioAgiu)
        vista->start();
}

void Escolha_Pasta::Poe_Pasta_Em_Vista()
{
    const QModelIndex atual = Dir1->currentIndex();
    if (usuarioAgiu || !atual.isValid() || !Dir1->isVisible())
        return;
    // Only the rows that went over it move it: a folder in sight stays put.
    const QRect area = Dir1->visualRect(atual);
    if (area.isValid() && area.top() >= 0 && area.bottom() < Dir1->viewport()->height())
        return;
    Dir1->scrollTo(atual, QAbstractItemView::PositionAtCenter);
}

// The highlight stands on the current folder alone, whatever took it off
// (a click with Ctrl, rows sorted under it).
void Escolha_Pasta::Destaca_Pasta_Atual()
{
    const QModelIndex atual = Dir1->currentIndex();
    if (!atual.isValid())
        return;
    const QModelIndexList destacadas = Dir1->selectionModel()->selectedRows();
    if (destacadas.size() != 1 || destacadas.first() != atual.siblingAtColumn(0))
        Dir1->selectionModel()->select(atual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Escolha_Pasta::Marca_Acao_Usuario()
{
    usuarioAgiu = true;
    vista->stop();
}

bool Escolha_Pasta::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The view would scroll to the clicked folder a moment after the
        // click, wherever rows read since had pushed it.
        if (objeto == Dir1->viewport())
            Dir1->setAutoScroll(false);
        Marca_Acao_Usuario();
        break;
    case QEvent::MouseButtonRelease:
        Dir1->setAutoScroll(true);
        break;
    case QEvent::KeyPress:
        // The keys move the current folder, which must stay in sight.
        Dir1->setAutoScroll(true);
        Marca_Acao_Usuario();
        break;
    case QEvent::Wheel:
        Marca_Acao_Usuario();
        break;
    case QEvent::Show:
    case QEvent::Resize:
        if (objeto == Dir1)
            Agenda_Pasta_Em_Vista();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

void Escolha_Pasta::DrvDrive_Change(int indice)
{
    if (indice >= 0)
        emit Pasta_Escolhida(DrvDrive->itemText(indice));
}

// The dialog is told of every folder that becomes current but the ones it
// set itself.
void Escolha_Pasta::Dir1_Change(const QModelIndex &atual)
{
    Destaca_Pasta_Atual();
    if (atual.isValid() && !mostrando)
        emit Pasta_Escolhida(pastas->filePath(atual));
}
