#include "ChoiceBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    // The wheel scrolls what lies under the box, and so gives it no focus.
    setFocusPolicy(Qt::StrongFocus);
    // The open list takes the keys while it is up; a click in it ends a search.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

bool ChoiceBox::typed(const QKeyEvent *event) const
{
    return !isEditable() && m_search.takes(event, searchedRow(), rowCount(), searchTexts());
}

// The row the search goes on from: the open list's highlighted row, the
// closed box's chosen one.
int ChoiceBox::searchedRow() const
{
    return view()->isVisible() ? highlighted() : currentIndex();
}

bool ChoiceBox::takesBack(const QKeyEvent *event) const
{
    return !isEditable() && m_search.takesBack(event);
}

bool ChoiceBox::leavesList(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !TypeAhead::command(event);
    default:
        return false;
    }
}

QString ChoiceBox::searchText(int row) const
{
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    return model()->flags(index) & Qt::ItemIsEnabled ? index.data(Qt::DisplayRole).toString() : QString();
}

int ChoiceBox::rowCount() const
{
    return model() ? model()->rowCount(rootModelIndex()) : 0;
}

TypeAhead::TextOf ChoiceBox::searchTexts() const
{
    return [this](int row) { return searchText(row); };
}

int ChoiceBox::search(const QKeyEvent *event, int current)
{
    return m_search.type(event, current, rowCount(), searchTexts());
}

bool ChoiceBox::continuesSearch(const QKeyEvent *event) const
{
    return !isEditable() && m_search.continues(event, searchedRow(), rowCount(), searchTexts());
}

bool ChoiceBox::endsName(const QKeyEvent *event) const
{
    return typed(event) && m_search.holding() && !continuesSearch(event);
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

// Only a row shown highlighted is one the user sees, to choose or to search
// on from.
int ChoiceBox::highlighted() const
{
    const QAbstractItemView *list = view();
    const QModelIndex current = list->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : -1;
}

// The highlighted row is chosen as a click on it chooses it (`activated` even
// for the row chosen already), and the key then does what it does on the
// closed box, where the focus is once the list is gone: Qt's list would take
// Enter and stop it there, and keep Tab, so that the keys typed next went into
// the list's search.
void ChoiceBox::leaveList(const QKeyEvent *event)
{
    const int row = highlighted();
    const bool chosen = row >= 0 && view()->currentIndex().flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_search.clear();
    hidePopup();
    if (chosen) {
        setCurrentIndex(row);
        emit activated(row);
        emit textActivated(itemText(row));
    }
    QWidget *target = QApplication::focusWidget();
    QKeyEvent again(QEvent::KeyPress, event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                    event->count());
    again.setTimestamp(event->timestamp());
    const QPointer<ChoiceBox> self(this);
    m_handingOn = true;
    QCoreApplication::sendEvent(target ? target : this, &again);
    if (self)
        m_handingOn = false;
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    // No rule of the form took the Enter that chose a row: it goes no further
    // (a dialog would press its default button).
    if (m_handingOn && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    if (takesBack(event)) {
        event->accept();
        choose(m_search.takeBack(event));
        return;
    }
    if (!typed(event)) {
        m_search.pass(event);
        // QComboBox would search with the text of a command key too.
        if (!isEditable() && TypeAhead::command(event) && TypeAhead::printable(event->text())) {
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const int row = search(event, currentIndex());
    if (row >= 0)
        choose(row);
}

// QComboBox steps the closed box's row at each notch of the wheel, focused or
// not: a user scrolling the form with the pointer over the box changed it
// without knowing. The wheel goes to what lies under the box instead.
void ChoiceBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void ChoiceBox::mousePressEvent(QMouseEvent *event)
{
    m_search.clear();
    QComboBox::mousePressEvent(event);
}

// The list opening takes the focus from the box, and a search typed into
// the box goes on in it.
void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        m_search.clear();
    QComboBox::focusOutEvent(event);
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_search.clear();
        return QComboBox::eventFilter(watched, event);
    }
    // Qt's list given the focus with no current row makes its first row
    // current without highlighting it, and Down then goes to the second: the
    // list is told that no row is its current one, as none is chosen.
    if (watched == view() && event->type() == QEvent::FocusIn && !view()->currentIndex().isValid())
        view()->setCurrentIndex(QModelIndex());
    if (watched == view() && view()->isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride && leavesList(key)) {
            // Asked for as a key press, which chooses and moves on: Qt's list
            // takes Enter here, and closes without moving on.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && listKey(key))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

bool ChoiceBox::listKey(const QKeyEvent *key)
{
    if (leavesList(key)) {
        leaveList(key);
        return true;
    }
    if (takesBack(key)) {
        highlight(m_search.takeBack(key));
        return true;
    }
    if (!typed(key)) {
        m_search.pass(key);
        // A lone blank starts no search, nor the list's own.
        return key->key() == Qt::Key_Space && !TypeAhead::command(key) && !isEditable();
    }
    const int row = search(key, highlighted());
    if (row >= 0)
        highlight(row);
    return true;
}
