#pragma once
#include <QSet>
#include <QString>

// The stored values a verification run has named as damaged (a value that is
// no number, no amount holds, or its delivery field refuses; a row in a value
// column or a period its sheet lacks), kept while the run lasts: the sheet
// checks, the legal limits, the totals and the recalculation that run after
// the check of stored values skip what it named, so that the one damaged cell
// is named once and never ends the run.
namespace Celulas_Danificadas {

namespace Detalhe {

// A cell: table, row id and column, names in lower case, in one text; an
// empty column stands for the whole row.
using Celula = QString;

inline QSet<Celula> celulas;
inline QSet<QString> fichas;
inline QSet<QString> tabelas;

inline Celula Chave(const QString &tabela, qint64 linha, const QString &coluna)
{
    return tabela.toLower() + u'\x1f' + QString::number(linha) + u'\x1f' + coluna.toLower();
}

}

// Forgets every cell named: each run starts with none.
inline void Limpa()
{
    Detalhe::celulas.clear();
    Detalhe::fichas.clear();
    Detalhe::tabelas.clear();
}

// A cell of a sheet's table named damaged (its row by its row id).
inline void Marca(const QString &ficha, const QString &tabela, qint64 linha, const QString &coluna)
{
    Detalhe::celulas.insert(Detalhe::Chave(tabela, linha, coluna));
    Detalhe::fichas.insert(ficha.trimmed().toUpper());
    Detalhe::tabelas.insert(tabela.toLower());
}

// A whole row named (one in a value column or a period its sheet lacks).
inline void Marca_Linha(const QString &ficha, const QString &tabela, qint64 linha)
{
    Marca(ficha, tabela, linha, QString());
}

// A sheet whose sums read a cell named of another: a list's parent, whose
// line totals sum its children's values.
inline void Marca_Ficha(const QString &ficha)
{
    if (!ficha.trimmed().isEmpty())
        Detalhe::fichas.insert(ficha.trimmed().toUpper());
}

// Whether the cell, or its whole row, was named damaged.
inline bool Danificada(const QString &tabela, qint64 linha, const QString &coluna)
{
    return Detalhe::celulas.contains(Detalhe::Chave(tabela, linha, coluna))
           || Detalhe::celulas.contains(Detalhe::Chave(tabela, linha, QString()));
}

// Whether any cell of the sheet ("58", "61A"), or of the table, was named.
inline bool Ficha_Danificada(const QString &ficha)
{
    return !Detalhe::fichas.isEmpty() && Detalhe::fichas.contains(ficha.trimmed().toUpper());
}
inline bool Tabela_Danificada(const QString &tabela)
{
    return Detalhe::tabelas.contains(tabela.toLower());
}

// Whether the run has named any cell at all.
inline bool Alguma()
{
    return !Detalhe::celulas.isEmpty();
}

}
