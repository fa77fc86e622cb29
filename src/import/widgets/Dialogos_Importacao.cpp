/*
 * Hands the import dialog and its pendency report to the shell's registries, under a name and a
 * number that callers must repeat exactly.
 */
#include "Dialogos_Importacao.h"

#include "frmImportar.h"
#include "import/Impr_Importacao.h"
#include "printing/Relatorios_Impressao.h"
#include "shell/Registro_Dialogos.h"

namespace Dialogos_Importacao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmImportar"),
                                [](QWidget *pai) -> QDialog * { return new frmImportar(pai); });
    Relatorios_Impressao::Registra(3, &Impr_Importacao::Impr_VerifImportacao);
}

}
