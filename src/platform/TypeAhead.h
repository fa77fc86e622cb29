#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;

// The search that letters typed into a list make, one for the choice lists and
// the code trees alike. The keys typed within the keyboard interval make one
// search, blanks included: it reaches the first row whose shown text begins
// with them, letters compared without regard to case or accents ("SOCIO"
// reaches "Sócio"), and a row whose whole text they are before a longer row
// that begins with them ("BRASIL" reaches BRASIL, not BRASIL (AFRETAMENTO)).
// A first letter looks past the row chosen, so that a letter typed again after
// a pause moves on; one letter typed again and again moves on among the rows
// it begins; more letters look from the row chosen when the search began, that
// row included. Searches go round the rows; letters no row begins with leave
// the choice as it is. Backspace takes the last letter out of a running
// search, which goes back to the row its other letters reached, or to the row
// where it began once no letter is left; the search then ends.
//
// The interval runs from one key press to the next as the user pressed them
// (the keys' own time stamps), not as the program got round to them: the
// handlers of the row a key chose may take long (a record list's dependencies
// read the database), and a name typed at once must stay one search. A key
// with no stamp of its own (one the program made) is timed when handled. Any
// other key (an arrow, Home, Enter...) and a click end the search: a key
// after them starts a new one, and Backspace does what it does with no search.
//
// The widget says which rows there are and which one is chosen, and moves to
// the row the search gives; the search never changes what a row shows.
class TypeAhead
{
public:
    // The text a row offers the search: the text it shows, or nothing for a
    // row that cannot be chosen.
    using RowText = std::function<QString(int row)>;

    // Whether the key is typing for the search: printable, held with no
    // command modifier, and a blank only within a running search.
    bool takes(const QKeyEvent *event) const;
    // Whether the key is Backspace within a running search.
    bool takesBack(const QKeyEvent *event) const;
    // Whether the key is a blank that goes on with the running search among
    // `count` rows: the text of some row begins with the keys typed so far
    // and the blank, so that the blank is part of a name being typed.
    bool continues(const QKeyEvent *event, int count, const RowText &rowText) const;
    // The key's text added to the search, or the first of a new one when none
    // runs, among `count` rows with the row `current` chosen (-1 for none):
    // the row it leads to, -1 when no row begins with the letters.
    int type(const QKeyEvent *event, int current, int count, const RowText &rowText);
    // Backspace within a running search: its last key taken out, the row the
    // other keys reached (-1 for none).
    int takeBack(const QKeyEvent *event);
    // A key that is not part of the search ends it; one that only shapes the
    // keys after it (Shift, a dead accent) does not.
    void pass(const QKeyEvent *event);
    void clear();

    // Whether a key's text is all letters, digits, signs or blanks, which a
    // command key held with Ctrl or Alt may carry too.
    static bool printable(const QString &text);
    // A key held with Ctrl, Alt or Meta is a command, whatever text it
    // carries: never typing.
    static bool command(const QKeyEvent *event);
    // A text as the search compares it: compatibility decomposition ("ã" is
    // "a" and a tilde, "º" is "o"), combining marks dropped, case folded.
    static QString folded(const QString &text);

private:
    // Whether the key comes within the keyboard interval of the search's last key.
    bool running(const QKeyEvent *event) const;
    // The key becomes the search's last key.
    void stamp(const QKeyEvent *event);
    // The text of the search's keys, as typed.
    QString typed() const;
    int find(int current, int count, const RowText &rowText) const;

    struct Key
    {
        QString text;
        int reached;   // the row chosen after the key, -1 for none
    };
    QList<Key> m_keys;
    // The row chosen when the search began; -1 for none.
    int m_origin = -1;
    // When the last key was pressed, by its own stamp (0: it had none), and
    // when it was handled.
    quint64 m_lastStamp = 0;
    QElapsedTimer m_lastKey;
};
