#pragma once
#include <QString>

// Whether the places of a table's stored rows are known. A row of the open
// declaration out of place (a period or a value column its sheet lacks, as
// Leitura_Lugar reads it) was taken from a place nobody knows, and of two
// rows holding one place one was taken from another, and a row whose key
// points at no parent may have been taken from any parent: in each case any
// place of the table that no row holds may be the one a row left. Whatever
// reads such a place (a total, a rule, a carried value, a sheet reading
// another sheet's rows) is left as stored, and so is a place two rows hold:
// in the verification, in a form that loads or recomputes a sheet, in a
// source sheet rebuilt for another and in a printout alike. This is the one
// rule that decides it; every reader of a table's places asks it.
namespace Lugares_Incertos {

// Whether the open declaration's rows of the table (a sheet's table, by its
// name) leave its places uncertain: one of them is out of place, or two hold
// one place, or the table holds a row pointing at no parent. While a verification runs, its check of stored values has
// judged every row of the sheets it writes and marked the table (Marca);
// outside a run, where a sheet is built or recomputed (within a
// calculation's scope, Calculo_Generico::Gravados::Escopo), the rows are
// judged here by the same reader of a place, once per table while the scope
// lives. Outside both, nothing is judged uncertain.
bool Tabela_Incerta(const QString &tabela);

// A read of a place of the table that no row holds: where the table is
// uncertain the place may be the one a row left, and the read raises
// Leitura_Valor::Falha_Valor_Danificado, so that what reads it is left.
void Confere_Lugar_Vago(const QString &tabela);

// The verification's check of stored values: it named a row of the table out
// of place, a second row for a place another row holds, or a row pointing at
// no parent.
void Marca(const QString &tabela);

// Forgets the tables judged outside a run: a calculation's scope ends.
void Esquece();


}
