#include "ChoiceBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    // The open list takes the keys while it is up.
    view()->installEventFilter(this);
}

bool ChoiceBox::typed(const QKeyEvent *event, bool open) const
{
    if (isEditable() || event->text().isEmpty()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (!open && event->key() == Qt::Key_Space)
        return false;
    for (const QChar c : event->text())
        if (!c.isPrint())
            return false;
    return true;
}

int ChoiceBox::search(const QString &text, int current)
{
    const QAbstractItemModel *rows = model();
    const QModelIndex root = rootModelIndex();
    const int count = rows ? rows->rowCount(root) : 0;
    if (count == 0)
        return -1;
    const bool fresh = !m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval();
    m_lastKey.start();
    m_typed = fresh ? text : m_typed + text;
    // A new search, or one letter typed again and again, moves on from the
    // chosen row; more letters of the same search may keep it.
    bool skip = fresh && current >= 0;
    if (m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size())
        skip = true;
    const int start = qMax(current, 0) + (skip ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        const QModelIndex index = rows->index(row, modelColumn(), root);
        if ((rows->flags(index) & Qt::ItemIsEnabled)
            && index.data(Qt::DisplayRole).toString().startsWith(m_typed, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    if (!typed(event, false)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const int row = search(event->text(), currentIndex());
    if (row < 0 || row == currentIndex())
        return;
    setCurrentIndex(row);
    emit activated(row);
    emit textActivated(itemText(row));
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!typed(key, true))
        return QComboBox::eventFilter(watched, event);
    QAbstractItemView *list = view();
    // The list given the focus makes its first row current without choosing
    // it: only a highlighted row is one to search on from.
    const QModelIndex current = list->currentIndex();
    const bool highlighted = current.isValid() && list->selectionModel()->isSelected(current);
    const int row = search(key->text(), highlighted ? current.row() : -1);
    if (row >= 0) {
        const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
        list->setCurrentIndex(index);
        list->scrollTo(index);
    }
    return true;
}
