#include "TableWatch.h"

#include "PreparedStatement.h"

#include <QHash>
#include <QSqlDriver>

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

// The connection's data version, which only another connection's commit
// changes (unlike the file's, which its own commits change too), and the
// schema's version, which every change of the schema and VACUUM change.
bool Versoes_Conexao(sqlite3 *conexao, long long &dados, long long &esquema)
{
    sqlite3_stmt *comando = nullptr;
    if (sqlite3_prepare_v2(conexao, "SELECT data_version, schema_version FROM pragma_data_version, "
                                    "pragma_schema_version", -1, &comando, nullptr) != SQLITE_OK) {
        sqlite3_finalize(comando);
        return false;
    }
    const bool lida = sqlite3_step(comando) == SQLITE_ROW;
    if (lida) {
        dados = sqlite3_column_int64(comando, 0);
        esquema = sqlite3_column_int64(comando, 1);
    }
    return sqlite3_finalize(comando) == SQLITE_OK && lida;
}

// A table of main whose changes the update hook tells: a rowid table (the
// hook says nothing of a WITHOUT ROWID one).
bool Tabela_Com_Rowid(sqlite3 *conexao, const QByteArray &tabela)
{
    sqlite3_stmt *comando = nullptr;
    if (sqlite3_prepare_v2(conexao, "SELECT wr FROM pragma_table_list(?1) WHERE schema = 'main' AND type = 'table'",
                           -1, &comando, nullptr) != SQLITE_OK
        || sqlite3_bind_text(comando, 1, tabela.constData(), int(tabela.size()), SQLITE_STATIC) != SQLITE_OK) {
        sqlite3_finalize(comando);
        return false;
    }
    const bool comRowid = sqlite3_step(comando) == SQLITE_ROW && sqlite3_column_int(comando, 0) == 0;
    return sqlite3_finalize(comando) == SQLITE_OK && comRowid;
}

// Whether Qt's driver listens for changes on the connection: it then holds
// the update hook, which a watch must neither take nor set back.
bool Qt_Ouvindo(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver && !driver->subscribedToNotifications().isEmpty();
}

// The watch that holds each connection's hooks. Never destroyed: a watch
// may end as the program exits.
QHash<sqlite3 *, TableWatch *> &Donos_Ganchos()
{
    static auto *donos = new QHash<sqlite3 *, TableWatch *>;
    return *donos;
}

}

TableWatch::TableWatch(const QSqlDatabase &db, const QString &nome)
    : banco(db), nomeConexao(db.connectionName()), tabela(nome.toUtf8())
{
    conexao = Sqlite::handle(banco);
    const int transacao = conexao ? sqlite3_txn_state(conexao, "main") : SQLITE_TXN_NONE;
    if (transacao == SQLITE_TXN_NONE || Qt_Ouvindo(banco) || !Tabela_Com_Rowid(conexao, tabela))
        return;
    escrita = transacao == SQLITE_TXN_WRITE;
    versao = Versao_Dados(conexao);
    esperadas = sqlite3_total_changes64(conexao);
    TableWatch *&dono = Donos_Ganchos()[conexao];
    if (dono) {
        dono->perdida = true;
        dono->ganchos = false;
    }
    dono = this;
    sqlite3_update_hook(conexao, &TableWatch::aoMudar, this);
    sqlite3_rollback_hook(conexao, &TableWatch::aoDesfazer, this);
    sqlite3_commit_hook(conexao, &TableWatch::aoConfirmar, this);
    perdida = false;
    ganchos = true;
}

TableWatch::~TableWatch()
{
    if (!ganchos)
        return;
    Donos_Ganchos().remove(conexao);
    if (guardada)
        banco = QSqlDatabase::database(nomeConexao, false);
    // A connection closed meanwhile may be gone: its hooks went with it.
    if (Sqlite::handle(banco) != conexao)
        return;
    // Qt's driver took the update hook meanwhile: it keeps it.
    if (!Qt_Ouvindo(banco))
        sqlite3_update_hook(conexao, nullptr, nullptr);
    sqlite3_rollback_hook(conexao, nullptr, nullptr);
    sqlite3_commit_hook(conexao, nullptr, nullptr);
}

void TableWatch::aoMudar(void *watch, int, const char *, const char *tabela, long long)
{
    auto *w = static_cast<TableWatch *>(watch);
    // Called for every row the connection changes, while the watch is kept too.
    if (!w->perdida && !w->propria && sqlite3_stricmp(tabela, w->tabela.constData()) == 0)
        w->perdida = true;
}

void TableWatch::aoDesfazer(void *watch)
{
    static_cast<TableWatch *>(watch)->perdida = true;
}

int TableWatch::aoConfirmar(void *watch)
{
    auto *w = static_cast<TableWatch *>(watch);
    if (!w->guardada)
        w->perdida = true;
    return 0;
}

TableWatch::State TableWatch::state()
{
    if (perdida)
        return Changed;
    // The driver is not asked for the connection here (most of the cost):
    // the owner's statements hold it open inside the transaction (closing it
    // under them leaves it open), and it is compared when the watch begins,
    // is kept and is taken up again. A transaction that only read may have
    // ended unseen, and another begun after another connection's change; a
    // write transaction's end is seen by the hooks.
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
    // Whether the connection lost or changed is asked by the next state():
    // here only whether the changes counted so far were all known.
    conhecidasAntes = !perdida && sqlite3_total_changes64(conexao) == esperadas;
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

bool TableWatch::ganchosProprios()
{
    // Each call puts the watch's own hook back and gives the argument of the
    // one it replaces: all three are asked.
    const bool mudar = sqlite3_update_hook(conexao, &TableWatch::aoMudar, this) == this;
    const bool confirmar = sqlite3_commit_hook(conexao, &TableWatch::aoConfirmar, this) == this;
    const bool desfazer = sqlite3_rollback_hook(conexao, &TableWatch::aoDesfazer, this) == this;
    return mudar && confirmar && desfazer;
}

void TableWatch::keep()
{
    if (Sqlite::handle(banco) != conexao || state() != Unchanged || Qt_Ouvindo(banco) || !ganchosProprios()
        || !Versoes_Conexao(conexao, versaoDados, versaoEsquema)) {
        perdida = true;
        return;
    }
    guardada = true;
    banco = QSqlDatabase();
}

bool TableWatch::resume(const QSqlDatabase &db)
{
    if (perdida || !guardada)
        return false;
    guardada = false;
    banco = db;
    perdida = true;
    // A connection opened where a closed one was holds none of its hooks, and
    // a hook another took meanwhile told this watch nothing since.
    if (Sqlite::handle(banco) != conexao || db.connectionName() != nomeConexao || Qt_Ouvindo(banco)
        || !ganchosProprios())
        return false;
    // Read first: inside a transaction that has read nothing yet, the read
    // begins it, and no other connection's change shows after it.
    long long dados = 0, esquema = 0;
    const bool lidas = Versoes_Conexao(conexao, dados, esquema);
    const int transacao = sqlite3_txn_state(conexao, "main");
    if (!lidas || transacao == SQLITE_TXN_NONE || dados != versaoDados || esquema != versaoEsquema)
        return false;
    escrita = transacao == SQLITE_TXN_WRITE;
    versao = Versao_Dados(conexao);
    // Unknown until the owner finds one of its rows still there.
    esperadas = -1;
    perdida = false;
    return true;
}
