/*
 * Places fields in a grid whose column count follows the width given. Each size query or placement
 * first gathers the items that are not empty, then settles a column count, and a single routine
 * walks the rows either to measure or to set geometry. The height reported for a width and the
 * height then laid out therefore come from the same arithmetic. Nothing is cached, so a field
 * shown or hidden counts at the next call.
 */
#include "Grade_Campos.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

Grade_Campos::Grade_Campos(QWidget *pai, int colunas) : QLayout(pai), m_colunas(colunas) {}

Grade_Campos::~Grade_Campos()
{
    // The layout owns its items; takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void Grade_Campos::addItem(QLayoutItem *item)
{
    m_itens << item;
}

int Grade_Campos::count() const
{
    return int(m_itens.size());
}

QLayoutItem *Grade_Campos::itemAt(int indice) const
{
    return m_itens.value(indice);
}

QLayoutItem *Grade_Campos::takeAt(int indice)
{
    return indice >= 0 && indice < m_itens.size() ? m_itens.takeAt(indice) : nullptr;
}

Qt::Orientations Grade_Campos::expandingDirections() const
{
    return {};
}

bool Grade_Campos::hasHeightForWidth() const
{
    return true;
}

QList<QLayoutItem *> Grade_Campos::Visiveis() const
{
    QList<QLayoutItem *> itens;
    for (QLayoutItem *item : m_itens)
        if (!item->isEmpty())
            itens << item;
    return itens;
}

QList<int> Grade_Campos::Larguras(const QList<QLayoutItem *> &itens, int n) const
{
    QList<int> larguras(n, 0);
    // Item i stands in column i % n: with n = 3, items 0, 3 and 6 share the first column.
    for (int i = 0; i < itens.size(); ++i)
        larguras[i % n] = std::max(larguras[i % n], itens[i]->sizeHint().width());
    return larguras;
}

int Grade_Campos::Largura_Total(const QList<int> &larguras) const
{
    const QMargins m = contentsMargins();
    return std::accumulate(larguras.begin(), larguras.end(), 0) + spacing() * int(larguras.size() - 1) + m.left()
           + m.right();
}

int Grade_Campos::Colunas(const QList<QLayoutItem *> &itens, int largura) const
{
    // An empty list still gives 1, and m_colunas must be at least 1 for the bounds to be in order.
    // With widths 100, 50, 80, 60, spacing 6 and no margins, three columns take 242 and two take
    // 166, so a width of 200 gives 2.
    int n = std::clamp(int(itens.size()), 1, m_colunas);
    while (n > 1 && Largura_Total(Larguras(itens, n)) > largura)
        --n;
    return n;
}

int Grade_Campos::Dispoe(const QList<QLayoutItem *> &itens, int n, const QRect &area, bool aplica) const
{
    const QMargins m = contentsMargins();
    const QList<int> larguras = Larguras(itens, n);
    int y = area.top() + m.top();
    for (int linha = 0; linha * n < itens.size(); ++linha) {
        int altura = 0;
        for (int c = 0; c < n && linha * n + c < itens.size(); ++c) {
            const QLayoutItem *item = itens[linha * n + c];
            altura = std::max(altura, item->hasHeightForWidth() ? item->heightForWidth(larguras[c]) : item->sizeHint().height());
        }
        int x = area.left() + m.left();
        for (int c = 0; c < n && linha * n + c < itens.size(); ++c) {
            if (aplica)
                itens[linha * n + c]->setGeometry(QRect(x, y, larguras[c], altura));
            x += larguras[c] + spacing();
        }
        y += altura + spacing();
    }
    // Every row added a spacing below itself, so the last one is taken back; with no items there
    // was none.
    return y - (itens.isEmpty() ? 0 : spacing()) + m.bottom() - area.top();
}

int Grade_Campos::heightForWidth(int largura) const
{
    const QList<QLayoutItem *> itens = Visiveis();
    return Dispoe(itens, Colunas(itens, largura), QRect(0, 0, largura, 0), false);
}

QSize Grade_Campos::sizeHint() const
{
    const QList<QLayoutItem *> itens = Visiveis();
    const int n = std::clamp(int(itens.size()), 1, m_colunas);
    return {Largura_Total(Larguras(itens, n)), Dispoe(itens, n, QRect(), false)};
}

QSize Grade_Campos::minimumSize() const
{
    const QList<QLayoutItem *> itens = Visiveis();
    // The width of a single column goes with the height at the full column count; the height for a
    // real width comes from heightForWidth.
    return {Largura_Total(Larguras(itens, 1)), Dispoe(itens, m_colunas, QRect(), false)};
}

void Grade_Campos::setGeometry(const QRect &area)
{
    QLayout::setGeometry(area);
    const QList<QLayoutItem *> itens = Visiveis();
    Dispoe(itens, Colunas(itens, area.width()), area, true);
}
