#include "Seletor_Arvore.h"

#include <QFocusEvent>
#include <QKeyEvent>

Seletor_Arvore::Seletor_Arvore(const QString &nome, std::function<bool(const QString &)> escolhe, QWidget *pai)
    : QTreeWidget(pai), m_escolhe(std::move(escolhe))
{
    setObjectName(nome);
    setHeaderHidden(true);
    setColumnCount(1);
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
    m_clicado = nullptr;
    clear();
}

void Seletor_Arvore::Conclui_Montagem()
{
    setFrameShape(QFrame::Box);
    m_montando = false;
    m_montada = true;
}

void Seletor_Arvore::Mostra(QWidget *campo, QWidget *rotulo, int altura)
{
    m_campo = campo;
    QWidget *pai = parentWidget();
    const QPoint inicio = campo->mapTo(pai, QPoint(0, campo->height()));
    const int fim = rotulo->mapTo(pai, QPoint(rotulo->width(), 0)).x();
    setGeometry(inicio.x(), inicio.y(), qMax(fim - inicio.x(), 200), altura);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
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

void Seletor_Arvore::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        Fecha();
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && Tecla_Enter())
        return;
    QTreeWidget::keyPressEvent(evento);
}

// Leaving the tree closes it; nothing is chosen by leaving. A popup taking the
// focus for a moment (a message box, a menu) leaves it open.
void Seletor_Arvore::focusOutEvent(QFocusEvent *evento)
{
    QTreeWidget::focusOutEvent(evento);
    if (evento->reason() != Qt::PopupFocusReason)
        hide();
}
