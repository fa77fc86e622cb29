#include "TransactionScope.h"
#include "StatementCache.h"

#include <QHash>
#include <QSqlDriver>

#include <utility>

#include <sqlite3.h>

namespace {

// The open levels of a connection, and the count of transactions it lost: a
// scope opened under an earlier count belongs to a transaction that is gone.
struct Estado
{
    int nivel = 0;
    int perdas = 0;
};

QHash<QString, Estado> &estados()
{
    static QHash<QString, Estado> mapa;
    return mapa;
}

// SQLite itself rolls the whole transaction back after some failures (a full
// disk, an I/O error): the connection is then back in autocommit mode.
bool emTransacao(const QSqlDatabase &banco)
{
    const QVariant v = banco.driver() ? banco.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return true;
    auto *conexao = *static_cast<sqlite3 *const *>(v.constData());
    return conexao && sqlite3_get_autocommit(conexao) == 0;
}

TransactionScope::BeforeBoundary Antes_Do_Limite = nullptr;
quint64 Limites = 0;

const QString Transacao_Perdida =
    QStringLiteral("A transação foi desfeita pelo banco de dados depois de uma falha: nada dela foi gravado.");

}

TransactionScope::TransactionScope(QSqlDatabase db) : banco(std::move(db))
{
    Estado &estado = estados()[banco.connectionName()];
    externo = estado.nivel == 0;
    perdas = estado.perdas;
    nomePonto = QStringLiteral("kova_nivel_%1").arg(estado.nivel);
    ativo = externo ? run(QStringLiteral("BEGIN")) : run(QStringLiteral("SAVEPOINT ") + nomePonto);
    if (ativo)
        ++estado.nivel;
}

TransactionScope::~TransactionScope()
{
    if (ativo)
        rollback();
}

int TransactionScope::depth(const QSqlDatabase &db)
{
    return estados().value(db.connectionName()).nivel;
}

TransactionScope::BeforeBoundary TransactionScope::setBeforeBoundary(BeforeBoundary f)
{
    return std::exchange(Antes_Do_Limite, f);
}

quint64 TransactionScope::boundaries() { return Limites; }

// Through the statement cache of the operation when one is open on the
// connection: an operation that opens a scope for each of its steps would
// otherwise compile its BEGIN, SAVEPOINT and RELEASE texts every time.
bool TransactionScope::run(const QString &sql)
{
    ++Limites;
    if (Antes_Do_Limite)
        Antes_Do_Limite();
    const StatementCache::Statement q(banco, sql);
    if (q->exec())
        return true;
    erroSql = q->lastError();
    erro = erroSql.text();
    return false;
}

// True when the transaction this scope belongs to is gone: every level of the
// connection is then closed, and the scopes still open only learn it.
bool TransactionScope::perdida()
{
    Estado &estado = estados()[banco.connectionName()];
    if (estado.perdas == perdas && emTransacao(banco))
        return false;
    if (estado.perdas == perdas) {
        estado.nivel = 0;
        ++estado.perdas;
    }
    ativo = false;
    if (!erroSql.isValid()) {
        erroSql = QSqlError(QString(), Transacao_Perdida, QSqlError::TransactionError, QStringLiteral("4"));
        erro = Transacao_Perdida;
    }
    return true;
}

bool TransactionScope::commit()
{
    if (!ativo || perdida())
        return false;
    const bool ok = externo ? run(QStringLiteral("COMMIT")) : run(QStringLiteral("RELEASE ") + nomePonto);
    if (!ok) {
        // The first failure is the one to report, not that of the rollback.
        const QSqlError causa = erroSql;
        rollback();
        erroSql = causa;
        erro = causa.text();
        return false;
    }
    ativo = false;
    --estados()[banco.connectionName()].nivel;
    return true;
}

void TransactionScope::rollback()
{
    if (!ativo || perdida())
        return;
    if (externo) {
        run(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO keeps the savepoint open; RELEASE closes it once undone.
        run(QStringLiteral("ROLLBACK TO ") + nomePonto);
        run(QStringLiteral("RELEASE ") + nomePonto);
    }
    ativo = false;
    --estados()[banco.connectionName()].nivel;
}
