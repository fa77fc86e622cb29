#include "Registro_Fichas_Listas.h"

#include "frmListaRegistros.h"
#include "sheets/lists/CE_Rotinas.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Listas {

void Registra()
{
    for (Descricao_Lista (*descricao)() : {&CE_Rotinas::Descricao}) {
        const QString nome = descricao().formulario;
        Registro_Formularios::Registra(nome, [descricao] { return new frmListaRegistros(descricao()); });
    }
}

}
