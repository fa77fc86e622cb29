#pragma once
#include "F_ImportarDeclaracao_Registro.h"

#include <QString>

// The domain of each field of a sheet record: a code table, a fixed list of
// values, a CNPJ, a CPF, a date or a percentage, chosen by the sheet and the
// field's order in the record layout. The verdict alone: the conversion
// records the pendency.
namespace F_ImportarDeclaracao {

// -1 when the field is accepted (also when no rule covers it), 0 when refused.
// The sheet code as enabled ("02", "29A", "61B"); the field as the conversion
// hands it in; its layout order; the row being filled (sheet 19 reads the
// period start stored from an earlier field). A database failure goes to the
// read error handler; when the user gives it up, the verdict reached so far.
int Critica_Dominio(const QString &ficha, const QString &campo, int ordem, const tpRegistro &linha);

// The rules of a sheet code, found once for all the fields of its record.
struct tpDominioFicha;
const tpDominioFicha &Dominio_Ficha(const QString &ficha);
// The same verdict as above for a field of the sheet whose rules were found.
int Critica_Dominio(const tpDominioFicha &dominio, QStringView campo, int ordem, const tpRegistro &linha);

// -1 when some row of the code table holds the value in the column, compared
// as text exactly as handed in; 0 when none does. The column may also be
// "Left(<column>,<n>)": the column's first n characters. The table and column
// must be in the schema; a name that is not, or a failing database, is raised
// (RuntimeError::Raised) to the caller's handler.
int Existe_Codigo_Tabela(const QString &tabela, const QString &campo, const QString &valor);

// Forgets the code-table answers kept during an import run (at its start and end).
void Esquece_Codigos();

// A field's text read in place: the characters of the record from position p
// (0-based), n of them, as QString::mid gives them. It lives only as long as
// the record's own characters: what is kept of it is made a QString.
QStringView Trecho_No_Lugar(const QString &registro, qsizetype p, qsizetype n);

}
