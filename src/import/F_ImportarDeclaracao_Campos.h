#pragma once
#include "F_ImportarDeclaracao_Registro.h"
#include "sheets/model/Valor.h"

#include <QString>

#include <optional>

// The conversion of a sheet record of a declaration file into the fields of
// one row of the sheet's table. The row is a tpRegistro holding the table's
// columns in the table's own order (as Schema::colunas lists them): read from
// the stored row when a loader edits a pre-created row, or the table's empty
// record when it adds one. Loaders save it only when Registro_Aceito is still
// -1 after the conversion and the cross checks.
namespace F_ImportarDeclaracao {

// Cuts, tests and converts every field of the record by the layout of the
// sheet (Layout_Ficha) and the format codes of the value column (1 to 3; for
// sheet "20" the caller's period number, the codes of column 1 being used).
// Each failing field records its pendency; any failure sets Registro_Aceito 0.
void Importa_Registro(const QString &ficha, const QString &registro, tpRegistro &linha, int coluna);

// The digits of a field, a leading "-" allowed, as an amount with the given
// number of decimals (digits 0001234 with 2 give 12.34): read by fixed rules,
// never through the locale. nullopt for any other text, or for a number
// beyond the range of an amount.
std::optional<Valor> Le_Quantia(QStringView texto, int casas);

}
