#pragma once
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
#include "sheets/lists/TC_Rotinas.h"
#include "sheets/lists/VC_Rotinas.h"

#include <QList>

// The record-list families, each by the routine that builds its description
// (for the sheet open now, where one form shows two sheets): the list form
// shows them, and the verification names their columns by their captions.
namespace Familias_Listas {

using Descreve = Descricao_Lista (*)();

// The lists the one list form shows as it is, in the order they are registered.
inline QList<Descreve> Simples()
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

// Every family: the establishments' revenue, shown beside the company's total, too.
inline QList<Descreve> Todas()
{
    return Simples() << &RECB_Rotinas::Descricao;
}

}
