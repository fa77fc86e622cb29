#pragma once

// The windows of the verification that the commands show by name, and the
// report the report window prints for them.
namespace Dialogos_Verificacao {

// Registers frmEscala and frmVerifica with the main window's dialogs
// (Registro_Dialogos), and the printed list of pending issues as the report
// window's kind 1 (Relatorios_Impressao); the program calls it once at start.
void Registra();

}
