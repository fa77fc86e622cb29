#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QString>
#include <QVariantList>

// The role by which a model of stored rows names the record a row shows: its
// key, the same however the list is sorted or read again (a null value for a
// row of no record yet, as a new row being typed). A place in a list is found
// again by it, never by the row's number.
inline constexpr int RecordKeyRole = Qt::UserRole + 0x4b;

// The stand-in for a data control: a read-only list of rows defined by its
// record source, an SQL text with its values bound in order, that a choice list
// or a grid shows (QComboBox::setModel, QTableView::setModel). Setting a record
// source runs it; refresh() runs it again. Every row is fetched, so that
// rowCount() is the size of the list.
class RecordSourceModel : public QSqlQueryModel
{
public:
    explicit RecordSourceModel(QObject *parent = nullptr);

    // False, with error(), when the database refuses the record source; the
    // record source is kept all the same, as the data control kept it.
    bool setRecordSource(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // Runs the record source again; true and an empty list when none was set.
    bool refresh();

    const QString &recordSource() const { return m_sql; }
    const QVariantList &boundValues() const { return m_values; }
    QSqlError error() const { return m_error; }

    // The value of a column, by name, in a row (an invalid QVariant when either is missing).
    QVariant value(int row, const QString &column) const;

    // The column whose value names a row's record (RecordKeyRole); none by default.
    void setKeyColumn(const QString &column) { m_keyColumn = column; }
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;

private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_values;
    QSqlError m_error;
    QString m_keyColumn;
};
