/*
 * Holds the rules behind the new-declaration dialog: clearing answers, checking dates, choosing
 * list contents, enabling panels and options, and deciding whether the answers can be confirmed.
 * The functions keep no state of their own; they work on the tpNovaDeclaracao they are given and
 * take the years from VarPublica. The form of taxation steers most of them, so it must be set
 * before the qualification, whose target field depends on it. Answers are fixed-width texts in
 * which zeros usually mean "not answered", which is why they are trimmed before being compared.
 * Date checks return a message code, or an empty text when the date is accepted.
 */
#include "Regras_Nova_Declaracao.h"

#include "foundation/Criticas.h"
#include "foundation/VarPublica.h"

namespace Regras_Nova_Declaracao {

namespace {

const QString Zero = QStringLiteral("0");

// Only the value is trimmed; the options must be written without blanks.
bool Uma_De(const QString &valor, std::initializer_list<const char16_t *> opcoes)
{
    const QString v = valor.trimmed();
    for (const char16_t *o : opcoes)
        if (v == QStringView(o))
            return true;
    return false;
}

bool Imune_Ou_Isenta(const QString &forma)
{
    return Uma_De(forma, {u"6", u"7"});
}

// Criticas::Compara_Datas on two DDMMYYYY texts: 1 when the second is earlier,
// 2 when it is later, 0 when equal or not comparable.
int Compara(const QString &data1, const QString &data2)
{
    return Criticas::Compara_Datas(data1, data2, 8, 0);
}

QString Ano_Exercicio()
{
    return VarPublica::Ano_Exercicio.trimmed();
}

// Builds one "?" for each code and keeps the values in the same order: the codes "0" and "1" give
// "IN (?, ?)" with two values. A placeholder inside fim comes last in the SQL, so its value has to
// be appended after the codes.
Fonte Fonte_Codigos(const QString &inicio, const QString &coluna, const QStringList &codigos, const QString &fim = {})
{
    Fonte f;
    QStringList marcas;
    for (const QString &c : codigos) {
        marcas << QStringLiteral("?");
        f.valores << c;
    }
    f.sql = inicio + QStringLiteral(" WHERE %1 IN (%2)").arg(coluna, marcas.join(QStringLiteral(", "))) + fim;
    return f;
}

}

QString Branco(int largura)
{
    return QString(largura, u' ');
}

// The special situation ("1") takes the exercise year and any other the calendar year. Dates in
// the record's period fields are DDMM only, so this choice decides which full date they stand for.
QString Ano_Declaracao(const tpNovaDeclaracao &d)
{
    return (d.In_Situacao_Declaracao.trimmed() == u"1" ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario)
        .trimmed();
}

// Tests the shape only: "9999" passes here, and whether the day exists is left to
// Criticas::Valida_Data.
bool Data_Completa(const QString &ddmm)
{
    return ddmm.size() == 4 && Criticas::Classifica_Caracteres(ddmm) == Criticas::SoDigitos;
}

bool Data_Informada(const QString &data)
{
    return data.size() == 8 && data != Sem_Data;
}

// Returns one group of answers to its unanswered state and leaves the rest of the record alone.
// Groups overlap on purpose of the fields they share, such as the CSLL rate in 1, 2 and 31. A
// number without a case, such as 8, changes nothing, and ddmmEvento matters only to groups 10 and
// 30.
void Limpa_Grupo(tpNovaDeclaracao &d, int grupo, const QString &ddmmEvento)
{
    switch (grupo) {
    case 1:
        d.Nu_CNPJ = Branco(14);
        d.Nu_RecDecRetificada = Branco(12);
        d.In_Situacao_Declaracao = d.In_Retificadora = d.In_Refis = d.In_Paes = d.In_Isencao_Reducao = Zero;
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = Zero;
        break;
    case 2:
        d.Da_Evento = Sem_Data;
        d.In_Evento = Zero;
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = Zero;
        break;
    case 3:
        d.In_Forma_Tributacao = d.In_Tipo_Tributacao = Zero;
        break;
    case 4:
        d.In_AtivRural = d.In_Isencao_Reducao = d.In_Participacao_Coligadas = d.In_Pj_Com_Exportadora = Zero;
        d.In_Efetuou_Vendas_Exportadora = d.In_Rendimentos_Exterior_NResidentes = Zero;
        d.In_Pagamentos_Exterior_NResidentes = Zero;
        d.In_Fichas_Opcionais.Preenche(u'0');
        d.In_Informacoes_Economicas.Preenche(u'0');
        break;
    case 5:
        d.In_Qualificacao_PJ = d.In_Forma_Apuracao = Zero;
        d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
        break;
    case 6:
        d.Da_Periodo_Inicial = Branco(4);
        d.Da_Periodo_Final = QStringLiteral("3112");
        break;
    case 7:
        d.In_IPI = Zero;
        break;
    case 9:
        d.In_Trimestres_Arbitramento.Preenche(u'0');
        break;
    case 10:
    case 30:
        d.Da_Desenquadramento = Sem_Data;
        d.In_Desenquadramento = Zero;
        // Without a disqualification date the period ends at the event, or at the end of the year
        // if the event is not fully typed: "1506" gives "1506", while "15" gives "3112".
        d.Da_Periodo_Final = Data_Completa(ddmmEvento) ? ddmmEvento : QStringLiteral("3112");
        break;
    case 11:
        // Unlike group 5, this leaves In_Forma_Apuracao as it was.
        d.In_Forma_Tributacao = d.In_Tipo_Tributacao = d.In_Qualificacao_PJ = Zero;
        d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
        d.In_Trimestres_Apuracao_IR_CSLL.Preenche(u'0');
        break;
    case 12:
        d.In_Trimestres_Apuracao_IR_CSLL.Preenche(u'0');
        break;
    case 31:
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = Zero;
        break;
    default:
        break;
    }
}

// Returns the code of the first rule broken. The exercise year is used directly, matching what
// Ano_Declaracao gives in the special situation.
QString Critica_Data_Evento(const tpNovaDeclaracao &d, const QString &ddmm)
{
    const QString ano = Ano_Exercicio();
    const QString data = ddmm + ano;
    if (!Criticas::Valida_Data(data))
        return QStringLiteral("000020");
    // The result 1 means that the event is earlier than the disqualification date; the same day is
    // accepted. The form of taxation only selects the message.
    if (Data_Informada(d.Da_Desenquadramento) && Compara(d.Da_Desenquadramento, data) == 1)
        return Imune_Ou_Isenta(d.In_Forma_Tributacao) ? QStringLiteral("000027") : QStringLiteral("000028");
    // With a period starting on 0103, an event on 1502 is earlier, gives 1 and is refused.
    if (Compara(d.Da_Periodo_Inicial + ano, data) == 1)
        return QStringLiteral("000025");
    return QString();
}

QString Critica_Periodo_Inicial(const tpNovaDeclaracao &d, const QString &ddmm)
{
    const QString ano = Ano_Declaracao(d);
    const QString inicio = ddmm + ano;
    if (!Criticas::Valida_Data(inicio))
        return QStringLiteral("000030");
    // With a disqualification date the start is held against that date and the period's end is not
    // looked at; otherwise the end is the limit. In both cases the same day is accepted: with an
    // end of 3006, a start of 3006 passes and 0107 gives 000025.
    if (Data_Informada(d.Da_Desenquadramento)) {
        if (Compara(d.Da_Desenquadramento, inicio) == 2)
            return Imune_Ou_Isenta(d.In_Forma_Tributacao) ? QStringLiteral("000090") : QStringLiteral("000220");
    } else if (Compara(inicio, d.Da_Periodo_Final + ano) == 1) {
        return QStringLiteral("000025");
    }
    return QString();
}

// Accepts a date from the period's start to the event, both days included; the event limit applies
// only when an event date is recorded.
QString Critica_Data_Desenquadramento(const tpNovaDeclaracao &d, const QString &ddmm)
{
    const QString ano = Ano_Declaracao(d);
    const QString data = ddmm + ano;
    if (!Criticas::Valida_Data(data))
        return QStringLiteral("000080");
    if (Data_Informada(d.Da_Evento) && Compara(data, d.Da_Evento) == 1)
        return QStringLiteral("000120");
    if (Compara(data, d.Da_Periodo_Inicial + ano) == 2)
        return QStringLiteral("000090");
    return QString();
}

QString Critica_Data_Inclusao_Simples(const tpNovaDeclaracao &d, const QString &ddmm)
{
    const QString ano = Ano_Declaracao(d);
    const QString data = ddmm + ano;
    if (!Criticas::Valida_Data(data))
        return QStringLiteral("000210");
    if (Data_Informada(d.Da_Evento) && Compara(data, d.Da_Evento) == 1)
        return QStringLiteral("000121");
    const QString inicio = d.Da_Periodo_Inicial + ano;
    if (Compara(data, inicio) == 2)
        return QStringLiteral("000220");
    // Compared as text because Compara gives 0 both for equal dates and for dates it cannot
    // compare. The start day itself is refused here, unlike in the disqualification check: with a
    // start of 0101, 0101 gives 000225 and 0201 passes this test.
    if (data == inicio)
        return QStringLiteral("000225");
    return QString();
}

// For forms 6 and 7 the question depends on the assessment form, for the others on the form alone.
// An unanswered form "0" does not require it.
bool Exige_Aliquota_15(const tpNovaDeclaracao &d)
{
    const QString forma = d.In_Forma_Tributacao.trimmed();
    if (Imune_Ou_Isenta(forma))
        return Uma_De(d.In_Forma_Apuracao, {u"1", u"2"});
    return Uma_De(forma, {u"1", u"2", u"3", u"4", u"5", u"8", u"9"});
}

bool Verifica_Respostas_Completas(const tpNovaDeclaracao &d)
{
    const QString ano = Ano_Declaracao(d);
    const QString inicio = d.Da_Periodo_Inicial;
    // The length is tested first so that a partly typed start does not reach the date checks. A
    // start equal to the end is accepted.
    if (inicio.size() != 4 || !Criticas::Valida_Data(inicio + ano)
        || Compara(inicio + ano, d.Da_Periodo_Final + ano) == 1)
        return false;

    const auto tem = [](const QString &valor, const char16_t *nenhum) { return valor.trimmed() != QStringView(nenhum); };
    const auto arbitrado = [&d] { return d.In_Trimestres_Arbitramento.Texto().contains(u'1'); };
    const bool qualificacao = tem(d.In_Qualificacao_PJ, u"0");
    const bool apuracao = tem(d.In_Forma_Apuracao, u"0");
    bool formaCompleta = false;
    // A blank or non-numeric form converts to 0 and lands in the default branch, which counts as
    // incomplete.
    switch (d.In_Forma_Tributacao.trimmed().toInt()) {
    case 1: formaCompleta = qualificacao && apuracao; break;
    case 2:
    case 3: formaCompleta = qualificacao; break;
    case 4: formaCompleta = qualificacao && apuracao && arbitrado(); break;
    case 5: formaCompleta = qualificacao && arbitrado(); break;
    case 6:
    case 7:
        formaCompleta = tem(d.In_Tipo_Entidade_Imunes_Isentas, u"00") && apuracao
            && (d.In_Desenquadramento.trimmed() == u"0"
                || (d.In_Desenquadramento.trimmed() == u"1" && Data_Informada(d.Da_Desenquadramento)));
        break;
    case 8:
    case 9: {
        // Every quarter must be accounted for: outside the period, or assessed.
        int contados = 0;
        // Quarters are numbered from 1. With period "0111" and assessment "0200", quarter 1 counts
        // as outside the period and quarter 2 as assessed, so the total is 2 and the answers are
        // incomplete.
        for (int q = 1; q <= 4; ++q)
            if (d.In_Trimestres_Periodo[q] == u'0' || d.In_Trimestres_Apuracao_IR_CSLL[q] != u'0')
                ++contados;
        formaCompleta = qualificacao && contados == 4;
        break;
    }
    default: formaCompleta = false; break;
    }
    if (!formaCompleta)
        return false;
    return d.In_Retificadora.trimmed() != u"1" || !d.Nu_RecDecRetificada.trimmed().isEmpty();
}

// Checks the dialog's fields and the record together, since a field can be half typed or a button
// unmarked while the record still holds an earlier answer. The cheaper field tests come first and
// the record's completeness last.
bool Permite_Ok(const tpNovaDeclaracao &d, const Campos_Ok &c)
{
    const bool especial = d.In_Situacao_Declaracao.trimmed() == u"1";
    if (especial && !Data_Completa(c.dataEvento))
        return false;
    if (c.desenquadramentoMarcado && !Data_Completa(c.dataDesenquadramento))
        return false;
    if (c.simplesMarcado && !Data_Completa(c.dataSimples))
        return false;
    const bool respondida = c.simMarcado || c.naoMarcado;
    // The rate must agree both ways: when required, the record needs an answer and one of the
    // buttons must be marked; when not required, both must be empty. An answer left from an
    // earlier form therefore blocks the confirmation until it is cleared.
    if (Exige_Aliquota_15(d)) {
        if (d.In_PJ_Sujeita_Aliquota_CSLL_15.trimmed() == u"0" || !respondida)
            return false;
    } else if (d.In_PJ_Sujeita_Aliquota_CSLL_15.trimmed() != u"0" || respondida) {
        return false;
    }
    // The number comes from the field; the record receives it in Prepara_Gravacao.
    if (!Criticas::Valida_CNPJ(c.cnpj.trimmed()))
        return false;
    // The marked button must match the situation in the record, and the special one also needs an
    // event and its date. Any situation other than "0" or "1" fails.
    const bool situacao = especial
        ? c.especialMarcada && d.In_Evento.trimmed() != u"0" && Data_Informada(d.Da_Evento)
        : d.In_Situacao_Declaracao.trimmed() == u"0" && c.normalMarcada;
    if (!situacao)
        return false;
    return Verifica_Respostas_Completas(d);
}

bool Lista_Entidades(const QString &forma)
{
    return Imune_Ou_Isenta(forma);
}

// Chooses between the entity types (forms 6 and 7) and the qualifications (the others). Nothing is
// returned only when Refis is off and the form is not 1 to 9.
std::optional<Fonte> Fonte_Qualificacoes(const QString &forma, bool refis)
{
    const QString f = forma.trimmed();
    if (Imune_Ou_Isenta(f)) {
        // Only the types the form admits (with Refis, none of the fund
        // administrators 06, 11 and 12): the import refuses any other.
        Fonte fonte = Fonte_Codigos(QStringLiteral("SELECT * FROM CB_TIPO_ENTIDADE_IMUNES_ISENTAS"),
                                    QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas"),
                                    Criticas::Tipos_Entidade_Admitidos(f, refis),
                                    QStringLiteral(" AND In_Forma_Tributacao = ? ORDER BY Nu_Ordem"));
        // The form fills the last placeholder, after those of the entity codes.
        fonte.valores << f;
        return fonte;
    }
    const Fonte geralOuZero = Fonte_Codigos(QStringLiteral("SELECT * FROM CB_Qualificacao"),
                                            QStringLiteral("In_Qualificacao"), {Zero, QStringLiteral("1")});
    // Refis is tested before the form, so it limits even forms 1, 3 and 4 to the codes 0 and 1,
    // though without it they get the whole table.
    if (refis)
        return geralOuZero;
    if (Uma_De(f, {u"1", u"3", u"4"}))
        return Fonte{QStringLiteral("SELECT * FROM CB_Qualificacao"), {}};
    if (Uma_De(f, {u"2", u"5", u"8", u"9"}))
        return geralOuZero;
    return std::nullopt;
}

QStringList Codigos_Formas_Apuracao(const QString &forma)
{
    QStringList codigos = {Zero, QStringLiteral("1"), QStringLiteral("2")};
    // Form "1" gets 0, 1 and 2; form "6" also gets 3.
    if (!Uma_De(forma, {u"1", u"2", u"3", u"4", u"5"}))
        codigos << QStringLiteral("3");
    return codigos;
}

Fonte Fonte_Formas_Apuracao(const QString &forma)
{
    return Fonte_Codigos(QStringLiteral("SELECT * FROM CB_Periodicidade"), QStringLiteral("In_Periodicidade"),
                         Codigos_Formas_Apuracao(forma));
}

// Lists the assessment codes that a quarter may take, for forms 8 and 9 only; any other form, or a
// quarter outside 1 to 4, gives an empty list. In every branch 0 is offered, 4 goes with form 9
// alone, and 1 appears only with Refis and never in quarter 1.
QStringList Codigos_Apuracao_Trimestre(const tpNovaDeclaracao &d, int q)
{
    const QString forma = d.In_Forma_Tributacao.trimmed();
    if (forma != u"8" && forma != u"9")
        return {};
    const bool nove = forma == u"9";
    const bool r = d.In_Refis.trimmed() == u"1";
    const bool s = d.In_Situacao_Declaracao.trimmed() == u"1";
    const auto p = [&d](int t) { return d.In_Trimestres_Periodo[t] == u'1'; };
    // The codes, each a character: "023" is "0", "2" and "3".
    QString codigos;
    switch (q) {
    case 1:
        codigos = nove ? QStringLiteral("034") : QStringLiteral("03");
        break;
    case 2:
        if (nove)
            codigos = p(1) ? (r ? QStringLiteral("01234") : QStringLiteral("0234")) : QStringLiteral("034");
        else if (s && !p(3) && !p(4))
            codigos = r ? QStringLiteral("012") : QStringLiteral("02");
        else if (s && p(3) && !p(4))
            codigos = r ? QStringLiteral("0123") : QStringLiteral("023");
        else
            codigos = p(1) ? (r ? QStringLiteral("0123") : QStringLiteral("023")) : QStringLiteral("03");
        break;
    case 3:
        if (nove)
            codigos = (!s || p(4)) ? (r ? QStringLiteral("01234") : QStringLiteral("0234"))
                                   : (r ? QStringLiteral("0124") : QStringLiteral("024"));
        else if (!s || p(4))
            codigos = (p(1) || p(2)) ? (r ? QStringLiteral("0123") : QStringLiteral("023")) : QStringLiteral("03");
        else
            codigos = r ? QStringLiteral("012") : QStringLiteral("02");
        break;
    case 4:
        if (nove)
            codigos = r ? QStringLiteral("0124") : QStringLiteral("024");
        else
            codigos = r ? QStringLiteral("012") : QStringLiteral("02");
        break;
    default:
        break;
    }
    QStringList lista;
    for (QChar c : codigos)
        lista << QString(c);
    return lista;
}

Fonte Fonte_Apuracao_Trimestre(const QStringList &codigos)
{
    return Fonte_Codigos(QStringLiteral("SELECT * FROM CB_Apuracao_Trimestral"),
                         QStringLiteral("In_Apuracao_Trimestre"), codigos);
}

// Members that a branch does not set keep the value Paineis starts with; a form that is not 0 to 9
// returns them all untouched.
Paineis Paineis_Forma(const QString &forma)
{
    Paineis p;
    const QString f = forma.trimmed();
    if (f == u"0") {
        p.qualificacao = p.apuracao = p.arbitramento = p.inclusaoSimples = p.aliquota15 = p.desenquadramento = false;
        return p;
    }
    if (!Uma_De(f, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}))
        return p;
    p.qualificacao = true;
    if (Imune_Ou_Isenta(f)) {
        p.apuracao = true;
        p.tituloCSLL = true;
        p.arbitramento = p.trimestres = p.inclusaoSimples = p.aliquota15 = false;
        p.desenquadramento = true;
        return p;
    }
    // Form 4 shows both the assessment and the arbitration panels, form 1 only the first and form
    // 5 only the second.
    p.apuracao = Uma_De(f, {u"1", u"4"});
    p.arbitramento = Uma_De(f, {u"4", u"5"});
    p.trimestres = Uma_De(f, {u"8", u"9"});
    p.inclusaoSimples = p.aliquota15 = true;
    p.desenquadramento = false;
    p.habilitaAliquota15 = true;
    return p;
}

// Without a chosen code nothing is enabled beyond the initial state. Otherwise the common options
// are set first, then those of the form, and optional sheet 4 is settled at the end.
Opcoes Opcoes_Habilitadas(const QString &forma, const QString &codigo, bool refis)
{
    Opcoes o;
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == u"0" || c == u"00")
        return o;
    const QString f = forma.trimmed();
    o.ipi = o.participacaoColigadas = o.tituloEconomicas = true;
    o.rendimentosNResidentes = o.pagamentosNResidentes = true;
    o.fichas[7] = o.fichas[9] = true;
    o.comExportadora = o.vendasExportadora = c == u"1";

    if (!Imune_Ou_Isenta(f)) {
        for (int i = 1; i <= 11; ++i)
            o.economicas[i] = true;
        o.painel4 = o.painel5 = o.painel8 = true;
        const bool geral = c == u"1";
        if (Uma_De(f, {u"1", u"4"})) {
            // Sheet 3 and the rural activity depend on the general code "1"; the other sheets from
            // 1 to 7 do not.
            for (int i = 1; i <= 7; ++i)
                o.fichas[i] = i != 3 || geral;
            o.atividadeRural = geral;
        } else if (f == u"3") {
            for (int i : {1, 2, 4, 5, 7})
                o.fichas[i] = true;
        } else if (Uma_De(f, {u"2", u"5"})) {
            // Assigns every sheet from 1 to 9, so those not named are switched off rather than
            // left alone.
            for (int i = 1; i <= 9; ++i)
                o.fichas[i] = i == 1 || i == 2 || i == 5 || i == 7 || i == 9;
            o.isencaoReducao = refis && geral;
        } else if (Uma_De(f, {u"8", u"9"})) {
            for (int i : {1, 2, 5, 6})
                o.fichas[i] = true;
            o.fichas[3] = o.atividadeRural = geral;
        }
    } else {
        for (int i = 1; i <= 5; ++i)
            o.economicas[i] = true;
        o.painel4 = o.painel5 = true;
        // Also wipes sheets 7 and 9 set above, which is why they are set again below.
        o.fichas.fill(false);
        o.fichas[5] = Uma_De(c, {u"06", u"11", u"12"});
        o.fichas[7] = o.fichas[9] = true;
    }
    // Must stay after the branches because it overrides what they gave sheet 4. With form 2 the
    // loop turns it off, and Refis turns it on here; without Refis it stays off. Forms 6 and 7
    // never get it.
    o.fichas[4] = f != u"7" && (refis ? f != u"6" : !Uma_De(f, {u"2", u"5", u"6"}));
    return o;
}

bool Arbitra_Todo_Periodo(const tpNovaDeclaracao &d)
{
    // Compares amounts, not positions: marks "0111" in a period of 3 quarters give 3 and 3, so the
    // whole period is arbitrated.
    return d.In_Trimestres_Arbitramento.Texto().count(u'1') == d.In_Qtd_Trimestres_Periodo.trimmed().toInt();
}

// The code must come without blanks, since it is stored and compared with "0" as given. Forms 6
// and 7 give type "2", other forms "1", and "0" clears both fields.
void Define_Forma_Tributacao(tpNovaDeclaracao &d, const QString &forma)
{
    d.In_Forma_Tributacao = forma;
    if (forma != u"0")
        d.In_Tipo_Tributacao = Lista_Entidades(forma) ? QStringLiteral("2") : QStringLiteral("1");
    else
        d.In_Tipo_Tributacao = QStringLiteral("0");
}

void Define_Apuracao_Trimestre(tpNovaDeclaracao &d, int trimestre, const QString &codigo)
{
    const QString c = codigo.trimmed();
    // Each quarter holds a single character, so only the first one of the code is kept.
    d.In_Trimestres_Apuracao_IR_CSLL[trimestre] = c.isEmpty() || c == u"0" || c == u"00" ? QChar(u'0') : c[0];
}

// Marks the quarter, tests the result and undoes the mark if the whole period would be arbitrated.
// In a period of 2 quarters with one marked, marking the other brings the count to 2, so it
// returns to '0' and the result is false. Unmarking is accepted without a test.
bool Marca_Trimestre_Arbitrado(tpNovaDeclaracao &d, int trimestre, bool marcada)
{
    if (!marcada) {
        d.In_Trimestres_Arbitramento[trimestre] = u'0';
        return true;
    }
    d.In_Trimestres_Arbitramento[trimestre] = u'1';
    if (!Arbitra_Todo_Periodo(d))
        return true;
    d.In_Trimestres_Arbitramento[trimestre] = u'0';
    return false;
}

// Reads the form already in the record to decide which field takes the code, and resets the other,
// so the two are not both filled.
void Define_Qualificacao(tpNovaDeclaracao &d, const QString &codigo)
{
    if (codigo.isEmpty() || codigo == u"0" || codigo == u"00") {
        d.In_Qualificacao_PJ = Zero;
        d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    } else if (Lista_Entidades(d.In_Forma_Tributacao)) {
        d.In_Tipo_Entidade_Imunes_Isentas = codigo;
        d.In_Qualificacao_PJ = Zero;
        // Only the choice of an entity type clears the optional sheets; the other two branches
        // keep them.
        d.In_Fichas_Opcionais.Preenche(u'0');
    } else {
        d.In_Qualificacao_PJ = codigo;
        d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    }
}

void Prepara_Gravacao(tpNovaDeclaracao &d, const QString &cnpj)
{
    // In the normal situation an event left from earlier answers is dropped, so that it is not
    // stored with the row.
    if (d.In_Situacao_Declaracao.trimmed() == u"0") {
        d.Da_Evento = Sem_Data;
        d.In_Evento = Zero;
    }
    d.Nu_CNPJ = cnpj;
}

}
