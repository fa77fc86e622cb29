#pragma once
#include <QString>

// The records of sheets 30, 32, 34 and 64, each followed by its children
// (sheets 31, 33, 35 and 65): the parent stored as a new row, every child
// under the parent's new key, then the parent completed.
namespace F_ImportarDeclaracao {

// A sheet-30 or sheet-32 record of operation type "5" was met in this run.
inline int Operacao5_Ficha30 = 0;
inline int Operacao5_Ficha32 = 0;

// Each takes the sheet index of the parent's record and gives back the index
// of the record type that ended the group.
void LerFicha30(int &indice);
void LerFicha32(int &indice);
void LerFicha34(int &indice);
void LerFicha64(int &indice);

// The operation type of a sheet-30/32 record and the sheet: 0 when it is "5"
// and a type-5 record of the sheet was already met in this run, else -1 (the
// first type-5 record sets the sheet's flag).
int Controla_Operacao_Tipo5(const QString &tipo_operacao, const QString &ficha);

// Installs the readers of the sheet records in the import driver, where no
// other reader stands in for them, and clears the state they keep for a run;
// called at the start of every run.
void Registra_Leitores_Fichas();

}
