#pragma once
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The routines of module Geral that work on the main window and on windows:
// the state of the open declaration's view, the identification panels, the
// user's place kept around a command, the help and the desktop. Those that
// the foundation calls (the menus set by the count, the navigation switch)
// are in foundation/Geral.h.
namespace Geral {

// The tax authority's web page, opened by the help menu, the about box and the
// window about the transmission program.
inline const QString Endereco_Pagina_QTA = QStringLiteral("https://www.qta.quintara.example/kova2011");

// The view as a whole (Geral_Visao.cpp).
// Closes the open declaration's view: the sheet form (saved), the panels and
// the tree; the stored lines that read a sheet saved computed again
// (Registro_Formularios::Atualiza_Linhas_Dependentes); menus and toolbar by
// the count of stored declarations. Safe with nothing open.
void Fecha_Visao_Declaracao();
// Shows the current declaration's view again: modo 0 from its first sheet,
// 1 at the folder and sheet remembered when the view was closed.
void Reabre_Visao_Declaracao(int modo);

// The stored declarations counted for the menus and the toolbar. A failing
// database is reported through the central error routine and counts none, so
// that only the commands that need no stored declaration are offered.
int Conta_Declaracoes_Menus();

void Habilita_Menus_Principais(bool ligados);
void Habilita_Botoes_Principais(bool ligados);
void Habilita_Menus_Declaracao_Aberta();
void Habilita_Botoes_Declaracao_Aberta();

// The three identification panels: filled from the current declaration, emptied and hidden, shown.
void Mostra_Identificacao_Barra();
void Limpa_Identificacao_Barra();
void Mostra_Paineis_Identificacao();

// Unloads every sheet form, the most recently loaded first.
void Descarrega_Formularios_Fichas();

// Runs a command of the main window keeping the user where he is in the open
// sheet: his place noted as it begins, `encerra` ending the typing, and given
// back once `comando` is over, even where the command closed the view or
// built the sheet again (Formularios::Comando_No_Lugar).
void No_Lugar(const std::function<void()> &encerra, const std::function<void()> &comando);

// The one way to the help window, however the user asks for it: F1 in any
// window, the entries of the Ajuda menu, the toolbar's button, a dialog's
// Ajuda button. The topic is the one the request names (an entry of the
// menu), or else that of the place it is asked from: `lugar` or its nearest
// parent that has one (HelpViewer::contextoAcima), the contents (0) where none
// has. The help window shows over lugar's window. Asked from the main window
// (its menus, its toolbar) or from its open sheet, the user's place in the
// sheet is kept as by the window's other commands (No_Lugar): the cell being
// typed goes on being typed once the help is closed.
void Mostra_Topico_Ajuda(QWidget *lugar, std::optional<int> topico = std::nullopt);
// Hands a document or a web address to the desktop; the program folder is the
// working folder. Returns a number above 32 when the desktop took it.
int Abre_Com_Shell(const QString &endereco);
// Opens a web page in the user's browser; without one that takes it, tells
// the user the address to visit.
void Abre_Pagina_Internet(const QString &endereco);
// F1 in any window asks for help from the widget the key reaches
// (Mostra_Topico_Ajuda). Installed once for the application.
void Instala_Tecla_Ajuda();

// Centres a window on the main window (on the screen while there is none),
// kept whole on the screen. ModalDialog::exec centres every dialog again once
// its contents are final.
void Centraliza_Janela(QWidget *janela);

}
