/*
 * Keeps a one-row table with the grid's columns and writes the totals into its cells. The grid's
 * column resizes and horizontal scrolling arrive by signals, but the column count, hidden columns
 * and alignment are copied only in Sincroniza, which must run again when those change. It also
 * creates the cells that Mostra fills, so it runs once in the constructor.
 */
#include "RodapeTotais.h"

#include "foundation/Mascara.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>

RodapeTotais::RodapeTotais(QTableView *grade, int rotulo, QList<int> totais, QWidget *parent)
    : QTableView(parent), m_grade(grade), m_modelo(new QStandardItemModel(1, 0, this)), m_rotulo(rotulo),
      m_totais(std::move(totais))
{
    setObjectName(grade->objectName() + QStringLiteral("_Rodape"));
    setModel(m_modelo);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // The vertical header is hidden, yet its default section size still sets the row's height.
    setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    QFont negrito = font();
    negrito.setBold(true);
    setFont(negrito);

    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int coluna, int, int largura) { setColumnWidth(coluna, largura); });
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    Sincroniza();
}

void RodapeTotais::Sincroniza()
{
    const int colunas = m_grade->model() ? m_grade->model()->columnCount() : 0;
    if (m_modelo->columnCount() != colunas)
        m_modelo->setColumnCount(colunas);
    for (int i = 0; i < colunas; ++i) {
        setColumnHidden(i, m_grade->isColumnHidden(i));
        setColumnWidth(i, m_grade->columnWidth(i));
        if (!m_modelo->item(0, i))
            m_modelo->setItem(0, i, new QStandardItem);
        m_modelo->item(0, i)->setTextAlignment(m_totais.contains(i) ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A label column of -1, as a failed column lookup gives, leaves the footer without the word.
    if (m_rotulo >= 0 && m_rotulo < colunas)
        m_modelo->item(0, m_rotulo)->setText(QStringLiteral("TOTAL"));
    // The range goes before the value, because a scroll bar clamps its value to its range.
    horizontalScrollBar()->setRange(m_grade->horizontalScrollBar()->minimum(), m_grade->horizontalScrollBar()->maximum());
    horizontalScrollBar()->setValue(m_grade->horizontalScrollBar()->value());
}

void RodapeTotais::Mostra(const QList<std::optional<Valor>> &totais)
{
    // Entry i belongs to column m_totais[i]: with columns {3, 5} and one total given, column 3
    // shows it and column 5 is blanked.
    for (int i = 0; i < m_totais.size(); ++i) {
        QStandardItem *item = m_modelo->item(0, m_totais[i]);
        if (item)
            item->setText(i < totais.size() && totais[i] ? totais[i]->formata(Mascara::Padrao_Valor) : QString());
    }
}

int RodapeTotais::Largura_Texto(int coluna) const
{
    const QString texto = Texto(coluna);
    if (texto.isEmpty())
        return 0;
    // With a style metric of 2 the margin is 3, so a text 50 pixels wide asks for 50 + 6 + 2 = 58.
    const int margem = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(texto) + 2 * margem + 2;
}

QString RodapeTotais::Texto(int coluna) const
{
    const QStandardItem *item = m_modelo->item(0, coluna);
    return item ? item->text() : QString();
}
