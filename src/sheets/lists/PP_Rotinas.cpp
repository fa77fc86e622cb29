#include "PP_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace PP_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Pais = QStringLiteral("Co_Pais"), CNPJ = QStringLiteral("Nu_CNPJ"), Nome = QStringLiteral("No_Empresarial"),
              Total = QStringLiteral("Va_Total"), Percentual_Total = QStringLiteral("Va_Percentual_Total"),
              Percentual_Votante = QStringLiteral("Va_Percentual_Votante"),
              Resultado = QStringLiteral("Va_Result_Patrimonial");

const ::Valor Cem = ::Valor::deInteiro(100);

bool Acima_De_Cem(const QString &numero)
{
    return ::Valor::leLeniente(numero) > Cem;
}

std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)> Sai_Percentual(const QString &codigo,
                                                                                                const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (!Acima_De_Cem(valor))
            return std::nullopt;
        return Falha_Lista{codigo, coluna, std::nullopt};
    };
}

Campo_Lista Numero(const QString &nome, const QString &coluna, const QString &legenda, const QString &mascara)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = mascara;
    return c;
}

}

bool Tributacao_Com_Equivalencia()
{
    const QString forma = User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao.trimmed();
    return forma.size() == 1 && QStringLiteral("1489").contains(forma);
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmParticipacaoColigadaControlada");
    d.tag = QStringLiteral("PP01");
    d.grade = QStringLiteral("TDBGPP_ColigadasControladas");
    d.ficha = 62;
    d.modo = &VarPublica::Modo_Lista_PP;
    d.limite = 9999;
    d.ordem = {CNPJ, Total + QStringLiteral(" DESC")};

    Campo_Lista pais{QStringLiteral("cmbPais"), Pais, QStringLiteral("País"), Campo_Lista::Escolha};
    pais.tabela = QStringLiteral("CB_PAIS");
    pais.exibida = QStringLiteral("No_Pais");
    pais.armazenada = Pais;
    pais.filtro = QStringLiteral("1");
    Campo_Lista cnpj{QStringLiteral("TDBMNu_CNPJ"), CNPJ, QStringLiteral("CNPJ"), Campo_Lista::Padrao};
    cnpj.mascara = QStringLiteral("99.999.999/9999-99");
    cnpj.aoSair = Sai_CNPJ(QStringLiteral("620020"), CNPJ);
    Campo_Lista nome{QStringLiteral("TDBTNo_PJ"), Nome, QStringLiteral("Nome Empresarial"), Campo_Lista::Texto};
    nome.largura = 150;
    Campo_Lista percentualTotal = Numero(QStringLiteral("TDBNVa_Percentual_Total"), Percentual_Total,
                                         QStringLiteral("Percentual sobre o Capital Total"), QStringLiteral("##0.00"));
    percentualTotal.aoSair = Sai_Percentual(QStringLiteral("620100"), Percentual_Total);
    Campo_Lista percentualVotante = Numero(QStringLiteral("TDBNVa_Percentual_Votante"), Percentual_Votante,
                                           QStringLiteral("Percentual sobre o Capital Votante"), QStringLiteral("##0.00"));
    percentualVotante.aoSair = Sai_Percentual(QStringLiteral("620110"), Percentual_Votante);
    Campo_Lista resultado = Numero(QStringLiteral("TDBNVa_Result_Patrimonial"), Resultado,
                                   QStringLiteral("Resultado de Equivalência Patrimonial"),
                                   QStringLiteral("###,###,###,##0.00"));
    resultado.sinalMenos = true;
    d.campos = {pais,
                cnpj,
                nome,
                Numero(QStringLiteral("TDBNVa_Total"), Total, QStringLiteral("Valor"), QStringLiteral("###,###,###,##0.00")),
                percentualTotal,
                percentualVotante,
                resultado};

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Pais, QStringLiteral("País")},
                 {CNPJ, QStringLiteral("CNPJ")},
                 {Nome, QStringLiteral("Nome Empresarial")},
                 {Total, QStringLiteral("Valor")},
                 {Percentual_Total, QStringLiteral("Percentual sobre o Capital Total")},
                 {Percentual_Votante, QStringLiteral("Percentual sobre o Capital Votante")},
                 {Resultado, QStringLiteral("Resultado de Equivalência Patrimonial")}};
    d.inicial = [](Registro &r) {
        for (const QString &c : {Total, Percentual_Total, Percentual_Votante, Resultado})
            r.insert(c, QStringLiteral("0"));
        r.insert(Pais, QStringLiteral("105"));
    };
    d.bloqueados = [] { return Tributacao_Com_Equivalencia() ? QStringList() : QStringList{Resultado}; };

    // A company without CNPJ is accepted only abroad, and then no CNPJ rule applies.
    d.criticas = [](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        auto comCNPJ = [](const Registro &r) { return !Campo(r, CNPJ).isEmpty(); };
        return QList<Critica_Lista>{
            {QStringLiteral("620010"), CNPJ,
             [](const Registro &r) {
                 return Campo(r, CNPJ).isEmpty()
                        && RetornaDados::Obtem_Nome_Pais(Campo(r, Pais)).trimmed().toUpper() == u"BRASIL";
             }},
            {QStringLiteral("620020"), CNPJ,
             [comCNPJ](const Registro &r) { return comCNPJ(r) && !Criticas::Valida_CNPJ(Campo(r, CNPJ)); }},
            {QStringLiteral("620030"), CNPJ,
             [comCNPJ](const Registro &r) { return comCNPJ(r) && Raiz_Declarante(Campo(r, CNPJ)); }},
            {QStringLiteral("620040"), CNPJ,
             [l, comCNPJ](const Registro &r) {
                 return comCNPJ(r) && l->Existe_Duplicado({{QStringLiteral("left8:") + CNPJ, Campo(r, CNPJ)}});
             }},
            {QStringLiteral("620050"), Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
            {QStringLiteral("620060"), Nome, [](const Registro &r) { return Campo(r, Nome).size() < 4; }},
            {QStringLiteral("620070"), Nome,
             [](const Registro &r) { return Criticas::Classifica_Caracteres(Campo(r, Nome)) == Criticas::SoDigitos; }},
            {QStringLiteral("620080"), Total, [](const Registro &r) { return Zero(Campo(r, Total)); }},
            {QStringLiteral("620090"), Percentual_Total, [](const Registro &r) { return Zero(Campo(r, Percentual_Total)); }},
            {QStringLiteral("620100"), Percentual_Total,
             [](const Registro &r) { return Acima_De_Cem(Campo(r, Percentual_Total)); }},
            {QStringLiteral("620110"), Percentual_Votante,
             [](const Registro &r) { return Acima_De_Cem(Campo(r, Percentual_Votante)); }},
            {QStringLiteral("620120"), Resultado,
             [](const Registro &r) { return Tributacao_Com_Equivalencia() && Zero(Campo(r, Resultado)); },
             {}, true},
        };
    };
    return d;
}

}
