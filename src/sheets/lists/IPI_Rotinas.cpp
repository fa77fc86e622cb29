/*
 * Describes two linked lists as data and callbacks for the list form: the establishments and the
 * monthly balances of the current one. In each description the fields carry the checks made while
 * typing, an adjusting function derives values and returns the columns to lock, and a list of
 * checks judges the whole row. Both lists share Estabelecimento_Corrente: the establishment list
 * sets or clears it as the grid's row changes, and the ledger takes its parent key, its choice of
 * months and its first month from it. An establishment must therefore be current before the
 * ledger's description is built. The balance arithmetic is kept in functions of its own, so that
 * the form and other callers get the same result.
 */
#include "IPI_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/CarregaDados.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>

#include <algorithm>

#include <limits>
#include <memory>

namespace IPI_Rotinas {

using namespace Regras_Listas;
using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Estabelecimento_Corrente;

namespace {

// The modes that Lista_Registros::Modo() is compared with: a stored row being changed, and a new
// row being typed.
const QString Alterar = QStringLiteral("ALTERAR"), Incluir = QStringLiteral("INCLUIR");
const QString Pasta_IPI = QStringLiteral("IPI");

// Sheet 19.
const QString CNPJ = QStringLiteral("Nu_CNPJ_Estabelecimento"), Tipo = QStringLiteral("Co_Tipo_Estabelecimento"),
              Substituto = QStringLiteral("In_substituto"), Substituido = QStringLiteral("In_Substituido"),
              Escrituracao = QStringLiteral("In_Escrit_Eletronico"), Inicio = QStringLiteral("Da_Periodo_Inicial"),
              Fim = QStringLiteral("Da_Periodo_Final"), Meses = QStringLiteral("In_Cria_IPI_Meses");
// Sheet 20.
const QString Mes = QStringLiteral("In_Mes"), Periodo = QStringLiteral("In_Periodo"), Movimento = QStringLiteral("In_Movimento"),
              Anterior = QStringLiteral("Linha_01"), Debitos = QStringLiteral("Linha_02"), Creditos = QStringLiteral("Linha_03"),
              Saldo = QStringLiteral("Linha_04"), Credor_Devedor = QStringLiteral("In_Credor_Devedor");
// The one period a new ledger row can have: Ajusta_Apuracao writes it and locks the column.
const QString Mensal = QStringLiteral("00");

// Sheet 19 keeps just the last six digits of each CNPJ; the eight digits returned here complete it
// to fourteen wherever the whole number is needed.
QString Raiz()
{
    return Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
}

// The reference year of the activity periods.
QString Ano()
{
    // Skipping the four digits of day and month leaves the year, which is appended to each ddmm
    // value before it is checked or compared.
    return Inicio_Periodo().mid(4);
}

// Handled as ddmm, without a year: Antes appends the year, and Periodo_Da_Declaracao puts the text
// as it is into the row.
QString Inicio_Declaracao()
{
    return Declaracao_Corrente.Da_Periodo_Inicial.trimmed();
}

QString Fim_Declaracao()
{
    return Declaracao_Corrente.Da_Periodo_Final.trimmed();
}

// The establishment of the declaring company itself: its branch and check
// digits are the declaration's.
bool Declarante(const Registro &r)
{
    // The length is tested first so that a blank field can't match a declaration whose CNPJ is
    // blank too.
    const QString seis = Campo(r, CNPJ);
    return seis.size() == 6 && seis == Declaracao_Corrente.Nu_CNPJ.trimmed().right(6);
}

// The check digits are verified over the company's root plus the six typed digits, so six digits
// valid under another root can fail here.
bool CNPJ_Valido(const QString &seis)
{
    return seis.size() == 6 && Criticas::Valida_CNPJ(Raiz() + seis);
}

// The year takes part in the check: "2902" passes in a leap reference year and fails in the
// others. An empty or half-typed value fails on its length.
bool Data_Valida(const QString &ddmm)
{
    return ddmm.size() == 4 && Criticas::Valida_Data(ddmm + Ano());
}

// Whether a day and month of the reference year comes before another.
bool Antes(const QString &ddmm, const QString &referencia)
{
    // The arguments go in swapped: ddmm comes before referencia when referencia is the later one.
    // Both get the same year, so day and month decide. Callers pass four digits on both sides.
    return Posterior(referencia + Ano(), ddmm + Ano());
}

// The codes are compared as text, which follows their numeric order while they have two digits:
// "05" is named Industrial, "06" and "10" Equiparados.
QString Nome_Tipo(const QString &codigo, const QString &nome)
{
    return (codigo < u"06" ? QStringLiteral("Industrial / ") : QStringLiteral("Equiparados a Industrial / ")) + nome;
}

// ---------------------------------------------------------------- sheet 19

Campo_Lista Campo_CNPJ_Estabelecimento()
{
    Campo_Lista c{QStringLiteral("tdbmCNPJEstabelecimento"), CNPJ, QStringLiteral("CNPJ do Estabelecimento"),
                  Campo_Lista::Padrao};
    // The mask takes six digits, such as 0001-81. The root is shown before them as a prefix and is
    // not part of the value, which is why CNPJ_Valido adds it again.
    c.mascara = QStringLiteral("9999\\-99");
    c.prefixo = Raiz_Formatada();
    c.ajustaAoSair = true;
    // An empty result accepts the value; a Falha_Lista carries the message code and the column it
    // concerns. An empty value is refused as well, since it lacks the six digits.
    c.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (CNPJ_Valido(valor.trimmed()))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("190010"), CNPJ, std::nullopt};
    };
    return c;
}

Campo_Lista Campo_Tipo()
{
    Campo_Lista c{QStringLiteral("tdbmTipoEstab"), Tipo, QStringLiteral("Código - Tipo de Estabelecimento"),
                  Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99");
    // Localiza_Tipo_Estabelecimento finds nothing for an empty code or for the heading "00", so
    // both are refused like an unknown code. It queries the database at each call and can raise.
    c.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Localiza_Tipo_Estabelecimento(valor.trimmed()))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("190060"), Tipo, std::nullopt};
    };
    Arvore_Codigos a;
    a.botao = QStringLiteral("cmdTipoEstab");
    a.arvore = QStringLiteral("trvTipoEstab");
    a.rotulo = QStringLiteral("lblTipoEstab");
    a.dica = QStringLiteral("Seleção de Natureza Jurídica");
    a.nos = &Monta_Arvore_Tipos;
    // Tells types from group headings by key length: a heading is "TE" and its group, for example
    // "TE1", while a type starts with the four letters "TEGR" and goes on, for example "TEGR11".
    // This holds while a group has at most two characters.
    a.escolhe = [](const QString &chave) { return chave.size() > 4; };
    // Node texts read "code - name", so the first two characters are the code to store.
    a.codigo = [](const QString &texto) { return texto.left(2); };
    a.nome = [](const QString &codigo) { return Localiza_Tipo_Estabelecimento(codigo).value_or(QString()); };
    c.arvore = a;
    return c;
}

// The column holds "1" when marked and "0" when not; Ajusta_Estabelecimento compares and writes
// these texts.
Campo_Lista Campo_Marca(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Marca};
    c.grupo = QString();
    return c;
}

Campo_Lista Campo_Periodo(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99\\/99");
    c.grupo = QStringLiteral("CPO2");
    // An invalid date left in the field gives way to the stored one.
    c.aoSair = [coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Data_Valida(valor.trimmed()))
            return std::nullopt;
        // Start and end share this builder, so the column decides which stored date is offered in
        // place of the invalid one.
        const QString guardado = coluna == Inicio ? Estabelecimento_Corrente.Da_Periodo_Inicial.trimmed()
                                                  : Estabelecimento_Corrente.Da_Periodo_Final.trimmed();
        return Falha_Lista{QStringLiteral("190100"), coluna, std::nullopt, guardado};
    };
    return c;
}

// The start, as soon as its four digits are typed: a date, not before the declaration's start.
std::optional<Falha_Lista> Completa_Inicio(const QString &valor, const Registro &, const Lista_Registros &)
{
    const QString v = valor.trimmed();
    if (!Data_Valida(v))
        return Falha_Lista{QStringLiteral("190100"), Inicio, std::nullopt, Estabelecimento_Corrente.Da_Periodo_Inicial.trimmed()};
    // A start that is too early gives way to the declaration's start. Its order against the end
    // isn't tested here, since the end may still be untyped; Completa_Fim and Criticas_Periodo do
    // that.
    if (Antes(v, Inicio_Declaracao()))
        return Falha_Lista{QStringLiteral("190110"), Inicio, std::nullopt, Inicio_Declaracao()};
    return std::nullopt;
}

// The end, as soon as its four digits are typed: a date inside the
// declaration's period, not before the start.
std::optional<Falha_Lista> Completa_Fim(const QString &valor, const Registro &r, const Lista_Registros &)
{
    const QString v = valor.trimmed();
    // Validity comes first because the comparisons below need real dates of four digits.
    if (!Data_Valida(v))
        return Falha_Lista{QStringLiteral("190100"), Fim, std::nullopt, Estabelecimento_Corrente.Da_Periodo_Final.trimmed()};
    // The replacement is the declaration's end, not its start: with a declaration from 0104 to
    // 3112, an end of "1503" is refused and "3112" offered.
    if (Antes(v, Inicio_Declaracao()))
        return Falha_Lista{QStringLiteral("190130"), Fim, std::nullopt, Fim_Declaracao()};
    if (Antes(Fim_Declaracao(), v))
        return Falha_Lista{QStringLiteral("190140"), Fim, std::nullopt, Fim_Declaracao()};
    const QString inicio = Campo(r, Inicio);
    // The start may still be empty or incomplete, and then there is nothing to compare with. This
    // refusal offers no replacement, as either of the two dates may be the mistaken one.
    if (inicio.size() == 4 && Antes(v, inicio))
        return Falha_Lista{QStringLiteral("190150"), Fim, std::nullopt};
    return std::nullopt;
}

QList<Campo_Lista> Campos_Estabelecimento()
{
    Campo_Lista inicio = Campo_Periodo(QStringLiteral("tdbmDaPeriodoInicial"), Inicio, QStringLiteral("Período de Atividade"));
    inicio.aoCompletar = &Completa_Inicio;
    // The field holds day and month alone; the suffix shows the year after it, as in "/2020   a",
    // and is no part of the value.
    inicio.sufixo = u'/' + Ano() + QStringLiteral("   a");
    inicio.nomeSufixo = QStringLiteral("lblA");
    Campo_Lista fim = Campo_Periodo(QStringLiteral("tdbmDaPeriodoFinal"), Fim, QStringLiteral(" "));
    fim.aoCompletar = &Completa_Fim;
    fim.sufixo = u'/' + Ano();
    fim.nomeSufixo = QStringLiteral("lblB");
    Campo_Lista escrituracao{QStringLiteral("cboEscrituracao"), Escrituracao,
                             QStringLiteral("Escrituração por Processamento Eletrônico"), Campo_Lista::Escolha};
    // The stored codes are "1" and "2"; check 190095 refuses anything else, an empty choice
    // included.
    escrituracao.tabela = QStringLiteral("CB_SIM_NAO");
    escrituracao.exibida = QStringLiteral("No_SimNao");
    escrituracao.armazenada = QStringLiteral("Co_SimNao");
    return {Campo_CNPJ_Estabelecimento(),
            Campo_Tipo(),
            Campo_Marca(QStringLiteral("ChKSubstituto"), Substituto, QStringLiteral("Substituto")),
            Campo_Marca(QStringLiteral("ChKSubstituido"), Substituido, QStringLiteral("Substituído")),
            inicio,
            fim,
            escrituracao};
}

// The checks of an activity period, in order: two dates of the reference
// year, inside the declaration's period, the start not after the end.
QList<Critica_Lista> Criticas_Periodo()
{
    auto inicio = [](const Registro &r) { return Campo(r, Inicio); };
    auto fim = [](const Registro &r) { return Campo(r, Fim); };
    Critica_Lista inicioInvalido{QStringLiteral("190100"), Inicio, [=](const Registro &r) { return !Data_Valida(inicio(r)); }};
    inicioInvalido.substituto = [](const Registro &) { return Estabelecimento_Corrente.Da_Periodo_Inicial.trimmed(); };
    Critica_Lista fimInvalido{QStringLiteral("190100"), Fim, [=](const Registro &r) { return !Data_Valida(fim(r)); }};
    fimInvalido.substituto = [](const Registro &) { return Estabelecimento_Corrente.Da_Periodo_Final.trimmed(); };
    // An empty date also fails Data_Valida, so the check for emptiness stands before it to give
    // its own message. The comparisons come after both, when the dates are known to be complete.
    return {
        {QStringLiteral("190090"), Inicio, [=](const Registro &r) { return inicio(r).isEmpty(); }},
        inicioInvalido,
        {QStringLiteral("190110"), Inicio, [=](const Registro &r) { return Antes(inicio(r), Inicio_Declaracao()); }},
        {QStringLiteral("190120"), Fim, [=](const Registro &r) { return fim(r).isEmpty(); }},
        fimInvalido,
        {QStringLiteral("190130"), Fim, [=](const Registro &r) { return Antes(fim(r), Inicio_Declaracao()); }},
        {QStringLiteral("190140"), Fim, [=](const Registro &r) { return Antes(Fim_Declaracao(), fim(r)); }},
        {QStringLiteral("190150"), Fim, [=](const Registro &r) { return Antes(fim(r), inicio(r)); }},
    };
}

// Uses the very list that Ok applies, so a stored period is opened for mending exactly when those
// checks would refuse it. any_of stops at the first failure, which keeps the comparisons from
// running on empty or invalid dates.
bool Periodo_Recusado(const Registro &r)
{
    const QList<Critica_Lista> criticas = Criticas_Periodo();
    return std::any_of(criticas.begin(), criticas.end(), [&r](const Critica_Lista &c) { return c.falha(r); });
}

// Whether a stored establishment's period is open to the user: the import
// keeps one outside the declaration's, which the verification then points at.
bool Periodo_A_Corrigir(const Lista_Registros &lista)
{
    // Judged on the pending row, which Periodo_Mudou also takes as the state before the edit, and
    // not on the row being typed. Otherwise the fields would lock as soon as an acceptable date
    // was typed.
    return lista.Modo() == Alterar && Periodo_Recusado(lista.Pendente());
}

bool Periodo_Mudou(const Registro &r, const Lista_Registros &lista)
{
    return Campo(r, Inicio) != Campo(lista.Pendente(), Inicio) || Campo(r, Fim) != Campo(lista.Pendente(), Fim);
}

void Periodo_Da_Declaracao(Registro &r)
{
    r.insert(Inicio, Inicio_Declaracao());
    r.insert(Fim, Fim_Declaracao());
}

// The ledger months holding values that writing a changed establishment
// would delete: those outside the period it stores.
QStringList Meses_Com_Valores_Removidos(const Registro &r, const Lista_Registros &lista)
{
    // A new establishment has no ledger rows yet, so there is nothing to lose.
    if (lista.Modo() != Alterar)
        return {};
    return Banco::Meses_Com_Valores_Fora_Periodo_IPI(lista.Seq_Editado(), Campo(r, Inicio), Campo(r, Fim));
}

// "Janeiro, Fevereiro e Março" for "01", "02", "03".
QString Nomes_Dos_Meses(const QStringList &meses)
{
    QStringList nomes;
    for (const QString &mes : meses) {
        // A text that is no number becomes 0 and falls outside 1 to 12; it is then shown as it is
        // instead of indexing the table of names.
        const int m = mes.toInt();
        nomes << (m >= 1 && m <= 12 ? VarPublica::Nomes_Meses[m].trimmed() : mes);
    }
    return Cadeia::Enumera(nomes);
}

// The period waits for a valid CNPJ; the declarant's own establishment takes
// the declaration's period, locked; another one starts from it. A stored
// establishment keeps its CNPJ, and its period while the checks accept it;
// a period they refuse can be mended, the declarant's own by taking the
// declaration's again. The two substitution boxes exclude each other.
QStringList Ajusta_Estabelecimento(Registro &r, const QString &mudou, const Lista_Registros &lista)
{
    // The box just marked clears the other one. Testing which column changed is what makes the
    // latest click win; unmarking a box leaves the other alone.
    if (mudou == Substituto && Campo(r, Substituto) == u"1")
        r.insert(Substituido, QStringLiteral("0"));
    if (mudou == Substituido && Campo(r, Substituido) == u"1")
        r.insert(Substituto, QStringLiteral("0"));
    if (lista.Modo() == Alterar) {
        // The usual case for a stored row: its period is acceptable, so CNPJ and both dates stay
        // locked.
        if (!Periodo_A_Corrigir(lista))
            return {CNPJ, Inicio, Fim};
        if (!Declarante(r))
            return {CNPJ};
        // Both dates are replaced and still locked: for the declarant, mending means taking the
        // declaration's period, with nothing to type.
        Periodo_Da_Declaracao(r);
        return {CNPJ, Inicio, Fim};
    }
    // Until the CNPJ is valid it isn't known whether this is the declarant, and so whether the
    // period is free or fixed.
    if (!CNPJ_Valido(Campo(r, CNPJ)))
        return {Inicio, Fim};
    if (Declarante(r)) {
        Periodo_Da_Declaracao(r);
        return {Inicio, Fim};
    }
    // The dates are filled just when the CNPJ has changed, and just where they are empty. Without
    // the first test, a date the user clears would come back at once; without the second, one
    // already typed would be lost.
    if (mudou == CNPJ) {
        if (Campo(r, Inicio).isEmpty())
            r.insert(Inicio, Inicio_Declaracao());
        if (Campo(r, Fim).isEmpty())
            r.insert(Fim, Fim_Declaracao());
    }
    return {};
}

// The declarant's period is the declaration's and passes unchecked. While a
// stored establishment is changed, its period is checked only once the user
// changed it: a stored one the checks would refuse is kept as it stands (the
// verification warns of it) until the user mends it.
QList<Critica_Lista> Criticas_Estabelecimento(const Lista_Registros &lista)
{
    // The checks keep this pointer, so they must not outlive the list they were built for.
    const Lista_Registros *l = &lista;
    auto verificado = [l](const Registro &r) { return !Declarante(r) && (l->Modo() != Alterar || Periodo_Mudou(r, *l)); };
    // The CNPJ is locked while a stored row is changed, so a repeated one can come only from a new
    // row. The replacement for it is an empty text.
    Critica_Lista repetido{QStringLiteral("190040"), CNPJ, [l](const Registro &r) {
                               return l->Modo() == Incluir && l->Existe_Duplicado({{CNPJ, Campo(r, CNPJ)}});
                           }};
    repetido.substituto = [](const Registro &) { return QString(); };
    // A question, not a refusal: the period is valid but differs from the declaration's. With a
    // declaration from 0101 to 3112, a new establishment starting on 0103 passes the period checks
    // and is asked about here. For a stored row it is asked only if the period it had before the
    // edit was refused.
    Critica_Lista periodoDiferente{QStringLiteral("190170"), Fim,
                                   [=](const Registro &r) {
                                       return verificado(r) && (l->Modo() == Incluir || Periodo_A_Corrigir(*l))
                                              && (Campo(r, Inicio) != Inicio_Declaracao() || Campo(r, Fim) != Fim_Declaracao());
                                   }};
    periodoDiferente.pergunta = true;
    // Last: every other check passed, so the period asked about is the one
    // Ok stores. The months are read once, for the check and its message:
    // the checks are built anew for each Ok.
    auto meses = std::make_shared<std::optional<QStringList>>();
    // The reference points into the shared optional, which lives as long as either callback holds
    // it. The first call decides the content; later calls ignore the record they are given.
    auto removidos = [l, meses](const Registro &r) -> const QStringList & {
        if (!*meses)
            *meses = Meses_Com_Valores_Removidos(r, *l);
        return **meses;
    };
    Critica_Lista mesesComValores{QStringLiteral("190180"), Inicio, [removidos](const Registro &r) { return !removidos(r).isEmpty(); }};
    mesesComValores.valor = [removidos](const Registro &r) { return std::optional(Nomes_Dos_Meses(removidos(r))); };
    mesesComValores.pergunta = true;
    // Accepting leads Grava_Filhos_Estabelecimento to delete the values of those months, hence No
    // as the default answer.
    mesesComValores.naoPorPadrao = true;
    // The checks for an empty field precede the validity checks of the same column, which would
    // refuse an empty value too, with a less fitting message.
    QList<Critica_Lista> criticas{
        {QStringLiteral("190030"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
        repetido,
        {QStringLiteral("190010"), CNPJ, [](const Registro &r) { return !CNPJ_Valido(Campo(r, CNPJ)); }},
        {QStringLiteral("190050"), Tipo, [](const Registro &r) { return Campo(r, Tipo).isEmpty(); }},
        {QStringLiteral("190060"), Tipo, [](const Registro &r) { return !Localiza_Tipo_Estabelecimento(Campo(r, Tipo)); }},
        {QStringLiteral("190095"), Escrituracao,
         [](const Registro &r) { return Campo(r, Escrituracao) != u"1" && Campo(r, Escrituracao) != u"2"; }},
    };
    for (Critica_Lista c : Criticas_Periodo()) {
        // The original check is copied into the capture before the assignment replaces it, so the
        // wrapper calls the old check and not itself.
        c.falha = [verificado, falha = c.falha](const Registro &r) { return verificado(r) && falha(r); };
        criticas << c;
    }
    return criticas << periodoDiferente << mesesComValores;
}

// A new establishment gets its six line rows of sheets 21 and 22; a changed
// one loses the ledger months outside its period. Both in the row's own
// transaction level.
bool Grava_Filhos_Estabelecimento(const Registro &r, int seq, const Lista_Registros &lista)
{
    // The months are deleted by the period just typed, the same one Meses_Com_Valores_Removidos
    // examined for the question, so the user is asked about what is deleted here.
    if (lista.Modo() == Alterar)
        return Banco::Exclui_Meses_Fora_Periodo_IPI(seq, Campo(r, Inicio), Campo(r, Fim));
    return Banco::Insere_Creditos_Debitos_IPI(seq);
}

// The grid's row is the current establishment, and the tree shows it; with
// no row left there is none, and the establishments' node has no children.
void Estabelecimento_Da_Linha(const Lista_Registros &lista, int linha)
{
    if (linha >= 0) {
        Formularios::Atualiza_Estabelecimentos_Arvore(Pasta_IPI, lista.Modelo(), linha);
        return;
    }
    // The ledger reads its parent key from the current establishment; clearing it keeps that key
    // from naming a row that is gone.
    User_Types_Public::Limpa_Estabelecimento_Corrente();
    UiHooks::Ajusta_Filhos_No(Pasta_IPI, Tree_View::Titulo_Estabelecimentos, lista.Quantidade());
}

// ---------------------------------------------------------------- sheet 20

Campo_Lista Escolha(const QString &nome, const QString &coluna, const QString &legenda, const QString &grupo,
                    const QString &tabela, const QString &exibida, const QString &armazenada)
{
    Campo_Lista c = Campo_Escolha(nome, coluna, legenda, tabela, exibida, armazenada);
    c.grupo = grupo;
    return c;
}

// Shared by the three amounts the user types, from which Ajusta_Apuracao derives the balance.
Campo_Lista Valor_Apuracao(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = Mascara::Padrao_Valor.toString();
    c.grupo = QStringLiteral("CPO2");
    c.ajustaAoSair = true;
    return c;
}

// The months of the current establishment's activity period, first and last.
QString Meses_Do_Periodo()
{
    // For a period from "0103" to "3110" this gives "0310", the form in which the month field
    // takes its filter.
    return Estabelecimento_Corrente.Da_Periodo_Inicial.trimmed().right(2)
        + Estabelecimento_Corrente.Da_Periodo_Final.trimmed().right(2);
}

QList<Campo_Lista> Campos_Apuracao()
{
    Campo_Lista mes = Escolha(QStringLiteral("cmbMes"), Mes, QStringLiteral("Mês"), QStringLiteral("CPO5"),
                              QStringLiteral("CB_PAMES"), QStringLiteral("No_NoMes"), Mes);
    // The text is fixed when the description is built, so another current establishment, or a
    // changed period, needs a new description.
    mes.filtro = Meses_Do_Periodo();
    // This field and the creditor/debtor one are computed by Ajusta_Apuracao, and the description
    // lists both as locked.
    Campo_Lista saldo{QStringLiteral("TDBVa_SaldoApurado"), Saldo, QStringLiteral("Saldo Apurado"), Campo_Lista::Numero};
    saldo.mascara = QStringLiteral("#,###,###,###,##0.00");
    saldo.sinalMenos = true;
    saldo.grupo = QString();
    Campo_Lista credorDevedor = Escolha(QStringLiteral("TDBVa_CredorDevedor"), Credor_Devedor, QStringLiteral("Credor/Devedor"),
                                        QString(), QStringLiteral("CB_CREDOR_DEVEDOR"), QStringLiteral("No_Credor_Devedor"),
                                        QStringLiteral("Co_Credor_Devedor"));
    return {mes,
            Escolha(QStringLiteral("cmbPeriodo"), Periodo, QStringLiteral("Período"), QStringLiteral("CPO5"),
                    QStringLiteral("CB_PERIODO"), QStringLiteral("No_Periodo"), QStringLiteral("Co_Periodo")),
            Escolha(QStringLiteral("cmbMovimento"), Movimento, QStringLiteral("Existe Movimento no Período?"),
                    QStringLiteral("CPO1"), QStringLiteral("CB_SIM_NAO"), QStringLiteral("No_SimNao"),
                    QStringLiteral("Co_SimNao")),
            Valor_Apuracao(QStringLiteral("TDBNVa_SaldoPAnterior"), Anterior, QStringLiteral("Saldo Credor Período Anterior")),
            Valor_Apuracao(QStringLiteral("TDBNVa_Debito"), Debitos, QStringLiteral("Débito")),
            Valor_Apuracao(QStringLiteral("TDBNVa_Credito"), Creditos, QStringLiteral("Crédito")),
            saldo,
            credorDevedor};
}

// Both the adjustment and the range check go through here, so the balance shown is the one that is
// judged.
Saldo_Apurado Saldo_Da_Linha(const Registro &r)
{
    return Calcula_Saldo_Apurado(Valor::leLeniente(Campo(r, Anterior)), Valor::leLeniente(Campo(r, Debitos)),
                                 Valor::leLeniente(Campo(r, Creditos)));
}

// A new row is monthly; a stored one keeps its month. Without movement there
// is neither debit nor credit. The balance follows the amounts.
QStringList Ajusta_Apuracao(Registro &r, const QString &, const Lista_Registros &lista)
{
    QStringList bloqueados{Periodo};
    if (lista.Modo() == Alterar)
        bloqueados << Mes;
    else
        r.insert(Periodo, Mensal);
    // The opening balance stays: with 500 carried in and no movement, the month closes creditor by
    // 500.
    if (Campo(r, Movimento) == u"2") {
        r.insert(Debitos, QStringLiteral("0"));
        r.insert(Creditos, QStringLiteral("0"));
        bloqueados << Debitos << Creditos;
    }
    // Computed after the amounts are zeroed, or the balance would still include those just
    // removed.
    const Saldo_Apurado s = Saldo_Da_Linha(r);
    // The sign goes into the other column. Debits of 1000 with 200 carried in and credits of 300
    // give 500 and "2"; debits of 100 with the same other amounts give -400, kept as 400 and "1".
    r.insert(Saldo, s.saldo.absoluto().texto());
    r.insert(Credor_Devedor, s.credorDevedor);
    return bloqueados;
}

QList<Critica_Lista> Criticas_Apuracao(const Lista_Registros &lista)
{
    const Lista_Registros *l = &lista;
    // The balance itself is locked, so its range error points at the opening balance, a field the
    // user can change. A row marked as having movement needs a debit or a credit other than zero.
    // The month and period are tested for repetition in new rows alone, since a stored row keeps
    // both.
    return {
        // The row's balance out of range: a value, not a line of the sheet.
        {QStringLiteral("001455"), Anterior, [](const Registro &r) { return !Saldo_Da_Linha(r).naFaixa; }},
        {QStringLiteral("200010"), Movimento,
         [](const Registro &r) { return Campo(r, Movimento) == u"1" && Zero(Campo(r, Debitos)) && Zero(Campo(r, Creditos)); }},
        {QStringLiteral("200020"), Mes,
         [l](const Registro &r) {
             return l->Modo() == Incluir && l->Existe_Duplicado({{Mes, Campo(r, Mes)}, {Periodo, Campo(r, Periodo)}});
         }},
    };
}

}

// ---------------------------------------------------------------- shared

QString Mascara_Meses(const QString &inicio, const QString &fim)
{
    // For "0103" and "3010" the months are 3 and 10 and the result is "001111111100". An empty end
    // reads as month 0, so the loop doesn't run and twelve zeros remain.
    QString mascara(12, u'0');
    const int primeiro = inicio.trimmed().mid(2, 2).toInt();
    const int ultimo = fim.trimmed().mid(2, 2).toInt();
    // The limits keep the index from 0 to 11 whatever the two texts hold.
    for (int m = qMax(primeiro, 1); m <= qMin(ultimo, 12); ++m)
        mascara[m - 1] = u'1';
    return mascara;
}

std::optional<QString> Localiza_Tipo_Estabelecimento(const QString &codigo)
{
    const QString c = codigo.trimmed();
    // "00" marks a group heading in the same table, so a query would find it and offer it as a
    // type.
    if (c.isEmpty() || c == u"00")
        return std::nullopt;
    QSqlQuery q(Banco::db());
    // Should a code stand in more than one group, the lowest group's name is taken.
    q.prepare(QStringLiteral("SELECT No_Tipo_Estabelecimento FROM CB_TIPO_ESTABELECIMENTO WHERE Co_Tipo_Estabelecimento = ? "
                             "ORDER BY Id_Grupo_Tipo LIMIT 1"));
    q.addBindValue(c);
    // Raised instead of returning nothing, so that a failing database isn't taken for an unknown
    // code.
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next())
        return std::nullopt;
    return Nome_Tipo(c, q.value(0).toString().trimmed());
}

void Vincula_Tipos_Estabelecimento(RecordSourceModel &lista)
{
    // A failed query raises here too, so callers must be ready for it.
    if (!lista.setRecordSource(Banco::db(), QStringLiteral("SELECT * FROM CB_TIPO_ESTABELECIMENTO "
                                                           "ORDER BY Id_Grupo_Tipo, Co_Tipo_Estabelecimento")))
        throw RuntimeError::Raised(RuntimeError::fromSql(lista.error()));
}

QList<No_Codigo> Monta_Arvore_Tipos()
{
    // Within a group the code "00" sorts first, so each heading comes before the types that hang
    // under it.
    return Arvore_Grupos(QStringLiteral("SELECT Id_Grupo_Tipo, Co_Tipo_Estabelecimento, No_Tipo_Estabelecimento "
                                        "FROM CB_TIPO_ESTABELECIMENTO ORDER BY Id_Grupo_Tipo, Co_Tipo_Estabelecimento"),
                         QStringLiteral("00"), QStringLiteral("TE"), QStringLiteral("TEGR"));
}

Saldo_Apurado Calcula_Saldo_Apurado(const Valor &anterior, const Valor &debitos, const Valor &creditos)
{
    Saldo_Apurado s;
    try {
        // The subtraction can itself fail when a result is beyond what a Valor holds, which is a
        // wider limit than the declaration's range tested below.
        s.saldo = debitos - anterior - creditos;
    } catch (const FalhaCalculo &) {
        // The balance stays at its initial value and counts as settled, so callers must look at
        // naFaixa before using either.
        s.naFaixa = false;
        s.credorDevedor = QStringLiteral("0");
        return s;
    }
    s.credorDevedor = s.saldo > Valor() ? QStringLiteral("2") : s.saldo < Valor() ? QStringLiteral("1") : QStringLiteral("0");
    // Here balance and side are filled in even when out of range; naFaixa alone tells.
    s.naFaixa = s.saldo.naFaixaDeclaracao();
    return s;
}

bool Saldo_Credor(const QString &credorDevedor)
{
    return Cadeia::Apara(credorDevedor) == u"1";
}

bool Saldo_Devedor(const QString &credorDevedor)
{
    return Cadeia::Apara(credorDevedor) == u"2";
}

Valor Saldo_Transportado(const QString &credorDevedor, const Valor &saldo)
{
    // The stored balance has no sign, so the side decides: 400 closed creditor carries 400, and
    // 400 closed debtor carries zero.
    return Saldo_Credor(credorDevedor) ? saldo : Valor();
}

std::optional<Valor> Soma_Saldos_Devedores(int declaracao)
{
    // The declaration is reached through the establishment, as the ledger rows are tied to that
    // alone.
    QSqlQuery q = Banco::Consulta(QStringLiteral("SELECT s.Linha_04, s.In_Credor_Devedor FROM IPI_APURACAO_SALDO s "
                                                 "JOIN IPI_ESTABELECIMENTOS e ON e.In_Seq_Estabelecimento = s.In_Seq_Estabelecimento "
                                                 "WHERE e.In_Declaracao = ? AND s.Linha_04 > 0"),
                                  {declaracao});
    // SQLite ranks any text above a number: a text passes the filter and is
    // read here as every stored value is. A damaged one (no number, or none an
    // amount holds) adds nothing: the check of stored values names it, and the
    // writing refuses it at its own row.
    Valor soma;
    // The loop is inside the try because each addition can exceed what a Valor holds, even where
    // every balance is acceptable by itself.
    try {
        while (q.next()) {
            if (!Saldo_Devedor(q.value(1).toString()))
                continue;
            const std::optional<Valor> saldo = Campo_Entrega::Le_Valor(q.value(0)).Montante();
            // The sign is tested again because a text passes the query's filter whatever number it
            // spells. Rounding each balance before adding matters: two of 0.004 add up to 0.00,
            // while rounding their sum would give 0.01.
            if (saldo && *saldo > Valor())
                soma += saldo->arredondaMascara(u"0.00");
        }
    } catch (const FalhaCalculo &) {
        // Beyond what an amount holds at all.
        return std::nullopt;
    }
    // A sum that a Valor can hold may still be too large for the declaration; both cases give the
    // caller the same empty result.
    if (!soma.naFaixaDeclaracao())
        return std::nullopt;
    return soma;
}

// ---------------------------------------------------------------- descriptions

Descricao_Lista Descricao_Estabelecimentos()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmIPIEstabelecimento");
    d.tag = QStringLiteral("IPI01");
    d.grade = QStringLiteral("TDBGIPI");
    d.ficha = 19;
    d.chave = QStringLiteral("In_Seq_Estabelecimento");
    d.numero = QString();
    d.modo = &VarPublica::Modo_Lista_IPI_Estabelecimento;
    // The largest int sets no practical limit on the number of establishments.
    d.limite = std::numeric_limits<int>::max();
    d.exclusao = QStringLiteral("190020");
    d.campos = Campos_Estabelecimento();
    d.colunas = {{CNPJ, QStringLiteral("CNPJ do Estabelecimento")},
                 {Tipo, QStringLiteral("Código - Tipo do Estabelecimento")},
                 {QStringLiteral("Co_Atividade_Economica"), QStringLiteral("Código da Atividade Econômica  (CNAE - Fiscal)")},
                 {Substituto, QStringLiteral("Substituto")},
                 {Substituido, QStringLiteral("Substituído")},
                 {Escrituracao, QStringLiteral("Escrituração p/ Proc. Eletrônico")},
                 {Inicio, QStringLiteral("Data Inicial")},
                 {Fim, QStringLiteral("Data Final")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 1;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 1;
    d.grupoGrade = 4;
    // While a new row is typed there is no current establishment.
    d.inicial = [](Registro &r) {
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        r.insert(Substituto, QStringLiteral("0"));
        r.insert(Substituido, QStringLiteral("0"));
    };
    d.ajusta = &Ajusta_Estabelecimento;
    d.criticas = &Criticas_Estabelecimento;
    // The month mask is derived from the row's own period and not typed: "0101" to "3112" gives
    // twelve ones.
    d.completa = [](Registro &r, const Lista_Registros &) { r.insert(Meses, Mascara_Meses(Campo(r, Inicio), Campo(r, Fim))); };
    d.aposGravar = &Grava_Filhos_Estabelecimento;
    d.linhaCorrente = &Estabelecimento_Da_Linha;
    d.listaGrade = &Vincula_Tipos_Estabelecimento;
    return d;
}

Descricao_Lista Descricao_Apuracao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmApuracaoIPI");
    d.tag = QStringLiteral("IPI02");
    d.grade = QStringLiteral("TDBGApuracao_IPI");
    d.ficha = 20;
    // The ledger rows have no key of their own.
    d.chave = QStringLiteral("rowid");
    d.numero = QString();
    d.modo = &VarPublica::Modo_Lista_IPI_Saldo;
    d.limite = 9999;
    d.pai = QStringLiteral("In_Seq_Estabelecimento");
    // Read at each call, so the parent key follows the current establishment, unlike the month
    // filter set in Campos_Apuracao.
    d.valorPai = [] { return QVariant(Estabelecimento_Corrente.In_Seq_Estabelecimento); };
    d.campos = Campos_Apuracao();
    // The first column shows the current establishment's CNPJ on every row.
    d.colunas = {{QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("CNPJ  Estabelecimento")},
                 {Mes, QStringLiteral("Mês")},
                 {Periodo, QStringLiteral("Período")},
                 {Anterior, QStringLiteral("Saldo Credor Período Anterior")},
                 {Debitos, QStringLiteral("Débito")},
                 {Creditos, QStringLiteral("Crédito")},
                 {Saldo, QStringLiteral("Saldo Apurado")},
                 {Credor_Devedor, QStringLiteral("Credor/ Devedor")}};
    d.grupoInclusao = 15;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 1;
    d.grupoGrade = 15;
    d.bloqueados = [] { return QStringList{Saldo, Credor_Devedor}; };
    d.inicial = [](Registro &r) {
        // A new row starts at the first month of activity: a period beginning on "0103" gives
        // "03".
        r.insert(Mes, Estabelecimento_Corrente.Da_Periodo_Inicial.trimmed().right(2));
        r.insert(Periodo, Mensal);
        // Movement starts as yes with every amount at zero, a state check 200010 refuses: the user
        // has to enter a debit or a credit, or answer that there was no movement.
        r.insert(Movimento, QStringLiteral("1"));
        for (const QString &c : {Anterior, Debitos, Creditos, Saldo})
            r.insert(c, QStringLiteral("0"));
        r.insert(Credor_Devedor, QStringLiteral("0"));
    };
    d.ajusta = &Ajusta_Apuracao;
    d.criticas = &Criticas_Apuracao;
    return d;
}

}
