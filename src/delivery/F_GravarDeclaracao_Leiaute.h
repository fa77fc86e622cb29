#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <span>

// The fixed layouts of the first two records of the delivery file, the header
// and R01. They do not come from the sheet dictionary: these tables are the
// one place their positions are written, and both the writer and the import
// go through them, so that the two can never disagree on a column.
namespace F_GravarDeclaracao {

// One field: its name, its first column (1-based) and its width.
struct Campo_Fixo
{
    const char *nome;
    int coluna;
    int largura;
};

// The header's text: 364 characters, followed in the file by its ten-digit check value.
inline constexpr int Tamanho_Header = 364;
inline constexpr std::array<Campo_Fixo, 27> tpHeaderDeclaracao{{
    {"No_Declaracao", 1, 8},
    {"Ano_Exercicio", 9, 4},
    {"Ano_Calendario", 13, 4},
    {"Co_Tipo_Declaracao", 17, 4},
    {"In_Retificadora", 21, 1},
    {"Nu_CNPJ", 22, 14},
    {"Co_Constante_1", 36, 1},
    {"Co_Constante_2", 37, 3},
    {"No_Nome_Empresarial", 40, 60},
    {"Co_UF_Logradouro", 100, 2},
    {"Nu_Controle", 102, 10},
    {"Co_Constante_3", 112, 1},
    {"In_Evento", 113, 2},
    {"Nu_CPF_Representante", 115, 11},
    {"Da_Periodo_Inicial", 126, 8},
    {"Da_Periodo_Final", 134, 8},
    {"Da_Evento", 142, 8},
    {"In_Desenquadramento", 150, 1},
    {"In_Importacao", 151, 1},
    {"Nu_RecDecRetificada", 152, 10},
    {"Co_Tipo_Base", 162, 2},
    {"Va_Base", 164, 14},
    {"No_Nome_Empresarial_2", 178, 60},
    {"Nu_Identificador", 238, 14},
    {"In_FinorFinamFunres", 252, 1},
    {"Ds_Brancos", 253, 109},
    {"Ds_Final", 362, 3},
}};

// The answers of the questionnaire in the order R01 carries them, one character each.
inline constexpr std::array<const char *, 28> Respostas_R01{
    "In_IPI", "In_Fundos_Clubes", "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Comercio_Eletronico",
    "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior",
    "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus", "In_Oper_Exterior",
    "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao",
    "In_Isencao_Reducao", "In_AtivRural", "In_FinorFinamFunres", "In_Pj_Com_Exportadora",
    "In_Efetuou_Vendas_Exportadora", "In_Participacoes_Consorcios", "In_Rendimentos_Exterior_NResidentes",
    "In_Pagamentos_Exterior_NResidentes", "In_ZPE", "In_ALC",
};

// R01's text: 116 characters, followed by its check value. Its first 24
// columns have the shape of every sheet record's key.
inline constexpr int Tamanho_R01 = 116;
inline constexpr std::array<Campo_Fixo, 50> tpRegistroR01 = [] {
    std::array<Campo_Fixo, 50> campos{{
        {"Tipo_Registro", 1, 3},
        {"Nu_Ficha_Chave", 4, 5},
        {"Nu_CNPJ", 9, 14},
        {"In_Situacao_Declaracao", 23, 1},
        {"In_Retificadora", 24, 1},
        {"Nu_RecDecRetificada", 25, 12},
        {"In_Evento", 37, 1},
        {"Da_Evento", 38, 4},
        {"Da_Periodo_Inicial", 42, 4},
        {"Da_Periodo_Final", 46, 4},
        {"In_Refis", 50, 1},
        {"In_Paes", 51, 1},
        {"In_Forma_Tributacao", 52, 1},
        {"In_Qualificacao_PJ", 53, 1},
        {"In_Forma_Apuracao", 54, 1},
        {"In_Trimestres_Arbitramento", 55, 4},
        {"In_Trimestres_Apuracao_IR_CSLL", 59, 4},
    }};
    for (int i = 0; i < 28; ++i)
        campos[17 + i] = {Respostas_R01[i], 63 + i, 1};
    campos[45] = {"In_Tipo_Entidade_Imunes_Isentas", 91, 2};
    campos[46] = {"In_Desenquadramento", 93, 1};
    campos[47] = {"Da_Desenquadramento", 94, 8};
    campos[48] = {"Va_RBT", 102, 14};
    campos[49] = {"In_PJ_Sujeita_Aliquota_CSLL_15", 116, 1};
    return campos;
}();

// Whether the fields follow one another without a gap or an overlap and fill the record.
constexpr bool Leiaute_Continuo(std::span<const Campo_Fixo> leiaute, int tamanho)
{
    int proxima = 1;
    for (const Campo_Fixo &campo : leiaute) {
        if (campo.coluna != proxima || campo.largura <= 0)
            return false;
        proxima += campo.largura;
    }
    return proxima == tamanho + 1;
}
static_assert(Leiaute_Continuo(tpHeaderDeclaracao, Tamanho_Header));
static_assert(Leiaute_Continuo(tpRegistroR01, Tamanho_R01));

// The first record of the receipt data block behind the trailer: "KOVA", the
// exercise year and what the printed receipt shows of the declaration.
inline constexpr int Tamanho_Identificacao_Recibo = 286;
inline constexpr std::array<Campo_Fixo, 53> tpReciboIdentificacao = [] {
    std::array<Campo_Fixo, 53> campos{{
        {"Tipo_Registro", 1, 4},
        {"Ano_Exercicio", 5, 4},
        {"Nu_CNPJ", 9, 14},
        {"In_Situacao_Declaracao", 23, 1},
        {"In_Evento", 24, 1},
        {"Da_Evento", 25, 8},
        {"In_Desenquadramento", 33, 1},
        {"Da_Desenquadramento", 34, 8},
        {"In_Retificadora", 42, 1},
        {"Nu_RecDecRetificada", 43, 12},
        {"Da_Periodo_Inicial", 55, 4},
        {"Da_Periodo_Final", 59, 4},
        {"In_Forma_Tributacao", 63, 1},
        {"In_Trimestres_Apuracao_IR_CSLL", 64, 4},
        {"In_Forma_Apuracao", 68, 1},
        {"In_Qualificacao_PJ", 69, 1},
        {"In_Tipo_Entidade_Imunes_Isentas", 70, 2},
        {"In_AtivRural", 72, 1},
        {"In_IPI", 73, 1},
        {"No_Nome_Empresarial", 74, 150},
        {"In_Trimestres_Arbitramento", 224, 4},
    }};
    constexpr const char *respostas[29] = {
        "In_Fundos_Clubes", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior",
        "In_Isencao_Reducao", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao", "In_FinorFinamFunres", "In_Refis",
        "In_Paes", "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Comercio_Eletronico",
        "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
        "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap",
        "In_Polo_Manaus",
        // behind the base and the identifier
        "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora", "In_PJ_Sujeita_Aliquota_CSLL_15",
        "In_Participacoes_Consorcios", "In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes",
        "In_ZPE", "In_ALC",
    };
    for (int i = 0; i < 21; ++i)
        campos[21 + i] = {respostas[i], 228 + i, 1};
    campos[42] = {"Co_Tipo_Base", 249, 2};
    campos[43] = {"Va_Base", 251, 14};
    campos[44] = {"Nu_Identificador", 265, 14};
    for (int i = 0; i < 8; ++i)
        campos[45 + i] = {respostas[21 + i], 279 + i, 1};
    return campos;
}();
static_assert(Leiaute_Continuo(tpReciboIdentificacao, Tamanho_Identificacao_Recibo));

// A record of fixed fields, built field by field by name (the writer) or read
// back by position from a written line (the import).
class Registro_Fixo
{
public:
    explicit Registro_Fixo(std::span<const Campo_Fixo> leiaute);
    // The fields of a written line, each taken at its columns; a line shorter
    // than the layout leaves the fields beyond it short or empty.
    static Registro_Fixo Le(std::span<const Campo_Fixo> leiaute, QStringView linha);

    // A field by its name in the layout; a name the layout lacks is a fault of
    // the caller (std::invalid_argument).
    void Define(const char *campo, const QString &valor);
    QString Campo(const char *campo) const;

    // The fields joined in order, each left-justified in its width: padded
    // with blanks when shorter, cut when longer.
    QString Texto() const;

private:
    qsizetype Indice(const char *campo) const;

    std::span<const Campo_Fixo> leiaute;
    QStringList valores;
};

}
