#pragma once

// The windows of the verification that the commands show by name.
namespace Dialogos_Verificacao {

// Registers frmEscala and frmVerifica with the main window's dialogs
// (Registro_Dialogos); the program calls it once at start.
void Registra();

}
