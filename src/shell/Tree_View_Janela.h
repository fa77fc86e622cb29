#pragma once

class QTreeWidgetItem;

// The sheet tree's behaviour on the main window's widgets: opening a folder,
// clicks on its nodes, and keeping the place in the tree while the window
// closes the declaration's view for a command. The node tables behind it are
// in Tree_View.h.
namespace Tree_View {

// A folder button was clicked or got the focus: opens that folder.
void Abre_Pasta(int pasta);
// A node of a folder's tree was clicked: opens its sheet.
void Abre_Ficha_No(int pasta);
// A node was clicked; the click that follows opens it.
void Registra_Clique_No(int pasta, QTreeWidgetItem *no);
void Trata_Duplo_Clique(int pasta);
// Gives the focus back to the open folder after a message box.
void Devolve_Foco_Arvore();

// Remembers the open folder and the selected node, when a sheet is open.
void Guarda_Posicao_Arvore();
// Shows the tree panel and opens the first sheet (modo 0) or the remembered one.
void Restaura_Posicao_Arvore(int modo);

// Empties and hides every folder's tree.
void Limpa_Arvores();
// Disables and hides the tree panel.
void Oculta_Painel_Arvore();

}
