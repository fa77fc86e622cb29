#include "TableWatch.h"

#include "PreparedStatement.h"

#include <sqlite3.h>

namespace {

// The version of the database file the connection sees: another
// connection's commit changes it once this connection reads again.
unsigned Versao_Dados(sqlite3 *conexao)
{
    unsigned versao = 0;
    sqlite3_file_control(conexao, "main", SQLITE_FCNTL_DATA_VERSION, &versao);
    return versao;
}

}

TableWatch::TableWatch(const QSqlDatabase &db, const QString &nome) : banco(db), tabela(nome.toUtf8())
{
    conexao = Sqlite::handle(banco);
    const int transacao = conexao ? sqlite3_txn_state(conexao, "main") : SQLITE_TXN_NONE;
    if (transacao == SQLITE_TXN_NONE)
        return;
    escrita = transacao == SQLITE_TXN_WRITE;
    versao = Versao_Dados(conexao);
    esperadas = sqlite3_total_changes64(conexao);
    sqlite3_update_hook(conexao, &TableWatch::aoMudar, this);
    sqlite3_rollback_hook(conexao, &TableWatch::aoDesfazer, this);
    sqlite3_commit_hook(conexao, &TableWatch::aoConfirmar, this);
    perdida = false;
    ganchos = true;
}

TableWatch::~TableWatch()
{
    // A connection closed meanwhile may be gone: its hooks went with it.
    if (!ganchos || Sqlite::handle(banco) != conexao)
        return;
    sqlite3_update_hook(conexao, nullptr, nullptr);
    sqlite3_rollback_hook(conexao, nullptr, nullptr);
    sqlite3_commit_hook(conexao, nullptr, nullptr);
}

void TableWatch::aoMudar(void *watch, int, const char *, const char *tabela, long long)
{
    auto *w = static_cast<TableWatch *>(watch);
    if (!w->propria && sqlite3_stricmp(tabela, w->tabela.constData()) == 0)
        w->perdida = true;
}

void TableWatch::aoDesfazer(void *watch)
{
    static_cast<TableWatch *>(watch)->perdida = true;
}

int TableWatch::aoConfirmar(void *watch)
{
    static_cast<TableWatch *>(watch)->perdida = true;
    return 0;
}

TableWatch::State TableWatch::state()
{
    if (perdida)
        return Changed;
    if (Sqlite::handle(banco) != conexao) {
        perdida = true;
        return Changed;
    }
    // A transaction that only read may have ended unseen, and another begun
    // after another connection's change; a write transaction's end is seen
    // by the hooks.
    if (!escrita) {
        const int transacao = sqlite3_txn_state(conexao, "main");
        if (transacao == SQLITE_TXN_NONE || Versao_Dados(conexao) != versao) {
            perdida = true;
            return Changed;
        }
        escrita = transacao == SQLITE_TXN_WRITE;
    }
    return sqlite3_total_changes64(conexao) == esperadas ? Unchanged : Unknown;
}

void TableWatch::beginOwn()
{
    conhecidasAntes = state() == Unchanged;
    propria = true;
}

void TableWatch::endOwn()
{
    propria = false;
    if (conhecidasAntes && !perdida)
        esperadas = sqlite3_total_changes64(conexao);
}

void TableWatch::confirm()
{
    if (state() == Unknown)
        esperadas = sqlite3_total_changes64(conexao);
}
