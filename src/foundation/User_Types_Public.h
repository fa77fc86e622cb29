#pragma once
#include "User_Types_Public_Nova.h"
#include "foundation/Leitura_Valor.h"

#include <QString>
#include <array>

class QSqlQuery;
class QSqlRecord;
class ValueRow;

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

// The definition of one sheet: the 30 fields of its DIC_FICHAS row, in the
// order of the columns of the dictionary cache, with the folder's name from
// DIC_PASTAS in place of the folder's number.
struct tpDefinicaoFicha
{
    QString Nu_Ficha;
    QString In_Mensal_Trimestral_Anual;        // periodicity: "A", "T", "TA", "M" ...
    QString No_Descricao;
    QString No_Descricao_Impressao;
    QString No_Pasta;
    short Nu_Max_Colunas = 0;
    short Nu_Max_Linhas = 0;
    short Nu_Pri_Col_Captacaocol1 = 0;
    short Nu_Ult_Col_Captacaocol1 = 0;
    short Nu_Pri_Lin_Util_col1 = 0;
    short Nu_Ult_Lin_Util_col1 = 0;
    short Nu_Pri_Lin_Foco_col1 = 0;
    short Nu_Pri_Col_Captacaocol2 = 0;
    short Nu_Ult_Col_Captacaocol2 = 0;
    short Nu_Pri_Lin_Util_col2 = 0;
    short Nu_Ult_Lin_Util_col2 = 0;
    short Nu_Pri_Lin_Foco_col2 = 0;
    short Nu_Pri_Col_Captacaocol3 = 0;
    short Nu_Ult_Col_Captacaocol3 = 0;
    short Nu_Pri_Lin_Util_col3 = 0;
    short Nu_Ult_Lin_Util_col3 = 0;
    short Nu_Pri_Lin_Foco_col3 = 0;
    QString Ds_Cabec_Col1;
    QString Ds_Cabec_Col2;
    QString Ds_Cabec_Col3;
    QString No_Tabela;
    short Nu_Tamanho_Registro = 0;
    short Nu_Pri_Cpo_Tabela = 0;
    short nu_ult_cpo_tabela = 0;
    short Nu_Qtd_Colunas = 0;

    bool operator==(const tpDefinicaoFicha &) const = default;
};

// The records of the open declaration and establishment.
namespace User_Types_Public {

inline tpDeclaracao Declaracao_Corrente;
inline tpDeclaracao Declaracao_Salva;
inline tpEstabelecimento Estabelecimento_Corrente;
inline tpEstabelecimento Estabelecimento_Salvo;
inline int Seq_Empresa_Salva = 0;
// The sheet being built or shown.
inline tpDefinicaoFicha Definicao_Ficha;

// A text laid in a fixed-width field: padded with blanks or cut.
QString Texto_Fixo(const QString &texto, int largura);

// Copies a DECLARACAO row (every column read by name, a Null as blanks or 0)
// into Declaracao_Corrente and looks up the names of its legal nature and
// economic activity. The query must stand on the row; it is neither moved nor
// closed.
void Carrega_Declaracao_Corrente(const QSqlRecord &linha);
void Carrega_Declaracao_Corrente(const QSqlQuery &consulta);
// The same from a row of values (the import's row of the table), without a record made of it.
void Carrega_Declaracao_Corrente(const ValueRow &linha);
// No declaration: key 0, answers and flags "0", Va_RBT "0", other texts blank.
void Limpa_Declaracao_Corrente();
void Salva_Declaracao_Corrente();
void Restaura_Declaracao_Corrente();

// Copies an IPI_ESTABELECIMENTOS row into Estabelecimento_Corrente, with the
// group and name of its type. Nothing happens for a query that stands on no
// row, or for a row without a declaration (one being added).
void Carrega_Estabelecimento_Corrente(const QSqlRecord &linha);
void Carrega_Estabelecimento_Corrente(const QSqlQuery &consulta);
void Limpa_Estabelecimento_Corrente();
void Salva_Estabelecimento_Corrente();
void Restaura_Estabelecimento_Corrente();

// Around a dialog of the main window: the declaration, the establishment and
// the current company abroad (VarPublica::Seq_Empresa_Corrente) kept and put back.
void Guarda_Registros_Correntes();
void Restaura_Registros_Correntes();
void Limpa_Registros_Correntes();

// Transported values (User_Types_Public_Transporte.cpp): the values carried into
// the receiving lines of the sheet being worked on, indexed [slot 1..62]
// [period 0..12][value column 0..2]. Entry (s, 0, 0) is the key of slot s, the
// receiving line's item number as text ("15"), empty while the slot is free;
// entry (s, p, c), p 1..12 and c 1..2, is the value carried into that line for
// that period and column, a regional number text ("1234,56"), empty when none.
// Slot 0 is never used. The table TRANSPORTE keeps them per declaration and
// sheet, as numbers. A stored value the one reader finds damaged (no number,
// or none an amount holds, left by another program) is held marked, with its
// text as it is shown (Le_Valor_Transportado): it is never taken for a figure,
// and the save leaves its row as stored.
inline constexpr int Qtd_Posicoes_Transporte = 62;
inline std::array<std::array<std::array<QString, 3>, 13>, Qtd_Posicoes_Transporte + 1> Valores_Transporte;

// Empties the values and loads the rows that TRANSPORTE holds for the sheet of
// the open declaration; the slots keep the numbers they were written under. A
// failing database raises RuntimeError::Raised.
void Carrega_Valores_Transportados(const QString &ficha);
// The value held for the item's line, period and column; "0" when the entry is
// empty or no slot holds the item. The sheet is not looked at.
QString Obtem_Valor_Transportado(const QString &ficha, int item, int periodo, int coluna);
// The same as the one reader reads a stored value: an amount (0 when none is
// held), or a damaged stored value with its text, never a figure.
Leitura_Valor::Leitura Le_Valor_Transportado(const QString &ficha, int item, int periodo, int coluna);
// Records the value for the item's line: in the slot whose key is the item, or
// else in the first free slot, which takes the item as its key. When every slot
// holds another item the value is not recorded and the overflow is reported
// through the central error routine, once per item until the next load. False
// when nothing was recorded (no free slot, a period outside 1..12 or a column
// outside 1..2).
bool Armazena_Valor_Transportado(const QString &ficha, int item, int periodo, int coluna, const QString &valor);
// Writes every non-empty value to TRANSPORTE for the sheet of the open
// declaration, as a number: a slot's key row (period and column 0, the item as
// value) with its first value, then one row per period and column, updated
// when it exists. An entry left empty, or held damaged as loaded, keeps its
// last stored value. All or
// nothing: a value that is not a regional number raises RuntimeError::Raised
// (TypeMismatch), a failing database its own error, and nothing is written.
void Grava_Valores_Transportados(const QString &ficha);

}
