#pragma once
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The sheet engine: the definition of the sheet being built, its periods and
// grid columns, its lines and the matrix of its cells. Everything here works on
// one sheet at a time, the last one laid out, through the shared state of
// VarPublica and User_Types_Public::Definicao_Ficha.
namespace Config_Fichas {

// ---- The definition --------------------------------------------------------

// Copies the first cached dictionary row of the sheet code (exact comparison)
// into User_Types_Public::Definicao_Ficha. A code the dictionary lacks gets the
// first row and is reported through the central error routine, once a run
// (Geral::Obtem_Atributo_Ficha); with no cached row the definition is emptied.
void Carrega_Dicionario_Ficha(const QString &ficha);

// ---- Periods ---------------------------------------------------------------

// How a line sheet is laid out: its kind of period ("A" annual, "T" quarterly,
// "M" monthly, or "TA": annual or quarterly by the declaration's form of
// assessment) and its value columns per period. Any other sheet code is not a
// line sheet: an empty kind and 0 columns.
struct Forma_Periodo
{
    QString tipo;
    short valores = 0;

    bool operator==(const Forma_Periodo &) const = default;
};
Forma_Periodo Forma_Periodo_Ficha(const QString &ficha);

// Sets VarPublica::Tipo_Periodo and Valores_Por_Periodo for a sheet of the open
// declaration ("TA" is "A" when In_Forma_Apuracao is "1", else "T"). False, and
// nothing set, for a sheet that is not a line sheet.
bool Define_Periodo_Ficha(const QString &ficha);

// The months of sheet 11 or 16 that the sheet shows, from index 1 in calendar
// order (entry 0 unused). Rewritten only when one of those sheets is laid out.
inline QList<int> Meses_Ativos;

// The quarter of a month 1..12.
int Converte_Mes_Trimestre(int mes);

// What a grid column of the sheet laid out stands for: its quarter (1..4; 4
// for an annual sheet; 0 for no quarter of the sheet), its month (1..12), its
// value column (1..3; 0 for a period kind other than "A", "T" or "M"), the
// capture code of a line there (0 when the sheet has no 1 to 3 value columns)
// and its ten-day period (the value column within a three-column period: 1..3
// for grid columns 2 to 37, else 0).
int Obtem_Trimestre_Coluna(int coluna);
int Obtem_Mes_Coluna(int coluna, const QString &ficha);
int Obtem_Coluna_Valor(int coluna, const QString &tipoPeriodo);
int Obtem_Captacao_Celula(int linha, int coluna);
int Obtem_Decendio_Coluna(int coluna);
// The value column of a grid column by VarPublica::Valores_Por_Periodo alone
// (one: 1; two: odd columns 2, even 1; three: column mod 3 of 2 gives 1, of 0
// gives 2, of 1 gives 3); 0 for any other number of value columns.
int Coluna_Valor_Grade(int coluna);

// One grid column that carries a value, as the layout made it.
struct Coluna_Grade
{
    int coluna = 0;
    int trimestre = 0;                 // 4 for an annual sheet; 0 for a monthly one
    int mes = 0;                       // monthly sheets only
    int colunaValor = 0;
    // Its caption; none where the form keeps the caption it gives the column.
    std::optional<QString> titulo;
    // The caption of its period over the value columns: the quarter's, on a
    // quarterly sheet with two value columns.
    QString tituloPeriodo;

    bool operator==(const Coluna_Grade &) const = default;
};

// The grid columns of the sheet laid out, for a form to apply to its grid and
// for a printout to head its columns with.
struct Colunas_Periodo
{
    QList<Coluna_Grade> colunas;       // in grid order, from column 2
    // Whether the grid's value columns are hidden before these are shown: not
    // while the main window's verification runs, which leaves the grid as it is.
    bool ocultaColunas = true;
    // The caption over the value columns (the grid's value split), when the
    // layout sets one.
    std::optional<QString> tituloValores;
    // Sheets 17R and 67B show both parts of the grid without a heading; 17R
    // also takes the further grid setting 5.
    bool semTitulosDivisoes = false;
    int ajusteGrade = 0;

    bool operator==(const Colunas_Periodo &) const = default;
};

// Lays out the periods of a line sheet whose definition was just loaded
// (Carrega_Dicionario_Ficha) and whose VarPublica::Tipo_Periodo and
// Valores_Por_Periodo were set: VarPublica::Trimestres_Ficha, Trimestre_Corrente,
// Meses_Ativos (sheets 11 and 16) and Definicao_Ficha.Nu_Max_Colunas, which
// becomes the last grid column that carries a value (it keeps the dictionary's
// value when no period qualifies). Without a sheet code the sheet is
// VarPublica::Ficha_Corrente and the columns are also applied to the open sheet
// form's grid (Aplica_Colunas_Grade); with one, nothing visible is touched.
Colunas_Periodo Monta_Colunas_Periodo(const QString &tipoPeriodo, const std::optional<QString> &ficha = std::nullopt);

// Applies a layout to the grid of the open sheet form. The form installs it;
// headless, nothing.
inline std::function<void(const Colunas_Periodo &)> Aplica_Colunas_Grade = [](const Colunas_Periodo &) {};

// ---- Lines -----------------------------------------------------------------

// The columns of a line of VarPublica::Linhas_Ficha.
namespace Col_Linha {
constexpr int Corrida = 0;                                       // Nu_Linha_Corrida
constexpr int Item = 1;                                          // Nu_item, 0 for a heading
constexpr int Descricao = 2;
constexpr int Simbolo = 3;                                       // the symbol's text
// Per value column k (1..3):
constexpr int Captacao(int k) { return 4 + 7 * (k - 1); }       // capture code 1..7
constexpr int Tipo_Valor(int k) { return 5 + 7 * (k - 1); }     // value kind
constexpr int Mascara_Valor(int k) { return 6 + 7 * (k - 1); }  // display mask
constexpr int Mascara_Entrada(int k) { return 7 + 7 * (k - 1); }
constexpr int Mascara_Reduzida(int k) { return 8 + 7 * (k - 1); }
constexpr int Comprimento(int k) { return 9 + 7 * (k - 1); }
constexpr int Decimais(int k) { return 10 + 7 * (k - 1); }
constexpr int Total(int k) { return 24 + k; }                    // total formula
constexpr int Transporte(int k) { return 27 + k; }               // transport formula
}

// Reads the lines of a sheet whose periods were laid out, for the screen
// (apresentacao 1) or for printing (2): VarPublica::Linhas_Ficha, the index
// lists, Linha_Por_Item and Matriz_Valores with each line's description and
// symbol, after the rules that the open declaration's answers impose on the
// sheet's lines. A failing database raises RuntimeError::Raised.
void Carrega_Linhas_Ficha(int apresentacao, const QString &ficha);

// A mask without its literals ("###,###,###,##0.00" gives "###########0.00",
// 15 places, 2 decimals; "@@.@@@.@@@/@@@@-@@" gives 14 "@").
struct Mascara_Analisada
{
    QString reduzida;
    int comprimento = 0;
    int decimais = 0;

    bool operator==(const Mascara_Analisada &) const = default;
};
Mascara_Analisada Analisa_Mascara(const QString &mascara);

// In a declaration of special situation a line computed or transported but
// editable (capture 3 or 4) becomes a plain typed line, without formulas, on
// every sheet but 29A; the first line of the sheet takes the focus.
void Ajusta_Linha_Situacao_Especial(int linha, const QString &ficha);

// Makes the line of an item not applicable in value column 1 (colunaValor 1) or
// 2 (any other): its cell at the grid column empty, its symbol blank, its
// masks, kind and formulas gone, and the index lists moved to match. An item
// the sheet does not carry, or a line already not applicable, is left as it is.
void Desabilita_Linha(int item, int coluna, int colunaValor);

// The index lists of a value column (1..3).
enum class Lista { Digitadas, Bloqueadas, Calculadas_Editaveis, Total, Transporte, Formula };
QList<int> &Linhas_Lista(Lista lista, int colunaValor);
// Adds a row in order, or takes it out (an emptied list is the marker -1 alone).
void Inclui_Linha_Lista(QList<int> &lista, int linha);
void Retira_Linha_Lista(QList<int> &lista, int linha);

// How a grid row is drawn: total lines (symbol "=") and lines transported
// without edit in blue, the others in black; rows 19 to 21 of sheet 38 stand
// out. Left as it is while a modal dialog of the main window is open, and for
// a row the sheet does not have.
inline constexpr quint32 Cor_Preta = 0x000000;
inline constexpr quint32 Cor_Azul = 0x0000FF;                  // RGB
struct Estilo_Linha
{
    quint32 corTexto = Cor_Preta;
    int destaque = 0;

    bool operator==(const Estilo_Linha &) const = default;
};
void MudaCor_Total(int linha, Estilo_Linha &estilo);

// The text a value cell holds: the amount formatted with the line's display
// mask for the grid column's value column, in the fixed pt_BR notation
// ("1.234,56"); a line without a mask there gets the plain notation ("1234,56").
QString Formata_Valor_Celula(int linha, int coluna, Valor valor);

// The sheet in memory as the formula evaluator reads it.
class Fonte_Ficha : public Calculo_Generico::Fonte
{
public:
    int linhaDoItem(int item) const override;
    QStringView celula(int linha, int coluna) const override;
    QStringView mascaraReduzida(int linha, int colunaValor) const override;
    int valoresPorPeriodo() const override;
};

}
