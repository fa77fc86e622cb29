#include "Dialogos_Entrega.h"
#include "frmGerar_Decla.h"
#include "frmImprimirRecibo.h"

#include "shell/Registro_Dialogos.h"

namespace Dialogos_Entrega {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmGerar_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmGerar_Decla(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmImprimirRecibo"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimirRecibo(pai); });
}

}
