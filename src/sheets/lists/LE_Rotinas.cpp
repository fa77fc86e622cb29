/*
 * Builds the description that tells the generic list how to load, show, check and save the
 * companies of sheet 34. The fields, grid columns and rules are plain data, while the lambdas are
 * hooks that Lista_Registros calls at fixed moments. On confirmation ajusta runs first, then
 * criticas, then completa just before the SQL is built, and aposGravar inside the still open
 * transaction. The description keeps no row itself, but it points at two VarPublica globals, the
 * mode and the current company, which must outlive the list.
 */
#include "LE_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Valor.h"

namespace LE_Rotinas {

using namespace Regras_Listas;

namespace {

// Fields, grid columns, checks and hooks share these column names as keys of the record, so a name
// spelled differently in one place would read as an empty value there.
const QString Nome = QStringLiteral("No_Empresa"), Tipo = QStringLiteral("In_Tipo_Empresa"),
              Pais = QStringLiteral("Co_Pais"), Lider = QStringLiteral("In_Empresa_Lider"),
              Participacao = QStringLiteral("Va_Participacao"), Ativo = QStringLiteral("Va_Ativo_Total"),
              Patrimonio = QStringLiteral("Va_Patrimonio_Liquido"), Lucros = QStringLiteral("Va_Lucros_Disponibilizados"),
              IR = QStringLiteral("Va_IR_Fonte");

// Only branches and branch offices answer whether they lead their country.
bool Filial_Ou_Sucursal(const Registro &r)
{
    // The code is compared as text, so a blank type or any code but 1 and 2 counts as a company
    // without a leader answer.
    const QString tipo = Campo(r, Tipo);
    return tipo == u"1" || tipo == u"2";
}

// The comparison is strict: a participation of exactly 100 passes and 100,01 is refused.
bool Acima_De_Cem(const QString &numero)
{
    return ::Valor::leLeniente(numero) > ::Valor::deInteiro(100);
}

// The mask is more than display: before the checks, No_Padrao rounds the typed amount to it. The
// view is copied into a string the field owns.
Campo_Lista Numero(const QString &nome, const QString &coluna, const QString &legenda,
                   QStringView mascara = Mascara::Padrao_Valor)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = mascara.toString();
    return c;
}

}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmLE_LucroExterior");
    d.tag = QStringLiteral("LE01");
    d.grade = QStringLiteral("TDBGLE_Lucros_Exterior");
    d.ficha = 34;
    d.chave = QStringLiteral("In_Seq_Empresa");
    // With no number column, inserts write no row number and Renumera has nothing to do in grid
    // mode.
    d.numero.clear();
    d.modo = &VarPublica::Modo_Lista_LE;
    // Pode_Incluir compares strictly: with 49 companies one more may be added, with 50 none.
    d.limite = 50;
    // Carrega_Lista appends the key to this order, so companies equal in name, type and country
    // still come in a fixed sequence.
    d.ordem = {Nome, Tipo, QStringLiteral("No_Pais")};

    Campo_Lista nome{QStringLiteral("TDBTNomeEmpresa"), Nome, QStringLiteral("Nome da Empresa"), Campo_Lista::Texto};
    nome.largura = 150;
    // Brazil is no country abroad: the plain country list leaves it out.
    Campo_Lista pais = Campo_Escolha(QStringLiteral("cmbPais"), Pais, QStringLiteral("País"),
                                     QStringLiteral("CB_PAIS"), QStringLiteral("No_Pais"), Pais);
    Campo_Lista lider = Campo_Escolha(QStringLiteral("cmbEmpresaLider"), Lider, QStringLiteral("Empresa Líder"),
                                      QStringLiteral("CB_SIM_NAO"), QStringLiteral("No_SimNao"), QStringLiteral("Co_SimNao"));
    lider.grupo = QStringLiteral("CPO2");
    Campo_Lista participacao = Numero(QStringLiteral("tdbNVa_Participacao"), Participacao, QStringLiteral("Participação %"),
                                      Mascara::Padrao_Percentual_Simples);
    // Same test and code as the 340070 entry in criticas; a change to the limit has to reach both.
    participacao.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (!Acima_De_Cem(valor))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("340070"), Participacao, std::nullopt};
    };
    Campo_Lista patrimonio = Numero(QStringLiteral("TDBNVa_Patrimonio_Liquido"), Patrimonio, QStringLiteral("Patrimônio Líquido"));
    patrimonio.sinalMenos = true;
    d.campos = {nome,
                Campo_Escolha(QStringLiteral("cmbClassifiscal"), Tipo, QStringLiteral("Tipo de Empresa"),
                              QStringLiteral("CB_CLASSIFICACAO_FISCAL"), QStringLiteral("No_Classificacao_Fiscal"),
                              QStringLiteral("Co_Classificacao_Fiscal")),
                pais,
                lider,
                participacao,
                Numero(QStringLiteral("TDBNVa_Ativo_Total"), Ativo, QStringLiteral("Ativo Total")),
                patrimonio,
                Numero(QStringLiteral("TDBNVa_Lucros_Disponibilizados"), Lucros, QStringLiteral("Lucros Disponibilizados")),
                Numero(QStringLiteral("TDBNVa_IR_Fonte"), IR, QStringLiteral("Imposto de Renda Retido na Fonte"))};

    // These columns open the SELECT in this order, and one the table lacks stops the whole list
    // from loading. The type and country names are filled by completa, and the last column has no
    // field in campos.
    d.colunas = {{Nome, QStringLiteral("Nome da Empresa")},
                 {QStringLiteral("No_Tipo_Empresa"), QStringLiteral("Tipo de Empresa")},
                 {QStringLiteral("No_Pais"), QStringLiteral("País")},
                 {Lider, QStringLiteral("Empresa Líder")},
                 {Participacao, QStringLiteral("Participação %")},
                 {Ativo, QStringLiteral("Ativo Total")},
                 {Patrimonio, QStringLiteral("Patrimônio Líquido")},
                 {Lucros, QStringLiteral("Lucros Disponibilizados")},
                 {IR, QStringLiteral("Imposto de Renda Retido na Fonte")},
                 {QStringLiteral("Va_Lucro_Liquido_Per_Base"), QStringLiteral("   Resultado do Período de Apuração (Ficha 35)")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 2;
    d.grupoGrade = 15;
    d.corrente = &VarPublica::Seq_Empresa_Corrente;
    // A new company starts with zeros instead of blanks, so a participation left untouched meets
    // check 340050.
    d.inicial = [](Registro &r) {
        for (const QString &c : {Participacao, Ativo, Patrimonio, Lucros, IR})
            r.insert(c, QStringLiteral("0"));
    };
    // Changing a leading branch from type 1 to type 3 empties its leader answer and returns that
    // column as the one to lock. Confirma runs this again before the checks, so a stale answer
    // cannot reach them.
    d.ajusta = [](Registro &r, const QString &, const Lista_Registros &) {
        if (Filial_Ou_Sucursal(r))
            return QStringList();
        r.insert(Lider, QString());
        return QStringList{Lider};
    };

    // Order matters, as Valida_Registro stops at the first refusal: an empty name reports 340020
    // and never reaches the length check 340025. The entry 340060 holds for every record, so it
    // stays last, after the real refusals.
    d.criticas = [](const Lista_Registros &lista) {
        // The checks keep this pointer, so they must not outlive the list that asked for them.
        const Lista_Registros *l = &lista;
        return QList<Critica_Lista>{
            {QStringLiteral("340020"), Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
            {QStringLiteral("340025"), Nome, [](const Registro &r) { return Campo(r, Nome).size() < 4; }},
            {QStringLiteral("340030"), Tipo, [](const Registro &r) { return Codigo_Ausente(Campo(r, Tipo)); }},
            {QStringLiteral("340040"), Pais, [](const Registro &r) { return Campo(r, Pais).isEmpty(); }},
            {QStringLiteral("340045"), Lider,
             [](const Registro &r) { return Filial_Ou_Sucursal(r) && Codigo_Ausente(Campo(r, Lider)); }},
            // Any other leader of the country refuses a second one.
            {QStringLiteral("340047"), Pais,
             [l](const Registro &r) {
                 // The query runs last, only for a branch that claims to lead. It leaves out the
                 // row being edited, so saving the present leader again does not clash with
                 // itself.
                 return Filial_Ou_Sucursal(r) && Campo(r, Lider) == u"1"
                        && l->Existe_Duplicado({{Pais, Campo(r, Pais)}, {Lider, QStringLiteral("1")}});
             }},
            {QStringLiteral("340050"), Participacao, [](const Registro &r) { return Zero(Campo(r, Participacao)); }},
            {QStringLiteral("340070"), Participacao, [](const Registro &r) { return Acima_De_Cem(Campo(r, Participacao)); }},
            {QStringLiteral("340060"), QString(), [](const Registro &) { return true; }, {}, false, true},
        };
    };
    // The row keeps the names its lists showed; only branches keep a leader answer.
    d.completa = [](Registro &r, const Lista_Registros &) {
        // Both names are looked up from the codes being saved, replacing whatever text the form
        // passed, so code and name agree in the grid and in the order by country.
        r.insert(QStringLiteral("No_Pais"), RetornaDados::Obtem_Nome_Pais(Campo(r, Pais)).trimmed());
        r.insert(QStringLiteral("No_Tipo_Empresa"),
                 RetornaDados::Obtem_Descricao(QStringLiteral("CB_CLASSIFICACAO_FISCAL"), QStringLiteral("Co_Classificacao_Fiscal"),
                                               Campo(r, Tipo), QStringLiteral("No_Classificacao_Fiscal"))
                     .trimmed());
        if (!Filial_Ou_Sucursal(r))
            r.insert(Lider, QString());
    };
    // A new company starts its result sheet with one row of its own.
    d.aposGravar = [](const Registro &, int seq, const Lista_Registros &lista) {
        // The mode is still the editing one here, since Confirma returns it to GRID only after the
        // save. An alteration adds no row; a failed insert returns false, which rolls back the new
        // company too.
        return lista.Modo() == u"ALTERAR" || Banco::Insere_Resultado_Lucro_Exterior(seq);
    };
    return d;
}

}
