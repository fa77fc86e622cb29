// The printers of the record lists whose amounts are summed: the records as
// blocks of labelled lines (Lista_Impressa's frame), then the totals.
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "Lista_Impressa.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"

namespace F_ImprimirDeclaracao {

namespace {

using namespace Lista_Impressa;

// Passed to Ordem as the source of a record's number by each block here except the one of sheet
// 59, which passes Nu_Ordem instead.
const QString N = QStringLiteral("N");

// ---------------------------------------------------------------- 42 and 44

void Bloco_Royalties_42(const Registros &r)
{
    // A record opens a quarter of a line down and closes with another quarter and a blank line.
    // Between them stand the country heading, four amounts with one-line labels and three with
    // two-line labels: 1 + 4 + 6 = 11 lines, the step that Imprime_Ficha_Royalties hands to Passo.
    Desce(0.25);
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(".País: ") + Texto(r, QStringLiteral("No_Pais")));
    // For a label too long for one line. The second part gets no extra drop and column 3, and both
    // parts carry their own four-space indent in the text. The lambda holds the record by
    // reference, so it may only be used while the block runs.
    const auto duplo = [&r](const QString &primeira, const QString &segunda, const QString &campo) {
        Item();
        Rotulo_Duplo(primeira, 0, 3, segunda, Quantia(r, campo));
    };
    // The one-line counterpart of duplo. Both start with Item, so a call made without it would
    // print from wherever the previous amount left the position.
    const auto simples = [&r](const QString &rotulo, const QString &campo) {
        Item();
        Rotulo_Valor(rotulo, Quantia(r, campo));
    };
    duplo(QStringLiteral("    Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a"),
          QStringLiteral("    Software"), QStringLiteral("Va_Direitos_Rel_Software"));
    simples(QStringLiteral("    Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software"),
            QStringLiteral("Va_Direitos_Exc_Software"));
    simples(QStringLiteral("    Exploração Econômica dos Direitos Patrimoniais de Marcas"), QStringLiteral("Va_Direitos_Marcas"));
    duplo(QStringLiteral("    Exploração Econômica dos Direitos"),
          QStringLiteral("    Patrimoniais de Patentes e de Desenho Industrial"), QStringLiteral("Va_Direitos_Patentes"));
    simples(QStringLiteral("    Exploração de Know-How"), QStringLiteral("Va_Know_How"));
    simples(QStringLiteral("    Exploração de Franquias"), QStringLiteral("Va_Franquias"));
    duplo(QStringLiteral("    Exploração dos Direitos Relativos à"),
          QStringLiteral("    Propriedade Intelectual Referente a Cultivares"), QStringLiteral("Va_Direitos_Cultivares"));
    Desce(0.25);
    Linha_Vazia();
}

// Prints the same seven fields in the same order as Bloco_Royalties_42, laid out differently. Both
// blocks share Totais_Royalties and the step 11, so an amount added to one has to be added to the
// other, to the totals and to the step, or the totals stop matching the records.
void Bloco_Royalties_44(const Registros &r)
{
    Desce(0.25);
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(". País: ") + Texto(r, QStringLiteral("No_Pais")));
    // Here the indent comes from column 8 and not from spaces in the text, so the label strings
    // start at their first word. The second part drops a quarter of a line and returns to the same
    // column 8, which keeps the two parts aligned.
    const auto duplo = [&r](const QString &primeira, const QString &segunda, const QString &campo) {
        Item(8);
        Rotulo_Duplo(primeira, 0.25, 8, segunda, Quantia(r, campo));
    };
    const auto simples = [&r](const QString &rotulo, const QString &campo) {
        Item(8);
        Rotulo_Valor(rotulo, Quantia(r, campo));
    };
    duplo(QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a"), QStringLiteral("Software"),
          QStringLiteral("Va_Direitos_Rel_Software"));
    simples(QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software"),
            QStringLiteral("Va_Direitos_Exc_Software"));
    simples(QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Marcas"), QStringLiteral("Va_Direitos_Marcas"));
    duplo(QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Patentes e de Desenho"), QStringLiteral("Industrial"),
          QStringLiteral("Va_Direitos_Patentes"));
    simples(QStringLiteral("Exploração de Know-How"), QStringLiteral("Va_Know_How"));
    simples(QStringLiteral("Exploração de Franquias"), QStringLiteral("Va_Franquias"));
    duplo(QStringLiteral("Exploração dos Direitos Relativos à Propriedade Intelectual Referente a"), QStringLiteral("Cultivares"),
          QStringLiteral("Va_Direitos_Cultivares"));
    Desce(0.25);
    Linha_Vazia();
}

// Shared by sheets 42 and 44, in the order the blocks print the amounts. The first string of an
// entry is the field summed, so it must be spelled as in the blocks. A label that fits one line
// gives just field and text; a split one adds its second part, the extra drop and the column, as
// with 0.25 and 3 for "Industrial". The software label is split in the blocks but stands on one
// line here.
const QList<Total> Totais_Royalties = {
    {QStringLiteral("Va_Direitos_Rel_Software"),
     QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a Software")},
    {QStringLiteral("Va_Direitos_Exc_Software"),
     QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software")},
    {QStringLiteral("Va_Direitos_Marcas"), QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Marcas")},
    {QStringLiteral("Va_Direitos_Patentes"), QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Patentes e de Desenho"),
     QStringLiteral("Industrial"), 0.25, 3},
    {QStringLiteral("Va_Know_How"), QStringLiteral("Exploração de Know-How")},
    {QStringLiteral("Va_Franquias"), QStringLiteral("Exploração de Franquias")},
    {QStringLiteral("Va_Direitos_Cultivares"),
     QStringLiteral("Exploração dos Direitos Relativos à Propriedade Intelectual Referente a"), QStringLiteral("Cultivares"), 0.25, 3},
};

// ---------------------------------------------------------------- 43

// A label of two lines whose second line starts at the left edge, right under the first.
void Servico_Recebido(const Registros &r, const QString &primeira, const QString &segunda, const QString &campo)
{
    Item();
    // The callers pass an empty QString for a short label. The test is needed because Rotulo_Duplo
    // would be given a second line with nothing to say, and the amount goes with that line.
    if (segunda.isEmpty())
        Rotulo_Valor(primeira, Quantia(r, campo));
    else
        Rotulo_Duplo(primeira, 0, 0, segunda, Quantia(r, campo));
}

// Three two-line labels, three one-line labels, the heading and the closing blank line make 6 + 3
// + 1 + 1 = 11 lines, the step used by Imprime_Ficha_Rendimentos_Servicos. Adding or splitting a
// label here changes that sum, so the number passed to Passo has to follow.
void Bloco_Servicos_Recebidos(const Registros &r)
{
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(". País: ") + Texto(r, QStringLiteral("No_Pais")));
    // The second part is indented by nine spaces inside the string, because Servico_Recebido
    // starts it at column 0. Trimming the text would move it to the left edge.
    Servico_Recebido(r, QStringLiteral("    Serviços de Assistência Técnica, Científica,"),
                     QStringLiteral("         Administrativa e Assemelhados com Transferência de Tecnologia"),
                     QStringLiteral("Va_Servicos_Com_Transferencia"));
    Servico_Recebido(r, QStringLiteral("    Serviços Técnicos e de Assistência"),
                     QStringLiteral("         sem Transferência de Tecnologia Prestados no Brasil"),
                     QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"));
    Servico_Recebido(r, QStringLiteral("    Serviços Técnicos e de Assistência"),
                     QStringLiteral("         sem Transferência de Tecnologia Prestados no Exterior"),
                     QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"));
    Servico_Recebido(r, QStringLiteral("    Juros sobre o Capital Próprio"), QString(), QStringLiteral("Va_Juros"));
    Servico_Recebido(r, QStringLiteral("    Demais Juros"), QString(), QStringLiteral("Va_Demais_Juros"));
    Servico_Recebido(r, QStringLiteral("    Dividendos"), QString(), QStringLiteral("Va_Dividendos"));
    Linha_Vazia();
}

// Lists the six fields of Bloco_Servicos_Recebidos in the same order. The two-part labels use drop
// 0 and column 0, as the block does, and so carry their indent as five spaces in the second
// string.
const QList<Total> Totais_Servicos_Recebidos = {
    {QStringLiteral("Va_Servicos_Com_Transferencia"), QStringLiteral("Serviços de Assistência Técnica, Científica,"),
     QStringLiteral("     Administrativa e Assemelhados com Transferência de Tecnologia"), 0, 0},
    {QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"), QStringLiteral("Serviços Técnicos e de Assistência"),
     QStringLiteral("     sem Transferência de Tecnologia Prestados no Brasil"), 0, 0},
    {QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"), QStringLiteral("Serviços Técnicos e de Assistência"),
     QStringLiteral("     sem Transferência de Tecnologia Prestados no Exterior"), 0, 0},
    {QStringLiteral("Va_Juros"), QStringLiteral("Juros sobre o Capital Próprio")},
    {QStringLiteral("Va_Demais_Juros"), QStringLiteral("Demais Juros")},
    {QStringLiteral("Va_Dividendos"), QStringLiteral("Dividendos")},
};

// ---------------------------------------------------------------- 45

// A label of two lines whose second line follows a twentieth of a line down, at column 3.
void Servico_Pago(const Registros &r, const QString &primeira, const QString &segunda, const QString &campo)
{
    Item();
    // Chooses as Servico_Recebido does: an empty second part means a one-line label. The two
    // helpers differ only in the drop and column given to Rotulo_Duplo, so a change to one sheet's
    // layout leaves the other alone.
    if (segunda.isEmpty())
        Rotulo_Valor(primeira, Quantia(r, campo));
    else
        Rotulo_Duplo(primeira, 0.05, 3, segunda, Quantia(r, campo));
}

// The heading, three two-line labels, five one-line labels and the blank line make 1 + 6 + 5 + 1 =
// 13 lines, the step given by Imprime_Ficha_Pagamentos_Servicos. Interest on own capital and
// dividends are split here between individuals and companies, which is why this sheet has eight
// amounts where sheet 43 has six.
void Bloco_Servicos_Pagos(const Registros &r)
{
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(". País: ") + Texto(r, QStringLiteral("No_Pais")));
    Servico_Pago(r, QStringLiteral("     Serviços de Assistência Técnica, Científica, Administrativa e"),
                 QStringLiteral("     Assemelhados com Transferência de Tecnologia"), QStringLiteral("Va_Servicos_Com_Transferencia"));
    Servico_Pago(r, QStringLiteral("     Serviços Técnicos e de Assistência sem Transferência"),
                 QStringLiteral("     de Tecnologia, Prestados no Brasil"), QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"));
    Servico_Pago(r, QStringLiteral("     Serviços Técnicos e de Assistência sem Transferência"),
                 QStringLiteral("     de Tecnologia, Prestados no Exterior"), QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"));
    Servico_Pago(r, QStringLiteral("     Juros sobre o Capital Próprio Pagos a Pessoa Física"), QString(),
                 QStringLiteral("Va_Juros_Pagos_Fisica"));
    Servico_Pago(r, QStringLiteral("     Juros sobre o Capital Próprio Pagos a Pessoa Jurídica"), QString(),
                 QStringLiteral("Va_Juros_Pagos_Juridica"));
    Servico_Pago(r, QStringLiteral("     Demais Juros"), QString(), QStringLiteral("Va_Demais_Juros"));
    Servico_Pago(r, QStringLiteral("     Dividendos Pagos a Pessoa Física"), QString(), QStringLiteral("Va_Dividendos_Fisica"));
    Servico_Pago(r, QStringLiteral("     Dividendos Pagos a Pessoa Jurídica"), QString(), QStringLiteral("Va_Dividendos_Juridica"));
    Desce(0.25);
    Linha_Vazia();
}

// Keeps the field names and order of Bloco_Servicos_Pagos, so each total can be read against its
// column of amounts. The second parts start at column 3 without spaces of their own; the first
// entry drops them 0.15 of a line and the next two 0.05.
const QList<Total> Totais_Servicos_Pagos = {
    {QStringLiteral("Va_Servicos_Com_Transferencia"), QStringLiteral("Serviços de Assistência Técnica, Científica, Administrativa e"),
     QStringLiteral("Assemelhados com Transferência de Tecnologia"), 0.15, 3},
    {QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"), QStringLiteral("Serviços Técnicos e de Assistência sem Transferência"),
     QStringLiteral("de Tecnologia, Prestados no Brasil"), 0.05, 3},
    {QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"), QStringLiteral("Serviços Técnicos e de Assistência sem Transferência"),
     QStringLiteral("de Tecnologia, Prestados no Exterior"), 0.05, 3},
    {QStringLiteral("Va_Juros_Pagos_Fisica"), QStringLiteral("Juros sobre o Capital Próprio Pagos a Pessoa Física")},
    {QStringLiteral("Va_Juros_Pagos_Juridica"), QStringLiteral("Juros sobre o Capital Próprio Pagos a Pessoa Jurídica")},
    {QStringLiteral("Va_Demais_Juros"), QStringLiteral("Demais Juros")},
    {QStringLiteral("Va_Dividendos_Fisica"), QStringLiteral("Dividendos Pagos a Pessoa Física")},
    {QStringLiteral("Va_Dividendos_Juridica"), QStringLiteral("Dividendos Pagos a Pessoa Jurídica")},
};

// ---------------------------------------------------------------- 54

// An establishment's number is the company's root followed by its own digits.
void Bloco_Receita_Estabelecimento(const Registros &r, const QString &raiz)
{
    Item();
    // Escreve leaves the line open, so the masked number can follow at column 31 of the same line.
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ do Estabelecimento:"));
    // Only the establishment's own digits are stored in the record, so the root is put in front
    // before the mask is applied: root 12345678 and digits 000100 become 12345678000100, the
    // fourteen digits a CNPJ has. Blanks are trimmed from the stored part because they would shift
    // the digits within the mask.
    Em(31, Padrao(raiz + Texto(r, QStringLiteral("Nu_CNPJ_Estabelecimento")).trimmed(), Mascara::Padrao_CNPJ));
    Item(8);
    Rotulo_Valor(QStringLiteral("Receita de Vendas de Bens e Serviços dos Estabelecimentos"),
                 Quantia(r, QStringLiteral("Va_Receita_Bruta")));
    Item(8);
    Linha(QStringLiteral("CNAE Preponderante do Estabelecimento:"));
    // The code is trimmed first so that a field holding only blanks counts as empty. In that case
    // neither the code, the dash nor the activity name is printed, and the heading above stands
    // alone; the step given to Passo stays 5 either way.
    const QString cnae = Texto(r, QStringLiteral("Co_CNAE")).trimmed();
    if (!cnae.isEmpty()) {
        Item(8);
        // The mask is applied to the first seven characters at most, while the name is looked up
        // with the whole trimmed code.
        Escreve(Padrao(cnae.left(7), Padrao_CNAE) + QStringLiteral(" - "));
        // The name wraps at 65 characters, and column 20 is where its lines start.
        Quebrado(65, Nome(QStringLiteral("CB_ATIVIDADE_ECONOMICA"), QStringLiteral("Co_Atividade"), QStringLiteral("No_Atividade"), cnae),
                 20);
    }
    Linha_Vazia();
    Desce(0.5);
}

// The company's gross revenue is printed as stored, whatever the sum above it.
void Totais_Receita_Estabelecimentos(const QList<Soma_Armazenada> &somas)
{
    // The rule is drawn at the current height and column, so the position has to be moved off the
    // last record before Imprime_Traco is called.
    Desce(0.25);
    Impressao::Imprime_Traco();
    Desce(0.5, 3);
    // Takes the first sum in the list, so the caller must supply at least one entry in totais,
    // with Va_Receita_Bruta first. The label is written here because that entry's own label is
    // left empty.
    Rotulo_Valor(QStringLiteral("TOTAL - Receita de Vendas de Bens e Serviços dos Estabelecimentos"),
                 somas.first().formata(Padrao_Quantia));
    Desce(0.5, 11);
    // Read from the declaration's record and not from the sheet's records, so this figure does not
    // depend on which establishments were listed.
    Rotulo_Valor(QStringLiteral("Valor Total da Receita de Vendas da PJ:"), Quantia(Registro_Declaracao, QStringLiteral("Va_RBT")));
}

// ---------------------------------------------------------------- 55 and 56

void Bloco_Vendas_Comercial_Exportadora(const Registros &r)
{
    // Prints number and CNPJ, goods code and one amount, then a blank line and half a line more.
    // The amount field, Va_Venda, is also the one that Imprime_Ficha_Vendas_Comercial_Exportadora
    // sums.
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ da Comercial Exportadora:"));
    Em(37, Documento(r, QStringLiteral("Nu_CNPJ_CE"), true));
    Item();
    Linha(QStringLiteral("     Código NCM: ") + Padrao(r, QStringLiteral("Co_NCM"), Mascara::Padrao_NCM));
    Item();
    Rotulo_Valor(QStringLiteral("     Valor da Venda"), Quantia(r, QStringLiteral("Va_Venda")));
    Linha_Vazia();
    Desce(0.5);
}

// Four printed lines and the blank one make the step 5 of Imprime_Ficha_Detalhamento_Exportacoes.
// Both amounts, Valor_Compra and Valor_Exportado, are summed there under the same names, which
// lack the Va_ prefix of the other sheets.
void Bloco_Detalhamento_Exportacoes(const Registros &r)
{
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ do Produtor/Vendedor:"));
    Em(33, Documento(r, QStringLiteral("Nu_CNPJ_Prod_Vendedor"), true));
    Item();
    Linha(QStringLiteral("     Código NCM: ") + Padrao(r, QStringLiteral("Co_NCM"), Mascara::Padrao_NCM));
    Item();
    Rotulo_Valor(QStringLiteral("     Valor da Compra"), Quantia(r, QStringLiteral("Valor_Compra")));
    Item();
    Rotulo_Valor(QStringLiteral("     Valor da Exportação"), Quantia(r, QStringLiteral("Valor_Exportado")));
    Linha_Vazia();
    Desce(0.5);
}

// ---------------------------------------------------------------- 57

void Bloco_Retencao_Fonte(const Registros &r)
{
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ Fonte Pagadora: "));
    Em(28, Documento(r, QStringLiteral("Nu_CNPJ")));
    Item();
    Escreve(QStringLiteral("     Nome Empresarial: "));
    // A long company name wraps at 70 characters, with its lines starting at column 25. The step
    // of this sheet is a fixed 10, so the lines the name takes do not enter it.
    Quebrado(70, Texto(r, QStringLiteral("No_Fonte_Pagadora")), 25);
    Item();
    Linha(QStringLiteral("     Órgão Público:  ") + Sim_Nao(r, QStringLiteral("In_Orgao_Publico")));
    Item();
    const QString receita = Texto(r, QStringLiteral("Co_Receita_IRRF")).trimmed();
    // With no revenue code there is nothing to look up, so the label is printed with Linha, which
    // ends the line. Otherwise Escreve keeps the line open and the name found for the code follows
    // from column 23.
    if (receita.isEmpty()) {
        Linha(QStringLiteral("     Código Receita: "));
    } else {
        Escreve(QStringLiteral("     Código Receita: "));
        Quebrado(70, Nome(QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE"), QStringLiteral("Co_Receita"), QStringLiteral("No_Receita"), receita),
                 23);
    }
    // Differs from the amount helpers of the other sheets in passing Padrao_Quantia_Curta, so
    // these four amounts do not use Quantia's default format.
    const auto valor = [&r](const QString &rotulo, const QString &campo) {
        Item();
        Rotulo_Valor(rotulo, Quantia(r, campo, Padrao_Quantia_Curta));
    };
    valor(QStringLiteral("     Rendimento Bruto/Receita"), QStringLiteral("Va_Rendimento_Bruto"));
    valor(QStringLiteral("     Imposto de Renda Retido na Fonte"), QStringLiteral("Va_IRRF"));
    valor(QStringLiteral("     CSLL Retida na Fonte"), QStringLiteral("Va_CSLLRF"));
    valor(QStringLiteral("     Contribuição Previdenciária Retida na Fonte"), QStringLiteral("Va_ContPrev"));
    Desce(0.25);
    Linha_Vazia();
}

// ---------------------------------------------------------------- 59

// The step grows by the lines the description takes.
int Bloco_Bem_Exterior(const Registros &r, const QString &inicio, const QString &fim)
{
    Desce(0.4, 3);
    Escreve(Ordem(r, QStringLiteral("Nu_Ordem"), 4) + QStringLiteral(".Tipo de Ativo: "));
    // The raw field value serves as the key for the name lookup, while the printed code goes
    // through Texto. Code and name are joined before wrapping, so they break as one text.
    const QVariant tipo = r.Campo(QStringLiteral("Co_Tipo_Bem"));
    Quebrado(75,
             Texto(r, QStringLiteral("Co_Tipo_Bem")) + QStringLiteral(" - ")
                 + Nome(QStringLiteral("CB_TIPO_BEM"), QStringLiteral("Co_Tipo_Bem"), QStringLiteral("No_Tipo_Bem"), tipo),
             21);
    Item();
    Linha(QStringLiteral("     País: ") + Texto(r, QStringLiteral("No_Pais")));
    Item();
    Escreve(QStringLiteral("     Discriminação: "));
    // The line count is kept because the block returns it as part of its step: a description of
    // three lines gives 9 + 3 = 12, one of a single line gives 10.
    const int linhas = Quebrado(75, Texto(r, QStringLiteral("No_Descricao")), 21);
    Item();
    // The dates arrive already formatted. The totals build the same label from the same two
    // strings, without the leading spaces, so the wording has to be changed in both places.
    Rotulo_Valor(QStringLiteral("     Valor em ") + inicio + QStringLiteral(" (R$)"), Quantia(r, QStringLiteral("Va_AnoAnterior")));
    Item();
    Rotulo_Valor(QStringLiteral("     Valor em ") + fim + QStringLiteral(" (R$)"), Quantia(r, QStringLiteral("Va_AnoCalendario")));
    Linha_Vazia();
    return 9 + linhas;
}

}

void Imprime_Ficha_Royalties(const QString &ficha)
{
    // Any value other than "44" selects the layout of sheet 42, so callers should pass just those
    // two numbers. The value itself still goes to Lista_Impressa as the sheet number.
    const bool recebidos = ficha != u"44";
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Royalties"),
                             .ficha = ficha,
                             .limite = 40,
                             .bloco = recebidos ? Passo(11, Bloco_Royalties_42) : Passo(11, Bloco_Royalties_44),
                             .porFicha = true,
                             .totais = Totais_Royalties},
                            Registros_Ficha);
}

// Hands sheet 43 to Lista_Impressa::Imprime, which works from the settings given: a block called
// with a record, the fixed step that Passo attaches to it, and the fields to total.
void Imprime_Ficha_Rendimentos_Servicos()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Rendimentos_Servicos"),
                             .ficha = QStringLiteral("43"),
                             .limite = 40,
                             .bloco = Passo(11, Bloco_Servicos_Recebidos),
                             .totais = Totais_Servicos_Recebidos},
                            Registros_Ficha);
}

// Same arrangement as sheet 43, with a taller block: the step is 13 and limite is 35 where the
// other has 11 and 40.
void Imprime_Ficha_Pagamentos_Servicos()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Pagamentos_Servicos"),
                             .ficha = QStringLiteral("45"),
                             .limite = 35,
                             .bloco = Passo(13, Bloco_Servicos_Pagos),
                             .totais = Totais_Servicos_Pagos},
                            Registros_Ficha);
}

void Imprime_Ficha_Receita_Estabelecimentos()
{
    // The first eight digits of the declaration's CNPJ are the root shared by its establishments.
    // It is read once, before the list starts, and copied into the lambda, since a block is called
    // with the record alone and has no other way to receive it.
    const QString raiz = Registro_Declaracao.Campo(QStringLiteral("Nu_CNPJ")).toString().trimmed().left(8);
    // The entry in totais is there to have Va_Receita_Bruta summed. Because blocoTotais prints the
    // result with its own wording, the entry's label is empty; removing the entry would leave
    // Totais_Receita_Estabelecimentos without the sum it takes.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Receita_Estabelecimentos"),
                             .ficha = QStringLiteral("54"),
                             .limite = 45,
                             .bloco = Passo(5, [raiz](const Registros &r) { Bloco_Receita_Estabelecimento(r, raiz); }),
                             .totais = {{QStringLiteral("Va_Receita_Bruta"), QString()}},
                             .blocoTotais = Totais_Receita_Estabelecimentos},
                            Registros_Ficha);
}

void Imprime_Ficha_Vendas_Comercial_Exportadora()
{
    // No blocoTotais is given, so the single total carries its own label here.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Vendas_Comercial_Exportadora"),
                             .ficha = QStringLiteral("55"),
                             .limite = 55,
                             .bloco = Passo(5, Bloco_Vendas_Comercial_Exportadora),
                             .totais = {{QStringLiteral("Va_Venda"), QStringLiteral("Valor da Venda")}}},
                            Registros_Ficha);
}

void Imprime_Ficha_Detalhamento_Exportacoes()
{
    // Purchase and export amounts are totalled separately, in the order in which the block prints
    // them.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Detalhamento_Exportacoes"),
                             .ficha = QStringLiteral("56"),
                             .limite = 45,
                             .bloco = Passo(5, Bloco_Detalhamento_Exportacoes),
                             .totais = {{QStringLiteral("Valor_Compra"), QStringLiteral("Valor da Compra")},
                                        {QStringLiteral("Valor_Exportado"), QStringLiteral("Valor da Exportação")}}},
                            Registros_Ficha);
}

void Imprime_Ficha_Retencoes_Fonte()
{
    // Three of the block's four amounts are totalled. Va_Rendimento_Bruto is printed for each
    // record but has no entry here, so no sum appears for it.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Retencoes_Fonte"),
                             .ficha = QStringLiteral("57"),
                             .limite = 39,
                             .bloco = Passo(10, Bloco_Retencao_Fonte),
                             .totais = {{QStringLiteral("Va_IRRF"), QStringLiteral("Imposto de Renda Retido na Fonte")},
                                        {QStringLiteral("Va_CSLLRF"), QStringLiteral("CSLL Retida na Fonte")},
                                        {QStringLiteral("Va_ContPrev"), QStringLiteral("Contribuição Previdenciária Retida na Fonte")}}},
                            Registros_Ficha);
}

// The values are labelled with the limits of the declaration's period.
void Imprime_Ficha_Bens_Exterior(Registros &bens)
{
    // The period comes from the current declaration, which must be loaded before this call. Both
    // dates are formatted once and then used by the records and by the totals.
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    const QString inicio = RetornaDados::Formata_Data_Periodo(declaracao.Da_Periodo_Inicial);
    const QString fim = RetornaDados::Formata_Data_Periodo(declaracao.Da_Periodo_Final);
    const QString rotuloInicio = QStringLiteral("Valor em ") + inicio + QStringLiteral(" (R$)");
    const QString rotuloFim = QStringLiteral("Valor em ") + fim + QStringLiteral(" (R$)");
    // The block returns its own step, so it is passed without Passo, which the other lists use for
    // a fixed one. The records are the caller's, whereas the other lists pass Registros_Ficha.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Bens_Exterior"),
                             .ficha = QStringLiteral("59"),
                             .limite = 65,
                             .bloco = [inicio, fim](const Registros &r) { return Bloco_Bem_Exterior(r, inicio, fim); },
                             .totais = {{QStringLiteral("Va_AnoAnterior"), rotuloInicio},
                                        {QStringLiteral("Va_AnoCalendario"), rotuloFim}}},
                            bens);
}

}
