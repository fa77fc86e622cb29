#pragma once
#include <QString>

// Whether the declaration being imported may have a sheet at all: its form of
// taxation, its kind of apportionment, its qualification and its answers
// decide which sheets it has, and a few sheets also need rows loaded before
// them (the parent of a dependent sheet).
namespace F_ImportarDeclaracao {

// The record type, trimmed ("R04A", "R31", "R61A"): -1 when the sheet may be
// filled, 0 when it may not (its pendency recorded: an error, or the warning
// "900025" for a sheet foreign to the form of taxation; either way the record
// is dropped). A list loader that asks before reading its record passes
// antes_da_leitura, so that the pendency carries the number of the record
// about to be read.
int Critica_Perfil(const QString &tipo, bool antes_da_leitura = false);

}
