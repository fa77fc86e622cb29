#pragma once

// Puts the forms of the line sheets (frmGenericoUmaColuna,
// frmGenericoDuasColunas, frmIPIGenericoTresColunas) in the sheet-form
// registry, so that opening those sheets shows them.
namespace Registro_Fichas_Linhas {

void Registra();

}
