/*
 * Builds the description of the list of income tax, CSLL and social security contribution withheld
 * at source. What a row may and must hold depends on whether the payer is a public body and on the
 * revenue code: Receitas_Do_Orgao reads the codes offered for that kind of payer, and
 * Valores_Bloqueados tells which withheld values are locked. The checks follow the same code
 * lists, so a value demanded by a check is one that the locks leave open. A change to a list
 * therefore affects both.
 */
#include "DEM_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>

namespace DEM_Rotinas {

using namespace Regras_Listas;

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ"), Nome = QStringLiteral("No_Fonte_Pagadora"),
              Orgao = QStringLiteral("In_Orgao_Publico"), Receita = QStringLiteral("Co_Receita_IRRF"),
              Bruto = QStringLiteral("Va_Rendimento_Bruto"), IR = QStringLiteral("Va_IRRF"),
              CSLL = QStringLiteral("Va_CSLLRF"), ContPrev = QStringLiteral("Va_ContPrev");

// The revenue codes of each kind of withholding.
const QStringList Privado_IR{"0916", "0924", "1708", "3277", "3426", "5204", "5232", "5273", "5557", "5706",
                             "5928", "5936", "5944", "6800", "6813", "8045", "8468", "9385", "9999"};
// The three private lists share no code, so a private code opens one value at most: 5952 opens the
// CSLL and leaves the other two locked.
const QStringList Privado_CSLL{"5952", "5987", "9998"};
const QStringList Privado_ContPrev{"2631"};
// This list is made of the codes in Publico_CSLL plus Publico_ContPrev, and has to be kept in step
// with them.
const QStringList Publico_Sem_IR{"2640", "4085", "4397"};
const QStringList Publico_CSLL{"4085", "4397"};
const QString Publico_ContPrev = QStringLiteral("2640");

// An empty code is in no list.
bool Em(const QStringList &lista, const QString &codigo)
{
    return !codigo.isEmpty() && lista.contains(codigo);
}

bool Publico(const Registro &r)
{
    // Empty or non-numeric text converts to 0, so a row without an answer is neither public nor
    // private and meets none of the checks tied to one of them.
    return Campo(r, Orgao).toInt() == 1;
}

bool Privado(const Registro &r)
{
    return Campo(r, Orgao).toInt() == 2;
}

}

QStringList Valores_Bloqueados(const QString &orgaoPublico, const QString &receita)
{
    const QString codigo = receita.trimmed();
    QStringList bloqueados;
    switch (orgaoPublico.trimmed().toInt()) {
    // For a private payer each value is locked unless its own list has the code, so an empty or
    // unlisted code locks all three.
    case 2:
        if (!Em(Privado_IR, codigo))
            bloqueados << IR;
        if (!Em(Privado_CSLL, codigo))
            bloqueados << CSLL;
        if (!Em(Privado_ContPrev, codigo))
            bloqueados << ContPrev;
        break;
    // For a public payer the income tax is open unless the code is listed, and either the CSLL or
    // the contribution is locked, not both. Code 4085 leaves only the CSLL open, 2640 only the
    // contribution, and an unlisted code leaves the income tax and the CSLL open.
    case 1:
        if (Em(Publico_Sem_IR, codigo))
            bloqueados << IR;
        if (codigo == Publico_ContPrev)
            bloqueados << CSLL;
        else
            bloqueados << ContPrev;
        break;
    // Until the payer's kind is known, no withheld value can be entered.
    default:
        bloqueados << IR << CSLL << ContPrev;
    }
    return bloqueados;
}

QStringList Receitas_Do_Orgao(const QString &orgaoPublico)
{
    QSqlQuery q(Banco::db());
    // Rows marked 3 are offered for either kind of payer, next to those marked with the kind
    // itself.
    q.prepare(QStringLiteral("SELECT Co_Receita FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                             "WHERE In_Orgao_Publico = 3 OR In_Orgao_Publico = ? ORDER BY Co_Receita"));
    q.addBindValue(orgaoPublico.trimmed().toInt());
    QStringList codigos;
    // A failing query raises instead of returning an empty list, which would look like a payer
    // with no codes.
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    while (q.next())
        codigos << q.value(0).toString().trimmed();
    return codigos;
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmDemIRCSLLRetFonte");
    d.tag = QStringLiteral("DEM01");
    d.grade = QStringLiteral("TDBG_PJ_IR_FONTE");
    d.ficha = 57;
    d.modo = &VarPublica::Modo_Lista_DEM;
    d.limite = 9999;
    d.ordem = {Orgao, CNPJ, Receita};

    Campo_Lista orgao{QStringLiteral("cmbOrgaoPublico"), Orgao, QStringLiteral("Órgão Público"), Campo_Lista::Escolha};
    orgao.tabela = QStringLiteral("CB_SIM_NAO");
    orgao.exibida = QStringLiteral("No_SimNao");
    orgao.armazenada = QStringLiteral("Co_SimNao");
    Campo_Lista receita{QStringLiteral("cmbCodReceita"), Receita, QStringLiteral("Código Receita"), Campo_Lista::Escolha};
    receita.tabela = QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE");
    receita.exibida = QStringLiteral("No_Receita");
    receita.armazenada = QStringLiteral("Co_Receita");
    // The codes on offer follow the public body answer: that column's value is what
    // Receitas_Do_Orgao receives.
    receita.dependeDe = Orgao;
    receita.codigosPermitidos = Receitas_Do_Orgao;
    Campo_Lista nome{QStringLiteral("TDBTNo_PJ"), Nome, QStringLiteral("Nome Empresarial"), Campo_Lista::Texto};
    nome.largura = 150;
    d.campos = {Campo_CNPJ(QStringLiteral("TDBMNu_CNPJ"), CNPJ, QStringLiteral("CNPJ Fonte Pagadora"),
                           QStringLiteral("570020")),
                orgao,
                receita,
                nome,
                Campo_Valor(QStringLiteral("TDBNVa_Rendimento_Bruto"), Bruto, QStringLiteral("Rendimento Bruto / Receita")),
                Campo_Valor(QStringLiteral("TDBNVa_IRRF"), IR, QStringLiteral("IR Retido na Fonte")),
                Campo_Valor(QStringLiteral("TDBNVa_CSLLRF"), CSLL, QStringLiteral("CSLL Retida na Fonte")),
                Campo_Valor(QStringLiteral("TDBNVa_ContPrev"), ContPrev,
                            QStringLiteral("Contribuição Previdenciária Retida na Fonte"))};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {CNPJ, QStringLiteral("CNPJ Fonte Pagadora")},
                 {Nome, QStringLiteral("Nome Empresarial")},
                 {Orgao, QStringLiteral("Órgão Público")},
                 {Receita, QStringLiteral("Código Receita")},
                 {Bruto, QStringLiteral("Rendimento Bruto / Receita")},
                 {IR, QStringLiteral("IR Retido na Fonte")},
                 {CSLL, QStringLiteral("CSLL Retida na Fonte")},
                 {ContPrev, QStringLiteral("Contribuição Previdenciária Retida na Fonte")}};
    d.limites = {IR, CSLL, ContPrev};
    d.totais = {IR, CSLL, ContPrev};
    d.rotuloTotal = Bruto;
    // A new row starts as a private payer without a code, so all three withheld values are locked
    // until a code is chosen.
    d.inicial = [](Registro &r) {
        r.insert(Orgao, QStringLiteral("2"));
        for (const QString &c : {Bruto, IR, CSLL, ContPrev})
            r.insert(c, QStringLiteral("0"));
    };
    // The locks are worked out from the row's present answers, and nothing about them is stored in
    // the row.
    d.travados = [](const Registro &r) { return Valores_Bloqueados(Campo(r, Orgao), Campo(r, Receita)); };

    d.criticas = [](const Lista_Registros &lista) {
        // Used by the duplicate check after this function has returned, so the list must outlive
        // the checks.
        const Lista_Registros *l = &lista;
        auto codigo = [](const Registro &r) { return Campo(r, Receita); };
        // The name needs at least four characters: "ABC" meets 570040, and an empty name meets
        // both 570030 and 570040. A name made of digits alone meets 570050.
        return QList<Critica_Lista>{
            {QStringLiteral("570010"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
            {QStringLiteral("570020"), CNPJ, [](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, CNPJ)); }},
            {QStringLiteral("570030"), Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
            {QStringLiteral("570040"), Nome, [](const Registro &r) { return Campo(r, Nome).size() <= 3; }},
            {QStringLiteral("570050"), Nome,
             [](const Registro &r) { return Criticas::Classifica_Caracteres(Campo(r, Nome)) == Criticas::SoDigitos; }},
            {QStringLiteral("570060"), Receita, [codigo](const Registro &r) { return Codigo_Ausente(codigo(r)); }},
            {QStringLiteral("570070"), CNPJ,
             [l, codigo](const Registro &r) {
                 // Only the CNPJ and the revenue code are compared; the same payer may appear
                 // again under another code, but not with the same code and a different public
                 // body answer.
                 return l->Existe_Duplicado({{CNPJ, Campo(r, CNPJ)}, {Receita, codigo(r)}});
             }},
            // A public payer.
            {QStringLiteral("570080"), CNPJ,
             [](const Registro &r) { return Publico(r) && Raiz_Declarante(Campo(r, CNPJ)); }},
            {QStringLiteral("570090"), Bruto,
             [](const Registro &r) { return (Publico(r) || Privado(r)) && Zero(Campo(r, Bruto)); }},
            {QStringLiteral("570120"), CSLL,
             [codigo](const Registro &r) {
                 // For these codes the income tax is locked, so the CSLL is the value that must be
                 // filled in.
                 return Publico(r) && Em(Publico_CSLL, codigo(r)) && Zero(Campo(r, CSLL));
             }},
            {QStringLiteral("570100"), IR,
             [codigo](const Registro &r) {
                 // For the remaining public codes either value is enough: an income tax of 0 with
                 // a CSLL of 50 passes, and only zero in both fails. An empty code falls in this
                 // group too.
                 return Publico(r) && !Em(Publico_CSLL, codigo(r)) && codigo(r) != Publico_ContPrev
                        && Zero(Campo(r, IR)) && Zero(Campo(r, CSLL));
             }},
            {QStringLiteral("570105"), ContPrev,
             [codigo](const Registro &r) {
                 // Code 2640 leaves only the contribution open, so that is the value required.
                 return Publico(r) && codigo(r) == Publico_ContPrev && Zero(Campo(r, ContPrev));
             }},
            // A private payer.
            {QStringLiteral("570110"), IR,
             [codigo](const Registro &r) { return Privado(r) && Em(Privado_IR, codigo(r)) && Zero(Campo(r, IR)); }},
            {QStringLiteral("570120"), CSLL,
             [codigo](const Registro &r) {
                 // Shares its message code with the public check above; a row is public or
                 // private, not both, so it can meet only one of the two.
                 return Privado(r) && Em(Privado_CSLL, codigo(r)) && Zero(Campo(r, CSLL));
             }},
            {QStringLiteral("570105"), ContPrev,
             [codigo](const Registro &r) {
                 // Completes the private rules: each listed code requires exactly the value that
                 // Valores_Bloqueados leaves open for it.
                 return Privado(r) && Em(Privado_ContPrev, codigo(r)) && Zero(Campo(r, ContPrev));
             }},
        };
    };
    return d;
}

}
