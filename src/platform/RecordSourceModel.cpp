/*
 * Runs a query with positional values and serves its full result as a table model. setRecordSource
 * stores the source, and refresh runs it again from that copy; value and data then read the loaded
 * rows.
 */
#include "RecordSourceModel.h"

#include <QSqlQuery>
#include <QSqlRecord>

RecordSourceModel::RecordSourceModel(QObject *parent) : QSqlQueryModel(parent) {}

bool RecordSourceModel::setRecordSource(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    m_db = db;
    m_sql = sql;
    m_values = values;
    return refresh();
}

bool RecordSourceModel::refresh()
{
    m_error = QSqlError();
    if (m_sql.isEmpty()) {
        clear();
        return true;
    }
    QSqlQuery q(m_db);
    bool ok = q.prepare(m_sql);
    for (int i = 0; ok && i < m_values.size(); ++i)
        q.bindValue(i, m_values[i]);
    ok = ok && q.exec();
    if (!ok) {
        m_error = q.lastError();
        clear();
        return false;
    }
    setQuery(std::move(q));
    // The base model may load rows in blocks, and rowCount() counts only those loaded.
    while (canFetchMore())
        fetchMore();
    // Unlike a failed exec, this failure does not clear the model.
    if (lastError().isValid()) {
        m_error = lastError();
        return false;
    }
    return true;
}

QVariant RecordSourceModel::value(int row, const QString &column) const
{
    if (row < 0 || row >= rowCount())
        return QVariant();
    const QSqlRecord linha = record(row);
    const int indice = linha.indexOf(column);
    // An unknown column gives an invalid QVariant, as a row out of range does.
    return indice < 0 ? QVariant() : linha.value(indice);
}

QVariant RecordSourceModel::data(const QModelIndex &item, int role) const
{
    if (role != RecordKeyRole)
        return QSqlQueryModel::data(item, role);
    // The key depends on the row alone, whichever column the item is in.
    return m_keyColumn.isEmpty() || !item.isValid() ? QVariant() : value(item.row(), m_keyColumn);
}
