/*
 * Lends prepared statements by SQL text, from the operation's cache or from a store kept per
 * connection. A Statement marks its entry busy while it lives and resets it on release; a second
 * user of the same text meanwhile gets a private statement. Since a Statement points into its
 * entry, it must end before the cache that lent it.
 */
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
    // A nested cache stays unregistered, so its destructor leaves the outer one's registration
    // alone.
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
    // The size is compared too, as an equal address alone does not prove an equal text.
    if (conhecida != porEndereco.end() && conhecida->second.first->size() == sql.size())
        return *conhecida->second.second;
    auto &[texto, entrada] = *comandos.try_emplace(sql).first;
    // Only an address the kept key itself shares is indexed: another buffer with equal text could
    // be freed and its address reused.
    if (texto.constData() == sql.constData() && !sql.isEmpty())
        porEndereco[texto.constData()] = {&texto, &entrada};
    return entrada;
}

std::unordered_map<QString, std::unordered_map<QString, StatementCache::Entrada>> &StatementCache::mantidos()
{
    static std::unordered_map<QString, std::unordered_map<QString, Entrada>> mapa;
    return mapa;
}

StatementCache::Statement::Statement(const QSqlDatabase &db, const QString &sql, Keep keep)
{
    Entrada *achada = nullptr;
    // Asking for an unknown text creates an empty entry, filled below.
    if (keep == Keep::Connection)
        achada = &mantidos()[db.connectionName()][sql];
    else if (StatementCache *cache = abertos().value(db.connectionName()))
        achada = &cache->entrada(sql);
    if (achada) {
        Entrada &entrada = *achada;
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
    // Reset comes before the flag clears, so the next user finds the statement ready to run.
    comando->reset();
    *ocupado = false;
}

void StatementCache::forget(const QSqlDatabase &db, const QString &sql)
{
    if (const auto conexao = mantidos().find(db.connectionName()); conexao != mantidos().end()) {
        const auto it = conexao->second.find(sql);
        // A busy entry stays, because its user still holds pointers into it.
        if (it != conexao->second.end() && !it->second.ocupado)
            conexao->second.erase(it);
    }
    StatementCache *cache = abertos().value(db.connectionName());
    if (!cache)
        return;
    const auto it = cache->comandos.find(sql);
    if (it != cache->comandos.end() && !it->second.ocupado) {
        // The address goes first, while the key that supplies it still exists.
        cache->porEndereco.erase(it->first.constData());
        cache->comandos.erase(it);
    }
}

void StatementCache::release(const QSqlDatabase &db)
{
    const auto conexao = mantidos().find(db.connectionName());
    if (conexao == mantidos().end())
        return;
    // One still being read (a connection closed under its reader) is left to
    // the next release: its user holds it.
    std::erase_if(conexao->second, [](const auto &par) { return !par.second.ocupado; });
    if (conexao->second.empty())
        mantidos().erase(conexao);
}
