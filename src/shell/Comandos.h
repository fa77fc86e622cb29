#pragma once

// The commands of the main window's menus and toolbar.
namespace Comandos {

void Nova();
void Abrir();
void Importar();
void Fechar();
void Excluir();
void Verifica_Pendencias();
void Gravar_Entrega();
// The toolbar's write button: the open declaration, without asking which.
void Gravar_Declaracao_Aberta();
void Transmitir();
void Imprimir_Declaracao();
void Imprimir_Ficha_Corrente();
// The toolbar's print button: entry 1 the current sheet, 2 the whole open declaration.
void Imprime_Pela_Barra(int entrada);
void Imprimir_Recibo();
void Configura_Impressao();
void Copia_Seguranca();
void Recupera_Seguranca();
void Sobre();

// Ends the typing in the open sheet and saves it.
void Conclui_Edicao_Ficha();
// The closing test of the main window: false keeps it open.
bool Permite_Fechamento();

}
