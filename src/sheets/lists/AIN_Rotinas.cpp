/*
 * Builds the description by which the list of incentivised activities is shown, edited, ordered
 * and checked. The project choice depends on the chosen benefit through Projetos_Do_Beneficio, and
 * both validity dates are fields made by one helper. Completing a row derives reversed copies of
 * its dates, which the list's order relies on. The checks are predicates over a row, each true
 * when the row breaks its rule.
 */
#include "AIN_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"
#include "foundation/VarPublica.h"

#include <QHash>

namespace AIN_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Beneficio = QStringLiteral("Co_Beneficio_Fiscal"), Projeto = QStringLiteral("Co_Projeto"),
              Ato = QStringLiteral("No_Natureza_Ato"), Inicio = QStringLiteral("Da_Inicio_Vigencia"),
              Fim = QStringLiteral("Da_Fim_Vigencia");

// ddmmyyyy as yyyymmdd, so that the list orders by date.
QString Invertida(const QString &data)
{
    // The pieces are cut by position: "31122009" gives "2009" + "12" + "31", that is "20091231",
    // whose text order is also its date order. An empty date stays empty.
    const QString d = data.trimmed();
    return d.isEmpty() ? QString() : d.mid(4, 4) + d.mid(2, 2) + d.left(2);
}

Campo_Lista Vigencia(int indice, const QString &coluna, const QString &legenda, const QString &codigo)
{
    // The index becomes part of the control's name, so the two dates must be given different ones.
    Campo_Lista c{QStringLiteral("TDBMVigencia%1").arg(indice), coluna, legenda, Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99\\/99\\/9999");
    // The field is given the same message code as the list's check for a malformed date, 280200
    // for the start and 280210 for the end; change both places together.
    c.aoSair = Sai_Data(codigo, coluna);
    return c;
}

}

QStringList Projetos_Do_Beneficio(const QString &beneficio)
{
    // Each known benefit admits project "8", and "9" admits nothing else. A benefit added to the
    // table without an entry here would be treated as unknown.
    static const QHash<QString, QStringList> projetos{
        {QStringLiteral("1"), {"1", "2", "3", "4", "6", "8"}}, {QStringLiteral("2"), {"7", "8"}},
        {QStringLiteral("3"), {"1", "2", "3", "4", "8"}},      {QStringLiteral("4"), {"1", "8"}},
        {QStringLiteral("5"), {"1", "3", "8"}},                {QStringLiteral("6"), {"3", "8"}},
        {QStringLiteral("7"), {"1", "2", "3", "4", "8"}},      {QStringLiteral("8"), {"5", "8"}},
        {QStringLiteral("9"), {"8"}}};
    // The code is trimmed before the lookup, so " 2 " finds the entry of "2". An empty benefit
    // gets the same answer as an unknown one.
    return projetos.value(beneficio.trimmed(), {QStringLiteral("0")});
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmAtividadesIncentivadas");
    d.tag = QStringLiteral("AIN01");
    d.grade = QStringLiteral("TDBGAtividade_Incentivada");
    d.ficha = 28;
    d.modo = &VarPublica::Modo_Lista_AIN;
    d.limite = 999;
    // The two reversed dates are no fields on the screen; they exist only because the completion
    // step below fills them in. Ordering by the plain dates would sort by day first.
    d.ordem = {Beneficio, QStringLiteral("Da_Inicio_Vigencia_Inv"), QStringLiteral("Da_Fim_Vigencia_Inv")};

    Campo_Lista beneficio{QStringLiteral("cmbBeneficioFiscal"), Beneficio, QStringLiteral("Benefício Fiscal"),
                          Campo_Lista::Escolha};
    beneficio.tabela = QStringLiteral("CB_BENEFICIO_FISCAL");
    beneficio.exibida = QStringLiteral("No_Beneficio_Fiscal");
    beneficio.armazenada = Beneficio;
    Campo_Lista projeto{QStringLiteral("cmbProjeto"), Projeto, QStringLiteral("Projeto"), Campo_Lista::Escolha};
    projeto.tabela = QStringLiteral("CB_PROJETO");
    projeto.exibida = QStringLiteral("No_Projeto");
    projeto.armazenada = Projeto;
    // These two lines belong together: one names the column the choice depends on, the other gives
    // the function that turns a benefit into its permitted project codes.
    projeto.dependeDe = Beneficio;
    projeto.codigosPermitidos = Projetos_Do_Beneficio;
    Campo_Lista ato{QStringLiteral("TDBTAtoConcessorio"), Ato, QStringLiteral("Ato Concessório - Natureza e Número"),
                    Campo_Lista::Texto};
    ato.largura = 100;
    d.campos = {beneficio, projeto, ato,
                Vigencia(0, Inicio, QStringLiteral("Início da Vigência"), QStringLiteral("280200")),
                Vigencia(1, Fim, QStringLiteral("Fim da Vigência"), QStringLiteral("280210"))};

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Beneficio, QStringLiteral("Benefício Fiscal")},
                 {Projeto, QStringLiteral("Projeto")},
                 {Ato, QStringLiteral("Ato Concessório - Natureza e Número")},
                 {Inicio, QStringLiteral("Início da Vigência")},
                 {Fim, QStringLiteral("Fim da Vigência")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 2;
    d.grupoGrade = 15;
    // The sort keys are derived from the dates here and nowhere else in this namespace, so they
    // should not be set by hand.
    d.completa = [](Registro &r, const Lista_Registros &) {
        r.insert(QStringLiteral("Da_Inicio_Vigencia_Inv"), Invertida(r.value(Inicio)));
        r.insert(QStringLiteral("Da_Fim_Vigencia_Inv"), Invertida(r.value(Fim)));
    };

    // Only benefit "9" may go without dates; a validity must meet the period.
    d.criticas = [](const Lista_Registros &) {
        // The three helpers split a date into separate cases: present and complete, missing, and
        // present but malformed. A malformed start therefore meets 280200 but neither 280205 nor
        // 280220, which compare complete dates only.
        auto comData = [](const QString &coluna) {
            return [coluna](const Registro &r) { return !Campo(r, coluna).isEmpty() && Data_Completa(Campo(r, coluna)); };
        };
        auto semData = [](const QString &coluna) {
            return [coluna](const Registro &r) { return Campo(r, Beneficio) != u"9" && Campo(r, coluna).isEmpty(); };
        };
        auto dataInvalida = [](const QString &coluna) {
            return [coluna](const Registro &r) { return !Campo(r, coluna).isEmpty() && !Data_Completa(Campo(r, coluna)); };
        };
        // Captured by value below, since the returned checks are used after this function has
        // ended. For a period covering 2009, a validity from 2008 to 2010 passes; a start in 2010
        // meets 280205 and an end in 2008 meets 280215.
        const auto inicioValido = comData(Inicio), fimValido = comData(Fim);
        return QList<Critica_Lista>{
            {QStringLiteral("280150"), Beneficio, [](const Registro &r) { return Codigo_Ausente(Campo(r, Beneficio)); }},
            {QStringLiteral("280160"), Projeto, [](const Registro &r) { return Codigo_Ausente(Campo(r, Projeto)); }},
            {QStringLiteral("280170"), Ato, [](const Registro &r) { return Campo(r, Ato).isEmpty(); }},
            {QStringLiteral("280180"), Inicio, semData(Inicio)},
            {QStringLiteral("280190"), Fim, semData(Fim)},
            {QStringLiteral("280200"), Inicio, dataInvalida(Inicio)},
            {QStringLiteral("280205"), Inicio,
             [inicioValido](const Registro &r) { return inicioValido(r) && Posterior(Campo(r, Inicio), Fim_Periodo()); }},
            {QStringLiteral("280210"), Fim, dataInvalida(Fim)},
            {QStringLiteral("280215"), Fim,
             [fimValido](const Registro &r) { return fimValido(r) && Posterior(Inicio_Periodo(), Campo(r, Fim)); }},
            {QStringLiteral("280220"), Fim,
             [inicioValido, fimValido](const Registro &r) {
                 // Both dates must be complete before they are compared. A validity of a single
                 // day, with equal start and end, is meant to be told apart from a start after the
                 // end.
                 return inicioValido(r) && fimValido(r) && Posterior(Campo(r, Inicio), Campo(r, Fim));
             }},
        };
    };
    return d;
}

}
