#pragma once
#include "verification/F_VerificarPendencia_Listas.h"

#include <QString>

#include <memory>

namespace F_VerificarPendencia {

// The query that Linhas_Lista::Le runs, read row by row by a check that takes
// each field straight from SQLite (a list holds up to 999 rows): the fields
// read as Linhas_Lista reads them.
class Leitura_Lista
{
public:
    // Runs the query. A table the schema lacks is reported once per run
    // (Tabela_Ficha_Segura) and gives a reading that does not exist; a
    // failing database is raised.
    Leitura_Lista(int ficha, const QString &codigoFicha, const QString &ordem);

    bool Existe() const { return existe; }
    // The next row; false after the last one. A failing database is raised.
    bool Proxima();
    // The column of a field, for reading it from every row: a name the query
    // lacks is raised as Linhas_Lista's reads by name raise it.
    int Coluna(const QString &campo) const;
    QString Texto(int coluna) const;
    // An amount as Linhas_Lista::Quantia reads it; a cell the check of stored
    // values named damaged (or a row it named whole) raises
    // Listas::Leu_Danificado, for the rule that reads it to be skipped.
    Valor Quantia(int coluna) const;
    int Inteiro(int coluna) const;
    PreparedStatement &Consulta() { return *consulta; }
    const QString &Tabela() const { return tabela; }

private:
    bool existe = false;
    QString tabela;
    std::unique_ptr<PreparedStatement> consulta;
    Listas::Danificadas_Tabela danificadas;
    int colunaId = -1;   // the table's key, the row's id, where damaged cells are to be found
};

// The rows of a record list of the open declaration, read with one query (the
// sheet table's rows by LimLegal::Monta_SQL_Ficha, of one sheet code where
// the table is shared by In_Ficha) in the order of a column, and kept in
// memory so that a check compares rows without asking the database again.
class Linhas_Lista
{
public:
    // A table the schema lacks is reported once per run (Tabela_Ficha_Segura)
    // and gives a list that does not exist; a failing database is raised.
    static Linhas_Lista Le(int ficha, const QString &codigoFicha, const QString &ordem);

    bool Existe() const { return existe; }
    int Quantidade() const { return linhas.Quantidade(); }
    // A text field, trimmed; Null reads as empty.
    QString Texto(int linha, const QString &campo) const;
    // An amount field to four decimals, read as every stored value is: Null or
    // blank reads as 0, a damaged value stands beyond the declaration's range.
    // Any field of a cell the check of stored values named damaged (or of a
    // row it named whole) raises Listas::Leu_Danificado, for the rule that
    // reads it to be skipped.
    Valor Quantia(int linha, const QString &campo) const;
    int Inteiro(int linha, const QString &campo) const;

private:
    QVariant Campo(int linha, const QString &campo) const;
    // The column of a field; a name the query lacks is raised.
    int Coluna(const QString &campo) const;

    bool existe = false;
    QString tabela;
    Listas::Linhas_Lista linhas;
};

}
