#include "ChoiceBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

// A key held with Ctrl, Alt or Meta is a command, whatever text it carries.
bool command(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool printable(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

}

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    // The open list takes the keys while it is up.
    view()->installEventFilter(this);
}

bool ChoiceBox::searching() const
{
    return !m_typed.isEmpty() && m_lastKey.isValid() && m_lastKey.elapsed() <= QApplication::keyboardInputInterval();
}

bool ChoiceBox::typed(const QKeyEvent *event) const
{
    if (isEditable() || command(event) || !printable(event->text()))
        return false;
    return event->key() != Qt::Key_Space || searching();
}

int ChoiceBox::search(const QString &text, int current)
{
    if (!searching()) {
        m_typed.clear();
        m_origin = current;
    }
    m_typed += text;
    m_lastKey.start();
    const QAbstractItemModel *rows = model();
    const QModelIndex root = rootModelIndex();
    const int count = rows ? rows->rowCount(root) : 0;
    if (count == 0)
        return -1;
    // A first letter, or one letter typed again and again, moves on past the
    // row now chosen; more letters look again from where the search began.
    const bool oneLetter = m_typed.count(m_typed.front(), Qt::CaseInsensitive) == m_typed.size();
    const QString wanted = oneLetter ? m_typed.left(1) : m_typed;
    const int start = oneLetter ? current + 1 : qMax(m_origin, 0);
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        const QModelIndex index = rows->index(row, modelColumn(), root);
        if ((rows->flags(index) & Qt::ItemIsEnabled)
            && index.data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    if (!typed(event)) {
        // QComboBox would search with the text of a command key too.
        if (!isEditable() && command(event) && printable(event->text())) {
            event->ignore();
            return;
        }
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
    if (!typed(key)) {
        // A lone blank starts no search, nor the list's own.
        if (key->key() == Qt::Key_Space && !command(key) && !isEditable())
            return true;
        return QComboBox::eventFilter(watched, event);
    }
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
