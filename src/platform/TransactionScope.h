#pragma once
#include "RuntimeError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// One nesting-aware transaction for the whole program. The outermost scope on a
// connection begins and commits; an inner scope is a savepoint. A scope that is
// left without commit() rolls back its own level only, so a failing sheet save
// inside a rebuild undoes the sheet and lets the rebuild decide what to do.
// Where SQLite itself has rolled the whole transaction back (a full disk, an
// I/O error), every open scope of the connection learns it: the outer one's
// commit() fails, so the operation never takes a half for the whole.
class TransactionScope
{
public:
    explicit TransactionScope(QSqlDatabase db);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    bool active() const { return ativo; }
    bool commit();
    void rollback();
    QString lastError() const { return erro; }
    // The failure of BEGIN, SAVEPOINT or COMMIT as the error routine takes it
    // (a full disk at the commit is the full-disk error).
    RuntimeError::Error failure() const { return RuntimeError::fromSql(erroSql); }
    // For code whose failures go up as RuntimeError::Raised: a scope that did
    // not begin, or a commit that failed, raises its failure.
    void requireActive() const
    {
        if (!ativo)
            throw RuntimeError::Raised(failure());
    }
    void commitOrRaise()
    {
        if (!commit())
            throw RuntimeError::Raised(failure());
    }

    // Depth of open scopes on a connection (0 when none): for tests and asserts.
    static int depth(const QSqlDatabase &db);

    // Called before any level of any connection begins or ends (BEGIN,
    // SAVEPOINT, COMMIT, RELEASE, ROLLBACK TO, ROLLBACK). Code that holds
    // writes back to run many as one (the import's record keys) runs them
    // then, so that each lands in the level it was made in, and a rollback
    // takes it back exactly as if it had been written at once. One at a time:
    // the one set before is returned, for the setter to put back.
    using BeforeBoundary = void (*)();
    static BeforeBoundary setBeforeBoundary(BeforeBoundary f);
    // How many levels of any connection have begun or ended so far: what a
    // reader keeps about rows is stale after a rollback, and this changes
    // before one.
    static quint64 boundaries();

private:
    bool run(const QString &sql);
    bool perdida();

    QSqlDatabase banco;
    QString nomePonto;
    QString erro;
    QSqlError erroSql;
    int perdas = 0;
    bool externo = false;
    bool ativo = false;
};
