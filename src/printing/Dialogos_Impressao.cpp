#include "Dialogos_Impressao.h"

#include "frmImprimir.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Impressao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmImprimir"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimir(pai); });
}

}
