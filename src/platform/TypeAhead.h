#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;

// The search that letters typed into a list make, one for the choice lists and
// the code trees alike.
//
// The keys typed within the keyboard interval make one search, blanks
// included: it reaches the first row whose shown text begins with them,
// letters compared without regard to case or accents ("SOCIO" reaches
// "Sócio"), and a row whose whole text they are before a longer row that
// begins with them ("BRASIL" reaches BRASIL, not BRASIL (AFRETAMENTO)).
// Blanks typed one after another count as one ("SAO  PAULO" is SAO PAULO).
// A pause ends a search: a letter after it, within a word too, begins a new
// one. A pause between the words of a name does not:
// - A blank that some row goes on with, after the keys typed so far, is held,
//   whether it comes at once or after a pause and whether those keys name a
//   row whole or not, and the next key decides, however late it comes:
//   "VARGEM GRANDE", a pause, " PAULISTA" is one name, and so is "NOVA ", a
//   pause, "ZELANDIA". A row the keys name whole stays chosen ("BRASIL "
//   keeps BRASIL); after a part of a name the blank leads on as any key does
//   ("COREIA " reaches COREIA REPUBLICA DA, past COREIA, REP.POP...).
// - After a held blank, a key that goes on with some row goes on with the
//   search, the blank included; a second blank is one with the held one.
//   Other typing says the name typed was meant as it stands, and the row it
//   reached stays chosen: within the keyboard interval it goes on with the
//   search, which then names no row, so that the rest of the burst chooses
//   nothing else ("GUIANA BRASIL" leaves GUIANA); after a pause it begins a
//   new search ("GUIANA ", a pause, "BELGICA" reaches BELGICA). A form may
//   move on from the row reached with such a key.
// - A blank that no row goes on with is typing only within the interval,
//   where the search then names no row; after a pause it is left to the
//   widget (a closed list opens on it, a form may move on with it).
// A first letter looks past the row chosen, so that a letter typed again after
// a pause moves on; one letter typed again and again moves on among the rows
// it begins; more letters look from the row chosen when the search began, that
// row included. Searches go round the rows; letters no row begins with leave
// the choice as it is. Backspace takes the last key (or the held blank) out of
// a running search, which goes back to the row its other keys reached, or to
// the row where it began once no key is left, and the search then ends.
//
// The interval runs from one key press to the next as the user pressed them
// (the keys' own time stamps), not as the program got round to them: the
// handlers of the row a key chose may take long (a record list's dependencies
// read the database), and a name typed at once must stay one search. A key
// with no stamp of its own (one the program made) is timed when handled. Any
// other key (an arrow, Home, Enter...), a click or the focus leaving ends the
// search, a held blank with it: a key after them starts a new one, and
// Backspace does what it does with no search.
//
// The widget says which rows there are and which one is chosen, and moves to
// the row the search gives; the search never changes what a row shows.
class TypeAhead
{
public:
    // The text the row `row` offers the search: the text it shows, or nothing
    // for a row that cannot be chosen.
    using TextOf = std::function<QString(int row)>;

    // Whether the key is typing for the search among `count` rows, the row
    // `current` chosen (-1 for none): printable, held with no command
    // modifier, and a blank only within a running search or where it is held.
    bool takes(const QKeyEvent *event, int current, int count, const TextOf &textOf) const;
    // Whether the key is Backspace within a running search.
    bool takesBack(const QKeyEvent *event) const;
    // Whether the key goes on with the name being typed: typed within the
    // keyboard interval (at any time after a held blank), the text of some
    // row begins with the keys typed so far, the blank held if one is, and
    // the key. A blank after a held one does, as one with it; and so does a
    // blank after a pause that the search holds (see holds).
    bool continues(const QKeyEvent *event, int current, int count, const TextOf &textOf) const;
    // Whether a blank typed after a name waits for the next key.
    bool holding() const { return !m_held.isEmpty(); }
    // The key's text added to the search, or the first of a new one when none
    // runs, among `count` rows with the row `current` chosen (-1 for none):
    // the row it leads to, -1 when no row begins with the letters. A held
    // blank leaves a row named whole where it is; a key typed at once after
    // it that no row goes on with leaves the row as it is (-1).
    int type(const QKeyEvent *event, int current, int count, const TextOf &textOf);
    // Backspace within a running search: its last key (or the blank held)
    // taken out, the row the other keys reached (-1 for none).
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
    // Whether the search is still on at the key: it holds a blank, or the key
    // comes within the keyboard interval of the search's last key.
    bool running(const QKeyEvent *event) const;
    // Whether the key comes within the keyboard interval of the last key.
    bool recent(const QKeyEvent *event) const;
    // The key becomes the search's last key.
    void stamp(const QKeyEvent *event);
    // The text of the search's keys, as typed; a held blank is not among them.
    QString typed() const;
    // Whether the blank is to be held: the keys of the last search, running
    // or ended by a pause, reached the row chosen, and some row goes on with
    // them and the blank.
    bool holds(const QKeyEvent *event, int current, int count, const TextOf &textOf) const;
    // Whether the text of some row begins with the name, as the search compares.
    static bool begun(const QString &name, int count, const TextOf &textOf);
    // The row a held blank leaves chosen.
    int heldRow(int current, int count, const TextOf &textOf) const;
    // The row the keys lead to from the row `current`; -1 for none.
    int find(const QString &keys, int current, int count, const TextOf &textOf) const;
    // A text as the search compares it: folded, blanks one after another as one.
    static QString compared(const QString &text);

    struct Key
    {
        QString text;
        int reached;   // the row chosen after the key, -1 for none
    };
    QList<Key> m_keys;
    // The row chosen when the search began; -1 for none.
    int m_origin = -1;
    // The blank typed after a name, waiting for the next key; empty for none.
    QString m_held;
    // When the last key was pressed, by its own stamp (0: it had none), and
    // when it was handled.
    quint64 m_lastStamp = 0;
    QElapsedTimer m_lastKey;
};
