#pragma once

// Puts the forms of the registration sheets 01, 02 and 03 (frmDadContr,
// frmDadPJ, frmDadRepre) in the sheet-form registry, so that opening those
// sheets shows them.
namespace Registro_Fichas_Cadastro {

void Registra();

}
