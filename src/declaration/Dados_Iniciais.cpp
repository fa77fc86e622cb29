/*
 * Composes the lines that sum up a declaration's opening answers and decides which lines and
 * frames are shown. Monta_Textos starts from the fixed captions, then appends an answer to a line,
 * replaces its whole text, or clears it when it does not apply. The form of taxation steers most
 * branches; forms 6 and 7 take a path of their own, with other lines, frames and heights.
 * Descriptions come from code tables through RetornaDados, while dates and numbers are laid out by
 * Dispoe.
 */
#include "Dados_Iniciais.h"

#include "foundation/Formularios.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"

#include <QStringList>

namespace Dados_Iniciais {

namespace {

// The fixed caption of each line; the lines composed whole elsewhere have none.
const char *const Legendas[Qtd_Textos] = {
    "Ano-calendário:  ",
    "Situação Especial:  ",
    "Retificadora:  ",
    "Nº do Recibo da KOVA a ser Retificada:  ",
    "Período:  ",
    "Forma de Tributação do Lucro:  ",
    "",
    "Apuração do IRPJ e da CSLL:  ",
    "Desenquadramento:  ",
    "",
    "Apuração e Informações de IPI no Período:  ",
    "Ativos no Exterior:  ",
    "",
    "CNPJ:  ",
    "Data do Evento:  ",
    "",
    "Operações com o Exterior:  ",
    "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida:  ",
    "",
    "",
    "",
    "",
    "Optante pelo Refis:  ",
    "",
    "",
    "",
    "Optante pelo Paes: ",
    "Participação Permanente em Coligadas ou Controladas: ",
    "Comércio Eletrônico e Tecnologia da Informação: ",
    "Royalties Recebidos do Brasil e do Exterior: ",
    "Royalties Pagos a Beneficiários do Brasil e do Exterior: ",
    "Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior: ",
    "Pagamentos ou Remessas a Título de Serviços, Juros e Dividendos a Beneficiários do Brasil e do Exterior: ",
    "Inovação Tecnológica e Desenvolvimento Tecnológico: ",
    "Capacitação de Informática e Inclusão Digital: ",
    "PJ Habilitada no Repes, Recap, Padis, PATVD, Reidi, Repenec, Recompe, Retaero, Recine, Recopa e Cinema Perto "
    "de Você: ",
    "Pólo Industrial de Manaus e Amazônia Ocidental: ",
    "PJ Comercial Exportadora: ",
    "PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação: ",
    "Inclusão no Simples Nacional: ",
    "Zonas de Processamento de Exportação: ",
    "Áreas de Livre Comércio: ",
    "PJ Sujeita à Alíquota da CSLL de 15%: ",
    "Rendimentos Recebidos do Exterior ou de Não Residentes: ",
    "Pagamentos ao Exterior ou a Não Residentes: ",
    "Participações em Consórcios de Empresas: ",
};

// The number at the start of a text, read as a value: blanks
// skipped, digits taken up to the first other character, 0 when there is none.
int Numero(const QString &texto)
{
    // A sign or letter in front ends the scan at once, so "-1" gives 0, while "1x" gives 1.
    int valor = 0;
    bool achou = false;
    for (QChar c : texto.trimmed()) {
        if (!c.isDigit())
            break;
        valor = valor * 10 + c.digitValue();
        achou = true;
    }
    return achou ? valor : 0;
}

QString Sim_Se_1(const QString &resposta)
{
    // Only an exact "1" is a yes; an empty answer, "2" or " 1" all read as no. Sim_Nao differs: it
    // gives no text for "2" and accepts " 1".
    return resposta == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

bool Em(const QString &valor, const char *lista)
{
    // Compares whole words of the blank-separated list, so "1" does not match an entry "11".
    return !valor.isEmpty() && QString::fromLatin1(lista).split(u' ').contains(valor);
}

// The date of a withdrawal (forms 6 and 7) or of the inclusion in the simple
// regime (the other forms): "NÃO " without one, else "SIM", the caption and the date.
QString Texto_Desenquadramento(const tpDeclaracao &d, const char *legendaData)
{
    if (d.In_Desenquadramento != u"1")
        return QStringLiteral("NÃO ");
    // With an empty date Dispoe returns nothing, and the text ends after the date's caption.
    return QStringLiteral("SIM") + QString::fromUtf8(legendaData) + Dispoe(d.Da_Desenquadramento, QStringLiteral("xx/xx/xxxx"));
}

QString Nome_Situacao(const QString &evento)
{
    return RetornaDados::Obtem_Descricao(QStringLiteral("CB_Situacao"), QStringLiteral("In_Situacao"), evento,
                                         QStringLiteral("No_Situacao"));
}

QString Nome_Tributacao(const QString &forma)
{
    return RetornaDados::Obtem_Descricao(QStringLiteral("CB_Forma_Tributacao"), QStringLiteral("In_Tributacao"), forma,
                                         QStringLiteral("No_Tributacao"));
}

}

QString Sim_Nao(const QString &resposta)
{
    // An empty answer counts as 0 and reads as no. Numbers above 1 give an empty text, which
    // leaves the line's caption standing alone.
    switch (Numero(resposta)) {
    case 0:
        return QStringLiteral("NÃO");
    case 1:
        return QStringLiteral("SIM");
    default:
        return QString();
    }
}

QString Dispoe(const QString &valor, const QString &padrao)
{
    QString texto;
    qsizetype proximo = 0;
    for (QChar c : padrao) {
        // Tested before a literal is added, so a short value leaves no separator hanging:
        // "31122013" in "xx/xx/xxxx" gives "31/12/2013", and "3112" gives "31/12". Characters
        // beyond the pattern's places are dropped.
        if (proximo >= valor.size())
            break;
        texto += c == u'x' ? valor[proximo++] : c;
    }
    return texto;
}

Textos Inicia_Textos()
{
    Textos t;
    for (int i = 0; i < Qtd_Textos; ++i)
        t[i] = QString::fromUtf8(Legendas[i]);
    return t;
}

Tela Monta_Textos(const tpDeclaracao &d)
{
    Tela tela;
    tela.Textos = Inicia_Textos();
    // Every line starts visible; the steps below only need to hide those that give way.
    tela.Visivel.fill(true);
    Textos &t = tela.Textos;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    const bool imuneIsenta = forma == u"6" || forma == u"7";
    const bool especial = Numero(d.In_Situacao_Declaracao) == 1;
    // This year also completes the period's limits further down, which carry no year themselves.
    const QString ano = especial ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;

    // Identification and situation.
    t[13] += Dispoe(d.Nu_CNPJ, QStringLiteral("xx.xxx.xxx/xxxx-xx"));
    t[0] += ano;
    if (especial) {
        t[1] += Nome_Situacao(d.In_Evento.trimmed());
        t[14] += Dispoe(d.Da_Evento, QStringLiteral("xx/xx/xxxx"));
    } else {
        t[1].clear();
        t[14].clear();
    }

    // The plain yes/no answers.
    const std::pair<int, QString tpDeclaracao::*> simNao[] = {
        {22, &tpDeclaracao::In_Refis},
        {26, &tpDeclaracao::In_Paes},
        {11, &tpDeclaracao::In_Ativo_Exterior},
        {27, &tpDeclaracao::In_Participacao_Coligadas},
        {28, &tpDeclaracao::In_Comercio_Eletronico},
        {29, &tpDeclaracao::In_Royalties_Recebidos},
        {30, &tpDeclaracao::In_Royalties_Pagos},
        {31, &tpDeclaracao::In_Rendimentos_Brasil_Exterior},
        {32, &tpDeclaracao::In_Pagamentos_Brasil_Exterior},
        {43, &tpDeclaracao::In_Rendimentos_Exterior_NResidentes},
        {44, &tpDeclaracao::In_Pagamentos_Exterior_NResidentes},
        {45, &tpDeclaracao::In_Participacoes_Consorcios},
    };
    // Each pair joins a line to the member holding its answer, so the line must have a fixed
    // caption to append to.
    for (const auto &[linha, campo] : simNao)
        t[linha] += Sim_Nao(d.*campo);

    // Both export lines depend on qualification "1"; for another one even their captions go.
    if (d.In_Qualificacao_PJ == u"1") {
        t[37] += Sim_Nao(d.In_Pj_Com_Exportadora);
        t[38] += Sim_Nao(d.In_Efetuou_Vendas_Exportadora);
    } else {
        t[37].clear();
        t[38].clear();
    }

    t[2] += Sim_Nao(d.In_Retificadora);
    if (d.In_Retificadora == u"1")
        t[3] += Dispoe(d.Nu_RecDecRetificada, QStringLiteral("xx.xx.xx.xx.xx-xx"));
    else
        t[3].clear();

    // The limits are day and month, and the year fills the remaining four places: "0101" with
    // "2013" becomes "01/01/2013".
    t[4] += Dispoe(d.Da_Periodo_Inicial + ano, QStringLiteral("xx/xx/xxxx")) + QStringLiteral("    a    ")
        + Dispoe(d.Da_Periodo_Final + ano, QStringLiteral("xx/xx/xxxx"));
    t[5] += Nome_Tributacao(forma);

    // Line 8, 12 or 23 takes the one place of Frame5.
    auto mostraNoFrame5 = [&tela](int linha) {
        // Runs at most once for a declaration, because its callers test forms 4 or 5, 8 or 9, and
        // 6 or 7. For the other forms the three lines stay marked visible, but their texts are
        // empty.
        tela.Frame5 = true;
        for (int l : {8, 12, 23})
            tela.Visivel[l] = l == linha;
    };
    if (forma == u"4" || forma == u"5") {
        t[12] = Formularios::Monta_Texto_Trimestres_Arbitramento(d.In_Trimestres_Arbitramento);
        mostraNoFrame5(12);
    } else {
        t[12].clear();
    }

    // Assigned, not appended, as this line has no fixed caption.
    t[6] = RetornaDados::Converte_Qualificacao_Entidade(forma, d.In_Qualificacao_PJ, d.In_Tipo_Entidade_Imunes_Isentas, 0);

    if (d.In_Forma_Apuracao != u"0" && !Em(forma, "2 3 5 8 9")) {
        // The caption has to be replaced before the assessment is appended, or the assignment
        // would erase it.
        if (imuneIsenta)
            t[7] = QStringLiteral("Apuração da CSLL:  ");
        const QString apuracao = d.In_Forma_Apuracao.trimmed();
        if (apuracao == u"1")
            t[7] += QStringLiteral("Anual");
        else if (apuracao == u"2")
            t[7] += QStringLiteral("Trimestral");
        else if (apuracao == u"3")
            t[7] += QStringLiteral("Desobrigada");
    } else {
        t[7].clear();
    }

    if (forma == u"8" || forma == u"9") {
        t[23] = Formularios::Monta_Texto_Apuracao_Trimestres(d.In_Trimestres_Apuracao_IR_CSLL);
        mostraNoFrame5(23);
    } else {
        t[23].clear();
    }

    // This answer uses "1" and "2" for yes and no, so Sim_Nao would not do: it would leave "2"
    // blank and turn an empty answer into a no.
    const QString aliquota15 = d.In_PJ_Sujeita_Aliquota_CSLL_15.trimmed();
    const QString textoAliquota15 = aliquota15 == u"1" ? QStringLiteral("SIM")
        : aliquota15 == u"2"                         ? QStringLiteral("NÃO")
                                                     : QString();
    if (imuneIsenta) {
        t[8] += Texto_Desenquadramento(d, "              Data do Desenquadramento:  ");
        mostraNoFrame5(8);
        for (int l = 33; l <= 41; ++l) {
            t[l].clear();
            tela.Visivel[l] = false;
        }
        const bool comApuracao = d.In_Forma_Apuracao == u"1" || d.In_Forma_Apuracao == u"2";
        if (comApuracao)
            t[42] += textoAliquota15;
        else
            t[42].clear();
        tela.Visivel[42] = comApuracao;
        tela.Frame9 = comApuracao;
        tela.Alturas = {1400, 5220, 5900, 7400};
    } else {
        t[42] += textoAliquota15;
        t[39] += Texto_Desenquadramento(d, "        Data da Inclusão: ");
        const std::pair<int, QString tpDeclaracao::*> incentivos[] = {
            {33, &tpDeclaracao::In_Inovacao_Tecnologica}, {34, &tpDeclaracao::In_Capacitacao_Informatica},
            {35, &tpDeclaracao::In_Repes_Recap},          {36, &tpDeclaracao::In_Polo_Manaus},
            {40, &tpDeclaracao::In_ZPE},                  {41, &tpDeclaracao::In_ALC},
        };
        for (const auto &[linha, campo] : incentivos)
            t[linha] += Sim_Nao(d.*campo);
        t[8].clear();
        tela.Alturas = {2085, 5685, 6630, 7725};
    }

    if (imuneIsenta) {
        tela.Frame2 = false;
        tela.Frame3 = false;
        tela.Frame4 = true;
        const QString tipo = d.In_Tipo_Entidade_Imunes_Isentas.trimmed();
        // Only entity types 06, 11 and 12 have this line; the type takes the place that the
        // qualification has in the other branch.
        t[21] = Em(tipo, "06 11 12")
            ? RetornaDados::Monta_Texto_Caracteristica(forma, tipo, QStringLiteral("5"), d.In_Fundos_Clubes)
            : QString();
    } else {
        const QString &q = d.In_Qualificacao_PJ;
        // Form and qualification are the same for every call, so a call gives just the item number
        // and its answers; items 4 and 8 also pass the Refis answer.
        auto caracteristica = [&](const char *item, const QString &resposta, const QString &segunda = QString()) {
            return RetornaDados::Monta_Texto_Caracteristica(forma, q, QString::fromLatin1(item), resposta, segunda);
        };
        t[21] = caracteristica("5", d.In_Fundos_Clubes);
        t[16] += Sim_Se_1(d.In_Oper_Exterior);
        // The question about related persons only follows a yes to foreign operations; otherwise
        // the whole line goes.
        if (d.In_Oper_Exterior == u"1")
            t[17] += Sim_Se_1(d.In_Oper_Exterior_Pessoa);
        else
            t[17].clear();
        t[20] = caracteristica("4", d.In_Lucro_Exterior, d.In_Refis);
        t[25] = caracteristica("8", d.In_Isencao_Reducao, d.In_Refis);
        t[18] = caracteristica("2", d.In_Doacoes_Eleitorais);
        t[19] = caracteristica("3", d.In_Lucro_Exploracao);
        t[9] = caracteristica("9", d.In_AtivRural);
        t[24] = caracteristica("10", d.In_FinorFinamFunres);
        tela.Frame2 = tela.Frame3 = tela.Frame4 = true;
        const QString respostas = t[20] + t[25] + t[18] + t[19] + t[9] + t[24];
        if (respostas.trimmed().isEmpty())
            tela.Frame3 = false;
    }

    // Common to both paths, and never blank: whatever is not "1" reads as no.
    t[10] += Sim_Se_1(d.In_IPI);
    return tela;
}

}
