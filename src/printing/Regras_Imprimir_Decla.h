#pragma once
#include <QString>
#include <QStringList>

// The rules of the print dialog (frmImprimir_Decla) over its scratch table
// TabImpress: one row per folder of a declaration offered for printing
// (DeclaSelec, Nu_Pasta, Pasta, In_Selec). A failing database raises
// RuntimeError::Raised, and what the call began is rolled back.
namespace Regras_Imprimir_Decla {

// The declaration's folder rows made again from its table of enabled sheets
// (VarPublica::Fichas_Declaracao, built for it): one row per run of entries
// of the same folder, none for a blank folder name. Rebuilt every time its
// folders are shown, so that they are those of the declaration as it stands.
void Carrega_Pastas_Declaracao(int declaracao);

// Marks the folders given (by Nu_Pasta) chosen, and returns the names of every
// chosen folder of the declaration in folder order.
QStringList Monta_Pastas_Selecionadas(int declaracao, const QStringList &pastas);

// No folder of the declaration chosen any more.
void Desmarca_Pastas(int declaracao);

// Empties the table, as the dialog's Cancelar leaves it.
void Esvazia_Pastas();

}
