/*
 * Hands the form registry, for each list family, its form name and a function that builds the form
 * when called.
 */
#include "Registro_Fichas_Listas.h"

#include "frmListaRegistros.h"
#include "frmReceitaBrutaEstabelecimento.h"
#include "sheets/lists/Familias_Listas.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Listas {

void Registra()
{
    for (Familias_Listas::Descreve descricao : Familias_Listas::Simples()) {
        const QString nome = descricao().formulario;
        // Captures only the describing function, which runs again for each form built, so every
        // form gets its own description.
        Registro_Formularios::Registra(nome, [descricao] { return new frmListaRegistros(descricao()); });
    }
    // The establishments' revenue shows the company's total beside its list.
    Registro_Formularios::Registra(RECB_Rotinas::Descricao().formulario,
                                   [] { return new frmReceitaBrutaEstabelecimento(); });
}

}
