#pragma once
#include <QSet>
#include <QString>

// The sheets in which a verification run has named a damaged stored value (a
// value that is no number, no amount holds, or its delivery field refuses; a
// row in a value column or a period its sheet lacks), kept while the run
// lasts: the sheet checks, the legal limits, the totals and the recalculation
// that run after the check of stored values leave those sheets as stored and
// record nothing more of them, so that a damaged value is named once and
// never ends the run.
namespace Celulas_Danificadas {

namespace Detalhe {
inline QSet<QString> fichas;
}

// Forgets every sheet named: each run starts with none.
inline void Limpa()
{
    Detalhe::fichas.clear();
}

// A sheet holding a damaged value, or whose sums read one (a list's parent,
// whose line totals sum its children's values).
inline void Marca_Ficha(const QString &ficha)
{
    if (!ficha.trimmed().isEmpty())
        Detalhe::fichas.insert(ficha.trimmed().toUpper());
}

// Whether the sheet ("58", "61A") was named.
inline bool Ficha_Danificada(const QString &ficha)
{
    return !Detalhe::fichas.isEmpty() && Detalhe::fichas.contains(ficha.trimmed().toUpper());
}

// Whether the run has named any sheet at all.
inline bool Alguma()
{
    return !Detalhe::fichas.isEmpty();
}

}
