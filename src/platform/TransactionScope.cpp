#include "TransactionScope.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QHash<QString, int> &profundidades()
{
    static QHash<QString, int> mapa;
    return mapa;
}
}

TransactionScope::TransactionScope(QSqlDatabase db) : banco(std::move(db))
{
    int &nivel = profundidades()[banco.connectionName()];
    externo = nivel == 0;
    nomePonto = QStringLiteral("kova_nivel_%1").arg(nivel);
    ativo = externo ? run(QStringLiteral("BEGIN")) : run(QStringLiteral("SAVEPOINT ") + nomePonto);
    if (ativo)
        ++nivel;
}

TransactionScope::~TransactionScope()
{
    if (ativo)
        rollback();
}

int TransactionScope::depth(const QSqlDatabase &db)
{
    return profundidades().value(db.connectionName());
}

bool TransactionScope::run(const QString &sql)
{
    QSqlQuery q(banco);
    if (q.exec(sql))
        return true;
    erro = q.lastError().text();
    return false;
}

bool TransactionScope::commit()
{
    if (!ativo)
        return false;
    const bool ok = externo ? run(QStringLiteral("COMMIT")) : run(QStringLiteral("RELEASE ") + nomePonto);
    if (!ok) {
        rollback();
        return false;
    }
    ativo = false;
    --profundidades()[banco.connectionName()];
    return true;
}

void TransactionScope::rollback()
{
    if (!ativo)
        return;
    if (externo) {
        run(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO keeps the savepoint open; RELEASE closes it once undone.
        run(QStringLiteral("ROLLBACK TO ") + nomePonto);
        run(QStringLiteral("RELEASE ") + nomePonto);
    }
    ativo = false;
    --profundidades()[banco.connectionName()];
}
