#pragma once
#include <QSqlDatabase>
#include <QString>

// One nesting-aware transaction for the whole program. The outermost scope on a
// connection begins and commits; an inner scope is a savepoint. A scope that is
// left without commit() rolls back its own level only, so a failing sheet save
// inside a rebuild undoes the sheet and lets the rebuild decide what to do.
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

    // Depth of open scopes on a connection (0 when none): for tests and asserts.
    static int depth(const QSqlDatabase &db);

private:
    bool run(const QString &sql);

    QSqlDatabase banco;
    QString nomePonto;
    QString erro;
    bool externo = false;
    bool ativo = false;
};
