#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <utility>

// The one row of a declaration table that a registration sheet edits in place
// (DECLARACAO for sheet 02, REPRESENTANTE_RESPONSAVEL for sheet 03), found by
// its In_Declaracao. It holds the row as last read; writing sends only the
// columns whose value changed, bound, and reads the row back.
//
// The table and column names are checked against the database's schema; a
// name that is not there, or a failing database, raises RuntimeError::Raised.
class Linha_Vinculada
{
public:
    using Valores = QList<std::pair<QString, QString>>;

    // Binds to the row of the declaration and reads it; false when there is none.
    bool Vincula(const QString &tabela, int declaracao);
    // Reads the row again; false when it is gone.
    bool Le();

    bool Existe() const { return !m_registro.isEmpty(); }
    int Declaracao() const { return m_declaracao; }
    const QSqlRecord &Registro() const { return m_registro; }
    // A column's value as text; a Null, or a column of no row, as "".
    QString Texto(const QString &coluna) const;

    // Writes the values that differ from the row as last read (a Null counting
    // as ""), and reads the row back. Returns the number of columns written.
    int Grava(const Valores &valores);

private:
    QString m_tabela;      // quoted, checked
    int m_declaracao = 0;
    QSqlRecord m_registro;
};
