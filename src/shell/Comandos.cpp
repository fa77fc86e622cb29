#include "Comandos.h"

#include "MDIKova.h"
#include "frmSobre.h"

namespace Comandos {

// The declaration commands arrive with their dialogs; until then their menu
// entries and buttons do nothing.
void Nova() {}
void Abrir() {}
void Importar() {}
void Fechar() {}
void Excluir() {}
void Verifica_Pendencias() {}
void Gravar_Entrega() {}
void Gravar_Declaracao_Aberta() {}
void Transmitir() {}
void Imprimir_Declaracao() {}
void Imprimir_Ficha_Corrente() {}
void Imprime_Pela_Barra(int) {}
void Imprimir_Recibo() {}
void Configura_Impressao() {}
void Copia_Seguranca() {}
void Recupera_Seguranca() {}
void Conclui_Edicao_Ficha() {}

bool Permite_Fechamento()
{
    return true;
}

void Sobre()
{
    frmSobre sobre(MDIKova::Instancia());
    sobre.exec();
}

}
