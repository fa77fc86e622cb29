#include "PreparedStatement.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

namespace Sqlite {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString fonteDoDriver()
{
    const QString nome = QStringLiteral("kova_fonte_sqlite_") + QUuid::createUuid().toString(QUuid::Id128);
    QString fonte;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next())
                fonte = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return fonte;
}

QString fonteDoPrograma()
{
    return QString::fromLatin1(sqlite3_sourceid());
}

}

namespace {

// The last number given to a preparation (compilation()).
quint64 Ultima_Serie_Preparacao = 0;

// What the Qt driver binds as NULL: a null variant, or a null value of these
// kinds (a null variant of one of them holds a default value, which is null,
// so its value alone tells).
bool Nulo(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(v.constData())->isNull();
    default: return v.isNull();
    }
}

// The text in UTF-8 in the buffer, which keeps its room from one run to the
// next: a text of ASCII characters (most codes and names) is copied as it is.
void Em_Utf8(const QString &texto, QByteArray &destino)
{
    const qsizetype n = texto.size();
    const char16_t *c = reinterpret_cast<const char16_t *>(texto.constData());
    destino.resize(n);
    char *d = destino.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] >= 0x80) {
            destino = texto.toUtf8();
            return;
        }
        d[i] = char(c[i]);
    }
}

// The database keeps its texts in UTF-8: converted here, the text costs a
// fraction of what SQLite's own conversion of UTF-16 costs. The bytes stay in
// the parameter's buffer until the next run, so SQLite takes no copy of them.
int Liga_Texto(sqlite3_stmt *comando, int posicao, const QString &texto, QByteArray &buffer)
{
    Em_Utf8(texto, buffer);
    return sqlite3_bind_text(comando, posicao, buffer.isEmpty() ? "" : buffer.constData(), int(buffer.size()),
                             SQLITE_STATIC);
}

// The type the Qt driver gives a column of this declared type.
QMetaType Tipo_Coluna(const QString &declarado)
{
    const QString tipo = declarado.toLower();
    if (tipo == u"integer" || tipo == u"int")
        return QMetaType::fromType<int>();
    if (tipo == u"double" || tipo == u"float" || tipo == u"real" || tipo.startsWith(u"numeric"))
        return QMetaType::fromType<double>();
    if (tipo == u"blob")
        return QMetaType::fromType<QByteArray>();
    if (tipo == u"boolean" || tipo == u"bool")
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// The value as the Qt driver binds it.
int Liga(sqlite3_stmt *comando, int posicao, const QVariant &v, QByteArray &buffer)
{
    if (Nulo(v))
        return sqlite3_bind_null(comando, posicao);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(comando, posicao, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
        return sqlite3_bind_int(comando, posicao, v.toInt());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(comando, posicao, v.toDouble());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(comando, posicao, v.toLongLong());
    case QMetaType::QDateTime:
        return Liga_Texto(comando, posicao, v.toDateTime().toString(Qt::ISODateWithMs), buffer);
    case QMetaType::QTime:
        return Liga_Texto(comando, posicao, v.toTime().toString(u"hh:mm:ss.zzz"), buffer);
    case QMetaType::QString:
        return Liga_Texto(comando, posicao, *static_cast<const QString *>(v.constData()), buffer);
    default:
        return Liga_Texto(comando, posicao, v.toString(), buffer);
    }
}

}

namespace {

// SQLite counts every allocation it makes under a global mutex, for its memory
// statistics and soft heap limit, which the program never reads or sets: at a
// few allocations a row, that was a tenth of a long import's time in SQLite.
// Set before the first connection starts the library (afterwards SQLite
// refuses it and keeps counting, which changes nothing else).
const bool Sqlite_Sem_Contagem_Memoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

}

PreparedStatement::PreparedStatement(QSqlDatabase db, QString texto) : banco(std::move(db)), sql(std::move(texto)) {}

PreparedStatement::~PreparedStatement()
{
    finaliza();
}

void PreparedStatement::finaliza()
{
    if (comando)
        sqlite3_finalize(comando);
    comando = nullptr;
    conexao = nullptr;
    pronto = false;
    temColunas = false;
    nomes.clear();
    serie = 0;
}

quint64 PreparedStatement::compilation() const
{
    if (!comando)
        return 0;
    if (!serie)
        serie = ++Ultima_Serie_Preparacao;
    // SQLite counts the times it compiled the statement again by itself.
    return (serie << 32) + quint64(sqlite3_stmt_status(comando, SQLITE_STMTSTATUS_REPREPARE, 0));
}

QSqlError PreparedStatement::erroDe(int codigo, const QString &contexto) const
{
    const QString texto = conexao ? QString::fromUtf8(sqlite3_errmsg(conexao)) : QString();
    return QSqlError(contexto, texto, QSqlError::StatementError, QString::number(codigo));
}

bool PreparedStatement::prepare()
{
    sqlite3 *atual = Sqlite::handle(banco);
    if (comando && atual == conexao)
        return true;
    finaliza();
    if (!atual) {
        erro = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("Driver not loaded"),
                         QSqlError::ConnectionError);
        return false;
    }
    conexao = atual;
    ++preparacoes;
    const QByteArray texto = sql.toUtf8();
    const int r = sqlite3_prepare_v2(conexao, texto.constData(), int(texto.size()), &comando, nullptr);
    if (r != SQLITE_OK) {
        erro = erroDe(r, QStringLiteral("Unable to execute statement"));
        finaliza();
        return false;
    }
    return true;
}

void PreparedStatement::bind(int i, const QVariant &valor)
{
    if (valores.size() <= i)
        valores.resize(i + 1);
    valores[i] = valor;
}

bool PreparedStatement::liga()
{
    // The values are taken (the list keeps its room for the next run).
    const auto esvazia = qScopeGuard([this] { valores.clear(); });
    if (!prepare())
        return false;
    sqlite3_reset(comando);
    pronto = false;
    // Every parameter is bound again below: nothing of the last run is left.
    if (valores.size() != sqlite3_bind_parameter_count(comando)) {
        erro = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    if (textos.size() < valores.size())
        textos.resize(valores.size());
    for (int i = 0; i < valores.size(); ++i) {
        const int r = Liga(comando, i + 1, valores[i], textos[i]);
        if (r != SQLITE_OK) {
            erro = erroDe(r, QStringLiteral("Unable to bind parameters"));
            return false;
        }
    }
    // A QSqlError is allocated when made: the last run's error is dropped
    // only when there was one.
    if (erro.isValid())
        erro = QSqlError();
    return true;
}

// The first value of a run finds the statement on its connection and
// resets it; the others are bound at once.
bool PreparedStatement::emLigacao()
{
    if (pronto)
        return true;
    if (!prepare())
        return false;
    sqlite3_reset(comando);
    pronto = true;
    return true;
}

bool PreparedStatement::bindText(int i, const QString &texto)
{
    if (texto.isNull())
        return bindNull(i);
    if (textos.size() <= i)
        textos.resize(i + 1);
    Em_Utf8(texto, textos[i]);
    return bindUtf8(i, textos[i]);
}

bool PreparedStatement::bindUtf8(int i, const QByteArray &utf8)
{
    if (utf8.isNull())
        return bindNull(i);
    if (!emLigacao())
        return false;
    const int r = sqlite3_bind_text(comando, i + 1, utf8.isEmpty() ? "" : utf8.constData(), int(utf8.size()),
                                    SQLITE_STATIC);
    if (r != SQLITE_OK) {
        erro = erroDe(r, QStringLiteral("Unable to bind parameters"));
        return false;
    }
    return true;
}

bool PreparedStatement::bindInteger(int i, qint64 valor)
{
    if (!emLigacao())
        return false;
    const int r = sqlite3_bind_int64(comando, i + 1, valor);
    if (r != SQLITE_OK) {
        erro = erroDe(r, QStringLiteral("Unable to bind parameters"));
        return false;
    }
    return true;
}

bool PreparedStatement::bindNull(int i)
{
    if (!emLigacao())
        return false;
    const int r = sqlite3_bind_null(comando, i + 1);
    if (r != SQLITE_OK) {
        erro = erroDe(r, QStringLiteral("Unable to bind parameters"));
        return false;
    }
    return true;
}

bool PreparedStatement::bindValue(int i, const QVariant &valor)
{
    if (!emLigacao())
        return false;
    if (textos.size() <= i)
        textos.resize(i + 1);
    const int r = Liga(comando, i + 1, valor, textos[i]);
    if (r != SQLITE_OK) {
        erro = erroDe(r, QStringLiteral("Unable to bind parameters"));
        return false;
    }
    return true;
}

// A run of the values bound in place takes them once: a statement not
// prepared, or run again without binding, fails as the driver fails it.
bool PreparedStatement::tomaLigados()
{
    primeira = -1;
    if (!comando || !pronto) {
        erro = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    pronto = false;
    return true;
}

bool PreparedStatement::execBound()
{
    return tomaLigados() && passo();
}

int PreparedStatement::columnCount() const
{
    return comando ? sqlite3_column_count(comando) : 0;
}

QString PreparedStatement::columnName(int i) const
{
    if (!comando)
        return QString();
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(comando, i))).remove(u'"');
}

QSqlRecord PreparedStatement::record() const
{
    if (!comando)
        return QSqlRecord();
    // Found again should the statement have been prepared anew with other columns.
    if (!temColunas || colunas.count() != sqlite3_column_count(comando)) {
        colunas = QSqlRecord();
        const int n = sqlite3_column_count(comando);
        for (int i = 0; i < n; ++i) {
            const auto texto = [](const void *t) { return QString::fromUtf16(static_cast<const char16_t *>(t)); };
            const QString nome = columnName(i);
            const QString tabela = texto(sqlite3_column_table_name16(comando, i)).remove(u'"');
            const QString declarado = texto(sqlite3_column_decltype16(comando, i));
            QMetaType tipo = Tipo_Coluna(declarado);
            if (declarado.isEmpty()) {
                switch (sqlite3_column_type(comando, i)) {
                case SQLITE_INTEGER: tipo = QMetaType::fromType<int>(); break;
                case SQLITE_FLOAT: tipo = QMetaType::fromType<double>(); break;
                case SQLITE_BLOB: tipo = QMetaType::fromType<QByteArray>(); break;
                case SQLITE_TEXT: tipo = QMetaType::fromType<QString>(); break;
                default: tipo = QMetaType(); break;
                }
            }
            QSqlField campo(nome, tipo, tabela);
            colunas.append(campo);
        }
        temColunas = true;
    }
    QSqlRecord linha = colunas;
    for (int i = 0; i < linha.count(); ++i)
        linha.setValue(i, value(i));
    return linha;
}

ValueRow PreparedStatement::row() const
{
    return row(comando ? sqlite3_column_count(comando) : 0);
}

ValueRow PreparedStatement::row(int colunas) const
{
    if (!comando)
        return ValueRow();
    const int n = std::clamp(colunas, 0, sqlite3_column_count(comando));
    if (nomes.isEmpty() || nomes.size() != n) {
        QStringList lista;
        lista.reserve(n);
        for (int i = 0; i < n; ++i)
            lista << columnName(i);
        nomes = lista;
    }
    QList<QVariant> valores;
    valores.reserve(n);
    for (int i = 0; i < n; ++i)
        valores.emplace_back(value(i));
    return ValueRow(nomes, std::move(valores));
}

bool PreparedStatement::select()
{
    primeira = -1;
    if (!liga())
        return false;
    return primeiroPasso();
}

bool PreparedStatement::selectBound()
{
    if (!tomaLigados())
        return false;
    if (erro.isValid())
        erro = QSqlError();
    return primeiroPasso();
}

int PreparedStatement::parameterCount() const
{
    return comando ? sqlite3_bind_parameter_count(comando) : -1;
}

// A query's first step, read as QSqlQuery reads it.
bool PreparedStatement::primeiroPasso()
{
    const int r = sqlite3_step(comando);
    if (r != SQLITE_ROW && r != SQLITE_DONE) {
        erro = erroDe(r, QStringLiteral("Unable to fetch row"));
        sqlite3_reset(comando);
        return false;
    }
    primeira = r == SQLITE_ROW ? 1 : 0;
    return true;
}

void PreparedStatement::reset()
{
    primeira = -1;
    if (comando)
        sqlite3_reset(comando);
}

bool PreparedStatement::next()
{
    if (!comando)
        return false;
    if (primeira >= 0) {
        const bool linha = primeira == 1;
        primeira = -1;
        if (!linha)
            sqlite3_reset(comando);
        return linha;
    }
    pronto = false;
    const int r = sqlite3_step(comando);
    if (r == SQLITE_ROW)
        return true;
    if (r != SQLITE_DONE)
        erro = erroDe(r, QStringLiteral("Unable to fetch row"));
    sqlite3_reset(comando);
    return false;
}

QVariant PreparedStatement::value(int i) const
{
    switch (sqlite3_column_type(comando, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(comando, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(comando, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(comando, i)), sqlite3_column_bytes(comando, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        // Read as the database keeps it (UTF-8): SQLite's own conversion to
        // UTF-16 costs several times more.
        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(comando, i));
        return QString::fromUtf8(texto, sqlite3_column_bytes(comando, i));
    }
    }
}

// Runs the bound statement once and leaves it ready to be bound again.
bool PreparedStatement::passo()
{
    const int r = sqlite3_step(comando);
    if (r != SQLITE_DONE && r != SQLITE_ROW) {
        erro = erroDe(r, QStringLiteral("Unable to fetch row"));
        sqlite3_reset(comando);
        return false;
    }
    sqlite3_reset(comando);
    if (erro.isValid())
        erro = QSqlError();
    return true;
}

bool PreparedStatement::exec()
{
    primeira = -1;
    if (!liga())
        return false;
    return passo();
}

QString PreparedStatement::text(int i) const
{
    switch (sqlite3_column_type(comando, i)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(comando, i)),
                                 sqlite3_column_bytes(comando, i));
    default:
        return value(i).toString();
    }
}

bool PreparedStatement::utf8(int i, QByteArrayView &texto) const
{
    if (sqlite3_column_type(comando, i) != SQLITE_TEXT)
        return false;
    texto = QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(comando, i)),
                           sqlite3_column_bytes(comando, i));
    return true;
}

bool PreparedStatement::integer64(int i, qint64 &valor) const
{
    if (sqlite3_column_type(comando, i) != SQLITE_INTEGER)
        return false;
    valor = sqlite3_column_int64(comando, i);
    return true;
}

int PreparedStatement::integer(int i) const
{
    switch (sqlite3_column_type(comando, i)) {
    case SQLITE_INTEGER:
        return int(sqlite3_column_int64(comando, i));
    case SQLITE_NULL:
        return 0;
    default:
        return value(i).toInt();
    }
}

bool PreparedStatement::real(int i, double &valor) const
{
    switch (sqlite3_column_type(comando, i)) {
    case SQLITE_FLOAT:
        valor = sqlite3_column_double(comando, i);
        return true;
    case SQLITE_INTEGER:
        valor = double(sqlite3_column_int64(comando, i));
        return true;
    case SQLITE_NULL:
        return false;
    default:
        valor = value(i).toDouble();
        return true;
    }
}

// The value SQLite hands out here is read without its lock: a statement is
// only ever used by the thread of its connection.
PreparedStatement::Cell PreparedStatement::cell(int i) const
{
    sqlite3_value *valor = sqlite3_column_value(comando, i);
    Cell c;
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER:
        c.type = Cell::Integer;
        c.integer = sqlite3_value_int64(valor);
        break;
    case SQLITE_FLOAT:
        c.type = Cell::Real;
        c.real = sqlite3_value_double(valor);
        break;
    case SQLITE_TEXT: {
        c.type = Cell::Text;
        const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(valor));
        c.bytes = QByteArrayView(texto, sqlite3_value_bytes(valor));
        break;
    }
    case SQLITE_BLOB:
        c.type = Cell::Blob;
        c.bytes = QByteArrayView(static_cast<const char *>(sqlite3_value_blob(valor)), sqlite3_value_bytes(valor));
        break;
    default:
        break;
    }
    return c;
}

qint64 PreparedStatement::lastInsertId() const
{
    return conexao ? sqlite3_last_insert_rowid(conexao) : 0;
}

int PreparedStatement::numRowsAffected() const
{
    return conexao ? sqlite3_changes(conexao) : -1;
}
