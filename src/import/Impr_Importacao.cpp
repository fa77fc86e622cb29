/*
 * Turns the stored pendencies of one import run into a paged printout. Impr_VerifImportacao opens
 * the document, reads the rows and hands them to Monta_Relacao, which prints the first header and
 * then a block per row; a block that would start too low first gets a new page with its own
 * header. The page number and the declaration key are shared variables, and the key must be set
 * before the call. Cancellation is a shared flag that the steps test after yielding to events, and
 * a set flag unwinds the layout through false returns.
 */
#include "import/Impr_Importacao.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "printing/Impressao.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Impr_Importacao {

namespace {

// Margins of 7 columns on both sides.
constexpr int Margem = 7;
constexpr int Coluna_Registro = 9;
// In a fixed-pitch font this is where the text after "Aviso - " begins: 8 characters from column 9
// end at column 16.
constexpr int Coluna_Continuacao = 17;
// A pendency that starts below this line starts a new page instead.
constexpr double Linha_Limite = 54;
constexpr double Topo_Pagina_Seguinte = 12;
constexpr double Tamanho_Texto = 10;
constexpr double Tamanho_Titulo = 11;
// A message shorter than this is printed whole beside its kind.
constexpr int Limite_Inteira = 75;
constexpr int Largura_Primeira = 70;
constexpr int Largura_Continuacao = 75;

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

bool Cancelada()
{
    return VarPublica::Impressao_Cancelada != 0;
}

using Impressao::Cede_E_Verifica_Cancelamento;
using Impressao::Desce;
using Impressao::Fonte;

void Na_Margem_Na_Linha(const QString &texto) { Impressao::Na_Margem_Na_Linha(Margem, texto); }
void Traco() { Impressao::Traco_Entre_Margens(Margem); }

// Character column n: n − 1 characters of the current font from the left edge.
void Na_Coluna_De_Caractere(int coluna)
{
    // The width is that of the font in force, so font and bold must be set before the call. Column
    // 9 lies 8 blank widths from the edge.
    Impressora().setX((coluna - 1) * Impressora().textWidth(QStringLiteral(" ")));
}

void Na_Margem(const QString &texto)
{
    Impressora().setX(Margem);
    Impressora().print(texto);
}

int Conta_Pendencias(const QString &tipo)
{
    // The declaration and module conditions match those of Le_Pendencias, so the totals count rows
    // that the list prints.
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Mensagem = ? AND In_Declaracao = ? "
                             "AND In_Modulo = 3"));
    q.addBindValue(tipo);
    q.addBindValue(Declaracao);
    if (!q.exec() || !q.next())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.value(0).toInt();
}

// The 1-based position of the last blank at or before the position; 0 when none.
qsizetype Ultimo_Branco(const QString &texto, qsizetype ate)
{
    return texto.left(ate).lastIndexOf(u' ') + 1;
}

// Cuts the first piece of the text at its last blank within the width (at the
// width when it has none) and leaves the rest, trimmed, in resto, which may
// be the text itself.
QString Corta(const QString texto, int largura, QString &resto)
{
    const qsizetype branco = Ultimo_Branco(texto, largura);
    // With width 70 and the last blank at position 68, the piece is 67 characters. A word ending
    // exactly at 70 still moves down, because its blank at 71 is outside the search. A blank at
    // position 1 counts as none, which keeps the piece from being empty and the caller's loop
    // advancing.
    const qsizetype corte = branco > 1 ? branco - 1 : largura;
    // The text is taken by value because this assignment may overwrite the caller's string before
    // the piece is cut from it below.
    resto = Cadeia::Apara(texto.mid(corte));
    return Cadeia::Apara_Direita(texto.left(corte));
}

QString Texto_Tipo(const QString &tipo)
{
    return Cadeia::Apara(tipo) == u"2" ? QStringLiteral("Erro - ") : QStringLiteral("Aviso - ");
}

QString Linha_Registro(const Pendencia &p)
{
    QString linha = QStringLiteral("Registro ") + p.CO_SEQUENCIA + QStringLiteral(" Tipo ") + p.Co_Chave;
    if (!Cadeia::Apara(p.No_Descricao).isEmpty())
        linha += QStringLiteral("  Ordem do Campo ") + p.No_Descricao;
    return linha;
}

// A new page under its header, the body starting at its fixed line. False
// when printing was cancelled on the way.
bool Nova_Pagina()
{
    Impressora().newPage();
    // Raised before the header, which prints this number and adds the totals only when it is 1.
    ++Numero_Pagina;
    if (Cede_E_Verifica_Cancelamento())
        return false;
    CabecVerifPend();
    if (Cancelada())
        return false;
    Impressora().setY(Topo_Pagina_Seguinte);
    return true;
}

bool Imprime_Pendencia(const Pendencia &p)
{
    // Tested only before a block, so a block started at or above the limit is never split, however
    // many lines its message takes.
    if (Impressora().y() > Linha_Limite && !Nova_Pagina())
        return false;
    Impressora().setX(Margem);
    Desce(1);
    // The size stays as the header left it.
    Impressora().setBold(true);
    // Placed after bold is switched on, since the column is measured in the current font.
    Na_Coluna_De_Caractere(Coluna_Registro);
    Impressora().print(Linha_Registro(p));

    Na_Coluna_De_Caractere(Coluna_Registro);
    Impressora().printOnLine(Texto_Tipo(p.In_Mensagem));
    Impressora().setBold(false);
    const QStringList linhas = Quebra_Mensagem(p.No_Mensagem);
    // Quebra_Mensagem returns at least one line, an empty one for an empty message, so the line
    // opened by the kind is completed.
    Impressora().print(linhas.value(0));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        Na_Coluna_De_Caractere(Coluna_Continuacao);
        Impressora().print(linhas[i]);
    }
    return !Cancelada();
}

QString Campo(const QSqlQuery &q, int indice)
{
    return q.value(indice).toString();
}

}

QStringList Quebra_Mensagem(const QString &mensagem)
{
    const QString texto = Cadeia::Apara(mensagem);
    // 74 characters stay whole; 75 are cut within the first 70, leaving a second line.
    if (texto.size() < Limite_Inteira)
        return {texto};
    QString resto;
    QStringList linhas{Corta(texto, Largura_Primeira, resto)};
    // A remainder of exactly 75 characters fits and is added whole after the loop.
    while (resto.size() > Largura_Continuacao)
        linhas << Corta(resto, Largura_Continuacao, resto);
    if (!resto.isEmpty())
        linhas << resto;
    return linhas;
}

// Returns nothing when it stops early, so callers must test the cancellation flag afterwards.
void CabecVerifPend()
{
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    PrintSurface::Document &d = Impressora();
    VarPublica::Rotina_Corrente = QStringLiteral("(CabecVerifPend)");

    Desce(2);
    Fonte(Tamanho_Titulo, true);
    Impressao::Linha_Orgaos(Margem);
    if (Cede_E_Verifica_Cancelamento())
        return;

    Traco();
    Fonte(Tamanho_Texto, false);
    Desce(0.5);
    Na_Margem(QStringLiteral("KOVA - KOVA ") + VarPublica::Ano_Exercicio);
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.15);
    Impressao::Linha_CNPJ(Margem, Cadeia::Apara(declaracao.In_Situacao_Declaracao) == u"0" ? VarPublica::Ano_Calendario
                                                                                          : VarPublica::Ano_Exercicio);
    Desce(0.15);
    // Anything but "0" counts as a rectifying declaration, an empty value included.
    Impressao::Nome_E_Tipo(Margem, Cadeia::Apara(declaracao.In_Retificadora) != u"0");
    if (Cede_E_Verifica_Cancelamento())
        return;

    Desce(0.5);
    Traco();
    Desce(1);
    Fonte(Tamanho_Titulo, true);
    const QString titulo =
        Cadeia::Apara(QStringLiteral("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO KOVA ") + VarPublica::Ano_Exercicio);
    Impressao::Titulo_E_Pagina(Margem, titulo, 3, Numero_Pagina);
    Desce(1);
    Traco();
    if (Cede_E_Verifica_Cancelamento())
        return;

    if (Numero_Pagina == 1) {
        Desce(0.5);
        Na_Margem(QStringLiteral("ERROS:"));
        Fonte(Tamanho_Texto, false);
        Na_Margem(QStringLiteral("        NO REGISTRO TIPO R01 >>> IMPEDEM a importação da declaração."));
        Na_Margem(QStringLiteral("        NOS DEMAIS REGISTROS >>> IMPEDEM a importação do registro indicado."));
        const int avisos = Conta_Pendencias(QStringLiteral("4"));
        const int erros = Conta_Pendencias(QStringLiteral("2"));
        Desce(0.25);
        d.setBold(true);
        const QString brancos(15, u' ');
        // Leaves the line open so that the error total follows on it.
        Na_Margem_Na_Linha(brancos + QStringLiteral("TOTAL DE AVISOS = ") + QString::number(avisos));
        d.print(brancos + QStringLiteral("TOTAL DE ERROS = ") + QString::number(erros));
        Desce(0.5);
        Traco();
    }
    // Lets a pending cancel request be handled before the callers test the flag.
    QCoreApplication::processEvents();
}

QList<Pendencia> Le_Pendencias(int declaracao)
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    // Record numbers are compared as numbers because their stored widths differ: as text,
    // "0000040000" would come before "00010".
    q.prepare(QStringLiteral("SELECT In_Mensagem, CO_SEQUENCIA, Co_Chave, No_Descricao, No_Mensagem "
                             "FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 3 "
                             "ORDER BY CAST(CO_SEQUENCIA AS INTEGER), Co_Chave, "
                             "CAST(coalesce(No_Descricao, '') AS INTEGER)"));
    q.addBindValue(declaracao);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QList<Pendencia> pendencias;
    while (q.next())
        pendencias.append(Pendencia{Campo(q, 0), Campo(q, 1), Campo(q, 2), Campo(q, 3), Campo(q, 4)});
    // The loop ends the same way on a read error as after the last row; without this test a
    // cut-off list would pass as complete.
    if (q.lastError().isValid())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return pendencias;
}

bool Monta_Relacao(const QList<Pendencia> &pendencias)
{
    Numero_Pagina = 1;
    CabecVerifPend();
    if (Cancelada())
        return false;
    for (const Pendencia &p : pendencias) {
        if (Cede_E_Verifica_Cancelamento() || !Imprime_Pendencia(p))
            return false;
    }
    return !Cancelada();
}

void Impr_VerifImportacao()
{
    VarPublica::Operacao_Corrente = QStringLiteral("Importação");
    VarPublica::Rotina_Corrente = QStringLiteral("(Impr_VerifImportacao)");
    // A flag left from an earlier cancelled run would stop this one at its first test.
    VarPublica::Impressao_Cancelada = 0;
    if (!Impressao::Abre_Documento())
        return;
    Numero_Pagina = 1;
    const QList<Pendencia> pendencias = Le_Pendencias(Declaracao);
    if (pendencias.isEmpty()) {
        // The document is already open here, so it is discarded rather than ended.
        PrintSurface::killDoc();
        MessageService::show(QStringLiteral("Não existe Pendência."), MessageService::vbInformation);
        return;
    }
    // A cancelled list is left unended: the report window abandons it.
    if (!Monta_Relacao(pendencias))
        return;
    // CabecVerifPend has put its own name here in the meantime.
    VarPublica::Rotina_Corrente = QStringLiteral("(Impr_VerifImportacao)");
    PrintSurface::endDoc();
}

}
