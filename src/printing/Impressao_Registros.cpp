/*
 * Turns stored fields into page text, keeps a list's running total and moves the print position on
 * the printer that PrintSurface::printer() returns. Montante, Diferente_De_Zero, Sim and Acumula
 * read an amount through the same Campo_Entrega::Le_Valor, so the figure in a row and the one
 * added to its total come from one reading. The position is the printer's own state and the moves
 * change it in place, so the order of calls decides where a text lands. Protege runs a printer's
 * work and passes its failures to the shared error handler.
 */
#include "Impressao_Registros.h"

#include "F_ImprimirDeclaracao.h"
#include "Impressao.h"
#include "foundation/Cadeia.h"
#include "foundation/User_Types_Public.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"

namespace Impressao_Registros {

namespace {

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

// Two decimals, as the rows of a list print.
constexpr int Decimais_Centavos = 2;

}

QVariant Campo(const F_ImprimirDeclaracao::Registros &registros, const char *nome)
{
    return registros.Campo(QLatin1String(nome));
}

QString Texto(const QVariant &campo)
{
    return campo.isNull() ? QString() : campo.toString();
}

QString Aparado(const QVariant &campo)
{
    return Cadeia::Apara(Texto(campo));
}

QString Montante(const QVariant &campo, QStringView mascara)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(campo);
    return leitura.Danificado() ? leitura.texto : leitura.numero.formata(mascara);
}

bool Diferente_De_Zero(const QVariant &campo)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(campo);
    return leitura.Danificado() || leitura.numero != Valor();
}

bool Sim(const QVariant &campo)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(campo);
    // A number too large for an amount is surely not 0 and counts as yes, while the other failures
    // count as no; Diferente_De_Zero takes both kinds as non-zero.
    return leitura.falha == Campo_Entrega::Falha::Largo
        || (leitura.falha == Campo_Entrega::Falha::Nenhuma && leitura.numero != Valor());
}

QString Ordem(const QVariant &campo, int casas)
{
    // A null, a blank or a text that is no number converts to 0 and prints as zeros: with 3
    // places, null gives "000", 7 gives "007" and 1234 stays "1234".
    return QString::number(Aparado(campo).toLongLong()).rightJustified(casas, u'0');
}

void Acumula(Soma_Armazenada &total, const QVariant &campo)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(campo);
    // The order matters: a normal amount first, then a figure too large for one, and only a value
    // with neither marks the total as having no figure.
    if (const std::optional<Valor> montante = leitura.Montante())
        total.soma(*montante, Decimais_Centavos);
    else if (leitura.figura)
        total.soma(*leitura.figura, Decimais_Centavos);   // beyond an amount: added whole
    else
        total.somaSemFigura();
}

bool Protege(const std::function<void()> &trabalho)
{
    try {
        trabalho();
        return true;
    } catch (RuntimeError::Raised &falha) {
        Impressao::Trata_Erro_Impressao(falha.error);
    } catch (FalhaCalculo &falha) {
        // A calculation failure carries only a description, so it is wrapped in an Error for the
        // handler; exceptions of other types pass through to the caller.
        RuntimeError::Error erro{RuntimeError::TypeMismatch, falha.descricao()};
        Impressao::Trata_Erro_Impressao(erro);
    }
    return false;
}

bool Cancelado()
{
    return F_ImprimirDeclaracao::Cancelamento_Solicitado != 0;
}

QString Brancos(int n)
{
    return QString(n, u' ');
}

bool Nova_Pagina(const QString &ficha)
{
    F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(ficha);
    // Read after the header, so that a cancellation arriving while it prints also stops the
    // caller.
    return !Cancelado();
}

void Fonte(double tamanho, bool negrito)
{
    Impressora().setFontSize(tamanho);
    Impressora().setBold(negrito);
}

void Avanca(double deslocamento, double coluna)
{
    if (deslocamento != 0)
        Impressora().setY(Impressora().y() + deslocamento);
    else
        Impressora().print(QString());
    // Set last, so that the column holds whatever ending the line did to x.
    Impressora().setX(coluna);
}

void Avanca_Na_Coluna(double deslocamento)
{
    Avanca(deslocamento, Impressora().x());
}

void Desce(double deslocamento)
{
    Impressora().setY(Impressora().y() + deslocamento);
}

void Linha_Em_Branco()
{
    Impressora().print(QString());
}

void Na_Coluna(double coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().printOnLine(texto);
}

void Linha_Na_Coluna(double coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

void Texto_Aberto(const QString &texto)
{
    Impressora().printOnLine(texto);
}

void Texto_Linha(const QString &texto)
{
    Impressora().print(texto);
}

void A_Direita(const QString &texto)
{
    Impressao::AjustaDireita(texto);
}

void Antes_Da_Direita(double margem, const QString &texto)
{
    // On a width of 80, a text 10 wide with a margin of 3 starts at column 67 and ends at 77.
    Na_Coluna(Impressora().width() - Impressora().textWidth(texto) - margem, texto);
}

void Regua()
{
    // The line starts at 0 + 3 and runs W − 4 columns, which ends it at W − 1.
    Impressao::ImprimeLinha(Impressora().y(), 0, 3, 0, 4, 0, 2, 0.1);
}

void Titulo_Entre_Reguas(double antes, double depois)
{
    Regua();
    Avanca(antes, 3);
    Texto_Linha(User_Types_Public::Definicao_Ficha.No_Descricao_Impressao);
    Avanca_Na_Coluna(depois);
    Regua();
}

}
