#pragma once
#include "verification/F_VerificarPendencia_Listas.h"

#include <QString>

namespace F_VerificarPendencia {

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
    // An amount field to four decimals; Null or blank reads as 0.
    Valor Quantia(int linha, const QString &campo) const;
    int Inteiro(int linha, const QString &campo) const;
    // The column of a field, for reading it from every row: a name the query
    // lacks is raised as the reads by name raise it.
    int Coluna(const QString &campo) const;
    QString Texto(int linha, int coluna) const;
    Valor Quantia(int linha, int coluna) const;
    int Inteiro(int linha, int coluna) const;

private:
    QVariant Campo(int linha, const QString &campo) const;

    bool existe = false;
    QString tabela;
    Listas::Linhas_Lista linhas;
};

}
