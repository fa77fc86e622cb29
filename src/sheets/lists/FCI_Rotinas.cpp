/*
 * Builds the description that the list engine runs for the fund and club rows: fields, grid
 * columns and the checks of a confirmed row. CNPJ and dates are tested twice under the same
 * message codes, on leaving the field and on confirmation; counts and equity are tested on
 * confirmation alone. The declaration's situation and the public year variables are read each time
 * the checks are built, and they decide which limit applies to the opening date and which year a
 * message names.
 */
#include "FCI_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace FCI_Rotinas {

using namespace Regras_Listas;

namespace {

// These texts are the keys of the row and the names of the table's columns at once, so the uneven
// prefixes (Da_Abertura, Data_Encerramento) have to stay as they are.
const QString CNPJ = QStringLiteral("Nu_CNPJ_Fundo"), Quotistas = QStringLiteral("Nu_Quotista"),
              Quotas = QStringLiteral("Nu_Quotas"), Patrimonio = QStringLiteral("Va_Patrimonio"),
              Abertura = QStringLiteral("Da_Abertura"), Encerramento = QStringLiteral("Data_Encerramento");

bool Situacao_Normal()
{
    // Only "0" is normal; another code, or an empty one, is handled as a special situation.
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0";
}

Campo_Lista Campo_Numero(const QString &nome, const QString &coluna, const QString &legenda, const QString &mascara)
{
    // The fields made here get no check on leaving, so a zero is noticed only when the row is
    // confirmed.
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = mascara;
    return c;
}

Campo_Lista Campo_Data(const QString &nome, const QString &coluna, const QString &legenda, const QString &codigo)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Padrao};
    // The doubled backslash is a single one in the text, which reads 99\/99\/9999: each slash is
    // escaped to stand as a literal character of the mask.
    c.mascara = QStringLiteral("99\\/99\\/9999");
    // The caller passes the code that the confirmation check of the same column uses, so a bad
    // date gives one message in both places. Keep the two in step.
    c.aoSair = Sai_Data(codigo, coluna);
    return c;
}

}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmFundosClubesInvestimento");
    d.tag = QStringLiteral("FCI01");
    d.grade = QStringLiteral("TDBGFundos_Clubes_Investimento");
    d.ficha = 63;
    d.modo = &VarPublica::Modo_Lista_FCI;
    // Replaces the default of 999 rows. The colour groups and states are not set for this list and
    // keep their defaults.
    d.limite = 9999;
    d.ordem = {CNPJ};

    Campo_Lista cnpj{QStringLiteral("tdbmNu_CNPJ"), CNPJ, QStringLiteral("CNPJ"), Campo_Lista::Padrao};
    cnpj.mascara = QStringLiteral("99.999.999/9999-99");
    cnpj.aoSair = Sai_CNPJ(QStringLiteral("630020"), CNPJ);
    d.campos = {cnpj,
                Campo_Numero(QStringLiteral("TDBNNu_Quotistas"), Quotistas, QStringLiteral("Quantidade de Quotistas"),
                             QStringLiteral("###,###,###,##0")),
                Campo_Numero(QStringLiteral("TDBNNu_Quotas"), Quotas, QStringLiteral("Quantidade de Quotas"),
                             QStringLiteral("###,###,###,##0")),
                Campo_Numero(QStringLiteral("TDBNVa_Patrimonio"), Patrimonio, QStringLiteral("Patrimônio"),
                             QStringLiteral("###,###,###,##0.00")),
                Campo_Data(QStringLiteral("TDBMDataAbertura"), Abertura, QStringLiteral("Data de Abertura"),
                           QStringLiteral("630070")),
                Campo_Data(QStringLiteral("TDBMDataEncerramento"), Encerramento, QStringLiteral("Data de Encerramento"),
                           QStringLiteral("630080"))};

    // No column brings a number pattern of its own, so the equity too is shown as the form Tag's
    // cell formats say.
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {CNPJ, QStringLiteral("CNPJ")},
                 {Quotistas, QStringLiteral("Quantidade de Quotistas")},
                 {Quotas, QStringLiteral("Quantidade de Quotas")},
                 {Patrimonio, QStringLiteral("Patrimônio")},
                 {Abertura, QStringLiteral("Data de Abertura")},
                 {Encerramento, QStringLiteral("Data de Encerramento")}};
    // The 0 is only a starting value: 630050 refuses the row until an equity is entered. The other
    // columns start with no entry in the row.
    d.inicial = [](Registro &r) { r.insert(Patrimonio, QStringLiteral("0")); };

    // The opening is compared with the period's end in a normal declaration
    // and with the event's date in a special situation.
    d.criticas = [](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        // Situation and year are taken once here, so all the checks of one confirmation agree on
        // them. The small functions below copy them, because they run after this one has returned.
        const bool normal = Situacao_Normal();
        const QString ano = VarPublica::Ano_Calendario;
        auto anoSeNormal = [normal, ano](const Registro &) -> std::optional<QString> {
            return normal ? std::optional<QString>(ano) : std::nullopt;
        };
        // The period ends in the exercise year in a special situation.
        const QString anoFim = normal ? ano : VarPublica::Ano_Exercicio;
        auto anoDoFim = [anoFim](const Registro &) -> std::optional<QString> { return anoFim; };
        // For CNPJ and opening date the test for a missing value comes before the test for a valid
        // one, so each gets its own message. The duplicate test compares the first eight digits,
        // so two branches of one company cannot both be listed.
        QList<Critica_Lista> criticas{
            {QStringLiteral("630010"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
            {QStringLiteral("630020"), CNPJ, [](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, CNPJ)); }},
            {QStringLiteral("630025"), CNPJ, [](const Registro &r) { return Raiz_Declarante(Campo(r, CNPJ)); }},
            {QStringLiteral("630028"), CNPJ,
             [l](const Registro &r) { return l->Existe_Duplicado({{QStringLiteral("left8:") + CNPJ, Campo(r, CNPJ)}}); }},
            {QStringLiteral("630030"), Quotistas, [](const Registro &r) { return Zero(Campo(r, Quotistas)); }},
            {QStringLiteral("630040"), Quotas, [](const Registro &r) { return Zero(Campo(r, Quotas)); }},
            {QStringLiteral("630050"), Patrimonio, [](const Registro &r) { return Zero(Campo(r, Patrimonio)); }},
            {QStringLiteral("630060"), Abertura, [](const Registro &r) { return Campo(r, Abertura).isEmpty(); }},
            {QStringLiteral("630070"), Abertura, [](const Registro &r) { return !Data_Completa(Campo(r, Abertura)); }},
            {QStringLiteral("630080"), Encerramento,
             [](const Registro &r) {
                 // The closing date is optional: empty passes, but one that has been started must
                 // be complete.
                 return !Campo(r, Encerramento).isEmpty() && !Data_Completa(Campo(r, Encerramento));
             }},
        };
        // Exactly one of the two opening checks joins the list, at the same place in the order,
        // after the dates are known to be complete.
        if (normal)
            criticas << Critica_Lista{QStringLiteral("630130"), Abertura,
                                      [](const Registro &r) { return Posterior(Campo(r, Abertura), Fim_Periodo()); },
                                      anoSeNormal};
        else
            criticas << Critica_Lista{QStringLiteral("630090"), Abertura, [](const Registro &r) {
                                          // Here the limit is the day of the event: with an event
                                          // on 30/06, an opening on 15/07 is refused even though
                                          // it may lie within the year.
                                          return Posterior(Campo(r, Abertura),
                                                           User_Types_Public::Declaracao_Corrente.Da_Evento);
                                      }};
        // The arguments are swapped against the next check, to catch a closing before the period
        // starts. For a period from 01/01/2009 to 31/12/2009, a closing on 31/12/2008 fails here,
        // one on 02/01/2010 fails 630110 and one on 15/06/2009 passes both. Unlike 630080, these
        // checks do not test for an empty closing first, so Posterior decides that case.
        criticas << Critica_Lista{QStringLiteral("630100"), Encerramento,
                                  [](const Registro &r) { return Posterior(Inicio_Periodo(), Campo(r, Encerramento)); }}
                 << Critica_Lista{QStringLiteral("630110"), Encerramento,
                                  [](const Registro &r) { return Posterior(Campo(r, Encerramento), Fim_Periodo()); },
                                  anoDoFim}
                 << Critica_Lista{QStringLiteral("630120"), Encerramento, [](const Registro &r) {
                                      // Compares the row's own two dates: opening 01/07/2009 with
                                      // closing 15/06/2009 is refused, though each lies within the
                                      // period.
                                      return Posterior(Campo(r, Abertura), Campo(r, Encerramento));
                                  }};
        return criticas;
    };
    return d;
}

}
