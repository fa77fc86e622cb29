#pragma once
#include <QByteArray>
#include <QStringView>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

struct sqlite3;

// The texts that some columns of a table may hold: those its rows held when
// the watch began, read at once, and those of every row the connection writes
// into the table since (each insert, each update's new row). Nothing is ever
// taken out: a delete, or a rollback of a statement or of a savepoint begun
// after the reading, only takes rows away or puts back rows already seen. So
// a set of texts not kept here is in no row, and a reader that asks for rows
// by these columns again and again need not ask when the answer is none.
//
// Only columns that compare as plain text are watched (text affinity, binary
// collation), so that a text is in a row exactly when its bytes are kept. It
// holds while the connection's pre-update hook, which nothing else in the
// program sets, stays this object's, inside a transaction (intact()). What it
// cannot see is the owner's to watch for: a rollback to a savepoint begun
// before the reading (it may put back rows deleted before it), and a
// transaction ended and another begun (another connection may have written
// between).
class WrittenTexts
{
public:
    explicit WrittenTexts(const QSqlDatabase &db);
    ~WrittenTexts();
    WrittenTexts(const WrittenTexts &) = delete;
    WrittenTexts &operator=(const WrittenTexts &) = delete;

    // Whether every row the connection wrote since the object began was seen:
    // the connection is the one it began on and the hook is still its own.
    // Outside a transaction it is not: SQLite may have rolled the whole
    // transaction back after a failure (a full disk), which no hook tells.
    bool intact(const QSqlDatabase &db);

    // Starts watching the text columns of a table, reading their texts from
    // the rows of main's table where `filterColumn` equals `filterValue` (an
    // integer or a text). Gives the watch's number, or -1 when it cannot be
    // watched: a name not in main's schema, a temporary object of the same
    // name (which "FROM table" would read instead), a column that does not
    // compare as plain text, a value in it that is not text, or a failure.
    int watch(const QString &table, const QStringList &columns, const QString &filterColumn,
              const QVariant &filterValue);
    // Whether a row may hold these texts in the watch's columns, the key made
    // of them in the columns' order by adding each to emptyKey; false only
    // when no row can. A watch that met a value it cannot keep answers true
    // from then on.
    bool mayHold(int watch, quint64 key) const;

    // A key is a hash of the texts, their lengths and UTF-8 bytes: two sets
    // of texts that share one only make a row seem possible, which the
    // reader then asks for.
    static constexpr quint64 emptyKey = 14695981039346656037ULL;
    static quint64 addToKey(quint64 key, QStringView text);
    static quint64 addToKey(quint64 key, const char *utf8, int size);

private:
    struct Watch
    {
        QByteArray table;
        QList<int> columns;    // by index in the table
        QSet<quint64> keys;
        bool broken = false;
    };
    struct Table
    {
        QByteArray name;
        QList<int> watches;
    };
    Table &tableNamed(const QByteArray &name);
    Table *tableOf(const char *name);
    // The table found for a name's pointer lately, none for a table not
    // watched: most rows written are of those. The name is kept to be
    // compared, as a pointer may come to name another table.
    struct Seen
    {
        const char *pointer = nullptr;
        QByteArray name;
        int table = -1;
    };
    std::array<Seen, 16> seen;

    static void onWrite(void *self, sqlite3 *db, int operation, const char *database, const char *table,
                        long long oldKey, long long newKey);

    sqlite3 *connection = nullptr;
    std::vector<Watch> watches;
    std::vector<Table> tables;
};
