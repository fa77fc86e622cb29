/*
 * Serves the line sheets that hold one value per period, branching on the sheet code in
 * VarPublica::Ficha_Corrente. The constructor loads the grid and sets caption, help and repeat
 * offer; the overridden hooks then apply the option rules of the period in view and save the
 * sheets that repeat another's values. No method keeps the code between calls, so it must still
 * name this form's sheet whenever a hook runs.
 */
#include "frmGenericoUmaColuna.h"

#include "Grade_Linhas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "sheets/model/Config_Fichas.h"

#include <QLabel>

namespace {

// Description column of the one-value forms, in pixels.
constexpr int Largura_Descricao_Uma_Coluna = 544;

// One list decides both the repeat offer and the save at each accepted cell. A sheet added here
// also needs its number in Mensagem_Repeticao.
bool Repete_Valores_Uma_Coluna(const QString &ficha)
{
    return ficha == u"07A" || ficha == u"07B" || ficha == u"07C" || ficha == u"38A";
}

}

frmGenericoUmaColuna::frmGenericoUmaColuna(QWidget *pai)
    : Ficha_Linhas(QStringLiteral("frmGenericoUmaColuna"), 1, pai)
{
    Primeira_Pintura = -1;
    TDBGrid1->defineLarguraDescricao(Largura_Descricao_Uma_Coluna);
    Carrega();
    const QString ficha = VarPublica::Ficha_Corrente;
    // Sheets other than 18A and 18B keep the help context already set, so this choice must come
    // before defineContexto reads it.
    if (ficha == u"18A")
        VarPublica::Contexto_Ajuda = 7331;
    else if (ficha == u"18B")
        VarPublica::Contexto_Ajuda = 7332;
    QFont fonte = lblCaption->font();
    fonte.setPointSize(ficha == u"48" ? 9 : 10);
    lblCaption->setFont(fonte);
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    // The last letter of the sheet's own code completes the caption: 07B offers the values of 06B.
    if (Repete_Valores_Uma_Coluna(ficha))
        Mostra_Repeticao(ficha == u"38A" ? QStringLiteral("Repetir Valores da Ficha 38")
                                         : QStringLiteral("Repetir Valores da Ficha 06") + ficha.right(1));
}

// The period comes from coluna; colunaRegras is the column handed to the quarterly rules, and
// sheets not named here get none.
void frmGenericoUmaColuna::Regras_Periodo(int coluna, int colunaRegras)
{
    const QString ficha = VarPublica::Ficha_Corrente;
    if (ficha == u"12A" || ficha == u"17" || ficha == u"18A") {
        const int trimestre = Config_Fichas::Obtem_Trimestre_Coluna(coluna);
        Aplica_Regras([&] {
            if (ficha == u"12A")
                Config_Fichas::Aplica_Regras_Ficha_12A(ficha, trimestre, colunaRegras);
            else if (ficha == u"17")
                Config_Fichas::Aplica_Regras_Ficha_17(ficha, trimestre, colunaRegras);
            else
                Config_Fichas::Aplica_Regras_Ficha_18A(ficha, trimestre, colunaRegras);
        });
    } else if (ficha == u"68A") {
        const int mes = Config_Fichas::Obtem_Mes_Coluna(coluna, ficha);
        Aplica_Regras([&] { Config_Fichas::Aplica_Regras_Ficha_68A(ficha, mes, coluna); });
    }
}

Larguras_Ficha frmGenericoUmaColuna::Larguras()
{
    return Ficha_Linhas::Larguras(1, Largura_Descricao_Uma_Coluna);
}

void frmGenericoUmaColuna::Primeira_Colocacao()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    TDBGrid1->posiciona(0, d.Nu_Pri_Col_Captacaocol1);
    // The period is read after posiciona has set the left column, while the quarterly rules get
    // column 2 at this first placement.
    Regras_Periodo(TDBGrid1->colunaEsquerda(), 2);
    Posiciona_Inicio();
}

void frmGenericoUmaColuna::Coluna_Esquerda_Alterada(int coluna)
{
    Regras_Periodo(coluna, coluna);
    TDBGrid1->atualiza();
}

void frmGenericoUmaColuna::Celula_Confirmada(int, int)
{
    // These sheets are saved as soon as a value changes.
    if (Repete_Valores_Uma_Coluna(VarPublica::Ficha_Corrente))
        Grava();
}

QString frmGenericoUmaColuna::Mensagem_Repeticao() const
{
    const QString ficha = VarPublica::Ficha_Corrente;
    if (ficha == u"07A")
        return QStringLiteral("070100");
    if (ficha == u"07B")
        return QStringLiteral("071100");
    if (ficha == u"07C")
        return QStringLiteral("072100");
    if (ficha == u"38A")
        return QStringLiteral("381000");
    // An empty text answers for the sheets without a repeat offer.
    return QString();
}
