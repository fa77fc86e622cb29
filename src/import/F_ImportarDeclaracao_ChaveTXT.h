#pragma once
#include <QString>

// The key part of a sheet record (its first 30 characters) against the
// declaration being imported: the sheet's variant letter, the period and value
// column or the order number, the CNPJ, the situation and the rectifying flag,
// and the establishment's digits on the IPI sheets.
namespace F_ImportarDeclaracao {

// The record as framed: -1 when at least one part failed (each failure
// recorded as an error with its field order), 0 otherwise.
int CriticaChaveTXT(const QString &registro);

// A sheet code of three characters (number and letter or blank): 0 the variant
// applies to the declaration, 1 it exists but does not apply, 2 the letter is
// no variant of that sheet. Sheets without variants give 0.
int Critica_Variante_Ficha(const QString &codigo);

}
