#pragma once
#include "foundation/Leitura_Valor.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

// The sheets, and the stored cells, in which a verification run has named a
// damaged stored value (a value that is no number, no amount holds, or its
// delivery field refuses; a row in a value column or a period its sheet
// lacks, or a second row for a place another row holds), kept while the run
// lasts: the sheet checks, the legal limits, the totals and the
// recalculation that run after the check of stored values skip what reads
// those cells and record nothing more of them, so that a damaged value is
// named once and never ends the run.
namespace Celulas_Danificadas {

namespace Detalhe {
inline QSet<QString> fichas;
// Per table (upper case), per stored row (its rowid), the columns named
// damaged (upper case); an empty name stands for the whole row (a row in a
// value column or a period its sheet lacks, and every row of a place held
// twice).
inline QHash<QString, QHash<qint64, QSet<QString>>> celulas;
// The tables (upper case) holding a row named as having no place.
inline QSet<QString> semLugar;
// Of those, the tables holding a row whose key points at no parent.
inline QSet<QString> semPai;
}

// Forgets every sheet and cell named: each run starts with none.
inline void Limpa()
{
    Detalhe::fichas.clear();
    Detalhe::celulas.clear();
    Detalhe::semLugar.clear();
    Detalhe::semPai.clear();
}

// A sheet holding a damaged value, or whose sums read one (a list's parent,
// whose line totals sum its children's values).
inline void Marca_Ficha(const QString &ficha)
{
    if (!ficha.trimmed().isEmpty())
        Detalhe::fichas.insert(ficha.trimmed().toUpper());
}

// A stored value named damaged: the column of a stored row of a table. A row
// with no place on its sheet, and each row of a place held twice, is marked
// whole (an empty column).
inline void Marca_Celula(const QString &tabela, qint64 rowid, const QString &coluna = QString())
{
    Detalhe::celulas[tabela.trimmed().toUpper()][rowid].insert(coluna.trimmed().toUpper());
}

// A row of the table with no place on its sheet (a month, a quarter or a
// value column its sheet lacks): the place it was taken from is not known,
// so that every place of the table no row holds reads as a damaged value
// (Lugar_Vago_Danificado). Its row is marked whole as well (Marca_Celula).
inline void Marca_Sem_Lugar(const QString &tabela)
{
    Detalhe::semLugar.insert(tabela.trimmed().toUpper());
}

// A row of the table whose key points at no parent: the parent it was
// taken from is not known, so that every parent's places of the table no
// row holds read as damaged, as for a row with no place (Marca_Sem_Lugar).
inline void Marca_Sem_Pai(const QString &tabela)
{
    Detalhe::semPai.insert(tabela.trimmed().toUpper());
    Marca_Sem_Lugar(tabela);
}

// Whether the table holds a row named as pointing at no parent: every
// parent's rows of the table may lack it.
inline bool Linha_Sem_Pai(const QString &tabela)
{
    return !Detalhe::semPai.isEmpty() && Detalhe::semPai.contains(tabela.trimmed().toUpper());
}

// Whether a place of the table that no stored row holds is read as a
// damaged value: the table holds a row named as having no place.
inline bool Lugar_Vago_Danificado(const QString &tabela)
{
    return !Detalhe::semLugar.isEmpty() && Detalhe::semLugar.contains(tabela.trimmed().toUpper());
}

// A read of a place of the table that no row holds, where the table holds a
// row named as having no place: the place may be the one that row was taken
// from, so that the read meets a damaged value, and what reads it is left
// (the check of stored values named the row).
inline void Confere_Lugar_Vago(const QString &tabela)
{
    if (Lugar_Vago_Danificado(tabela))
        throw Leitura_Valor::Falha_Valor_Danificado(
            QStringLiteral("Um registro da tabela %1 foi apontado pela verificação fora do seu lugar: o que lê os "
                           "lugares da tabela não foi calculado.")
                .arg(tabela));
}

// Whether the column of the stored row was named, or the row whole.
inline bool Celula_Danificada(const QString &tabela, qint64 rowid, const QString &coluna)
{
    if (Detalhe::celulas.isEmpty())
        return false;
    const auto t = Detalhe::celulas.constFind(tabela.trimmed().toUpper());
    if (t == Detalhe::celulas.cend())
        return false;
    const auto r = t->constFind(rowid);
    return r != t->cend() && (r->contains(QString()) || r->contains(coluna.trimmed().toUpper()));
}

// The stored rows of a table holding a value named damaged, each with the
// columns named (an empty name: the whole row).
inline QHash<qint64, QSet<QString>> Celulas_Da_Tabela(const QString &tabela)
{
    return Detalhe::celulas.value(tabela.trimmed().toUpper());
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
