#include "frmIPIGenericoTresColunas.h"

#include "Grade_Linhas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "shell/MDIKova.h"

namespace {

// Description column of the three-value form, in pixels.
constexpr int Largura_Descricao_Tres_Colunas = 313;

}

frmIPIGenericoTresColunas::frmIPIGenericoTresColunas(QWidget *pai)
    : Ficha_Linhas(QStringLiteral("frmIPIGenericoTresColunas"), 3, pai)
{
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    Primeira_Pintura = -1;
    TDBGrid1->defineLarguraDescricao(Largura_Descricao_Tres_Colunas);
    Carrega();
}

Larguras_Ficha frmIPIGenericoTresColunas::Larguras()
{
    return Ficha_Linhas::Larguras(3, Largura_Descricao_Tres_Colunas);
}

void frmIPIGenericoTresColunas::Primeira_Colocacao()
{
    // The frame a little taller than the grid on 22. It is never shorter
    // than the grid, whose last lines it would cut (21).
    const int ajuste = VarPublica::Ficha_Corrente == u"22" ? 40 : 0;
    Picture1->setMaximumHeight(TDBGrid1->alturaIdeal() + MDIKova::Pixels(ajuste));
    Posiciona_Inicio();
}

void frmIPIGenericoTresColunas::Coluna_Esquerda_Alterada(int coluna)
{
    if (Rolagem_Em_Curso != -1)
        return;
    // A scroll by the user ends on the first value of a period (column mod 3 = 2).
    Rolagem_Em_Curso = 0;
    const int anterior = VarPublica::Coluna_Esquerda_Anterior;
    const int resto = coluna % 3;
    if (resto == 2)
        return;
    if (coluna < anterior) {
        if (coluna > 2)
            TDBGrid1->rolaColunas(resto == 0 ? -1 : -2);
    } else if (coluna > anterior) {
        if (coluna + 1 < User_Types_Public::Definicao_Ficha.Nu_Max_Colunas)
            TDBGrid1->rolaColunas(resto == 0 ? 2 : 1);
        else
            TDBGrid1->rolaColunas(resto == 0 ? -1 : -2);
    }
    TDBGrid1->focaGrade();
}
