#pragma once
#include <QList>
#include <QMetaType>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The values of a table's row at the places of its columns. The column names
// (and, for a row taken from a QSqlRecord, their types) are shared by every
// row made from the same list, so a row costs one list of values. It reads and
// writes as QSqlRecord does (names found without regard to case, a missing
// name read as an invalid value and ignored on writing), without QSqlRecord's
// allocation of a field for every value read: the import and the delivery
// writer go through tens of thousands of rows.
class ValueRow
{
public:
    ValueRow() = default;
    // Every column Null.
    explicit ValueRow(const QStringList &colunas);
    // The columns with their values, one for each.
    ValueRow(const QStringList &colunas, QList<QVariant> valores);
    // The record's columns, types and values.
    ValueRow(const QSqlRecord &registro);

    int count() const { return int(m_valores.size()); }
    bool isEmpty() const { return m_valores.isEmpty(); }
    const QStringList &colunas() const { return m_colunas; }
    QString fieldName(int i) const { return m_colunas.value(i); }
    int indexOf(const QString &nome) const;
    int indexOf(QLatin1String nome) const;
    bool contains(const QString &nome) const { return indexOf(nome) >= 0; }
    bool contains(QLatin1String nome) const { return indexOf(nome) >= 0; }
    // The column's declared type when the row came from a QSqlRecord; unknown otherwise.
    QMetaType metaType(int i) const;

    // The value at a place, without a copy; an invalid value beyond the row.
    const QVariant &valor(int i) const;
    QVariant value(int i) const { return valor(i); }
    QVariant value(const QString &nome) const { return valor(indexOf(nome)); }
    QVariant value(QLatin1String nome) const { return valor(indexOf(nome)); }
    bool isNull(int i) const { return valor(i).isNull(); }
    bool isNull(const QString &nome) const { return isNull(indexOf(nome)); }
    void setValue(int i, const QVariant &valor);
    void setValue(int i, QVariant &&valor);
    void setValue(const QString &nome, const QVariant &valor) { setValue(indexOf(nome), valor); }

    // The row as a record, for the code that reads a row by name from one.
    QSqlRecord record() const;
    // The values put back into a record of the same columns.
    void Copia_Para(QSqlRecord &registro) const;

private:
    QStringList m_colunas;
    QList<QMetaType> m_tipos;
    QList<QVariant> m_valores;
};
