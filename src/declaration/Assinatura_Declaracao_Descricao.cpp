/*
 * Writes the multi-line descriptions of a new and a stored declaration into
 * VarPublica::Dados_Resumo. A Descricao object reads its columns through a Campos function and
 * appends to one text: title, event, period and form of taxation, then one of two bodies. Forms 6
 * and 7 take the body with the entity type, other forms the one with the qualification. Code names
 * come from lookups, while yes/no answers go through three helpers that treat empty and unexpected
 * values differently, so one cannot stand in for another.
 */
#include "Assinatura_Declaracao.h"
#include "Assinatura_Declaracao_Campos.h"

#include "foundation/CarregaDados.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"

#include <QSqlRecord>

namespace Assinatura_Declaracao {

namespace {

const QString Quebra = QStringLiteral("\r\n");
const QString Cinco_Brancos = QStringLiteral("     ");

// "SIM" for the value 1, "NÃO" for 0 (an empty answer counts as 0), nothing
// for another value.
QString Sim_Nao_Valor(const QString &resposta)
{
    // The answer is compared as a number, so "01" also gives "SIM". A "2" or a letter gives an
    // empty text, which leaves the caption without a value.
    const QString texto = resposta.trimmed();
    if (texto.isEmpty())
        return QStringLiteral("NÃO");
    bool numero = false;
    const int valor = texto.toInt(&numero);
    if (numero && valor == 1)
        return QStringLiteral("SIM");
    if (numero && valor == 0)
        return QStringLiteral("NÃO");
    return QString();
}

// "SIM" for the answer "1", "NÃO" for any other.
QString Sim_Nao_Marca(const QString &resposta)
{
    // The comparison is by exact text, with no trimming here; marca passes values already trimmed.
    // An empty answer gives "NÃO".
    return resposta == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

QString Sim_Nao_Aliquota(const QString &resposta)
{
    // Here "2" is the negative answer. A "0" or an empty value gives nothing, unlike in the other
    // two helpers.
    if (resposta == u"1")
        return QStringLiteral("SIM");
    if (resposta == u"2")
        return QStringLiteral("NÃO");
    return QString();
}

bool Em(const QString &valor, std::initializer_list<const char16_t *> valores)
{
    // Codes are matched as whole texts, so "6" does not match "06".
    for (const char16_t *v : valores)
        if (valor == QStringView(v))
            return true;
    return false;
}

QString Ano(const QString &situacao)
{
    // Situation "1", the one for which evento prints an event, takes the exercise year; any other
    // value, the empty one included, takes the calendar year.
    return situacao == u"1" ? VarPublica::Ano_Exercicio.trimmed() : VarPublica::Ano_Calendario.trimmed();
}

// The answer lines of items 6.9 and 5.15/5.17 share captions: each is followed
// by the flag of its column and a line break.
struct Linha_Marca
{
    // Held as UTF-8 bytes and converted with fromUtf8 when written; a Latin-1 conversion would
    // spoil the accents.
    const char *legenda;
    const char *coluna;
};

// Written by both bodies in the order given here, so a line added to this table appears for every
// form of taxation.
const Linha_Marca Linhas_Informacoes_Economicas[] = {
    {"Rendimentos Recebidos do Exterior ou de Não Residentes:  ", "In_Rendimentos_Exterior_NResidentes"},
    {"Pagamentos ao Exterior ou a Não Residentes:  ", "In_Pagamentos_Exterior_NResidentes"},
    {"Comércio Eletrônico e Tecnologia da Informação:  ", "In_Comercio_Eletronico"},
    {"Royalties Recebidos do Brasil e do Exterior:  ", "In_Royalties_Recebidos"},
    {"Royalties Pagos a Beneficiários do Brasil e do Exterior:  ", "In_Royalties_Pagos"},
    {"Rend. Rel. Serviços, Juros e Dividendos Receb. Brasil e do Exterior:  ", "In_Rendimentos_Brasil_Exterior"},
    {"Pag. ou Rem. Serviços, Juros e Dividendos Benef. Brasil e do Exterior:  ", "In_Pagamentos_Brasil_Exterior"},
};

// Written by comum alone, so these lines do not appear for forms 6 and 7.
const Linha_Marca Linhas_Incentivos[] = {
    {"Inovação Tecnológica e Desenvolvimento Tecnológico:  ", "In_Inovacao_Tecnologica"},
    {"Capacitação de Informática e Inclusão Digital:  ", "In_Capacitacao_Informatica"},
    {"PJ Habilitada no Repes, Recap, Padis, PATVD, Reidi, Repenec, Recompe, Retaero, Recine, Recopa e Cinema "
     "Perto de Você:  ",
     "In_Repes_Recap"},
    {"Pólo Industrial de Manaus e Amazônia Ocidental:  ", "In_Polo_Manaus"},
};

const QString Legenda_Coligadas = QStringLiteral("Participação Permanente em Coligadas ou Controladas:  ");
const QString Legenda_Consorcios = QStringLiteral("Participações em Consórcios de Empresas:  ");
const QString Legenda_Aliquota = QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%: ");

// Builds one description and is used once: monta appends to texto without clearing it, so a second
// call would return the text twice over.
class Descricao
{
public:
    Descricao(const Campos &campos, bool nova) : c(campos), nova(nova) {}

    QString monta()
    {
        // The calls append in the order in which the lines are read, so their order is the layout
        // of the summary.
        titulo();
        evento();
        periodo();
        texto += RetornaDados::Obtem_Descricao(QStringLiteral("CB_FORMA_TRIBUTACAO"), QStringLiteral("In_Tributacao"),
                                               forma(), QStringLiteral("No_Tributacao"))
            + Quebra;
        if (Em(forma(), {u"6", u"7"}))
            imuneIsenta();
        else
            comum();
        return texto;
    }

private:
    // Trims the value, which suits codes and dates. The quarter masks are read through c directly,
    // since removing a leading blank would move the quarters after it one place forward.
    QString v(const char *coluna) const { return c(coluna).trimmed(); }
    QString forma() const { return v("In_Forma_Tributacao"); }
    QString data(const char *coluna) const { return Mascara::formata(v(coluna), Mascara::Padrao_Data); }

    // An item of the questionnaire as the printed answer lines give it. For
    // forms 6 and 7 the entity type stands in place of the qualification.
    QString item(const char *numero, const char *coluna, const QString &segunda = QString()) const
    {
        // Makes the same choice between forms as monta, so that the lookup gets the code that
        // belongs to the body being written.
        const QString qualificacao =
            Em(forma(), {u"6", u"7"}) ? v("In_Tipo_Entidade_Imunes_Isentas") : v("In_Qualificacao_PJ");
        return RetornaDados::Monta_Texto_Caracteristica(forma(), qualificacao, QString::fromLatin1(numero), v(coluna),
                                                        segunda);
    }

    void marca(const QString &legenda, const char *coluna) { texto += legenda + Sim_Nao_Marca(v(coluna)) + Quebra; }

    void titulo()
    {
        texto += QStringLiteral("Refis: ") + Sim_Nao_Valor(v("In_Refis")) + Cinco_Brancos + QStringLiteral("Paes: ")
            + Sim_Nao_Valor(v("In_Paes")) + Cinco_Brancos + QStringLiteral("Retificadora: ")
            + Sim_Nao_Valor(v("In_Retificadora"));
        // The receipt number is shown only for a rectifying declaration, even if the column holds
        // a value. Its mask has twelve places: 123456789012 becomes 12.34.56.78.90-12.
        if (v("In_Retificadora") == u"1")
            texto += QStringLiteral("  Nº ") + Mascara::formata(v("Nu_RecDecRetificada"), u"@@.@@.@@.@@.@@-@@");
        texto += Quebra;
    }

    void evento()
    {
        // Without an event the line is still ended below, which leaves an empty line in its place.
        // The spacing before the date differs by one blank between the new and the stored
        // declaration.
        if (v("In_Situacao_Declaracao") == u"1")
            texto += QStringLiteral("Evento: ") + CarregaDados::Obtem_Nome_Evento(v("In_Evento"))
                + (nova ? QStringLiteral("       Data do Evento: ") : QStringLiteral("        Data do Evento: "))
                + data("Da_Evento");
        texto += Quebra;
    }

    void periodo()
    {
        // The stored dates have four characters, day and month, and both take this one year. The
        // mask ends with a slash for it: 0101 with the year 2010 gives 01/01/2010.
        const QString ano = Ano(v("In_Situacao_Declaracao"));
        texto += QStringLiteral("Período:  ") + Mascara::formata(v("Da_Periodo_Inicial"), u"@@/@@/") + ano
            + QStringLiteral(" a ") + Mascara::formata(v("Da_Periodo_Final"), u"@@/@@/") + ano + Quebra;
    }

    void comum()
    {
        const QString f = forma();
        texto += RetornaDados::Obtem_Descricao(QStringLiteral("CB_Qualificacao"), QStringLiteral("In_Qualificacao"),
                                               v("In_Qualificacao_PJ"), QStringLiteral("No_Qualificacao"))
            + Quebra;
        // No line break follows, so the date of inclusion, when there is one, continues on this
        // same line.
        texto += Legenda_Aliquota + Sim_Nao_Aliquota(v("In_PJ_Sujeita_Aliquota_CSLL_15"));
        // An empty or non-numeric answer converts to 0 and adds nothing.
        if (v("In_Desenquadramento").toInt() == 1)
            texto += QStringLiteral("Inclusão no Simples Nacional em : ") + data("Da_Desenquadramento");
        // The break comes before the quarters here, and the one after this block ends whichever
        // line is open. With form "5" the rate and the quarters thus take separate lines, while
        // with form "1" the rate line is simply closed.
        if (Em(f, {u"4", u"5"}))
            texto += Quebra + Formularios::Monta_Texto_Trimestres_Arbitramento(c("In_Trimestres_Arbitramento"));
        texto += Quebra;
        // The other forms that reach this body, 2, 3, 5, 8 and 9, get no such line; for a new
        // declaration Ajusta_Forma_Apuracao sets their assessment to "2". A code other than "1" or
        // "2" leaves the caption without a value.
        if (Em(f, {u"1", u"4"})) {
            const QString apuracao = v("In_Forma_Apuracao");
            texto += QStringLiteral("Apuração do IRPJ e da CSLL: ")
                + (apuracao == u"1" ? QStringLiteral("Anual") : apuracao == u"2" ? QStringLiteral("Trimestral") : QString())
                + Quebra;
        }
        // Only forms 8 and 9 list the quarters of assessment. The mask is passed untrimmed, as for
        // the arbitrated quarters above.
        if (Em(f, {u"8", u"9"}))
            texto += Formularios::Monta_Texto_Apuracao_Trimestres(c("In_Trimestres_Apuracao_IR_CSLL")) + Quebra;
        texto += item("5", "In_Fundos_Clubes") + Quebra;
        marca(Legenda_Consorcios, "In_Participacoes_Consorcios");
        texto += QStringLiteral("Operações com o Exterior: ") + Sim_Nao_Valor(v("In_Oper_Exterior")) + Quebra;
        texto += QStringLiteral("      Op. com P.Vinculada/P.Interposta/País com Trib. Favorecida: ")
            + Sim_Nao_Valor(v("In_Oper_Exterior_Pessoa")) + Quebra;
        // Items 4 and 8 also pass the Refis answer as their second value; the other items leave it
        // empty.
        texto += item("4", "In_Lucro_Exterior", v("In_Refis")) + Quebra;
        texto += item("8", "In_Isencao_Reducao", v("In_Refis")) + Quebra;
        // Two items share a line, kept apart by five blanks, and one break ends both.
        texto += item("3", "In_Lucro_Exploracao") + Cinco_Brancos + item("2", "In_Doacoes_Eleitorais") + Quebra;
        texto += item("9", "In_AtivRural") + Cinco_Brancos + item("10", "In_FinorFinamFunres") + Quebra;
        texto += (v("In_IPI") == u"1" ? QStringLiteral("Ap. e Inf. de IPI no período: SIM     ")
                                      : QStringLiteral("Ap. e Inf. de IPI no período: NÃO     "))
            + item("7", "In_Ativo_Exterior") + Quebra;
        marca(Legenda_Coligadas, "In_Participacao_Coligadas");
        // The two exporter lines depend on qualification "1"; for any other the answers are left
        // out even when they are filled in.
        if (v("In_Qualificacao_PJ") == u"1") {
            marca(QStringLiteral("PJ Comercial Exportadora:  "), "In_Pj_Com_Exportadora");
            marca(QStringLiteral("PJ Efetuou Vendas a Emp. Comerc. Export. c/ Fim Específico de Export.:  "),
                  "In_Efetuou_Vendas_Exportadora");
        }
        for (const Linha_Marca &l : Linhas_Informacoes_Economicas)
            marca(QString::fromUtf8(l.legenda), l.coluna);
        for (const Linha_Marca &l : Linhas_Incentivos)
            marca(QString::fromUtf8(l.legenda), l.coluna);
        texto += QStringLiteral("Zonas de Proc. de Export.:  ") + Sim_Nao_Marca(v("In_ZPE")) + Cinco_Brancos
            + QStringLiteral("Áreas de Livre Comércio:  ") + Sim_Nao_Marca(v("In_ALC")) + Quebra;
    }

    void imuneIsenta()
    {
        const QString tipo = v("In_Tipo_Entidade_Imunes_Isentas");
        const QString apuracao = v("In_Forma_Apuracao");
        // Each form has entity types of its own: a code is read among its form's,
        // so that a code the form does not admit names no type of the other form.
        texto += QStringLiteral("Tipo Entidade: ")
            + RetornaDados::Obtem_Descricao(QStringLiteral("CB_TIPO_ENTIDADE_IMUNES_ISENTAS"),
                                            {{QStringLiteral("In_Forma_Tributacao"), forma()},
                                             {QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas"), tipo}},
                                            QStringLiteral("No_Tipo_Entidade_Imunes_Isentas"))
            + Quebra;
        // Code "3" has a name only in this body; an unknown code leaves the caption alone on its
        // line.
        texto += QStringLiteral("Apuração da CSLL: ")
            + (apuracao == u"1"   ? QStringLiteral("Anual")
               : apuracao == u"2" ? QStringLiteral("Trimestral")
               : apuracao == u"3" ? QStringLiteral("Desobrigada")
                                  : QString())
            + Quebra;
        texto += QStringLiteral(" Desenquadramento: ") + Sim_Nao_Valor(v("In_Desenquadramento"));
        if (v("In_Desenquadramento") == u"1")
            texto += QStringLiteral("   Data do Desenquadramento:  ") + data("Da_Desenquadramento");
        // The first break ends the line and the second leaves an empty one after it.
        texto += Quebra + Quebra;
        // With assessment "3" the rate line is left out altogether; any other code prints it, an
        // empty one included.
        if (apuracao != u"3")
            texto += Legenda_Aliquota + Sim_Nao_Aliquota(v("In_PJ_Sujeita_Aliquota_CSLL_15")) + Quebra;
        // The entity type has two characters, so the leading zero is part of the code: "06" prints
        // the item and "6" would not.
        if (Em(tipo, {u"06", u"11", u"12"}))
            texto += item("5", "In_Fundos_Clubes") + Quebra;
        marca(Legenda_Consorcios, "In_Participacoes_Consorcios");
        texto += (v("In_IPI") == u"1" ? QStringLiteral("Ap. e Inf. de IPI no período: SIM")
                                      : QStringLiteral("Ap. e Inf. de IPI no período: NÃO"))
            + Quebra;
        texto += item("7", "In_Ativo_Exterior") + Quebra;
        marca(Legenda_Coligadas, "In_Participacao_Coligadas");
        // The economic answers close this body; neither the incentive lines nor the export zones
        // follow.
        for (const Linha_Marca &l : Linhas_Informacoes_Economicas)
            marca(QString::fromUtf8(l.legenda), l.coluna);
    }

    // A reference and not a copy: the Campos function has to live until monta returns.
    const Campos &c;
    // Changes nothing but the spacing in the event line.
    const bool nova;
    QString texto;
};

}

void Descreve_Nova_Declaracao(const tpNovaDeclaracao &registro)
{
    const Campos campos = Campos_Nova(registro);
    // The record is described as it stands, so its form of assessment must be adjusted beforehand,
    // as Compara does through the signature. If a lookup raises an error, entries 0 and 6 keep
    // their former texts, because each is assigned after its text is complete.
    VarPublica::Dados_Resumo[0] = Descricao(campos, true).monta();
    VarPublica::Dados_Resumo[6] = Mascara::formata(registro.Nu_CNPJ.trimmed(), Mascara::Padrao_CNPJ)
        + QStringLiteral("          Ano-calendário ") + Ano(registro.In_Situacao_Declaracao.trimmed());
}

void Descreve_Declaracao_Existente(const QSqlRecord &linha)
{
    // The temporary Campos function lasts until the end of this statement, which covers the call
    // to monta; keeping the Descricao in a variable would leave it with a dead reference.
    VarPublica::Dados_Resumo[1] = Descricao(Campos_Existente(linha), false).monta();
}

}
