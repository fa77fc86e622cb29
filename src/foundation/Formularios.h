#pragma once

// Routines shared by the forms: error handling and the recovery at start.
namespace Formularios {

// Repairs the declarations left by an interrupted import, restore or alteration.
void Recupera_Operacoes_Interrompidas();

}
