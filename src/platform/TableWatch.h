#pragma once
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Whether a table of the connection may have been changed by anything but the
// watcher's own statements since the watch began: a reader that keeps a
// table's rows in memory, to leave unwritten a row that already holds what it
// would write, trusts its copy only while this says so. It is asked before
// each of tens of thousands of rows, so it costs a few calls into SQLite.
//
// The watch holds only inside the transaction the connection holds when it
// begins (outside one, another connection may write between two statements;
// inside one, no other connection's change can show). It is lost for good
// once the table's rows are inserted, updated or deleted by a statement not
// run as the owner's, the transaction is rolled back whole, a transaction that
// wrote ends, or the connection is found outside a transaction or seeing
// another connection's change. (A transaction that only read may end and
// another begin unseen: nothing changed meanwhile unless another connection's
// change shows.) The owner's statements hold the connection open while it
// writes through them; it is compared with the database's when the watch
// begins, is kept and is taken up again. A level rolled back to its savepoint
// puts the table back as it was when the level began, which the owner
// accounts for.
//
// A watch may be kept past the end of its transaction (keep(), then resume()
// inside a later one), for an owner that keeps its copy from one transaction
// to the next. Kept, it is lost by any change of the table's rows by a
// statement, any rollback, another connection's commit, a change of the
// schema (VACUUM renumbers rows), the connection closed or another one opened.
//
// One watch at a time on a connection: it holds the connection's update,
// commit and rollback hooks while it lives, and clears them when it ends. A
// watch begun on a connection takes them from the one that held them, which is
// then lost. Qt's driver sets the update hook for its change notifications:
// while it has subscribed to any on the connection
// (QSqlDriver::subscribedToNotifications() not empty) no watch begins, is kept
// or is taken up again, and the driver keeps its hook (the owner then reads
// the table afresh). Whose each hook is, is checked when the watch is kept and
// when it is taken up again, and a hook found another's loses the watch. The
// check has its limits:
// - It compares only the hook's argument, which is all SQLite gives back: a
//   hook set by another with the watch's own argument passes for the watch's.
// - It is not made by state(): a hook taken while the watch lives in its
//   transaction (during a run) is seen at its keep, and until then the watch
//   hears nothing of what that hook is told.
// - Setting the hooks back, and clearing them as the watch ends, takes them
//   from any other owner, which hears nothing more (Qt's driver excepted
//   while it has subscribed).
//
// What the hooks never tell, by SQLite's own account, and why it leaves no
// change of the watched table (only ERRO_PENDENCIA is watched) unseen:
// - Rows deleted all at once by the truncate optimisation (a DELETE with no
//   WHERE of a table with no trigger and no foreign key): no update hook, but
//   the connection's count of changes grows, and the state is Unknown until
//   the owner finds one of its rows still there. Every delete of
//   ERRO_PENDENCIA in the program has a WHERE.
// - Rows deleted to make room for another under a REPLACE conflict clause (or
//   INSERT OR REPLACE): always of the table the statement writes, whose own
//   insert or update the hook tells, losing the watch. ERRO_PENDENCIA has no
//   key or unique index but its rowid, and nothing writes it with REPLACE.
// - WITHOUT ROWID tables: no update hook at all. The schema has none, and such
//   a table is never watched (the watch begins lost).
// - Internal tables (sqlite_sequence): never watched.
// - Rows put back by a rollback: a whole transaction rolled back calls the
//   rollback hook; a level rolled back to its savepoint calls none, which the
//   owner accounts for (a watch is kept only at the outermost level).
// - A transaction rolled back as its connection closes: no rollback hook; the
//   connection is compared when the watch is kept and taken up again.
// - Changes by another connection, of this process or another: no hook of
//   this connection; the data version and the transaction state tell them.
// - A change of the schema (DROP or ALTER TABLE, VACUUM, which renumbers rows):
//   no hook; the schema version is compared when a kept watch is taken up, and
//   nothing changes the schema inside a run.
// Changes in attached or temporary databases are told with the database's
// name, which the watch does not compare: a table of the watched name in any
// of them counts as the watched one. Rows deleted by a trigger or a foreign
// key's action are told as any other (ERRO_PENDENCIA's rows go with their
// declaration by a trigger).
class TableWatch
{
public:
    enum State {
        Unchanged,
        Changed,
        // The connection changed rows that the watch was not told of: only
        // a delete of all of the table's rows at once can be such a change of
        // it. Unknown until the owner finds a row the table held when the
        // watch began still there (confirm()), or the watch is lost.
        Unknown
    };

    TableWatch(const QSqlDatabase &db, const QString &table);
    ~TableWatch();
    TableWatch(const TableWatch &) = delete;
    TableWatch &operator=(const TableWatch &) = delete;

    State state();
    // Around a statement of the owner's: what it changes is not the table
    // being changed by another.
    void beginOwn();
    void endOwn();
    // The owner found a row still there that the table held since before the
    // state became Unknown: no delete of all rows happened since.
    void confirm();
    // The owner knows the table changed under it.
    void lose() { perdida = true; }

    // Keeps the watch on after its transaction ends, the table as the
    // transaction leaves it once committed. Only for a watch Unchanged at the
    // outermost level of its transaction: a level rolled back to its
    // savepoint tells no hook. The watch holds no QSqlDatabase meanwhile.
    void keep();
    // Takes a kept watch up again inside the connection's transaction, the
    // state Unknown until the owner confirms (a delete of all of the table's
    // rows at once tells nothing). False, and the watch lost for good, when
    // the table may have changed since keep().
    bool resume(const QSqlDatabase &db);

private:
    // Whether the connection's update, commit and rollback hooks were still
    // this watch's; they are its own again after.
    bool ganchosProprios();
    static void aoMudar(void *watch, int operacao, const char *banco, const char *tabela, long long linha);
    static void aoDesfazer(void *watch);
    static int aoConfirmar(void *watch);

    QSqlDatabase banco;
    QString nomeConexao;
    QByteArray tabela;
    sqlite3 *conexao = nullptr;
    bool perdida = true;
    // Whether the watch began, and holds the hooks (never outside a transaction).
    bool ganchos = false;
    bool propria = false;
    // Whether the transaction was seen writing: its end calls a hook.
    bool escrita = false;
    // Whether the changes counted before the owner's statement were all known.
    bool conhecidasAntes = false;
    // Kept past its transaction: a commit is then no change.
    bool guardada = false;
    unsigned versao = 0;
    long long esperadas = 0;
    // The connection's data version (changed by other connections' commits
    // only) and schema version when kept.
    long long versaoDados = 0;
    long long versaoEsquema = 0;
};
