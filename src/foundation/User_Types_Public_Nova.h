#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <utility>

// One-character elements indexed from 1, as the masks and answer arrays of the
// new-declaration record are: m[1] is the first quarter (or month, or answer).
// Every element starts as "0". An index outside 1..N throws std::out_of_range.
template <std::size_t N>
class tpMarcas
{
public:
    tpMarcas() { elementos.fill(QChar(u'0')); }

    QChar &operator[](int i) { return elementos.at(static_cast<std::size_t>(i - 1)); }
    QChar operator[](int i) const { return elementos.at(static_cast<std::size_t>(i - 1)); }
    static constexpr int Tamanho() { return static_cast<int>(N); }

    // The elements run together in index order, as a DECLARACAO column holds
    // them ("1100" for the first two quarters of four).
    QString Texto() const
    {
        QString texto;
        texto.reserve(static_cast<int>(N));
        for (QChar c : elementos)
            texto += c;
        return texto;
    }

    // Every element from the character at its place in the text; "0" past its end.
    void Define(const QString &texto)
    {
        for (std::size_t i = 0; i < N; ++i)
            elementos[i] = i < static_cast<std::size_t>(texto.size()) ? texto[static_cast<int>(i)] : QChar(u'0');
    }

    void Preenche(QChar c) { elementos.fill(c); }

    bool operator==(const tpMarcas &) const = default;

private:
    std::array<QChar, N> elementos;
};

// The declaration being created or altered in the new-declaration dialog, or
// read from the R01 record of an imported file. Text fields are fixed width
// (the width in the comment): they are padded or cut when stored. A flag is
// "0" or "1". The fields marked derived are written only by
// Geral::Calcula_Mascaras_Periodo, from the period limits and the taxation
// answers.
struct tpNovaDeclaracao
{
    int In_Declaracao = 0;                         // key of the DECLARACAO row last written from it
    QString Nu_CNPJ;                               // 14
    QString In_Situacao_Declaracao;                // 1: "0" normal, "1" special situation
    QString In_Retificadora;                       // flag
    QString Nu_RecDecRetificada;                   // 12
    QString In_Tipo_Tributacao;                    // 1: "0" none, "1" forms 1-5, 8, 9, "2" forms 6 and 7; not stored
    QString In_Forma_Tributacao;                   // 1: "0" none, "1" to "9"
    QString In_Forma_Apuracao;                     // 1: "0" none, "1" annual, "2" quarterly, "3" exempt
    QString In_Qualificacao_PJ;                    // 1
    QString In_Tipo_Entidade_Imunes_Isentas;       // 2
    tpMarcas<9> In_Fichas_Opcionais;               // stored by element, see Colunas_Fichas_Opcionais
    tpMarcas<11> In_Informacoes_Economicas;        // stored by element, see Colunas_Informacoes_Economicas
    QString In_PJ_Sujeita_Aliquota_CSLL_15;        // 1: "1" Sim, "2" Não, "0" not asked
    QString In_AtivRural;                          // flag
    QString Da_Periodo_Inicial;                    // 4, ddmm; blank read as "0101"
    QString Da_Periodo_Final;                      // 4, ddmm
    QString Da_Evento;                             // 8, ddmmyyyy
    QString Da_Desenquadramento;                   // 8, ddmmyyyy
    QString In_Evento;                             // 1
    QString In_Desenquadramento;                   // flag
    QString In_Refis;                              // flag
    QString In_Paes;                               // flag
    QString In_Participacao_Coligadas;             // flag
    QString In_Pj_Com_Exportadora;                 // flag
    QString In_Efetuou_Vendas_Exportadora;         // flag
    QString In_Isencao_Reducao;                    // flag
    QString In_IPI;                                // flag
    QString In_Rendimentos_Exterior_NResidentes;   // flag
    QString In_Pagamentos_Exterior_NResidentes;    // flag
    tpMarcas<4> In_Trimestres_Real;                // derived
    tpMarcas<4> In_Trimestres_Presumido;           // derived
    tpMarcas<4> In_Trimestres_Arbitramento;        // ticked for forms 4 and 5; derived for the others
    tpMarcas<4> In_Trimestres_Periodo;             // derived
    tpMarcas<4> In_Periodos_Estimativa;            // derived
    QString In_Qtd_Trimestres_Periodo;             // 1, derived
    tpMarcas<12> In_Meses_Real;                    // derived
    tpMarcas<12> In_Meses_Presumido;               // derived
    tpMarcas<12> In_Meses_Arbitramento;            // derived
    tpMarcas<12> In_Meses_Periodo;                 // derived
    QString In_Qtd_Meses_Periodo;                  // 2, left-aligned, derived
    tpMarcas<4> In_Trimestres_Apuracao_IR_CSLL;    // "0" to "4": chosen for forms 8 and 9, derived for the others
    tpMarcas<12> In_Meses_Apuracao_IR_CSLL;        // derived: always twelve "0"
    short Pri_Trimestre_Periodo = 0;               // derived
    short Ult_Trimestre_Periodo = 0;               // derived
    short Pri_Mes_Periodo = 0;                     // derived
    short Ult_Mes_Periodo = 0;                     // derived
    short Pri_Trimestre_Arbitramento = 0;          // derived, 0 when none

    // The DECLARACAO column of each answer element, by index 1 to 9 and 1 to 11
    // (entry 0 unused).
    static const std::array<const char *, 10> Colunas_Fichas_Opcionais;
    static const std::array<const char *, 12> Colunas_Informacoes_Economicas;

    bool operator==(const tpNovaDeclaracao &) const = default;
};

namespace User_Types_Public {

// The declaration of the new-declaration dialog and of the import's R01 record.
inline tpNovaDeclaracao Nova_Declaracao;

// The 64 columns of a new DECLARACAO row besides its key, by name, with the
// values the record gives them: texts padded or cut to their width, each
// array as one text of 4 or 12 characters, each answer element in its own
// column, the five period numbers, and In_Operacao as given (0, or 7 or 9 for
// an alteration). The period fields are taken as they stand: the caller
// recomputes them first (Geral::Calcula_Mascaras_Periodo).
QList<std::pair<QString, QVariant>> Colunas_Declaracao(const tpNovaDeclaracao &registro, short operacao);

}
