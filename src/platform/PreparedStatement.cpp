#include "PreparedStatement.h"

#include <QDateTime>
#include <QSqlDriver>

#include <sqlite3.h>

namespace Sqlite {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

}

namespace {

// What the Qt driver binds as NULL.
bool Nulo(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(v.constData())->isNull();
    default: return false;
    }
}

// The database keeps its texts in UTF-8: converted here, the text costs a
// fraction of what SQLite's own conversion of UTF-16 costs.
int Liga_Texto(sqlite3_stmt *comando, int posicao, const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    return sqlite3_bind_text(comando, posicao, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The value as the Qt driver binds it.
int Liga(sqlite3_stmt *comando, int posicao, const QVariant &v)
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
        return Liga_Texto(comando, posicao, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return Liga_Texto(comando, posicao, v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString:
        return Liga_Texto(comando, posicao, *static_cast<const QString *>(v.constData()));
    default:
        return Liga_Texto(comando, posicao, v.toString());
    }
}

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
    const QList<QVariant> ligados = std::exchange(valores, {});
    if (!prepare())
        return false;
    sqlite3_reset(comando);
    // Every parameter is bound again below: nothing of the last run is left.
    if (ligados.size() != sqlite3_bind_parameter_count(comando)) {
        erro = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < ligados.size(); ++i) {
        const int r = Liga(comando, i + 1, ligados[i]);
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

bool PreparedStatement::select()
{
    primeira = -1;
    if (!liga())
        return false;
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

bool PreparedStatement::exec()
{
    primeira = -1;
    if (!liga())
        return false;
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

qint64 PreparedStatement::lastInsertId() const
{
    return conexao ? sqlite3_last_insert_rowid(conexao) : 0;
}
