#include "Seletor_Arvore.h"

#include "platform/FieldEntry.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// How far a node stands from the tree's left edge: one indentation for each
// level above it, and one more where the root's branches are drawn.
int Recuo(const QTreeView *arvore, QModelIndex indice)
{
    int nivel = arvore->rootIsDecorated() ? 1 : 0;
    for (QModelIndex p = indice.parent(); p.isValid(); p = p.parent())
        ++nivel;
    return nivel * arvore->indentation();
}

// The height of a wrapped name for the room its node has: the tree's width
// less the node's indentation (the view measures it on the whole width).
class Delegado_Nos : public QStyledItemDelegate
{
public:
    explicit Delegado_Nos(QTreeView *arvore) : QStyledItemDelegate(arvore), m_arvore(arvore) {}

    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o(opcao);
        // The style wraps only within a valid rectangle.
        o.rect = QRect(0, 0, std::max(1, m_arvore->viewport()->width() - Recuo(m_arvore, indice)), 1);
        return QStyledItemDelegate::sizeHint(o, indice);
    }

private:
    QTreeView *m_arvore;
};

// A node is in sight when no branch above it is closed or hidden.
bool No_Em_Vista(const QTreeWidgetItem *no)
{
    if (no->isHidden())
        return false;
    for (const QTreeWidgetItem *p = no->parent(); p; p = p->parent())
        if (p->isHidden() || !p->isExpanded())
            return false;
    return true;
}

}

Seletor_Arvore::Seletor_Arvore(const QString &nome, std::function<bool(const QString &)> escolhe, QWidget *pai)
    : QTreeWidget(pai), m_escolhe(std::move(escolhe))
{
    setObjectName(nome);
    setHeaderHidden(true);
    setColumnCount(1);
    // A name longer than the form is wide takes more lines, never an ellipsis.
    setWordWrap(true);
    setItemDelegate(new Delegado_Nos(this));
    // Rows of one and of several lines: scrolling by pixels brings any of them whole into sight.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (pai)
        pai->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    hide();
    // Moving to a node, by the mouse or the keys, clicks it once; a click on
    // the node last clicked has nothing more to take.
    connect(this, &QTreeWidget::currentItemChanged, this, &Seletor_Arvore::Clique);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *no) {
        if (no != m_clicado)
            Clique(no);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, &Seletor_Arvore::Duplo_Clique);
}

QString Seletor_Arvore::Chave(const QTreeWidgetItem *no)
{
    return no ? no->data(0, Qt::UserRole).toString() : QString();
}

void Seletor_Arvore::Inicia_Montagem()
{
    m_montando = true;
    m_busca.clear();
    m_clicado = nullptr;
    clear();
}

void Seletor_Arvore::Conclui_Montagem()
{
    setFrameShape(QFrame::Box);
    m_montando = false;
    m_montada = true;
}

// The width that shows every node whole, its branches open: the text after
// its indentation, the item's margins, the frame and a vertical scroll bar.
int Seletor_Arvore::Largura_Textos() const
{
    const QFontMetrics medida(font());
    const int margem = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    int maior = 0;
    for (QTreeWidgetItemIterator it(const_cast<Seletor_Arvore *>(this)); *it; ++it)
        maior = qMax(maior, Recuo(this, indexFromItem(*it)) + medida.horizontalAdvance((*it)->text(0)) + margem);
    return maior + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void Seletor_Arvore::Mostra(QWidget *campo, QWidget *rotulo, int altura)
{
    m_campo = campo;
    m_rotulo = rotulo;
    m_altura = altura;
    Posiciona();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

// Under the field, across to the end of the label and as wide as its longest
// node, within the form: a tree that would run past the form's right edge
// starts further left. The form may be laid out again while the tree is open.
void Seletor_Arvore::Posiciona()
{
    QWidget *pai = parentWidget();
    if (!m_campo || !m_rotulo || !pai)
        return;
    const QPoint inicio = m_campo->mapTo(pai, QPoint(0, m_campo->height()));
    const int fim = m_rotulo->mapTo(pai, QPoint(m_rotulo->width(), 0)).x();
    const int largura = std::min(std::max({fim - inicio.x(), 200, Largura_Textos()}), pai->width());
    setGeometry(std::clamp(inicio.x(), 0, std::max(0, pai->width() - largura)), inicio.y(), largura, m_altura);
    // Wrapped names take the height of the new width.
    doItemsLayout();
}

bool Seletor_Arvore::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::Resize && isVisible())
        Posiciona();
    return QTreeWidget::eventFilter(objeto, evento);
}

void Seletor_Arvore::Clique(QTreeWidgetItem *no)
{
    if (m_montando || !no || !isVisible())
        return;
    m_clicado = no;
    if (Escolhe(no))
        emit clicado(no);
}

void Seletor_Arvore::Duplo_Clique()
{
    QTreeWidgetItem *no = m_clicado;
    if (!Escolhe(no))
        return;
    emit escolhido(no);
    Fecha();
}

bool Seletor_Arvore::Tecla_Enter()
{
    const QTreeWidgetItem *corrente = currentItem();
    if (!corrente || corrente->childCount() > 0 || !isVisible())
        return false;
    Duplo_Clique();
    return true;
}

void Seletor_Arvore::Fecha()
{
    if (m_campo)
        m_campo->setFocus(Qt::OtherFocusReason);
    hide();
}

// The field takes the focus as the program gives a field back: a code in it
// selected, so that the code typed next replaces it; an empty one with its
// caret on its first place, where the code typed goes. Hiding the tree while
// it has the focus would hand the focus on along the form.
void Seletor_Arvore::Desiste()
{
    if (m_campo)
        FieldEntry::devolveFoco(m_campo);
    hide();
}

QList<QTreeWidgetItem *> Seletor_Arvore::Nos_Em_Ordem() const
{
    QList<QTreeWidgetItem *> nos;
    for (QTreeWidgetItemIterator it(const_cast<Seletor_Arvore *>(this)); *it; ++it)
        nos.append(*it);
    return nos;
}

// The view makes a node current, unselected, when it takes the focus: only a
// highlighted node is one to search on from.
int Seletor_Arvore::Linha_Escolhida(const QList<QTreeWidgetItem *> &nos) const
{
    QTreeWidgetItem *corrente = currentItem();
    return corrente && corrente->isSelected() ? nos.indexOf(corrente) : -1;
}

void Seletor_Arvore::Vai_Para(QTreeWidgetItem *no)
{
    if (no)
        setCurrentItem(no);
    else
        selectionModel()->clear();
}

// The rows of the search are all the nodes, so that a branch opened or closed
// between two keys leaves them where they were; a node out of sight offers no
// text to the search.
// A key the search takes goes to it: true when taken.
bool Seletor_Arvore::Busca(const QKeyEvent *evento)
{
    const QList<QTreeWidgetItem *> nos = Nos_Em_Ordem();
    const auto texto = [&nos](int i) {
        return !nos[i]->isDisabled() && No_Em_Vista(nos[i]) ? nos[i]->text(0) : QString();
    };
    if (!m_busca.takes(evento, Linha_Escolhida(nos), nos.size(), texto))
        return false;
    const int linha = m_busca.type(evento, Linha_Escolhida(nos), nos.size(), texto);
    if (linha >= 0)
        Vai_Para(nos[linha]);
    return true;
}

// The typing reaches the search with its key (keyPressEvent), whose time the
// search measures; what the view hands over here is what the search does not
// take (a lone blank), for no search of the view's own.
void Seletor_Arvore::keyboardSearch(const QString &) {}

void Seletor_Arvore::keyPressEvent(QKeyEvent *evento)
{
    if (Busca(evento))
        return;
    if (m_busca.takesBack(evento)) {
        const int linha = m_busca.takeBack(evento);
        const QList<QTreeWidgetItem *> nos = Nos_Em_Ordem();
        Vai_Para(linha >= 0 ? nos.value(linha) : nullptr);
        return;
    }
    m_busca.pass(evento);
    if (evento->key() == Qt::Key_Escape) {
        Desiste();
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && Tecla_Enter())
        return;
    QTreeWidget::keyPressEvent(evento);
}

// A click ends a search: a key after it starts a new one.
void Seletor_Arvore::mousePressEvent(QMouseEvent *evento)
{
    m_busca.clear();
    QTreeWidget::mousePressEvent(evento);
}

// Leaving the tree closes it; nothing is chosen by leaving. A popup taking the
// focus for a moment (a message box, a menu) leaves it open.
void Seletor_Arvore::focusOutEvent(QFocusEvent *evento)
{
    QTreeWidget::focusOutEvent(evento);
    if (evento->reason() != Qt::PopupFocusReason)
        hide();
}

// Tab and Shift+Tab, which the widget handles before its keys, leave an open
// tree as Esc does.
bool Seletor_Arvore::focusNextPrevChild(bool proximo)
{
    if (!isVisible())
        return QTreeWidget::focusNextPrevChild(proximo);
    m_busca.clear();
    Desiste();
    return true;
}
