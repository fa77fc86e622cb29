#pragma once
#include "foundation/User_Types_Public_Nova.h"

#include <QString>

class QSqlRecord;

// What tells a new declaration from a declaration stored for its CNPJ.
//
// The signature: the header answers and period masks, each at a fixed place
// and width (an empty or Null column gives blanks of its width, so that no
// field ever moves), followed by the trimmed receipt number of the declaration
// rectified. Positions from 1:
//   1 In_Evento, 2-9 Da_Evento, 10 In_Desenquadramento, 11-18 Da_Desenquadramento,
//   19-22 Da_Periodo_Inicial, 23-26 Da_Periodo_Final, 27 In_Forma_Tributacao,
//   28 In_Forma_Apuracao, 29 In_Qualificacao_PJ, 30-31 In_Tipo_Entidade_Imunes_Isentas,
//   32-42 eleven answers (Colunas_Assinatura), 43-110 the quarter and month
//   masks of real, presumed and arbitrated profit and of the period, and the
//   quarter assessments, 111-130 twenty answers (Colunas_Respostas_Finais),
//   131 on the receipt number. The CNPJ, the situation, the rectifying flag,
//   the estimate quarters, the assessment months and the counts are not part
//   of it. Two signatures are compared whole when the rectifying flags are
//   equal, on their first 131 characters (ending with the receipt's first
//   digit) when they differ.
//
// The answer string: the answers that decide which sheets a declaration has,
// at the places the rebuild reads them (Banco::Reconstroi_Declaracao_Alterada),
// then the receipt number: 1 In_Forma_Tributacao, 2 In_Forma_Apuracao,
// 3 In_Qualificacao_PJ, 4-5 In_Tipo_Entidade_Imunes_Isentas, 6 In_AtivRural,
// 7 In_Retificadora, 8-11 In_Doacoes_Eleitorais, In_Lucro_Exploracao,
// In_Lucro_Exterior, In_Fundos_Clubes, 12-15 In_Oper_Exterior_Pessoa,
// In_Isencao_Reducao, In_Refis, In_Paes, 16-19 In_Trimestres_Apuracao_IR_CSLL,
// 20-39 the answers of signature positions 111 to 130 in the same order, 40 on
// the receipt number (trimmed for the new declaration, as stored for a stored
// one).
//
// The new declaration is read from its record, a stored one from the
// DECLARACAO columns of the same names.
namespace Assinatura_Declaracao {

constexpr int Tamanho_Assinatura_Fixa = 130;
constexpr int Tamanho_Prefixo = 131;
constexpr int Tamanho_Respostas_Fixas = 39;

// Forms of taxation 2, 3, 5, 8 and 9 are assessed quarterly: the record's
// form of assessment becomes "2".
void Ajusta_Forma_Apuracao(tpNovaDeclaracao &registro);

// The new declaration's signature, its form of assessment adjusted first.
QString Monta_Assinatura_Nova(tpNovaDeclaracao &registro);
QString Monta_Assinatura_Existente(const QSqlRecord &linha);
QString Monta_Respostas_Nova(const tpNovaDeclaracao &registro);
QString Monta_Respostas_Existente(const QSqlRecord &linha);

// What a comparison leaves to the commit: whether the signatures differ (1) or
// not (0), and the two signatures and answer strings.
struct tpComparacao
{
    short Diferentes = 0;
    QString Assinatura_Existente;
    QString Assinatura_Nova;
    QString Respostas_Existente;
    QString Respostas_Nova;
};

// Both build the stored row's signature and description first, then the new
// declaration's (adjusting its form of assessment), so that the summary
// dialog's entries 0, 1 and 6 describe the two. A failing lookup of a code
// name raises RuntimeError::Raised.
tpComparacao Compara_Assinaturas(const QSqlRecord &existente, tpNovaDeclaracao &nova);
tpComparacao Compara_Prefixo_Assinaturas(const QSqlRecord &existente, tpNovaDeclaracao &nova);

// The descriptions of the summary dialog (VarPublica::Dados_Resumo): a title
// line (Refis, Paes, rectifying flag and receipt), then the characteristics,
// each line ended by CR LF. The new declaration's fills entries 0 and 6 (its
// CNPJ and year), the stored one's entry 1.
void Descreve_Nova_Declaracao(const tpNovaDeclaracao &registro);
void Descreve_Declaracao_Existente(const QSqlRecord &linha);

}
