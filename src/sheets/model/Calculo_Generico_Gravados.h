#pragma once
#include "sheets/model/Valor.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <vector>

// What the calculation reads of the sheet tables of the open declaration: the
// rows the sheets last saved. A table is read once while a scope lives (one
// pass over a sheet, or one evaluation outside a pass) and forgotten when the
// scope ends, so that nothing read outlives the pass: the next pass sees the
// next save.
namespace Calculo_Generico::Gravados {

class Escopo
{
public:
    Escopo();
    ~Escopo();
    Escopo(const Escopo &) = delete;
    Escopo &operator=(const Escopo &) = delete;
    // Whether a scope lives: what it reads is kept until the outermost ends.
    static bool Aberto();
};

// The open declaration's rows of one sheet table, ordered by period, value
// column and the order they were stored in.
struct Tabela
{
    QString nome;
    int campoFicha = -1;               // In_Ficha, In_Trimestre, In_Mes, In_Coluna: -1 when the table lacks it
    int campoTrimestre = -1;
    int campoMes = -1;
    int campoColuna = -1;
    std::vector<int> campoDoItem;      // the field Linha_nn of item nn; -1 when none
    QStringList nomes;                 // the fields read, by position; each row ends with its rowid
    std::vector<QList<QVariant>> linhas;
    // Each row's period (quarter or month) and value column as the one reader
    // of a place reads them (Leitura_Lugar), -1 where the table has no such
    // field or the row's is out of place.
    std::vector<int> periodoDaLinha, colunaDaLinha;

    // The field of an item; a FalhaCalculo when the table has none.
    int campo(int item) const;
    // The rows of a quarter (or month), in value column order. While the
    // verification has named a row of the table out of place, no period is
    // known whole: a Falha_Valor_Danificado.
    std::vector<const QList<QVariant> *> linhasDoPeriodo(int periodo) const;
};

// The rows of a table (its name checked against the schema). A table that
// is not keyed by declaration (the rows of an establishment or of a company
// abroad), or that cannot be read, throws FalhaCalculo. Valid until the
// outermost scope ends; the caller keeps a scope open.
const Tabela &Le_Tabela(const QString &nome);
// The same when only the value fields of some items are needed: they alone
// are read, unless the whole table already was.
const Tabela &Le_Tabela(const QString &nome, const QList<int> &itens);

// The data table of a sheet code in the dictionary cache; a FalhaCalculo when
// the dictionary has no such sheet or no table for it.
QString Tabela_Da_Ficha(const QString &ficha);

// The stored value of an item in a value column of a sheet, for a quarter (or
// month): 0 when there is no such row or its field is empty. A place held
// twice, or one no row holds where the verification named a row of the
// table out of place, is read as a damaged value (Falha_Valor_Danificado).
Valor Valor_Referencia(const QString &ficha, int item, int coluna, int periodo);
// The same named by a reference text ("F09A  I88C1"), resolved once a pass.
Valor Valor_Da_Referencia(const QString &referencia, int periodo);
// Announces, inside a scope, a reference that the pass will evaluate: the
// fields announced for a table are read together, and only they.
void Planeja_Referencia(const QString &referencia);

// A stored field as an amount, read as every stored value is
// (Campo_Entrega::Le_Valor). Strict: a blank field is a failure; lenient: it
// counts 0. A damaged value (no number, or none an amount holds) is a
// failure either way, naming the value.
Valor Valor_Campo(const QVariant &campo, bool estrito);
// The same for the field of a row of a table read here: a cell the
// verification named damaged, or a total its recalculation left as stored,
// is a failure too (Campo_Entrega::Falha_Valor_Danificado).
Valor Valor_Campo(const Tabela &tabela, const QList<QVariant> &linha, int campo, bool estrito);

}
