#include "verification/Dialogos_Verificacao.h"

#include "shell/Registro_Dialogos.h"
#include "verification/frmEscala.h"
#include "verification/frmVerifica.h"

namespace Dialogos_Verificacao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmEscala"), [](QWidget *pai) -> QDialog * { return new frmEscala(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmVerifica"),
                                [](QWidget *pai) -> QDialog * { return new frmVerifica(pai); });
}

}
