#pragma once
// What the checks of the record lists share: the rows of a list read once into
// memory, their fields as the checks judge them, running totals tested against
// the range of an amount in the declaration, and the ways an issue of a list
// is recorded.
#include "sheets/model/Valor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace F_VerificarPendencia::Listas {

// The rows one query gave, kept in the order it gave them.
class Linhas_Lista
{
public:
    // Runs the query (values bound) and reads every row; a failing database
    // raises RuntimeError::Raised.
    static Linhas_Lista Le(const QString &sql, const QVariantList &valores);

    int Quantidade() const { return int(linhas.size()); }
    bool Vazia() const { return linhas.isEmpty(); }
    // A field by its name in the query (any case); a name the query lacks is
    // a fault of the caller, raised (ItemNotFound).
    QVariant Campo(int linha, const char *campo) const;
    // The field as text without its blanks around; a Null is empty.
    QString Texto(int linha, const char *campo) const;
    // The field as text as stored; a Null is empty.
    QString Texto_Bruto(int linha, const char *campo) const;
    // The field as an amount; a Null or an empty text is 0, and a value beyond
    // the range of the type is held at its nearest end.
    Valor Numero(int linha, const char *campo) const;
    int Inteiro(int linha, const char *campo) const;

private:
    int Coluna(const char *campo) const;

    QHash<QString, int> posicao;   // lower-case name -> column
    QList<QVariantList> linhas;
};

// The query of the open declaration's rows of a sheet's data table
// (LimLegal::Monta_SQL_Ficha), narrowed to one sheet code of a shared table
// when `ficha` is given, in the order of the columns given. Empty when the
// schema lacks the table (reported once per run): the caller checks nothing.
struct Consulta_Lista
{
    QString sql;
    QVariantList valores;
    bool Valida() const { return !sql.isEmpty(); }
};
Consulta_Lista Monta_Consulta(int numeroFicha, const QString &ficha, const QString &ordem);

// A running sum of amounts, exact to four decimals, that remembers whether it
// ever left the range of the type.
class Total_Faixa
{
public:
    void Soma(Valor parcela);
    Valor Valor_Total() const { return soma; }
    // Rounded to two decimals, outside -99.999.999.999,99 to 999.999.999.999,99.
    bool Fora_Faixa() const;

private:
    Valor soma;
    bool estourou = false;
};

// The code of a sheet pair's issue: the sheet code and four digits ("42" and
// "0030" give "420030").
QString Codigo(const QString &ficha, const char *sufixo);

// An issue of one row of a list: no position text but the row's line.
void Registra_Linha(const QString &codigo, const QString &ficha, int linha);
// An issue of one row with its own position text and line.
void Registra_Linha(const QString &codigo, const QString &ficha, const QString &sequencia, int linha);
// An issue of the whole sheet: the code and the sheet alone.
void Registra_Ficha(const QString &codigo, const QString &ficha);

}
