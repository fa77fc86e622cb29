#include "Lista_Escolha.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The widest closed box, in average characters, and the narrowest.
constexpr int Maximo_Caracteres = 36;
constexpr int Minimo_Caracteres = 7;

}

Lista_Escolha::Lista_Escolha(QWidget *pai) : ChoiceBox(pai)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &texto) { setToolTip(texto); });
}

// The list's entries before any filter: a box whose list is restricted to
// the entries a row allows keeps the width of the whole list, so that the
// fields beside it stay where they are.
QStringList Lista_Escolha::Textos() const
{
    const QAbstractItemModel *linhas = model();
    while (const auto *filtro = qobject_cast<const QSortFilterProxyModel *>(linhas))
        linhas = filtro->sourceModel();
    QStringList textos;
    for (int i = 0; linhas && i < linhas->rowCount(); ++i)
        textos << linhas->index(i, modelColumn()).data(Qt::DisplayRole).toString();
    return textos;
}

int Lista_Escolha::Largura_Texto() const
{
    const QFontMetrics medida(fontMetrics());
    QList<int> larguras;
    for (const QString &texto : Textos())
        larguras << medida.horizontalAdvance(texto);
    const int minimo = Minimo_Caracteres * medida.averageCharWidth();
    if (larguras.isEmpty())
        return minimo;
    std::sort(larguras.begin(), larguras.end());
    const int usual = larguras[std::min(larguras.size() - 1, larguras.size() * 3 / 4)];
    return std::clamp(usual, minimo, Maximo_Caracteres * medida.averageCharWidth());
}

QSize Lista_Escolha::sizeHint() const
{
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    const QSize conteudo(Largura_Texto(), fontMetrics().height());
    QSize s = style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, conteudo, this);
    s.setHeight(QComboBox::sizeHint().height());
    return s;
}

QSize Lista_Escolha::minimumSizeHint() const
{
    return sizeHint();
}

void Lista_Escolha::showPopup()
{
    QAbstractItemView *lista = view();
    int largura = lista->sizeHintForColumn(modelColumn()) + 2 * lista->frameWidth();
    if (count() > maxVisibleItems())
        largura += lista->verticalScrollBar()->sizeHint().width();
    lista->setMinimumWidth(largura);
    QComboBox::showPopup();
    // Widened past the box, the list still opens within the program's window
    // and the screen, its right edge drawn back where it would run out.
    QWidget *aberta = lista->window();
    QRect limite = window()->frameGeometry();
    if (screen())
        limite &= screen()->availableGeometry();
    QRect g = aberta->geometry();
    if (g.right() > limite.right())
        g.moveRight(limite.right());
    if (g.left() < limite.left())
        g.moveLeft(limite.left());
    if (g.topLeft() != aberta->pos())
        aberta->move(g.topLeft());
}
