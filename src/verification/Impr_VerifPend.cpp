/*
 * Turns the rows of the stored pendency query into a paged, printed list. The rows are read before
 * a document is opened, then laid out issue by issue: the height of each is measured first, and a
 * new page is started when it would not fit. Measuring and printing both rely on the same text
 * wrapping, so they must change together. The page number, the top of the body and the cancel flag
 * are shared state. Cancellation travels back as false or is read again from the flag, and
 * database errors travel as exceptions to one handler.
 */
#include "verification/Impr_VerifPend.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/RetornaDados.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PrintSurface.h"
#include "printing/Impressao.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace Impr_VerifPend {

namespace {

// Margins of 7 columns on both sides; the issues are indented under them.
constexpr int Margem = 7;
// Both text columns end at the same place: 9 plus the description width of 78 is 87, and so is 17
// plus the message width of 70. A change to a column or a width needs its partner adjusted.
constexpr int Coluna_Identificacao = 9;
constexpr int Coluna_Mensagem = 17;
// No line of the list's body goes below this one.
constexpr double Ultima_Linha = 60;
constexpr double Tamanho_Texto = 10;
constexpr double Tamanho_Titulo = 11;

// Where the current page's body starts, under its header: an issue that starts
// there is never moved to a new page.
double Topo_Corpo = 0;

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

bool Cancelada()
{
    // Any value but 0 counts as cancelled. This only reads the flag, so it can follow routines
    // that return nothing.
    return VarPublica::Impressao_Cancelada != 0;
}

using Impressao::Cede_E_Verifica_Cancelamento;
using Impressao::Desce;
using Impressao::Fonte;

void Na_Margem_Na_Linha(const QString &texto) { Impressao::Na_Margem_Na_Linha(Margem, texto); }
void Traco() { Impressao::Traco_Entre_Margens(Margem); }

void Na_Coluna(int coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

QString Texto_Tipo(const QString &tipo)
{
    const QString t = Cadeia::Apara(tipo);
    // Any other kind gives an empty text, so the issue then shows just the " - " before its
    // message.
    return t == u"2" ? QStringLiteral("Erro") : t == u"4" ? QStringLiteral("Aviso") : QString();
}

QString Pasta(const Pendencia &p)
{
    const QString pasta = Cadeia::Apara(p.No_Pasta);
    // The establishment is appended untrimmed because it brings its own separator: "IPI" with " /
    // 0001-91" gives "IPI / 0001-91".
    return pasta == u"IPI" ? pasta + p.Co_Estabelecimento : pasta;
}

// The lines an issue takes: its folder, its description, its position when
// it has one, and its kind beside its message.
int Linhas_Pendencia(const Pendencia &p)
{
    // A blank description still counts as one line, because Imprime_Pendencia prints an empty line
    // in its place.
    const qsizetype descricao = std::max<qsizetype>(1, Quebra_Texto(p.No_Descricao, Largura_Descricao).size());
    const int sequencia = Cadeia::Apara(p.Co_Sequencia).isEmpty() ? 0 : 1;
    // With a one-line description, a sequence and a message of two lines this gives 1 + 1 + 1 + 2
    // = 5. A blank message counts as 1, since its kind is still printed.
    return 1 + int(descricao) + sequencia + std::max(1, Conta_Linhas_Texto(p.No_Mensagem));
}

// The height of an issue with the line above it that sets it apart.
double Altura_Pendencia(const Pendencia &p)
{
    // The leading 1 matches the Desce(1) that opens each issue. The line height is asked for the
    // body size, so the font in use at the time does not matter.
    return 1 + Linhas_Pendencia(p) * PrintSurface::lineHeight(Tamanho_Texto);
}

// A new page under its header; the font of the body is kept. False when
// printing was cancelled on the way.
bool Nova_Pagina()
{
    // Read before the header changes the font, so that a bold description or a plain message goes
    // on in the same weight on the next page.
    const bool negrito = Impressora().bold();
    // Must come before the header, which prints this number.
    ++Numero_Pagina;
    Impressora().newPage();
    if (Cede_E_Verifica_Cancelamento())
        return false;
    Imprime_Cabecalho_Pendencias();
    if (Cede_E_Verifica_Cancelamento())
        return false;
    Desce(0.5);
    // Taken after the gap under the header, so an issue at this height is known to be the first on
    // its page.
    Topo_Corpo = Impressora().y();
    Fonte(Tamanho_Texto, negrito);
    return true;
}

// Before each line of the body: a line that would cross the page's last line
// goes to the next page, which only an issue taller than a page needs.
bool Reserva_Linha()
{
    // Ending exactly on the limit is allowed: with a line height of 1, a line at 59 stays, while
    // one at 59.5 goes to the next page.
    if (Impressora().y() + Impressora().lineHeight() <= Ultima_Linha)
        return true;
    return Nova_Pagina();
}

bool Linha_Do_Corpo(int coluna, const QString &texto)
{
    if (!Reserva_Linha())
        return false;
    Na_Coluna(coluna, texto);
    return true;
}

bool Imprime_Pendencia(const Pendencia &p)
{
    // An issue that does not fit under the last one starts a page.
    if (Impressora().y() > Topo_Corpo && Impressora().y() + Altura_Pendencia(p) > Ultima_Linha && !Nova_Pagina())
        return false;
    Impressora().setX(Margem);
    Desce(1);
    Fonte(Tamanho_Texto, true);
    if (!Linha_Do_Corpo(Coluna_Identificacao, Pasta(p)))
        return false;
    if (Cadeia::Apara(p.No_Descricao).isEmpty()) {
        if (!Linha_Do_Corpo(Coluna_Identificacao, QString()))
            return false;
    } else {
        // Returns nothing when cancelled midway, so the flag is tested again before the message is
        // printed.
        Imprime_Texto_Quebrado(p.No_Descricao, Coluna_Identificacao, Largura_Descricao);
    }
    const QString sequencia = Cadeia::Apara(p.Co_Sequencia);
    if (!sequencia.isEmpty() && !Linha_Do_Corpo(Coluna_Identificacao, sequencia))
        return false;
    // The line is reserved before the kind is printed, because the first line of the message
    // shares it. A page change between the two would separate them.
    if (Cancelada() || !Reserva_Linha())
        return false;
    Impressora().setX(Coluna_Identificacao);
    Impressora().printOnLine(Texto_Tipo(p.In_Mensagem) + QStringLiteral(" - "));
    Impressora().setBold(false);
    if (Conta_Linhas_Texto(p.No_Mensagem) == 0)
        Na_Coluna(Coluna_Mensagem, QString());
    else
        Imprime_Texto_Quebrado(p.No_Mensagem, Coluna_Mensagem, Largura_Mensagem);
    return !Cancelada();
}

QString Campo(const QSqlQuery &q, int indice)
{
    // A column missing from the result has index -1 and reads as empty, as a Null does.
    return indice < 0 ? QString() : q.value(indice).toString();
}

}

QStringList Quebra_Texto(const QString &texto, int largura)
{
    static const QRegularExpression quebraLinha(QStringLiteral("\r\n|\n|\r"));
    // At least 2, so that a cut moved back to keep a surrogate pair whole still takes one
    // character. With a width of 1 it could take none and the loop would not end.
    largura = std::max(largura, 2);
    QStringList linhas;
    for (const QString &paragrafo : texto.split(quebraLinha)) {
        QString resto = Cadeia::Apara(paragrafo);
        while (resto.size() > largura) {
            // A blank at the width itself still leaves a whole line before it.
            qsizetype corte = resto.lastIndexOf(u' ', largura);
            // Skips the blank at the cut. At width 10, "erro na linha doze" has its last usable
            // blank at index 7, giving "erro na" and then "linha doze", which fits whole.
            qsizetype seguinte = corte + 1;
            if (corte <= 0) {
                // With no blank to cut at, the word is split at the width, or one character
                // earlier when the cut would fall inside a surrogate pair. Nothing is skipped, so
                // the next line resumes at the cut itself.
                corte = resto.at(largura - 1).isHighSurrogate() ? largura - 1 : largura;
                seguinte = corte;
            }
            linhas << Cadeia::Apara_Direita(resto.left(corte));
            resto = Cadeia::Apara_Esquerda(resto.mid(seguinte));
        }
        linhas << resto;
    }
    // Blank lines between paragraphs stay; a text with nothing but blanks ends as an empty list,
    // which is how Conta_Linhas_Texto reaches 0.
    while (!linhas.isEmpty() && linhas.first().isEmpty())
        linhas.removeFirst();
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

int Conta_Linhas_Texto(const QString &texto)
{
    return int(Quebra_Texto(texto, Largura_Mensagem).size());
}

void Imprime_Texto_Quebrado(const QString &texto, int coluna, int largura)
{
    for (const QString &linha : Quebra_Texto(texto, largura))
        if (Cancelada() || !Linha_Do_Corpo(coluna, linha))
            return;
}

void Imprime_Cabecalho_Pendencias()
{
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    VarPublica::Ano_Relatorio_Pendencias = RetornaDados::Obtem_Ano_Declaracao();
    PrintSurface::Document &d = Impressora();

    Desce(2);
    Fonte(Tamanho_Titulo, true);
    Impressao::Linha_Orgaos(Margem);
    if (Cede_E_Verifica_Cancelamento())
        return;

    Traco();
    Desce(0.5);
    Fonte(Tamanho_Texto, false);
    Na_Coluna(Margem, QStringLiteral("KOVA - KOVA ") + VarPublica::Ano_Exercicio);
    Desce(0.15);
    Impressao::Linha_CNPJ(Margem, VarPublica::Ano_Relatorio_Pendencias);
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.15);
    Impressao::Nome_E_Tipo(Margem, Cadeia::Apara(declaracao.In_Retificadora) == u"1");
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.5);
    Traco();
    Desce(1);
    Fonte(Tamanho_Titulo, true);
    const QString titulo =
        Cadeia::Apara(QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA KOVA ") + VarPublica::Ano_Exercicio);
    Impressao::Titulo_E_Pagina(Margem, titulo, 4, Numero_Pagina);
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(1);
    Traco();
    Desce(0.5);
    Fonte(Tamanho_Texto, false);
    Na_Margem_Na_Linha(QStringLiteral("ERRO >>> "));
    d.setBold(true);
    d.printOnLine(QStringLiteral("IMPEDE "));
    d.setBold(false);
    d.print(QStringLiteral("a gravação da declaração."));
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.15);
    Na_Margem_Na_Linha(QStringLiteral("AVISO >>> "));
    d.setBold(true);
    d.printOnLine(QStringLiteral("NÃO IMPEDE "));
    d.setBold(false);
    d.print(QStringLiteral("a gravação da declaração. Além disso, não  contempla todas "));
    Desce(0.15);
    Na_Coluna(Margem, QStringLiteral("as possibilidades de verificação e pode, inclusive, não se aplicar à situação"));
    Desce(0.15);
    Na_Coluna(Margem, QStringLiteral("da pessoa jurídica declarante."));
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.25);
    d.setBold(true);
    const QString brancos(15, u' ');
    // The totals come from the run's counters, not from the rows being printed.
    Na_Coluna(Margem, brancos + QStringLiteral("TOTAL DE ERROS = ") + QString::number(VarPublica::Qtd_Erros) + brancos
                          + QStringLiteral("TOTAL DE AVISOS = ") + QString::number(VarPublica::Qtd_Avisos));
    d.setBold(false);
    Desce(0.5);
    Traco();
}

bool Monta_Relacao(const QList<Pendencia> &pendencias)
{
    // Reset here too, so that the layout starts at page 1 even when called directly.
    Numero_Pagina = 1;
    Imprime_Cabecalho_Pendencias();
    if (Cancelada())
        return false;
    // Set before the first issue, which would otherwise be compared with the top left by an
    // earlier print.
    Topo_Corpo = Impressora().y();
    for (const Pendencia &p : pendencias) {
        if (Cede_E_Verifica_Cancelamento() || !Imprime_Pendencia(p))
            return false;
    }
    return !Cancelada();
}

QList<Pendencia> Le_Pendencias()
{
    QList<Pendencia> pendencias;
    // With no query stored the list is empty, which the caller reports as no pending issue.
    if (VarPublica::SQL_Relacao_Pendencias.isEmpty())
        return pendencias;
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!q.prepare(VarPublica::SQL_Relacao_Pendencias))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    // Values are bound by position, so their order must be that of the query's placeholders.
    for (const QVariant &v : VarPublica::Valores_Relacao_Pendencias)
        q.addBindValue(v);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    const QSqlRecord campos = q.record();
    const int tipo = campos.indexOf(QStringLiteral("In_Mensagem"));
    const int pasta = campos.indexOf(QStringLiteral("No_Pasta"));
    const int estabelecimento = campos.indexOf(QStringLiteral("CO_ESTABELECIMENTO"));
    const int descricao = campos.indexOf(QStringLiteral("No_Descricao"));
    const int sequencia = campos.indexOf(QStringLiteral("CO_SEQUENCIA"));
    const int mensagem = campos.indexOf(QStringLiteral("No_Mensagem"));
    while (q.next())
        pendencias.append(Pendencia{Campo(q, tipo), Campo(q, pasta), Campo(q, estabelecimento), Campo(q, descricao),
                                    Campo(q, sequencia), Campo(q, mensagem)});
    // next() returns false at the end of the rows and on a failure alike. This test keeps a partly
    // read list from being printed as complete.
    if (q.lastError().isValid())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return pendencias;
}

void Imprime_Relacao_Pendencias()
{
    // Cleared first, since a flag left by an earlier print would stop this one and make the error
    // handler silent.
    VarPublica::Impressao_Cancelada = 0;
    Numero_Pagina = 1;
    try {
        // Read before the document is opened, so an empty list or a refused query starts no
        // document.
        const QList<Pendencia> pendencias = Le_Pendencias();
        if (pendencias.isEmpty()) {
            MessageService::show(QStringLiteral("Não existe Pendência."), MessageService::vbInformation);
            return;
        }
        if (!Impressao::Abre_Documento())
            return;
        // A cancelled list is left unended: the report window abandons it.
        if (!Monta_Relacao(pendencias))
            return;
        PrintSurface::endDoc();
    } catch (RuntimeError::Raised &falha) {
        Trata_Erro_Pendencias(falha.error);
    }
}

void Trata_Erro_Pendencias(RuntimeError::Error &erro)
{
    PrintSurface::killDoc();
    // Only the first failure is shown. The flag is set before the message, so a further failure,
    // or one after a cancellation, just restores the pointer and clears the error.
    if (VarPublica::Impressao_Cancelada == 0) {
        VarPublica::Impressao_Cancelada = -1;
        Impressao::Trata_Erro_Impressao(erro);
        return;
    }
    UiHooks::Restaura_Ponteiro_Padrao();
    erro.clear();
}

}
