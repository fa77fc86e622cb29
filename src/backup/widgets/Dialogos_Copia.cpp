/*
 * Registers, under their class names, functions that create the backup and restore dialogs on a
 * given parent, so that a dialog is built when its function is called.
 */
#include "Dialogos_Copia.h"

#include "frmUtil_Backup.h"
#include "frmUtil_Restaurar.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Copia {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmUtil_Backup"),
                                [](QWidget *pai) -> QDialog * { return new frmUtil_Backup(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmUtil_Restaurar"),
                                [](QWidget *pai) -> QDialog * { return new frmUtil_Restaurar(pai); });
}

}
