#pragma once

// Puts the record-list forms in the sheet-form registry, each the one list
// form with its family's description, so that opening those sheets shows them.
namespace Registro_Fichas_Listas {

void Registra();

}
