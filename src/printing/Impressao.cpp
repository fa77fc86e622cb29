/*
 * Places and prints text and rules on the one document that PrintSurface supplies. Position is
 * state shared by all callers: x counts columns, y counts lines, and a function starts from
 * wherever the previous one left them. The header helpers rely on this by printing the left text
 * on the open line and then the right text, which ends it. Longer texts are wrapped by character
 * count, and pending events are processed on request so that a run can be cancelled.
 */
#include "Impressao.h"

#include "foundation/Cadeia.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PrintSurface.h"

#include <QCoreApplication>

#include <algorithm>

namespace Impressao {

namespace {

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

// The longest piece of a word that does not fit the width.
constexpr int Maximo_Palavra = 73;
// The longest company name a report's header prints.
constexpr int Tamanho_Nome = 54;

// The 1-based position of the last blank at or before the position; 0 when none.
qsizetype Ultimo_Branco(const QString &texto, qsizetype ate)
{
    // The start is capped at the text's length, so a large width is allowed. In "Rua Azul Claro"
    // with limit 10 the search goes back from 10 and returns 9.
    for (qsizetype k = std::min(ate, texto.size()); k >= 1; --k)
        if (texto.at(k - 1) == u' ')
            return k;
    return 0;
}

}

bool Abre_Documento(bool avisaSemImpressora)
{
    return PrintSurface::open(VarPublica::Pasta_Aplicativo, avisaSemImpressora);
}

void PosicaoImpressao(double deslocamento, int coluna)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(PosicaoImpressao)");
    Impressora().setY(Impressora().y() + deslocamento);
    Impressora().setX(coluna);
}

void Avanca_Linha(double deslocamento, int coluna)
{
    // A zero offset does not mean staying put: an empty print ends the current line instead.
    if (deslocamento != 0)
        Impressora().setY(Impressora().y() + deslocamento);
    else
        Impressora().print(QString());
    Impressora().setX(coluna);
}

void AjustaDireita(const QString &texto)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(AjustaDireita)");
    Impressora().setX(Impressora().width() - Impressora().textWidth(texto) - 1);
    Impressora().print(texto);
}

void ImprimeLinha(double y, int x, double x1, double y1, double margemDireita, double y2, int espessura,
                  double avanco)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(ImprimeLinha)");
    PrintSurface::Document &impressora = Impressora();
    impressora.setX(x);
    impressora.setY(y);
    impressora.setPenWidth(espessura);
    // The length is the page width less margemDireita, counted from the shifted start.
    // Imprime_Traco passes 3 and 4, so on a width of 80 from column 0 the rule runs from 3 to 79.
    const double inicioX = x + x1;
    const double inicioY = y + y1;
    impressora.drawLine(inicioX, inicioY, inicioX + impressora.width() - margemDireita, inicioY + y2);
    impressora.setY(impressora.y() + avanco);
}

void Imprime_Traco()
{
    ImprimeLinha(Impressora().y(), qRound(Impressora().x()), 3, 0, 4, 0, 2, 0.1);
}

bool Cede_E_Verifica_Cancelamento()
{
    // Lets a waiting click on cancel run before the flag is read. Other handlers may run here too,
    // so callers must expect state to change.
    QCoreApplication::processEvents();
    return VarPublica::Impressao_Cancelada != 0;
}

void Fonte(double tamanho, bool negrito)
{
    Impressora().setFontSize(tamanho);
    Impressora().setBold(negrito);
}

void Desce(double linhas)
{
    Impressora().setY(Impressora().y() + linhas);
}

void Na_Margem_Na_Linha(int margem, const QString &texto)
{
    Impressora().setX(margem);
    Impressora().printOnLine(texto);
}

void Na_Margem_Direita(int margem, const QString &texto)
{
    Impressora().setX(Impressora().width() - margem - Impressora().textWidth(texto));
    Impressora().print(texto);
}

void Traco_Entre_Margens(int margem)
{
    // Twice the margin is taken off because the rule already starts one margin in: margin 5 on
    // width 80 gives 5 to 75.
    ImprimeLinha(Impressora().y(), margem, 0, 0, 2 * margem, 0, 2, 0);
}

void Linha_Orgaos(int margem)
{
    Na_Margem_Na_Linha(margem, Nome_Ministerio);
    Na_Margem_Direita(margem, Nome_Secretaria);
}

void Linha_CNPJ(int margem, const QString &anoCalendario)
{
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    Na_Margem_Na_Linha(margem, QStringLiteral("CNPJ: ")
                                   + Mascara::formata(Cadeia::Apara(declaracao.Nu_CNPJ), Mascara::Padrao_CNPJ));
    Na_Margem_Direita(margem, QStringLiteral("Ano-calendário: ") + anoCalendario);
}

void Nome_E_Tipo(int margem, bool retificadora)
{
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    Impressora().setX(margem);
    Impressora().print(QStringLiteral("Nome Empresarial: ") + declaracao.No_Nome_Empresarial.left(Tamanho_Nome));
    Desce(0.15);
    Impressora().setX(margem);
    Impressora().print(QStringLiteral("Tipo: ")
                       + (retificadora ? QStringLiteral("Retificadora") : QStringLiteral("Original")));
}

void Titulo_E_Pagina(int margem, const QString &titulo, double recuo, int pagina)
{
    PrintSurface::Document &d = Impressora();
    // Centres the title, then moves it left by recuo: width 80, title 20 and recuo 2 give column
    // 28.
    d.setX((d.width() - d.textWidth(titulo)) / 2 - recuo);
    d.printOnLine(titulo);
    Na_Margem_Direita(margem, QStringLiteral("Página ") + QString::number(pagina));
}

void Imprime_Texto_Quebrado(double largura, const QString &texto, int coluna, int *linhas)
{
    PrintSurface::Document &impressora = Impressora();
    int quantidade = 0;
    QString resto = texto;
    for (;;) {
        const QString aparado = Cadeia::Apara(resto);
        if (largura >= aparado.size()) {
            impressora.setX(coluna);
            impressora.print(aparado);
            break;
        }
        resto = Cadeia::Apara_Esquerda(resto);
        // The left trim comes first so that the position found also holds in resto. With width 10,
        // "Rua Azul Claro" breaks at 9, prints "Rua Azul " and leaves "Claro" for the next pass.
        const qsizetype k = Ultimo_Branco(Cadeia::Apara_Direita(resto), qRound(largura));
        if (k == 0) {
            impressora.setX(coluna);
            impressora.setBold(true);
            impressora.print(resto.left(Maximo_Palavra));
            impressora.setBold(false);
            break;
        }
        ++quantidade;
        impressora.setX(coluna);
        impressora.print(resto.left(k));
        resto = Cadeia::Apara(resto.mid(k));
    }
    // Counts the line printed just before leaving the loop, so even an empty text counts as one.
    ++quantidade;
    if (linhas)
        *linhas = quantidade;
}

void Trata_Erro_Impressao(RuntimeError::Error &erro)
{
    if (erro.number == RuntimeError::PrinterError)
        MessageService::show(QStringLiteral("Não foi possível imprimir, verifique a impressora."),
                             MessageService::vbCritical, QStringLiteral("Atenção!"));
    else if (erro.isSet())
        MessageService::show(erro.description, MessageService::vbCritical, QStringLiteral("Atenção!"));
    // Runs even when no error is set, so the pointer is restored in any case.
    UiHooks::Restaura_Ponteiro_Padrao();
    erro.clear();
}

}
