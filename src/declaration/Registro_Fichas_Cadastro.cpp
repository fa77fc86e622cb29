/*
 * Ties three form names to factories; each form object is built when its factory is called, not
 * when Registra runs.
 */
#include "Registro_Fichas_Cadastro.h"

#include "frmDadContr.h"
#include "frmDadPJ.h"
#include "frmDadRepre.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Cadastro {

void Registra()
{
    Registro_Formularios::Registra(QStringLiteral("frmDadContr"), [] { return new frmDadContr; });
    Registro_Formularios::Registra(QStringLiteral("frmDadPJ"), [] { return new frmDadPJ; });
    Registro_Formularios::Registra(QStringLiteral("frmDadRepre"), [] { return new frmDadRepre; });
}

}
