// The late-filing fine notice: a document of its own after the receipt,
// laid out from the fine that the receipt carries and the receipt data block.
#include "F_ImprimirRecibo.h"
#include "F_ImprimirRecibo_Impressao.h"

#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/Impressao.h"

#include <QLocale>

#include <array>

namespace F_ImprimirRecibo {

using namespace Impressao_Recibo_Comum;

namespace {

constexpr QStringView Padrao_Quantia = u"##,###,###,###,##0.#0";

// Na_Margem prints each element as one line with no wrapping, so the line breaks here are the
// breaks on paper and a longer sentence has to be split by hand. The leading blanks open a
// paragraph.
const QString Fatos_Comuns[] = {
    QStringLiteral("    Kova (KOVA)-VERSÃO 1.0 entregue após o prazo previsto na legislação. A entrega da"),
    QStringLiteral("declaração fora do prazo sujeita o contribuinte à multa de 2% (dois por cento) ao mês-calendário"),
    QStringLiteral("ou fração sobre o imposto de renda nela informado, ainda que integralmente pago."),
};

// Indexed by modelo - 1: model 1 states the 50% reduction, model 2 the 25% one and model 3 none.
// Demonstrativo prints its reduced-fine line for models 1 and 2 alone, so the two must change
// together.
const QStringList Fatos_Modelo[] = {
    {QStringLiteral("    A multa foi reduzida em 50% (cinquenta por cento) pela entrega espontânea da declaração,"),
     QStringLiteral("antes de qualquer procedimento de ofício, observados o limite de 20% (vinte por cento) e o"),
     QStringLiteral("valor mínimo de R$500,00 (quinhentos reais).")},
    {QStringLiteral("    A multa foi reduzida em 25% (vinte e cinco por cento) pela entrega da declaração no prazo"),
     QStringLiteral("fixado em intimação, observados o limite de 20% (vinte por cento) e o valor mínimo de"),
     QStringLiteral("R$500,00 (quinhentos reais).")},
    {QStringLiteral("    A multa não tem redução; observam-se o limite de 20% (vinte por cento) e o valor mínimo"),
     QStringLiteral("de R$500,00 (quinhentos reais).")},
};

const QString Intimacao[] = {
    QStringLiteral("    Fica o contribuinte acima identificado INTIMADO a recolher ou impugnar no prazo de trinta"),
    QStringLiteral("dias, contados da ciência desta notificação, o crédito tributário acima demonstrado."),
    QStringLiteral("    A impugnação, dirigida ao Delegado de Julgamento da Quintara do Brasil, será apresentada"),
    QStringLiteral("na unidade da Quintara do Brasil do domicílio tributário do contribuinte, com os motivos"),
    QStringLiteral("de fato e de direito e as provas que tiver (arts. 15 e 16 do Decreto nº 70.235, de 6 de"),
    QStringLiteral("março de 1972)."),
    QStringLiteral("    O pagamento integral até a data do vencimento tem a redução de 50% (cinquenta por cento);"),
    QStringLiteral("o pedido de parcelamento feito até essa data, a redução de 40% (quarenta por cento), nos"),
    QStringLiteral("termos do art. 6º da Lei nº 8.218, de 29 de agosto de 1991, e do art. 60 da Lei nº 8.383,"),
    QStringLiteral("de 30 de dezembro de 1991 (com redação dada pela Lei nº 11.941, de 27 de"),
    QStringLiteral("maio de 2009)."),
};

// The notice's rule, from the left margin to one column short of the right edge.
void Regra()
{
    // Drawn at the printer's current height, so a caller moves down first to keep the rule off the
    // text above it.
    Impressao::ImprimeLinha(Impressora().y(), 0, Margem, 0, 8, 0, 2, 0);
}

// A block's heading between two rules; the block's text follows in 9 points.
void Titulo(const QString &texto, const QString &subtitulo = QString())
{
    // The font is set after the first rule and stays at 10 points bold through the subtitle, which
    // therefore prints in the heading's style.
    Move(0.25);
    Regra();
    Move(0.15);
    Fonte(10, true);
    Na_Margem(texto);
    Move(0.15);
    Regra();
    if (!subtitulo.isEmpty()) {
        Move(0.15);
        Na_Margem(subtitulo);
    }
    // Each block relies on this reset: text after a heading starts in 9 points, not bold, whatever
    // the block before it left behind.
    Fonte(9, false);
    Move(0.25);
}

// Gives the right-hand part of a line whose left part was printed with Na_Margem_Fica, which
// leaves the line open.
void Direita(const QString &texto)
{
    Impressao::AjustaDireita(texto);
}

// The mask receives the raw scaled integer, so an amount read from the file must first be brought
// to Valor's scale, as Demonstrativo does with Va_Base.
QString Quantia(Valor valor)
{
    return Mascara::formata(valor.bruto(), Padrao_Quantia);
}

// A date of the receipt, stored yyyymmdd.
QString Data_AAAAMMDD(const QString &data)
{
    // "20110630" gives "30/06/2011". Nothing is validated: an empty date prints as "//".
    return data.mid(6, 2) + u'/' + data.mid(4, 2) + u'/' + data.left(4);
}

// What the notice asks to be paid: the whole fine when the minimum applies,
// else half of it, cut after its second decimal.
Valor Valor_Pagamento(const tpMultaAtraso &m)
{
    // Any value other than "0", an empty one included, counts as the minimum fine, and
    // Demonstrativo tests the flag the same way.
    if (m.In_Multa_Minima != u"0")
        return m.Va_Multa;
    // Works on the raw integer, so no floating-point rounding enters. A raw 1234567 halves to
    // 617283 and is cut to 617200, which is 61.72 at four decimals; the 100 is tied to that scale
    // and must follow it if Valor::Escala changes.
    const qint64 metade = m.Va_Multa.bruto() / 2;
    return Valor::deBruto(metade - metade % 100);
}

void Identificacao(const tpReciboLido &r)
{
    const tpMultaAtraso &m = r.Multa_Atraso;
    Titulo(QStringLiteral("1 - IDENTIFICAÇÃO DO CONTRIBUINTE"));
    // Campo returns the field as the file holds it, so its padding is trimmed before the mask is
    // applied.
    Na_Margem(QStringLiteral("CNPJ: ") + Formata(Campo(r, "Nu_CNPJ").trimmed(), Mascara::Padrao_CNPJ));
    Na_Margem_Fica(QStringLiteral("Nome Empresarial: "));
    Impressao::Imprime_Texto_Quebrado(70, Campo(r, "No_Nome_Empresarial"), 24);
    Na_Margem(QStringLiteral("Local/Município: ") + Formata(m.Co_Unidade, u"@@.@@.@.@@") + QStringLiteral(" / ")
              + Formata(m.Co_Municipio, u"@@@@"));
}

void Dados_Declaracao(const tpReciboLido &r)
{
    const tpMultaAtraso &m = r.Multa_Atraso;
    Titulo(QStringLiteral("2 - DADOS DA DECLARAÇÃO"));
    // The exercise year is fixed text, while the year beside it depends on the declaration,
    // through Ano_Mostrado.
    Na_Margem_Fica(QStringLiteral("Exercício: 2011") + QString(20, u' ') + QStringLiteral("Ano-calendário: ")
                   + Ano_Mostrado(r));
    Direita(QStringLiteral("N° de meses-calendário em atraso: ") + m.Nu_Meses_Atraso);
    const QString &recepcao = r.Recepcao.Data_Recepcao;
    // The two dates are stored differently: the deadline is yyyymmdd, but the reception date is
    // ddmmyyyy, so it is cut in place. "30062011" gives "30/06/2011"; Data_AAAAMMDD would scramble
    // it.
    Na_Margem(QStringLiteral("Prazo Final Entrega: ") + Data_AAAAMMDD(m.Da_Prazo_Entrega) + QString(4, u' ')
              + QStringLiteral("Data Entrega: ") + recepcao.left(2) + u'/' + recepcao.mid(2, 2) + u'/'
              + recepcao.mid(4, 4));
    Na_Margem(QStringLiteral("Forma Tributação: ")
              + RetornaDados::Obtem_Nome_Forma_Tributacao(Campo(r, "In_Forma_Tributacao"), 1));
}

void Demonstrativo(const tpReciboLido &r, int modelo)
{
    const tpMultaAtraso &m = r.Multa_Atraso;
    const bool minima = m.In_Multa_Minima != u"0";
    Titulo(QStringLiteral("3 - DEMONSTRATIVO DO CRÉDITO TRIBUTÁRIO"));
    Na_Margem(QStringLiteral("Multa por atraso na entrega da declaração - Código 5338"));
    Impressora().setBold(true);
    Na_Margem_Fica(QStringLiteral("Apuração de Crédito Tributário"));
    Direita(QStringLiteral("Valores em Reais"));
    Impressora().setBold(false);
    Na_Margem_Fica(QStringLiteral("Base de Cálculo da Multa por Atraso na Entrega da Declaração"));
    const QString base = Campo(r, "Va_Base").trimmed();
    // The field counts hundredths, and the factor raises it to Valor's scale: with a scale of
    // 10000, "12345" becomes 1234500, or 123.45. An empty or non-numeric field converts to 0 and
    // prints as a zero amount.
    Direita(Quantia(Valor::deBruto(base.toLongLong() * (Valor::Escala / 100))));
    const QString forma = Campo(r, "In_Forma_Tributacao");
    // Forms 6 and 7 print no formula line. For the others an unknown base code leaves the label
    // with nothing after it, since Obtem_Formula_Base then returns an empty text.
    if (forma != u"6" && forma != u"7") {
        Na_Margem_Fica(QStringLiteral("Fórmula = "));
        Impressao::Imprime_Texto_Quebrado(49, Obtem_Formula_Base(Campo(r, "Co_Tipo_Base")), 16);
    }
    Impressora().print(QString());
    Na_Margem(QStringLiteral("Percentual Aplicável: 2% x Quantidade de meses-"));
    Na_Margem_Fica(QStringLiteral("calendário/fração de atraso limitado a 20%"));
    // With the minimum fine the percentage and the next amount are left blank, because the fine
    // then does not come from the months late; the amount goes under the minimum-fine caption
    // below instead.
    Direita(minima ? QString() : QString::number(Calcula_Percentual_Multa(m)) + u'%');
    Na_Margem_Fica(QStringLiteral("Valor da Multa por atraso na entrega da declaração:"));
    Direita(minima ? QString() : Quantia(m.Va_Multa_Minima));
    if (minima) {
        Na_Margem_Fica(QStringLiteral("Valor da Multa por atraso na entrega da declaração ( = multa mínima):"));
        Direita(Quantia(m.Va_Multa_Minima));
    } else if (modelo == 1 || modelo == 2) {
        // Model 3 has no reduction, so its fine ends with the line above.
        Na_Margem_Fica(QStringLiteral("Valor da Multa por atraso na entrega da declaração ( = com redução):"));
        Direita(Quantia(m.Va_Multa));
    }
}

void Fatos(int modelo)
{
    Titulo(QStringLiteral("4 - DESCRIÇÃO DOS FATOS E FUNDAMENTAÇÃO LEGAL"), QStringLiteral("Descrição dos fatos"));
    for (const QString &linha : Fatos_Comuns)
        Na_Margem(linha);
    // Needs modelo from 1 to 3. The index is not checked here; Imprime_Notificacao_Multa does that
    // before anything is printed.
    for (const QString &linha : Fatos_Modelo[modelo - 1])
        Na_Margem(linha);
    Move(0.1);
    // Only the weight is switched, so the heading keeps the 9 points that Titulo set.
    Impressora().setBold(true);
    Na_Margem(QStringLiteral("Enquadramento Legal"));
    Impressora().setBold(false);
    Na_Margem(QStringLiteral("    Art. 7º da  Lei nº 10.426, de 24/04/2002, com redação dada pelo art. 19 da Lei nº 11.051,"));
    Na_Margem(QStringLiteral("de 29/12/2004."));
}

// The officer's data come from the fine as read; an empty field leaves its label standing alone.
void Auditor(const tpMultaAtraso &m)
{
    Titulo(QStringLiteral("6 - AUDITOR-FISCAL DA QUINTARA DO BRASIL"));
    Na_Margem(QStringLiteral("Nome: ") + m.No_Responsavel);
    Na_Margem(QStringLiteral("Matrícula Sipe/Siape: ") + m.Nu_Matricula);
    Na_Margem(QStringLiteral("Cargo: ") + m.No_Cargo);
    Na_Margem(QStringLiteral("Local: ") + m.No_Local);
}

void Darf(const tpReciboLido &r)
{
    const tpMultaAtraso &m = r.Multa_Atraso;
    Titulo(QStringLiteral("7 - DADOS PARA PREENCHIMENTO DO DARF ATÉ A DATA DO VENCIMENTO"));
    Na_Margem_Fica(QStringLiteral("Código da Receita Principal: 5338"));
    Direita(QStringLiteral("Período de Apuração: ") + Data_AAAAMMDD(m.Da_Periodo_Apuracao));
    Na_Margem_Fica(QStringLiteral("CNPJ: ") + Formata(Campo(r, "Nu_CNPJ").trimmed(), Mascara::Padrao_CNPJ));
    Direita(QStringLiteral("Data de Vencimento: ") + Data_AAAAMMDD(m.Da_Vencimento));
    // This is the amount to pay by the due date, not the fine shown in block 3: the half matches
    // the 50% reduction that Intimacao grants for full payment by then. A minimum fine is asked
    // for whole.
    Na_Margem(QStringLiteral("Valor: ") + Quantia(Valor_Pagamento(m)));
}

// The line above a signature, from column 36 to two columns short of the right edge.
void Linha_Assinatura()
{
    Impressao::ImprimeLinha(Impressora().y(), 0, 36, 0, 38, 0, 2, 0);
}

void Numeros(const tpReciboLido &r)
{
    PrintSurface::Document &d = Impressora();
    // The blank lines leave room above the signature line.
    for (int i = 0; i < 3; ++i)
        d.print(QString());
    Linha_Assinatura();
    d.print(QString());
    const QString recuo(42, u' ');
    Na_Coluna(0, recuo + QStringLiteral("Nº do Recibo de Entrega da Declaração: ")
                     + Formata(Obtem_Numero_Recibo(r), u"@@.@@.@@.@@.@@-@@"));
    Move(0.25);
    Na_Coluna(0, recuo + QStringLiteral("Nº da  Notificação  de  Lançamento: ")
                     + Formata(Campo(r, "Nu_Identificador"), u"@@.@@.@@.@@.@@.@@-@@"));
    Move(0.5);
    Linha_Assinatura();
}

}

QString Obtem_Formula_Base(const QString &codigo)
{
    static const QString f05 = QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)]");
    // The position is the code less one: "01" takes the first text and "21" the last, so entries
    // must not be reordered or removed. Codes 05, 09 and 18 share one text. With fewer than 21
    // texts the array would still compile, its tail filled with empty strings.
    static const std::array<QString, 21> formulas{
        QStringLiteral("[F12A/(L01 + L02) - (L03 + ... + L09) + L22], apenas quando o resultado for positivo."),
        QStringLiteral("Soma Trimestres[F12A/(L01 + L02) - (L03 + ... + L09) + L22], apenas para os trimestres cujo "
                       "resultado seja positivo"),
        QStringLiteral("Soma Trimestres[F14B/(L62 + L63 + L64 + L76)]"),
        QStringLiteral("Soma Trimestres[F14A/(L26 + L27 + L28 + L37)]"),
        f05,
        QStringLiteral("Soma Trimestres[F14B/(L62 + L63 + L64 + L76)] + Soma Trimestres[F15/(L29 + L30 + L31 + L40)]"),
        QStringLiteral("Soma Trimestres[F14A/(L26 + L27 + L28 + L37)] + Soma Trimestres[F15/(L29 + L30 + L31 + L40)]"),
        QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + [F12A/(L01 + L02) - (L03 + ... + L09) + L22]"),
        f05,
        QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + Soma Trimestres[F12A/(L01+ L02) - (L03 + ... + "
                       "L09) + L22], apenas para os trimestres cujo resultado seja positivo."),
        QStringLiteral("Soma Trimestres[F14B/(L62 + L63 + L64 + L76)] + Soma Trimestres[F12A/(L01+L02) - (L03 + ... + "
                       "L09) + L22], apenas para os trimestres cujo resultado seja positivo."),
        QStringLiteral("Soma Trimestres[F14A/(L26 + L27 + L28 + L37)] + Soma Trimestres[F12A/(L01+ L02) - (L03 + ... + "
                       "L09) + L22], apenas para os trimestres cujo resultado seja positivo."),
        QStringLiteral("Soma Trimestres[F14B/(L62 + L63 + L64 + L76)] + Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + "
                       "Soma Trimestres[F12A/(L01 + L02) - (L03 + ... + L09) + L22], apenas para os trimestres cujo "
                       "resultado seja positivo."),
        QStringLiteral("Soma Trimestres[F14A/(L26 + L27 + L28 + L37)] + Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + "
                       "Soma Trimestres[F12A/(L01 + L02) - (L03 + ... + L09) + L22], apenas para os trimestres cujo "
                       "resultado seja positivo."),
        QStringLiteral("[F12B/(L01 + L02) - (L03 + ... + L08) + L18], apenas quando o resultado for positivo."),
        QStringLiteral("Soma Trimestres[F12B/(L01 + L02) - (L03 + ... + L08) + L18], apenas para os trimestres cujo "
                       "resultado seja positivo."),
        QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + [F12B/(L01 + L02) - (L03 + ... + L08) + L18]"),
        f05,
        QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)] + [F12B/(L01 + L02) - (L03 + ... + L08) + L18], "
                       "apenas para os trimestres cujo resultado seja positivo."),
        QStringLiteral(" 0 "),
        QStringLiteral("Soma Trimestres[F15/(L29 + L30 + L31 + L40)], apenas para os trimestres cujo resultado seja "
                       "positivo."),
    };
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // The code must have exactly two characters and fall within the table: "5", "00" and "22" all
    // give an empty text. The range test also protects the index below.
    if (!ok || codigo.size() != 2 || n < 1 || n > int(formulas.size()))
        return {};
    return formulas[n - 1];
}

int Calcula_Percentual_Multa(const tpMultaAtraso &multa)
{
    bool ok = false;
    const int meses = multa.Nu_Meses_Atraso.trimmed().toInt(&ok);
    if (!ok || meses <= 0)
        return 0;
    // Two per cent a month, capped at 20: 3 months give 6, 9 give 18, and 10 or more give 20.
    // Testing the cap first keeps a huge count from overflowing the product. A missing,
    // non-numeric or non-positive count has already given 0.
    return meses >= 10 ? 20 : 2 * meses;
}

// Lays the notice out on a document that is already open and leaves closing it to the caller. The
// blocks print from top to bottom, each starting where the last one stopped, so the order of the
// calls is the order on paper. A direct caller must pass a modelo from 1 to 3, as it indexes
// tables here and in Fatos.
void Monta_Notificacao(const tpReciboLido &r, int modelo)
{
    static const QString modelos[] = {QStringLiteral("- MODELO I -    "), QStringLiteral("- MODELO II -    "),
                                      QStringLiteral("- MODELO III -    ")};
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Notificacao_Multa)");
    Fonte(11, true);
    Na_Margem_Fica(Impressao::Nome_Ministerio);
    Direita(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO"));
    Na_Margem_Fica(Impressao::Nome_Secretaria);
    // Changed in mid-line: the text at the left keeps 11 points and the model's label at the right
    // gets 13.
    Fonte(13, true);
    Direita(modelos[modelo - 1]);
    Move(0.1);
    Regra();
    Move(0.25);
    Fonte(10, true);
    Na_Margem(QStringLiteral("MULTA POR ATRASO NA ENTREGA DA ") + QStringLiteral("KOVA"));
    Na_Margem(QStringLiteral(" - KOVA 2011 - VERSÃO 1.0"));
    Identificacao(r);
    Dados_Declaracao(r);
    Demonstrativo(r, modelo);
    Fatos(modelo);
    // Block 5 is fixed text that takes nothing from the receipt.
    Titulo(QStringLiteral("5 - INTIMAÇÃO"));
    for (const QString &linha : Intimacao)
        Na_Margem(linha);
    Auditor(r.Multa_Atraso);
    Darf(r);
    Numeros(r);
    // Whatever is printed next in the same document starts on a fresh page.
    Impressora().newPage();
}

void Imprime_Notificacao_Multa(int modelo)
{
    // Refused before a document is opened, so a wrong model prints nothing.
    if (modelo < 1 || modelo > 3)
        return;
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Notificacao_Multa)");
    // endDoc is reached only after a successful opening; otherwise there is nothing to close.
    if (!Impressao::Abre_Documento(false))
        return;
    // Recibo_Lido is shared state that must hold the receipt before this call; it is not checked
    // here.
    Monta_Notificacao(Recibo_Lido, modelo);
    PrintSurface::endDoc();
}

}
