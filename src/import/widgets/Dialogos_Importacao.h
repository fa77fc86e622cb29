#pragma once

// The import dialog that the main window's command shows by name.
namespace Dialogos_Importacao {

// Registers it with the main window's dialogs (Registro_Dialogos); the
// program calls it once at start.
void Registra();

}
