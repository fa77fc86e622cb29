#include "Dialogos_Importacao.h"

#include "frmImportar.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Importacao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmImportar"),
                                [](QWidget *pai) -> QDialog * { return new frmImportar(pai); });
}

}
