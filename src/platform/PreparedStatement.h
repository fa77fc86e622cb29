#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "ValueRow.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Sqlite {
// The SQLite connection under a Qt connection; nullptr for another driver or
// a closed database.
sqlite3 *handle(const QSqlDatabase &db);
// The program calls SQLite on the connections of Qt's driver, which is right
// only when the driver runs the very SQLite the program is linked with. The
// source id of the one the driver runs (sqlite_source_id() through a
// connection of its own; empty when the driver opens none), and of the
// program's (sqlite3_sourceid()).
QString fonteDoDriver();
QString fonteDoPrograma();
}

// A statement prepared once and run many times through SQLite itself.
// QSqlQuery spends several times what SQLite spends on a row in naming every
// bound value, describing the result and caching each row, which counts where
// a run writes or reads tens of thousands of rows. Values are bound as
// QSqlQuery binds them (a null QVariant, and a null text, date or byte array,
// are NULL) and read as it reads them (an integer as qlonglong, a real as
// double, a text as QString, NULL as a null QString). The statement follows
// the connection: reopened on another database, it is prepared again there.
class PreparedStatement
{
public:
    PreparedStatement(QSqlDatabase db, QString sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // False, with lastError() set, when the statement cannot be prepared.
    bool prepare();
    // Value i (0-based) of the next run.
    void bind(int i, const QVariant &valor);
    // Binding in place, for a statement run for every row of a large set:
    // each value goes to SQLite at once, without a QVariant, and a text in
    // its UTF-8 form without a copy by SQLite. Bound as bind() binds the same
    // value (a null text is NULL). False, with lastError() set, when the
    // statement cannot be prepared or the value bound; execBound() runs it.
    bool bindText(int i, const QString &texto);
    // A text already in UTF-8 (a null array is NULL); the bytes must stay as
    // they are until the statement has run.
    bool bindUtf8(int i, const QByteArray &utf8);
    bool bindInteger(int i, qint64 valor);
    bool bindNull(int i);
    // Any value bound in place, as bind() binds it.
    bool bindValue(int i, const QVariant &valor);
    // Values bound in place stay bound from run to run until bound again; a
    // statement prepared anew (on another connection) holds none. The number
    // changes whenever that happens.
    int preparations() const { return preparacoes; }
    // Changes whenever the query's columns may have changed: the statement
    // prepared anew (on another connection), or compiled again by SQLite after
    // a change to the schema. Never the same for two preparations of any
    // statements, so that a caller can keep what it found of the columns.
    quint64 compilation() const;
    // Runs the statement with the values bound in place, as exec() runs it
    // with the values of bind(); the values stay bound for the next run.
    bool execBound();
    // Runs a query with the values bound in place, as select() runs it with
    // the values of bind(); the values stay bound for the next run.
    bool selectBound();
    // The statement's parameters; -1 when it is not prepared yet.
    int parameterCount() const;
    // Runs the statement with its bound values, then clears them. False on a
    // failure, with lastError() as the Qt driver reports it.
    bool exec();
    // Runs a query with its bound values, then clears them; its rows are read
    // with next() and value(). False on a failure, as exec().
    bool select();
    // The next row of the query; false after the last one or on a failure.
    bool next();
    QVariant value(int i) const;
    // The query's columns, named as the Qt driver names them; known once the
    // statement is prepared, whether or not it gives a row.
    int columnCount() const;
    QString columnName(int i) const;
    // The current row as QSqlQuery::record() gives it: the columns named
    // and typed as the Qt driver names and types them, with their values.
    QSqlRecord record() const;
    // The current row's values as record() gives them, under the column names
    // of the query, which every row of the statement shares.
    ValueRow row() const;
    // The same, of the query's first n columns only.
    ValueRow row(int n) const;
    // Column i as value(i).toString() gives it, a NULL as a null QString,
    // without the QVariant.
    QString text(int i) const;
    // Column i's bytes when it holds a text (UTF-8, valid until the next row
    // is read); false for a NULL or any other type, which text() converts.
    bool utf8(int i, QByteArrayView &texto) const;
    // Column i as value(i).toInt() gives it.
    int integer(int i) const;
    // Column i's value when it holds an integer; false for any other type.
    bool integer64(int i, qint64 &valor) const;
    // Column i as value(i).toDouble() gives it; false for a NULL.
    bool real(int i, double &valor) const;
    // Column i of the current row read with one call into SQLite, where the
    // readers above make two or three (each takes the connection's lock): its
    // type and, by type, its integer, its real, or its bytes (a text's UTF-8 or
    // a blob's, valid until the next row is read), for a reader that keeps many
    // rows in its own form or checks them in place.
    struct Cell
    {
        enum Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
        Type type = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Cell cell(int i) const;
    // Ends the reading of a query, so that it holds no rows open.
    void reset();
    QSqlError lastError() const { return erro; }
    // The row id of the connection's last insert, 0 when there was none.
    qint64 lastInsertId() const;
    // The rows the last insert, update or delete of the connection changed,
    // as QSqlQuery::numRowsAffected() gives them.
    int numRowsAffected() const;

private:
    void finaliza();
    bool liga();
    bool emLigacao();
    bool passo();
    bool primeiroPasso();
    bool tomaLigados();
    QSqlError erroDe(int codigo, const QString &contexto) const;

    QSqlDatabase banco;
    QString sql;
    sqlite3 *conexao = nullptr;
    sqlite3_stmt *comando = nullptr;
    QList<QVariant> valores;
    // The UTF-8 texts bound in place, by parameter, until the next run.
    QList<QByteArray> textos;
    // Whether the statement was reset since its last run, so that values can be bound in place.
    bool pronto = false;
    int preparacoes = 0;
    // Numbers this preparation among every statement's (compilation()).
    mutable quint64 serie = 0;
    // The columns of the query's rows, found at its first record().
    mutable QSqlRecord colunas;
    mutable bool temColunas = false;
    // The columns' names for row(), found at its first use.
    mutable QStringList nomes;
    QSqlError erro;
    // A query's first row is read as it runs, as QSqlQuery reads it, so that
    // a failure shows there: 1 when it is waiting for next(), 0 when there
    // was none, -1 when it was taken.
    int primeira = -1;
};
