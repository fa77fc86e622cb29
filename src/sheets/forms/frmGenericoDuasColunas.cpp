#include "frmGenericoDuasColunas.h"

#include "Grade_Linhas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

#include <QLabel>

namespace {

// Description column of the two-value forms, in pixels.
constexpr int Largura_Descricao_Duas_Colunas = 436;

bool Repete_Valores_Duas_Colunas(const QString &ficha)
{
    return ficha.startsWith(u"07") || ficha == u"36E" || ficha == u"37E";
}

bool Trimestral()
{
    return User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"2";
}

bool Normal()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0";
}

// The balance sheets 36 and 37 are annual: their caption is their own.
bool Balanco(const QString &ficha)
{
    return ficha.startsWith(u"36") || ficha.startsWith(u"37");
}

}

frmGenericoDuasColunas::frmGenericoDuasColunas(QWidget *pai)
    : frmGenericoDuasColunas(QStringLiteral("frmGenericoDuasColunas"), pai)
{
}

frmGenericoDuasColunas::frmGenericoDuasColunas(const QString &nome, QWidget *pai) : Ficha_Linhas(nome, 2, pai)
{
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    VarPublica::Coluna_Esquerda_Anterior = 0;
    Primeira_Pintura = -1;
    TDBGrid1->defineLarguraDescricao(Largura_Descricao_Duas_Colunas);
    // The captions of the value columns where the sheet's layout gives none.
    TDBGrid1->defineTituloColuna(2, QStringLiteral("R$"));
    TDBGrid1->defineTituloColuna(3, QStringLiteral("Parcelas Não Dedutíveis - R$"));
    // The title band over the description column captions it.
    LblTitulo = TDBGrid1->tituloDivisaoFixa();
    LblTitulo->setText(QStringLiteral("Discriminação"));
    TDBGrid1->defineTituloColuna(0, QString());
    QPalette azul = LblTitulo->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LblTitulo->setPalette(azul);
    Carrega();

    const QString ficha = VarPublica::Ficha_Corrente;
    if (Repete_Valores_Duas_Colunas(ficha))
        Mostra_Repeticao(ficha == u"36E" || ficha == u"37E"
                             ? QStringLiteral("Repetir Valores da Ficha ") + ficha.left(2) + u'A'
                             : QStringLiteral("Repetir Valores da Ficha 06A"));
}

void frmGenericoDuasColunas::Titula_Trimestre()
{
    if (!Trimestral() || Balanco(VarPublica::Ficha_Corrente))
        return;
    const int trimestre = Config_Fichas::Obtem_Trimestre_Coluna(TDBGrid1->colunaEsquerda());
    VarPublica::Trimestre_Corrente = static_cast<short>(trimestre);
    TDBGrid1->defineTituloDivisao(Geral::Monta_Titulo_Trimestre(trimestre));
}

Larguras_Ficha frmGenericoDuasColunas::Larguras()
{
    return Ficha_Linhas::Larguras(2, Largura_Descricao_Duas_Colunas);
}

void frmGenericoDuasColunas::Primeira_Colocacao()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    const QString ficha = VarPublica::Ficha_Corrente;
    TDBGrid1->posiciona(0, d.Nu_Pri_Col_Captacaocol1);
    const int trimestre = Config_Fichas::Obtem_Trimestre_Coluna(TDBGrid1->colunaEsquerda());
    if (ficha.startsWith(u"04A")) {
        const bool anual = User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1";
        Aplica_Regras([&] { Config_Fichas::Aplica_Regras_Ficha_04A(ficha, anual ? 4 : trimestre, 2); });
    } else if (ficha == u"17R" && Normal() && Trimestral()) {
        Aplica_Regras([&] { Config_Fichas::Aplica_Regras_Ficha_17(ficha, trimestre, 2); });
    }
    // Placed again while a check runs, the sheet keeps its caption; the
    // user's period given back after the check is captioned as a scroll is.
    if (VarPublica::Verificacao_Em_Curso == 0)
        Titula_Trimestre();
    Posiciona_Inicio();
}

void frmGenericoDuasColunas::Coluna_Esquerda_Alterada(int coluna)
{
    const QString ficha = VarPublica::Ficha_Corrente;
    if (ficha.startsWith(u"04A")) {
        const int trimestre = Config_Fichas::Obtem_Trimestre_Coluna(coluna);
        try {
            // Once per column: the rules already run for it are not run again.
            Config_Fichas::Aplica_Regras_Ficha_04A(ficha, trimestre, coluna);
        } catch (const RuntimeError::Raised &falha) {
            MessageService::show(falha.error.description, MessageService::vbCritical);
        } catch (const FalhaCalculo &falha) {
            MessageService::show(falha.descricao(), MessageService::vbCritical);
        }
    } else if (ficha == u"17R" && Normal() && Trimestral()) {
        Aplica_Regras([&] {
            Config_Fichas::Aplica_Regras_Ficha_17(ficha, Config_Fichas::Obtem_Trimestre_Coluna(coluna), coluna);
            if (const int seguinte = Config_Fichas::Obtem_Trimestre_Coluna(coluna + 1); seguinte != 0) {
                VarPublica::Ultima_Coluna_Regras = 99;
                Config_Fichas::Aplica_Regras_Ficha_17(ficha, seguinte, coluna + 1);
            }
        });
    }
    TDBGrid1->atualiza();

    if (Rolagem_Em_Curso == -1) {
        // A scroll by the user ends on the first value of a period.
        Rolagem_Em_Curso = 0;
        const int anterior = VarPublica::Coluna_Esquerda_Anterior;
        if (coluna < anterior) {
            if (coluna > 2 && coluna % 2 != 0)
                TDBGrid1->rolaColunas(-1);
        } else if (coluna > anterior) {
            if (coluna >= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas)
                TDBGrid1->rolaColunas(-1);
            else if (coluna % 2 != 0)
                TDBGrid1->rolaColunas(1);
        }
        TDBGrid1->focaGrade();
    }
    Titula_Trimestre();
}

void frmGenericoDuasColunas::Celula_Confirmada(int, int)
{
    // These sheets are saved as soon as a value changes.
    const QString ficha = VarPublica::Ficha_Corrente;
    if (ficha.startsWith(u"07") || ficha == u"36E" || ficha == u"37E")
        Grava();
}

QString frmGenericoDuasColunas::Mensagem_Repeticao() const
{
    const QString ficha = VarPublica::Ficha_Corrente;
    if (ficha.startsWith(u"07"))
        return QStringLiteral("073100");
    if (ficha == u"36E")
        return QStringLiteral("364000");
    if (ficha == u"37E")
        return QStringLiteral("374000");
    return QString();
}
