#include "User_Types_Public.h"

const std::array<QString tpDeclaracao::*, 31> tpDeclaracao::Respostas = {
    &tpDeclaracao::In_PJ_Sujeita_Aliquota_CSLL_15, &tpDeclaracao::In_Oper_Exterior,
    &tpDeclaracao::In_Oper_Exterior_Pessoa, &tpDeclaracao::In_Doacoes_Eleitorais,
    &tpDeclaracao::In_Lucro_Exploracao, &tpDeclaracao::In_Lucro_Exterior, &tpDeclaracao::In_Fundos_Clubes,
    &tpDeclaracao::In_AtivRural, &tpDeclaracao::In_Refis, &tpDeclaracao::In_Paes, &tpDeclaracao::In_Ativo_Exterior,
    &tpDeclaracao::In_Participacao_Coligadas, &tpDeclaracao::In_Pj_Com_Exportadora,
    &tpDeclaracao::In_Efetuou_Vendas_Exportadora, &tpDeclaracao::In_Participacoes_Consorcios,
    &tpDeclaracao::In_Rendimentos_Exterior_NResidentes, &tpDeclaracao::In_Pagamentos_Exterior_NResidentes,
    &tpDeclaracao::In_Comercio_Eletronico, &tpDeclaracao::In_Royalties_Recebidos, &tpDeclaracao::In_Royalties_Pagos,
    &tpDeclaracao::In_Rendimentos_Brasil_Exterior, &tpDeclaracao::In_Pagamentos_Brasil_Exterior,
    &tpDeclaracao::In_Inovacao_Tecnologica, &tpDeclaracao::In_Capacitacao_Informatica,
    &tpDeclaracao::In_Repes_Recap, &tpDeclaracao::In_Polo_Manaus, &tpDeclaracao::In_ZPE, &tpDeclaracao::In_ALC,
    &tpDeclaracao::In_Isencao_Reducao, &tpDeclaracao::In_FinorFinamFunres, &tpDeclaracao::In_IPI,
};

const std::array<const char *, 31> tpDeclaracao::Colunas_Respostas = {
    "In_PJ_Sujeita_Aliquota_CSLL_15", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Doacoes_Eleitorais",
    "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes", "In_AtivRural", "In_Refis", "In_Paes",
    "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora",
    "In_Participacoes_Consorcios", "In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes",
    "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
    "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap",
    "In_Polo_Manaus", "In_ZPE", "In_ALC", "In_Isencao_Reducao", "In_FinorFinamFunres", "In_IPI",
};

namespace User_Types_Public {

QString Texto_Fixo(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

// Loading, clearing and copying the records arrive with the records module;
// the start clears the open declaration through this routine.
void Limpa_Declaracao_Corrente()
{
    Declaracao_Corrente = tpDeclaracao{};
}

}
