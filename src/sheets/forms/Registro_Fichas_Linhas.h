#pragma once

// Puts the forms of the line sheets (frmGenericoUmaColuna,
// frmGenericoDuasColunas, frmIPIGenericoTresColunas, the estimates, the
// information sheets, sheets 27, 29A and 35, and the child lists of
// frmGenericoBound) in the sheet-form registry,
// so that opening those sheets shows them, and the repeat-values window in
// the hook their "Repetir Valores" calls.
namespace Registro_Fichas_Linhas {

void Registra();

}
