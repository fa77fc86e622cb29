/*
 * Reads the first three records of a declaration file and builds the declaration from them. LerR01
 * keeps the record in a temporary row while CriticaR01 tests field forms and then the rules
 * between fields; if it passes, the temporary row goes, a stored declaration of the same identity
 * is replaced on confirmation, and Cria_Provisoria makes the new one. LerR02 and LerR03 then
 * complete the rows it created, so R01 must come first. The routines share the reading position,
 * the record count, the rejection flag and the declaration keys.
 */
#include "F_ImportarDeclaracao_R01.h"
#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Campos.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Criticas.h"
#include "F_ImportarDeclaracao_Linha.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/MessageService.h"
#include "shell/Tree_View.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace F_ImportarDeclaracao {

namespace {

// Compiled once: the R01 tests run for every file read.
const QRegularExpression So_Zero_Um(QStringLiteral("[^01]"));
// The patterns are negated: contains() finds a character outside the set, so true means refusal.
// "0250" is refused here because of the 5.
const QRegularExpression So_Zero_A_Quatro(QStringLiteral("[^0-4]"));
const QRegularExpression So_Zero(QStringLiteral("[^0]"));

using F_GravarDeclaracao::Registro_Fixo;
using F_GravarDeclaracao::tpRegistroR01;

const QString Erro = QStringLiteral("2");
const QString Chave_R01 = QStringLiteral("R01");

bool Digitos(const QString &t) { return Criticas::Classifica_Caracteres(t) == Criticas::SoDigitos; }
bool Em(const QString &valor, const QString &lista)
{
    // The list is split at single blanks and each item compared whole, so "0" does not match
    // inside "06" and a value with a blank in it matches nothing.
    for (const QStringView item : QStringView(lista).tokenize(u' '))
        if (item == valor)
            return true;
    return false;
}

// The year of the declaration's four-character dates: the calendar year for
// a normal declaration, the exercise year for one in special situation.
QString Ano_Da_Situacao(const QString &situacao)
{
    // Any situation other than "0" takes the exercise year, even one Testa_Campos is about to
    // refuse; the date tests there go on with that year.
    return situacao == u"0" ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
}

int Trimestre(const QString &diaMes)
{
    // The text is day then month: "3112" has month 12 and gives (12 - 1) / 3 + 1 = 4, "0104" gives
    // 2. A month outside 1 to 12 gives 0, which is no quarter.
    const int mes = diaMes.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12 ? (mes - 1) / 3 + 1 : 0;
}

// The R01 fields by name, the two characters of the sheet key apart.
struct tpR01
{
    // The fields cut at their columns as Registro_Fixo::Le cuts them: a line
    // shorter than the layout leaves the fields beyond it short or empty.
    QStringList valores;
    explicit tpR01(const QString &texto) : valores(qsizetype(tpRegistroR01.size()))
    {
        for (size_t i = 0; i < tpRegistroR01.size(); ++i) {
            const auto &campo = tpRegistroR01[i];
            // Columns in the layout count from 1 and positions in the text from 0. A field that
            // starts beyond the end of the line stays empty.
            if (campo.coluna - 1 < texto.size())
                valores[qsizetype(i)] = texto.mid(campo.coluna - 1, campo.largura);
        }
    }
    QString operator()(const char *campo) const { return valores[Indice_R01(campo)]; }
    // The answers are numbered from 63, so 63 is entry 0 of Respostas_R01 and 90 is entry 27. The
    // position must lie in the range of that table.
    QString Resposta(int posicao) const { return (*this)(F_GravarDeclaracao::Respostas_R01[posicao - 63]); }

    // A field's place in the layout, found by its name once for each literal
    // that asks for it: the record's tests ask for the same names R01 after
    // R01. A name the layout lacks is a fault of the caller.
    static qsizetype Indice_R01(const char *campo)
    {
        // The key is the address of the name, not its characters. Names must therefore be literals
        // or layout entries that outlive the table; the same text at another address just gets an
        // entry of its own.
        static QHash<const char *, qsizetype> indices;
        const auto it = indices.constFind(campo);
        if (it != indices.constEnd())
            return *it;
        for (size_t i = 0; i < tpRegistroR01.size(); ++i)
            if (qstrcmp(tpRegistroR01[i].nome, campo) == 0)
                return indices.insert(campo, qsizetype(i)).value();
        throw std::invalid_argument(std::string("campo fora do leiaute: ") + campo);
    }
};

void Pendencia(const QString &codigo, int ordem)
{
    // The order is the field's number within R01. Besides recording the pendency this sets the
    // flag on which LerR01 gives up the declaration, so a single failed test is enough to reject
    // it.
    grava_erro(Erro, Sequencia_Registro, Chave_R01, ordem, codigo);
    Declaracao_Rejeitada = -1;
}

// The form of every field; false when any failed.
bool Testa_Campos(const tpR01 &r)
{
    bool ok = true;
    // A failed field does not end the tests: each one is recorded, so that one run shows them all.
    // The result then keeps CriticaR01 from applying rules that presume well-formed fields.
    const auto falha = [&](int ordem) {
        Pendencia(QStringLiteral("900240"), ordem);
        ok = false;
    };
    const QString chave = r("Nu_Ficha_Chave");
    const QString situacao = r("In_Situacao_Declaracao");
    const QString ano = Ano_Da_Situacao(situacao);
    // The digit test comes first because toInt gives 0 for a text that is not a number, which
    // would pass any maximum.
    const auto digito_ate = [](const QString &t, int maximo) { return Digitos(t) && t.toInt() <= maximo; };

    // The key is tested in two parts with a pendency each: a leading blank for order 2, and "0000"
    // after it for order 3.
    if (chave.left(1) != u" ")
        falha(2);
    if (chave.mid(1).trimmed() != u"0000")
        falha(3);
    if (!Digitos(r("Nu_CNPJ")) || !Criticas::Valida_CNPJ(r("Nu_CNPJ")))
        falha(4);
    if (!Em(situacao, QStringLiteral("0 1")))
        falha(5);
    if (!Em(r("In_Retificadora"), QStringLiteral("0 1")))
        falha(6);
    if (!Digitos(r("Nu_RecDecRetificada")))
        falha(7);
    if (!digito_ate(r("In_Evento"), 6))
        falha(8);
    const QString evento = r("Da_Evento");
    // "0000" stands for no event and skips the date test. Otherwise day and month get the year of
    // the situation appended, so "3006" is tested as a full eight-character date.
    if (evento != u"0000" && (!Digitos(evento) || !Criticas::Valida_Data(evento + ano)))
        falha(9);
    if (!Digitos(r("Da_Periodo_Inicial")) || !Criticas::Valida_Data(r("Da_Periodo_Inicial") + ano))
        falha(10);
    if (!Digitos(r("Da_Periodo_Final")) || !Criticas::Valida_Data(r("Da_Periodo_Final") + ano))
        falha(11);
    if (!digito_ate(r("In_Refis"), 1))
        falha(12);
    if (!digito_ate(r("In_Paes"), 1))
        falha(13);
    const QString forma = r("In_Forma_Tributacao");
    if (!Digitos(forma) || forma == u"0")
        falha(14);
    const QString qualificacao = r("In_Qualificacao_PJ");
    if (!digito_ate(qualificacao, 3))
        falha(15);
    if (!digito_ate(r("In_Forma_Apuracao"), 3))
        falha(16);
    const QString arbitramento = r("In_Trimestres_Arbitramento");
    if (!Digitos(arbitramento) || arbitramento.contains(So_Zero_Um))
        falha(17);
    const QString trimestral = r("In_Trimestres_Apuracao_IR_CSLL");
    if (!Digitos(trimestral) || trimestral.contains(So_Zero_A_Quatro))
        falha(18);

    const bool imune_isenta = Em(forma, QStringLiteral("6 7"));
    // The order of an answer is its position less 44: position 63 is order 19 and position 90 is
    // order 46.
    for (int posicao = 63; posicao <= 90; ++posicao) {
        const QString resposta = r.Resposta(posicao);
        bool recusada = !Em(resposta, QStringLiteral("0 1"));
        // For forms 6 and 7 these five answers, orders 28 to 31 and 35, have to be "0".
        if (QList<int>{72, 73, 74, 75, 79}.contains(posicao) && imune_isenta && resposta != u"0")
            recusada = true;
        // Orders 40 and 41 may be "1" only with qualification "1" and a form other than 6 and 7.
        // The refusals share one flag, so an answer gets one pendency even if it breaks two
        // conditions.
        if ((posicao == 84 || posicao == 85) && (imune_isenta || qualificacao != u"1") && resposta != u"0")
            recusada = true;
        if (recusada)
            falha(posicao - 44);
    }
    if (!Criticas::Valida_Tipo_Entidade(r("In_Tipo_Entidade_Imunes_Isentas")))
        falha(47);
    if (!Em(r("In_Desenquadramento"), QStringLiteral("0 1")))
        falha(48);
    const QString desenquadramento = r("Da_Desenquadramento");
    // This date carries its own year, unlike the four-character ones, so the year is checked too:
    // it must be the calendar year or the exercise year.
    if (desenquadramento != u"00000000"
        && (!Digitos(desenquadramento) || !Criticas::Valida_Data(desenquadramento)
            || !Em(desenquadramento.right(4), VarPublica::Ano_Calendario + u' ' + VarPublica::Ano_Exercicio)))
        falha(49);
    // The gross revenue is read as a number: one that is not refuses R01.
    if (!Le_Quantia(r("Va_RBT"), 2))
        falha(50);
    if (!Em(r("In_PJ_Sujeita_Aliquota_CSLL_15"), QStringLiteral("0 1 2")))
        falha(51);
    return ok;
}

// The quarter tests of orders 17 and 18: the marks of the quarters outside
// the period, and of those inside it.
struct tpTrimestres
{
    // The marks keep the order of the quarters, but their number varies with the period; either
    // text can be empty.
    QString fora, dentro;
};
// With marks "0110" and a period from quarter 2 to 4, dentro is "110" and fora is "0". Quarters
// given as 0 and 0 put all four marks in fora.
tpTrimestres Separa_Trimestres(const QString &marcas, int primeiro, int ultimo)
{
    tpTrimestres t;
    for (int q = 1; q <= 4; ++q)
        (q >= primeiro && q <= ultimo ? t.dentro : t.fora) += marcas.mid(q - 1, 1);
    return t;
}

bool Combinacao_Existe(const tpR01 &r)
{
    // A normal declaration with In_Desenquadramento "1" is looked up as if its situation were "1".
    const QString situacao = r("In_Situacao_Declaracao") == u"0" && r("In_Desenquadramento") == u"1"
                                 ? QStringLiteral("1")
                                 : r("In_Situacao_Declaracao");
    const QString trimestral = r("In_Trimestres_Apuracao_IR_CSLL");
    QList<RetornaDados::Condicao> condicoes{{QStringLiteral("In_Refis"), r("In_Refis")},
                                            {QStringLiteral("In_Forma_Tributacao"), r("In_Forma_Tributacao")},
                                            {QStringLiteral("In_Situacao"), situacao}};
    // The four characters are spread over the columns Trimestre1 to Trimestre4, so the whole
    // pattern must be found in one row.
    for (int q = 1; q <= 4; ++q)
        condicoes << RetornaDados::Condicao{QStringLiteral("Trimestre%1").arg(q), trimestral.mid(q - 1, 1)};
    for (;;) {
        try {
            return !RetornaDados::Obtem_Descricao(QStringLiteral("CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL"), condicoes,
                                                  QStringLiteral("In_Forma_Tributacao"))
                        .isEmpty();
        } catch (const RuntimeError::Raised &falha) {
            // Trata_Falha gives 1 to try again. On any other answer the combination counts as
            // existing, so a failed query does not add a 900397 to the file's pendencies.
            if (Trata_Falha(falha.error) != 1)
                return true;
        }
    }
}

// The rules between fields.
void Testa_Regras(const tpR01 &r)
{
    // The condition is worked out before the call and each broken rule is recorded, so one field
    // may receive several codes. The rules rely on Testa_Campos having accepted lengths, digits
    // and dates.
    const auto regra = [](bool falhou, const char *codigo, int ordem) {
        if (falhou)
            Pendencia(QLatin1String(codigo), ordem);
    };
    const QString forma = r("In_Forma_Tributacao"), apuracao = r("In_Forma_Apuracao");
    const QString qualificacao = r("In_Qualificacao_PJ"), refis = r("In_Refis");
    const QString situacao = r("In_Situacao_Declaracao"), retificadora = r("In_Retificadora");
    const QString recibo = r("Nu_RecDecRetificada"), evento = r("In_Evento"), data_evento = r("Da_Evento");
    const QString inicio = r("Da_Periodo_Inicial"), fim = r("Da_Periodo_Final");
    const QString desenquadrada = r("In_Desenquadramento"), data_desenquadramento = r("Da_Desenquadramento");
    const QString arbitramento = r("In_Trimestres_Arbitramento").trimmed();
    const QString trimestral = r("In_Trimestres_Apuracao_IR_CSLL");
    const QString entidade = r("In_Tipo_Entidade_Imunes_Isentas").trimmed();
    const QString ano = Ano_Da_Situacao(situacao);
    const QString zeros12(12, u'0'), zeros8(8, u'0');
    const bool imune_isenta = Em(forma, QStringLiteral("6 7"));
    const auto sim = [&](const char *resposta) { return r(resposta) == u"1"; };
    // Turns day and month around so that comparing texts compares dates: "3101" becomes "0131" and
    // "0102" becomes "0201", which sorts after it.
    const auto mes_dia = [](const QString &ddmm) { return ddmm.mid(2, 2) + ddmm.left(2); };

    regra(retificadora == u"0" && recibo != zeros12, "900255", 7);
    regra(retificadora == u"1" && recibo == zeros12, "900900", 7);
    regra(retificadora == u"1"
              && (!Criticas::Confere_Digito_Modulo11(recibo, 11, 9) || !Criticas::Confere_Digito_Modulo11(recibo, 12, 9)),
          "900240", 7);
    regra(situacao == u"0" && evento != u"0", "900250", 8);
    regra(situacao == u"1" && evento == u"0", "900260", 8);
    regra(situacao == u"0" && data_evento != u"0000", "900270", 9);
    regra(situacao == u"1" && data_evento == u"0000", "900280", 9);
    regra(mes_dia(fim) < mes_dia(inicio), "900290", 11);
    // For forms other than 6 and 7 the period must end the day before the date in
    // Da_Desenquadramento: with 1 July the end has to be "3006". The rule applies when that date
    // falls after the start of the period. For forms 6 and 7 the end is that very date, as the
    // 900300 rule below asks.
    regra(!imune_isenta && desenquadrada == u"1"
              && Criticas::Compara_Datas(inicio + ano, data_desenquadramento, 8, 0) == 2
              && fim != Formularios::Obtem_Dia_Anterior(data_desenquadramento.left(2), data_desenquadramento.mid(2, 2),
                                                         data_desenquadramento.right(4)),
          "900325", 11);
    // Without In_Desenquadramento the end is fixed: 31 December in a normal declaration, the date
    // of the event in a special one.
    regra(desenquadrada == u"0" && situacao == u"0" && fim != u"3112", "900310", 11);
    regra(desenquadrada == u"0" && situacao == u"1" && fim != data_evento, "900320", 11);
    regra(imune_isenta && desenquadrada == u"1" && Criticas::Valida_Data(data_desenquadramento)
              && data_desenquadramento != fim + ano,
          "900300", 11);

    regra(imune_isenta && qualificacao != u"0", "900330", 15);
    regra(Em(forma, QStringLiteral("1 2 3 4 5 8 9")) && qualificacao == u"0", "900340", 15);
    regra((Em(forma, QStringLiteral("2 5 8 9")) || refis == u"1") && Em(qualificacao, QStringLiteral("2 3")), "900350",
          15);
    regra(Em(forma, QStringLiteral("1 4")) && Em(apuracao, QStringLiteral("0 3")), "900360", 16);
    regra(Em(forma, QStringLiteral("2 3 5")) && Em(apuracao, QStringLiteral("0 1 3")), "900370", 16);
    regra(imune_isenta && apuracao == u"0", "900365", 16);
    regra(Em(forma, QStringLiteral("8 9")) && Em(apuracao, QStringLiteral("1 2 3")), "900375", 16);

    // The period fixes which quarters may bear marks. Starting on "0104" and ending on "3112" it
    // covers quarters 2 to 4, and quarter 1 must stay unmarked.
    const int primeiro = Trimestre(inicio), ultimo = Trimestre(fim);
    const tpTrimestres arbitrados = Separa_Trimestres(arbitramento, primeiro, ultimo);
    // Forms 4 and 5 need a mixture within the period: over four quarters "0110" passes, "1111"
    // gets 900400 and "0000" gets 900390. Form 3, below, needs every quarter of the period marked.
    if (Em(forma, QStringLiteral("4 5"))) {
        regra(arbitrados.fora.contains(u'1'), "900380", 17);
        regra(!arbitrados.dentro.contains(u'1'), "900390", 17);
        regra(!arbitrados.dentro.contains(u'0'), "900400", 17);
    }
    if (forma == u"3") {
        regra(arbitrados.fora.contains(u'1'), "900380", 17);
        regra(arbitrados.dentro.contains(u'0'), "900420", 17);
    }
    regra(Em(forma, QStringLiteral("1 2 6 7 8 9")) && arbitramento != u"0000", "900430", 17);
    if (Em(forma, QStringLiteral("8 9"))) {
        const tpTrimestres apurados = Separa_Trimestres(trimestral.trimmed(), primeiro, ultimo);
        // Here the marks run from 0 to 4, so any digit but 0 outside the period is refused, and
        // within it each quarter needs one. A period of the whole year leaves fora empty, which
        // passes.
        regra(apurados.fora.contains(So_Zero), "900380", 18);
        regra(apurados.dentro.contains(u'0'), "900395", 18);
        regra(!Combinacao_Existe(r), "900397", 18);
    }
    regra(Em(forma, QStringLiteral("1 2 3 4 5 6 7")) && trimestral != u"0000", "900445", 18);

    regra((forma == u"6" || (forma == u"7" && !Em(entidade, QStringLiteral("06 11 12")))) && sim("In_Fundos_Clubes"),
          "900355", 20);
    regra(imune_isenta && sim("In_Oper_Exterior"), "900330", 32);
    regra(!sim("In_Oper_Exterior") && sim("In_Oper_Exterior_Pessoa"), "900335", 33);
    regra((imune_isenta || (Em(forma, QStringLiteral("2 5")) && refis == u"0")) && sim("In_Lucro_Exterior"), "900500",
          34);
    // Qualification 2 or 3 bars these answers in the three rules that follow, whatever the form.
    const bool qualificacao_2_3 = Em(qualificacao, QStringLiteral("2 3"));
    regra((Em(forma, QStringLiteral("2 3 5 6 7")) || qualificacao_2_3) && sim("In_Lucro_Exploracao"), "900440", 36);
    regra((Em(forma, QStringLiteral("1 3 4 6 7 8 9")) || refis == u"0" || qualificacao_2_3) && sim("In_Isencao_Reducao"),
          "900443", 37);
    regra((Em(forma, QStringLiteral("2 3 5 6 7")) || qualificacao_2_3) && sim("In_AtivRural"), "900440", 38);
    regra(Em(forma, QStringLiteral("2 3 5 6 7")) && sim("In_FinorFinamFunres"), "900510", 39);
    regra(imune_isenta && sim("In_ZPE"), "900330", 45);
    regra(imune_isenta && sim("In_ALC"), "900330", 46);

    // The entity types the new-declaration dialog offers each form, by the same rule.
    const bool recusada = !Criticas::Tipo_Entidade_Admitido(forma, refis == u"1", entidade);
    // One verdict serves the four rules; form and In_Refis just choose the code. Their conditions
    // exclude one another, so at most one of them is recorded.
    regra(forma == u"6" && recusada, "900450", 47);
    regra(forma == u"7" && refis == u"0" && recusada, "900460", 47);
    regra(forma == u"7" && refis == u"1" && recusada, "900465", 47);
    regra(Em(forma, QStringLiteral("1 2 3 4 5 8 9")) && recusada, "900470", 47);

    regra(desenquadrada == u"0" && data_desenquadramento != zeros8, "900497", 49);
    regra(desenquadrada == u"1" && data_desenquadramento == zeros8, "900490", 49);
    const bool valida = Criticas::Valida_Data(data_desenquadramento);
    regra(desenquadrada == u"1" && !valida, "900240", 49);
    // The comparisons below need a real date, so they are skipped when it is zero or invalid; the
    // rules above have recorded that already.
    if (desenquadrada == u"1" && valida) {
        const QString ano_desenquadramento = data_desenquadramento.right(4);
        // The year has to suit the situation: the calendar year for a normal declaration, the
        // exercise year for a special one, where the date also may not be later than the event.
        const bool do_exercicio = ano_desenquadramento == VarPublica::Ano_Exercicio;
        regra(situacao == u"0" && do_exercicio, "900495", 49);
        regra(situacao == u"1" && do_exercicio
                  && Criticas::Compara_Datas(data_desenquadramento, data_evento + VarPublica::Ano_Exercicio, 8, 0) == 1,
              "900505", 49);
        regra(situacao == u"1" && ano_desenquadramento == VarPublica::Ano_Calendario, "900493", 49);
        // A result of 2 means that the second date is the later one, here the start of the period.
        // A date equal to the start is accepted for forms 6 and 7 and gets 900485 for the others.
        const bool inicio_depois = Criticas::Compara_Datas(data_desenquadramento, inicio + ano, 8, 0) == 2;
        regra(imune_isenta && inicio_depois, "900290", 49);
        regra(!imune_isenta && inicio_depois, "900295", 49);
        regra(!imune_isenta && inicio + ano == data_desenquadramento, "900485", 49);
    }

    const QString csll = r("In_PJ_Sujeita_Aliquota_CSLL_15");
    // Apportionment "3" goes with "0" in this field and the other kinds with "1" or "2"; the two
    // rules refuse the crossed pairs.
    regra(apuracao != u"3" && csll == u"0", "901170", 51);
    regra(apuracao == u"3" && Em(csll, QStringLiteral("1 2")), "901175", 51);
}

// The DECLARACAO columns R01 gives, in the temporary row and the provisional
// declaration alike.
void Define_Colunas_R01(const tpR01 &r, tpRegistro &linha)
{
    for (const F_GravarDeclaracao::Campo_Fixo &campo : tpRegistroR01) {
        const QString nome = QLatin1String(campo.nome);
        // Layout fields without a column of the same name in DECLARACAO are passed over.
        if (linha.contains(nome))
            linha.setValue(nome, r(campo.nome));
    }
    // From here on, columns the loop has filled with raw text are set again, so these lines must
    // come after it.
    if (r("In_Retificadora") == u"0")
        linha.setValue(QStringLiteral("Nu_RecDecRetificada"), QString(u""_qs));
    // The event date gains its year here: "3006" is stored with the exercise year behind it, and
    // event "0" stores eight zeros whatever the record held.
    linha.setValue(QStringLiteral("Da_Evento"), r("In_Evento") == u"0" ? QStringLiteral("00000000")
                                                                       : r("Da_Evento") + VarPublica::Ano_Exercicio);
    const auto receita = Le_Quantia(r("Va_RBT"), 2);
    // The temporary row is made before the fields are tested, so the amount may still be
    // unreadable; it is then stored as 0.
    linha.setValue(QStringLiteral("Va_RBT"), receita ? receita->paraDouble() : 0.0);
}

// What the period routine gives the provisional declaration, from the
// new-declaration record it filled.
void Define_Colunas_Periodo(tpRegistro &linha)
{
    // The new-declaration record was filled just in part by Calcula_Periodo. Copying only the
    // period columns keeps its other fields from overwriting what R01 gave.
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(User_Types_Public::Nova_Declaracao, 1))
        if (Colunas_Do_Periodo().contains(coluna))
            linha.setValue(coluna, valor);
}

// The inputs of the period routine from R01, as the new-declaration dialog
// gives them; for forms 8 and 9 a quarter is arbitrated where it is assessed
// by arbitration.
bool Calcula_Periodo(const tpR01 &r)
{
    tpNovaDeclaracao &nova = User_Types_Public::Nova_Declaracao;
    // Starts from an empty record, so nothing of an earlier declaration or of the dialog gets into
    // the calculation.
    nova = tpNovaDeclaracao();
    nova.In_Forma_Tributacao = r("In_Forma_Tributacao");
    nova.In_Trimestres_Apuracao_IR_CSLL.Define(r("In_Trimestres_Apuracao_IR_CSLL"));
    if (Em(nova.In_Forma_Tributacao, QStringLiteral("8 9"))) {
        // Quarters count from 1 in both fields. Assessment marks "4140" give the arbitration marks
        // "1010".
        for (int q = 1; q <= 4; ++q)
            nova.In_Trimestres_Arbitramento[q] = nova.In_Trimestres_Apuracao_IR_CSLL[q] == u'4' ? u'1' : u'0';
    } else {
        nova.In_Trimestres_Arbitramento.Define(r("In_Trimestres_Arbitramento"));
    }
    nova.In_Refis = r("In_Refis");
    nova.In_Paes = r("In_Paes");
    nova.In_Forma_Apuracao = r("In_Forma_Apuracao");
    nova.In_Situacao_Declaracao = r("In_Situacao_Declaracao");
    nova.In_Desenquadramento = r("In_Desenquadramento");
    // The calculation leaves its results in Nova_Declaracao, where Define_Colunas_Periodo picks
    // them up. It is repeated while Trata_Falha answers 1; any other answer gives false and no
    // declaration is created.
    for (;;) {
        try {
            Geral::Calcula_Mascaras_Periodo(r("Da_Periodo_Inicial"), r("Da_Periodo_Final"));
            return true;
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Falha(falha.error) != 1)
                return false;
        }
    }
}

bool Executa(const QString &sql, const QVariantList &valores, QSqlQuery *resultado = nullptr)
{
    // A write is kept in the run's statements: deleting a declaration row
    // compiles the cascade into every table that points to it.
    if (!resultado)
        return Executa_Direto(sql, valores, Trata_Falha);
    // Reached by calls that want rows back. Every attempt uses a fresh query, and the caller's one
    // is replaced only after success, so a failed attempt leaves it as it was.
    for (;;) {
        QSqlQuery q(Banco::db());
        if (Banco::Executa(sql, valores, &q)) {
            if (resultado)
                *resultado = std::move(q);
            return true;
        }
        if (Trata_Falha(RuntimeError::fromSql(q.lastError())) != 1)
            return false;
    }
}

// Loads a DECLARACAO row as the open declaration.
// The row is read through the run's kept statement into a record of the
// table's columns: R01 and R02 both load it, and preparing a query of every
// column costs more than reading the row.
bool Carrega_Corrente(int declaracao)
{
    auto linha = Linha_Nova(QStringLiteral("DECLARACAO"));
    if (!linha)
        return false;
    bool achada = false;
    const bool lida = Consulta_Direta(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declaracao},
        [&](PreparedStatement &q) {
            // The flag keeps a missing row apart from a failed query: the reading succeeds in both
            // of the first two cases, and the absence is reported afterwards.
            achada = q.next();
            // Values are copied by position, which relies on the record of Linha_Nova having its
            // columns in the order SELECT * returns them.
            for (int i = 0; achada && i < linha->registro.count(); ++i)
                linha->registro.setValue(i, q.value(i));
        },
        Trata_Falha);
    if (!lida)
        return false;
    if (!achada)
        return Trata_Falha({RuntimeError::NoCurrentRecord, QStringLiteral("Declaração %1 inexistente").arg(declaracao)}),
               false;
    // From here on the rules that read Declaracao_Corrente see this row. When the reading fails,
    // the function returns earlier and the previous declaration stays current.
    User_Types_Public::Carrega_Declaracao_Corrente(linha->registro);
    return true;
}

// The stored declaration of the same identity: its key and its identification text.
struct tpExistente
{
    // Stays 0 when no such declaration is stored.
    int id = 0;
    QString texto;
};
std::optional<tpExistente> Declaracao_Existente(const tpR01 &r)
{
    // There are three outcomes: no value when the query was given up, an id of 0 when nothing
    // matches, and otherwise the matching row with the lowest rowid.
    QSqlQuery q;
    if (!Executa(QStringLiteral("SELECT In_Declaracao, Nu_CNPJ, No_Nome_Empresarial, In_Situacao_Declaracao, "
                                "In_Retificadora FROM DECLARACAO WHERE Nu_CNPJ = ? AND In_Situacao_Declaracao = ? "
                                "AND In_Retificadora = ? ORDER BY rowid LIMIT 1"),
                 {r("Nu_CNPJ"), r("In_Situacao_Declaracao"), r("In_Retificadora")}, &q))
        return std::nullopt;
    if (!q.next())
        return tpExistente{};
    return tpExistente{q.value(0).toInt(),
                       Formularios::Monta_Texto_Identificacao(q.value(1).toString(), q.value(2).toString(),
                                                              q.value(3).toString(), q.value(4).toString())};
}

// The temporary row that holds R01 while it is tested; 0 when it could not be made.
int Cria_Temporaria(const tpR01 &r)
{
    auto linha = Linha_Nova(QStringLiteral("DECLARACAO"));
    if (!linha)
        return 0;
    Define_Colunas_R01(r, linha->registro);
    // Operation 3 marks the row as temporary; LerR01 deletes it by its key together with this
    // mark.
    linha->registro.setValue(QStringLiteral("In_Operacao"), 3);
    if (!Grava_Linha(*linha))
        return 0;
    // The key is known after the first write only, and the row has to carry it in
    // In_Decla_Excluida as well, so it is written twice.
    const int id = int(linha->rowid);
    linha->registro.setValue(QStringLiteral("In_Decla_Excluida"), id);
    return Grava_Linha(*linha) ? id : 0;
}

// The provisional declaration, with its representative row, its table of
// enabled sheets, its group rows and its pre-created sheet rows.
bool Cria_Provisoria(const tpR01 &r)
{
    BusyCursor ampulheta;
    auto linha = Linha_Nova(QStringLiteral("DECLARACAO"));
    // The period must be calculated before the columns are set, because Define_Colunas_Periodo
    // reads what it leaves in Nova_Declaracao.
    if (!linha || !Calcula_Periodo(r))
        return false;
    Define_Colunas_R01(r, linha->registro);
    // Comes after the R01 columns on purpose: where both give a column, such as
    // In_Trimestres_Arbitramento, the calculated value prevails.
    Define_Colunas_Periodo(linha->registro);
    linha->registro.setValue(QStringLiteral("In_Operacao"), 1);
    linha->registro.setValue(QStringLiteral("In_Decla_Excluida"), Id_Declaracao_Substituida);
    linha->registro.setValue(QStringLiteral("In_Importacao"), QStringLiteral("1"));
    if (!Grava_Linha(*linha))
        return false;
    // Kept as soon as the row exists: the marking below and the readers of R02 and R03 find the
    // new declaration by this key.
    Id_Declaracao_Nova = int(linha->rowid);
    // The replaced declaration is marked with the key of the new one, so this cannot precede the
    // write above. An id of 0 means there is nothing to replace.
    if (Id_Declaracao_Substituida != 0
        && !Formularios::MarcaDeclaracaoExistente(Id_Declaracao_Substituida, Id_Declaracao_Nova)) {
        Trata_Falha({RuntimeError::SqliteGenericError,
                     QStringLiteral("A declaração %1 não pôde ser marcada para substituição").arg(Id_Declaracao_Substituida)});
        return false;
    }
    // The representative row starts with just its key; LerR03 opens it later and fills it. The new
    // declaration is made current before the tree and the sheet rows are built.
    if (!Executa(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"), {Id_Declaracao_Nova})
        || !Carrega_Corrente(Id_Declaracao_Nova))
        return false;
    // Both steps stand in one attempt: if the second fails and Trata_Falha answers 1, the tree is
    // built again too.
    for (;;) {
        try {
            Tree_View::Monta_Arvore_Fichas();
            Banco::Cria_Registros_Declaracao();
            break;
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Falha(falha.error) != 1)
                return false;
        }
    }
    return true;
}

}

const QStringList &Colunas_Do_Periodo()
{
    // Built at the first call and kept, so the reference returned stays valid for the whole run. A
    // column left out of this list is not copied to the provisional declaration from the period
    // calculation.
    static const QStringList periodo{
        "In_Forma_Apuracao", "In_Trimestres_Real", "In_Trimestres_Presumido", "In_Trimestres_Arbitramento",
        "In_Trimestres_Periodo", "In_Trimestres_Apuracao_IR_CSLL", "In_Periodos_Estimativa", "In_Meses_Real",
        "In_Meses_Presumido", "In_Meses_Arbitramento", "In_Meses_Periodo", "In_Meses_Apuracao_IR_CSLL",
        "Pri_Trimestre_Periodo", "Ult_Trimestre_Periodo", "Pri_Mes_Periodo", "Ult_Mes_Periodo",
        "Pri_Trimestre_Arbitramento", "In_Qtd_Trimestres_Periodo", "In_Qtd_Meses_Periodo"};
    return periodo;
}

void CriticaR01(const QString &registro)
{
    Rotina("CriticaR01");
    const tpR01 r(registro);
    // The rules cut dates and compare digits without checking them again, so they are applied only
    // when every field has the right form.
    if (Testa_Campos(r))
        Testa_Regras(r);
}

void LerR01(int)
{
    Rotina("LerR01");
    // Cleared at the start so that a replacement agreed for an earlier file does not carry over to
    // this one.
    Id_Declaracao_Substituida = 0;
    const auto linha = Le_Linha(Posicao_Leitura, 2000);
    if (!linha)
        return;
    // The first three characters, the record type, are left out of the character test.
    QString resto = linha->texto.mid(3);
    if (!F_GravarDeclaracao::TestaCaracterValido(resto, 2)) {
        Declaracao_Rejeitada = -1;
        MessageService::show(QStringLiteral("R01 - ") + Geral::Obtem_Mensagem(QStringLiteral("993164")),
                             MessageService::vbCritical);
        R01_Aceito = 0;
        return;
    }
    const QString registro = linha->texto.left(F_GravarDeclaracao::Tamanho_R01 + 10);
    Posicao_Leitura += 128;
    const tpR01 r(registro);

    // The row is made and loaded before the record is counted or tested, so the declaration under
    // test is already the current one when pendencies are recorded.
    Id_Declaracao_Temporaria = Cria_Temporaria(r);
    if (Id_Declaracao_Temporaria == 0 || !Carrega_Corrente(Id_Declaracao_Temporaria))
        return;
    ++Sequencia_Registro;
    Id_Registro = Chave_R01;

    int tamanho = 0;
    try {
        tamanho = F_GravarDeclaracao::Obtem_Tamanho_Registro(QStringLiteral("01"));
    } catch (const RuntimeError::Raised &falha) {
        Trata_Falha(falha.error);
        return;
    }
    // A record of the wrong length is rejected at once, since its fields would be cut at the wrong
    // columns.
    if (linha->resto != tamanho - 5) {
        Pendencia(QStringLiteral("900030"), 0);
        return;
    }
    // R01 has to be the second record of the file. As the first it also sets the rejection flag
    // and shows 900001; at any later place it shows 900002.
    if (Sequencia_Registro != 2) {
        if (Sequencia_Registro == 1)
            Declaracao_Rejeitada = -1;
        Geral::Exibe_Mensagem(Sequencia_Registro == 1 ? QStringLiteral("900001") : QStringLiteral("900002"),
                              MessageService::vbCritical);
        R01_Aceito = 0;
        return;
    }
    CriticaR01(registro);
    if (Declaracao_Rejeitada == -1)
        return;

    // Named again because CriticaR01 has put its own name there, and a failure below belongs to
    // this routine.
    Rotina("LerR01");
    // Must come before the search for a stored declaration: the temporary row has the same CNPJ,
    // situation and rectification mark and could be found as its own predecessor.
    if (!Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = 3"),
                 {Id_Declaracao_Temporaria}))
        return;
    Id_Declaracao_Temporaria = 0;
    Declaracao_Rejeitada = 0;

    const auto existente = Declaracao_Existente(r);
    if (!existente)
        return;
    if (existente->id != 0) {
        // The stored declaration goes only on a Yes pressed: an Enter answers No.
        const int resposta = Geral::Exibe_Mensagem(QStringLiteral("901100"),
                                                   MessageService::vbYesNo + MessageService::vbQuestion
                                                       + MessageService::vbDefaultButton2,
                                                   QString(), existente->texto);
        if (resposta != MessageService::vbYes) {
            // Moving the reading position to the stop mark ends the run. Nothing has been replaced
            // yet, as the key of the stored declaration is kept only after a Yes.
            Posicao_Leitura = Posicao_Parada;
            return;
        }
        Id_Declaracao_Substituida = existente->id;
    }
    Cria_Provisoria(r);
}

void LerR02(int)
{
    Rotina("LerR02");
    const QString registro = Obtem_Registro_TXT();
    // Obtem_Registro_TXT reports through these shared values, not through its result: the text is
    // used only if the record was accepted and the run has not been stopped.
    if (Registro_Aceito == 0 || Posicao_Leitura >= Posicao_Parada)
        return;
    // Opens the row Cria_Provisoria made, so R02 adds its fields to the R01 columns instead of
    // creating a row.
    auto linha = Abre_Linha(QStringLiteral("DECLARACAO"), {{QStringLiteral("In_Declaracao"), Id_Declaracao_Nova}});
    if (!linha)
        return;
    Importa_Registro(QStringLiteral("02"), registro, linha->registro, 1);
    // Importa_Registro may have refused the record, so acceptance is tested again before the
    // cross-checks and once more before writing. A refused record leaves the stored row unchanged.
    if (Registro_Aceito != 0)
        Criticas_Cruzadas(QStringLiteral("02"), linha->registro);
    Rotina("LerR02");
    if (Registro_Aceito != 0 && Grava_Linha(*linha))
        GravaChaveTXT();
    // Done even if the record was refused, so that the current declaration agrees with the stored
    // row for the records that follow.
    Carrega_Corrente(Id_Declaracao_Nova);
}

void LerR03(int)
{
    Rotina("LerR03");
    const QString registro = Obtem_Registro_TXT();
    if (Registro_Aceito == 0 || Posicao_Leitura >= Posicao_Parada)
        return;
    // The row exists since R01. Unlike R02 there are no cross-checks and no reloading here, as no
    // column of DECLARACAO is changed.
    auto linha = Abre_Linha(QStringLiteral("REPRESENTANTE_RESPONSAVEL"),
                            {{QStringLiteral("In_Declaracao"), Id_Declaracao_Nova}});
    if (!linha)
        return;
    Importa_Registro(QStringLiteral("03"), registro, linha->registro, 1);
    Rotina("LerR03");
    // The key is recorded after the row has been written, so a record that failed to be stored
    // leaves none.
    if (Registro_Aceito != 0 && Grava_Linha(*linha))
        GravaChaveTXT();
}

void Registra_Leitores_R01_R03()
{
    const std::pair<const char *, Leitor> leitores[] = {{"R01", LerR01}, {"R02", LerR02}, {"R03", LerR03}};
    // A reader already installed for a type is kept, so one that stands in for these must be
    // registered earlier. Calling this again changes nothing.
    for (const auto &[tipo, leitor] : leitores)
        if (!Leitor_Registrado(QLatin1String(tipo)))
            Registra_Leitor(QLatin1String(tipo), leitor);
}

}
