/*
 * Turns the nine text entries of the exchange array into a filled screen structure and writes the
 * user's answer back into entry 5 of the same array. Inicia_Resposta belongs before any button can
 * be pressed, since run later it would overwrite a registered answer with "0".
 */
#include "Resumo_Declaracao.h"

#include "foundation/Geral.h"

namespace Resumo_Declaracao {

namespace {

const QString Quebra = QStringLiteral("\r\n");

QString Primeira_Linha(const QString &descricao)
{
    const qsizetype fim = descricao.indexOf(Quebra);
    return fim < 0 ? descricao : descricao.left(fim);
}

QString Restante(const QString &descricao)
{
    // From "A\r\nB\r\n" the title is "A" and this gives "B"; a text without a break is all title
    // and leaves nothing here.
    const qsizetype fim = descricao.indexOf(Quebra);
    return fim < 0 ? QString() : descricao.mid(fim + Quebra.size()).trimmed();
}

}

tpTelaResumo Monta_Tela_Resumo(const std::array<QString, 9> &dados)
{
    tpTelaResumo tela;
    tela.Identificacao = QStringLiteral("CNPJ: ") + dados[6];
    tela.Mensagem_Topo = Geral::Obtem_Mensagem(dados[2]);
    tela.Mensagem_Base = Geral::Obtem_Mensagem(dados[4]);
    tela.Titulo_Nova = Primeira_Linha(dados[0]);
    tela.Titulo_Existente = Primeira_Linha(dados[1]);
    tela.Caracteristicas_Nova = Restante(dados[0]);
    tela.Caracteristicas_Existente = Restante(dados[1]);
    tela.Painel = dados[3].trimmed() == u"0" ? 0 : 1;
    tela.Legenda_Acao = dados[8];
    return tela;
}

QString Tag_Botao(int indice)
{
    static const std::array<QString, Qtd_Botoes> tags = {
        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")};
    // An index outside 0 to 4 answers "0", the same as no button.
    return indice >= 0 && indice < Qtd_Botoes ? tags[static_cast<std::size_t>(indice)] : QStringLiteral("0");
}

void Inicia_Resposta(std::array<QString, 9> &dados)
{
    dados[5] = QStringLiteral("0");
}

void Registra_Resposta(std::array<QString, 9> &dados, int indice)
{
    dados[5] = Tag_Botao(indice);
}

}
