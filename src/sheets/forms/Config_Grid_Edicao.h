#pragma once
#include "sheets/model/Config_Grid.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>

#include <functional>

// The editing layer of the line grids: what each key does in a grid, where the
// cursor goes and on which lines it may rest, the period caption of the value
// split, the characters a cell accepts and how a cell's stored text is shown.
// The rules work on the sheet in memory (VarPublica, Config_Fichas) and on a
// grid seen through Config_Grid::Grade, so that a test drives them without a
// window. Key codes are the virtual-key codes and character codes of
// platform/KeyCodes.
namespace Config_Grid {

// What the rules read of a line grid and ask of it. A grid has the lines of
// VarPublica::Matriz_Valores as rows and its columns as columns: 0 the
// description, 1 the symbol (both in the frozen split), 2 and on the values
// (the value split, which scrolls sideways and carries a caption).
class Grade
{
public:
    virtual ~Grade() = default;

    // The cursor: whether there is a current row, its line and grid column.
    virtual bool temLinhaCorrente() const = 0;
    virtual int linha() const = 0;
    virtual int coluna() const = 0;
    // The window over the lines: its first line and how many lines it shows.
    virtual int primeiraLinhaVisivel() const = 0;
    virtual int linhasVisiveis() const = 0;
    // The value split: its leftmost grid column, and whether it has any width.
    virtual int colunaEsquerda() const = 0;
    virtual bool divisaoComTamanho() const = 0;

    // Moves the cursor, the window following it. The cell being edited is
    // committed first; when the commit is refused the cursor stays (false).
    virtual bool vaiPara(int linha, int coluna) = 0;
    // Commits the cell being edited without moving; false when refused.
    virtual bool confirmaCelula() = 0;
    // Scrolls the window by lines and the value split by columns (negative: up, left).
    virtual void rolaLinhas(int linhas) = 0;
    virtual void rolaColunas(int colunas) = 0;
    virtual void defineTituloDivisao(const QString &titulo) = 0;
    virtual void focaGrade() = 0;

    // The cell editor. While it is closed its text is the stored text of the
    // current cell, its caret at 0 and nothing selected.
    virtual bool editorAtivo() const = 0;
    virtual QString textoEditor() const = 0;
    virtual int posicaoCursor() const = 0;
    virtual int tamanhoSelecao() const = 0;
    // Opens the editor on the current cell with the text, the caret at the position.
    virtual void abreEditor(const QString &texto, int posicao) = 0;
    virtual void defineTextoEditor(const QString &texto, int posicao) = 0;
    // Selects the whole text of the open editor.
    virtual void selecionaTextoEditor() {}
    // Closes the editor, dropping what it holds.
    virtual void fechaEditor() = 0;
};

// ---- State of the grid that last received a key or a cursor change ----------

inline short Ultima_Tecla = 0;                 // 37 Left and 39 Right matter
inline short Ultima_Linha_Digitavel = -1;      // last typed line of the current value column
inline short Qtd_Linhas_Grade = 0;             // upper row bound of VarPublica::Matriz_Valores

// ---- Index lists --------------------------------------------------------------
// Lists of lines in ascending order; the single entry -1 marks an empty list and
// is never returned as a line.

bool Contem_Linha(const QList<int> &lista, int linha);
int Linha_Anterior(const QList<int> &lista, int linha);       // greatest entry below, or -1
int Linha_Seguinte(const QList<int> &lista, int linha);       // smallest entry above, or -1
// The line itself when listed, else the next entry, else the previous one, else -1.
int Linha_Mais_Proxima(const QList<int> &lista, int linha);
// Not listed: the previous entry (Acima) or the next (Abaixo); listed, or none
// that way: the entry the other way.
int Linha_Pagina_Acima(const QList<int> &lista, int linha);
int Linha_Pagina_Abaixo(const QList<int> &lista, int linha);

// ---- Keys and cursor ----------------------------------------------------------

// A key going down in a grid: the virtual-key code in and out (0 swallows the
// key) and the shift state (1 Shift, 2 Ctrl, 4 Alt). Moves the cursor, scrolls
// and captions as the key says; a run-time error swallows the key and gives
// the focus back to the grid.
void Grid_KeyDown(int &tecla, int shift, Grade &grade);
// The cursor reached another cell: it is kept on the lines it may rest on.
void Grid_RowColChange(Grade &grade);

// The movers the keys run (tecla in and out where given; each swallows its key).
void Avanca_Celula(Grade &grade, int &tecla);                  // Tab, Enter
void Recua_Celula(Grade &grade, int &tecla, bool tabulacao);   // Up; Shift+Tab when tabulacao
void Desce_Linha(Grade &grade, int &tecla);                    // Down
void Move_Esquerda(Grade &grade, int &tecla);
// The cursor goes to line 0 of a column, and from there to a line of it (none
// for -1).
void Entra_Coluna(Grade &grade, int coluna, int linha);
void Move_Direita(Grade &grade, int &tecla);
void Pagina_Acima(Grade &grade, const QList<int> &lista);
void Pagina_Abaixo(Grade &grade, const QList<int> &lista);
void Vai_Primeira_Linha(Grade &grade, const QList<int> &lista);
void Vai_Ultima_Linha(Grade &grade, const QList<int> &lista);
void Mantem_Linha_Digitavel(Grade &grade, const QList<int> &lista);
void Mantem_Linha_Calculada(Grade &grade, const QList<int> &lista);
// The value split's caption follows its leftmost column: the quarter on a
// quarterly sheet (VarPublica::Trimestre_Corrente too), the month on a monthly
// sheet of more than one value per period; other sheets keep theirs.
void Atualiza_Titulo_Periodo(Grade &grade);

// ---- Typed characters and the display of a cell -------------------------------

// A character typed into the current cell (its character code) → the character
// the cell takes, or 0 when it is refused. The filter may open the editor with
// a text of its own ("0," for a decimal comma typed first) or ask whether a
// negative value is meant.
int Grid_KeyPress(int caractere, Grade &grade);

// The text a grid shows for a cell's stored value, for a form of 1, 2 or 3
// values per period. A blank value of a value line is given its default ("0",
// or a blank for dates and text) in VarPublica::Matriz_Valores as well.
void Grid_FormatText(int tipoFormulario, int coluna, QString &valor, int linha);

// ---- Hand-overs to the forms of sheets 11, 16, 27, 29A, 67A, 67B and 70 --------
// The forms that own option groups beside their grid, and sheet 27's form with
// its own movers, install these. Until then sheet 27 moves as every sheet and
// the focus stays in the grid.

// The rate of a line of sheet 27 as the user leaves it: above 100 on lines 3,
// 4 and 6 it is refused (270020) and the cell becomes "0,00", -1; above the
// line's limit a warning only, 0 (270030, 270040; 270050 for any rate on line
// 6 outside "ES", 270060 above 9 there).
int Verifica_Aliquota_Ficha_27(Grade &grade, int linha, int coluna, const QString &texto);
// A rate of sheet 27 as typed (0 for a text that is no number), and whether
// it is above 100: a rate too long to be read as an amount is too.
bool Aliquota_Acima_De_Cem(const QString &texto, Valor &aliquota);
// The warning a rate of sheet 27 deserves on its line; empty when none.
QString Aviso_Aliquota_Ficha_27(int linha, Valor aliquota);
// Puts sheet 27's movers below in their hooks: each checks the rate of the
// line it leaves first and stays on a refused one.
void Instala_Movimentos_Ficha_27();

// Sheet 27's movers: Tab and Enter, Shift+Tab and Up, Down.
inline std::function<void(Grade &, int &tecla)> Avanca_Celula_Ficha_27;
inline std::function<void(Grade &, int &tecla)> Recua_Celula_Ficha_27;
inline std::function<void(Grade &, int &tecla)> Desce_Linha_Ficha_27;
// Tab or Enter on the last value column (67A, 67B).
inline std::function<void(Grade &)> Passa_Opcoes_Apos_Ultima_Coluna = [](Grade &) {};
// Down below the last typed line (67A, 67B).
inline std::function<void(Grade &)> Passa_Opcoes_Abaixo_Ultima_Linha = [](Grade &) {};
// Shift+Tab above the first line of the first value column (11, 16, 29A, 70).
inline std::function<void(Grade &)> Passa_Opcoes_Acima_Primeira_Linha = [](Grade &) {};

}
