/*
 * Pairs three dialog names with functions that build them, through Registro_Dialogos::Registra.
 * Each call of such a function makes a new dialog and passes it the given widget as its parent.
 */
#include "Dialogos_Impressao.h"

#include "frmImprimir.h"
#include "frmImprimir_Decla.h"
#include "frmMsgImpressao.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Impressao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmImprimir"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimir(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmImprimir_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimir_Decla(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmMsgImpressao"),
                                [](QWidget *pai) -> QDialog * { return new frmMsgImpressao(pai); });
}

}
