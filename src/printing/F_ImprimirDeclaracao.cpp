#include "F_ImprimirDeclaracao.h"

#include "Impressao.h"
#include "foundation/Cadeia.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

namespace F_ImprimirDeclaracao {

namespace {

// A title longer than this goes on several lines.
constexpr int Largura_Titulo = 81;

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

void Fonte(double tamanho, bool negrito)
{
    Impressora().setFontSize(tamanho);
    Impressora().setBold(negrito);
}

void Imprime_Na_Coluna(int coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

// A rule framed by a quarter line above and below it.
void Imprime_Traco_Emoldurado()
{
    Impressao::Avanca_Linha(0.25, qRound(Impressora().x()));
    Impressao::Imprime_Traco();
    Impressao::Avanca_Linha(0.25, qRound(Impressora().x()));
}

QString Ano_Cabecalho()
{
    const QString &situacao = User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao;
    if (situacao == u"0")
        return VarPublica::Ano_Calendario;
    if (situacao == u"1")
        return VarPublica::Ano_Exercicio;
    return QString();
}

// The last piece of a long title, indented by the sheet's rule so that it
// reads under the words of the first line it continues.
void Imprime_Fim_Titulo(const QString &ficha, const QString &peca)
{
    if (ficha == u"10" || ficha == u"19" || ficha == u"21" || ficha == u"25")
        Imprime_Na_Coluna(3, QString(11, u' ') + peca);
    else if (ficha == u"29A")
        Imprime_Na_Coluna(17, peca);
    else if (ficha == u"07C")
        Imprime_Na_Coluna(9, peca);
    else
        Imprime_Na_Coluna(16, peca);
}

// Cut at the last blank within the first 81 characters; a title with no blank
// there is cut at 81.
void Imprime_Titulo(const QString &ficha, const QString &titulo)
{
    if (titulo.size() < Largura_Titulo + 1) {
        Imprime_Na_Coluna(3, titulo);
        return;
    }
    QString resto = titulo;
    while (Cadeia::Apara(resto).size() > Largura_Titulo) {
        resto = Cadeia::Apara_Esquerda(resto);
        const QString semFim = Cadeia::Apara_Direita(resto);
        qsizetype corte = semFim.lastIndexOf(u' ', Largura_Titulo - 1) + 1;
        if (corte == 0)
            corte = Largura_Titulo;
        Imprime_Na_Coluna(3, resto.left(corte));
        resto = resto.mid(corte);
    }
    Imprime_Fim_Titulo(ficha, Cadeia::Apara(resto));
}

}

void Imprime_Cabecalho_Pagina(const QString &ficha)
{
    if (VarPublica::Numero_Pagina != 0)
        Impressora().newPage();
    if (Cancelamento_Solicitado)
        return;
    Fonte(9, false);
    if (ficha == u"14A")
        Impressora().setY(Impressora().y() + 0.25);
    else
        Impressora().print(QString());
    Impressora().print(QString());
    ++VarPublica::Numero_Pagina;
    // A block longer than the rest of the page goes on under this header on
    // the next page, which is counted as every other: no page of the sheet is
    // left without its header and number.
    Impressora().setPageBreak([ficha] {
        if (VarPublica::Numero_Pagina != 0)
            Imprime_Cabecalho_Pagina(ficha);
    });
    Impressora().setX(3);
    Impressora().printOnLine(QStringLiteral("CNPJ ")
                             + Mascara::formata(Cadeia::Apara(User_Types_Public::Declaracao_Corrente.Nu_CNPJ),
                                                Mascara::Padrao_CNPJ));
    Impressao::AjustaDireita(QStringLiteral("KOVA ") + VarPublica::Ano_Exercicio + QStringLiteral("  Ano-calendário ")
                             + Ano_Cabecalho() + QStringLiteral("  Pag. ") + QString::number(VarPublica::Numero_Pagina));
    Fonte(11, true);
    Impressao::Imprime_Traco();
    Impressao::Avanca_Linha(0.25, qRound(Impressora().x()));
    Imprime_Titulo(ficha, User_Types_Public::Definicao_Ficha.No_Descricao_Impressao);
    Imprime_Traco_Emoldurado();
}

void Imprime_Capa()
{
    // The cover opens a declaration: the page header of the one before it
    // has nothing to do on its pages.
    Impressora().setPageBreak({});
    if (VarPublica::Numero_Pagina != 0)
        Impressora().newPage();
    Impressora().print(QString());
    Fonte(12, true);
    if (Cancelamento_Solicitado)
        return;
    Impressora().setX(3);
    Impressora().printOnLine(Impressao::Nome_Ministerio);
    Impressao::AjustaDireita(Titulo_Capa_Primeira_Linha);
    Impressora().setFontSize(11.5);
    Impressora().setX(3);
    Impressora().printOnLine(Impressao::Nome_Secretaria);
    Impressao::AjustaDireita(Titulo_Capa_Segunda_Linha);
    Imprime_Traco_Emoldurado();
    const QString titulo = QStringLiteral("K O V A  ") + VarPublica::Ano_Exercicio;
    Impressora().setX((Impressora().width() - Impressora().textWidth(titulo)) / 2 + 3);
    Impressora().setFontSize(12);
    Impressora().print(titulo);
    Imprime_Traco_Emoldurado();
}

namespace {

const QString Aviso_Nao_Preenchida = QString(24, u' ') + QStringLiteral("***   FICHA NÃO PREENCHIDA   ***");

// The notice of a parent list without rows, for the sheets that have one.
QString Aviso_Lista_Vazia(const QString &ficha)
{
    if (ficha == u"30")
        return QString(18, u' ') + QStringLiteral("***   NENHUMA OPERAÇÃO DE EXPORTAÇÃO INCLUÍDA   ***");
    if (ficha == u"32")
        return QString(18, u' ') + QStringLiteral("***   NENHUMA OPERAÇÃO DE IMPORTAÇÃO INCLUÍDA   ***");
    if (ficha == u"34")
        return QString(23, u' ') + QStringLiteral("***   NENHUMA EMPRESA INCLUÍDA   ***");
    return QString();
}

// Whether the parent list of a child sheet 31, 33 or 35 has rows: the entry
// before the child's in the table of enabled sheets.
bool Pai_Tem_Registros(const QString &ficha)
{
    const auto &fichas = VarPublica::Fichas_Declaracao;
    for (std::size_t i = 1; i < fichas.size(); ++i) {
        if (fichas[i][1] != ficha)
            continue;
        const QString &pai = fichas[i - 1][1];
        Abre_Registros_Ficha(Cadeia::Apara(fichas[i - 1][3]), ficha == u"35" ? QString() : QStringLiteral("TC"),
                             pai.left(2));
        const bool tem = !Registros_Ficha.Vazio();
        Registros_Ficha.Fecha();
        return tem;
    }
    return false;
}

void Imprime_Pagina_Vazia(const QString &ficha, const QString &aviso)
{
    Config_Fichas::Carrega_Dicionario_Ficha(ficha);
    Imprime_Cabecalho_Pagina(ficha);
    if (Cancelamento_Solicitado)
        return;
    for (int i = 0; i < 3; ++i)
        Impressora().print(QString());
    Impressora().setX(0);
    Impressora().print(aviso);
}

}

void Imprime_Ficha_Vazia(const QString &ficha)
{
    if (Cancelamento_Solicitado)
        return;
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Vazia)");
    try {
        Fonte(11, true);
        if (ficha == u"31" || ficha == u"33" || ficha == u"35") {
            if (!Pai_Tem_Registros(ficha))
                return;
            Imprime_Pagina_Vazia(ficha, Aviso_Nao_Preenchida);
            return;
        }
        const QString lista = Aviso_Lista_Vazia(ficha);
        Imprime_Pagina_Vazia(ficha, lista.isEmpty() ? Aviso_Nao_Preenchida : lista);
    } catch (RuntimeError::Raised &falha) {
        Impressao::Trata_Erro_Impressao(falha.error);
    }
}

void Imprime_Bloco_Nao_Preenchido(const QString &ficha, const QString &titulo)
{
    if (ficha == u"61A" || ficha == u"61B")
        Fonte(10, true);
    Impressora().print(QString());
    Impressora().print(QString());
    Impressao::Imprime_Traco();
    Impressao::Avanca_Linha(0.25, qRound(Impressora().x()));
    Imprime_Na_Coluna(3, titulo);
    Impressao::Avanca_Linha(0.25, qRound(Impressora().x()));
    Impressao::Imprime_Traco();
    for (int i = 0; i < 3; ++i)
        Impressora().print(QString());
    Impressora().setX(0);
    Impressora().print(Aviso_Nao_Preenchida);
}

}
