#include "ChoiceBox.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    // The open list takes the keys while it is up.
    view()->installEventFilter(this);
}

bool ChoiceBox::typed(const QKeyEvent *event) const
{
    return !isEditable() && !TypeAhead::command(event) && m_search.takes(event->text());
}

bool ChoiceBox::takesBack(const QKeyEvent *event) const
{
    return !isEditable() && m_search.takesBack(event);
}

int ChoiceBox::search(const QString &text, int current)
{
    const QAbstractItemModel *rows = model();
    const QModelIndex root = rootModelIndex();
    const int column = modelColumn();
    return m_search.type(text, current, rows ? rows->rowCount(root) : 0, [&](int row) {
        const QModelIndex index = rows->index(row, column, root);
        return rows->flags(index) & Qt::ItemIsEnabled ? index.data(Qt::DisplayRole).toString() : QString();
    });
}

void ChoiceBox::choose(int row)
{
    if (row == currentIndex())
        return;
    setCurrentIndex(row);
    if (row < 0)
        return;
    emit activated(row);
    emit textActivated(itemText(row));
}

void ChoiceBox::highlight(int row)
{
    QAbstractItemView *list = view();
    if (row < 0) {
        list->selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    list->setCurrentIndex(index);
    list->scrollTo(index);
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    if (takesBack(event)) {
        event->accept();
        choose(m_search.takeBack());
        return;
    }
    if (!typed(event)) {
        // QComboBox would search with the text of a command key too.
        if (!isEditable() && TypeAhead::command(event) && TypeAhead::printable(event->text())) {
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const int row = search(event->text(), currentIndex());
    if (row >= 0)
        choose(row);
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (takesBack(key)) {
        highlight(m_search.takeBack());
        return true;
    }
    if (!typed(key)) {
        // A lone blank starts no search, nor the list's own.
        if (key->key() == Qt::Key_Space && !TypeAhead::command(key) && !isEditable())
            return true;
        return QComboBox::eventFilter(watched, event);
    }
    QAbstractItemView *list = view();
    // The list given the focus makes its first row current without choosing
    // it: only a highlighted row is one to search on from.
    const QModelIndex current = list->currentIndex();
    const bool highlighted = current.isValid() && list->selectionModel()->isSelected(current);
    const int row = search(key->text(), highlighted ? current.row() : -1);
    if (row >= 0)
        highlight(row);
    return true;
}
