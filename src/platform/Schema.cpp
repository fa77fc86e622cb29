#include "Schema.h"

#include "PreparedStatement.h"

#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace Schema {

namespace {
// A column of the query below as the Qt driver reads it into text.
QString textoColuna(sqlite3_stmt *comando, int i)
{
    switch (sqlite3_column_type(comando, i)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(comando, i));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(comando, i)),
                                 sqlite3_column_bytes(comando, i));
    }
}

// Names the library itself resolves beyond the schema's list: its own tables
// and the row id's aliases.
bool nomeInterno(const QString &nome)
{
    return nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
        || nome.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0
        || nome.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0
        || nome.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0;
}

// The table's columns, run through SQLite itself: the checks and the writer
// ask for a table's columns hundreds of times in a run, and through
// QSqlQuery the answer costs several times what SQLite spends on it. A table
// the schema in memory holds is read by the plain pragma, its name quoted as
// an identifier (the table-valued form costs twice as much on a wide table);
// any other name is bound.
bool tabelaInfoDireta(sqlite3 *c, const QString &tabela, QList<QStringList> &linhas)
{
    const QByteArray nome = tabela.toUtf8();
    const bool naMemoria = !tabela.isEmpty() && !nomeInterno(tabela)
        && sqlite3_table_column_metadata(c, nullptr, nome.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr)
               == SQLITE_OK;
    const QByteArray sql = naMemoria
        ? "PRAGMA table_info(\"" + QByteArray(nome).replace('"', "\"\"") + "\")"
        : QByteArray("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid");
    sqlite3_stmt *comando = nullptr;
    if (sqlite3_prepare_v2(c, sql.constData(), int(sql.size()), &comando, nullptr) != SQLITE_OK)
        return false;
    int r = naMemoria         ? SQLITE_OK
            : tabela.isNull() ? sqlite3_bind_null(comando, 1)
                              : sqlite3_bind_text(comando, 1, nome.isEmpty() ? "" : nome.constData(),
                                                  int(nome.size()), SQLITE_STATIC);
    while (r == SQLITE_OK && (r = sqlite3_step(comando)) == SQLITE_ROW) {
        linhas << QStringList{textoColuna(comando, 1), textoColuna(comando, 2), textoColuna(comando, 5)};
        r = SQLITE_OK;
    }
    sqlite3_finalize(comando);
    // A failure mid-way answers as the query would: with the rows read so far.
    return true;
}

// The cache open on each connection, by connection name.
QHash<QString, Cache *> &cachesAbertos()
{
    static QHash<QString, Cache *> mapa;
    return mapa;
}

QList<QStringList> tabelaInfo(const QSqlDatabase &db, const QString &tabela)
{
    QList<QStringList> linhas;
    if (sqlite3 *c = Sqlite::handle(db); c && tabelaInfoDireta(c, tabela, linhas))
        return linhas;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(tabela);
    if (q.exec())
        while (q.next())
            linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return linhas;
}

QString aspas(const QString &nome)
{
    return u'"' + nome + u'"';
}

// A name found in the schema the connection holds in memory, without a query:
// the checks run for every row of an import, a restore or a verification.
// False leaves the answer to the query (a name not found, a view).
bool achadoNaMemoria(const QSqlDatabase &db, const QString &tabela, const QString *coluna)
{
    sqlite3 *c = Sqlite::handle(db);
    if (!c || nomeInterno(tabela) || (coluna && nomeInterno(*coluna)))
        return false;
    const QByteArray t = tabela.toUtf8();
    const QByteArray k = coluna ? coluna->toUtf8() : QByteArray();
    return sqlite3_table_column_metadata(c, "main", t.constData(), coluna ? k.constData() : nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
}

Cache::Cache(const QSqlDatabase &db) : conexao(db.connectionName()), banco(Sqlite::handle(db))
{
    if (banco)
        arquivo = sqlite3_db_filename(banco, "main");
    Cache *&aberto = cachesAbertos()[conexao];
    if (aberto)
        return;
    aberto = this;
    registrado = true;
}

Cache::~Cache()
{
    if (registrado)
        cachesAbertos().remove(conexao);
}

// The table's description kept by the cache open on the connection, read at
// its first use; nullptr when none is open, the connection is not the one it
// was opened on, or no column was found (asked again, as without a cache).
const Cache::Tabela *descricaoGuardada(const QSqlDatabase &db, const QString &tabela)
{
    const auto aberto = cachesAbertos().constFind(db.connectionName());
    if (aberto == cachesAbertos().constEnd())
        return nullptr;
    Cache &cache = **aberto;
    // A connection opened again may get the same handle: its file tells it apart.
    sqlite3 *atual = Sqlite::handle(db);
    if (!cache.banco || cache.banco != atual || cache.arquivo != sqlite3_db_filename(atual, "main"))
        return nullptr;
    auto it = cache.tabelas.constFind(tabela);
    if (it != cache.tabelas.constEnd())
        return &*it;
    Cache::Tabela t;
    for (const QStringList &l : tabelaInfo(db, tabela)) {
        t.colunas << l[0];
        t.tipos << l[1];
        if (l[2] != u"0")
            t.chaves << l[0];
    }
    if (t.colunas.isEmpty())
        return nullptr;
    return &*cache.tabelas.insert(tabela, std::move(t));
}

QStringList tabelas(const QSqlDatabase &db)
{
    QStringList nomes;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

Numero numero(QStringView declarado)
{
    static constexpr std::pair<QStringView, Numero> nomes[] = {
        {u"BOOLEAN", Numero::Boolean}, {u"BYTE", Numero::Byte},     {u"INTEGER", Numero::Integer},
        {u"LONG", Numero::Long},       {u"SINGLE", Numero::Single}, {u"DOUBLE", Numero::Double},
    };
    const QStringView tipo = declarado.trimmed();
    for (const auto &[nome, numero] : nomes)
        if (tipo.compare(nome, Qt::CaseInsensitive) == 0)
            return numero;
    return Numero::Nenhum;
}

namespace {

// The blanks SQLite passes over around a number as a numeric column takes a
// text: ASCII space, tab, line feed, vertical tab, form feed and carriage
// return, and no other (QString::trimmed() would take no-break and em spaces
// too, which leave the text a text in the column).
QStringView Sem_Brancos_Sqlite(QStringView texto)
{
    const auto branco = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!texto.isEmpty() && branco(texto.front()))
        texto = texto.sliced(1);
    while (!texto.isEmpty() && branco(texto.back()))
        texto.chop(1);
    return texto;
}

}

bool numeroDoTipo(Numero tipo, QStringView texto)
{
    if (tipo == Numero::Nenhum)
        return false;
    QStringView numero = Sem_Brancos_Sqlite(texto);
    const bool negativo = numero.startsWith(u'-');
    if (negativo || numero.startsWith(u'+'))
        numero = numero.sliced(1);
    const bool real = tipo == Numero::Single || tipo == Numero::Double;
    const qsizetype ponto = real ? numero.indexOf(u'.') : -1;
    const QStringView inteiros = ponto < 0 ? numero : numero.first(ponto);
    const QStringView decimais = ponto < 0 ? QStringView() : numero.sliced(ponto + 1);
    const auto digitos = [](QStringView t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (inteiros.size() + decimais.size() == 0 || !digitos(inteiros) || !digitos(decimais))
        return false;
    if (real)
        return true;
    // Leading zeros apart, a whole number of more than ten digits is beyond every range.
    qsizetype zeros = 0;
    while (zeros + 1 < inteiros.size() && inteiros[zeros] == u'0')
        ++zeros;
    const QStringView significativos = inteiros.sliced(zeros);
    if (significativos.size() > 10)
        return false;
    const qint64 valor = (negativo ? -1 : 1) * significativos.toLongLong();
    switch (tipo) {
    case Numero::Byte: return valor >= 0 && valor <= 255;
    case Numero::Integer: return valor >= -32768 && valor <= 32767;
    default: return valor >= std::numeric_limits<qint32>::min() && valor <= std::numeric_limits<qint32>::max();
    }
}

bool valorDoTipo(Numero tipo, QVariant &valor)
{
    if (tipo == Numero::Nenhum || valor.typeId() != QMetaType::QString)
        return true;
    const QString &texto = *static_cast<const QString *>(valor.constData());
    if (numeroDoTipo(tipo, texto))
        return true;
    // Blanks of any kind are an empty value: nothing of them is stored.
    if (!QStringView(texto).trimmed().isEmpty())
        return false;
    valor = QVariant();
    return true;
}

bool tabelaExiste(const QSqlDatabase &db, const QString &tabela)
{
    if (achadoNaMemoria(db, tabela, nullptr))
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(tabela);
    return q.exec() && q.next();
}

QStringList colunas(const QSqlDatabase &db, const QString &tabela)
{
    if (const Cache::Tabela *t = descricaoGuardada(db, tabela))
        return t->colunas;
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        nomes << l[0];
    return nomes;
}

QStringList tipos(const QSqlDatabase &db, const QString &tabela)
{
    if (const Cache::Tabela *t = descricaoGuardada(db, tabela))
        return t->tipos;
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        nomes << l[1];
    return nomes;
}

QStringList chavesPrimarias(const QSqlDatabase &db, const QString &tabela)
{
    if (const Cache::Tabela *t = descricaoGuardada(db, tabela))
        return t->chaves;
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        if (l[2] != u"0")
            nomes << l[0];
    return nomes;
}

QList<Coluna> descricao(const QSqlDatabase &db, const QString &tabela)
{
    QList<Coluna> lista;
    for (const QStringList &l : tabelaInfo(db, tabela))
        lista << Coluna{l[0], l[1], l[2] != u"0"};
    return lista;
}

bool colacaoBinaria(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    sqlite3 *c = Sqlite::handle(db);
    if (!c)
        return false;
    const QByteArray t = tabela.toUtf8();
    const QByteArray k = coluna.toUtf8();
    const char *colacao = nullptr;
    return sqlite3_table_column_metadata(c, "main", t.constData(), k.constData(), nullptr, &colacao, nullptr, nullptr,
                                         nullptr)
            == SQLITE_OK
        && colacao && sqlite3_stricmp(colacao, "BINARY") == 0;
}

bool colunaExiste(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    if (achadoNaMemoria(db, tabela, &coluna))
        return true;
    return colunas(db, tabela).contains(coluna, Qt::CaseInsensitive);
}

QString tabelaSegura(const QSqlDatabase &db, const QString &tabela)
{
    return tabelaExiste(db, tabela) ? aspas(tabela) : QString();
}

QString colunaSegura(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    return colunaExiste(db, tabela, coluna) ? aspas(coluna) : QString();
}

}
