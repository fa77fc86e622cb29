// The printers of the registration sheets: 01 (initial data, with the cover
// on a folder run), 02 (company registration, on the same page) and 03 (the
// representative and the person responsible), each a list of labelled lines
// from one row.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "Impressao_Registros.h"
#include "foundation/Cadeia.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "sheets/model/Config_Fichas.h"

namespace F_ImprimirDeclaracao {

namespace {

using namespace Impressao_Registros;

// The masks have 8, 7 and 12 places. The 7 of the CNAE mask match the left(7) taken from the
// activity code in Dados_Cadastrais.
constexpr QStringView Padrao_CEP = u"@@@@@-@@@";
constexpr QStringView Padrao_CNAE = u"@@.@@-@/@@";
constexpr QStringView Padrao_Recibo = u"@@.@@.@@.@@.@@-@@";

// A field of the declaration's DECLARACAO row.
QString Declaracao(const char *campo)
{
    // Reads the row the cursor of Registro_Declaracao stands on. Past the end Campo gives an
    // invalid value, not an error, so the labels still print.
    return Texto(Registro_Declaracao.Campo(QLatin1String(campo)));
}

// Used for values that are compared with codes, masked or looked up: a padded "1 " would not equal
// "1". Free text such as names and addresses is printed through Declaracao, untrimmed.
QString Declaracao_Aparado(const char *campo)
{
    return Cadeia::Apara(Declaracao(campo));
}

// A field of the sheet's row (sheet 03).
QString Ficha(const char *campo)
{
    // The functions of sheet 03 do not call Abre_Registros_Ficha themselves: they read
    // Registros_Ficha where its cursor stands, so the caller has to open it first.
    return Texto(Registros_Ficha.Campo(QLatin1String(campo)));
}

// Takes the answer itself. Just "1" is a yes; "0", "2" and an empty field all print NÃO, so a
// question left unanswered looks like a no.
QString Sim_Nao(const QString &resposta)
{
    return Cadeia::Apara(resposta) == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// Takes a column name, not an answer. A plain string literal picks this overload and a QString
// picks the one above, so a literal "1" passed here would be looked up as a column.
QString Sim_Nao(const char *campo)
{
    return Sim_Nao(Declaracao(campo));
}

// The list holds codes separated by single blanks and a whole code must match: with "1 4 8 9", "4"
// is found and "14" is not. An empty value is never in the list.
bool Uma_De(const QString &valor, QStringView lista)
{
    return !valor.isEmpty() && lista.split(u' ').contains(QStringView(valor));
}

// The year the declaration's dates belong to.
QString Ano()
{
    // Any status but "1", an empty one included, counts as a normal declaration and gives the
    // calendar year.
    return Declaracao_Aparado("In_Situacao_Declaracao") == u"1" ? VarPublica::Ano_Exercicio
                                                               : VarPublica::Ano_Calendario;
}

QString Data(const QString &texto)
{
    return Mascara::formata(texto, Mascara::Padrao_Data);
}

// The code is the index into the list, so the order of the names is the mapping: "3" gives
// "Incorporação/Incorporada". Code "0", text that is not a number, negatives and anything from 8
// up give an empty name.
QString Nome_Evento(const QString &codigo)
{
    static const QStringList nomes = {QString(),
                                      QStringLiteral("Extinção"),
                                      QStringLiteral("Fusão"),
                                      QStringLiteral("Incorporação/Incorporada"),
                                      QStringLiteral("Incorporação/Incorporadora"),
                                      QStringLiteral("Cisão Total"),
                                      QStringLiteral("Cisão Parcial"),
                                      QStringLiteral("Desenquadramento")};
    bool numero = false;
    const int n = codigo.toInt(&numero);
    return numero && n >= 0 && n < nomes.size() ? nomes[n] : QString();
}

// As with the events, the code is the index: "4" gives "Lucro Real/Arbitrado". The same codes
// steer the rest of sheet 01 through Uma_De, where "6 7" means the immune and exempt entities, so
// the list cannot be reordered without changing those tests.
QString Nome_Forma_Tributacao(const QString &forma)
{
    static const QStringList nomes = {QString(),
                                      QStringLiteral("Lucro Real"),
                                      QStringLiteral("Lucro Presumido"),
                                      QStringLiteral("Lucro Arbitrado"),
                                      QStringLiteral("Lucro Real/Arbitrado"),
                                      QStringLiteral("Lucro Presumido/Arbitrado"),
                                      QStringLiteral("Imune do IRPJ"),
                                      QStringLiteral("Isenta do IRPJ"),
                                      QStringLiteral("Lucro Presumido/Real"),
                                      QStringLiteral("Lucro Presumido/Real/Arbitrado")};
    bool numero = false;
    const int n = forma.toInt(&numero);
    return numero && n > 0 && n < nomes.size() ? nomes[n] : QString();
}

// An unknown code gives an empty name and leaves the label without a value. The line for forms 1
// and 4 in Dados_Iniciais does not use this function: there everything but "1" prints as
// Trimestral.
QString Nome_Apuracao_CSLL(const QString &apuracao)
{
    if (apuracao == u"1")
        return QStringLiteral("Anual");
    if (apuracao == u"2")
        return QStringLiteral("Trimestral");
    if (apuracao == u"3")
        return QStringLiteral("Desobrigada");
    return QString();
}

QString Trimestre(int q)
{
    return QString::number(q) + QStringLiteral("° Trimestre");
}

// The arbitrated quarters, those marked "1": "1° Trimestre, 2° Trimestre e
// 3° Trimestre".
QString Trimestres_Arbitramento(const QString &mascara)
{
    // Character q of the mask belongs to quarter q: "0101" lists the 2nd and 4th quarters. A mask
    // shorter than four characters is no error, as mid past its end gives an empty string, which
    // is not "1".
    QStringList itens;
    for (int q = 1; q <= 4; ++q)
        if (mascara.mid(q - 1, 1) == u"1")
            itens << Trimestre(q);
    return Cadeia::Enumera(itens);
}

// The form of taxation of a quarter of forms 8 and 9; "" for a quarter left out.
QString Trimestre_Apuracao(int q, const QString &codigo)
{
    if (codigo == u"1")
        return Trimestre(q) + QStringLiteral(" Real-Estimativa");
    if (codigo == u"2")
        return Trimestre(q) + QStringLiteral(" Real-Trimestral");
    if (codigo == u"3")
        return Trimestre(q) + QStringLiteral(" Presumido");
    if (codigo == u"4")
        return Trimestre(q) + QStringLiteral(" Arbitrado");
    return QString();
}

// The line of a label and its value, after a move down.
void Linha(double deslocamento, const QString &texto)
{
    // The move comes before the text because it also brings the position back to column 3; after a
    // right-aligned text or an open line it would otherwise be elsewhere.
    Avanca(deslocamento, 3);
    Texto_Linha(texto);
}

// A label whose value wraps at the width from the column.
void Quebrado(const QString &rotulo, double largura, const QString &texto, int coluna)
{
    // Does not move down or set the starting column: the caller does that with Avanca, so that the
    // label starts at column 3 and the value follows it on the same line.
    Texto_Aberto(rotulo);
    Impressao::Imprime_Texto_Quebrado(largura, texto, coluna);
}

// ---------------------------------------------------------------- sheet 01

void Situacao()
{
    // Every status but "1" ends here as Normal, so the event and its date appear for special
    // declarations alone.
    if (Declaracao_Aparado("In_Situacao_Declaracao") != u"1") {
        Linha(0.15, QStringLiteral("Situação da Declaração:  Normal"));
        return;
    }
    Linha(0.15, QStringLiteral("Situação da Declaração:  Especial"));
    // Event and date share one line: the event's text is left open and the date is then set
    // against the right margin.
    Avanca(0.15, 3);
    Texto_Aberto(QStringLiteral("Evento:  ") + Nome_Evento(Declaracao_Aparado("In_Evento")));
    A_Direita(Brancos(3) + QStringLiteral("Data do Evento:  ") + Data(Declaracao_Aparado("Da_Evento")));
}

void Retificadora()
{
    Avanca(0.15, 3);
    if (Declaracao_Aparado("In_Retificadora") == u"1") {
        Texto_Aberto(QStringLiteral("Retificadora:  SIM"));
        A_Direita(QStringLiteral("Nº do Recibo da KOVA a ser Retificada: ")
                  + Mascara::formata(Declaracao_Aparado("Nu_RecDecRetificada"), Padrao_Recibo));
    } else {
        Texto_Linha(QStringLiteral("Retificadora:  NÃO"));
    }
}

void Periodo()
{
    // The stored dates have no year, so the year from Ano is appended before the mask: "0101" with
    // the year 2014 goes to Data as "01012014". Both ends get the same year. An initial date that
    // is empty, zeros or not a number leaves out the whole line.
    const QString inicio = Declaracao_Aparado("Da_Periodo_Inicial");
    if (inicio.toLongLong() == 0)
        return;
    Linha(0.5, QStringLiteral("Período:  ") + Data(inicio + Ano()) + QStringLiteral("  a  ")
                   + Data(Declaracao_Aparado("Da_Periodo_Final") + Ano()));
}

void Qualificacao(const QString &forma)
{
    const QString linha = RetornaDados::Converte_Qualificacao_Entidade(
        forma, Declaracao_Aparado("In_Qualificacao_PJ"), Declaracao_Aparado("In_Tipo_Entidade_Imunes_Isentas"), 0);
    Avanca(0.15, 3);
    // The longest qualification goes on under its own words.
    if (Declaracao_Aparado("In_Qualificacao_PJ") == u"3" && linha.size() > 94) {
        // The cut is made by count and not at a blank: a line of 100 characters prints 94 and then
        // the last 6 from column 33. It applies to qualification "3" alone; a long line of another
        // qualification is printed in one piece.
        Texto_Linha(linha.left(94));
        Linha_Na_Coluna(33, linha.mid(94));
    } else {
        Texto_Linha(linha);
    }
}

// For forms 6 and 7. In_Desenquadramento and Da_Desenquadramento are printed here as the
// Desenquadramento; for the other forms Dados_Iniciais prints the same two columns as the Inclusão
// no Simples Nacional.
void Imunes_Isentas(const QString &forma)
{
    Linha(0.15, QStringLiteral("Apuração da CSLL:  ") + Nome_Apuracao_CSLL(Declaracao_Aparado("In_Forma_Apuracao")));
    Linha(0.15, RetornaDados::Converte_Qualificacao_Entidade(forma, Declaracao_Aparado("In_Qualificacao_PJ"),
                                                             Declaracao_Aparado("In_Tipo_Entidade_Imunes_Isentas"), 0));
    if (Declaracao_Aparado("In_Desenquadramento") == u"1")
        Linha(0.15, QStringLiteral("Desenquadramento:  SIM") + Brancos(10) + QStringLiteral("Data do Desenquadramento:  ")
                        + Data(Declaracao_Aparado("Da_Desenquadramento")));
    else
        Linha(0.15, QStringLiteral("Desenquadramento:  NÃO"));
}

void Apuracao_Por_Trimestre()
{
    Avanca(0.15, 3);
    Texto_Aberto(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre: "));
    // One character a quarter, in order: "1230" prints Real-Estimativa, Real-Trimestral and
    // Presumido for the first three quarters and skips the fourth. The label was left open, so the
    // first quarter printed stands beside it at column 42 and the later ones below it.
    const QString codigos = Declaracao_Aparado("In_Trimestres_Apuracao_IR_CSLL");
    bool algum = false;
    for (int q = 1; q <= 4; ++q) {
        const QString texto = Trimestre_Apuracao(q, codigos.mid(q - 1, 1));
        if (texto.isEmpty())
            continue;
        Linha_Na_Coluna(42, texto);
        algum = true;
    }
    // With no quarter to print the label's line is still open; this ends it before the next line
    // of the sheet.
    if (!algum)
        Linha_Em_Branco();
}

// The answers of the questionnaire that forms other than 6 and 7 give.
void Caracteristicas(const QString &forma, const QString &qualificacao)
{
    Linha(0.5, QStringLiteral("Administradora de Fundos e Clubes de Investimento:  ") + Sim_Nao("In_Fundos_Clubes"));
    Linha(0.15, QStringLiteral("Participações em Consórcios de Empresas:  ") + Sim_Nao("In_Participacoes_Consorcios"));
    // The third argument selects the text to build and goes together with the answers after it:
    // "1" takes the two answers on operations abroad, while "2", "3" and "9" below take one each.
    // Keep each number with its columns.
    Linha(0.5, RetornaDados::Monta_Texto_Caracteristica(forma, qualificacao, QStringLiteral("1"),
                                                         Declaracao_Aparado("In_Oper_Exterior"),
                                                         Declaracao_Aparado("In_Oper_Exterior_Pessoa")));
    const bool refis = Declaracao_Aparado("In_Refis") == u"1";
    // Forms other than 2 and 5 get the line on holdings abroad whether or not they are in Refis.
    // Forms 2 and 5 get it, with the tax relief line, just when in Refis. Without Refis, form 2
    // gets a blank line and form 5 nothing.
    if (!Uma_De(forma, u"2 5")) {
        Linha(0.5, QStringLiteral("Participações no Exterior:  ") + Sim_Nao("In_Lucro_Exterior"));
    } else if (refis) {
        Linha(0.5, QStringLiteral("Participações no Exterior:  ") + Sim_Nao("In_Lucro_Exterior"));
        Linha(0.15, QStringLiteral("Isenção e Redução do Imposto:  ") + Sim_Nao("In_Isencao_Reducao"));
    } else if (forma == u"2") {
        Linha_Em_Branco();
    }
    Linha(0.15, RetornaDados::Monta_Texto_Caracteristica(forma, qualificacao, QStringLiteral("2"),
                                                          Declaracao_Aparado("In_Doacoes_Eleitorais")));
    // Forms 2, 3 and 5 end here. Of forms 1, 4, 8 and 9, those with a qualification other than "1"
    // get one more line, and those with "1" also get the two on Lucro_Exploracao and AtivRural.
    if (!Uma_De(forma, u"1 4 8 9"))
        return;
    Linha(0.15, QStringLiteral("Finor/Finam/Funres:  ") + Sim_Nao("In_FinorFinamFunres"));
    if (qualificacao != u"1")
        return;
    Linha(0.15, RetornaDados::Monta_Texto_Caracteristica(forma, qualificacao, QStringLiteral("3"),
                                                          Declaracao_Aparado("In_Lucro_Exploracao")));
    Linha(0.15, RetornaDados::Monta_Texto_Caracteristica(forma, qualificacao, QStringLiteral("9"),
                                                          Declaracao_Aparado("In_AtivRural")));
}

void Exportadora(bool imunes, const QString &qualificacao)
{
    // Immune and exempt entities get no text here but still move down, which leaves a wider gap
    // before the next line. Other entities with a qualification other than "1" get neither text
    // nor gap.
    if (imunes) {
        Avanca(0.15, 3);
        return;
    }
    if (qualificacao != u"1")
        return;
    Linha(0.15, QStringLiteral("PJ Comercial Exportadora:  ") + Sim_Nao("In_Pj_Com_Exportadora"));
    Linha(0.15, QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação:  ")
                    + Sim_Nao("In_Efetuou_Vendas_Exportadora"));
}

// Prints sheet 01 from the declaration's row; the order of the calls is the order on the page. The
// form of taxation and the qualification choose the lines, and forms 6 and 7 take their own
// branches and end earlier. The caller has already set the font and the starting position.
void Dados_Iniciais()
{
    const QString forma = Declaracao_Aparado("In_Forma_Tributacao");
    const QString qualificacao = Declaracao_Aparado("In_Qualificacao_PJ");
    const bool imunes = Uma_De(forma, u"6 7");

    Texto_Aberto(QStringLiteral("CNPJ:  ") + Mascara::formata(Declaracao_Aparado("Nu_CNPJ"), Mascara::Padrao_CNPJ));
    A_Direita(QStringLiteral("Optante pelo Refis:  ") + Sim_Nao("In_Refis") + Brancos(15)
              + QStringLiteral("Optante pelo Paes:  ") + Sim_Nao("In_Paes"));
    Situacao();
    Retificadora();
    Linha(0.15, QStringLiteral("Ano-calendário:  ") + Ano());
    Periodo();
    Linha(0.15, QStringLiteral("Forma de Tributação do Lucro:  ") + Nome_Forma_Tributacao(forma));
    if (imunes)
        Imunes_Isentas(forma);
    else
        Qualificacao(forma);
    if (Uma_De(forma, u"1 4"))
        Linha(0.15, QStringLiteral("Apuração do IRPJ e da CSLL:  ")
                        + (Declaracao_Aparado("In_Forma_Apuracao") == u"1" ? QStringLiteral("Anual")
                                                                           : QStringLiteral("Trimestral")));
    // Form 4 prints both this line and the one above, as it combines Lucro Real with Arbitrado;
    // form 5 prints this one alone. Forms 8 and 9 print a list by quarter instead.
    if (Uma_De(forma, u"4 5"))
        Linha(0.5, QStringLiteral("Trimestres de Arbitramento:  ")
                       + Trimestres_Arbitramento(Declaracao_Aparado("In_Trimestres_Arbitramento")));
    if (Uma_De(forma, u"8 9"))
        Apuracao_Por_Trimestre();
    // Unlike the other questions, an unanswered one prints no line rather than NÃO. The value is a
    // QString, so Sim_Nao takes it as the answer: "1" prints SIM and "2" prints NÃO.
    const QString csll15 = Declaracao_Aparado("In_PJ_Sujeita_Aliquota_CSLL_15");
    if (csll15 == u"1" || csll15 == u"2")
        Linha(0.5, QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%:  ") + Sim_Nao(csll15));
    if (!imunes) {
        if (Declaracao_Aparado("In_Desenquadramento") == u"1") {
            Linha(0.15, QStringLiteral("Inclusão no Simples Nacional:  SIM"));
            Linha(0.15, QStringLiteral("Data da Inclusão:  ") + Data(Declaracao_Aparado("Da_Desenquadramento")));
        } else {
            Linha(0.15, QStringLiteral("Inclusão no Simples Nacional:  NÃO"));
        }
        Caracteristicas(forma, qualificacao);
    } else {
        // The move is made even when the entity type is not listed and no text follows; the next
        // line then just stands lower. The types are compared as two-character codes, so "06"
        // matches and "6" does not.
        Avanca(0.15, 3);
        if (Uma_De(Declaracao_Aparado("In_Tipo_Entidade_Imunes_Isentas"), u"06 11 12"))
            Texto_Linha(QStringLiteral("Administradora de Fundos e Clubes de Investimentos:  ") + Sim_Nao("In_Fundos_Clubes"));
        Linha(0.5, QStringLiteral("Participações em Consórcios de Empresas:  ") + Sim_Nao("In_Participacoes_Consorcios"));
    }
    Linha(0.5, QStringLiteral("Apuração e Informações de IPI no Período:  ") + Sim_Nao("In_IPI"));
    Linha(0.15, QStringLiteral("Participação Permanente em Coligadas ou Controladas:  ") + Sim_Nao("In_Participacao_Coligadas"));
    Linha(0.15, QStringLiteral("Ativos no Exterior:  ") + Sim_Nao("In_Ativo_Exterior"));
    Exportadora(imunes, qualificacao);
    Linha(0.15, QStringLiteral("Rendimentos Recebidos do Exterior ou de Não Residentes:  ")
                    + Sim_Nao("In_Rendimentos_Exterior_NResidentes"));
    Linha(0.15, QStringLiteral("Pagamentos ao Exterior ou a Não Residentes:  ") + Sim_Nao("In_Pagamentos_Exterior_NResidentes"));
    Linha(0.5, QStringLiteral("Comércio Eletrônico e Tecnologia da Informação:  ") + Sim_Nao("In_Comercio_Eletronico"));
    Linha(0.15, QStringLiteral("Royalties Recebidos do Brasil e do Exterior:  ") + Sim_Nao("In_Royalties_Recebidos"));
    Linha(0.15, QStringLiteral("Royalties Pagos a Beneficiários do Brasil e do Exterior:  ") + Sim_Nao("In_Royalties_Pagos"));
    Linha(0.15, QStringLiteral("Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior:  ")
                    + Sim_Nao("In_Rendimentos_Brasil_Exterior"));
    // The question is too long for one line, so its answer stands at the end of the second, which
    // is indented by five blanks and follows without an extra move. The Repes question below is
    // set the same way.
    Linha(0.15, QStringLiteral("Pagamentos ou Remessas a Título de Serviços,"));
    Texto_Linha(QStringLiteral("     Juros e Dividendos a Beneficiários do Brasil e do Exterior:  ")
                + Sim_Nao("In_Pagamentos_Brasil_Exterior"));
    // The remaining questions, from innovation to the free trade areas, are printed for forms
    // other than 6 and 7.
    if (imunes)
        return;
    Linha(0.15, QStringLiteral("Inovação Tecnológica e Desenvolvimento Tecnológico:  ") + Sim_Nao("In_Inovacao_Tecnologica"));
    Linha(0.15, QStringLiteral("Capacitação de Informática e Inclusão Digital:  ") + Sim_Nao("In_Capacitacao_Informatica"));
    Linha(0.15, QStringLiteral("PJ Habilitada no Repes, Recap, Padis, PATVD, Reidi,"));
    Texto_Linha(QStringLiteral("     Repenec, Recompe, Retaero, Recine, Recopa e Cinema Perto de Você:  ")
                + Sim_Nao("In_Repes_Recap"));
    Linha(0.15, QStringLiteral("Pólo Industrial de Manaus e Amazônia Ocidental:  ") + Sim_Nao("In_Polo_Manaus"));
    Linha(0.15, QStringLiteral("Zonas de Processamento de Exportação:  ") + Sim_Nao("In_ZPE"));
    Linha(0.15, QStringLiteral("Áreas de Livre Comércio:  ") + Sim_Nao("In_ALC"));
}

// ---------------------------------------------------------------- sheet 02

// A code's name in its code table; "" when no row has it.
QString Nome_Codigo(const char *tabela, const char *coluna, const QString &codigo, const char *campo)
{
    // Looks up one row by its code column and returns the named field as text. The table and
    // column names are fixed in the callers; the code alone comes from the declaration.
    return RetornaDados::Obtem_Valor_Consulta({{QLatin1String(coluna), codigo}}, QLatin1String(campo),
                                              QLatin1String(tabela));
}

// Prints sheet 02 from the same declaration row as sheet 01, taking the names behind its codes
// from the code tables. It begins without a move, so the caller must have placed it at column 3.
void Dados_Cadastrais()
{
    Quebrado(QStringLiteral("Nome Empresarial: "), 75, Declaracao("No_Nome_Empresarial"), 20);
    Linha(0.15, QStringLiteral("Código da Natureza Jurídica:"));
    const QString natureza = Declaracao_Aparado("Co_Natureza_Juridica");
    if (!natureza.isEmpty()) {
        Avanca(0.15, 3);
        // The code is split after its third character: "2062" prints as "206-2 - " followed by the
        // name. The lookup uses the whole code. When the code is empty, the heading above stays
        // and this line is left out.
        Quebrado(natureza.left(3) + u'-' + natureza.mid(3, 1) + QStringLiteral(" - "), 75,
                 Nome_Codigo("CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica", natureza, "No_Natureza_Juridica"), 10);
    }
    Linha(0.15, QStringLiteral("Código da Atividade Econômica (CNAE-Fiscal):"));
    const QString atividade = Declaracao_Aparado("Co_Atividade_Economica");
    if (!atividade.isEmpty()) {
        Avanca(0.15, 3);
        // Seven characters fill the mask: "6201500" prints as "62.01-5/00". The name is looked up
        // with the whole stored code, not with the seven characters shown.
        Quebrado(Mascara::formata(atividade.left(7), Padrao_CNAE) + QStringLiteral(" - "), 75,
                 Nome_Codigo("CB_ATIVIDADE_ECONOMICA", "Co_Atividade", atividade, "No_Atividade"), 15);
    }
    Linha(0.15, QStringLiteral("Tipo de Logradouro: ")
                    + Nome_Codigo("CB_TIPO_LOGRADOURO", "Co_Tipo_Logradouro", Declaracao_Aparado("Co_Tipo_Logradouro"),
                                  "No_Tipo_Logradouro"));
    Avanca(0.15, 3);
    Quebrado(QStringLiteral("Logradouro: "), 75, Declaracao("No_Logradouro"), 14);
    Avanca(0.15, 3);
    Texto_Aberto(QStringLiteral("Número: ") + Declaracao("Nu_Numero"));
    A_Direita(QStringLiteral("Complemento: ") + Declaracao("No_Complemento"));
    Linha(0.15, QStringLiteral("Bairro/Distrito: ") + Declaracao("No_Bairro"));
    Avanca(0.15, 3);
    // State, town and postal code share one line and are printed from left to right. An empty town
    // code leaves out the town with its label, and the postal code still stands at the right
    // margin.
    Texto_Aberto(QStringLiteral("UF: ") + Declaracao("Co_UF_Logradouro"));
    const QString municipio = Declaracao_Aparado("Co_Municipio");
    if (!municipio.isEmpty())
        Na_Coluna(15.3, QStringLiteral("Município: ")
                            + Nome_Codigo("CB_MUNICIPIO", "Co_Municipio", municipio, "No_Municipio"));
    A_Direita(QStringLiteral("CEP: ") + Mascara::formata(Declaracao_Aparado("Nu_CEP_UF_Logradouro"), Padrao_CEP));
    Linha(0.15, QStringLiteral("DDD: ") + Declaracao("Nu_DDD_Logradouro") + Brancos(15) + QStringLiteral("Telefone: ")
                    + Declaracao("Nu_Telefone"));
    Linha(0.15, QStringLiteral("DDD: ") + Declaracao("Nu_DDD_Fax") + Brancos(15) + QStringLiteral("FAX: ")
                    + Declaracao("Nu_Fax"));
    Avanca(0.15, 3);
    Texto_Aberto(QStringLiteral("Caixa Postal: ") + Declaracao("Nu_Caixa_Postal"));
    A_Direita(QStringLiteral("UF: ") + Declaracao("Co_UF_Caixa_Postal") + Brancos(30) + QStringLiteral("CEP: ")
              + Mascara::formata(Declaracao_Aparado("Nu_CEP_Caixa_Postal"), Padrao_CEP));
    Avanca(0.15, 3);
    Quebrado(QStringLiteral("Correio Eletrônico: "), 75, Declaracao("No_Email"), 22);
}

// ---------------------------------------------------------------- sheet 03

void Telefones(const char *ddd, const char *telefone, const char *ramal)
{
    // The column names are passed in because the sheet's single row holds the fields of both
    // persons. The gaps are blanks, so a longer number moves the labels after it to the right.
    Linha(0.25, QStringLiteral("DDD: ") + Ficha(ddd) + Brancos(19) + QStringLiteral("Telefone: ") + Ficha(telefone)
                    + Brancos(17) + QStringLiteral("Ramal: ") + Ficha(ramal));
}

void Fax(const char *ddd, const char *fax)
{
    Linha(0.25, QStringLiteral("DDD: ") + Ficha(ddd) + Brancos(19) + QStringLiteral("Fax: ") + Ficha(fax));
}

void Pessoa(const char *nome, const char *cpf)
{
    Avanca(0.25, 3);
    Quebrado(QStringLiteral("Nome: "), 80, Ficha(nome), 9);
    // Ficha does not trim, so the CPF is trimmed here before it is masked; padding would otherwise
    // take up places of the mask.
    Linha(0.25, QStringLiteral("CPF: ") + Mascara::formata(Cadeia::Apara(Ficha(cpf)), Mascara::Padrao_CPF));
}

void Email(const char *email)
{
    Avanca(0.25, 3);
    Quebrado(QStringLiteral("Correio Eletrônico: "), 75, Ficha(email), 22);
}

// Always leaves bold off, whatever it was before, so the lines after a title print in normal
// weight.
void Titulo_Negrito(const QString &titulo)
{
    PrintSurface::printer().setBold(true);
    Texto_Linha(titulo);
    PrintSurface::printer().setBold(false);
}

void Representante_Responsavel()
{
    // The page header leaves 11 points bold and the position at the end of its rule, so the font
    // is set again and a move of 0 returns to column 3 before the first title.
    Fonte(9, false);
    Avanca(0, 3);
    Titulo_Negrito(QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA"));
    Pessoa("No_Representante", "Nu_CPF_Representante");
    Telefones("Nu_DDD_Telefone_Representante", "Nu_Telefone_Representante", "Nu_Ramal_Representante");
    Fax("Nu_DDD_Fax_Representante", "Nu_Fax_Representante");
    Email("No_Email_Representante");
    // Bold set here also covers the blank line between the two blocks; Titulo_Negrito turns it off
    // again after the second title.
    PrintSurface::printer().setBold(true);
    Linha_Em_Branco();
    Avanca(0, 3);
    Titulo_Negrito(QStringLiteral("DADOS DO RESPONSÁVEL PELO PREENCHIMENTO"));
    Pessoa("No_Responsavel", "Nu_CPF_Responsavel");
    Linha(0.25, QStringLiteral("CRC: ") + Ficha("Nu_CRC_Responsavel") + Brancos(8) + QStringLiteral("UF: ")
                    + Ficha("Co_UF_CRC_Responsavel"));
    Telefones("Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel", "Nu_Ramal_Responsavel");
    Fax("Nu_DDD_Fax_Responsavel", "Nu_Fax_responsavel");
    Email("No_Email_Responsavel");
}

}

void Imprime_Dados_Iniciais()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Dados_Iniciais)");
    Protege([] {
        // Loaded before any title is printed: the page header takes its title from
        // User_Types_Public::Definicao_Ficha.
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("01"));
        // The sheet on screen is printed alone under a normal page header. Otherwise the cover
        // opens the page and clears the page-break handler, so a continuation page of sheets 01
        // and 02 gets no header. The cover leaves 12 points bold, hence the font set for the
        // title.
        if (VarPublica::Impressao_Ficha_Corrente) {
            Imprime_Cabecalho_Pagina(QStringLiteral("01"));
        } else {
            // The cover's page carries no page header: the sheet's title under the cover.
            Imprime_Capa();
            Fonte(11, true);
            Titulo_Entre_Reguas(0.01, 0.25);
        }
        // The header and the cover both return early when the run is cancelled, leaving the page
        // unfinished, so the sheet's body must not follow.
        if (Cancelado())
            return;
        Fonte(9, false);
        Avanca(0, 3);
        Dados_Iniciais();
    });
}

void Imprime_Dados_Cadastrais()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Dados_Cadastrais)");
    Protege([] {
        // Returning here leaves just the lambda, not the function. That is why cancellation is
        // tested again after Protege, before the page is counted.
        if (Cancelado())
            return;
        // Sheet 01 ends in 9 points without bold. On a folder run nothing else restores the
        // title's font, so the size is set here and the weight in the branch below; the page
        // header sets its own.
        PrintSurface::printer().setFontSize(11);
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("02"));
        if (VarPublica::Impressao_Ficha_Corrente) {
            Imprime_Cabecalho_Pagina(QStringLiteral("02"));
        } else {
            // Under sheet 01, on the cover's page.
            PrintSurface::printer().setBold(true);
            Linha_Em_Branco();
            Titulo_Entre_Reguas(0.15, 0.15);
        }
        Fonte(9, false);
        Avanca(0, 3);
        Dados_Cadastrais();
    });
    // The page of the cover and sheets 01 and 02 counts as the first.
    if (!Cancelado())
        ++VarPublica::Numero_Pagina;
}

void Imprime_Representante_Responsavel()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Representante_Responsavel)");
    Protege([] {
        Fonte(11, true);
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("03"));
        // The header decides on a new page by the counter. In a folder run starting at 0, the
        // cover does not touch it and sheet 02 raises it to 1, so this call starts a new page and
        // numbers it 2. Sheet 02 therefore has to come first.
        Imprime_Cabecalho_Pagina(QStringLiteral("03"));
        if (Cancelado())
            return;
        Representante_Responsavel();
    });
}

}
