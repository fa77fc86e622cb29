// Closing and showing again the open declaration's view: the sheet form, the
// identification panels, the tree, the menus and the toolbar together. Above
// both the window's routines (Geral_Janela.cpp) and the tree's, which it combines.
#include "Geral_Janela.h"

#include "MDIKova.h"
#include "Registro_Formularios.h"
#include "Tree_View.h"
#include "Tree_View_Janela.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"

namespace Geral {

void Fecha_Visao_Declaracao()
{
    MDIKova *j = MDIKova::Instancia();
    if (j && j->Ficha_Carregada())
        Tree_View::Guarda_Posicao_Arvore();
    Descarrega_Formularios_Fichas();
    // The sheet closed is saved: what reads it on other sheets is computed
    // before any command reads it there, or another declaration drops the
    // marks that tell it.
    Registro_Formularios::Atualiza_Linhas_Dependentes();
    Limpa_Identificacao_Barra();
    Tree_View::Limpa_Arvores();
    Tree_View::Oculta_Painel_Arvore();
    const int quantidade = Conta_Declaracoes_Menus();
    Ajusta_Menus_Por_Quantidade(quantidade);
    Ajusta_Botoes_Por_Quantidade(quantidade);
    VarPublica::Titulo_Raiz_Expandida.clear();
}

void Reabre_Visao_Declaracao(int modo)
{
    Mostra_Identificacao_Barra();
    Tree_View::Monta_Arvore_Fichas();
    Mostra_Paineis_Identificacao();
    VarPublica::Titulo_Raiz_Expandida.clear();
    Habilita_Menus_Principais(true);
    Habilita_Botoes_Principais(true);
    Habilita_Menus_Declaracao_Aberta();
    Habilita_Botoes_Declaracao_Aberta();
    Tree_View::Restaura_Posicao_Arvore(modo);
}

}
