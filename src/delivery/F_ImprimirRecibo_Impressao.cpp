// The printed receipt: one page in five blocks, laid out from what the
// receipt reader loaded, then the late-filing fine notice when the receipt
// carries a fine. A document is sent only when it was laid out whole.
#include "F_ImprimirRecibo.h"
#include "F_ImprimirRecibo_Impressao.h"

#include "F_GravarDeclaracao_Leiaute.h"

#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/Impressao.h"
#include "printing/Relatorios_Impressao.h"

#include <QCoreApplication>

namespace F_ImprimirRecibo {

using namespace Impressao_Recibo_Comum;

namespace Impressao_Recibo_Comum {

// Hands out the surface's one printer by reference, so a font, column or height set through one
// helper stays in force for the next helper and the next block.
PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

// Every nonzero value counts as cancelled. That includes the -1 which Imprime_Recibo_E_Notificacao
// stores after a failure.
bool Cancelada()
{
    return VarPublica::Impressao_Cancelada != 0;
}

// Where a click on Cancelar of the report window comes through.
void Cede()
{
    // Pending window events run inside this call, so the cancel flag may differ afterwards. Code
    // that must stop on a cancel has to test Cancelada() after calling Cede(), not before.
    QCoreApplication::processEvents();
}

void Fonte(double tamanho, bool negrito)
{
    Impressora().setFontSize(tamanho);
    Impressora().setBold(negrito);
}

// Shifts the height relative to the current one and leaves the column alone; Desce also returns to
// the margin.
void Move(double linhas)
{
    Impressora().setY(Impressora().y() + linhas);
}

void Na_Margem(const QString &texto)
{
    Impressora().setX(Margem);
    Impressora().print(texto);
}

// Keeps the line open, so a following Direita or print continues on the same height. Na_Margem
// ends the line instead.
void Na_Margem_Fica(const QString &texto)
{
    Impressora().setX(Margem);
    Impressora().printOnLine(texto);
}

void Na_Coluna(double coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

// Just "1" reads as SIM. An empty, blank or unexpected answer prints as NÃO.
QString Sim_Nao(const QString &resposta)
{
    return resposta == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// Reads the identification record afresh through its fixed layout on each call, so the name must
// match a field of that layout. Code that needs a value several times keeps it in a local.
QString Campo(const tpReciboLido &recibo, const char *nome)
{
    return F_GravarDeclaracao::Registro_Fixo::Le(F_GravarDeclaracao::tpReciboIdentificacao,
                                                 recibo.Recibo_Identificacao)
        .Campo(nome);
}

// The receipt's situation field picks which year is shown, but both years come from VarPublica.
// They must therefore belong to the declaration in Recibo_Lido when the page is laid out.
QString Ano_Mostrado(const tpReciboLido &recibo)
{
    return Campo(recibo, "In_Situacao_Declaracao") == u"0" ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
}

QString Formata(const QString &texto, QStringView mascara)
{
    return Mascara::formata(texto, mascara);
}

}

namespace {

// The width of this text also places the reception box in Dados_Representante, so a change of
// wording moves the box and what is printed in it.
const QString Titulo_Representante = QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA");

void Marca(const char *rotina)
{
    VarPublica::Rotina_Corrente = QString::fromLatin1(rotina);
}

void Direita(const QString &texto)
{
    Impressao::AjustaDireita(texto);
}

// Down by the offset and back to the left margin.
void Desce(double linhas)
{
    Impressao::PosicaoImpressao(linhas, Margem);
}

// The rule across the page, under the current line.
void Traco()
{
    Impressao::ImprimeLinha(Impressora().y(), 4, 3, 0, 8, 0, 2, 0.1);
}

// The 5 added before halving puts the text 2.5 units right of the true centre: on a width of 100,
// a text 20 wide starts at 42.5 instead of 40.
void Centro(const QString &texto)
{
    Na_Coluna((Impressora().width() - Impressora().textWidth(texto) + 5) / 2, texto);
}

// These two forms take their own path through the page: their own CSLL lines, no Simples Nacional
// line, and several questionnaire answers left out.
bool Forma_6_7(const QString &forma)
{
    return forma == u"6" || forma == u"7";
}

// The answer lines of the questionnaire that every declaration has, by the answer's field.
QString Linha(const tpReciboLido &recibo, const char *legenda, const char *resposta)
{
    return QString::fromUtf8(legenda) + Sim_Nao(Campo(recibo, resposta));
}

// The code is the index into the list, so the order of the names must not change: "3" gives
// "Incorporação/Incorporada". Code 0, text that is not a number and a code above 6 all give an
// empty name.
QString Nome_Evento(const QString &evento)
{
    static const QStringList nomes{QString(),
                                   QStringLiteral("Extinção"),
                                   QStringLiteral("Fusão"),
                                   QStringLiteral("Incorporação/Incorporada"),
                                   QStringLiteral("Incorporação/Incorporadora"),
                                   QStringLiteral("Cisão Total"),
                                   QStringLiteral("Cisão Parcial")};
    bool ok = false;
    const int n = evento.trimmed().toInt(&ok);
    return ok && n >= 0 && n < nomes.size() ? nomes[n] : QString();
}

// The stored limit has no year, so the shown year is appended before the date mask is applied:
// "0101" with "2010" becomes "01012010".
QString Data_Periodo(const QString &limite, const QString &ano)
{
    return Formata(limite.trimmed() + ano, Mascara::Padrao_Data);
}

}

// The second digit is computed over the control value with the first digit already appended, so
// the two steps can't be swapped. Trimming keeps blanks out of that second computation and out of
// the number, whose twelve digits fill the mask used in Dados_Representante.
QString Obtem_Numero_Recibo(const tpReciboLido &recibo)
{
    const QString controle = recibo.Recepcao.Valor_Controle;
    const QString primeiro = Criticas::Calcula_Digito_Modulo11(controle, 11, 9).trimmed();
    const QString segundo = Criticas::Calcula_Digito_Modulo11(controle + primeiro, 12, 9).trimmed();
    return controle + primeiro + segundo;
}

// Prints fixed texts alone, so nothing of the receipt is read here. Each ministry line is left
// open at the margin, and Direita then adds the right-hand text at the same height.
void CABECALHO(const tpReciboLido &)
{
    Marca("(CABECALHO)");
    if (Cancelada())
        return;
    Fonte(11, true);
    Na_Margem_Fica(Impressao::Nome_Ministerio);
    Direita(QStringLiteral("RECIBO DE ENTREGA DA KOVA 2011 -"));
    Na_Margem_Fica(Impressao::Nome_Secretaria);
    Direita(QStringLiteral("VERSÃO 1.0           "));
    Traco();
    Move(0.1);
    Fonte(10, true);
    Centro(QStringLiteral("KOVA 2011"));
    Centro(QStringLiteral("VERSÃO 1.0"));
    Move(0.1);
    Traco();
    Impressora().setBold(false);
    // A cancel clicked here takes effect late: the next three blocks do not test the flag, and the
    // representative's block is the first to stop on it.
    Cede();
}

void Dados_Cadastrais(const tpReciboLido &r)
{
    Marca("(Dados_Cadastrais)");
    // Passing the current bold state back changes the size alone. The block therefore inherits the
    // weight that the title block left, which is normal.
    Fonte(9, Impressora().bold());
    Desce(0.1);
    Fonte(8.5, Impressora().bold());
    const QString ano = Ano_Mostrado(r);
    Impressora().printOnLine(QStringLiteral("CNPJ: ") + Formata(Campo(r, "Nu_CNPJ"), Mascara::Padrao_CNPJ));
    Direita(QStringLiteral("Ano-calendário: ") + ano);
    Move(0.05);
    Na_Margem_Fica(QStringLiteral("Nome Empresarial: "));
    Impressao::Imprime_Texto_Quebrado(70, Campo(r, "No_Nome_Empresarial").trimmed(), 24);

    Move(0.05);
    // The number of the rectified declaration's receipt is printed just for "1", with the same
    // mask that this receipt's own number gets further down the page.
    if (Campo(r, "In_Retificadora") != u"1") {
        Na_Margem(QStringLiteral("Declaração Retificadora:  NÃO"));
    } else {
        Na_Margem(QStringLiteral("Declaração Retificadora:  SIM"));
        Na_Margem(QStringLiteral("Número do Recibo da Declaração Retificada: ")
                  + Formata(Campo(r, "Nu_RecDecRetificada"), u"@@.@@.@@.@@.@@-@@"));
    }
    // The event line needs exactly "1", while Ano_Mostrado tests for "0". Any other value would
    // show VarPublica::Ano_Exercicio and no event.
    if (Campo(r, "In_Situacao_Declaracao") == u"1") {
        Move(0.05);
        Na_Margem_Fica(QStringLiteral("Situação Especial: ") + Nome_Evento(Campo(r, "In_Evento")));
        Direita(QStringLiteral("Data do Evento: ") + Formata(Campo(r, "Da_Evento"), Mascara::Padrao_Data));
    }
    Move(0.05);
    const QString csll15 = Campo(r, "In_PJ_Sujeita_Aliquota_CSLL_15");
    // Without a "1" or "2" the question is left off the page altogether. For "2" an empty answer
    // is passed on, which Sim_Nao turns into NÃO.
    if (csll15 == u"1" || csll15 == u"2")
        Na_Margem(QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%:  ") + Sim_Nao(csll15 == u"1" ? csll15 : QString()));
    // The same two fields, In_Desenquadramento and Da_Desenquadramento, serve two questions. Here
    // they report the entry into Simples Nacional; for forms 6 and 7 Apuracao prints them as the
    // Desenquadramento.
    if (!Forma_6_7(Campo(r, "In_Forma_Tributacao"))) {
        Desce(0.05);
        if (Campo(r, "In_Desenquadramento") != u"1")
            Na_Margem(QStringLiteral("Inclusão no Simples Nacional:  NÃO"));
        else
            Na_Margem(QStringLiteral("Inclusão no Simples Nacional:  SIM") + QString(10, u' ')
                      + QStringLiteral("Data da Inclusão: ")
                      + Formata(Campo(r, "Da_Desenquadramento"), Mascara::Padrao_Data));
    }
    Desce(0.05);
    // The period's end date and "Refis:" would read as one word without the
    // blanks that part Refis from Paes.
    Impressora().printOnLine(QStringLiteral("Período:  ") + Data_Periodo(Campo(r, "Da_Periodo_Inicial"), ano)
                             + QStringLiteral("  a  ") + Data_Periodo(Campo(r, "Da_Periodo_Final"), ano)
                             + QString(10, u' '));
    Impressora().printOnLine(QStringLiteral("Refis:  ") + Sim_Nao(Campo(r, "In_Refis")) + QString(10, u' '));
    // print ends the line that the period and Refis texts kept open.
    Impressora().print(QStringLiteral("Paes:  ") + Sim_Nao(Campo(r, "In_Paes")) + QString(5, u' '));
    Move(0.1);
}

namespace {

// The text starts with the degree sign because the caller puts the quarter's number in front. A
// character outside '1' to '4' gives an empty text, which tells the caller to skip that quarter.
QString Trimestre_Apuracao(QChar c)
{
    switch (c.unicode()) {
    case u'1': return QStringLiteral("° Trimestre: Real-Estimativa");
    case u'2': return QStringLiteral("° Trimestre: Real-Trimestral");
    case u'3': return QStringLiteral("° Trimestre: Presumido");
    case u'4': return QStringLiteral("° Trimestre: Arbitrado");
    default: return {};
    }
}

// Prints by group of tax forms: 6 and 7, then 1 and 4, then 8 and 9. For another form nothing is
// printed and the height stays where it was.
void Apuracao(const tpReciboLido &r, const QString &forma)
{
    const QString apuracao = Campo(r, "In_Forma_Apuracao");
    if (Forma_6_7(forma)) {
        Desce(0.1);
        // An unknown code leaves the value blank after its caption, whereas the branch for forms 1
        // and 4 reads everything but "1" as Trimestral.
        const QString csll = apuracao == u"1"   ? QStringLiteral("Anual")
                             : apuracao == u"2" ? QStringLiteral("Trimestral")
                             : apuracao == u"3" ? QStringLiteral("Desobrigada")
                                                : QString();
        Na_Margem(QStringLiteral("Apuração da CSLL:  ") + csll);
        Desce(0.1);
        QString linha = QStringLiteral("Desenquadramento em ") + Ano_Mostrado(r);
        if (Campo(r, "In_Desenquadramento") != u"1")
            linha += QStringLiteral(":  NÃO");
        else
            linha += QStringLiteral(":  Sim") + QString(10, u' ') + QStringLiteral("Data do Desenquadramento: ")
                     + Formata(Campo(r, "Da_Desenquadramento"), Mascara::Padrao_Data);
        Na_Margem(linha);
    } else if (forma == u"1" || forma == u"4") {
        Desce(0.1);
        Na_Margem(QStringLiteral("Apuração do IRPJ e da CSLL:  ")
                  + (apuracao == u"1" ? QStringLiteral("Anual") : QStringLiteral("Trimestral")));
    } else if (forma == u"8" || forma == u"9") {
        Desce(0.1);
        Impressora().printOnLine(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre: "));
        const QString trimestres = Campo(r, "In_Trimestres_Apuracao_IR_CSLL");
        bool algum = false;
        // One character per quarter; a shorter field simply ends the loop early. With "2030" the
        // first quarter prints "1° Trimestre: Real-Trimestral", the third "3° Trimestre:
        // Presumido", and the other two are skipped.
        for (int t = 0; t < 4 && t < trimestres.size(); ++t) {
            const QString texto = Trimestre_Apuracao(trimestres[t]);
            if (texto.isEmpty())
                continue;
            // The caption's line is still open, so the first quarter found prints beside it and
            // later ones fall below in the same column.
            Na_Coluna(47, QString::number(t + 1) + texto);
            algum = true;
        }
        if (!algum)
            Impressora().print(QString());   // the caption's line ends all the same
    }
}

}

// Works down the page from the height that Dados_Cadastrais left, drawing a rule between groups of
// answers. The tax form and the qualification decide which questions appear, so the block's length
// varies from receipt to receipt.
void Dados_Declaracao_Recibo(const tpReciboLido &r)
{
    Marca("(Dados_Declaracao_Recibo)");
    Fonte(9, true);
    Desce(0.1);
    Traco();
    Impressora().setBold(false);
    Desce(0.1);
    const QString forma = Campo(r, "In_Forma_Tributacao");
    const QString qualificacao = Campo(r, "In_Qualificacao_PJ");
    const QString tipoEntidade = Campo(r, "In_Tipo_Entidade_Imunes_Isentas");
    Na_Margem(QStringLiteral("Forma de Tributação do Lucro:  ") + RetornaDados::Obtem_Nome_Forma_Tributacao(forma, 1));
    // Names this block again after the lookup, so a later failure is reported under it whatever
    // routine name the lookup left behind.
    Marca("(Dados_Declaracao_Recibo)");
    Desce(0.1);
    const QString textoQualificacao = RetornaDados::Converte_Qualificacao_Entidade(forma, qualificacao, tipoEntidade, 0);
    Marca("(Dados_Declaracao_Recibo)");
    // This qualification's text is split after 84 characters, with the rest on a second line at
    // column 37. A text of 84 characters or fewer still takes that second line, with nothing on
    // it.
    if (qualificacao == u"3") {
        Na_Margem(textoQualificacao.left(84));
        Na_Coluna(37, textoQualificacao.mid(84));
    } else {
        Na_Margem(textoQualificacao);
    }
    if (forma == u"4" || forma == u"5") {
        Desce(0.1);
        Na_Margem(Formularios::Monta_Texto_Trimestres_Arbitramento(Campo(r, "In_Trimestres_Arbitramento")));
    }
    Apuracao(r, forma);

    // Asks for the text of one numbered characteristic; an empty result means that it is not
    // printed. The test is for a null code, not an empty one: a call that passes no code falls
    // back on the qualification.
    const auto item = [&](const char *numero, const char *resposta, const QString &segunda = QString(),
                          const QString &codigo = QString()) {
        return RetornaDados::Monta_Texto_Caracteristica(forma, codigo.isNull() ? qualificacao : codigo,
                                                        QString::fromLatin1(numero), Campo(r, resposta), segunda);
    };
    // For form 7 the kind of entity takes the place of the qualification as the code looked up.
    const QString fundos = item("5", "In_Fundos_Clubes", QString(), forma == u"7" ? tipoEntidade : QString());
    if (!fundos.isEmpty()) {
        Desce(0.1);
        Traco();
        Desce(0.1);
        Na_Margem(fundos);
        Desce(0.1);
    }
    // Closes the group above in both cases: after the funds line when there is one, otherwise
    // straight after the tax form's lines.
    Traco();
    Desce(0.1);
    Na_Margem(Linha(r, "Participações em Consórcios de Empresas:  ", "In_Participacoes_Consorcios"));
    if (!Forma_6_7(forma)) {
        Desce(0.1);
        Traco();
        const QString exterior = item("1", "In_Oper_Exterior", Campo(r, "In_Oper_Exterior_Pessoa"));
        if (!exterior.isEmpty()) {
            Desce(0.1);
            Na_Margem(exterior);
        }
    }
    Desce(0.1);
    Traco();
    const QString refis = Campo(r, "In_Refis");
    // The array's order is the order on the page, not that of the item numbers. All six texts are
    // fetched before the routine name is set again, so one Marca covers them all.
    const QString itens[] = {item("4", "In_Lucro_Exterior", refis), item("8", "In_Isencao_Reducao", refis),
                             item("3", "In_Lucro_Exploracao"),      item("2", "In_Doacoes_Eleitorais"),
                             item("10", "In_FinorFinamFunres"),     item("9", "In_AtivRural")};
    Marca("(Dados_Declaracao_Recibo)");
    bool algum = false;
    for (const QString &texto : itens) {
        if (texto.isEmpty())
            continue;
        Desce(0.05);
        Na_Margem(texto);
        algum = true;
    }
    // The closing rule is drawn only if an item was printed; otherwise it would follow the rule
    // above the items with nothing between them.
    if (algum) {
        Desce(0.1);
        Traco();
    }
    Desce(0.1);
    Impressora().printOnLine(Linha(r, "Ativos no Exterior:  ", "In_Ativo_Exterior"));
    Direita(Linha(r, "Apuração e Informações de IPI no Período:  ", "In_IPI"));
    Desce(0.1);
    Impressora().printOnLine(
        Linha(r, "Participação Permanente em Coligadas ou Controladas:  ", "In_Participacao_Coligadas"));
    // The line about Coligadas is still open here. Without the exporter question beside it, a
    // single blank is printed to end it.
    if (qualificacao != u"1") {
        Impressora().print(QStringLiteral(" "));
    } else {
        Direita(Linha(r, "PJ Comercial Exportadora:  ", "In_Pj_Com_Exportadora"));
        Desce(0.1);
        Na_Margem(Linha(r, "PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação:  ",
                        "In_Efetuou_Vendas_Exportadora"));
    }
    Desce(0.25);
    Traco();
    Desce(0.15);
    Na_Margem(Linha(r, "Rendimentos Recebidos do Exterior ou de Não Residentes:  ", "In_Rendimentos_Exterior_NResidentes"));
    Desce(0.15);
    Traco();
    Desce(0.15);
    Na_Margem(Linha(r, "Pagamentos ao Exterior ou a Não Residentes:  ", "In_Pagamentos_Exterior_NResidentes"));
    Desce(0.15);
    Traco();
    Desce(0.15);
    Impressora().setBold(true);
    Na_Margem(QStringLiteral("INFORMAÇÕES ECONÔMICAS"));
    Impressora().setBold(false);
    Desce(0.15);
    Traco();

    Desce(0.1);
    Na_Margem(Linha(r, "Comércio Eletrônico e Tecnologia da Informação:  ", "In_Comercio_Eletronico"));
    Desce(0.05);
    Na_Margem(Linha(r, "Royalties Recebidos do Brasil e do Exterior:  ", "In_Royalties_Recebidos"));
    Desce(0.05);
    Na_Margem(Linha(r, "Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior:  ",
                    "In_Rendimentos_Brasil_Exterior"));
    Desce(0.05);
    Na_Margem(Linha(r, "Royalties Pagos a Beneficiários do Brasil e do Exterior:  ", "In_Royalties_Pagos"));
    Desce(0.05);
    // The question is too long for one line, so it is split and the answer goes with its second
    // half. The Repes question below is split in the same way.
    Na_Margem(QStringLiteral("Pagamentos ou Remessas a Título de Serviços, Juros e Dividendos a Beneficiários do Brasil"));
    Desce(0.05);
    Na_Margem(Linha(r, "e do Exterior:  ", "In_Pagamentos_Brasil_Exterior"));
    if (!Forma_6_7(forma)) {
        Desce(0.05);
        Na_Margem(Linha(r, "Inovação Tecnológica e Desenvolvimento Tecnológico:  ", "In_Inovacao_Tecnologica"));
        Desce(0.05);
        Na_Margem(Linha(r, "Capacitação de Informática e Inclusão Digital:  ", "In_Capacitacao_Informatica"));
        Desce(0.05);
        Na_Margem(QStringLiteral("PJ Habilitada no Repes, Recap, Padis, PATVD, Reidi, Repenec,"));
        Impressora().print(
            Linha(r, "           Recompe, Retaero, Recine, Recopa e Cinema Perto de Você:  ", "In_Repes_Recap"));
        Desce(0.05);
        Na_Margem(Linha(r, "Pólo Industrial de Manaus e Amazônia Ocidental:  ", "In_Polo_Manaus"));
        Desce(0.05);
        Na_Margem(Linha(r, "Zonas de Processamento de Exportação:  ", "In_ZPE"));
        Desce(0.05);
        Na_Margem(Linha(r, "Áreas de Livre Comércio:  ", "In_ALC"));
    }
    Desce(0.15);
    Traco();
}

// The declaration of truth has two settings with the same words, differing in the blanks between
// them. Form "3", and forms 6 and 7 when exempt from CSLL, get the compact one. Form "1" gets the
// spaced text with the plain citation, and form "6" with yearly CSLL gets both texts spaced.
void TextoRecibo(const tpReciboLido &r)
{
    Marca("(TextoRecibo)");
    Fonte(9, false);
    Desce(0.15);
    const QString forma = Campo(r, "In_Forma_Tributacao");
    // Code "3" is the one that Apuracao prints as "Desobrigada".
    const bool desobrigada = Forma_6_7(forma) && Campo(r, "In_Forma_Apuracao") == u"3";
    const QString compacta =
        QStringLiteral("As informações prestadas na KOVA - VERSÃO 1.0 correspondem à expressão da verdade");
    const QString espacada =
        QStringLiteral("As  informações   prestadas  na  KOVA - VERSÃO  1.0  correspondem  à  expressão  da  verdade");
    const QString citacao = QStringLiteral("(Decreto-lei n.º 2.124/84, art. 5º e Lei nº 9.779/99, art. 16).");
    const QString citacaoEspacada = QStringLiteral("(Decreto-lei  n.º 2.124/84, art. 5º e  Lei nº 9.779/99, art. 16).");
    if (forma == u"3" || desobrigada) {
        Na_Margem(compacta);
        Desce(0.05);
        Na_Margem(citacao);
    } else {
        Na_Margem(espacada);
        Desce(0.05);
        Na_Margem(Forma_6_7(forma) ? citacaoEspacada : citacao);
    }
    Desce(0.25);
    const QString modelo = r.Multa_Atraso.In_Modelo;
    // A receipt without a fine carries model "0" and skips this paragraph. The same three models
    // make Imprime_Recibo_E_Notificacao print the notice afterwards, so the two tests must agree.
    if (modelo == u"1" || modelo == u"2" || modelo == u"3") {
        Impressora().setBold(true);
        Na_Margem(QStringLiteral(
            "Esta declaração foi  entregue  fora de prazo. Foi emitida a Notificação de Lançamento número"));
        Na_Margem(Formata(Campo(r, "Nu_Identificador"), u"@@.@@.@@.@@.@@.@@-@@")
                  + QStringLiteral(" conforme  previsto  no  art. 23 do  Decreto nº 70.235, de 6 de março de"));
        Na_Margem(QStringLiteral("1972, com redação dada pelo art. 113 da Lei nº 11.196, de 21 de novembro de 2005."));
        Move(0.25);
        Impressora().setBold(false);
    }
    Traco();
}

namespace {

// The three lines of the reception inside the box, by the kind of receipt,
// each with its offset from the box's column.
struct Linha_Caixa
{
    // Counted from the column x of Dados_Representante; a negative value starts left of it, nearer
    // the box's edge.
    double deslocamento;
    QString texto;
};

// The suffix "BIN" selects the batch wording; any other authentication is worded as received by
// Internet. The batch data is cut by position: 8 characters of date, 6 of time, then pieces of 7,
// 3 and 4, which makes 28 characters.
QList<Linha_Caixa> Linhas_Recepcao(const tpRecepcao &p)
{
    if (p.Autenticacao_Recibo.endsWith(u"BIN")) {
        const QString &d = p.Dados_Recepcao_Bin;
        const QString lote = Formata(d.left(8), u"@@@@/@@/@@") + u' ' + Formata(d.mid(8, 6), u"@@:@@:@@") + u' '
                             + d.mid(14, 7) + u' ' + d.mid(21, 3) + u' ' + d.mid(24, 4);
        return {{1, QStringLiteral("Declaração recebida pelo Agente")},
                {4, QStringLiteral("Receptor ") + p.Agente_Recepcao + QStringLiteral(" no lote")},
                {-1, lote}};
    }
    const QString local = p.Local_Recepcao;
    // Without a place name the text is shorter and starts three columns further right.
    return {{local.isEmpty() ? 3.0 : 0.0,
             QStringLiteral("Declaração recebida via Internet") + (local.isEmpty() ? QString() : u' ' + local)},
            {5, QStringLiteral("pelo Agente Receptor VELTRA")}};
}

}

// Prints the representative's data down the page, then fills the area beside and inside the
// reception box out of order, jumping up and down with setY. Those heights are all relative to the
// box's top, so moving the box carries its texts and the notes at its left along.
void Dados_Representante(const tpReciboLido &r)
{
    Marca("(Dados_Representante)");
    PrintSurface::Document &d = Impressora();
    Fonte(9, true);
    Desce(0.1);
    Na_Coluna((d.width() - d.textWidth(Titulo_Representante)) / 2 + 2, Titulo_Representante);
    Desce(0.1);
    Traco();
    d.setBold(false);

    const tpReciboRepresentante &rep = r.Recibo_Representante;
    Desce(0.1);
    d.printOnLine(QStringLiteral("Nome: "));
    Impressao::Imprime_Texto_Quebrado(80, rep.No_Representante.trimmed(), 13);
    Desce(0.05);
    // Pads or cuts each value to an exact width, so the captions after it keep their place: "11"
    // in a width of 4 gets two blanks, and a longer value loses its end.
    const auto largo = [](const QString &campo, int largura) { return campo.leftJustified(largura, u' ', true); };
    d.printOnLine(QStringLiteral("CPF: ") + Formata(rep.Nu_CPF_Representante, Mascara::Padrao_CPF));
    d.print(QStringLiteral("  Telefone: (") + largo(rep.Nu_DDD_Telefone_Representante, 4) + QStringLiteral(") ")
            + largo(rep.Nu_Telefone_Representante, 8) + QStringLiteral("   Ramal: ")
            + largo(rep.Nu_Ramal_Representante, 5) + QStringLiteral("   FAX: (")
            + largo(rep.Nu_DDD_Fax_Representante, 4) + QStringLiteral(") ") + largo(rep.Nu_Fax_Representante, 8));
    Desce(0.05);
    d.printOnLine(QStringLiteral("Correio Eletrônico: "));
    Impressao::Imprime_Texto_Quebrado(70, rep.No_Email_Representante.trimmed(), 25);
    Desce(0.1);
    // Bold must be on before the title is measured for the box's column below, as the title was
    // printed in bold at this same size.
    d.setBold(true);
    Traco();

    // The reception box, at the right of the page.
    const double x = d.width() - d.textWidth(Titulo_Representante) - 3;
    // Reference height for the rest of the page: the box runs from here to 8.6 below, and each
    // setY that follows is counted from it.
    const double topo = d.y() + 1;
    d.setPenWidth(2);
    d.drawBox(x - 1, topo, x - 1 + 37, topo + 8.6);
    Fonte(9, true);
    const tpRecepcao &p = r.Recepcao;
    // Decides whether the box is filled at all: the reception lines now, and the date, time and
    // authentication code further down. Otherwise the box stays empty.
    const bool autenticada = !p.Autenticacao_Recibo.trimmed().isEmpty();
    if (autenticada) {
        // The lines go at 2, 3 and 4 below the top, which leaves 5 and 6 free for the date and the
        // authentication code.
        double altura = topo + 2;
        for (const Linha_Caixa &linha : Linhas_Recepcao(p)) {
            d.setY(altura++);
            Na_Coluna(x + linha.deslocamento, linha.texto);
        }
        d.setY(topo + 5);
    } else {
        // With an empty box the certificate's lines start level with its lower edge instead of
        // beside its middle.
        d.setY(topo + 8.6);
    }
    // Drops the "REC" or "BIN" suffix, which tells the kind of receipt and is not part of the
    // printed code.
    const QString autenticacao = p.Autenticacao_Recibo.left(10);
    Cede();
    // Leaving here skips the new page. Impressao_Recibo then tests the same flag and does not end
    // the document.
    if (Cancelada())
        return;
    const QString numero = Obtem_Numero_Recibo(r);
    const QString ni = p.NI_Certificado.trimmed();
    if (!ni.isEmpty()) {
        Na_Margem(QStringLiteral("Essa declaração foi assinada com o certificado"));
        // The holder's number is stored 14 wide, so its trimmed length tells the kind: 11
        // characters take the CPF mask, any other length the CNPJ mask.
        Na_Margem(QStringLiteral("digital do NI ")
                  + Formata(ni, ni.size() == 11 ? Mascara::Padrao_CPF : Mascara::Padrao_CNPJ));
        d.print(QString());
        d.print(QString());
    }
    Cede();
    if (Cancelada())
        return;
    // Goes back up to print the rectification note at the left of the box, above the certificate's
    // lines.
    d.setY(topo + 1);
    Na_Margem(QStringLiteral("Atenção! Para retificar esta declaração será"));
    Na_Margem(QStringLiteral("         exigido este número de recibo:"));
    Na_Margem(QStringLiteral("         ") + Formata(numero, u"@@.@@.@@.@@.@@-@@"));
    d.setY(topo + 8);
    // The first three characters of the version are masked, so "100" prints as "1.00".
    Na_Margem(QStringLiteral("Versão: ") + Formata(VarPublica::Versao_Aplicativo.left(3), u"@.@@"));
    if (autenticada) {
        d.setY(topo + 5);
        // print ends the date's line, so the authentication code lands on the next one without
        // another setY.
        Na_Coluna(x + 6, QStringLiteral("em ") + Formata(p.Data_Recepcao, Mascara::Padrao_Data) + QStringLiteral(" às ")
                             + Formata(p.Hora_Recepcao, u"@@:@@:@@"));
        Na_Coluna(x + 12.5, autenticacao);
    }
    // Just below the box's lower edge goes the bare control value, without the two check digits
    // that the receipt number adds.
    d.setY(topo + 9);
    Na_Coluna(x + 10, Formata(p.Valor_Controle, u"@@.@@.@@.@@.@@"));
    d.newPage();
}

// Each block starts at the height where the one before it stopped, so the order of the calls is
// the order on the page. Font, weight and column are set first so that nothing carries over from
// an earlier document.
void Monta_Recibo(const tpReciboLido &recibo)
{
    Marca("(Impressao_Recibo)");
    Impressora().setFontSize(10);
    Impressora().setBold(false);
    Impressora().setX(Margem);
    CABECALHO(recibo);
    Dados_Cadastrais(recibo);
    Dados_Declaracao_Recibo(recibo);
    TextoRecibo(recibo);
    Dados_Representante(recibo);
    // The last block left its own name here; what follows, such as sending the document, is
    // reported under the main routine again.
    Marca("(Impressao_Recibo)");
}

// Expects LerRecibo to have filled Recibo_Lido. If the document can't be opened, nothing is laid
// out.
void Impressao_Recibo()
{
    VarPublica::Operacao_Corrente = QStringLiteral("Imprimir Recibo");
    Marca("(Impressao_Recibo)");
    if (!Impressao::Abre_Documento())
        return;
    Monta_Recibo(Recibo_Lido);
    // Last chance for a cancel to arrive before the document is sent.
    Cede();
    if (!Cancelada())
        PrintSurface::endDoc();
}

namespace {

// The receipt, then the notice when the receipt carries a fine. The first
// failure abandons the document being laid out or sent, and is reported once.
void Imprime_Recibo_E_Notificacao()
{
    try {
        Impressao_Recibo();
        const QString modelo = Recibo_Lido.Multa_Atraso.In_Modelo;
        // The notice is a second document, started once the receipt's call has returned and unless
        // the run was cancelled. The test on the three models also guarantees that toInt gets a
        // number.
        if (!Cancelada() && (modelo == u"1" || modelo == u"2" || modelo == u"3"))
            Imprime_Notificacao_Multa(modelo.toInt());
    } catch (RuntimeError::Raised &falha) {
        // Comes before the cancel test, so an unfinished document is dropped even when the user
        // has cancelled and no message follows.
        PrintSurface::killDoc();
        if (Cancelada())
            return;
        // Set before the handler runs, so code that tests Cancelada() from here on already sees
        // the run as stopped.
        VarPublica::Impressao_Cancelada = -1;
        Trata_Erro_Impressao(falha.error);
    }
}

}

void Registra()
{
    Relatorios_Impressao::Registra(2, &Imprime_Recibo_E_Notificacao);
    // Both kinds share one routine because it finds out from Recibo_Lido itself whether a notice
    // must follow the receipt.
    Relatorios_Impressao::Registra(4, &Imprime_Recibo_E_Notificacao);
}

}
