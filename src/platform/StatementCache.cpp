#include "StatementCache.h"

#include <QHash>

namespace {

// The cache in use on each connection, by connection name.
QHash<QString, StatementCache *> &abertos()
{
    static QHash<QString, StatementCache *> mapa;
    return mapa;
}

}

StatementCache::StatementCache(const QSqlDatabase &db) : conexao(db.connectionName())
{
    StatementCache *&aberto = abertos()[conexao];
    if (aberto)
        return;
    aberto = this;
    registrado = true;
}

StatementCache::~StatementCache()
{
    if (registrado)
        abertos().remove(conexao);
}

StatementCache::Statement::Statement(const QSqlDatabase &db, const QString &sql)
{
    StatementCache *cache = abertos().value(db.connectionName());
    if (cache) {
        Entrada &entrada = cache->comandos[sql];
        if (!entrada.ocupado) {
            if (!entrada.comando)
                entrada.comando = std::make_unique<PreparedStatement>(db, sql);
            entrada.ocupado = true;
            ocupado = &entrada.ocupado;
            comando = entrada.comando.get();
            return;
        }
    }
    proprio = std::make_unique<PreparedStatement>(db, sql);
    comando = proprio.get();
}

StatementCache::Statement::~Statement()
{
    if (!ocupado)
        return;
    comando->reset();
    *ocupado = false;
}
