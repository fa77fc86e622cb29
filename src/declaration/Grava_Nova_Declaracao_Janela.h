#pragma once
#include "Grava_Nova_Declaracao.h"

class QDialog;

// The commit of a new declaration on the program's windows.
namespace Grava_Nova_Declaracao {

// Makes the commit the Ok of the new-declaration dialog (frmNova), shows the
// summary dialog (frmResumo) modally where the commit asks for it, and
// registers frmNova as the dialog of the main window's command Nova. The
// program calls it once at start.
void Instala();

// Closes the dialog as the commit's result says: accepted when a declaration
// was created or made current, rejected as by Cancelar, or left open.
void Aplica_Desfecho(QDialog &dialogo, Desfecho desfecho);

}
