#pragma once

// The import dialog that the main window's command shows by name, and the
// printed list of an import's pendencies as report kind 3 of the report window.
namespace Dialogos_Importacao {

// Registers them (Registro_Dialogos, Relatorios_Impressao); the
// program calls it once at start.
void Registra();

}
