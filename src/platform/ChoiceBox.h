#pragma once
#include "TypeAhead.h"

#include <QComboBox>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The program's choice list over a model, which may show another column than
// the model's first (the name beside its code). The keys typed within the
// keyboard interval make one search, blanks included: it chooses the first
// enabled row whose shown text begins with them, without regard to case or
// accents ("NAO" chooses "Não"), and a row whose whole text they are before a
// longer row that begins with them. The first letter of a new search looks past
// the chosen row, so that a letter typed again after a pause moves on to the
// next row it begins; with more letters the search looks from the row chosen
// when it began, that row included, so that a name typed whole chooses the row
// it names even where the next row begins with it ("BRASIL" over BRASIL stays
// there). A blank that some row goes on with, at once or after a pause, after a
// whole name or a part of one, is held (the row named whole still chosen, else
// the first row that goes on with the blank), and the next key decides, however
// late: one that goes on with a row goes on with the search ("BRASIL (" chooses
// BRASIL (AFRETAMENTO); "VARGEM GRANDE", a pause, " PAULISTA" VARGEM GRANDE
// PAULISTA), a second blank is one with the held one, other typing leaves the
// row reached chosen (the rest of its burst chooses nothing else; after a pause
// it begins a new search), and any other key ends the search and does what it
// does with no search running. Blanks typed one after another count as one.
// Within a word a pause begins a new search. One letter typed again and again
// moves on among the rows it begins. Searches go round the list; letters no row
// begins with leave the choice as it is. Backspace within a search takes its
// last letter out and goes back to the row the other letters chose (the row
// chosen when the search began, once none is left); with no search running it
// does what it always did. Any other blank typed when no search runs is not
// typing: the closed box opens its list on it, the open list ignores it. Keys
// held with Ctrl, Alt or Meta are never typing. The closed box and its open
// list share the search: in the open list it moves the highlighted row, which
// Enter or a click then chooses; in the closed box each row it moves to is
// chosen, with one `activated`. Only the search folds the letters it compares
// (see TypeAhead): the rows' texts, shown and stored, stay as they are. The
// interval runs between the keys' own times, and any other key or a click ends
// a search.
//
// In the open list Enter, Tab and Shift+Tab choose the highlighted row as a
// click on it does, close the list, and then do what they do on the closed
// box where it stands (the form's next field, the grid's next cell). Where no
// rule of the form moves on with Enter, the key ends at the box, as in the
// open list before: choosing a row never presses a dialog's default button.
// The open list's highlighted row is its current one, from which the arrows
// move: the row chosen, or none when none is (Down then goes to the first).
// Escape closes the list keeping the row chosen before. The wheel
// never changes the closed box's row: it scrolls what lies under the box, as
// over any other field; in the open list it scrolls the list.
//
// QComboBox searches its model's first column when no row is chosen, whatever
// column it shows, and so never finds a name beside a code; this one always
// searches the column shown.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    // Whether the key goes on with the name being typed, some enabled row
    // beginning with it: a blank within a running search ("SAO " while SAO
    // PAULO is a row), a blank after a pause that the list holds ("SAO", a
    // pause, " " while SAO PAULO is a row), or the key after a held blank
    // ("SALTO D" of SALTO DE PIRAPORA), however late. A form whose space bar
    // moves on from the list asks this first, so that a name with blanks is
    // typed whole.
    bool continuesSearch(const QKeyEvent *event) const;
    // Whether the key is typing that ends the name typed before a held blank
    // ("SALTO 1" while SALTO and SALTO DE PIRAPORA are rows; the blank waits
    // for the next key, the row reached chosen): a letter, digit or sign that
    // no row goes on with, however soon or late it comes. A form may move on
    // with such a key, to type it where it moves to; where the box takes it,
    // the row reached stays chosen, or a new search begins after a pause.
    bool endsName(const QKeyEvent *event) const;

    // Whether the key the box is handling is the one that closed its open
    // list, handed on to the closed box. A form whose rule presses its
    // default button on Enter leaves this Enter to the box, which ends it.
    bool handingOn() const { return m_handingOn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the key is typing that the search takes.
    bool typed(const QKeyEvent *event) const;
    // Whether the key is Backspace within a running search.
    bool takesBack(const QKeyEvent *event) const;
    // A key pressed in the open list: false for one left to the list itself.
    bool listKey(const QKeyEvent *key);
    // Enter, Tab or Shift+Tab, which leave the open list with its row chosen.
    static bool leavesList(const QKeyEvent *event);
    // The open list closed on the key, its highlighted row chosen, and the
    // key handed to the closed box (or to whatever has the focus then).
    void leaveList(const QKeyEvent *event);
    // The open list's highlighted row; -1 for none.
    int highlighted() const;
    // The text a row offers the search: the text shown, nothing for a
    // disabled row.
    QString searchText(int row) const;
    TypeAhead::TextOf searchTexts() const;
    int rowCount() const;
    int searchedRow() const;
    // The row the typed key leads to from the row `current` (-1 for none);
    // -1 when no enabled row begins with the letters typed so far.
    int search(const QKeyEvent *event, int current);
    // The closed box chooses the row (-1: none), with one `activated` for a row.
    void choose(int row);
    // The open list highlights the row (-1: none).
    void highlight(int row);

    TypeAhead m_search;
    // The key that closed the open list is being handed on.
    bool m_handingOn = false;
};
