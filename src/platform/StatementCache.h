#pragma once
#include "PreparedStatement.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <unordered_map>

// The statements of one long operation on a connection (a recalculation, the
// calculation pass of a verification), each prepared at its first use and
// kept until the operation ends: such a pass saves hundreds of sheets, and
// preparing a save's statements costs more than writing its rows. They end
// with the operation that opened the cache, never later, so that none is left
// open when the connection closes or its file is replaced (SQLite does not
// close a connection that has a statement open). A cache opened while another
// is open on the same connection leaves the outer one in use.
//
// A query that every run of an operation makes again, and whose compilation
// costs more than its rows (a table of a hundred columns read whole), may
// instead be kept for as long as the connection stays open: such statements
// end when the code that closes the connection calls release() first. SQLite
// compiles a kept statement again by itself after a change to the schema, and
// a statement found on another connection is prepared again there.
class StatementCache
{
public:
    explicit StatementCache(const QSqlDatabase &db);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement of a text for as long as this object lives: the cache's
    // own when a cache is open on the connection and no other user holds it,
    // else one prepared for this use alone. Given back reset, so that it
    // holds no rows open.
    enum class Keep { Operation, Connection };
    class Statement
    {
    public:
        // Keep::Connection: the statement kept on the connection from one
        // operation to the next, whether or not a cache is open.
        Statement(const QSqlDatabase &db, const QString &sql, Keep keep = Keep::Operation);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        PreparedStatement &operator*() const { return *comando; }
        PreparedStatement *operator->() const { return comando; }

    private:
        std::unique_ptr<PreparedStatement> proprio;
        PreparedStatement *comando = nullptr;
        bool *ocupado = nullptr;
    };

    // Drops the cache's statement of a text, and the one kept on the
    // connection, unless it is in use, so that its next use prepares it
    // again: for a statement that failed.
    static void forget(const QSqlDatabase &db, const QString &sql);
    // Ends the statements kept on the connection: called before the
    // connection closes.
    static void release(const QSqlDatabase &db);

private:
    struct Entrada
    {
        std::unique_ptr<PreparedStatement> comando;
        bool ocupado = false;
    };

    // The entry of a text, found by its hash, or by the address of its
    // characters when the caller passes the very text the cache keeps (a
    // literal, a text kept by the caller): hashing and comparing a long
    // statement's text costs more than a small statement's run.
    Entrada &entrada(const QString &sql);
    // The statements kept on each connection, by connection name.
    static std::unordered_map<QString, std::unordered_map<QString, Entrada>> &mantidos();

    QString conexao;
    bool registrado = false;
    std::unordered_map<QString, Entrada> comandos;
    // By the address of a kept text's characters, which cannot change or be
    // freed while the cache keeps the text.
    std::unordered_map<const QChar *, std::pair<const QString *, Entrada *>> porEndereco;
};
