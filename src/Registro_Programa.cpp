/*
 * Runs the start-up registration of each module listed here, one after another in a single
 * function that keeps no state and returns no result, so wiring in another module takes its
 * include and its call in this sequence.
 */
#include "Registro_Programa.h"

#include "backup/widgets/Dialogos_Copia.h"
#include "declaration/Dialogos_Declaracao.h"
#include "declaration/Grava_Nova_Declaracao_Janela.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "delivery/F_ImprimirRecibo.h"
#include "delivery/widgets/Dialogos_Entrega.h"
#include "import/widgets/Dialogos_Importacao.h"
#include "printing/Dialogos_Impressao.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/widgets/Registro_Fichas_Listas.h"
#include "sheets/model/Config_Fichas.h"
#include "verification/Dialogos_Verificacao.h"

namespace Registro_Programa {

void Registra()
{
    Dialogos_Declaracao::Registra();
    Dialogos_Impressao::Registra();
    F_ImprimirRecibo::Registra();
    Dialogos_Copia::Registra();
    Dialogos_Importacao::Registra();
    Registro_Fichas_Cadastro::Registra();
    Registro_Fichas_Linhas::Registra();
    Registro_Fichas_Listas::Registra();
    Dialogos_Verificacao::Registra();
    Dialogos_Entrega::Registra();
    // The calls from here down hand over routines instead of windows, so that lower layers can
    // reach code above them through a hook without including it.
    Grava_Nova_Declaracao::Instala();
    Config_Fichas::Instala_Rotinas();
    RECB_Rotinas::Instala_Rotinas();
}

}
