#pragma once
#include <QString>
#include <array>

// The record of one DECLARACAO row. Text fields are fixed width: shorter values
// are padded with blanks on the right, longer ones cut (see Texto_Fixo).
struct tpDeclaracao
{
    int In_Declaracao = 0;                     // 0: no declaration open
    QString Nu_CNPJ;                           // 14
    QString In_Situacao_Declaracao;            // 1
    QString In_Evento;                         // 1
    QString Da_Evento;                         // 8, ddmmyyyy
    QString In_Desenquadramento;               // 1
    QString Da_Desenquadramento;               // 8
    QString In_Retificadora;                   // 1
    QString Nu_RecDecRetificada;               // 12
    QString Da_Periodo_Inicial;                // 4, ddmm
    QString Da_Periodo_Final;                  // 4, ddmm
    QString In_Forma_Tributacao;               // 1
    QString In_Forma_Apuracao;                 // 1
    QString In_Qualificacao_PJ;                // 1
    QString In_Tipo_Entidade_Imunes_Isentas;   // 2

    // The 31 questionnaire answers, one character each, in slot order.
    QString In_PJ_Sujeita_Aliquota_CSLL_15;
    QString In_Oper_Exterior;
    QString In_Oper_Exterior_Pessoa;
    QString In_Doacoes_Eleitorais;
    QString In_Lucro_Exploracao;
    QString In_Lucro_Exterior;
    QString In_Fundos_Clubes;
    QString In_AtivRural;
    QString In_Refis;
    QString In_Paes;
    QString In_Ativo_Exterior;
    QString In_Participacao_Coligadas;
    QString In_Pj_Com_Exportadora;
    QString In_Efetuou_Vendas_Exportadora;
    QString In_Participacoes_Consorcios;
    QString In_Rendimentos_Exterior_NResidentes;
    QString In_Pagamentos_Exterior_NResidentes;
    QString In_Comercio_Eletronico;
    QString In_Royalties_Recebidos;
    QString In_Royalties_Pagos;
    QString In_Rendimentos_Brasil_Exterior;
    QString In_Pagamentos_Brasil_Exterior;
    QString In_Inovacao_Tecnologica;
    QString In_Capacitacao_Informatica;
    QString In_Repes_Recap;
    QString In_Polo_Manaus;
    QString In_ZPE;
    QString In_ALC;
    QString In_Isencao_Reducao;
    QString In_FinorFinamFunres;
    QString In_IPI;

    QString In_Trimestres_Real;                // 4
    QString In_Trimestres_Presumido;           // 4
    QString In_Trimestres_Arbitramento;        // 4
    QString In_Trimestres_Periodo;             // 4
    QString In_Periodos_Estimativa;            // 4
    QString In_Meses_Real;                     // 12
    QString In_Meses_Presumido;                // 12
    QString In_Meses_Arbitramento;             // 12
    QString In_Meses_Periodo;                  // 12
    QString In_Trimestres_Apuracao_IR_CSLL;    // 4
    QString In_Meses_Apuracao_IR_CSLL;         // 12
    QString No_Nome_Empresarial;               // 150
    QString Co_Natureza_Juridica;              // 4, trimmed
    QString No_Natureza_Juridica;              // 70, looked up
    QString Co_Atividade_Economica;            // 7, trimmed
    QString No_Atividade;                      // 195, looked up
    QString Co_UF_Logradouro;                  // 2
    short Pri_Trimestre_Periodo = 0;
    short Ult_Trimestre_Periodo = 0;
    short Pri_Mes_Periodo = 0;
    short Ult_Mes_Periodo = 0;
    short Pri_Trimestre_Arbitramento = 0;
    short In_Qtd_Trimestres_Periodo = 0;
    short In_Qtd_Meses_Periodo = 0;
    QString Va_RBT;                            // 14

    // The answers by slot (0..30): the table keeps slots 22 and 23 in the other
    // order, so code that walks answers by slot goes through this table.
    static const std::array<QString tpDeclaracao::*, 31> Respostas;
    static const std::array<const char *, 31> Colunas_Respostas;

    bool operator==(const tpDeclaracao &) const = default;
};

// The record of one IPI_ESTABELECIMENTOS row.
struct tpEstabelecimento
{
    int In_Declaracao = 0;
    int In_Seq_Estabelecimento = 0;
    QString Nu_CNPJ_Estabelecimento;           // 14
    QString Co_Tipo_Estabelecimento;           // 2
    QString No_Tipo_Estabelecimento;
    bool In_Substituto = false;
    bool In_Substituido = false;
    bool In_Escrit_Eletronico = false;
    QString Da_Periodo_Inicial;                // 4
    QString Da_Periodo_Final;                  // 4
    QString In_Cria_IPI_Meses;                 // 12

    bool operator==(const tpEstabelecimento &) const = default;
};

// The records of the open declaration and establishment.
namespace User_Types_Public {

inline tpDeclaracao Declaracao_Corrente;
inline tpDeclaracao Declaracao_Salva;
inline tpEstabelecimento Estabelecimento_Corrente;
inline tpEstabelecimento Estabelecimento_Salvo;
inline int Seq_Empresa_Salva = 0;

// A text laid in a fixed-width field: padded with blanks or cut.
QString Texto_Fixo(const QString &texto, int largura);

void Limpa_Declaracao_Corrente();

}
