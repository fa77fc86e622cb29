/*
 * Turns the two-value form into sheet 27 by adding its key movers, captions, cell colours and a
 * check that runs on clicks. Columns pair up from 2, the even one holding a rate and the odd one
 * its net value, and the captions and colours both rest on that parity.
 */
#include "frmIncentivosFiscais.h"

#include "Config_Grid_Edicao.h"
#include "Grade_Linhas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/MDIKova.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Valor.h"

namespace {

// OK with the exclamation icon.
constexpr int Estilo_Aviso = 48;

}

frmIncentivosFiscais::frmIncentivosFiscais(QWidget *pai)
    : frmGenericoDuasColunas(QStringLiteral("frmIncentivosFiscais"), pai)
{
    Config_Grid::Instala_Movimentos_Ficha_27();
    for (int c = 2; c <= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas; ++c)
        TDBGrid1->defineTituloColuna(c, c % 2 == 0 ? QStringLiteral("Percentual %")
                                                   : QStringLiteral("Valor Líquido do Incentivo"));
    TDBGrid1->defineCorCelula(&frmIncentivosFiscais::Cor_Celula);
    TDBGrid1->antesDoClique = [this](int linha, int coluna) { return Verifica_Clique(linha, coluna); };
}

std::optional<QColor> frmIncentivosFiscais::Cor_Celula(int linha, int coluna)
{
    const bool azul = coluna % 2 != 0 ? linha >= 3 && linha <= 7 : linha == 5 || linha == 7;
    return azul ? QColor(Qt::blue) : QColor(Qt::black);
}

void frmIncentivosFiscais::Primeira_Colocacao()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    if (d.Nu_Max_Linhas <= 26) {
        // The grid never gets less than its ideal height, and the frame's limit stays slightly
        // above the grid's.
        const int grade = std::max(MDIKova::Pixels(d.Nu_Max_Colunas < 4 ? 2400 : 2630), TDBGrid1->alturaIdeal());
        TDBGrid1->defineAltura(grade);
        Picture1->setMaximumHeight(grade + MDIKova::Pixels(d.Nu_Max_Colunas < 4 ? 50 : 70));
    }
    TDBGrid1->posiciona(d.Nu_Pri_Lin_Foco_col2, d.Nu_Pri_Col_Captacaocol1);
    TDBGrid1->focaGrade();
    if (VarPublica::Verificacao_Em_Curso == 0)
        Titula_Trimestre();
}

bool frmIncentivosFiscais::Verifica_Clique(int linha, int coluna)
{
    // The grid's own position is still the cell being left; linha and coluna are the clicked one.
    const int atual = TDBGrid1->coluna();
    if (Config_Fichas::Obtem_Trimestre_Coluna(coluna) != Config_Fichas::Obtem_Trimestre_Coluna(atual))
        return false;
    // Aliquota_Acima_De_Cem also fills aliquota, which the limit check below needs.
    Valor aliquota;
    // A rate above 100 is refused by the cell's own check.
    if (Config_Grid::Aliquota_Acima_De_Cem(TDBGrid1->textoEditor().trimmed(), aliquota))
        return false;
    const QString mensagem = Config_Grid::Aviso_Aliquota_Ficha_27(TDBGrid1->linha(), aliquota);
    if (mensagem.isEmpty())
        return false;
    VarPublica::Mensagens_Ativas = -1;
    Geral::Exibe_Mensagem(mensagem, Estilo_Aviso);
    // The warning does not hold the user back: the cursor still goes to the clicked cell.
    TDBGrid1->vaiPara(linha, coluna);
    TDBGrid1->focaGrade();
    return true;
}
