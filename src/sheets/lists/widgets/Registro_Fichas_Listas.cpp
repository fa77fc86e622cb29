#include "Registro_Fichas_Listas.h"

#include "frmListaRegistros.h"
#include "frmReceitaBrutaEstabelecimento.h"
#include "sheets/lists/AIN_Rotinas.h"
#include "sheets/lists/BE_Rotinas.h"
#include "sheets/lists/CE_Rotinas.h"
#include "sheets/lists/COM_EXP_Rotinas.h"
#include "sheets/lists/DEL_Rotinas.h"
#include "sheets/lists/DEM_Rotinas.h"
#include "sheets/lists/DS_Rotinas.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/lists/LE_Rotinas.h"
#include "sheets/lists/PC_Rotinas.h"
#include "sheets/lists/PP_Rotinas.h"
#include "sheets/lists/PR_Rotinas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/RO_Rotinas.h"
#include "sheets/lists/RP_Ext_Rotinas.h"
#include "sheets/lists/SO_Rotinas.h"
#include "sheets/lists/VC_Rotinas.h"
#include "sheets/lists/TC_Rotinas.h"
#include "shell/Registro_Formularios.h"

namespace Registro_Fichas_Listas {

namespace {

// The lists the one list form shows as it is.
QList<Descreve> Listas_Simples()
{
    return {&CE_Rotinas::Descricao, &DEL_Rotinas::Descricao, &DS_Rotinas::Descricao, &PP_Rotinas::Descricao,
            &FCI_Rotinas::Descricao, &AIN_Rotinas::Descricao,
            // lists with column totals and legal limits
            &RO_Rotinas::Descricao, &PR_Rotinas::Descricao_Rendimentos, &PR_Rotinas::Descricao_Pagamentos,
            &VC_Rotinas::Descricao, &COM_EXP_Rotinas::Descricao, &DEM_Rotinas::Descricao, &TC_Rotinas::Descricao,
            &LE_Rotinas::Descricao, &PC_Rotinas::Descricao,
            // the IPI establishments and the ledger of the current one
            &IPI_Rotinas::Descricao_Estabelecimentos, &IPI_Rotinas::Descricao_Apuracao,
            // partners, holder and directors
            &SO_Rotinas::Descricao_Socios, &SO_Rotinas::Descricao_Rendimentos, &SO_Rotinas::Descricao_Dirigentes,
            // lists with code trees
            &BE_Rotinas::Descricao, &RP_Ext_Rotinas::Descricao};
}

}

void Registra()
{
    for (Descreve descricao : Listas_Simples()) {
        const QString nome = descricao().formulario;
        Registro_Formularios::Registra(nome, [descricao] { return new frmListaRegistros(descricao()); });
    }
    // The establishments' revenue shows the company's total beside its list.
    Registro_Formularios::Registra(RECB_Rotinas::Descricao().formulario,
                                   [] { return new frmReceitaBrutaEstabelecimento(); });
}

QList<Descreve> Listas()
{
    return Listas_Simples() << &RECB_Rotinas::Descricao;
}

}
