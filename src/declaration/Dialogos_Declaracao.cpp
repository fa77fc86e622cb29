/*
 * Registers, under each dialog's name, a function that creates a new one with the given parent; no
 * dialog is built until its function is called.
 */
#include "Dialogos_Declaracao.h"

#include "frmAbrir_Decla.h"
#include "frmExcluir_Decla.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Declaracao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmAbrir_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmAbrir_Decla(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmExcluir_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmExcluir_Decla(pai); });
}

}
