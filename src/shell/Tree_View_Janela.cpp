#include "Tree_View_Janela.h"

#include "MDIKova.h"

#include <QTreeWidget>

namespace Tree_View {

// Opening folders and sheets, the clicks and the remembered position come
// with the sheet forms; until then a folder shows its empty tree.
void Abre_Pasta(int) {}
void Abre_Ficha_No(int) {}
void Registra_Clique_No(int, QTreeWidgetItem *) {}
void Trata_Duplo_Clique(int) {}
void Devolve_Foco_Arvore() {}
void Guarda_Posicao_Arvore() {}
void Restaura_Posicao_Arvore(int) {}

void Limpa_Arvores()
{
    MDIKova *janela = MDIKova::Instancia();
    if (!janela)
        return;
    for (QTreeWidget *arvore : janela->trvForms) {
        arvore->clear();
        arvore->setGeometry(arvore->x(), MDIKova::Pixels(5930), arvore->width(), MDIKova::Pixels(30));
        arvore->hide();
        arvore->setEnabled(false);
    }
}

void Oculta_Painel_Arvore()
{
    MDIKova *janela = MDIKova::Instancia();
    if (!janela)
        return;
    janela->picTreeView->setEnabled(false);
    janela->picTreeView->hide();
    janela->picTreeView->update();
}

}
