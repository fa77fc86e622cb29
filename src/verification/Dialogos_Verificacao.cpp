/*
 * Hands the verification's windows and its printed list to the two registries as functions to call
 * later, so nothing is built or printed here.
 */
#include "verification/Dialogos_Verificacao.h"

#include "printing/Relatorios_Impressao.h"
#include "shell/Registro_Dialogos.h"
#include "verification/Impr_VerifPend.h"
#include "verification/frmEscala.h"
#include "verification/frmVerifica.h"

namespace Dialogos_Verificacao {

void Registra()
{
    // Each call makes a new window, owned by the parent it is given.
    Registro_Dialogos::Registra(QStringLiteral("frmEscala"), [](QWidget *pai) -> QDialog * { return new frmEscala(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmVerifica"),
                                [](QWidget *pai) -> QDialog * { return new frmVerifica(pai); });
    Relatorios_Impressao::Registra(1, &Impr_VerifPend::Imprime_Relacao_Pendencias);
}

}
