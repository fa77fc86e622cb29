/*
 * Turns the new-declaration record into a list of column names and values for a DECLARACAO row.
 * The two tables give the column of each numbered answer, and the function walks them beside the
 * record's arrays, so an answer's position alone decides where it is stored. It only reads the
 * record and builds the list; it runs no SQL itself.
 */
#include "User_Types_Public.h"

const std::array<const char *, 10> tpNovaDeclaracao::Colunas_Fichas_Opcionais = {
    nullptr,
    "In_Oper_Exterior", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes",
    "In_FinorFinamFunres", "In_Ativo_Exterior", "In_Oper_Exterior_Pessoa", "In_Participacoes_Consorcios",
};

// Entry i names the column of answer i, so reordering the names would store answers under the
// wrong question. Element 11, for example, goes to In_ALC.
const std::array<const char *, 12> tpNovaDeclaracao::Colunas_Informacoes_Economicas = {
    nullptr,
    "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
    "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap",
    "In_Polo_Manaus", "In_ZPE", "In_ALC",
};

namespace User_Types_Public {

// Neither In_Declaracao, the row's key, nor In_Tipo_Tributacao is put in the list. A field added
// to the record reaches the list only if a line is added here.
QList<std::pair<QString, QVariant>> Colunas_Declaracao(const tpNovaDeclaracao &r, short operacao)
{
    QList<std::pair<QString, QVariant>> colunas;
    // Texts pass through Texto_Fixo, so an overlong value is cut without notice and an unset one
    // becomes blanks, not "0".
    const auto texto = [&colunas](const char *coluna, const QString &valor, int largura) {
        colunas.append({QString::fromLatin1(coluna), Texto_Fixo(valor, largura)});
    };
    // Numbers go in as integer variants, with no padding; the short fields widen to int.
    const auto numero = [&colunas](const char *coluna, int valor) {
        colunas.append({QString::fromLatin1(coluna), valor});
    };

    texto("Nu_CNPJ", r.Nu_CNPJ, 14);
    texto("In_Situacao_Declaracao", r.In_Situacao_Declaracao, 1);
    texto("In_Evento", r.In_Evento, 1);
    texto("Da_Evento", r.Da_Evento, 8);
    texto("In_Retificadora", r.In_Retificadora, 1);
    texto("Nu_RecDecRetificada", r.Nu_RecDecRetificada, 12);
    texto("In_Forma_Tributacao", r.In_Forma_Tributacao, 1);
    texto("In_Desenquadramento", r.In_Desenquadramento, 1);
    texto("Da_Desenquadramento", r.Da_Desenquadramento, 8);
    texto("Da_Periodo_Inicial", r.Da_Periodo_Inicial, 4);
    texto("Da_Periodo_Final", r.Da_Periodo_Final, 4);
    texto("In_Forma_Apuracao", r.In_Forma_Apuracao, 1);
    texto("In_Qualificacao_PJ", r.In_Qualificacao_PJ, 1);
    texto("In_Tipo_Entidade_Imunes_Isentas", r.In_Tipo_Entidade_Imunes_Isentas, 2);
    texto("In_PJ_Sujeita_Aliquota_CSLL_15", r.In_PJ_Sujeita_Aliquota_CSLL_15, 1);
    // Starts at 1 because the array rejects index 0 and the name table holds a null pointer there.
    // Each one-character element becomes a text of width 1.
    for (int i = 1; i <= r.In_Fichas_Opcionais.Tamanho(); ++i)
        texto(tpNovaDeclaracao::Colunas_Fichas_Opcionais[i], r.In_Fichas_Opcionais[i], 1);
    for (int i = 1; i <= r.In_Informacoes_Economicas.Tamanho(); ++i)
        texto(tpNovaDeclaracao::Colunas_Informacoes_Economicas[i], r.In_Informacoes_Economicas[i], 1);
    texto("In_AtivRural", r.In_AtivRural, 1);
    texto("In_Refis", r.In_Refis, 1);
    texto("In_Paes", r.In_Paes, 1);
    texto("In_Participacao_Coligadas", r.In_Participacao_Coligadas, 1);
    texto("In_Pj_Com_Exportadora", r.In_Pj_Com_Exportadora, 1);
    texto("In_Efetuou_Vendas_Exportadora", r.In_Efetuou_Vendas_Exportadora, 1);
    texto("In_Isencao_Reducao", r.In_Isencao_Reducao, 1);
    texto("In_IPI", r.In_IPI, 1);
    texto("In_Rendimentos_Exterior_NResidentes", r.In_Rendimentos_Exterior_NResidentes, 1);
    texto("In_Pagamentos_Exterior_NResidentes", r.In_Pagamentos_Exterior_NResidentes, 1);

    // Each width equals the mask's element count, so nothing is padded or cut: quarters 1 and 2
    // marked give "1100".
    texto("In_Trimestres_Real", r.In_Trimestres_Real.Texto(), 4);
    texto("In_Trimestres_Presumido", r.In_Trimestres_Presumido.Texto(), 4);
    texto("In_Trimestres_Arbitramento", r.In_Trimestres_Arbitramento.Texto(), 4);
    texto("In_Trimestres_Periodo", r.In_Trimestres_Periodo.Texto(), 4);
    texto("In_Periodos_Estimativa", r.In_Periodos_Estimativa.Texto(), 4);
    texto("In_Trimestres_Apuracao_IR_CSLL", r.In_Trimestres_Apuracao_IR_CSLL.Texto(), 4);
    texto("In_Meses_Real", r.In_Meses_Real.Texto(), 12);
    texto("In_Meses_Presumido", r.In_Meses_Presumido.Texto(), 12);
    texto("In_Meses_Arbitramento", r.In_Meses_Arbitramento.Texto(), 12);
    texto("In_Meses_Periodo", r.In_Meses_Periodo.Texto(), 12);
    texto("In_Meses_Apuracao_IR_CSLL", r.In_Meses_Apuracao_IR_CSLL.Texto(), 12);
    numero("Pri_Trimestre_Periodo", r.Pri_Trimestre_Periodo);
    numero("Ult_Trimestre_Periodo", r.Ult_Trimestre_Periodo);
    numero("Pri_Mes_Periodo", r.Pri_Mes_Periodo);
    numero("Ult_Mes_Periodo", r.Ult_Mes_Periodo);
    numero("Pri_Trimestre_Arbitramento", r.Pri_Trimestre_Arbitramento);
    // The two counts are texts in this record, unlike the numeric limits above: a month count of
    // "3" goes out as "3" and one blank.
    texto("In_Qtd_Trimestres_Periodo", r.In_Qtd_Trimestres_Periodo, 1);
    texto("In_Qtd_Meses_Periodo", r.In_Qtd_Meses_Periodo, 2);
    numero("In_Operacao", operacao);
    return colunas;
}

}
