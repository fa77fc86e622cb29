#pragma once
#include "F_ImportarDeclaracao_Registro.h"

#include <QSqlRecord>
#include <QString>

// The cross checks of an imported row: each field together with the
// declaration being imported, the other fields of the row, the rows already
// imported into the same table and the code tables. Every failed test records
// its own error pendency and sets Registro_Aceito 0; the loader then cancels
// the row.
namespace F_ImportarDeclaracao {

// The sheet code as VarPublica::Fichas_Declaracao holds it ("02", "04A", "19");
// the row converted by Importa_Registro and not yet saved. A consortium's
// leader's row (sheet 65) is the first one kept, whatever its number in the
// file.
void Criticas_Cruzadas(const QString &ficha, tpRegistro &linha);
// The same checks on a row held as a record of the table's columns; the
// values the checks leave go back into it.
void Criticas_Cruzadas(const QString &ficha, QSqlRecord &linha);
// The checks of sheets 41 to 70, handed over by Criticas_Cruzadas.
void Criticas_Cruzadas_Parte2(const QString &ficha, tpRegistro &linha);

// Whether a quarter (1 to 4) assessed by monthly estimates follows or precedes
// an arbitrated quarter, directly or, for quarters 3 and 4, after one other
// estimate quarter; such a quarter's sheet-04 row is not tested.
bool Verifica_Trimestre_Vizinho_Arbitramento(int trimestre);

}
