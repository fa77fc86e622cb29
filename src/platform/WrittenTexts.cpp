/*
 * Keeps, for each watch, a set of hashes of the column texts its table may hold, so that a lookup
 * can be skipped when its hash is absent. watch fills the set from a SELECT and registers it under
 * its table; from then on SQLite calls onWrite for row changes, which finds the table through
 * tableOf and adds the new row's hash. mayHold looks a key up. All sides must build keys with
 * addToKey in the same column order, and a watch that cannot follow a value is marked broken
 * rather than left incomplete.
 */
#include "WrittenTexts.h"

#include "PreparedStatement.h"

// <sqlite3.h> declares the pre-update hook under SQLITE_ENABLE_PREUPDATE_HOOK, which the platform library is
// compiled with; the constructor asks the library whether it was built with the hook.
#include <sqlite3.h>

namespace {

// A statement run through SQLite itself, finalized when it goes.
struct Comando
{
    // Null when the preparation failed, which callers test before they bind or step; finalizing
    // null does nothing.
    sqlite3_stmt *s = nullptr;
    Comando(sqlite3 *conexao, const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(conexao, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            s = nullptr;
        }
    }
    ~Comando() { sqlite3_finalize(s); }
};

bool Liga(sqlite3_stmt *s, int posicao, const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(s, posicao, valor.toLongLong()) == SQLITE_OK;
    case QMetaType::QString: {
        const QByteArray texto = valor.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as texto is gone when this returns.
        return sqlite3_bind_text(s, posicao, texto.constData(), int(texto.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        return false;
    }
}

// Citado does not double quotes inside a name, so a name with one would end the quoted identifier
// early.
bool Nome_Simples(const QString &nome) { return !nome.isEmpty() && !nome.contains(u'"'); }

QByteArray Citado(const QString &nome) { return '"' + nome.toUtf8() + '"'; }

// Text affinity (the declared type names no INT, and names CHAR, CLOB or
// TEXT) and binary collation: the column keeps the bytes of a bound text,
// and compares them as they are.
bool Compara_Como_Texto(sqlite3 *conexao, const QByteArray &tabela, const QByteArray &coluna)
{
    const char *tipo = nullptr;
    const char *colacao = nullptr;
    if (sqlite3_table_column_metadata(conexao, "main", tabela.constData(), coluna.constData(), &tipo, &colacao,
                                      nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray t = QByteArray(tipo ? tipo : "").toUpper();
    // INT is ruled out first because it wins in SQLite: VARCHAR(20) passes, while CHARINT has
    // integer affinity and is refused. A column with no declared type is refused too.
    return !t.contains("INT") && (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) && colacao
        && sqlite3_stricmp(colacao, "BINARY") == 0;
}

// A table of main that "FROM table" reads: no temporary object of its name
// stands before it, and it is no view (whose rows other tables hold).
bool Tabela_De_Main(sqlite3 *conexao, const QString &tabela)
{
    Comando temporaria(conexao, "SELECT 1 FROM sqlite_temp_master WHERE name = ?1 COLLATE NOCASE");
    // Only SQLITE_DONE proves there is no such temporary object; an error is refused like a row
    // found.
    if (!temporaria.s || !Liga(temporaria.s, 1, tabela) || sqlite3_step(temporaria.s) != SQLITE_DONE)
        return false;
    Comando principal(conexao, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    return principal.s && Liga(principal.s, 1, tabela) && sqlite3_step(principal.s) == SQLITE_ROW;
}

}

WrittenTexts::WrittenTexts(const QSqlDatabase &db) : connection(Sqlite::handle(db))
{
    // With no connection the object stays inert: watch gives -1 and intact gives false.
    if (!sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK"))
        connection = nullptr;
    if (connection)
        sqlite3_preupdate_hook(connection, &WrittenTexts::onWrite, this);
}

WrittenTexts::~WrittenTexts()
{
    // A connection closed meanwhile took its hook with it; one that is open
    // still calls this object until told otherwise.
    if (!connection)
        return;
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        // The kept pointer is only compared until an open connection proves to own it, since the
        // handle may be closed by now; false keeps the lookup from opening a connection.
        if (Sqlite::handle(QSqlDatabase::database(nome, false)) != connection)
            continue;
        // Another watcher that took the hook since keeps it.
        if (void *outro = sqlite3_preupdate_hook(connection, nullptr, nullptr); outro && outro != this)
            sqlite3_preupdate_hook(connection, &WrittenTexts::onWrite, outro);
        return;
    }
}

bool WrittenTexts::intact(const QSqlDatabase &db)
{
    // Setting the hook returns the pointer registered before it, which tells whose hook it was.
    // The autocommit flag is 0 inside a transaction.
    return connection && Sqlite::handle(db) == connection && sqlite3_get_autocommit(connection) == 0
        && sqlite3_preupdate_hook(connection, &WrittenTexts::onWrite, this) == this;
}

namespace {

// FNV-1a, a byte at a time.
constexpr quint64 Primo_FNV = 1099511628211ULL;

quint64 Com_Byte(quint64 h, unsigned char c) { return (h ^ c) * Primo_FNV; }

// The length goes in before the bytes, low byte first (258 gives 2, 1, 0, 0), so that "ab", "c"
// and "a", "bc" feed different sequences.
quint64 Com_Tamanho(quint64 h, int tamanho)
{
    for (int i = 0; i < 4; ++i)
        h = Com_Byte(h, (unsigned(tamanho) >> (8 * i)) & 0xFF);
    return h;
}

}

quint64 WrittenTexts::addToKey(quint64 key, const char *utf8, int size)
{
    key = Com_Tamanho(key, size);
    for (int i = 0; i < size; ++i)
        key = Com_Byte(key, static_cast<unsigned char>(utf8[i]));
    return key;
}

quint64 WrittenTexts::addToKey(quint64 key, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *c = text.utf16();
    // ASCII units equal their UTF-8 bytes and are hashed without a conversion. Other text must be
    // converted to give the key onWrite makes from bytes: "é" is one unit but two bytes, so even
    // its length differs.
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            return addToKey(key, utf8.constData(), int(utf8.size()));
        }
    key = Com_Tamanho(key, int(n));
    for (qsizetype i = 0; i < n; ++i)
        key = Com_Byte(key, static_cast<unsigned char>(c[i]));
    return key;
}

WrittenTexts::Table *WrittenTexts::tableOf(const char *name)
{
    // Names whose addresses fall in the same slot overwrite each other, which costs only a new
    // search.
    Seen &visto = seen[(quintptr(name) >> 4) % seen.size()];
    if (visto.pointer != name || qstrcmp(visto.name.constData(), name) != 0) {
        visto.pointer = name;
        visto.name = QByteArray(name);
        visto.table = -1;
        for (size_t i = 0; i < tables.size(); ++i)
            if (sqlite3_stricmp(name, tables[i].name.constData()) == 0)
                visto.table = int(i);
    }
    // This points into the vector, so it holds only until tableNamed adds a table.
    return visto.table < 0 ? nullptr : &tables[size_t(visto.table)];
}

int WrittenTexts::watch(const QString &table, const QStringList &columns, const QString &filterColumn,
                        const QVariant &filterValue)
{
    if (!connection || !Nome_Simples(table) || !Nome_Simples(filterColumn))
        return -1;
    if (!Tabela_De_Main(connection, table))
        return -1;
    Watch w;
    w.table = table.toUtf8();
    QStringList nomes;
    {
        // Ordered by cid, a name's position in the list is the column index that onWrite later
        // asks for.
        Comando info(connection, "SELECT name FROM pragma_table_info(?1, 'main') ORDER BY cid");
        if (!info.s || !Liga(info.s, 1, table))
            return -1;
        int r = SQLITE_ROW;
        while ((r = sqlite3_step(info.s)) == SQLITE_ROW)
            nomes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.s, 0)));
        if (r != SQLITE_DONE)
            return -1;
    }
    // The constant keeps the list valid whatever follows and moves the columns up by one, hence k
    // + 1 below: SELECT 0, "A", "B" FROM main."T" WHERE "F" = ?1.
    QByteArray sql = "SELECT 0";
    for (const QString &c : columns) {
        // The name as the schema writes it, or else in other case, as SQLite finds it.
        qsizetype i = nomes.indexOf(c);
        for (qsizetype k = 0; i < 0 && k < nomes.size(); ++k)
            if (nomes[k].compare(c, Qt::CaseInsensitive) == 0)
                i = k;
        if (i < 0 || !Nome_Simples(c) || !Compara_Como_Texto(connection, w.table, nomes[i].toUtf8()))
            return -1;
        w.columns << int(i);
        sql += ", " + Citado(c);
    }
    sql += " FROM main." + Citado(table) + " WHERE " + Citado(filterColumn) + " = ?1";
    Comando leitura(connection, sql);
    if (!leitura.s || !Liga(leitura.s, 1, filterValue))
        return -1;
    int r = SQLITE_ROW;
    while ((r = sqlite3_step(leitura.s)) == SQLITE_ROW) {
        quint64 chave = emptyKey;
        bool nulo = false;
        for (int k = 0; k < columns.size(); ++k) {
            const int tipo = sqlite3_column_type(leitura.s, k + 1);
            if (tipo == SQLITE_NULL) {
                nulo = true;    // equal to no text
                continue;
            }
            if (tipo != SQLITE_TEXT)
                return -1;
            // The text is fetched before its size, so that the size counts the UTF-8 bytes just
            // returned.
            const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(leitura.s, k + 1));
            chave = addToKey(chave, texto, sqlite3_column_bytes(leitura.s, k + 1));
        }
        if (!nulo)
            w.keys.insert(chave);
    }
    // A reading cut short would lack keys, and mayHold would then deny rows that exist.
    if (r != SQLITE_DONE)
        return -1;
    // Registered only after every check has passed, so a failed watch leaves nothing behind.
    const int numero = int(watches.size());
    tableNamed(w.table).watches << numero;
    watches.push_back(std::move(w));
    return numero;
}

WrittenTexts::Table &WrittenTexts::tableNamed(const QByteArray &name)
{
    for (Table &t : tables)
        if (sqlite3_stricmp(t.name.constData(), name.constData()) == 0)
            return t;
    tables.push_back({name, {}});
    seen = {};    // a name seen as not watched may be this table's
    return tables.back();
}

bool WrittenTexts::mayHold(int watch, quint64 key) const
{
    // An unknown number, such as the -1 of a failed watch, claims nothing: the reader has to ask.
    if (watch < 0 || watch >= int(watches.size()))
        return true;
    const Watch &w = watches[size_t(watch)];
    return w.broken || w.keys.contains(key);
}

// The database name is ignored: a table of the same name in an attached database can only add keys
// or break the watch, and both lean towards true.
void WrittenTexts::onWrite(void *self, sqlite3 *db, int operation, const char *, const char *table, long long,
                           long long)
{
    auto *t = static_cast<WrittenTexts *>(self);
    if (operation == SQLITE_DELETE)
        return;
    const Table *tabela = t->tableOf(table);
    if (!tabela)
        return;
    for (int numero : tabela->watches) {
        Watch &w = t->watches[size_t(numero)];
        if (w.broken)
            continue;
        quint64 chave = emptyKey;
        bool nulo = false;
        for (int coluna : w.columns) {
            sqlite3_value *v = nullptr;
            if (sqlite3_preupdate_new(db, coluna, &v) != SQLITE_OK || !v) {
                w.broken = true;
                break;
            }
            const int tipo = sqlite3_value_type(v);
            if (tipo == SQLITE_NULL) {
                nulo = true;    // equal to no text
                continue;
            }
            if (tipo != SQLITE_TEXT) {
                w.broken = true;
                break;
            }
            chave = addToKey(chave, reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        }
        // The watch's filter is not applied to written rows, so the set may hold more than the
        // filtered rows do, never less on that account.
        if (!w.broken && !nulo)
            w.keys.insert(chave);
    }
}
