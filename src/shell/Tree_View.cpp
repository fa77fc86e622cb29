/*
 * Turns the answers of the open declaration into the folders and node tables of the sheet tree,
 * and then into a flat list of sheets. Each public builder hands a table of Nos_Pastas to a
 * filler, which appends nodes through a Construtor under conditions asked of Respostas.
 * Escolhe_Pastas decides which folders exist and gives them consecutive indexes;
 * Monta_Arvore_Fichas runs it first and then walks the tables. The results live in globals, so
 * each rebuild replaces the one before.
 */
#include "Tree_View.h"

#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <initializer_list>

namespace Tree_View {

namespace {

using User_Types_Public::Declaracao_Corrente;

// Empties every entry of a node table. The position of a node in its tree
// control is the tree's to keep until it fills the folder again.
void Limpa_Tabela(tpNosPasta &tabela)
{
    for (tpNoPasta &no : tabela) {
        const int indice = no.Nu_Indice_No;
        // Resets the whole entry, In_Visivel to 0 included, so entries past the last node built
        // read as hidden; this is why the index is saved before and put back after.
        no = tpNoPasta();
        no.Nu_Indice_No = indice;
    }
}

// Compares whole strings: "1" does not match "01", and an empty value matches only if the list
// holds an empty one.
bool Em(const QString &valor, std::initializer_list<const char16_t *> valores)
{
    for (const char16_t *v : valores)
        if (valor == QStringView(v))
            return true;
    return false;
}

// The value of a text read as a number is not 0: blanks are passed over and
// the digits read up to the first other character.
bool Numero_Nao_Zero(const QString &texto)
{
    for (const QChar c : texto) {
        if (c == u' ')
            continue;
        // Any other character ends the reading: "0 3" gives true, while "000", an empty text and
        // "0A1" give false.
        if (!c.isDigit())
            return false;
        if (c != u'0')
            return true;
    }
    return false;
}

// Adds nodes to a folder's node table in display order: node numbers are
// positions from 1, and a node is a root or the child of a node added before.
class Construtor
{
public:
    // Clearing here means that a builder which adds no node still wipes what the table held for
    // the declaration before.
    explicit Construtor(tpNosPasta &tabela) : nos(tabela) { Limpa_Tabela(nos); }

    int raiz(const QString &titulo, const QString &ficha = QString(), bool grupo = false)
    {
        return adiciona(0, titulo, ficha, grupo);
    }
    // A group has no sheet code, and by that Monta_Arvore_Fichas knows to pass over it.
    int grupo(int pai, const QString &titulo) { return adiciona(pai, titulo, QString(), true); }
    int ficha(int pai, const QString &titulo, const QString &codigo, bool grupo = false)
    {
        return adiciona(pai, titulo, codigo, grupo);
    }
    int quantidade() const { return n; }

private:
    // Every node is added here. The number returned is what the caller passes as pai for the
    // children, so a parent must be added before them; pai 0 makes a root.
    int adiciona(int pai, const QString &titulo, const QString &codigo, bool grupo)
    {
        // A full table takes no more nodes: nothing is written past its end, and the caller gets
        // 101, the number of the last node stored.
        if (n == Qtd_Nos_Pasta)
            return n;
        // The increment comes before the number is taken: the first node goes to entry 0 and is
        // numbered "1".
        tpNoPasta &no = nos[n++];
        no.Nu_No = QString::number(n);
        no.No_Pai = pai ? QString::number(pai) : QString();
        no.In_Nivel = pai ? QStringLiteral("1") : QStringLiteral("0");
        no.In_Grupo = grupo ? QStringLiteral("1") : QStringLiteral("0");
        no.No_Titulo = titulo;
        no.Nu_Ficha = codigo;
        no.In_Visivel = -1;
        no.No_Titulo_Exibido = titulo;
        return n;
    }

    tpNosPasta &nos;
    // Nodes stored so far, which is also the number of the last one.
    int n = 0;
};

// The answers the builders read, named as the rules speak of them.
struct Respostas
{
    // A reference, not a copy: the conditions read the declaration as it is when they are asked,
    // and it must outlive this object.
    const tpDeclaracao &d;

    const QString &forma() const { return d.In_Forma_Tributacao; }
    const QString &q() const { return d.In_Qualificacao_PJ; }
    const QString &t() const { return d.In_Tipo_Entidade_Imunes_Isentas; }
    bool formaEm(std::initializer_list<const char16_t *> formas) const { return Em(forma(), formas); }
    // Forms "4", "8" and "9" also count in other groups of forms, so one declaration can bring the
    // real profit sheets together with the presumed or arbitrated ones.
    bool lucroReal() const { return formaEm({u"1", u"4", u"8", u"9"}); }
    bool imuneIsenta() const { return formaEm({u"6", u"7"}); }
    bool sim(const QString &resposta) const { return resposta == u"1"; }
    // Anything but "0" counts, an empty answer included, whereas sim accepts exactly "1".
    bool rural() const { return d.In_AtivRural != u"0"; }

    // A quarter assessed as real profit with monthly estimates, in a declaration
    // with months of real profit.
    bool estimativa(bool contaImunesIsentas) const
    {
        // One quarter marked "1" at any position is enough: "0100" qualifies.
        const bool porTrimestre = formaEm({u"8", u"9"}) && d.In_Trimestres_Apuracao_IR_CSLL.contains(u'1');
        // Forms "6" and "7" count only when the caller asks: the CSLL folder passes true, the IRPJ
        // folder false.
        const bool anual = (formaEm({u"1", u"4"}) || (contaImunesIsentas && imuneIsenta()))
            && d.In_Forma_Apuracao == u"1";
        // Both cases also need a month other than 0: with form "1" and In_Forma_Apuracao "1", a
        // month text of all zeros gives false and "001000000000" gives true.
        return (porTrimestre || anual) && Numero_Nao_Zero(d.In_Meses_Real);
    }

    // The answer that counts depends on the form: In_Isencao_Reducao for "2" and "5",
    // In_Lucro_Exploracao for "8" and "9". The other forms give false whatever the answers.
    bool incentivos() const
    {
        return (formaEm({u"2", u"5"}) && sim(d.In_Isencao_Reducao))
            || (formaEm({u"8", u"9"}) && sim(d.In_Lucro_Exploracao));
    }

    // Decides sheet 66. Only the events "1" and "4" are excluded, so with situation "1" any other
    // event, even an empty one, brings the sheet.
    bool sucessora() const
    {
        return d.In_Situacao_Declaracao == u"1" && !Em(d.In_Evento, {u"1", u"4"});
    }
};

// A sheet of variants A, B and C by qualification "1", "2" and "3"; the rural
// variant of A ends in "R". No node for another qualification.
void Ficha_Por_Qualificacao(Construtor &c, const Respostas &r, const QString &numero,
                            const std::array<QString, 3> &titulos)
{
    // With numero "05", qualification "1" gives the code "05AR" when rural and "05A" when not,
    // under the same title; qualification "2" gives "05B" in both cases.
    if (r.q() == u"1")
        c.raiz(titulos[0], numero + (r.rural() ? QStringLiteral("AR") : QStringLiteral("A")));
    else if (r.q() == u"2")
        c.raiz(titulos[1], numero + u'B');
    else if (r.q() == u"3")
        c.raiz(titulos[2], numero + u'C');
}

// Depends on no answer and builds three nodes, so folder 0 is there for any declaration.
int Preenche_Cadastro(tpNosPasta &tabela)
{
    Construtor c(tabela);
    c.raiz(QStringLiteral("Dados Iniciais - F01"), QStringLiteral("01"));
    c.raiz(QStringLiteral("Dados Cadastrais - F02"), QStringLiteral("02"));
    c.raiz(QStringLiteral("Dados do Representante e do Responsável - F03"), QStringLiteral("03"));
    return c.quantidade();
}

// Nodes are shown and listed in the order they are added, so the calls follow the sheet numbers.
// That is why lucroReal is asked again for sheets 09 and 12 instead of adding all its sheets in
// one block.
int Preenche_IRPJ(tpNosPasta &tabela, const Respostas &r)
{
    Construtor c(tabela);
    const tpDeclaracao &d = r.d;
    if (r.lucroReal()) {
        Ficha_Por_Qualificacao(c, r, QStringLiteral("04"),
                               {QStringLiteral("Custo dos Bens e Serviços Vendidos - F04A"),
                                QStringLiteral("Despesas da Atividade Financeira - F04B"),
                                QStringLiteral("Receitas e Despesas de Seguros, Previdência e Capitalização- F04C")});
        Ficha_Por_Qualificacao(c, r, QStringLiteral("05"),
                               {QStringLiteral("Despesas Operacionais - F05A"),
                                QStringLiteral("Despesas Operacionais Instituições Financeiras - F05B"),
                                QStringLiteral("Despesas Administrativas - F05C")});
        Ficha_Por_Qualificacao(c, r, QStringLiteral("06"),
                               {QStringLiteral("Resultado do Período de Apuração - F06A"),
                                QStringLiteral("Resultado do Período de Apuração - F06B"),
                                QStringLiteral("Resultado do Período de Apuração - F06C")});
        Ficha_Por_Qualificacao(c, r, QStringLiteral("07"),
                               {QStringLiteral("Resultado do Período de Apuração - Critérios em 31.12.2007 - F07A"),
                                QStringLiteral("Resultado do Período de Apuração - Critérios em 31.12.2007 - F07B"),
                                QStringLiteral("Resultado do Período de Apuração - Critérios em 31.12.2007 - F07C")});
    }
    // Sheets 08 and 10 hang on this answer alone, whatever the form of taxation.
    if (r.sim(d.In_Lucro_Exploracao))
        c.raiz(QStringLiteral("Lucro da Exploração - F08"), QStringLiteral("08"));
    if (r.lucroReal())
        Ficha_Por_Qualificacao(c, r, QStringLiteral("09"),
                               {QStringLiteral("Lucro Real - F09A"), QStringLiteral("Lucro Real - F09B"),
                                QStringLiteral("Lucro Real - F09C")});
    if (r.sim(d.In_Lucro_Exploracao))
        c.raiz(QStringLiteral("Isenção e Redução do Imposto - F10"), QStringLiteral("10"));
    if (r.estimativa(false))
        c.raiz(QStringLiteral("IR Mensal por Estimativa - F11"), QStringLiteral("11"));
    // Ficha_Por_Qualificacao does not fit sheet 12: qualifications "2" and "3" share 12B, and 12A
    // has no rural variant.
    if (r.lucroReal()) {
        if (r.q() == u"1")
            c.raiz(QStringLiteral("IR sobre o Lucro Real - F12A"), QStringLiteral("12A"));
        else if (Em(r.q(), {u"2", u"3"}))
            c.raiz(QStringLiteral("IR sobre o Lucro Real - F12B"), QStringLiteral("12B"));
    }
    // Used twice: it brings sheet 13 and turns 14A into 14B. The form needs no test for sheet 13,
    // since incentivos is true only for "2", "5", "8" and "9".
    const bool refisIncentivado = r.sim(d.In_Refis) && r.incentivos();
    if (refisIncentivado && r.q() == u"1")
        c.raiz(QStringLiteral("Receitas Incentivadas - F13"), QStringLiteral("13"));
    // Gives one of 14A and 14B, never both. Form "8" with qualification "1" and "1" in both
    // In_Refis and In_Lucro_Exploracao gets 13 and 14B; without Refis it gets only 14A.
    if (r.formaEm({u"2", u"5", u"8", u"9"}) && r.q() == u"1") {
        if (refisIncentivado)
            c.raiz(QStringLiteral("IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B"),
                   QStringLiteral("14B"));
        else
            c.raiz(QStringLiteral("IR sobre o Lucro Presumido - F14A"), QStringLiteral("14A"));
    }
    // Overlaps the tests above: form "5" with qualification "1" gets sheet 14 and sheet 15, and
    // form "9" has the real profit sheets besides.
    if (r.formaEm({u"3", u"4", u"5", u"9"}))
        c.raiz(QStringLiteral("IR sobre o Lucro Arbitrado - F15"), QStringLiteral("15"));
    return c.quantidade();
}

// May build no node: form "6" with In_Forma_Apuracao "3" passes none of the tests. The 0 returned
// then tells Escolhe_Pastas to leave the folder out.
int Preenche_CSLL(tpNosPasta &tabela, const Respostas &r)
{
    Construtor c(tabela);
    if (r.estimativa(true))
        c.raiz(QStringLiteral("CSLL - Mensal por Estimativa - F16"), QStringLiteral("16"));
    // The rural variant changes only the code; the title stays the same.
    if (r.lucroReal())
        c.raiz(QStringLiteral("CSLL - Lucro Real - F17"),
               r.d.In_AtivRural == u"1" ? QStringLiteral("17R") : QStringLiteral("17"));
    // The branches exclude one another, so at most one sheet 18 is added. Form "1" matches none of
    // them and keeps sheet 17 alone, with 16 when there are estimates; form "4" gets both 17 and
    // 18A.
    if (r.imuneIsenta()) {
        if (r.d.In_Forma_Apuracao != u"3")
            c.raiz(QStringLiteral("CSLL - Cálculo - F18B"), QStringLiteral("18B"));
    } else if (r.formaEm({u"2", u"8"})) {
        // This branch and the next two open the same sheet 18A and differ only in the title.
        c.raiz(QStringLiteral("CSLL - Lucro Presumido - F18A"), QStringLiteral("18A"));
    } else if (r.formaEm({u"3", u"4"})) {
        c.raiz(QStringLiteral("CSLL - Lucro Arbitrado - F18A"), QStringLiteral("18A"));
    } else if (r.formaEm({u"5", u"9"})) {
        c.raiz(QStringLiteral("CSLL - Lucro Presumido/Arbitrado - F18A"), QStringLiteral("18A"));
    }
    return c.quantidade();
}

// Sheets 20 to 26 belong to the current establishment: they hang under the
// node "Estabelecimento Corrente", which the tree names after it.
int Preenche_IPI(tpNosPasta &tabela)
{
    Construtor c(tabela);
    // This title and that of the node below are repeated in Titulo_Estabelecimentos and
    // Titulo_Estabelecimento_Corrente, which the opening and hiding of nodes look for; a change
    // must be made in both places.
    const int estabelecimentos = c.raiz(QStringLiteral("Estabelecimentos Industriais ou Equiparados - F19"),
                                        QStringLiteral("19"), true);
    const int corrente = c.grupo(estabelecimentos, QStringLiteral("Estabelecimento Corrente"));
    c.ficha(corrente, QStringLiteral("Apuração do Saldo do IPI - F20"), QStringLiteral("20"));
    // Being a child of node 2, this group gets number 4, and sheets 21 and 22 and the group of
    // inputs hang from it; the whole folder has 11 nodes, 8 of them with a sheet.
    const int informacoes = c.grupo(corrente, QStringLiteral("Informações"));
    c.ficha(informacoes, QStringLiteral("Entradas e Créditos - F21"), QStringLiteral("21"));
    c.ficha(informacoes, QStringLiteral("Saídas e Débitos - F22"), QStringLiteral("22"));
    const int insumos = c.grupo(informacoes, QStringLiteral("Insumos e Mercadorias"));
    c.ficha(insumos, QStringLiteral("Remetentes de Insumos/Mercadorias - F23"), QStringLiteral("23"));
    c.ficha(insumos, QStringLiteral("Entradas de Insumos/Mercadorias - F24"), QStringLiteral("24"));
    c.ficha(insumos, QStringLiteral("Destinatários de Produtos/Mercadorias/Insumos - F25"), QStringLiteral("25"));
    c.ficha(insumos, QStringLiteral("Saídas de Produtos/Mercadorias/Insumos - F26"), QStringLiteral("26"));
    return c.quantidade();
}

void Bloco_Incentivos_Fiscais(Construtor &c, const Respostas &r)
{
    const tpDeclaracao &d = r.d;
    // Either answer brings sheet 28; both together still bring it once.
    const bool atividades = r.sim(d.In_Lucro_Exploracao) || r.sim(d.In_Isencao_Reducao);
    // Leaves before the root is added, so the group does not appear without a sheet under it.
    if (!r.sim(d.In_FinorFinamFunres) && !atividades)
        return;
    const int grupo = c.raiz(QStringLiteral("Incentivos Fiscais"), QString(), true);
    if (r.sim(d.In_FinorFinamFunres))
        c.ficha(grupo, QStringLiteral("Aplicações em Incentivos Fiscais - F27"), QStringLiteral("27"));
    if (atividades)
        c.ficha(grupo, QStringLiteral("Atividades Incentivadas - F28"), QStringLiteral("28"));
}

void Bloco_Precos_Transferencia(Construtor &c, const Respostas &r)
{
    const tpDeclaracao &d = r.d;
    if (!r.sim(d.In_Oper_Exterior))
        return;
    const int precos = c.raiz(QStringLiteral("Preços de Transferência"), QString(), true);
    const int operacoes = c.grupo(precos, QStringLiteral("Operações com Exterior"));
    // Without a related person abroad only 29B is added, and the groups of exports and imports,
    // with sheets 30 to 33, are left out.
    if (!r.sim(d.In_Oper_Exterior_Pessoa)) {
        c.ficha(operacoes, QStringLiteral("Operações com o Exterior - Pessoa Não Vinculada - F29B"),
                QStringLiteral("29B"));
        return;
    }
    c.ficha(operacoes, QStringLiteral("Operações com o Exterior - Pessoa Vinculada - F29A"), QStringLiteral("29A"));
    const int exportacoes = c.grupo(precos, QStringLiteral("Exportações"));
    // The last argument marks a node that opens a sheet and is also expanded with its root. Sheet
    // 31 is added beside sheet 30, not under it: both take exportacoes as parent.
    c.ficha(exportacoes, QStringLiteral("Exportações - F30"), QStringLiteral("30"), true);
    c.ficha(exportacoes, QStringLiteral("Contratantes das Exportações - F31"), QStringLiteral("31"), true);
    const int importacoes = c.grupo(precos, QStringLiteral("Importações"));
    c.ficha(importacoes, QStringLiteral("Importações - F32"), QStringLiteral("32"));
    c.ficha(importacoes, QStringLiteral("Contratantes das Importações - F33"), QStringLiteral("33"));
}

void Bloco_Participacoes_Exterior(Construtor &c, const Respostas &r)
{
    if (!r.sim(r.d.In_Lucro_Exterior))
        return;
    const int grupo = c.raiz(QStringLiteral("Participações no Exterior"), QString(), true);
    // Sheet 35 depends on the rows of 34 but is its sibling in the tree, under the same group.
    c.ficha(grupo, QStringLiteral("Participações no Exterior - F34"), QStringLiteral("34"), true);
    c.ficha(grupo, QStringLiteral("Resultado do Período de Apuração - F35"), QStringLiteral("35"));
}

// One asset and one liability sheet by variant: A for qualification "1", an
// immune entity, or an exempt one of a type other than 06, 11 and 12; then B,
// C and D by qualification or entity type.
void Bloco_Demonstracoes_Financeiras(Construtor &c, const Respostas &r)
{
    // Forms "2", "3" and "5" have no financial statements here.
    if (!r.formaEm({u"1", u"4", u"6", u"7", u"8", u"9"}))
        return;
    const QString &q = r.q();
    const QString &t = r.t();
    const int grupo = c.raiz(QStringLiteral("Demonstrações Financeiras"), QString(), true);
    // Qualification "1" is enough by itself, whatever the entity type. Form "7" with type "11" and
    // another qualification is false here and goes on to variant B.
    const bool a = q == u"1" || r.forma() == u"6" || (r.forma() == u"7" && !Em(t, {u"06", u"11", u"12"}));
    if (a) {
        c.ficha(grupo, QStringLiteral("Ativo - Balanço Patrimonial - F36A"), QStringLiteral("36A"));
        // The sheets by the 2007 criteria, 36E, 37E and 38A, are for qualification "1" only; an
        // immune or exempt entity that came to variant A without it gets just 36A and 37A.
        if (q == u"1")
            c.ficha(grupo, QStringLiteral("Ativo - Balanço Patrimonial - Critérios em 31/12/2007 - F36E"),
                    QStringLiteral("36E"));
        c.ficha(grupo, QStringLiteral("Passivo - Balanço Patrimonial - F37A"), QStringLiteral("37A"));
        if (q == u"1")
            c.ficha(grupo, QStringLiteral("Passivo - Balanço Patrimonial - Critérios em 31/12/2007 - F37E"),
                    QStringLiteral("37E"));
    } else {
        // Stays null when neither the qualification nor the type chooses a letter; sheets 36 and
        // 37 are then left out, though the group may still receive 38.
        QChar variante;
        // The order of the tests settles mixed answers: type "11" gives B even with qualification
        // "3".
        if (q == u"2" || t == u"11")
            variante = u'B';
        else if (q == u"3" || t == u"12")
            variante = u'C';
        else if (t == u"06")
            variante = u'D';
        if (!variante.isNull()) {
            // The same letter closes the title and the code: B gives "F36B" and "36B".
            c.ficha(grupo, QStringLiteral("Ativo - Balanço Patrimonial - F36") + variante, QStringLiteral("36") + variante);
            c.ficha(grupo, QStringLiteral("Passivo - Balanço Patrimonial - F37") + variante,
                    QStringLiteral("37") + variante);
        }
    }
    if (r.lucroReal()) {
        c.ficha(grupo, QStringLiteral("Lucros ou Prejuízos Acumulados - F38"), QStringLiteral("38"));
        if (q == u"1")
            c.ficha(grupo, QStringLiteral("Lucros ou Prejuízos Acumulados - Critérios em 31/12/2007 - F38A"),
                    QStringLiteral("38A"));
    }
    // Type "06" has no sheet 39, even for an immune entity, which does get variant A above.
    if (r.imuneIsenta() && t != u"06")
        c.ficha(grupo, QStringLiteral("Origem e Aplicação de Recursos - F39"), QStringLiteral("39"));
}

void Bloco_Informacoes_Economicas(Construtor &c, const Respostas &r)
{
    const tpDeclaracao &d = r.d;
    // Must name every answer tested further down: a sheet whose answer is missing here would not
    // appear when it is the only one given.
    const bool bloco = r.sim(d.In_Comercio_Eletronico) || r.sim(d.In_Royalties_Recebidos)
        || r.sim(d.In_Royalties_Pagos) || r.sim(d.In_Rendimentos_Brasil_Exterior)
        || r.sim(d.In_Pagamentos_Brasil_Exterior) || r.sim(d.In_Inovacao_Tecnologica)
        || r.sim(d.In_Capacitacao_Informatica) || r.sim(d.In_Repes_Recap) || r.sim(d.In_Polo_Manaus)
        || Numero_Nao_Zero(d.In_ZPE) || Numero_Nao_Zero(d.In_ALC);
    if (!bloco)
        return;
    const int g = c.raiz(QStringLiteral("Informações Econômicas"), QString(), true);
    // One answer brings two sheets, 40 and 41.
    if (r.sim(d.In_Comercio_Eletronico)) {
        c.ficha(g, QStringLiteral("Comércio Eletrônico e Tecnologia da Informação - F40"), QStringLiteral("40"));
        c.ficha(g, QStringLiteral("Comércio Eletrônico - F41"), QStringLiteral("41"));
    }
    if (r.sim(d.In_Royalties_Recebidos))
        c.ficha(g, QStringLiteral("Royalties Recebidos do Brasil e do Exterior - F42"), QStringLiteral("42"));
    if (r.sim(d.In_Rendimentos_Brasil_Exterior))
        c.ficha(g, QStringLiteral("Rendimentos de Serviços, Juros e Divid. Recebidos do Brasil/Exterior - F43"),
                QStringLiteral("43"));
    if (r.sim(d.In_Royalties_Pagos))
        c.ficha(g, QStringLiteral("Royalties Pagos a Beneficiários do Brasil e do Exterior - F44"), QStringLiteral("44"));
    if (r.sim(d.In_Pagamentos_Brasil_Exterior))
        c.ficha(g, QStringLiteral("Pagtos./Remessas a Título Serv., Juros/Divid. a Benef. Brasil/Exterior - F45"),
                QStringLiteral("45"));
    if (r.sim(d.In_Inovacao_Tecnologica))
        c.ficha(g, QStringLiteral("Inovação Tecnológica e Desenvolvimento Tecnológico - F46"), QStringLiteral("46"));
    if (r.sim(d.In_Capacitacao_Informatica))
        c.ficha(g, QStringLiteral("Capacitação de Informática e Inclusão Digital - F47"), QStringLiteral("47"));
    if (r.sim(d.In_Repes_Recap))
        c.ficha(g,
                QStringLiteral("Repes, Recap, Padis, PATVD, Reidi, Repenec, Recompe, Retaero, Recine, Recopa e "
                               "Cinema Perto de Você - F48"),
                QStringLiteral("48"));
    if (r.sim(d.In_Polo_Manaus))
        c.ficha(g, QStringLiteral("Pólo Industrial de Manaus e Amazônia Ocidental - F49"), QStringLiteral("49"));
    // A group brought by a ZPE or ALC answer other than "1" stays without its sheet.
    if (r.sim(d.In_ZPE))
        c.ficha(g, QStringLiteral("Zonas de Processamento de Exportação (ZPE) - F50"), QStringLiteral("50"));
    if (r.sim(d.In_ALC))
        c.ficha(g, QStringLiteral("Áreas de Livre Comércio (ALC) - F51"), QStringLiteral("51"));
}

// Shared by the two branches of Bloco_Informacoes_Gerais so that 64 and 65, whose rows depend on
// those of 64, come together.
void Fichas_Consorcios(Construtor &c, int grupo)
{
    c.ficha(grupo, QStringLiteral("Participações em Consórcios de Empresas - F64"), QStringLiteral("64"), true);
    c.ficha(grupo, QStringLiteral("Participantes do Consórcio - F65"), QStringLiteral("65"));
}

void Bloco_Informacoes_Gerais(Construtor &c, const Respostas &r)
{
    const tpDeclaracao &d = r.d;
    // Added without a condition, so the "Informações" folder has this root whatever the answers,
    // and Escolhe_Pastas need not test its count.
    const int g = c.raiz(QStringLiteral("Informações Gerais"), QString(), true);
    const bool imuneIsenta = r.imuneIsenta();
    // These titles are used in both branches below; holding them once keeps the branches from
    // drifting apart.
    const QString retidos = QStringLiteral("IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57");
    const QString ativos = QStringLiteral("Ativos no Exterior - F59");
    const QString coligadas = QStringLiteral("Coligadas ou Controladas - F62");
    const QString fundos = QStringLiteral("Fundos/Clubes de Investimento - F63");
    const QString sucessoras = QStringLiteral("Dados de Sucessoras - F66");

    if (r.sim(d.In_Rendimentos_Exterior_NResidentes))
        c.ficha(g, QStringLiteral("Rendimentos Recebidos do Exterior ou de Não Residentes - F52"), QStringLiteral("52"));
    if (r.sim(d.In_Pagamentos_Exterior_NResidentes))
        c.ficha(g, QStringLiteral("Pagamentos ao Exterior ou a Não Residentes - F53"), QStringLiteral("53"));
    // Only an immune or exempt entity of type "06" goes without sheet 54; for other forms the type
    // does not matter.
    if (!imuneIsenta || r.t() != u"06")
        c.ficha(g, QStringLiteral("Receita de Vendas por CNAE - F54"), QStringLiteral("54"));
    if (!imuneIsenta && r.sim(d.In_Efetuou_Vendas_Exportadora))
        c.ficha(g, QStringLiteral("Vendas a Comercial Exportadora com Fim Específico de Exportação - F55"),
                QStringLiteral("55"));
    if (!imuneIsenta && r.sim(d.In_Pj_Com_Exportadora))
        c.ficha(g, QStringLiteral("Detalhamento das Exportações da Comercial Exportadora - F56"), QStringLiteral("56"));

    // Each branch adds its own sheets in number order. Merging them would need a test at almost
    // every step: 57 is conditional only here, 61B takes the place of 61A, and 58, 60 and 67 exist
    // only in the other branch.
    if (imuneIsenta) {
        if (d.In_Forma_Apuracao != u"3")
            c.ficha(g, retidos, QStringLiteral("57"));
        if (r.sim(d.In_Ativo_Exterior))
            c.ficha(g, ativos, QStringLiteral("59"));
        c.ficha(g, QStringLiteral("Rendimentos de Dirigentes e Conselheiros - F61B"), QStringLiteral("61B"));
        if (r.sim(d.In_Participacao_Coligadas))
            c.ficha(g, coligadas, QStringLiteral("62"));
        // The entity type restricts sheet 63 only in this branch; the other one asks for the
        // answer alone.
        if (Em(r.t(), {u"06", u"11", u"12"}) && r.sim(d.In_Fundos_Clubes))
            c.ficha(g, fundos, QStringLiteral("63"));
        if (r.sim(d.In_Participacoes_Consorcios))
            Fichas_Consorcios(c, g);
        if (r.sucessora())
            c.ficha(g, sucessoras, QStringLiteral("66"));
    } else {
        c.ficha(g, retidos, QStringLiteral("57"));
        if (r.sim(d.In_Doacoes_Eleitorais))
            c.ficha(g, QStringLiteral("Doações a Campanhas Eleitorais - F58"), QStringLiteral("58"));
        if (r.sim(d.In_Ativo_Exterior))
            c.ficha(g, ativos, QStringLiteral("59"));
        c.ficha(g, QStringLiteral("Identificação de Sócios ou Titular - F60"), QStringLiteral("60"));
        c.ficha(g, QStringLiteral("Rendimentos de Dirigentes, Conselheiros, Sócios ou Titular - F61A"),
                QStringLiteral("61A"));
        if (r.sim(d.In_Participacao_Coligadas))
            c.ficha(g, coligadas, QStringLiteral("62"));
        if (r.sim(d.In_Fundos_Clubes))
            c.ficha(g, fundos, QStringLiteral("63"));
        if (r.sim(d.In_Participacoes_Consorcios))
            Fichas_Consorcios(c, g);
        if (r.sucessora())
            c.ficha(g, sucessoras, QStringLiteral("66"));
        // Exactly one sheet 67 is added for a declaration that is neither immune nor exempt.
        if (r.lucroReal())
            c.ficha(g, QStringLiteral("Outras Informações - F67A"), QStringLiteral("67A"));
        else
            c.ficha(g, QStringLiteral("Outras Informações - F67B"), QStringLiteral("67B"));
    }

    if (r.sim(d.In_Refis)) {
        if (imuneIsenta)
            c.ficha(g, QStringLiteral("Refis - F68B"), QStringLiteral("68B"));
        else
            c.ficha(g, QStringLiteral("Refis - F68A"), QStringLiteral("68A"));
    }
    if (r.sim(d.In_Paes))
        c.ficha(g, QStringLiteral("Paes - F69"), QStringLiteral("69"));
}

int Preenche_Informacoes(tpNosPasta &tabela, const Respostas &r)
{
    // One Construtor serves all the blocks, so node numbers run on from one to the next; a second
    // one on the same table would clear the nodes already added.
    Construtor c(tabela);
    Bloco_Incentivos_Fiscais(c, r);
    Bloco_Precos_Transferencia(c, r);
    Bloco_Participacoes_Exterior(c, r);
    Bloco_Demonstracoes_Financeiras(c, r);
    Bloco_Informacoes_Economicas(c, r);
    Bloco_Informacoes_Gerais(c, r);
    return c.quantidade();
}

int Preenche_Previdenciarias(tpNosPasta &tabela)
{
    Construtor c(tabela);
    c.raiz(QStringLiteral("Informações Previdenciárias - F70"), QStringLiteral("70"), true);
    return c.quantidade();
}

// at() checks the index: one outside 0 to 6 throws std::out_of_range, and a negative one does too,
// since the cast makes it a very large number.
tpNosPasta &Tabela(int pasta)
{
    return Nos_Pastas.at(static_cast<std::size_t>(pasta));
}

Respostas Declaracao_Aberta()
{
    return Respostas{Declaracao_Corrente};
}

// Stores the node count as text in column 1 of the folder, where Monta_Arvore_Fichas reads it back
// with toInt.
void Define_Pasta(int pasta, const QString &nome, int nos)
{
    VarPublica::Pastas_Arvore[pasta] = {nome, QString::number(nos)};
}

}

int Monta_Pasta_Cadastro(int pasta)
{
    return Preenche_Cadastro(Tabela(pasta));
}

// Does not ask whether the declaration has this folder: that choice belongs to Escolhe_Pastas, and
// a direct call fills the table in any case.
int Monta_Pasta_IRPJ(int pasta)
{
    return Preenche_IRPJ(Tabela(pasta), Declaracao_Aberta());
}

int Monta_Pasta_CSLL(int pasta)
{
    return Preenche_CSLL(Tabela(pasta), Declaracao_Aberta());
}

// In_IPI is not read here; the caller tests it before asking for the folder.
int Monta_Pasta_IPI(int pasta)
{
    return Preenche_IPI(Tabela(pasta));
}

int Monta_Pasta_Informacoes(int pasta)
{
    return Preenche_Informacoes(Tabela(pasta), Declaracao_Aberta());
}

int Monta_Pasta_Previdenciarias(int pasta)
{
    return Preenche_Previdenciarias(Tabela(pasta));
}

// The folders come in a fixed order, each present or absent by the answers:
// Cadastro, IRPJ, CSLL, IPI, Informações, Informações Previdenciárias.
void Escolhe_Pastas()
{
    // Everything is emptied first because folder positions shift with the answers: a slot used for
    // the last declaration may go unused in this one and must not keep its nodes.
    VarPublica::Ultima_Pasta = 0;
    for (auto &pasta : VarPublica::Pastas_Arvore)
        pasta = {};
    for (tpNosPasta &tabela : Nos_Pastas)
        Limpa_Tabela(tabela);

    const tpDeclaracao &d = Declaracao_Corrente;
    // Index of the last folder defined. With form "6", In_Forma_Apuracao "3" and In_IPI "1" the
    // result is Cadastro 0, IPI 1, Informações 2 and Informações Previdenciárias 3; with all six
    // folders it reaches 5, within the 7 slots.
    int pasta = 0;
    Define_Pasta(pasta, QStringLiteral("Cadastro"), Monta_Pasta_Cadastro(pasta));
    // Form "0" leaves out IRPJ, CSLL and also IPI, whatever In_IPI says.
    if (d.In_Forma_Tributacao != u"0") {
        if (!Em(d.In_Forma_Tributacao, {u"6", u"7"})) {
            ++pasta;
            Define_Pasta(pasta, QStringLiteral("IRPJ"), Monta_Pasta_IRPJ(pasta));
        }
        // Fills the next slot before knowing whether the folder will exist, and moves the index on
        // only if nodes came out. Otherwise the next folder takes the same slot and clears it.
        if (const int nos = Monta_Pasta_CSLL(pasta + 1); nos > 0) {
            ++pasta;
            Define_Pasta(pasta, QStringLiteral("CSLL"), nos);
        }
        if (d.In_IPI == u"1") {
            ++pasta;
            Define_Pasta(pasta, QStringLiteral("IPI"), Monta_Pasta_IPI(pasta));
        }
    }
    ++pasta;
    Define_Pasta(pasta, QStringLiteral("Informações"), Monta_Pasta_Informacoes(pasta));
    ++pasta;
    Define_Pasta(pasta, QStringLiteral("Informações Previdenciárias"), Monta_Pasta_Previdenciarias(pasta));
    // Set before the call below, since the installed routine reads it together with Pastas_Arvore
    // to decide which buttons to show.
    VarPublica::Ultima_Pasta = pasta;
    Ajusta_Botoes_Pastas();
}

void Monta_Arvore_Fichas()
{
    // Has to come first: the loop below relies on the node counts and on Ultima_Pasta that it
    // sets.
    Escolhe_Pastas();
    auto &fichas = VarPublica::Fichas_Declaracao;
    // The new list may be shorter than the last one, so every entry is emptied and none of the old
    // sheets stays at the end.
    for (auto &entrada : fichas)
        entrada = {};

    // A reference, so that each pass reads what Definicao_Ficha holds after
    // Carrega_Dicionario_Ficha; a copy would keep the values from before the loop.
    const tpDefinicaoFicha &definicao = User_Types_Public::Definicao_Ficha;
    std::size_t k = 0;
    for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
        const int nos = VarPublica::Pastas_Arvore[f][1].toInt();
        // Stops at the folder's node count, at the end of the node table or when the list is full;
        // sheets beyond its size are left out.
        for (int i = 0; i < nos && i < Qtd_Nos_Pasta && k < fichas.size(); ++i) {
            const QString &codigo = Nos_Pastas[f][i].Nu_Ficha;
            // Groups take no entry, and k moves only with a sheet, so the list has no gaps: the 11
            // nodes of the IPI folder give 8 entries.
            if (codigo.isEmpty())
                continue;
            Geral::Carrega_Dicionario_Ficha(codigo);
            // The fields are told apart by position only, and the numbers go in as text, the
            // folder index f among them.
            fichas[k++] = {QString::number(definicao.Nu_Max_Colunas), codigo, QString::number(f), definicao.No_Tabela,
                           definicao.In_Mensal_Trimestral_Anual, definicao.No_Descricao, definicao.No_Pasta};
        }
    }
}

}
