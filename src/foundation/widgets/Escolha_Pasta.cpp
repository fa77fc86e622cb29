#include "Escolha_Pasta.h"

#include "platform/ChoiceBox.h"
#include "platform/KeyCodes.h"
#include "platform/MountTable.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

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
    DrvDrive = new ChoiceBox(dialogo);
    DrvDrive->setObjectName(QStringLiteral("DrvDrive"));
    pastas = new QFileSystemModel(this);
    pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    pastas->setRootPath(QString());
    Dir1 = new Arvore_Pastas(dialogo);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // What the dialog holds is looked at after the change that moved the
    // tree, from the event loop.
    conferencia = new QTimer(this);
    conferencia->setSingleShot(true);
    conferencia->setInterval(0);
    connect(conferencia, &QTimer::timeout, this, &Escolha_Pasta::Confere_Pasta);
    // A change of the rows is followed from before the view hears of it (the
    // view drops its rows then, and moves the current row out of a removal)
    // to after the view and its selection have laid it out.
    connect(pastas, &QAbstractItemModel::rowsAboutToBeInserted, this, &Escolha_Pasta::Inicia_Mudanca);
    connect(pastas, &QAbstractItemModel::rowsAboutToBeRemoved, this, &Escolha_Pasta::Inicia_Mudanca);
    connect(pastas, &QAbstractItemModel::rowsAboutToBeMoved, this, &Escolha_Pasta::Inicia_Mudanca);
    connect(pastas, &QAbstractItemModel::layoutAboutToBeChanged, this, &Escolha_Pasta::Inicia_Mudanca);
    connect(pastas, &QAbstractItemModel::modelAboutToBeReset, this, &Escolha_Pasta::Inicia_Mudanca);
    Dir1->setModel(pastas);
    connect(pastas, &QAbstractItemModel::rowsInserted, this, &Escolha_Pasta::Conclui_Mudanca);
    connect(pastas, &QAbstractItemModel::rowsRemoved, this, &Escolha_Pasta::Conclui_Mudanca);
    connect(pastas, &QAbstractItemModel::rowsMoved, this, &Escolha_Pasta::Conclui_Mudanca);
    connect(pastas, &QAbstractItemModel::layoutChanged, this, &Escolha_Pasta::Conclui_Mudanca);
    connect(pastas, &QAbstractItemModel::modelReset, this, &Escolha_Pasta::Conclui_Mudanca);
    for (int coluna = 1; coluna < pastas->columnCount(); ++coluna)
        Dir1->hideColumn(coluna);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(160);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, &Escolha_Pasta::Dir1_Change);
    connect(Dir1, &QAbstractItemView::clicked, this, &Escolha_Pasta::Dir1_Escolha);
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
    DrvDrive->addItems(MountTable::units());
    connect(DrvDrive, &QComboBox::currentIndexChanged, this, &Escolha_Pasta::DrvDrive_Change, Qt::UniqueConnection);
}

void Escolha_Pasta::Mostra_Pasta(const QString &caminho)
{
    pastaDialogo = QDir::cleanPath(caminho);
    Escolhe_Unidade(MountTable::unitOf(caminho));
    const QModelIndex indice = pastas->index(pastaDialogo);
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

// The folder's unit is offered even when the list was read before it was
// mounted, or leaves it out: in its place among the others, which stand in
// the order of their paths.
void Escolha_Pasta::Escolhe_Unidade(const QString &unidade)
{
    const QSignalBlocker bloqueio(DrvDrive);
    int linha = DrvDrive->findText(unidade);
    if (linha < 0) {
        linha = 0;
        while (linha < DrvDrive->count() && DrvDrive->itemText(linha) < unidade)
            ++linha;
        DrvDrive->insertItem(linha, unidade);
    }
    DrvDrive->setCurrentIndex(linha);
}

Escolha_Pasta::Espera_Execucao::Espera_Execucao(Escolha_Pasta *escolha) : escolha(escolha)
{
    escolha->emExecucao = true;
}

Escolha_Pasta::Espera_Execucao::~Espera_Execucao()
{
    escolha->emExecucao = false;
    escolha->conferencia->start();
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
// (a click with Ctrl, rows sorted under it). Inside a change of the rows the
// selection is left to the view, and set once the change is complete.
void Escolha_Pasta::Destaca_Pasta_Atual()
{
    const QModelIndex atual = Dir1->currentIndex();
    if (!atual.isValid() || mudancas > 0)
        return;
    const QModelIndexList destacadas = Dir1->selectionModel()->selectedRows();
    if (destacadas.size() != 1 || destacadas.first() != atual.siblingAtColumn(0))
        Dir1->selectionModel()->select(atual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A change announced inside another is part of the outer one: the rows in
// sight are those before the outer one, and the tree is looked at after it.
void Escolha_Pasta::Inicia_Mudanca()
{
    if (mudancas++ == 0)
        Guarda_Linhas_Em_Vista();
}

void Escolha_Pasta::Conclui_Mudanca()
{
    if (mudancas == 0 || --mudancas > 0)
        return;
    Repoe_Linhas_Em_Vista();
    conferencia->start();
}

// The rows in sight, the one that keeps its place first.
void Escolha_Pasta::Guarda_Linhas_Em_Vista()
{
    emVista.clear();
    const int altura = Dir1->viewport()->height();
    for (QModelIndex linha = Dir1->indexAt(QPoint(0, 0)); linha.isValid(); linha = Dir1->indexBelow(linha)) {
        const int topo = Dir1->visualRect(linha).top();
        if (topo >= altura)
            break;
        emVista << Linha_Em_Vista{linha, topo};
    }
    const QModelIndex fixa = Linha_Fixa();
    const auto posicao = std::find_if(emVista.begin(), emVista.end(),
                                      [&fixa](const Linha_Em_Vista &linha) { return linha.indice == fixa; });
    if (posicao != emVista.end())
        std::rotate(emVista.begin(), posicao, posicao + 1);
}

// What the user aims at: the row under the pointer, else the current row.
// When that row is out of sight, the first row in sight keeps its place.
QModelIndex Escolha_Pasta::Linha_Fixa() const
{
    QWidget *area = Dir1->viewport();
    if (area->underMouse()) {
        const QPoint ponteiro = area->mapFromGlobal(QCursor::pos());
        const QModelIndex mirada = area->rect().contains(ponteiro) ? Dir1->indexAt(ponteiro) : QModelIndex();
        if (mirada.isValid())
            return mirada;
    }
    return Dir1->currentIndex();
}

// The row that keeps its place goes back to where it stood, and the others
// with it; when it is no longer shown, the next row that was in sight does.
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
    case QEvent::KeyPress:
        Marca_Acao_Usuario();
        // Enter, with a modifier or none, goes no further than the tree.
        if (const auto *tecla = static_cast<QKeyEvent *>(evento); objeto == Dir1 && KeyCodes::enterKey(tecla->key())) {
            if (KeyCodes::plainEnter(tecla->key(), tecla->modifiers()))
                Abre_Pasta_Destacada();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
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
        Anuncia(DrvDrive->itemText(indice));
}

// The dialog is told of every folder the user makes current. The view's own
// move of the current row, inside a change of the rows, is not told: the tree
// is set right once the change is complete.
void Escolha_Pasta::Dir1_Change(const QModelIndex &atual)
{
    if (mudancas > 0 || emExecucao)
        return;
    Destaca_Pasta_Atual();
    if (atual.isValid() && !mostrando)
        Anuncia(pastas->filePath(atual));
}

// A click on the highlighted folder picks it when the dialog holds another:
// the folder the highlight went to when the dialog's was removed.
void Escolha_Pasta::Dir1_Escolha(const QModelIndex &indice)
{
    if (mudancas > 0 || emExecucao || !indice.isValid() || indice != Dir1->currentIndex())
        return;
    const QString caminho = pastas->filePath(indice);
    if (QDir::cleanPath(caminho) != pastaDialogo)
        Anuncia(caminho);
}

void Escolha_Pasta::Abre_Pasta_Destacada()
{
    const QPersistentModelIndex destacada = Dir1->currentIndex();
    Dir1_Escolha(destacada);
    // The dialog may have refused it and shown another.
    if (destacada.isValid() && Dir1->currentIndex() == destacada)
        Dir1->expand(destacada);
}

// While the dialog takes the folder it may show a message, whose event loop
// lets the model change: what that change left is looked at afterwards.
void Escolha_Pasta::Anuncia(const QString &caminho)
{
    pastaDialogo = QDir::cleanPath(caminho);
    {
        const QScopedValueRollback<bool> emCurso(anunciando, true);
        emit Pasta_Escolhida(caminho);
    }
    conferencia->start();
}

// The tree stands on the dialog's folder, highlighted. A folder gone from the
// disk (removed or renamed by another program) stays the dialog's until the
// user picks another: the highlight stands on the nearest folder above it
// meanwhile, and the dialog is not told of that folder, which the user did
// not pick.
void Escolha_Pasta::Confere_Pasta()
{
    // Done again when the change, the announcement or the run ends.
    if (mudancas > 0 || anunciando || emExecucao || pastaDialogo.isEmpty())
        return;
    const QModelIndex indice = pastas->index(MountTable::nearestFolder(pastaDialogo));
    if (indice.isValid() && Dir1->currentIndex() != indice) {
        // The highlight goes back to the folder where it is: the view does
        // not scroll to it once the user has acted in the tree, and keeps the
        // place the user left it at.
        const QScopedValueRollback<bool> daDialogo(mostrando, true);
        const bool rolava = Dir1->hasAutoScroll();
        Dir1->setAutoScroll(false);
        Dir1->setCurrentIndex(indice);
        Dir1->setAutoScroll(rolava);
        Agenda_Pasta_Em_Vista();
    }
    Destaca_Pasta_Atual();
}
