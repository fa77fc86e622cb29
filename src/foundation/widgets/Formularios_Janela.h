#pragma once
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QAbstractItemView;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QSize;
class QSqlQueryModel;
class QSqlRecord;
class QTableView;
class QWidget;

// The routines of module Formularios that work on the forms' widgets. The rules
// they apply are in foundation/Formularios.h; the key filter of the editing
// forms is FiltroCampos.
namespace Formularios {

// A BackColor value (0xBBGGRR) as a colour.
QColor Cor_Qt(long corBGR);

// Gives an open form the focus where its typing goes: the field or grid that
// had it last, or, when that can no longer take it (a grid's cell editor
// closed since, a field hidden or switched off), the nearest control around it
// that can, else, when it is gone (a cell editor deleted), the form's first
// field. Focus given to the form itself would take no typing: a form that was
// left keeps its place, and the keys typed when it comes back go on where they
// stopped (in a cell being typed as it was left too: Retoma_Digitacao). A form
// just opened (`recemAberto`), or one that held the focus itself, still
// placing it, gets it as a whole, to place it itself (its focus proxy, or its
// first cell once laid out).
void Foca_Campo_Formulario(QWidget *formulario, bool recemAberto = false);

// What the user was typing in a grid's cell when something other than the
// user's own keys in the grid ended it to store the figure (a command, a
// window taking the focus, a button of the form): the text as typed, its
// caret and selection, and the figure the cell showed once that text was
// stored. The editor opens again so only where the cell still shows that
// figure: a command that changed it leaves the next key to start a new one.
struct Digitacao
{
    QString texto;
    int cursor = 0, inicioSelecao = -1, tamanhoSelecao = 0;
    QString figura;
};

// Where the user is in a form: the control that has its focus, named by the
// path of controls that leads to it from the form, so that another instance
// of the same form (the form closed and opened again) finds it again; the
// caret and selection of a text field; the current cell of the form's grid,
// the one the control is in, or else the first grid with a current cell (a
// record list's chosen row, while the focus is on one of its buttons), the
// record that row shows where the grid's rows are stored records (its key,
// RecordKeyRole), and where that grid was scrolled (its scroll bars' values:
// the lines and the period in sight).
struct Lugar_Formulario
{
    struct Passo
    {
        QString classe, nome;
        // Among the siblings of the same class and name.
        int ordem = 0;
    };
    QList<Passo> caminho;
    int cursor = -1, inicioSelecao = -1, tamanhoSelecao = 0;
    QList<Passo> grade;
    int linha = -1, coluna = -1;
    // Null where the row is no record (a line of a sheet, a new row not yet
    // written).
    QVariant registro;
    int rolagemVertical = 0, rolagemHorizontal = 0;
    // The cell being typed when a command ended the typing (Encerra_Digitacao).
    std::optional<Digitacao> digitacao;

    bool vazio() const { return caminho.isEmpty(); }
};

// The row of a grid's model where the user's place is, from the record it
// showed (RecordKeyRole) and its row number then: the row of that record
// where the place names one, the list's first row where that record is gone
// (-1 in an empty list); else the row of that number. The one rule that
// finds a place in a list written, sorted or read again since.
int Linha_Do_Registro(const QAbstractItemModel *modelo, const QVariant &registro, int linha);

// Ends the typing in the grid's open cell editor by `encerra`, which stores
// what the editor holds and closes it, noting what was typed with the grid
// until the user does something else in it (a key, a click, the focus
// brought in by a click or Tab): the place a command takes next (Lugar_Foco)
// carries it; the focus back in the grid from another window, or given back
// to the form where the user left it (Foca_Campo_Formulario), resumes it. A
// figure the cell refuses keeps its editor, and nothing is noted. Without an
// open editor (or a grid) `encerra` runs alone and a note made before stays.
void Encerra_Digitacao(QAbstractItemView *grade, const std::function<void()> &encerra);
// The cell editor of the grid's current cell opens again as the typing left
// it, the text as typed and the caret where it was, when the cell shows the
// figure that typing stored; a key typed next goes on with it. True when the
// editor is open again.
bool Retoma_Digitacao(QAbstractItemView *grade, const Digitacao &digitacao);
// The same with the typing noted on the grid, where its cursor is still on
// the noted cell. The note is dropped either way.
bool Retoma_Digitacao(QAbstractItemView *grade);

// The place of the control that has the form's focus; empty when none of its
// controls has it (the form itself, or nothing). Where its grid's cell was
// being typed when a command ended the typing (noted on the grid, the cursor
// still on that cell), the place carries what was typed.
Lugar_Formulario Lugar_Foco(const QWidget *formulario);
// Gives the form the focus at a place taken from it or from another instance
// of it: the same control (the nearest one around it that can take the focus,
// where a step of the path has no match, as a cell editor of the other
// instance), the same cell of its grid when the grid still has it, scrolled
// as it was first (where its sizes allow) and then as far as that cell needs,
// the same caret and selection, the caret kept within the text, and the
// cell's editor open again where the place carries what was being typed in
// it (Retoma_Digitacao). False, and nothing done, when no control of the form
// that can take the focus matches the place. `rolada` runs once the grid is
// scrolled back, before its cell is made current (what the form does for the
// lines or period in sight).
bool Volta_Ao_Lugar(QWidget *formulario, const Lugar_Formulario &lugar, const std::function<void()> &rolada = {});

// A form that gives the user's place back a way of its own (a line sheet runs
// the rules and caption of the period in sight before its cursor goes back to
// a line they open), and takes a first place of its own where the user's is
// no longer in it (the sheet's first focus line). True when the focus is at
// the user's place. The one way such a form is given its place: at once when
// a command left it open (Comando_No_Lugar), else by its own first placement
// of the focus as it opens again (Toma_Lugar_Dado).
class Lugar_Proprio
{
public:
    virtual bool Volta_Ao_Lugar_Proprio(const Lugar_Formulario &lugar) = 0;

protected:
    ~Lugar_Proprio() = default;
};

// The sheet a place belongs to: the declaration and the sheet's code. Empty:
// the place belongs to no sheet that a command makes again.
struct Chave_Lugar
{
    int declaracao = 0;
    QString ficha;

    bool vazia() const { return declaracao == 0 && ficha.isEmpty(); }
    bool operator==(const Chave_Lugar &) const = default;
};

// The user kept where he is across a command that builds the open form's
// sheet again or closes the view and opens it again: the one routine every
// such command runs through, and the last to place the focus. `aberto` names
// the form open at the moment (none: no sheet is open). As the command
// begins, the user's place in that form is noted (Lugar_Foco), what is being
// typed still open; `encerra` then ends the typing (the figure typed stored,
// the row being typed written), and the place names the record that row is
// once written. `comando` runs: its windows, the sheet built again in the
// form, or the view closed and opened again. The place is then given back
// once: to the same form still open at once, its own way where it has one
// (Lugar_Proprio), else to the control and cell of the place (the nearest
// control that takes the focus where it is gone); to the form of the sheet
// `chave` names made again by the command, at its first placement of the
// focus (Da_Lugar_Pendente; Coloca_Foco, or Toma_Lugar_Dado where the form
// gives the place back its own way). The place is pending only while
// the command runs, also where it ends by an exception.
void Comando_No_Lugar(const std::function<QWidget *()> &aberto, const std::function<void()> &encerra,
                      const std::function<void()> &comando, const Chave_Lugar &chave = {});
// The place of the command under way, handed to the form of the sheet it was
// noted in as the view makes it again, before it is shown: `chave` names the
// sheet the form is made for.
void Da_Lugar_Pendente(QWidget *formulario, const Chave_Lugar &chave);

// Hands the user's place to a form about to be shown again: its first
// placement of the focus goes there (Coloca_Foco).
void Da_Lugar(QWidget *formulario, const Lugar_Formulario &lugar);
// The first placement of the focus of a form just shown: at the place handed
// to it, when it has one and a control of it matches, else by `propria`, the
// form's own (its first field, its grid's first cell). A form that places its
// focus at more than one moment as it opens (as it shows, and again once laid
// out) comes here each time: once the user's place is given back, the later
// moments of that opening leave the focus there, with what was typed since.
// The opening is over once the events pending then have run, or when the
// form is handed a new place: a placement after that is the form's own again.
// True when the focus is at the user's place.
bool Coloca_Foco(QWidget *formulario, const std::function<void()> &propria);
// The place handed to a form that gives it back its own way (Lugar_Proprio),
// taken once by the form's own first placement of the focus, once it is laid
// out (its lines and period in sight as well as its cell); none where it was
// handed none.
std::optional<Lugar_Formulario> Toma_Lugar_Dado(QWidget *formulario);

// The look of a sheet form: grey, Arial 8.25; and its title label
// "lblCaption", Arial 9.75 bold, wrapping.
void Aparencia_Ficha(QWidget *formulario);
QLabel *Cria_Titulo_Ficha(QWidget *formulario);

// Whether the object is the form itself or one of its controls in the form's
// own window. An open choice list is a window of its own (its popup, made
// with the box, is a child of the box): what is typed there is the list's,
// and a form-wide key rule never sees it.
bool Controle_Proprio(const QWidget *formulario, const QObject *objeto);

// Whether the focus that moved to `agora` is only lent: the menu bar takes it
// as a menu is chosen by keys (Alt, Alt with a menu's letter, Escape in a
// menu) and hands it back to the control it took it from as the menu closes,
// before the entry chosen runs. A cell being typed stays open meanwhile, as
// under an open menu, and the entry's command finds it as its shortcut does.
bool Foco_Emprestado(const QWidget *agora);

// Enter in a dialog, one rule for every dialog that takes its keys before
// its controls or whose buttons are not auto-default (Qt would make the first
// of them in Tab's order the default of a dialog that names none, or whose
// default is hidden): on a focused button (`foco`) it presses that button, as
// Space does; from any other control it presses `semBotao`, the window's own
// choice (its default button, the answer a question takes), when one is
// given, enabled and shown, after giving it the focus unless `daFoco` is
// false. Enter held with Shift, Ctrl, Alt or Meta presses nothing; the
// keypad's Enter is Enter. True when the key was Enter, which the dialog then
// takes, pressed or not.
bool Enter_No_Dialogo(QWidget *foco, const QKeyEvent *evento, QPushButton *semBotao = nullptr, bool daFoco = true);
// The dialog's default button while it is shown, enabled or not; none when
// it names none.
QPushButton *Botao_Padrao(const QWidget *dialogo);

// A field under its caption, in a box of its own.
QWidget *Legendado(const QString &legenda, QWidget *campo, QWidget *pai);

// Paints the fields of the form that belong to the group (their "Tag"
// property, "CPO1" to "CPO12") for the editing mode ("GRID", "INCLUIR",
// "ALTERAR") and colour kind (1 to 3); fields of no group are left alone.
void Colore_Campos_Estado(QWidget *formulario, const QString &modo, int grupo, int tipoCor);

// A field the user does not type into (a computed value, a value the row's
// choices lock) shows as the computed values do: switched off, grey, its
// value as legible as a typed one. `travado` false gives it back, white, its
// text coloured as any other field's.
void Trava_Campo(QWidget *campo, bool travado);

// Gives a CPF-or-CNPJ field the mask and value of a stored number: 14
// characters the CNPJ mask, 11 the CPF mask; other lengths leave it unchanged.
void Aplica_Mascara_CNPJ_CPF(const QString &numero, QLineEdit *campo);

// Keeps a masked field wide enough to show every place of its mask, so that a
// long text beside it never squeezes the code it holds.
void Ajusta_Largura_Mascara(QLineEdit *campo);

// The value a field stores: its text without the input mask's literals and
// blanks around ("11.222.333/0001-81" gives "11222333000181").
QString Valor_Campo(const QLineEdit *campo);

// Fills the dialog's labels lblNome, lblCGC, lblAnoCalendario and lblTipo with
// the identification of a DECLARACAO row.
void Preenche_Identificacao_Declaracao(QWidget *dialogo, const QSqlRecord &linha);

// The room a grid's header keeps around a caption, in pixels, and the size a
// caption takes wrapped at its words in a column of that width.
int Margem_Legenda(const QTableView *grade);
QSize Legenda_Quebrada(const QTableView *grade, const QString &legenda, int largura);
// The widest word of a caption, with the header's room around it: the least
// its column takes.
int Largura_Palavra_Legenda(const QTableView *grade, const QString &legenda);

// A grid column's width and what it may give up where the columns are wider
// than the grid's view: a column of free text or of names (cut at its edge,
// whole in its tooltip) down to its floor, about 12 characters or its
// caption's widest word (`palavra`) where that is wider, and, where the
// columns still do not fit, down to that word; any other column keeps its
// width. A column that takes no part (hidden, or given a width of its own)
// has the same width at its floors.
struct Coluna_Encaixe
{
    int largura = 0, piso = 0, pisoMinimo = 0;
};
Coluna_Encaixe Encaixe_Coluna(const QTableView *grade, int largura, int palavra, bool texto);
// The columns' widths fitted to a view `vista` pixels wide: the yielding
// columns give up width, the widest first, down to their floors where that
// lets all fit, else down to their least floors; where even those do not
// fit, the grid scrolls.
QList<int> Encaixa_Larguras(const QList<Coluna_Encaixe> &colunas, int vista);
// The header as tall as the longest caption wraps in its column, and never
// less than `minima`.
void Ajusta_Altura_Cabecalho(QTableView *grade, int minima);

// A grid that fits its columns to its width (Encaixa_Larguras) tells the
// width it needs to show them all at their least floors, its frame and a
// vertical scroll bar counted; and the least width a form takes with nothing
// of it cut: its least size, wider by what a grid of it so told needs beyond
// its own least. The main window leaves the open sheet's form that much
// where it can.
void Define_Largura_Colunas(QAbstractItemView *grade, const QList<Coluna_Encaixe> &colunas);
// The width the grid told; none where it told none.
std::optional<int> Largura_Colunas(const QAbstractItemView *grade);
int Largura_Necessaria(const QWidget *formulario);

// The size a list of pendencies opens with (the verification's, the
// import's): wide enough that a description wraps in few lines.
inline constexpr QSize Tamanho_Lista_Pendencias{720, 520};

// A grid whose rows are as tall as their texts wrapped at the columns'
// widths, so that a long description shows whole. The rows are measured as
// they come (a list fetched a block at a time as it scrolls), and all again
// once the columns' widths settle (a window being resized changes them many
// times). Called once the grid has its model and rows.
void Linhas_Com_Texto_Inteiro(QTableView *grade);

// A grid of a dialog whose rows are chosen or read, never typed in: no cell
// opens an editor, and Tab and Shift+Tab go to the dialog's next or previous
// control. The view's own Tab walks the cells and wraps round, and in a grid
// of many choices makes the next cell the only one chosen; here the current
// row and the selection stay as they are.
void Grade_Somente_Leitura(QAbstractItemView *grade);

// The widths of columns 0 to 5 of a declaration list: the first layout's,
// widened to what each column holds.
void Ajusta_Colunas_Declaracoes(QTableView *grade);

// The list's tooltip becomes the item at the point (in the list's viewport):
// for a folder list (kind 2) the folder's whole path, for any other list the
// item's text; empty away from every item.
void Mostra_Dica_Item_Lista(QAbstractItemView *lista, const QPoint &ponto, int tipoLista);

}

// Shows the cells of a record-list grid as Formularios::Formata_Coluna_Ficha
// says for the form's Tag; the IPI establishment form gives its list of
// establishment types.
class DelegadoColunasFicha : public QStyledItemDelegate
{
public:
    DelegadoColunasFicha(const QString &tag, QObject *pai, const QSqlQueryModel *tiposEstabelecimento = nullptr);

    // Number patterns of the grid's own, by column, for values the Tag's
    // formats leave alone.
    void defineFormatos(const QHash<int, QString> &formatos) { m_formatos = formatos; }
    // Columns shown right-aligned besides those with a number pattern (amounts).
    void defineDireita(const QSet<int> &colunas) { m_direita = colunas; }
    // A text of the cell's own that no format touches (a damaged stored
    // amount as it stands); nothing for the cells the formats show.
    void defineTextoProprio(std::function<std::optional<QString>(const QModelIndex &)> texto)
    {
        m_textoProprio = std::move(texto);
    }
    // The text a cell shows.
    QString texto(const QModelIndex &indice) const;
    // A cell too narrow for its text shows it whole in a tooltip.
    bool helpEvent(QHelpEvent *evento, QAbstractItemView *vista, const QStyleOptionViewItem &opcao,
                   const QModelIndex &indice) override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    QString m_tag;
    const QSqlQueryModel *m_tipos;
    QHash<int, QString> m_formatos;
    QSet<int> m_direita;
    std::function<std::optional<QString>(const QModelIndex &)> m_textoProprio;
};

// Shows the cells of a declaration list (Formularios::Formata_Coluna_Declaracoes).
class DelegadoColunasDeclaracoes : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};
