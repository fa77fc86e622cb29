#pragma once

// The delivery dialogs that the main window's commands show by name: the
// writing of declarations ("frmGerar_Decla") and the transmission and
// receipt dialog ("frmImprimirRecibo").
namespace Dialogos_Entrega {

// Registers them with the main window's dialogs (Registro_Dialogos), and the
// report window as the one the receipt reader shows; the program calls it
// once at start.
void Registra();

}
