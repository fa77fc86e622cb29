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
#include <utility>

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

// A view scrolls to a pressed row a moment after the press, wherever the rows
// read since have pushed it by then: the press is taken without that scroll.
// The tree scrolls again as soon as the press is handled, however the click
// ends (a message shown during the press takes the button's release).
class Arvore_Pastas : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void mousePressEvent(QMouseEvent *evento) override
    {
        setAutoScroll(false);
        QTreeView::mousePressEvent(evento);
        setAutoScroll(true);
    }
};

}

Escolha_Pasta::Escolha_Pasta(QWidget *dialogo, const QString &legendaUnidade, const QString &legendaPasta)
    : QObject(dialogo)
{
    DrvDrive = new QComboBox(dialogo);
    DrvDrive->setObjectName(QStringLiteral("DrvDrive"));
    pastas = new QFileSystemModel(this);
    pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    pastas->setRootPath(QString());
    Dir1 = new Arvore_Pastas(dialogo);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // The rows in sight are taken before the view hears of a change (it drops
    // its rows then), and put back once it has laid the change out.
    connect(pastas, &QAbstractItemModel::rowsAboutToBeInserted, this, &Escolha_Pasta::Guarda_Linhas_Em_Vista);
    connect(pastas, &QAbstractItemModel::rowsAboutToBeRemoved, this, &Escolha_Pasta::Guarda_Linhas_Em_Vista);
    connect(pastas, &QAbstractItemModel::layoutAboutToBeChanged, this, &Escolha_Pasta::Guarda_Linhas_Em_Vista);
    Dir1->setModel(pastas);
    connect(pastas, &QAbstractItemModel::rowsInserted, this, &Escolha_Pasta::Repoe_Linhas_Em_Vista);
    connect(pastas, &QAbstractItemModel::rowsRemoved, this, &Escolha_Pasta::Repoe_Linhas_Em_Vista);
    connect(pastas, &QAbstractItemModel::layoutChanged, this, &Escolha_Pasta::Repoe_Linhas_Em_Vista);
    connect(pastas, &QAbstractItemModel::modelReset, this, [this] { emVista.clear(); });
    connect(pastas, &QFileSystemModel::directoryLoaded, this, [this](const QString &pasta) { lidas.insert(pasta); });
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
        if (!indice.isValid()) {
            Dir1->selectionModel()->clear();
        } else if (Dir1->currentIndex() != indice) {
            // Another folder than the one the user left current (a unit
            // picked, a folder refused): it is brought into sight anew.
            usuarioAgiu = false;
            Dir1->setCurrentIndex(indice);
        }
    }
    Poe_Pasta_Em_Vista();
}

bool Escolha_Pasta::Pastas_Lidas() const
{
    for (QModelIndex pai = Dir1->currentIndex().parent(); pai.isValid(); pai = pai.parent())
        if (!lidas.contains(pastas->filePath(pai)))
            return false;
    return true;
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

void Escolha_Pasta::Guarda_Linhas_Em_Vista()
{
    // A change announced inside another keeps the rows taken before the outer one.
    if (!emVista.isEmpty())
        return;
    const int altura = Dir1->viewport()->height();
    for (QModelIndex linha = Dir1->indexAt(QPoint(0, 0)); linha.isValid(); linha = Dir1->indexBelow(linha)) {
        const int topo = Dir1->visualRect(linha).top();
        if (topo >= altura)
            break;
        emVista << Linha_Em_Vista{linha, topo};
    }
}

// The first row in sight that is still shown goes back to where it stood,
// and the others with it: only what changed above it moves the scroll bar.
void Escolha_Pasta::Repoe_Linhas_Em_Vista()
{
    const QList<Linha_Em_Vista> linhas = std::exchange(emVista, {});
    for (const Linha_Em_Vista &linha : linhas) {
        const QRect agora = Dir1->visualRect(linha.indice);
        if (!agora.isValid())
            continue;
        const int desvio = agora.top() - linha.topo;
        QScrollBar *barra = Dir1->verticalScrollBar();
        if (Dir1->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
            barra->setValue(barra->value() + desvio);
        else
            barra->setValue(barra->value() + desvio / agora.height());
        return;
    }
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
    case QEvent::KeyPress:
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
