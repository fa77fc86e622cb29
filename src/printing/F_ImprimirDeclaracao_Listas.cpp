// The printers of the record lists without totals: each record a block of
// labelled lines under the sheet's page header (Lista_Impressa's frame).
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Lista_Impressa.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"

#include <array>

namespace F_ImprimirDeclaracao {

namespace {

using namespace Lista_Impressa;

// Name of the record field that each block hands to Ordem for the number opening its first line.
const QString N = QStringLiteral("N");

// Turns the country code held by the record into a name through CB_PAIS. Co_Pais is both the key
// column of the table and the field of the record, so the same string appears twice with two
// meanings. Blocks whose record already carries No_Pais don't need this lookup.
QString Pais(const Registros &r)
{
    return Nome(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"), QStringLiteral("No_Pais"), r.Campo(QStringLiteral("Co_Pais")));
}

// Same lookup as Pais, for the qualification of a partner. The legal representative's
// qualification has its own table and is looked up separately in Bloco_Socio_60.
QString Qualificacao_Socio(const Registros &r)
{
    return Nome(QStringLiteral("CB_QUALIFICACAO_SOCIO"), QStringLiteral("In_Qualificacao_Socio"),
                QStringLiteral("No_Qualificacao_Socio"), r.Campo(QStringLiteral("In_Qualificacao_Socio")));
}

// A percentage: the value in its pattern followed by "%".
QString Percentual(const Registros &r, const QString &campo, QStringView padrao)
{
    // An empty result stays empty, so a record without a value prints its label alone rather than
    // a stray "%". If Quantia gives "12,50", the result is "12,50%".
    const QString valor = Quantia(r, campo, padrao);
    return valor.isEmpty() ? valor : valor + u'%';
}

// ---------------------------------------------------------------- 28

void Bloco_Atividade_Incentivada(const Registros &r)
{
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(". Benefício Fiscal: ") + Texto(r, QStringLiteral("No_Beneficio_Fiscal")));
    Item(8);
    Linha(QStringLiteral("Projeto: ") + Texto(r, QStringLiteral("No_Projeto")));
    Item(8);
    Linha(QStringLiteral("Ato Concessório - Natureza e Número: ") + Texto(r, QStringLiteral("No_Natureza_Ato")));
    // This Item belongs to whichever line the test below chooses, the start date or the bare term
    // label. Only the second date line needs an Item of its own.
    Item(8);
    const QString inicio = QStringLiteral("Da_Inicio_Vigencia");
    const QString fim = QStringLiteral("Da_Fim_Vigencia");
    // One filled date is enough to print both lines: with a start and no end, the "Fim da
    // Vigência" label still appears. Fields holding only spaces count as empty. With neither date
    // the two lines give way to a single label with no value, so the block is one line shorter,
    // while the 5 passed to Passo stays the same.
    if (!Texto(r, inicio).trimmed().isEmpty() || !Texto(r, fim).trimmed().isEmpty()) {
        Linha(QStringLiteral("Início da Vigência: ") + Padrao(r, inicio, Mascara::Padrao_Data));
        Item(8);
        Linha(QStringLiteral("Fim da Vigência: ") + Padrao(r, fim, Mascara::Padrao_Data));
    } else {
        Linha(QStringLiteral("Prazo de Vigência: "));
    }
    Linha_Vazia();
}

// ---------------------------------------------------------------- 41

void Bloco_Comercio_Eletronico(const Registros &r)
{
    Item();
    // The country's name comes straight from the record here, with no lookup by code.
    Linha(Ordem(r, N, 3) + QStringLiteral(". País:  ") + Texto(r, QStringLiteral("No_Pais")));
    Item();
    Linha(QStringLiteral("     Homepage Disponível:  ") + Sim_Nao(r, QStringLiteral("In_Homepage")));
    Item();
    Linha(QStringLiteral("     Mantém Servidor à Disposição:  ") + Sim_Nao(r, QStringLiteral("In_Servidor_Disposicao")));
    Desce(0.25);
    Linha_Vazia();
}

// ---------------------------------------------------------------- 52 and 53

void Bloco_Exterior(const Registros &r, const QString &forma)
{
    // Shared by sheets 52 and 53, which differ only in the label passed as forma. The form's code
    // is in the record's Co_Forma_Receb_Pag for both, and both look it up in CB_FORMA_RECEBIMENTO,
    // so a change to that lookup affects receipts and payments alike.
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".País:"));
    Em(14, Pais(r));
    Item();
    Linha(forma + Nome(QStringLiteral("CB_FORMA_RECEBIMENTO"), QStringLiteral("Co_Forma_Recebimento"),
                       QStringLiteral("No_Forma_Recebimento"), r.Campo(QStringLiteral("Co_Forma_Receb_Pag"))));
    Item();
    Escreve(QStringLiteral("     Natureza da Operação: "));
    // The field is used twice: as text for the printed code and as the raw value for the lookup. A
    // code 12 prints as "12 - " followed by its name in CB_NATUREZA_OPERACAO.
    const QVariant natureza = r.Campo(QStringLiteral("Co_Natureza_Operacao"));
    Quebrado(75,
             Texto(r, QStringLiteral("Co_Natureza_Operacao")) + QStringLiteral(" - ")
                 + Nome(QStringLiteral("CB_NATUREZA_OPERACAO"), QStringLiteral("Co_Operacao"), QStringLiteral("No_Operacao"), natureza),
             28);
    Item();
    Rotulo_Valor(QStringLiteral("     Total do Período "), Quantia(r, QStringLiteral("Va_Total_Periodo")));
    Linha_Vazia();
    Desce(0.5);
}

// Builds the description common to sheets 52 and 53. The label is captured by value, because forma
// is a reference to the caller's string and the block kept in the Descricao may run after that
// string is gone.
Descricao Lista_Exterior(const QString &rotina, const QString &ficha, const QString &forma)
{
    // Designated initialisers must follow the order in which Descricao declares its members, here
    // and in the other printers; a member left out keeps its default.
    return {.rotina = rotina,
            .ficha = ficha,
            .limite = 36,
            .bloco = Passo(4, [forma](const Registros &r) { Bloco_Exterior(r, forma); }),
            .preparacaoPrimeira = 0.35};
}

// ---------------------------------------------------------------- 58

void Bloco_Doacao_Eleitoral(const Registros &r)
{
    Item();
    Escreve(Ordem(r, N, 3) + QStringLiteral(".CNPJ do Beneficiário:"));
    Em(28, Documento(r, QStringLiteral("Nu_CNPJ_Beneficiario"), true));
    Item();
    // The beneficiary's type and the form of donation below are stored as codes; each is looked up
    // in its own table, where the key column has the same name as the record's field.
    Linha(QStringLiteral("    Tipo de Beneficiário: ")
          + Nome(QStringLiteral("CB_TIPO_BENEFICIARIO"), QStringLiteral("Co_Tipo_Beneficiario"),
                 QStringLiteral("No_Tipo_Beneficiario"), r.Campo(QStringLiteral("Co_Tipo_Beneficiario"))));
    Item();
    Linha(QStringLiteral("    Forma de Doação: ")
          + Nome(QStringLiteral("CB_FORMA_DOACAO"), QStringLiteral("Co_Forma_Doacao"), QStringLiteral("No_Forma_Doacao"),
                 r.Campo(QStringLiteral("Co_Forma_Doacao"))));
    Item();
    Rotulo_Valor(QStringLiteral("    Valor "), Quantia(r, QStringLiteral("Valor")));
    Linha_Vazia();
    Desce(0.5);
}

// ---------------------------------------------------------------- 60, 61A and 61B
// From the second item on, an item begins a tenth of a line down, at its column.

void Socio_Item(double coluna)
{
    Desce(0.1, coluna);
}

// Opens the block of a partner, so it uses the plain Item and not Socio_Item. The label is joined
// directly to the order number and must bring its own dot. The column must clear the label: 16 for
// ".CPF/CNPJ: ", 12 for the shorter ".CPF:".
void Socio_Documento(const Registros &r, const QString &rotulo, double coluna)
{
    Item();
    Escreve(Ordem(r, N, 3) + rotulo);
    Em(coluna, Documento(r, QStringLiteral("Nu_CPF_CNPJ")));
}

// Two columns are involved: coluna is where the label starts, colunaNome where the name goes.
// Sheets 60 and 61A use 6.6 and 28 with a width of 70; 61B has a shorter label and uses 6 and 13
// with a width of 75.
void Socio_Nome(const Registros &r, const QString &rotulo, double coluna, double largura, int colunaNome)
{
    Socio_Item(coluna);
    Escreve(rotulo);
    Quebrado(largura, Texto(r, QStringLiteral("No_Nome_Empresarial")), colunaNome);
}

// Nothing at all, not even the move, for a kind other than 1 or 2.
void Socio_PF_PJ(const Registros &r)
{
    // toInt gives 0 for blank or non-numeric text, which falls outside both kinds and ends the
    // method. The codes run against the order of the label: 1 is Pessoa Jurídica and 2 is Pessoa
    // Física.
    const int tipo = Texto(r, QStringLiteral("In_PF_PJ")).trimmed().toInt();
    if (tipo != 1 && tipo != 2)
        return;
    Socio_Item(6.6);
    Linha(tipo == 1 ? QStringLiteral("PF/PJ: Pessoa Jurídica") : QStringLiteral("PF/PJ: Pessoa Física"));
}

// For amounts in Quantia's default pattern only. A percentage has to pass through Percentual
// first, so Bloco_Socio_60 calls Rotulo_Valor itself.
void Socio_Valor(double coluna, const QString &rotulo, const Registros &r, const QString &campo)
{
    Socio_Item(coluna);
    Rotulo_Valor(rotulo, Quantia(r, campo));
}

// The one partner block with shares of capital and a legal representative. Socio_PF_PJ may print
// nothing, so the block's height varies with the record.
void Bloco_Socio_60(const Registros &r)
{
    Socio_Documento(r, QStringLiteral(".CPF/CNPJ: "), 16);
    Socio_Nome(r, QStringLiteral("Nome/Nome Empresarial: "), 6.6, 70, 28);
    Socio_Item(6.6);
    Linha(QStringLiteral("País: ") + Pais(r));
    Socio_PF_PJ(r);
    Socio_Item(6.6);
    Linha(QStringLiteral("Qualificação: ") + Qualificacao_Socio(r));
    Socio_Item(6.6);
    Rotulo_Valor(QStringLiteral("Percentual S/Capital Total"), Percentual(r, QStringLiteral("Va_Percentual_Total"), Padrao_Quantia));
    Socio_Item(6.6);
    Rotulo_Valor(QStringLiteral("Percentual S/Capital Votante"),
                 Percentual(r, QStringLiteral("Va_Percentual_Votante"), Padrao_Quantia));
    Socio_Item(6.6);
    // The representative is identified by a CPF alone, so the fixed CPF mask is applied, while the
    // partner's own number goes through Documento under a label that admits either kind.
    Linha(QStringLiteral("CPF do Representante Legal: ") + Padrao(r, QStringLiteral("Nu_CPF_Representante"), Mascara::Padrao_CPF));
    Socio_Item(6.6);
    Linha(QStringLiteral("Qualificação do Representante Legal: ")
          + Nome(QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"), QStringLiteral("In_Qualificacao_Repre"),
                 QStringLiteral("No_Qualificacao_Repre"), r.Campo(QStringLiteral("In_Qualificacao_Repre"))));
    Linha_Vazia();
}

// Shares its helpers with sheet 60 but in another order: country and kind come before the name.
// Five amounts follow the qualification.
void Bloco_Socio_61A(const Registros &r)
{
    Socio_Documento(r, QStringLiteral(".CPF/CNPJ: "), 16);
    Socio_Item(6.6);
    Linha(QStringLiteral("País:  ") + Pais(r));
    Socio_PF_PJ(r);
    Socio_Nome(r, QStringLiteral("Nome/Nome Empresarial: "), 6.6, 70, 28);
    Socio_Item(6.6);
    Linha(QStringLiteral("Qualificação: ") + Qualificacao_Socio(r));
    Socio_Valor(6.6, QStringLiteral("Remuneração do Trabalho"), r, QStringLiteral("Va_Trabalho"));
    Socio_Valor(6.6, QStringLiteral("Lucros / Dividendos"), r, QStringLiteral("Va_Lucro"));
    Socio_Valor(6.6, QStringLiteral("Juros sobre o Capital Próprio"), r, QStringLiteral("Va_Juros_Capital"));
    Socio_Valor(6.6, QStringLiteral("Demais Rendimentos"), r, QStringLiteral("Va_Rendimentos"));
    Socio_Valor(6.6, QStringLiteral("Imposto de Renda Retido na Fonte"), r, QStringLiteral("Va_IR_Retido_Fonte"));
    Linha_Vazia();
}

// The narrow form: no country and no PF/PJ line. It reads Va_Trabalho, Va_Rendimentos and
// Va_IR_Retido_Fonte, as 61A does, but labels the first one differently. Its lines start at column
// 7, except the name, whose label begins with a space and is placed at 6.
void Bloco_Socio_61B(const Registros &r)
{
    Socio_Documento(r, QStringLiteral(".CPF:"), 12);
    Socio_Nome(r, QStringLiteral(" Nome: "), 6, 75, 13);
    Socio_Item(7);
    Linha(QStringLiteral("Qualificação: ") + Qualificacao_Socio(r));
    Socio_Valor(7, QStringLiteral("Rendimentos do Trabalho"), r, QStringLiteral("Va_Trabalho"));
    Socio_Valor(7, QStringLiteral("Demais Rendimentos"), r, QStringLiteral("Va_Rendimentos"));
    Socio_Valor(7, QStringLiteral("Imposto de Renda Retido na Fonte"), r, QStringLiteral("Va_IR_Retido_Fonte"));
    Linha_Vazia();
}

// One description for three sheets: the members they share are set first, then the limit and the
// block are chosen by the sheet's code. Anything other than "61A" or "61B", not just "60", gets
// the layout of sheet 60, so a new partner sheet needs its own branch.
Descricao Lista_Socios(const QString &ficha)
{
    Descricao lista{.rotina = QStringLiteral("Imprime_Ficha_Socios"),
                    .ficha = ficha,
                    .preparacaoPrimeira = 0.25,
                    .porFicha = true};
    if (ficha == u"61A") {
        lista.limite = 50;
        lista.bloco = Passo(13, Bloco_Socio_61A);
    } else if (ficha == u"61B") {
        lista.limite = 40;
        lista.bloco = Passo(8, Bloco_Socio_61B);
    } else {
        lista.limite = 45;
        lista.bloco = Passo(11, Bloco_Socio_60);
    }
    return lista;
}

// ---------------------------------------------------------------- 62

void Bloco_Coligada_Controlada(const Registros &r)
{
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ:"));
    Em(14, Documento(r, QStringLiteral("Nu_CNPJ")));
    Item();
    // Uses Nome_Pais with the code as text, where the other blocks that start from a code call
    // Pais with the record.
    Linha(QStringLiteral("    País:  ") + Nome_Pais(Texto(r, QStringLiteral("Co_Pais"))));
    Item();
    Escreve(QStringLiteral("    Nome Empresarial: "));
    Quebrado(70, Texto(r, QStringLiteral("No_Empresarial")), 24);
    Item();
    // This block passes shorter patterns than the defaults used elsewhere, for both amounts and
    // percentages; its three percentages and amounts must be kept on the matching kind of pattern.
    Rotulo_Valor(QStringLiteral("    Valor "), Quantia(r, QStringLiteral("Va_Total"), Padrao_Quantia_Curta));
    Item();
    Rotulo_Valor(QStringLiteral("    Percentual sobre o Capital Total "),
                 Percentual(r, QStringLiteral("Va_Percentual_Total"), Padrao_Percentual_Curto));
    Item();
    Rotulo_Valor(QStringLiteral("    Percentual sobre o Capital Votante "),
                 Percentual(r, QStringLiteral("Va_Percentual_Votante"), Padrao_Percentual_Curto));
    Item();
    Rotulo_Valor(QStringLiteral("    Resultado de Equivalência Patrimonial "),
                 Quantia(r, QStringLiteral("Va_Result_Patrimonial"), Padrao_Quantia_Curta));
    // Unlike the other blocks, this one closes with a move alone and no Linha_Vazia, so the gap
    // between records depends entirely on this value.
    Desce(0.75);
}

// ---------------------------------------------------------------- 63

void Bloco_Fundo_Clube(const Registros &r)
{
    Item();
    Escreve(Ordem(r, N, 4) + QStringLiteral(".CNPJ:"));
    Em(13, Documento(r, QStringLiteral("Nu_CNPJ_Fundo")));
    Item();
    // The numbers of holders and of quotas are counts, so they take the integer pattern; the net
    // worth below keeps Quantia's default.
    Rotulo_Valor(QStringLiteral("     Quantidade de Quotistas "), Quantia(r, QStringLiteral("Nu_Quotista"), Mascara::Padrao_Valor_Inteiro));
    Item();
    Rotulo_Valor(QStringLiteral("     Quantidade de Quotas "), Quantia(r, QStringLiteral("Nu_Quotas"), Mascara::Padrao_Valor_Inteiro));
    Item();
    Rotulo_Valor(QStringLiteral("     Patrimônio "), Quantia(r, QStringLiteral("Va_Patrimonio")));
    Item();
    Linha(QStringLiteral("     Data de Abertura:  ") + Padrao(r, QStringLiteral("Da_Abertura"), Mascara::Padrao_Data));
    Item();
    Linha(QStringLiteral("     Data de Encerramento:  ") + Padrao(r, QStringLiteral("Data_Encerramento"), Mascara::Padrao_Data));
    Linha_Vazia();
    Desce(0.5);
}

// ---------------------------------------------------------------- 66
// The event and its date are the declaration's, the same on every record.

const std::array<QString, 8> Nomes_Eventos = {
    QString(), QStringLiteral("Extinção"), QStringLiteral("Fusão"), QStringLiteral("Incorporação/Incorporada"),
    QStringLiteral("Incorporação/Incorporadora"), QStringLiteral("Cisão Total"), QStringLiteral("Cisão Parcial"),
    QStringLiteral("Desenquadramento")};

// The event comes in as a parameter because it isn't a field of the successor's record;
// Imprime_Ficha_Sucessoras reads it once for the whole list.
void Bloco_Sucessora(const Registros &r, int evento)
{
    // std::array's operator[] does no bounds check, so the code is tested before it is used as an
    // index. Codes 1 to 7 have names and 0 maps to an empty one; -1 or 8 would also leave the
    // label without a name. A new event needs an entry at the position equal to its code.
    const bool comNome = evento >= 0 && evento < int(Nomes_Eventos.size());
    Item();
    Linha(Ordem(r, N, 3) + QStringLiteral(".Evento: ") + (comNome ? Nomes_Eventos[evento] : QString()));
    Item();
    // The date is taken from the global current declaration, not from r, so it has to be filled in
    // before the list is printed.
    Linha(QStringLiteral("    Data: ") + Padrao(User_Types_Public::Declaracao_Corrente.Da_Evento, Mascara::Padrao_Data));
    Item();
    Linha(QStringLiteral("    CNPJ da Sucessora: ") + Padrao(r, QStringLiteral("Nu_CNPJ_Sucessora"), Mascara::Padrao_CNPJ));
    Item();
    Escreve(QStringLiteral("    Nome Empresarial: "));
    Quebrado(70, Texto(r, QStringLiteral("No_Empresarial")), 23);
    // A merger or a takeover has a single successor, which takes no share.
    Item();
    // By the table above, 2 is Fusão and 3 is Incorporação/Incorporada. All other codes print the
    // percentage, including 4, the acquiring side, and 0. The Item above runs in either case; only
    // the line is conditional.
    if (evento != 2 && evento != 3)
        Linha(QStringLiteral("    Percentual do Patrimônio Líquido: ")
              + Percentual(r, QStringLiteral("Va_Percentual_Patrimonio_Liquido"), Padrao_Percentual));
    Desce(0.25);
    Linha_Vazia();
}

}

void Imprime_Ficha_Atividades_Incentivadas()
{
    // The only list here that sets preparacaoSeguinte and orcamentoDaExecucao; the others leave
    // both at their defaults.
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Atividades_Incentivadas"),
                             .ficha = QStringLiteral("28"),
                             .limite = 45,
                             .bloco = Passo(5, Bloco_Atividade_Incentivada),
                             .preparacaoPrimeira = 0.25,
                             .preparacaoSeguinte = 0.25,
                             .orcamentoDaExecucao = true},
                            Registros_Ficha);
}

void Imprime_Ficha_Comercio_Eletronico()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Comercio_Eletronico"),
                             .ficha = QStringLiteral("41"),
                             .limite = 55,
                             .bloco = Passo(5, Bloco_Comercio_Eletronico)},
                            Registros_Ficha);
}

void Imprime_Ficha_Rendimentos_Exterior()
{
    Lista_Impressa::Imprime(Lista_Exterior(QStringLiteral("Imprime_Ficha_Rendimentos_Exterior"), QStringLiteral("52"),
                                           QStringLiteral("     Forma de Recebimento: ")),
                            Registros_Ficha);
}

void Imprime_Ficha_Pagamentos_Exterior()
{
    Lista_Impressa::Imprime(Lista_Exterior(QStringLiteral("Imprime_Ficha_Pagamentos_Exterior"), QStringLiteral("53"),
                                           QStringLiteral("     Forma de Pagamento: ")),
                            Registros_Ficha);
}

void Imprime_Ficha_Doacoes_Eleitorais()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Doacoes_Eleitorais"),
                             .ficha = QStringLiteral("58"),
                             .limite = 45,
                             .bloco = Passo(5, Bloco_Doacao_Eleitoral)},
                            Registros_Ficha);
}

// The caller's sheet code both selects the layout in Lista_Socios and is stored in the
// description, so it must match the spelling compared there: "61a" would get the layout of sheet
// 60.
void Imprime_Ficha_Socios(const QString &ficha)
{
    Lista_Impressa::Imprime(Lista_Socios(ficha), Registros_Ficha);
}

void Imprime_Ficha_Coligadas_Controladas()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Coligadas_Controladas"),
                             .ficha = QStringLiteral("62"),
                             .limite = 50,
                             .bloco = Passo(10, Bloco_Coligada_Controlada),
                             .preparacaoPrimeira = 0.25},
                            Registros_Ficha);
}

void Imprime_Ficha_Fundos_Clubes()
{
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Fundos_Clubes"),
                             .ficha = QStringLiteral("63"),
                             .limite = 45,
                             .bloco = Passo(7, Bloco_Fundo_Clube)},
                            Registros_Ficha);
}

void Imprime_Ficha_Sucessoras()
{
    // Read once, before the list starts, from the declaration's record rather than from
    // Registros_Ficha, and captured by value so that each block sees the same event. A missing or
    // non-numeric value becomes 0, which prints an empty event name and keeps the percentage line.
    const int evento = Registro_Declaracao.Campo(QStringLiteral("In_Evento")).toString().trimmed().toInt();
    Lista_Impressa::Imprime({.rotina = QStringLiteral("Imprime_Ficha_Sucessoras"),
                             .ficha = QStringLiteral("66"),
                             .limite = 45,
                             .bloco = Passo(7, [evento](const Registros &r) { Bloco_Sucessora(r, evento); })},
                            Registros_Ficha);
}

}
