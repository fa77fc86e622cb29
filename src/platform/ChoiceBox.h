#pragma once
#include "TypeAhead.h"

#include <QComboBox>

class QKeyEvent;

// The program's choice list over a model, which may show another column than
// the model's first (the name beside its code). The keys typed within the
// keyboard interval make one search, blanks included: it chooses the first
// enabled row whose shown text begins with them, without regard to case or
// accents ("NAO" chooses "Não"), and a row whose whole text they are before a
// longer row that begins with them. The first letter of a new search looks
// past the chosen row, so that a letter typed again after a pause moves on to
// the next row it begins; with more letters the search looks from the row
// chosen when it began, that row included, so that a name typed whole chooses
// the row it names even where the next row begins with it ("BRASIL" over
// BRASIL stays there). One letter typed again and again moves on among the
// rows it begins. Searches go round the list; letters no row begins with
// leave the choice as it is. Backspace within a search takes its last letter
// out and goes back to the row the other letters chose (the row chosen when
// the search began, once none is left); with no search running it does what
// it always did. A blank typed when no search runs is not typing: the closed
// box opens its list on it, the open list ignores it. Keys held with Ctrl,
// Alt or Meta are never typing. The closed box and its open list share the
// search: in the open list it moves the highlighted row, which Enter or a
// click then chooses; in the closed box each row it moves to is chosen, with
// one `activated`. Only the search folds the letters it compares (see
// TypeAhead): the rows' texts, shown and stored, stay as they are.
//
// QComboBox searches its model's first column when no row is chosen, whatever
// column it shows, and so never finds a name beside a code; this one always
// searches the column shown.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the key is typing that the search takes.
    bool typed(const QKeyEvent *event) const;
    // Whether the key is Backspace within a running search.
    bool takesBack(const QKeyEvent *event) const;
    // The row the typed text leads to from the row `current` (-1 for none);
    // -1 when no enabled row begins with the letters typed so far.
    int search(const QString &text, int current);
    // The closed box chooses the row (-1: none), with one `activated` for a row.
    void choose(int row);
    // The open list highlights the row (-1: none).
    void highlight(int row);

    TypeAhead m_search;
};
