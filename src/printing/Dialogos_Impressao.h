#pragma once

// The print dialogs that the commands and the report windows show by name.
namespace Dialogos_Impressao {

// Registers them with the main window's dialogs (Registro_Dialogos); the
// program calls it once at start.
void Registra();

}
