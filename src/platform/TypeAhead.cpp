#include "TypeAhead.h"

#include "KeyCodes.h"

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

// A modifier, a lock or a dead accent pressed on its own, which only shapes
// the key after it ("Ç" is Shift then "ç"), or a key still being composed.
bool shapesNextKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
        return true;
    case Qt::Key_unknown:
        return event->text().isEmpty();
    default:
        return event->key() >= Qt::Key_Dead_Grave && event->key() <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

}

bool TypeAhead::running(const QKeyEvent *event) const
{
    // A user who typed a word and a blank may look up before typing on: the
    // name waits for the key that says whether it goes on.
    return !m_keys.isEmpty() && (holding() || recent(event));
}

bool TypeAhead::recent(const QKeyEvent *event) const
{
    if (!m_lastKey.isValid())
        return false;
    const quint64 interval = quint64(qMax(0, QApplication::keyboardInputInterval()));
    const quint64 pressed = event->timestamp();
    if (pressed != 0 && m_lastStamp != 0)
        return pressed >= m_lastStamp && pressed - m_lastStamp <= interval;
    return quint64(m_lastKey.elapsed()) <= interval;
}

void TypeAhead::stamp(const QKeyEvent *event)
{
    m_lastStamp = event->timestamp();
    m_lastKey.start();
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

bool TypeAhead::command(const QKeyEvent *event)
{
    return (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        || KeyCodes::altCharacter(event->modifiers(), event->text());
}

bool TypeAhead::takes(const QKeyEvent *event, int current, int count, const TextOf &textOf) const
{
    const QString text = event->text();
    return !command(event) && printable(text)
        && (!blankText(text) || running(event) || holds(event, current, count, textOf));
}

bool TypeAhead::takesBack(const QKeyEvent *event) const
{
    return event->key() == Qt::Key_Backspace && !command(event) && running(event);
}

bool TypeAhead::continues(const QKeyEvent *event, int current, int count, const TextOf &textOf) const
{
    if (command(event) || !printable(event->text()))
        return false;
    if (!running(event))
        return holds(event, current, count, textOf);
    return begun(compared(typed() + m_held + event->text()), count, textOf);
}

bool TypeAhead::begun(const QString &name, int count, const TextOf &textOf)
{
    for (int row = 0; row < count; ++row)
        if (compared(textOf(row)).startsWith(name))
            return true;
    return false;
}

// A slow typist's pause between two words must not end the name, whether the
// keys before it name a row whole or not: the last search is kept until
// another key, a click or the focus leaving ends it, and only a pause lies
// between. The row the search reached must still be the one chosen.
bool TypeAhead::holds(const QKeyEvent *event, int current, int count, const TextOf &textOf) const
{
    if (!blankText(event->text()) || m_keys.isEmpty())
        return false;
    // A second blank is one with the held one, wherever the first led.
    if (holding())
        return true;
    const int reached = m_keys.last().reached;
    return reached >= 0 && reached == current && begun(compared(typed() + event->text()), count, textOf);
}

void TypeAhead::pass(const QKeyEvent *event)
{
    if (!shapesNextKey(event))
        clear();
}

void TypeAhead::clear()
{
    m_keys.clear();
    m_held.clear();
    m_origin = -1;
}

int TypeAhead::type(const QKeyEvent *event, int current, int count, const TextOf &textOf)
{
    // A key that no row goes on with after a held blank says the name typed
    // was meant as it stands. Typed after a pause, it begins another search;
    // typed at once, it goes on with this one, which names no row then, so
    // that the rest of the burst chooses nothing else.
    if (holding() && !continues(event, current, count, textOf) && !recent(event))
        clear();
    if (holds(event, current, count, textOf)) {
        m_held = event->text();
        stamp(event);
        return heldRow(current, count, textOf);
    }
    if (!running(event)) {
        clear();
        m_origin = current;
    }
    if (holding()) {
        m_keys.append({m_held, current});
        m_held.clear();
    }
    m_keys.append({event->text(), current});
    stamp(event);
    const int row = find(typed(), current, count, textOf);
    if (row >= 0)
        m_keys.last().reached = row;
    return row;
}

int TypeAhead::takeBack(const QKeyEvent *event)
{
    if (holding())
        m_held.clear();
    else if (!m_keys.isEmpty())
        m_keys.removeLast();
    stamp(event);
    return m_keys.isEmpty() ? m_origin : m_keys.last().reached;
}

QString TypeAhead::typed() const
{
    QString text;
    for (const Key &key : m_keys)
        text += key.text;
    return text;
}

// A row named whole stays chosen ("BRASIL " keeps BRASIL over BRASIL
// (AFRETAMENTO)); after a part of a name the blank leads on as any key does
// ("COREIA " reaches COREIA REPUBLICA DA past COREIA, REP.POP...), the same
// whether it comes at once or after a pause.
int TypeAhead::heldRow(int current, int count, const TextOf &textOf) const
{
    if (current >= 0 && compared(textOf(current)) == compared(typed()))
        return current;
    const int row = find(typed() + m_held, current, count, textOf);
    return row >= 0 ? row : current;
}

int TypeAhead::find(const QString &keys, int current, int count, const TextOf &textOf) const
{
    const QString wanted = compared(keys);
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
        const QString shown = compared(textOf(row));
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

// Two blanks typed by a slip ("SAO  PAULO") name what one names.
QString TypeAhead::compared(const QString &text)
{
    QString result;
    for (const QChar c : folded(text))
        if (!c.isSpace() || result.isEmpty() || !result.back().isSpace())
            result += c;
    return result;
}
