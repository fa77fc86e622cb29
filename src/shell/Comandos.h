#pragma once
#include "foundation/VarPublica.h"
#include "platform/ProgramSettings.h"

#include <QString>

class QWidget;

// The commands of the main window's menus and toolbar.
//
// The commands that show a dialog follow one frame: the field being typed is
// committed, the declaration's view closed and the menus and toolbar switched
// off; the dialog is shown modally (by its name, through Registro_Dialogos);
// then the declarations are counted, menus and toolbar set by the count, and
// the current declaration, when there is one, is shown again at the sheet that
// was open. The dialogs that load other declarations for their work run
// between saving and restoring the open records. Importar, Transmitir and
// Fechar leave no declaration open, with VarPublica::Modo_Edicao at "Menu".
//
// The pending-issue check and the printing of the current sheet run over the
// open sheet and leave it open.
//
// Every command that shows the view again, or builds the open sheet again,
// keeps the user where he was (Geral::No_Lugar): the field or
// cell, a grid's record wherever its order puts it, the lines and period in
// sight, and, through the tree, the parent row the sheet belongs to.
//
// Ending the typing in the sheet form is a direct call: a sheet form that
// keeps a typed value until its field is left declares an invokable member
// Conclui_Digitacao(), which stores it; a form without one has the editor open
// in its focused grid committed and closed, and its focused text field's edit
// reported as finished (editingFinished).
namespace Comandos {

// The help page of the printer set-up.
inline constexpr int Contexto_Configurar_Impressora = 6011;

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

// Ends the typing in the open sheet and saves the open line sheet
// (Registro_Formularios::Grava_Ficha_Ativa). Leaves the bound sheet form alone.
void Conclui_Edicao_Ficha();
// Commits the field being typed in the sheet form, as every command does
// before it closes the view; failures are ignored.
void Confirma_Campo_Digitado();

// The closing test of the main window: false while a record list adds or
// changes a record (any of the twenty list modes neither empty nor "GRID"),
// unless a command of the window (VarPublica::Modo_Edicao "Menu") asks for the close.
bool Permite_Fechamento();
// Why the close was refused, for the status bar.
inline const QString Motivo_Fechamento_Recusado =
    QStringLiteral("Conclua ou cancele a inclusão ou a alteração do registro antes de fechar o programa.");
// What the main window does when it closes: ends the typing, saves the open
// sheet and closes the declaration's view.
void Encerra_Janela();

// The folder holding the transmission program's settings file "vetrix.ini":
// the program setting "Vetrix/Pasta", or else the program folder. Inline, so
// that the transmission step asks the same setting without linking the shell.
inline QString Pasta_Configuracao_Vetrix()
{
    const QString pasta =
        ProgramSettings::value(VarPublica::Pasta_Aplicativo, QStringLiteral("Vetrix/Pasta")).toString().trimmed();
    return pasta.isEmpty() ? VarPublica::Pasta_Aplicativo : pasta;
}

}
