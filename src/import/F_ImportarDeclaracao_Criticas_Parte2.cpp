#include "F_ImportarDeclaracao_Criticas.h"
#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Criticas_Interno.h"

#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"

#include <QHash>

namespace F_ImportarDeclaracao {

using namespace Criticas_Internas;

namespace {

const tpDeclaracao &Decl() { return User_Types_Public::Declaracao_Corrente; }

QString Ano_Declaracao()
{
    return Decl().In_Situacao_Declaracao == u"1" ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;
}

QString Tabela(int ficha) { return VarPublica::Tabela_Ficha[ficha]; }

// A name is refused when it is shorter than four characters or digits only.
bool Nome_Recusado(const QString &nome)
{
    const QString n = nome.trimmed();
    return n.size() < 4 || Criticas::Classifica_Caracteres(n) == Criticas::SoDigitos;
}

// A name: an empty one refuses the record with `vazio`; one that is only
// short or digits is a warning of the verification, and the record is kept.
void Nome(const Teste &t, const QString &campo, int ordem, const char *vazio)
{
    const QString nome = t.texto(campo);
    if (!t.falha(nome.isEmpty(), ordem, vazio))
        t.aponta(Nome_Recusado(nome), ordem, "900240");
}

// A code of two digits as the lists of codes write it, whatever the row keeps ("5" or "05").
QString Dois_Digitos(const QString &codigo)
{
    bool numero = false;
    const int n = codigo.toInt(&numero);
    return numero ? QString::number(n).rightJustified(2, u'0') : codigo;
}

bool Zeros(const Teste &t, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (!t.zero(QLatin1String(c)))
            return false;
    return true;
}

// The repeated country of the country lists.
void Pais_Repetido(const Teste &t, const QString &tabela, const QString &ficha = QString())
{
    QList<Condicao> condicoes{Da_Declaracao(), {QStringLiteral("Co_Pais"), t.valor(QStringLiteral("Co_Pais"))}};
    if (!ficha.isEmpty())
        condicoes << Condicao{QStringLiteral("In_Ficha"), ficha};
    t.falha(Existe(tabela, condicoes), 7, "900995");
}

bool Pais_Informado(const Teste &t)
{
    const QString pais = t.texto(QStringLiteral("Co_Pais"));
    return !pais.isEmpty() && pais != u"000";
}

void Ficha_41(const Teste &t)
{
    Pais_Repetido(t, Tabela(41));
    // Both answers "Não" is a warning of the verification.
    t.aponta(t.bruto(QStringLiteral("In_Servidor_Disposicao")) == u"2" && t.bruto(QStringLiteral("In_Homepage")) == u"2",
             8, "900985");
}

void Ficha_42_44(const Teste &t, const QString &ficha)
{
    Pais_Repetido(t, Tabela(42), ficha);
    if (Pais_Informado(t))
        t.falha(Zeros(t, {"Va_Direitos_Rel_Software", "Va_Direitos_Exc_Software", "Va_Direitos_Marcas",
                          "Va_Direitos_Patentes", "Va_Know_How", "Va_Franquias", "Va_Direitos_Cultivares"}),
                8, "900998");
}

void Ficha_43_45(const Teste &t, int ficha)
{
    Pais_Repetido(t, Tabela(ficha));
    if (!Pais_Informado(t))
        return;
    if (ficha == 43)
        t.falha(Zeros(t, {"Va_Servicos_Com_Transferencia", "Va_Servicos_Sem_Transferencia_Brasil",
                          "Va_Servicos_Sem_Transferencia_Exterior", "Va_Juros", "Va_Demais_Juros", "Va_Dividendos"}),
                8, "900999");
    else
        t.falha(Zeros(t, {"Va_Servicos_Com_Transferencia", "Va_Servicos_Sem_Transferencia_Brasil",
                          "Va_Servicos_Sem_Transferencia_Exterior", "Va_Juros_Pagos_Fisica", "Va_Juros_Pagos_Juridica",
                          "Va_Demais_Juros", "Va_Dividendos_Fisica", "Va_Dividendos_Juridica"}),
                8, "900997");
}

void Ficha_52_53(const Teste &t, const QString &ficha)
{
    t.falha(t.bruto(QStringLiteral("Co_Pais")) == u"105", 7, "900685");
    t.falha(Existe(QStringLiteral("PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES"),
                   {Da_Declaracao(),
                    {QStringLiteral("In_Ficha"), ficha},
                    {QStringLiteral("Co_Forma_Receb_Pag"), t.valor(QStringLiteral("Co_Forma_Receb_Pag"))},
                    {QStringLiteral("Co_Pais"), t.valor(QStringLiteral("Co_Pais"))},
                    {QStringLiteral("Co_Natureza_Operacao"), t.valor(QStringLiteral("Co_Natureza_Operacao"))}}),
            9, "900015");
}

void Ficha_54(const Teste &t)
{
    t.falha(Existe(Tabela(54), {Da_Declaracao(), {QStringLiteral("Nu_CNPJ_Estabelecimento"),
                                                 t.valor(QStringLiteral("Nu_CNPJ_Estabelecimento"))}}),
            7, "900017");
}

// The first row of the list with the same key field has the same second field
// (both trimmed).
bool Primeira_Repete(const Teste &t, const QString &tabela, const QList<Condicao> &chave, const QString &campo)
{
    const auto primeira = Primeira(tabela, QList<Condicao>{Da_Declaracao()} + chave);
    return primeira && primeira->value(campo).toString().trimmed() == t.texto(campo);
}

// Sheets 55 and 56: the company of the row is not the declarant, and one
// product is listed once per company.
void Empresa_E_Produto(const Teste &t, int ficha, const QString &campoCnpj)
{
    t.falha(Raiz(t.bruto(campoCnpj)) == Raiz_Declarante(), 7, "901000");
    t.falha(Primeira_Repete(t, Tabela(ficha), {{campoCnpj, t.valor(campoCnpj)}}, QStringLiteral("Co_NCM")), 8,
            "900015");
}

void Ficha_56(const Teste &t)
{
    Empresa_E_Produto(t, 56, QStringLiteral("Nu_CNPJ_Prod_Vendedor"));
    t.falha(Zeros(t, {"Valor_Compra", "Valor_Exportado"}), 10, "900982");
}

void Ficha_57(const Teste &t)
{
    static const QStringList lista_a{"0916", "0924", "1708", "3277", "3426", "5204", "5232", "5273", "5557", "5706",
                                     "5928", "5936", "5944", "6800", "6813", "8045", "8468", "9385", "9999"};
    const int o = t.numero(QStringLiteral("In_Orgao_Publico"));
    const QString c = t.texto(QStringLiteral("Co_Receita_IRRF"));
    const bool publico = o == 1;
    if (publico)
        t.falha(Raiz(t.texto(QStringLiteral("Nu_CNPJ"))) == Raiz_Declarante(), 7, "901013");
    // A code without its row in the table (a blank one, which the domain
    // check lets through) leaves out the test that needs the row.
    if (const auto receita = Primeira(QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE"),
                                      {{QStringLiteral("Co_Receita"), c}})) {
        const QString orgao = receita->value(QStringLiteral("In_Orgao_Publico")).toString().trimmed();
        t.falha(publico ? !Um_De(orgao, {"1", "3"}) : !Um_De(orgao, {"2", "3"}), 10, "900240");
    }
    t.falha(Primeira_Repete(t, Tabela(57), {{QStringLiteral("Nu_CNPJ"), t.valor(QStringLiteral("Nu_CNPJ"))}},
                            QStringLiteral("Co_Receita_IRRF")),
            10, "900015");

    const bool irrf = !t.zero(QStringLiteral("Va_IRRF"));
    const bool csll = !t.zero(QStringLiteral("Va_CSLLRF"));
    const bool prev = !t.zero(QStringLiteral("Va_Contprev"));
    const bool da_lista = lista_a.contains(c);
    const bool c2640 = c == u"2640";
    const bool retem_publico = Um_De(c, {"2640", "4085", "4397"});
    const bool csll_outros = Um_De(c, {"5952", "5987", "9998"});
    // An amount that the code withholds left at zero is a warning of the
    // verification, and the row is kept; one that the code does not withhold
    // the list writes as zero.
    const auto retido = [&t](bool retem, bool informado, int campo, const char *falta, const char *sobra) {
        if (retem)
            t.aponta(!informado, campo, falta);
        else
            t.falha(informado, campo, sobra);
    };
    if (o == 2)
        retido(da_lista, irrf, 12, "900458", "900455");
    if (publico && retem_publico)
        t.falha(irrf, 12, "900456");
    if (!publico)
        retido(csll_outros, csll, 13, "900458", "900455");
    if (publico && !retem_publico)
        t.aponta(!irrf && !csll, 13, "900983");
    if (publico && (c == u"4085" || c == u"4397"))
        t.aponta(!csll, 13, "900459");
    if (publico && c2640)
        t.falha(csll, 13, "900456");
    if (!publico)
        retido(c == u"2631", prev, 14, "900458", "900455");
    else
        retido(c2640, prev, 14, "900459", "900456");
}

void Ficha_58(const Teste &t)
{
    const QString campo = QStringLiteral("Nu_CNPJ_Beneficiario");
    const QString cnpj = t.texto(campo);
    if (!t.falha(cnpj.isEmpty(), 7, "900900") && !t.falha(!Criticas::Valida_CNPJ(cnpj), 7, "900240"))
        t.falha(Raiz(cnpj) == Raiz_Declarante(), 7, "901000");
    const QVariant tipo = t.valor(QStringLiteral("Co_Tipo_Beneficiario"));
    // Another type for the same beneficiary is a warning of the verification.
    t.aponta(Existe(Tabela(58), {Da_Declaracao(), {campo, t.valor(campo)}, {QStringLiteral("Co_Tipo_Beneficiario"), tipo, true}}),
             8, "901005");
    t.falha(Primeira_Repete(t, Tabela(58), {{campo, t.valor(campo)}, {QStringLiteral("Co_Tipo_Beneficiario"), tipo}},
                            QStringLiteral("Co_Forma_Doacao")),
            9, "901015");
    t.falha(t.zero(QStringLiteral("Valor")), 10, "900900");
}

void Ficha_59(const Teste &t)
{
    t.falha(t.bruto(QStringLiteral("Co_Pais")) == u"105", 8, "900685");
    // Without a description the record is refused; a description of one or
    // two characters is a warning of the verification.
    const qsizetype descricao = t.texto(QStringLiteral("No_Descricao")).size();
    if (!t.falha(descricao == 0, 9, "900240"))
        t.aponta(descricao < 3, 9, "900240");
    t.falha(Zeros(t, {"Va_AnoCalendario", "Va_AnoAnterior"}), 10, "900940");
}

// The country of a partner: given, and one of the table's.
void Pais_Socio(const Teste &t)
{
    const QString pais = t.texto(QStringLiteral("Co_Pais"));
    if (!t.falha(pais.isEmpty(), 7, "900920"))
        t.falha(pais == u"000" || !Existe(QStringLiteral("CB_PAIS"), {{QStringLiteral("Co_Pais"), pais}}), 7, "900240");
}

// The qualifications a partner may have by where it is and what it is.
bool Qualificacao_Permitida(const QString &qualificacao, bool pessoa, bool estrangeiro, bool ampla)
{
    if (estrangeiro)
        return pessoa ? Um_De(qualificacao, {"05", "06"}) : Um_De(qualificacao, {"07", "08"});
    if (!pessoa)
        return Um_De(qualificacao, {"03", "04"});
    if (ampla)
        return Um_De(qualificacao, {"01", "02", "09", "10", "11", "12", "13", "14", "15", "17"});
    return Um_De(qualificacao, {"01", "02", "09"});
}

// The number of a partner: a CPF of 11 characters for a person, a CNPJ of 14
// for a company, not the declarant's root (tested on a number of 14 characters
// only for sheet 60); then not repeated in the list of the sheet given. Field 9.
void Numero_Socio(const Teste &t, bool pessoa, const QString &fichaLista)
{
    const QString numero = t.texto(QStringLiteral("Nu_CPF_CNPJ"));
    bool falhou = false;
    if (pessoa) {
        falhou = t.falha(numero.size() != 11 || !Criticas::Valida_CPF(numero), 9, "900240");
    } else {
        falhou = t.falha(numero.size() != 14 || !Criticas::Valida_CNPJ(numero), 9, "900240");
        if (numero.size() == 14 || fichaLista != u"60")
            falhou = t.falha(Raiz(numero) == Raiz(Decl().Nu_CNPJ.trimmed()), 9, "901000") || falhou;
    }
    if (!falhou)
        t.falha(Existe(Tabela(60), {Da_Declaracao(), {QStringLiteral("In_Ficha"), fichaLista},
                                    {QStringLiteral("Nu_CPF_CNPJ"), t.valor(QStringLiteral("Nu_CPF_CNPJ"))}}),
                9, "900990");
}

void Nome_Socio(const Teste &t) { Nome(t, QStringLiteral("No_Nome_Empresarial"), 10, "900900"); }

void Ficha_60(const Teste &t)
{
    const bool pessoa = t.bruto(QStringLiteral("In_PF_PJ")) == u"02";
    const bool estrangeiro = t.texto(QStringLiteral("Co_Pais")) != u"105";
    Pais_Socio(t);
    if (t.texto(QStringLiteral("Nu_CPF_CNPJ")).isEmpty()) {
        if (!t.falha(!estrangeiro, 9, "900900"))
            t.falha(t.texto(QStringLiteral("Nu_CPF_Representante")).isEmpty(), 9, "900980");
    } else {
        Numero_Socio(t, pessoa, QStringLiteral("60"));
    }
    Nome_Socio(t);
    t.falha(!Qualificacao_Permitida(Dois_Digitos(t.texto(QStringLiteral("In_Qualificacao_Socio"))), pessoa, estrangeiro,
                                    false),
            11, "900965");
    const QString representante = t.texto(QStringLiteral("Nu_CPF_Representante"));
    if (!representante.isEmpty()) {
        t.falha(!Criticas::Valida_CPF(representante), 14, "900240");
        const QString qualificacao = t.texto(QStringLiteral("In_Qualificacao_Repre"));
        if (!t.falha(qualificacao == u"0" || qualificacao == u"00", 15, "900900")
            && t.bruto(QStringLiteral("In_PF_PJ")) == u"01")
            t.falha(qualificacao.toInt() != 1 && qualificacao.toInt() != 6, 15, "900975");
    }
}

void Ficha_61(const Teste &t)
{
    const QString forma = Decl().In_Forma_Tributacao;
    if (forma == u"6" || forma == u"7") {
        const QString cpf = t.texto(QStringLiteral("Nu_CPF_CNPJ"));
        if (!t.falha(cpf.isEmpty(), 7, "900900")
            && !t.falha(cpf.size() != 11 || !Criticas::Valida_CPF(cpf), 7, "900240"))
            t.falha(Existe(Tabela(61), {Da_Declaracao(), {QStringLiteral("In_Ficha"), QStringLiteral("61B")},
                                        {QStringLiteral("Nu_CPF_CNPJ"), t.valor(QStringLiteral("Nu_CPF_CNPJ"))}}),
                    7, "900990");
        Nome(t, QStringLiteral("No_Nome_Empresarial"), 8, "900240");
        return;
    }
    const bool pessoa = t.bruto(QStringLiteral("In_PF_PJ")) == u"02";
    const bool estrangeiro = t.texto(QStringLiteral("Co_Pais")) != u"105";
    Pais_Socio(t);
    if (t.texto(QStringLiteral("Nu_CPF_CNPJ")).isEmpty())
        t.falha(!estrangeiro, 9, "900900");
    else
        Numero_Socio(t, pessoa, QStringLiteral("61A"));
    Nome_Socio(t);
    const QString qualificacao = t.texto(QStringLiteral("In_Qualificacao_Socio"));
    if (!t.falha(qualificacao.toInt() == 0, 11, "900900"))
        t.falha(!Qualificacao_Permitida(Dois_Digitos(qualificacao), pessoa, estrangeiro, true), 11, "900965");
}

void Ficha_62(const Teste &t)
{
    const QString cnpj = t.texto(QStringLiteral("Nu_CNPJ"));
    t.falha(Raiz(t.bruto(QStringLiteral("Nu_CNPJ"))) == Raiz_Declarante(), 7, "901000");
    if (Criticas::Valida_CNPJ(cnpj))
        t.falha(Existe(Tabela(62), {Da_Declaracao(), {QStringLiteral("Nu_CNPJ"), t.valor(QStringLiteral("Nu_CNPJ"))}}),
                7, "900993");
    Nome(t, QStringLiteral("No_Empresarial"), 8, "900240");
    if (!Um_De(Decl().In_Forma_Tributacao, {"1", "4", "8", "9"}))
        t.falha(!t.zero(QStringLiteral("Va_Result_Patrimonial")), 12, "900435");
}

void Ficha_63(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString cnpj = t.texto(QStringLiteral("Nu_CNPJ_Fundo"));
    t.falha(cnpj == d.Nu_CNPJ, 7, "901000");
    if (Criticas::Valida_CNPJ(cnpj))
        t.falha(Existe(Tabela(63), {Da_Declaracao(), {QStringLiteral("Nu_CNPJ_Fundo"),
                                                     t.valor(QStringLiteral("Nu_CNPJ_Fundo"))}}),
                7, "900993");
    const QString abertura = t.texto(QStringLiteral("Da_Abertura"));
    const QString encerramento = t.texto(QStringLiteral("Data_Encerramento"));
    // Dates outside the period, or a closing before the opening, are
    // warnings of the verification: the fund is kept.
    if (d.In_Situacao_Declaracao != u"1")
        t.aponta(Depois(abertura, QStringLiteral("3112") + VarPublica::Ano_Calendario), 11, "901120");
    else
        t.aponta(Depois(abertura, d.Da_Evento), 11, "901110");
    // An open fund has no closing date (the field conversion stores the
    // file's zeros as the empty date): there is no date to test.
    if (encerramento.isEmpty() || encerramento == u"00000000")
        return;
    const QString ano = Ano_Declaracao();
    if (!t.aponta(Antes(encerramento, Com_Ano(d.Da_Periodo_Inicial, ano)), 12, "901130"))
        t.aponta(Depois(encerramento, Com_Ano(d.Da_Periodo_Final, ano)), 12, "901140");
    t.aponta(Antes(encerramento, abertura), 12, "901160");
}

void Ficha_64(const Teste &t)
{
    const QString consorcio = t.texto(QStringLiteral("Nu_CNPJ_Consorcio"));
    const QString lider = t.texto(QStringLiteral("Nu_CNPJ_Empresa_Lider"));
    const QString declarante = Raiz(Decl().Nu_CNPJ.trimmed());
    const QString condicao = t.texto(QStringLiteral("In_Condicao_Declarante"));
    const bool consorcio_valido = Criticas::Valida_CNPJ(consorcio);
    if (consorcio_valido && Raiz(consorcio) != declarante)
        t.falha(Existe(QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"),
                       {Da_Declaracao(), {QStringLiteral("Nu_CNPJ_Consorcio"), t.valor(QStringLiteral("Nu_CNPJ_Consorcio"))}}),
                7, "901310");
    if (consorcio_valido)
        t.falha(Raiz(consorcio) == declarante, 7, "901300");
    t.falha(!consorcio_valido, 7, "900240");
    if (condicao == u"1")
        t.falha(t.zero(QStringLiteral("Va_Receita_Consorcio")), 9, "900240");
    if (condicao == u"2")
        t.falha(!t.zero(QStringLiteral("Va_Receita_Consorcio")), 9, "900240");
    const bool lider_valido = Criticas::Valida_CNPJ(lider);
    if (lider_valido) {
        const bool lider_e_consorcio = Raiz(lider) == Raiz(consorcio);
        t.falha(lider_e_consorcio, 10, "901320");
        if (!lider_e_consorcio && condicao == u"1")
            t.falha(Raiz(lider) != declarante, 10, "901330");
        if (!lider_e_consorcio && condicao == u"2")
            t.falha(Raiz(lider) == declarante, 10, "901340");
    }
    t.falha(!lider_valido, 10, "900240");
    // The declarant's revenue not below the consortium's is a warning of the verification.
    if (condicao == u"1")
        t.aponta(t.va(QStringLiteral("Va_Receita_Participacao")) >= t.va(QStringLiteral("Va_Receita_Consorcio")), 11,
                 "901370");
}

// A leader's row that the verification refuses: without a valid CNPJ, with
// the consortium's own, or without revenue. Gives back whether it refused it.
bool Lider_Recusada(const Teste &t, const QString &cnpj, const QString &consorcio)
{
    if (t.falha(!Criticas::Valida_CNPJ(cnpj), 7, "900240") || t.falha(cnpj == consorcio, 7, "901320"))
        return true;
    return t.falha(t.zero(QStringLiteral("Va_Receita_Participante")), 8, "900240");
}

// The participants of a consortium the declarant leads: the leader's own row
// comes first and is marked. What is first is what was kept, whatever its
// order number: the first row kept takes the leader's mark, and 901355 warns
// when it is not the leader's own (another company, or a CNPJ or revenue
// that differs from sheet 64's, which the verification only warns about);
// a refused row, or one numbered 0001 listed later, neither takes the mark
// nor is warned of. A consortium has one leader's row: once one is saved,
// every later row is an ordinary participant, and one that repeats the
// leader's row would be an error of the verification; the declarant's own
// row, listed after another company's, takes the leader's mark when the
// consortium's rows end.
void Ficha_65(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString consorcios = QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS");
    const QVariant pai = t.valor(QStringLiteral("In_Seq_Pai"));
    const auto consorcio = Primeira(consorcios, {Da_Declaracao(), {QStringLiteral("In_Seq_Participacoes"), pai}},
                                    {QStringLiteral("In_Condicao_Declarante")});
    if (!consorcio)
        t.recusa(0, "900790");
    else if (consorcio->value(QStringLiteral("In_Condicao_Declarante")).toString().trimmed() == u"2")
        t.recusa(1, "901350");
    const auto liderado = Primeira(consorcios, {Da_Declaracao(),
                                                {QStringLiteral("In_Seq_Participacoes"), pai},
                                                {QStringLiteral("Nu_CNPJ_Empresa_Lider"), d.Nu_CNPJ},
                                                {QStringLiteral("In_Condicao_Declarante"), QStringLiteral("1")}},
                                    {QStringLiteral("Nu_CNPJ_Consorcio"), QStringLiteral("Nu_CNPJ_Empresa_Lider"),
                                     QStringLiteral("Va_Receita_Participacao")});
    if (!liderado)
        return;
    const QString lider = liderado->value(QStringLiteral("Nu_CNPJ_Empresa_Lider")).toString().trimmed();
    const QString cnpj = t.texto(QStringLiteral("Nu_CNPJ_Participante"));
    const auto linha_lider = Primeira(QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"),
                                      {{QStringLiteral("In_Lider_64"), 0}, {QStringLiteral("In_Seq_Pai"), pai}},
                                      {QStringLiteral("Nu_CNPJ_Participante")});
    if (linha_lider) {
        // The file's mark of the leader's row is not taken twice.
        t.linha().setValue(QStringLiteral("In_Lider_64"), QStringLiteral("1"));
        if (t.falha(cnpj == linha_lider->value(QStringLiteral("Nu_CNPJ_Participante")).toString().trimmed(), 7,
                    "900993")
            || cnpj != lider)
            return;
        // The declarant's own row after another company's taken as the
        // leader's: kept once, as the leader's own must be, and given the
        // leader's mark when the consortium's rows end.
        if (!t.falha(Existe(QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"), {{QStringLiteral("In_Seq_Pai"), pai},
                                                                          {QStringLiteral("Nu_CNPJ_Participante"), cnpj}}),
                     7, "900993"))
            Lider_Recusada(t, cnpj, liderado->value(QStringLiteral("Nu_CNPJ_Consorcio")).toString().trimmed());
        return;
    }
    const bool propria = cnpj == lider
                         && Como_Valor(liderado->value(QStringLiteral("Va_Receita_Participacao")))
                                == t.va(QStringLiteral("Va_Receita_Participante"));
    if (Lider_Recusada(t, cnpj, liderado->value(QStringLiteral("Nu_CNPJ_Consorcio")).toString().trimmed()))
        return;
    t.linha().setValue(QStringLiteral("In_Lider_64"), 0);
    t.aponta(!propria, 0, "901355");
}

void Ficha_66(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString evento = d.In_Evento;
    t.falha(t.bruto(QStringLiteral("In_Evento")) != evento, 7, "900930");
    t.falha(t.bruto(QStringLiteral("Da_Evento")) != d.Da_Evento, 8, "900935");
    const QString cnpj = t.texto(QStringLiteral("Nu_CNPJ_Sucessora"));
    if (!t.falha(cnpj.isEmpty() || !Criticas::Valida_CNPJ(cnpj), 9, "900240"))
        t.falha(Raiz(cnpj) == Raiz_Declarante(), 9, "901010");
    const QString tabela = QStringLiteral("PJ_DADOS_SUCESSORAS");
    if (evento == u"2" || evento == u"3")
        t.falha(Existe(tabela, {Da_Declaracao()}), 9, "901020");
    if (evento == u"5" || evento == u"6")
        t.falha(Existe(tabela, {Da_Declaracao(), {QStringLiteral("Nu_CNPJ_Sucessora"),
                                                  t.valor(QStringLiteral("Nu_CNPJ_Sucessora"))}}),
                9, "900950");
    Nome(t, QStringLiteral("No_Empresarial"), 10, "900240");
    const Valor percentual = t.va(QStringLiteral("Va_Percentual_Patrimonio_Liquido"));
    if (evento == u"2" || evento == u"3")
        t.falha(percentual != Valor(), 11, "900265");
    else
        t.falha(percentual == Valor() || percentual >= Valor::deInteiro(100), 11, "900240");
}

// A one-character answer as the row keeps it ("0" for a number zero too).
QString Resposta(const Teste &t, const QString &campo)
{
    const QVariant v = t.valor(campo);
    bool numero = false;
    const double d = v.toDouble(&numero);
    return numero && v.typeId() != QMetaType::QString ? QString::number(d) : t.bruto(campo);
}

void Ficha_67(const Teste &t)
{
    const QString forma = Decl().In_Forma_Tributacao;
    if (!Um_De(forma, {"2", "3", "5"}))
        return;
    const int coluna = t.numero(QStringLiteral("In_Coluna"));
    for (int n = 13; n <= 15; ++n) {
        if (forma == u"3" && coluna == 2)
            t.falha(Resposta(t, Linha(n)) != u"0", n + 7, "900715");
    }
    for (int n = 13; n <= 15; ++n) {
        if (coluna == 1)
            t.falha(Resposta(t, Linha(n)).trimmed() != u"0", n + 7, "900240");
    }
}

void Ficha_68(const Teste &t)
{
    const QString forma = Decl().In_Forma_Tributacao;
    if (forma == u"6" || forma == u"7")
        return;
    const int trimestre = Config_Fichas::Converte_Mes_Trimestre(t.numero(QStringLiteral("In_Mes")));
    const QString &m = Decl().In_Trimestres_Apuracao_IR_CSLL;
    const QString q = trimestre >= 1 && trimestre <= m.size() ? m.mid(trimestre - 1, 1) : QString();
    const bool arbitrado = (forma == u"4" && q == u"4") || ((forma == u"8" || forma == u"9") && (q == u"3" || q == u"4"));
    if (arbitrado) {
        t.falha(!t.zero(QStringLiteral("Linha_09")), 16, "900140");
        t.falha(!t.zero(QStringLiteral("Linha_10")), 17, "900140");
    }
    if (Um_De(forma, {"2", "3", "5"})) {
        t.falha(!t.zero(QStringLiteral("Linha_09")), 16, "900143");
        t.falha(!t.zero(QStringLiteral("Linha_10")), 17, "900143");
    }
}

void Ficha_70(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    if (d.In_Forma_Tributacao != u"6" && d.In_Forma_Tributacao != u"7")
        t.falha(t.bruto(QStringLiteral("In_Entidade_Imune_Isenta")) != u"0", 8, "900240");
    if (d.In_Qualificacao_PJ == u"1")
        return;
    Percorre_Campos(t.linha(), [&](int i, const tpCampoLeiaute &campo) {
        const int ordem = campo.Nu_Ordem_Layout;
        if (ordem == 9 || ordem == 10 || ordem == 11 || (ordem >= 26 && ordem <= 40))
            t.falha(Como_Valor(t.linha().value(i)) != Valor(), ordem, "900333");
    });
}

}

namespace Criticas_Internas {

void Testes_Parte2(const QString &ficha, tpRegistro &linha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Criticas_Cruzadas)");
    const Teste t(ficha, linha);
    const QString codigo = ficha.trimmed();
    switch (Numero_Texto(QStringView(ficha).left(2))) {
    case 41: Ficha_41(t); break;
    case 42: case 44: Ficha_42_44(t, codigo); break;
    case 43: Ficha_43_45(t, 43); break;
    case 45: Ficha_43_45(t, 45); break;
    case 52: case 53: Ficha_52_53(t, codigo); break;
    case 54: Ficha_54(t); break;
    case 55: Empresa_E_Produto(t, 55, QStringLiteral("Nu_CNPJ_CE")); break;
    case 56: Ficha_56(t); break;
    case 57: Ficha_57(t); break;
    case 58: Ficha_58(t); break;
    case 59: Ficha_59(t); break;
    case 60: Ficha_60(t); break;
    case 61: Ficha_61(t); break;
    case 62: Ficha_62(t); break;
    case 63: Ficha_63(t); break;
    case 64: Ficha_64(t); break;
    case 65: Ficha_65(t); break;
    case 66: Ficha_66(t); break;
    case 67: Ficha_67(t); break;
    case 68: Ficha_68(t); break;
    case 70: Ficha_70(t); break;
    default: break;
    }
}

}

void Criticas_Cruzadas_Parte2(const QString &ficha, tpRegistro &linha)
{
    Com_Repeticao(linha, [&] { Testes_Parte2(ficha, linha); });
}

}
