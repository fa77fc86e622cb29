#pragma once
#include "foundation/widgets/Formularios_Janela.h"

#include <QString>

class QTreeWidgetItem;

// The sheet tree's behaviour on the main window's widgets: opening a folder,
// clicks on its nodes, and keeping the place in the tree while the window
// closes the declaration's view for a command. The node tables behind it are
// in Tree_View.h. A tree index is a node's position in its tree control, from
// 1, in the order the nodes were added; a node's key is "n" and its number.
namespace Tree_View {

// A folder button was clicked (or got the focus while the panel is shown):
// stacks the buttons up to it at the top and the later ones at the bottom,
// fills its tree between them and opens its first sheet. The folder already
// open is not filled again.
void Abre_Pasta(int pasta);
// Fills a folder's tree control from its node table; every node starts collapsed.
void Preenche_Arvore(int pasta);
// The click on the current node (VarPublica::Item_Arvore_Corrente): opens its sheet.
void Abre_Ficha_No(int pasta);
// A node was clicked; the click that follows opens it.
void Registra_Clique_No(int pasta, QTreeWidgetItem *no);
// Whether the node carries the sheet open in the sheet form.
bool No_Da_Ficha_Aberta(int pasta, const QTreeWidgetItem *no);
// The sheet open now, of the current declaration: the key of the user's place
// in it, which a command keeps for the sheet's form made again.
Formularios::Chave_Lugar Chave_Ficha_Aberta();
void Trata_Duplo_Clique(int pasta);
// Expands the node an entry of the folder's table names by the text, and the
// groups that follow it.
void Expande_No(const QString &texto, int pasta);

// Hides (quantidade 0) or shows the nodes under the node of that title in the
// folder of that name; -1 when the node was found, 0 otherwise.
int Ajusta_Filhos_No(const QString &pasta, const QString &titulo, int quantidade);
int Oculta_Filhos_No(const QString &pasta, const QString &titulo);
int Mostra_Filhos_No(const QString &pasta, const QString &titulo);
// Redraws the nodes up to the entry given (its index in the table) under
// their root: modo 0 hides them, 1 shows them.
void Redesenha_Filhos_No(int pasta, int ultima, int modo);
// Names the node "Estabelecimento Corrente" after the current establishment.
void Atualiza_No_Estabelecimento_Corrente(const QString &titulo, const QString &numero);

// Gives the focus back to the open folder after a message box.
void Devolve_Foco_Arvore();

// Remembers the open folder and the selected node, when a sheet is open, and
// the user's place in the sheet's form (the field or cell, its caret).
void Guarda_Posicao_Arvore();
// Shows the tree panel and opens the first sheet (modo 0, another declaration)
// or the remembered one, whose form gets the focus at the user's place.
void Restaura_Posicao_Arvore(int modo);

// Empties and hides every folder's tree.
void Limpa_Arvores();
// Disables and hides the tree panel.
void Oculta_Painel_Arvore();
// Lays the buttons and the open folder's tree out again for the panel's height.
void Dispoe_Pasta_Aberta();

}
