#include "TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

bool blankText(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

}

bool TypeAhead::running() const
{
    return !m_keys.isEmpty() && m_lastKey.isValid() && m_lastKey.elapsed() <= QApplication::keyboardInputInterval();
}

bool TypeAhead::printable(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

bool TypeAhead::takesBack(const QKeyEvent *event) const
{
    return event->key() == Qt::Key_Backspace && !command(event) && running();
}

bool TypeAhead::command(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool TypeAhead::takes(const QString &text) const
{
    return printable(text) && (!blankText(text) || running());
}

void TypeAhead::clear()
{
    m_keys.clear();
    m_origin = -1;
}

int TypeAhead::type(const QString &text, int current, int count, const RowText &rowText)
{
    if (!running()) {
        m_keys.clear();
        m_origin = current;
    }
    m_keys.append({text, current});
    m_lastKey.start();
    const int row = find(current, count, rowText);
    if (row >= 0)
        m_keys.last().reached = row;
    return row;
}

int TypeAhead::takeBack()
{
    if (!m_keys.isEmpty())
        m_keys.removeLast();
    m_lastKey.start();
    return m_keys.isEmpty() ? m_origin : m_keys.last().reached;
}

int TypeAhead::find(int current, int count, const RowText &rowText) const
{
    QString typed;
    for (const Key &key : m_keys)
        typed += key.text;
    const QString wanted = folded(typed);
    if (wanted.isEmpty() || count <= 0)
        return -1;
    // A first letter, or one letter typed again and again, moves on past the
    // row now chosen; more letters look again from where the search began.
    const bool oneLetter = wanted.count(wanted.front()) == wanted.size();
    const QString prefix = oneLetter ? wanted.left(1) : wanted;
    const int start = oneLetter ? current + 1 : qMax(m_origin, 0);
    int first = -1;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        const QString shown = folded(rowText(row));
        if (!shown.startsWith(prefix))
            continue;
        if (oneLetter || shown.size() == prefix.size())
            return row;
        if (first < 0)
            first = row;
    }
    return first;
}

QString TypeAhead::folded(const QString &text)
{
    QList<uint> points = text.normalized(QString::NormalizationForm_KD).toUcs4();
    points.removeIf([](uint c) { return QChar::isMark(char32_t(c)); });
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size()).toCaseFolded();
}
