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

StatementCache::Entrada &StatementCache::entrada(const QString &sql)
{
    const auto conhecida = porEndereco.find(sql.constData());
    if (conhecida != porEndereco.end() && conhecida->second.first->size() == sql.size())
        return *conhecida->second.second;
    auto &[texto, entrada] = *comandos.try_emplace(sql).first;
    if (texto.constData() == sql.constData() && !sql.isEmpty())
        porEndereco[texto.constData()] = {&texto, &entrada};
    return entrada;
}

StatementCache::Statement::Statement(const QSqlDatabase &db, const QString &sql)
{
    StatementCache *cache = abertos().value(db.connectionName());
    if (cache) {
        Entrada &entrada = cache->entrada(sql);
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

void StatementCache::forget(const QSqlDatabase &db, const QString &sql)
{
    StatementCache *cache = abertos().value(db.connectionName());
    if (!cache)
        return;
    const auto it = cache->comandos.find(sql);
    if (it != cache->comandos.end() && !it->second.ocupado) {
        cache->porEndereco.erase(it->first.constData());
        cache->comandos.erase(it);
    }
}
