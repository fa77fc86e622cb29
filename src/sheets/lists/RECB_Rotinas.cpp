/*
 * Computes the company's gross revenue from lines stored in other sheets, and describes the list
 * of its establishments' revenue. The total chooses its sheets by qualification and form of
 * taxation, then checks the declaration's range; Instala_Rotinas publishes it through two hooks,
 * one dropping the out-of-range flag and one passing it on. The list's description joins fields,
 * checks, starting values and totals. Its activity tree reads one shared table, bound on first
 * use, while Existe_Atividade asks the database directly, both on leaving the field and when a row
 * is checked.
 */
#include "RECB_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "declaration/Dados_Cadastrais.h"
#include "platform/RecordSourceModel.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/LimLegal_Somas.h"

#include <memory>

namespace RECB_Rotinas {

namespace {

const QString E8 = QStringLiteral("Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+Linha_08");
const QString E9 = E8 + QStringLiteral("+Linha_09");
const QString E26 = E9 + QStringLiteral("+Linha_10+Linha_26");

// The sum of an expression over every stored row of the open declaration in
// the data table of a sheet number.
Valor S(int ficha, const QString &expressao)
{
    return LimLegal::Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], expressao);
}

// The revenue of the result sheet: its lines 01 to 09 less its line 10.
Valor Receita_06()
{
    return S(6, E9) - S(6, QStringLiteral("Linha_10"));
}

Valor Total_Por_Qualificacao(const QString &qualificacao, const QString &forma)
{
    if (qualificacao == u"1") {
        if (forma == u"1")
            return Receita_06();
        if (forma == u"2")
            return S(14, E8);
        if (forma == u"3")
            return S(15, E26);
        if (forma == u"4")
            return Receita_06() + S(15, E26);
        if (forma == u"5")
            return S(14, E8) + S(15, E26);
        if (forma == u"8")
            return S(14, E8) + Receita_06();
        if (forma == u"9")
            return S(14, E8) + S(15, E26) + Receita_06();
        return Valor();
    }
    // The financial system's companies take line 33 of the result sheet; the
    // insurers and pension entities line 33 of sheet 04's table. Neither has
    // a revenue under forms 2, 5, 8 and 9.
    const int fichaLinha33 = qualificacao == u"2" ? 6 : qualificacao == u"3" ? 4 : 0;
    // A qualification other than "1", "2" and "3" ends here, before the form is read, so even form
    // "3", which needs only sheet 15, gives it zero.
    if (fichaLinha33 == 0)
        return Valor();
    if (forma == u"1")
        return S(fichaLinha33, QStringLiteral("Linha_33"));
    if (forma == u"3")
        return S(15, E26);
    if (forma == u"4")
        return S(fichaLinha33, QStringLiteral("Linha_33")) + S(15, E26);
    return Valor();
}

}

// The flag is only raised here, never lowered, so a caller that reuses a variable must clear it
// first. It is also the one way to tell a total out of range from a true zero.
Valor Calcula_Receita_Bruta_Total(bool &foraDaFaixa)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    try {
        // Form "7" with entity type "06" has no branch in Total_Por_Qualificacao and also skips
        // the replacement by sheet 39, so its total stays zero. A blank entity type under form "7"
        // does take sheet 39.
        Valor total = Total_Por_Qualificacao(d.In_Qualificacao_PJ.trimmed(), forma);
        // Immune and exempt entities declare their revenue in sheet 39, but
        // for the entity type "06".
        if (forma == u"6" || (forma == u"7" && d.In_Tipo_Entidade_Imunes_Isentas.trimmed() != u"06"))
            total = S(39, QStringLiteral("Linha_02"));
        if (total.naFaixaDeclaracao())
            return total;
    } catch (const FalhaCalculo &) {
        // A sum beyond what an amount holds is far beyond the range too.
    }
    // Reached by a total outside the range and by a FalhaCalculo alike, so the caller sees one
    // outcome for both.
    foraDaFaixa = true;
    return Valor();
}

// Must run before the checks use the F_VerificarPendencia hook: until then that std::function is
// empty, and calling it throws std::bad_function_call.
void Instala_Rotinas()
{
    // The flag is local and dropped, so whoever uses this hook gets a plain zero for a total out
    // of range.
    Config_Fichas::Calcula_Receita_Bruta_Total = [] {
        bool foraDaFaixa = false;
        return Calcula_Receita_Bruta_Total(foraDaFaixa);
    };
    F_VerificarPendencia::Calcula_Receita_Bruta_Total = [](bool &foraDaFaixa) {
        return Calcula_Receita_Bruta_Total(foraDaFaixa);
    };
}

}

// ---------------------------------------------------------------- the list of sheet 54

namespace RECB_Rotinas {

namespace {

using Regras_Listas::Campo;

const QString CNPJ = QStringLiteral("Nu_CNPJ_Estabelecimento"), Receita = QStringLiteral("Va_Receita_Bruta"),
              CNAE = QStringLiteral("Co_CNAE");

// The activity table in the tree's order, bound once for the list that asks
// for it first.
struct Atividades
{
    RecordSourceModel tabela;
    bool vinculada = false;

    // The mark is set after the binding, so a binding that throws is tried again at the next call.
    // The reference returned is good only while this object lives.
    const RecordSourceModel &Tabela()
    {
        if (!vinculada) {
            Dados_Cadastrais::Vincula_Atividade_Economica(tabela);
            vinculada = true;
        }
        return tabela;
    }
};

// The lambdas hold the shared pointer by value, which keeps the table alive after Descricao has
// returned. The table is read when the nodes or a name are asked for, not while the tree is being
// described.
Arvore_Codigos Arvore_Atividades(const std::shared_ptr<Atividades> &atividades)
{
    Arvore_Codigos a;
    a.botao = QStringLiteral("cmdAtEcon");
    a.arvore = QStringLiteral("trvAtEcon");
    a.rotulo = QStringLiteral("lblAtEcon");
    a.dica = QStringLiteral("Seleção da Atividade Econômica");
    a.nos = [atividades] {
        QList<No_Codigo> nos;
        for (const Dados_Cadastrais::No_Arvore &no : Dados_Cadastrais::Monta_Nos_Atividade(atividades->Tabela()))
            nos << No_Codigo{no.chave, no.pai, no.texto};
        return nos;
    };
    a.escolhe = &Dados_Cadastrais::E_Atividade;
    a.codigo = [](const QString &texto) { return Dados_Cadastrais::Codigo_Atividade_No(texto).codigo; };
    a.nome = [atividades](const QString &codigo) {
        const auto achada = Dados_Cadastrais::Busca_Atividade_Economica(atividades->Tabela(), codigo);
        return achada ? Dados_Cadastrais::Rotulo_Atividade(achada->descricao) : QString();
    };
    // The label shows the description's first characters, with nothing after.
    a.largura = Dados_Cadastrais::Largura_Rotulo_Atividade;
    return a;
}

QList<Campo_Lista> Campos(const std::shared_ptr<Atividades> &atividades)
{
    // The field holds just the six digits after the root; the prefix supplies the rest of the
    // CNPJ. The prefix is worked out as the description is built, so the declaration must be open
    // by then, and a description kept for another declaration would show the former root.
    Campo_Lista cnpj{QStringLiteral("TDBMNu_CNPJ"), CNPJ, QStringLiteral("CNPJ do Estabelecimento"), Campo_Lista::Padrao};
    cnpj.mascara = QStringLiteral("9999\\-99");
    cnpj.prefixo = Regras_Listas::Raiz_Formatada();
    cnpj.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Regras_Listas::Estabelecimento_Valido(valor))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("540020"), CNPJ, std::nullopt};
    };
    Campo_Lista cnae{QStringLiteral("TDBMAtEcon"), CNAE, QStringLiteral("CNAE Preponderante do Estabelecimento"),
                     Campo_Lista::Padrao};
    // Seven digits, two, two, one and two, with the separators as literals; this is the length of
    // the heading code "0000000" that Existe_Atividade refuses.
    cnae.mascara = QStringLiteral("99.99\\-9\\/99");
    cnae.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Existe_Atividade(valor))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("020070"), CNAE, std::nullopt};
    };
    cnae.arvore = Arvore_Atividades(atividades);
    return {cnpj,
            Regras_Listas::Campo_Valor(QStringLiteral("TDBNReceita_Bruta"), Receita,
                                       QStringLiteral("Receita de Vendas de Bens e Serviços do Estabelecimento")),
            cnae};
}

// The duplicate check keeps a pointer to the list, so the list must outlive the checks returned.
// An empty CNPJ meets both 540010 and 540020, and an empty activity both 540030 and 020070; the
// message for the empty field stands first in each pair.
QList<Critica_Lista> Criticas(const Lista_Registros &lista)
{
    const Lista_Registros *l = &lista;
    Critica_Lista zero{QStringLiteral("540040"), Receita, [](const Registro &r) { return Regras_Listas::Zero(Campo(r, Receita)); }};
    // Zero revenue is the one check here marked as a warning.
    zero.aviso = true;
    return {
        {QStringLiteral("540010"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
        {QStringLiteral("540020"), CNPJ, [](const Registro &r) { return !Regras_Listas::Estabelecimento_Valido(Campo(r, CNPJ)); }},
        {QStringLiteral("540030"), CNAE, [](const Registro &r) { return Campo(r, CNAE).isEmpty(); }},
        {QStringLiteral("020070"), CNAE, [](const Registro &r) { return !Existe_Atividade(Campo(r, CNAE)); }},
        zero,
        // Any other row of the list with the same six digits, whatever its place.
        {QStringLiteral("540050"), CNPJ, [l](const Registro &r) { return l->Existe_Duplicado({{CNPJ, Campo(r, CNPJ)}}); }},
    };
}

}

// Blank and heading codes are turned away before the database is asked. What counts is that a row
// was found: an activity whose name is empty still exists.
bool Existe_Atividade(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == u"0000000")
        return false;
    return Regras_Listas::Nome_Codigo(
               QStringLiteral("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ? LIMIT 1"), c)
        .has_value();
}

// Each call makes its own Atividades, shared by the tree's nodes and names, so the activity table
// is bound at most once per description. A new row starts with revenue "0", which meets the
// warning 540040 until an amount is typed.
Descricao_Lista Descricao()
{
    auto atividades = std::make_shared<Atividades>();
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmReceitaBrutaEstabelecimento");
    d.tag = QStringLiteral("RECB01");
    d.grade = QStringLiteral("TDBG_RECEITA_BRUTA");
    d.ficha = 54;
    d.modo = &VarPublica::Modo_Lista_RECB;
    d.limite = 9999;
    d.ordem = {CNPJ};
    d.campos = Campos(atividades);
    d.colunas = {{CNPJ, QStringLiteral("CNPJ do Estabelecimento")},
                 {Receita, QStringLiteral("Receita de Vendas de Bens e Serviços do Estabelecimento")},
                 {CNAE, QStringLiteral("CNAE Preponderante do Estabelecimento")}};
    d.criticas = &Criticas;
    d.inicial = [](Registro &r) { r.insert(Receita, QStringLiteral("0")); };
    d.limites = {Receita};
    d.totais = {Receita};
    d.rotuloTotal = CNPJ;
    return d;
}

}
