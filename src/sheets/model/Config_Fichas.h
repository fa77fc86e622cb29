#pragma once
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Valor.h"
#include "shell/Registro_Formularios.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>

class Janela_Progresso;

// The sheet engine: the definition of the sheet being built, its periods and
// grid columns, its lines and the matrix of its cells. Everything here works on
// one sheet at a time, the last one laid out, through the shared state of
// VarPublica and User_Types_Public::Definicao_Ficha.
namespace Config_Fichas {

// ---- The definition --------------------------------------------------------

// The sheet's definition from the cached dictionary: Geral::Carrega_Dicionario_Ficha.
using Geral::Carrega_Dicionario_Ficha;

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

// A line sheet whose period mask for the open declaration marks no period (a
// monthly sheet by its months, any other by its quarters): it holds no rows by
// design, as a presumed-profit sheet of a declaration without a presumed
// quarter. Its build lays out its lines alone, reads nothing and saves nothing.
bool Ficha_Sem_Periodos(const QString &ficha);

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
    // also takes the further grid setting 5. That setting chose the cursor
    // style of another grid (5 no highlight, 6 a floating editor, which the
    // estimates asked for); the line grid always edits in place and
    // highlights its current cell while it has the focus, so it keeps the
    // value for the printouts and reads nothing of it.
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

// While a scope lives, Carrega_Linhas_Ficha reads the dictionary lines of a
// sheet once per presentation and serves them again to the sheet's later
// builds: a recalculation builds some sheets once per establishment or company
// abroad. What the declaration's answers make of the lines is applied at each
// build all the same. The lines are the delivered dictionary, which nothing
// writes while a pass runs; they are forgotten when the outermost scope ends,
// and read again when the symbol or mask table was reloaded or the connection
// opened another database since they were read.
class Escopo_Linhas_Dicionario
{
public:
    Escopo_Linhas_Dicionario();
    ~Escopo_Linhas_Dicionario();
    Escopo_Linhas_Dicionario(const Escopo_Linhas_Dicionario &) = delete;
    Escopo_Linhas_Dicionario &operator=(const Escopo_Linhas_Dicionario &) = delete;
};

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
    // The rules coded per sheet and item (Calculo_Generico::Avalia_Regra_Total).
    void avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                               Valor &resultado) const override;
};

// ---- The open sheet --------------------------------------------------------

// The save of the open line sheet and its rebuild, which the main window's
// commands call through the forms' registry (Registro_Formularios);
// Instala_Rotinas puts Grava_Ficha_Aberta and Reabre_Ficha_Aberta in them.
using Registro_Formularios::Grava_Ficha_Ativa;
using Registro_Formularios::Reabre_Ficha_Ativa;

// ---- Enabling lines and the option rules ------------------------------------

// Enables the line of an item in value column 1 (colunaValor 1) or 2 (any
// other) with a capture code 1 to 4: its symbol (also in the row's cell 1),
// value kind, display and input masks (by mask code), total and transport
// formulas; an empty cell at the grid column becomes "0", and the index lists
// follow the change of code. A change the lists do not provide for is
// reported ("Habilita Tipo"), and the line takes the new code all the same.
// An item the sheet does not carry is left alone.
void Altera_Captacao_Linha(int captacao, int item, int coluna, const QString &total, const QString &transporte,
                           int colunaValor, int mascara, int tipoValor);
// Adds the row to the target list, then takes it from the source list.
void Move_Linha_Lista(QList<int> &origem, QList<int> &destino, int linha);

// The option rules of the sheets whose lines change period by period with the
// declaration's answers and the assessment of each quarter. Each runs once
// per grid column (VarPublica::Ultima_Coluna_Regras; 99 lets the next call
// run) and then recomputes the column's totals (18A its transports first),
// unless semRecalculo. The period is the quarter (4 for an annual sheet) or,
// for 11, 16 and 68A, the month.
void Aplica_Regras_Ficha_04A(const QString &ficha, int trimestre, int coluna, bool semRecalculo = false);
void Aplica_Regras_Ficha_11_16(const QString &ficha, int mes, int coluna, bool semRecalculo = false);
// The basis of a month of 11 and 16 in VarPublica::Forma_Calculo_Mes, as
// every reader takes it (Leitura_Resposta::Escolha): 0 the gross revenue and
// additions, also for an empty basis; 1 a balance sheet or trial balance; -1
// for a month outside 1 to 12 or a basis no option stands for.
int Base_Calculo_Mes(int mes);
void Aplica_Regras_Ficha_12A(const QString &ficha, int trimestre, int coluna, bool semRecalculo = false);
void Aplica_Regras_Ficha_17(const QString &ficha, int trimestre, int coluna, bool semRecalculo = false);
void Aplica_Regras_Ficha_18A(const QString &ficha, int trimestre, int coluna, bool semRecalculo = false);
void Aplica_Regras_Ficha_68A(const QString &ficha, int mes, int coluna, bool semRecalculo = false);
// Whether a sheet has option rules (04A, 04AR, 11, 16, 12A, codes beginning
// "17", 18A, 68A), and its rule run for a period and grid column.
bool Tem_Regras_Ficha(const QString &ficha);
void Aplica_Regras_Ficha(const QString &ficha, int periodo, int coluna, bool semRecalculo = false);
// The period the build gives a sheet's rule in a grid column: the month for
// 11, 16 and 68A; for 04A and 12A the quarter, or 4 under annual assessment;
// otherwise the column's quarter.
int Periodo_Regras_Coluna(const QString &ficha, int coluna);
// The display mask of each line of the sheet in memory in each grid column,
// by row and grid column as VarPublica::Matriz_Valores: the mask the option
// rules of the column's period give the line there, which is the one the
// form formats the cell with once the cursor enters the column. The build
// leaves the lines as its first column has them. Columns 0 and 1 have none.
// The rules run again without recalculation, and the lines, their lists and
// the cells are then put back as the build left them.
QList<QStringList> Mascaras_Valor_Colunas();

// ---- The stored values ------------------------------------------------------

// The rows of a line sheet in its data table: every key field the table has
// before its first value field that tells sheets apart takes part
// (In_Declaracao, In_Ficha, In_Seq_Estabelecimento, In_Seq_Empresa), wherever
// it stands, so that a save never touches the rows of another declaration,
// establishment, company abroad or sheet variant. Names are checked against
// the schema; the values are bound. A sheet without a data table, or whose
// table has none of those keys, raises RuntimeError::Raised.
struct Selecao_Ficha
{
    QString tabela;                    // quoted for SQL text
    QString condicao;                  // "In_Declaracao = ? AND In_Ficha = ?"
    QVariantList valores;              // in the order of the condition's marks
    QString ordem;                     // period, ten-day period, value column, storage order
};
Selecao_Ficha Monta_Selecao_Ficha(const QString &ficha);

// Default cells of the sheet built: " " for date, CPF and CNPJ lines, "0" for
// the others, nothing for lines not editable but totals.
void Inicializa_Valores_Grade();

// Fills the matrix of a sheet just laid out from its stored rows, taken in
// order of period and value column, the n-th row in grid column n + 1, with
// the answers kept in the rows and the option rules of every column; then
// loads its transported values. A sheet without rows gets the default cells
// and a message: the build never asks this of a sheet without periods, which
// holds none by design. A row that cannot be read (a value field the table lacks,
// a stored value that is not a number, more rows than columns) is reported
// and ends the load: false, and the sheet is never saved until it is built
// again. A stored number that no amount can hold fills its cell in full digits
// and the load goes on: one message names every such cell, and the load gives
// false (nothing is to be computed over them), but the sheet can be saved,
// those cells put back as stored unless they were typed over.
bool Carrega_Valores_Ficha(const QString &ficha);

// Saves the sheet in memory under its code: its stored rows are replaced by
// one row per grid column (the option rules of each column applied again with
// recalculation), its transported values are written and the sheets that
// depend on it flagged as stale, all as one level of TransactionScope. Every
// value is read as an amount and stored as a number; text fields keep their
// text. A failure rolls that level back, so the stored rows stay as they
// were, and is reported through the central error routine: false.
// A sheet without periods (Ficha_Sem_Periodos) has nothing to save: true.
// Nothing is saved (false) for a sheet whose load stopped short or that was built for
// printing, and a code, declaration, establishment or company other than the
// build's is refused and reported. Asked while a message box is up
// (VarPublica::Mensagem_Aberta), the save waits until the box is closed.
bool Grava_Ficha(const QString &ficha);
// Whether a save waits for a message box to close; and the waiting saves
// done now, when no box is up (the program runs them from its event loop).
bool Gravacao_Adiada();
void Conclui_Gravacao_Adiada();

// The stale sheets of the open declaration, by two-digit sheet number: set by
// a save for the sheets that read the saved one, cleared by the opening of a
// sheet once it rebuilt them, and all at once by Atualiza_Fichas_Desatualizadas.
// Flags of another declaration are dropped.
bool Ficha_Desatualizada(int numero);
bool Alguma_Ficha_Desatualizada();
void Marca_Ficha_Desatualizada(int numero, bool desatualizada);
void Marca_Dependentes_Desatualizadas(const QString &ficha);

// ---- Building a sheet -------------------------------------------------------

// The grid of the sheet form that shows the open sheet. A sheet form gives it
// to Abre_Ficha when it loads and takes it back (Libera_Grade_Ficha) when it
// closes: while no sheet form is open (the blocking window, a record list),
// the main window's save and rebuild of the open sheet do nothing.
class Grade_Formulario
{
public:
    virtual ~Grade_Formulario() = default;
    // The fixed look of sheet grids.
    virtual void formata() {}
    // Shows VarPublica::Matriz_Valores: its number of rows, refreshed.
    virtual void vincula() {}
    // After the sheet is built again in the grid from its stored values:
    // every cell shown again. The command that built it again gives the user
    // the place he was in back.
    virtual void reexibe() {}
};
inline Grade_Formulario *Grade_Ficha = nullptr;
void Libera_Grade_Ficha(const Grade_Formulario *grade);
void Formata_Grade_Ficha();

// The answers a sheet keeps beside its amounts, each in a field of every row
// of its sheet (29A's question, the answers of 67A, 67B and 70): how many,
// and their values, in the order of the table of answers the sheets' load
// and save walk.
inline constexpr std::size_t Quantidade_Respostas = 9;
using Valores_Respostas = std::array<QString, Quantidade_Respostas>;
// The values the answers' public variables hold now, in the order of the
// table of answers.
Valores_Respostas Respostas_Atuais();

// A cell whose stored value is no number, or a number no amount can hold (a
// damaged file, another program): the matrix shows it as Campo_Entrega::Le_Valor
// gives it (full digits, or the stored text), and a save puts the stored value
// back as long as the cell keeps that text.
struct Celula_Fora_Do_Tipo
{
    int linha = 0;
    int coluna = 0;
    QString texto;                     // what the matrix holds
    QVariant armazenado;               // what the table holds
};

// The sheet whose lines and matrix are in memory, as the last build left it.
struct Ficha_Montada
{
    QString ficha;                     // empty: none
    int apresentacao = 0;              // 1 screen, 2 printing
    bool formulario = false;           // built into the open form's grid
    // Its load stopped short of the last cell: it is never saved.
    bool cargaParcial = false;
    QList<Celula_Fora_Do_Tipo> foraDoTipo;
    // The stored rows the load placed, by grid column, and those it could
    // not place (a value column the sheet lacks, a period it does not have,
    // a second row of one column), by rowid: a save replaces the first and
    // leaves the others as they are. A sheet with no stored row at all has
    // its rows created by the save.
    QList<int> colunasGravadas;
    QList<qint64> linhasDeixadas;
    // The flag of 29A's answer as another sheet of its table (29B) stored
    // it, by grid column: 29A alone answers it, and that sheet's save keeps it.
    QHash<int, QVariant> enquadradaArmazenada;
    // The text fields of the stored rows the load placed (the sheet's
    // answers, the month's basis of 11 and 16, text lines such as 38's), as
    // the rows hold them, by grid column and field: a save writes such a
    // value back while what it would write reads the same
    // (Leitura_Resposta::Le), so that a Null or a blank nobody changed stays
    // as it was stored.
    QHash<QPair<int, int>, QVariant> textosGravados;
    // The stored rows the load placed, by grid column, as they were read and
    // then as each save in place of this build left them: a save in place
    // gives a line its rules close in the column's period what a row written
    // anew holds there (the table's default, no figure).
    QHash<int, QList<QVariant>> linhasGravadas;
    // Built while the verification's run has named damaged stored values
    // (and for the open form): the stored row each grid column was loaded
    // from (its rowid), and the cells left as stored
    // (Calculo_Generico::Escopo_Mantidas). A save writes the other cells
    // into those same rows and leaves these as they are.
    QHash<int, qint64> linhaDaColuna;
    Calculo_Generico::Celulas_Grade mantidas;
    // The grid columns of the open form, or of a printout, whose place a
    // row it left out may stand for: a place a second row also holds, and, where a row has no place,
    // every place no row holds (it may be the one the row was taken from).
    // Their cells are left as stored, with whatever reads them, and the save
    // writes only what the user changes.
    QList<int> lugaresIncertos;
    // A form's sheet holding stored values no amount reads opens computing
    // nothing, and its save writes into the rows it was loaded from only
    // the cells whose value differs from the one they opened with (what the
    // user typed and the totals it recomputed), and the answers when one
    // changed: the matrix, the cells holding such values and the answers as
    // it opened.
    bool soAlteradas = false;
    // Built outside a run only to name to the sheets that read it what it
    // leaves as stored (a source of a form's sheet): computed around a
    // stored value no amount reads, never saved, with no message of its own.
    bool paraNomear = false;
    QList<QStringList> abertura;
    Calculo_Generico::Celulas_Grade foraDoTipoAbertura;
    Valores_Respostas respostasAbertura;
    std::array<QString, 13> formaCalculoAbertura;
    Colunas_Periodo colunas;           // as the build laid them out
    bool semPeriodos = false;          // no period of the declaration: no rows (Ficha_Sem_Periodos)
    int declaracao = 0;
    int estabelecimento = 0;
    int empresa = 0;
    quint64 geracao = 0;               // counts the builds

    // Its stored values could not all be read as amounts: nothing was
    // computed over them.
    bool cargaFalhou() const { return cargaParcial || !foraDoTipo.isEmpty(); }
    // What the user does on the open form's sheet is kept: a sheet read only
    // in part is never saved.
    bool alteravel() const { return !formulario || !cargaParcial; }
};
const Ficha_Montada &Ficha_Em_Memoria();
// The cell of the sheet in memory that still holds, as loaded, a stored value
// no amount reads (shown by its text); nothing for any other cell. Every
// reader of the sheet in memory asks this first: such a cell is never read as
// a figure (Fonte_Ficha reports Falha_Valor_Danificado, the grid shows it as
// it stands).
const Celula_Fora_Do_Tipo *Fora_Do_Tipo(int linha, int coluna);
// The one note of a sheet holding what is kept as stored, through the
// message service: its cells whose stored value no amount reads (each named
// with its line, period and value), and its rows a printout leaves out or
// labels by a place as stored (a row out of place, or a second row of a held
// place), each named by its place as stored. Nothing when both are empty.
void Avisa_Gravados(const QString &ficha, const QStringList &celulas, const QStringList &registros);
// The cells of the sheet in memory left as stored while it holds such
// values, or the open form's cells of a place a row it left out may stand for
// (lugaresIncertos): the passes over it leave them, and whatever reads them,
// when no run holds cells of its own (Calculo_Generico::Escopo_Mantidas).
// Nothing for a sheet without any.
Calculo_Generico::Celulas_Grade *Mantidas_Da_Ficha();

// The check of a value typed into a cell of the open form's sheet: while it
// lives, a stored value no amount reads in that cell counts as replaced, and
// the totals left as stored for it may be computed again (those that read
// another such value are left again). A value refused leaves the cell as it
// was: unless confirmed, the scope puts everything back when it ends.
class Digitacao_Celula
{
public:
    Digitacao_Celula(int linha, int coluna);
    ~Digitacao_Celula();
    Digitacao_Celula(const Digitacao_Celula &) = delete;
    Digitacao_Celula &operator=(const Digitacao_Celula &) = delete;
    void confirma() { confirmada = true; }

private:
    QList<Celula_Fora_Do_Tipo> foraDoTipo;
    Calculo_Generico::Celulas_Grade mantidas;
    bool confirmada = false;
};
// Whether the user may change the sheet of the open form (a value typed, an
// answer chosen): on a sheet read only in part the change would be lost on
// leaving, so it is refused, and a message says why.
bool Ficha_Alteravel();

// Outside a verification's run, what a sheet's sources leave as stored
// because they read a damaged value (their own, or one a source before them
// left) is named to the sheet's build while this lives, as a run names it:
// first, where reconstroi, the stale sources are rebuilt and saved; every
// other source is built, never saved, for that alone. In a run, the run
// names it.
class Fontes_Nomeadas
{
public:
    Fontes_Nomeadas(const QString &ficha, bool reconstroi);
    ~Fontes_Nomeadas();
    Fontes_Nomeadas(const Fontes_Nomeadas &) = delete;
    Fontes_Nomeadas &operator=(const Fontes_Nomeadas &) = delete;

private:
    bool foraDeExecucao;
};

// Builds the open sheet (VarPublica::Ficha_Corrente) into the form's grid:
// first, unless semFontes, the stale sheets that feed it are rebuilt and saved
// in a fixed order; then the line sheets are laid out, loaded, transported,
// ruled and totalled, and the dependent record lists handed to their form.
// The busy pointer shows meanwhile, and goes however the opening ends.
void Abre_Ficha(Grade_Formulario *grade, bool semFontes = false);
// The build: periods, lines, stored values, transports, option rules and
// column totals. Without a sheet code the sheet is VarPublica::Ficha_Corrente
// and the form's grid is laid out and bound; with one, nothing visible is
// touched and a screen build (apresentacao 1) is saved, unless semGravar.
// False when the stored values could not all be read, or the save failed.
bool Monta_Ficha(int apresentacao, const QString &tipoPeriodo, int valores,
                 const std::optional<QString> &ficha = std::nullopt, bool semGravar = false);
// Builds any line sheet in memory (false, and nothing done, for another
// code): a screen build is saved unless semGravar; a build for printing is
// never saved.
bool Monta_Ficha_Oculta(const QString &ficha, int apresentacao, bool semGravar = false);

// What Grava_Ficha_Ativa and Reabre_Ficha_Ativa run once installed: the save
// of the open sheet before a command of the main window (sheet 54 only
// recomputes the gross revenue, sheet 35 stores its net profit first), and its
// rebuild in its form afterwards, without its stale sources (the command
// around it keeps the user's place).
void Grava_Ficha_Aberta();
void Reabre_Ficha_Aberta();

// Recomputes the company's gross revenue and stores it in the open
// declaration's row and record (Va_RBT). A failing database raises
// RuntimeError::Raised.
void Atualiza_Receita_Bruta();
// Whether a sheet is in the open declaration's table of enabled sheets.
bool Ficha_Habilitada(const QString &ficha);

// Routines of other modules that the build calls, installed by them: the
// gross revenue of the establishments' list (until then Atualiza_Receita_Bruta
// stores nothing), the set-up of a dependent record list in its form, and the
// net profit that the form of sheet 35 stores before its save.
inline std::function<Valor()> Calcula_Receita_Bruta_Total;
inline std::function<void(const QString &ficha)> Configura_Ficha_Lista = [](const QString &) {};
inline std::function<void()> Atualiza_Lucro_Liquido = [] {};

// ---- The calculation pass before a verification ---------------------------

// Builds, saves again and checks every line sheet of the open declaration's
// tree (VarPublica::Fichas_Declaracao) in tree order: 04 to 18, 27, 29, 35 to
// 40, 46 to 51 and 67 to 70, sheet 35 once per company abroad; of 54 only the
// gross revenue is stored. The window's bar moves by sheet number, then to
// 100; the delivery dialog's frame says what runs. One level of
// TransactionScope: a sheet whose stored rows cannot be read was reported by
// its load, is skipped and the pass goes on; a failed save stops it
// (RuntimeError::Raised, Formularios::Erro_Ja_Exibido), and so does any
// failure of the database. VarPublica::Seq_Empresa_Corrente ends as it began.
void Executa_Calculos_Transportes(Janela_Progresso &janela);
// The stored lines of the open declaration that read a stale sheet computed
// again, so that whatever reads the stored lines next (a printout, a backup
// copy, a sheet of another session) finds them as a verification would
// leave them: the pass above, with no window and no issue recorded, the
// busy pointer showing; then no sheet is stale. Nothing when none is. A
// failure is reported and the declaration's rows stay as they were, still
// stale.
void Atualiza_Fichas_Desatualizadas();
// Evaluates again every total formula (lines of capture 2 and 3) of the sheet
// just built, in every grid column, and records "001450" for a result outside
// the range of a declaration's amounts, with the column's label and the
// line's item. A failure of the evaluation is shown (" Criticas_Genericas "
// and its text) and ends the check of the sheet; what was found before it is
// recorded.
void Criticas_Genericas(const QString &ficha);
// Moves the bar by a two-digit sheet number ("09": 20); a number of no step
// leaves it as it is.
void Atualiza_Progresso_Calculo(const QString &numero, Janela_Progresso &janela);
// The label of a period ("T" quarter, "M" month) and of a value column of a
// sheet, by which an issue of the generic check tells its column. A sheet of
// one value column takes its value column 1's label.
QString Monta_Rotulo_Periodo(const QString &tipo, int periodo);
QString Monta_Rotulo_Coluna(const QString &periodo, int colunaValor, const QString &ficha);
// How the generic check records an issue: the verification installs its
// recorder around the pass; unset, nothing is recorded.
inline std::function<void(const QString &codigo, const QString &ficha, const QString &sequencia, int linha)>
    Registra_Pendencia;

// Installs the sheet engine's routines in the hooks that the main window and
// the declaration's commit call: Grava_Ficha_Ativa, Reabre_Ficha_Ativa,
// Atualiza_Linhas_Dependentes and Recalculo_Declaracao::Recalcula_Todas_Fichas.
// Called at start.
void Instala_Rotinas();

}
