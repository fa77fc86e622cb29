#pragma once
#include <QString>

class QWidget;

// The routines of module Geral that work on the main window and on windows:
// the state of the open declaration's view, the identification panels, the
// help and the desktop. Those that the foundation calls (the menus set by the
// count, the navigation switch) are in foundation/Geral.h.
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

// Opens a topic of the program's help file over the owner window.
void Mostra_Topico_Ajuda(QWidget *dono, int topico);
// Hands a document or a web address to the desktop; the program folder is the
// working folder. Returns a number above 32 when the desktop took it.
int Abre_Com_Shell(const QString &endereco);
// Opens a web page in the user's browser; without one that takes it, tells
// the user the address to visit.
void Abre_Pagina_Internet(const QString &endereco);
// F1 in any window opens the help topic of that window (or of its nearest
// parent that has one). Installed once for the application.
void Instala_Tecla_Ajuda();

// Centres a window on the main window (on the screen while there is none),
// kept whole on the screen. ModalDialog::exec centres every dialog again once
// its contents are final.
void Centraliza_Janela(QWidget *janela);

}
