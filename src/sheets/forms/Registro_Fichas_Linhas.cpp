#include "Registro_Fichas_Linhas.h"

#include "frmGenericoDuasColunas.h"
#include "frmGenericoUmaColuna.h"
#include "frmIPIGenericoTresColunas.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Linhas {

void Registra()
{
    Registro_Formularios::Registra(QStringLiteral("frmGenericoUmaColuna"), [] { return new frmGenericoUmaColuna; });
    Registro_Formularios::Registra(QStringLiteral("frmGenericoDuasColunas"), [] { return new frmGenericoDuasColunas; });
    Registro_Formularios::Registra(QStringLiteral("frmIPIGenericoTresColunas"),
                                   [] { return new frmIPIGenericoTresColunas; });
}

}
