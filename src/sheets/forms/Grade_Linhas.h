#pragma once
#include "Config_Grid_Edicao.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "sheets/model/Config_Fichas.h"

#include <QFrame>
#include <QColor>
#include <QList>

#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class Modelo_Linhas;

// The grid of a line sheet, shared by every form that shows one. It shows the
// sheet in memory (VarPublica::Matriz_Valores) in two splits side by side: the
// frozen one with the description and symbol of each line, and the value split,
// one period wide, which scrolls sideways under its caption. Its keys, cursor,
// typed characters and cell display follow Config_Grid; a changed cell that
// the user leaves goes through Calculo_Generico::Valida_Celula before anything
// of it is stored, and a refused cell keeps the cursor and its editor.
//
// The value split carries the grid's name, "TDBGrid1": the view that holds
// the cursor and the cell editor is what the main window recognises as a
// sheet grid.
class Grade_Linhas : public QFrame, public Config_Grid::Grade, public Config_Fichas::Grade_Formulario
{
    Q_OBJECT
public:
    // The form kind: the values per period of the form that shows the grid
    // (1, 2 or 3), by which its cells are shown; the form the grid is in, whose
    // place is the user's (the cell, or a control beside the grid): the grid
    // itself where it stands alone.
    explicit Grade_Linhas(int tipoFormulario, QWidget *pai = nullptr, QWidget *formulario = nullptr);
    ~Grade_Linhas() override;

    // Config_Grid::Grade
    bool temLinhaCorrente() const override;
    int linha() const override;
    int coluna() const override;
    int primeiraLinhaVisivel() const override;
    int linhasVisiveis() const override;
    int colunaEsquerda() const override;
    bool divisaoComTamanho() const override;
    bool vaiPara(int linha, int coluna) override;
    bool confirmaCelula() override;
    void rolaLinhas(int linhas) override;
    void rolaColunas(int colunas) override;
    void defineTituloDivisao(const QString &titulo) override;
    void focaGrade() override;
    bool editorAtivo() const override;
    QString textoEditor() const override;
    int posicaoCursor() const override;
    int tamanhoSelecao() const override;
    void abreEditor(const QString &texto, int posicao) override;
    void defineTextoEditor(const QString &texto, int posicao) override;
    void selecionaTextoEditor() override;
    void fechaEditor() override;

    // Config_Fichas::Grade_Formulario: the fixed look, the binding to the
    // sheet just laid out, and the cells shown again once it is built again.
    void formata() override;
    void vincula() override;
    void reexibe() override;

    // The user's place given back in the sheet (built again, or shown again
    // after a command closed the view): the lines and the period in sight as
    // they were, that period's rules and caption run as after a scroll, then
    // the cursor on the user's line and column and the focus where it was.
    // False, and nothing done, where that line or column is no longer in the
    // sheet.
    bool voltaAoLugar(const Formularios::Lugar_Formulario &lugar);
    // The sheet's first place: the line of its first focus in its first
    // period (the definition in User_Types_Public::Definicao_Ficha), the grid
    // focused.
    void primeiroLugar();

    // The value columns that a sheet's layout shows, with their captions and
    // the value split's caption.
    void aplicaColunas(const Config_Fichas::Colunas_Periodo &layout);
    // The caption a value column keeps where the layout gives it none.
    void defineTituloColuna(int coluna, const QString &titulo);
    // The description column's own width, which the sheet's lines are laid
    // out for.
    void defineLarguraDescricao(int pixels);
    // The width the form leaves the grid: the description column takes what
    // the symbol and one period's values leave of it, more or less than its
    // own, never less than its least (a line's whole description is its
    // tooltip).
    void defineLarguraDisponivel(int pixels);
    int larguraDescricao() const;
    // The narrowest the grid gets: its description column at its least.
    int larguraMinima() const;
    // The grid with its description column at its own width.
    int larguraPropria() const;
    // The own and the least widths of a grid of that many values per period
    // with that description column, before any sheet is laid out in it.
    static std::pair<int, int> largurasPara(int valoresPorPeriodo, int descricao);
    // Shows every cell again, after the sheet in memory changed.
    void atualiza();
    // Puts the cursor at a line of a value column, the value split on that
    // column's period and the window at the top.
    void posiciona(int linha, int coluna);

    // Ends the edit of the cell as leaving it does: the value is checked and
    // stored. False when it was refused: the editor stays open on the cell,
    // with the old value.
    bool confirmaEdicao();
    // Drops what the editor holds (Escape, a right click).
    void cancelaEdicao();
    // True while a committed cell is being checked.
    bool validando() const { return m_validando; }

    // A height of the form's own in place of the one that shows every line;
    // 0 goes back to that one.
    void defineAltura(int pixels);
    // The height that shows every line (or the form's own), and the width of
    // both splits.
    int alturaIdeal() const;
    int larguraIdeal() const;
    QSize sizeHint() const override;

    // The value split's cursor: 2 the current cell highlighted (while the
    // grid has the focus), 5 no highlight (while an option group beside the
    // grid has it).
    void defineEstiloCursor(int estilo);
    int estiloCursor() const { return m_estiloCursor; }
    // A colour of its own for some cells (sheet 27); none keeps the row's.
    using Cor_Celula = std::function<std::optional<QColor>(int linha, int coluna)>;
    void defineCorCelula(Cor_Celula cor);
    // Called when the left button goes down on a value cell, before the cell
    // being edited is committed; true when it handled the click itself.
    std::function<bool(int linha, int coluna)> antesDoClique;

    QTableView *divisaoFixa() const { return m_fixa; }
    QTableView *divisaoValores() const { return m_valores; }
    QLineEdit *editorCelula() const { return m_editor; }
    QLabel *tituloDivisaoFixa() const { return m_tituloFixa; }
    QLabel *tituloDivisaoValores() const { return m_tituloValores; }

signals:
    // A changed cell was accepted and stored.
    void celulaConfirmada(int linha, int coluna);
    // The user scrolls the value split (before it moves), and the split's
    // leftmost column changed (by the user or by a key).
    void rolagemIniciada();
    void colunaEsquerdaAlterada(int coluna);
    // The narrowest the grid gets changed (its value columns, its description).
    void larguraMinimaAlterada(int pixels);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // A key pressed in the value split or its editor; true when it was used.
    bool trataTecla(QKeyEvent *tecla, bool noEditor);
    bool cliqueValores(QEvent *evento);
    bool cliqueFixa(QEvent *evento);
    void encerraEditor();
    void posicionaEditor();
    void garanteVisivel(int linha, int coluna);
    void aplicaVisibilidade();
    void mostraTitulos();
    void valoresAlterados();
    void ajustaLarguras();
    int larguraMinimaDescricao() const;
    void saiuDoFoco(QWidget *antes, QWidget *agora);
    int alturaLinha() const;
    QString textoCelula(int linha, int coluna) const;

    const int m_tipoFormulario;
    Modelo_Linhas *m_modelo = nullptr;
    QTableView *m_fixa = nullptr;
    QTableView *m_valores = nullptr;
    QLabel *m_tituloFixa = nullptr;
    QLabel *m_tituloValores = nullptr;
    QWidget *m_rodapeFixa = nullptr;
    QLineEdit *m_editor = nullptr;

    // The value columns the layout shows, in grid order; the values per
    // period, which give the value split its width.
    QList<int> m_colunas;
    bool m_ocultaColunas = true;
    int m_valoresPorPeriodo = 1;
    int m_larguraDescricao = 544;
    int m_larguraDisponivel = 0;
    int m_larguraMinima = 0;

    bool m_editando = false;
    int m_linhaEditor = -1;
    int m_colunaEditor = -1;
    QString m_textoInicial;
    // A key typed in the open editor: only then does leaving it store the cell.
    bool m_digitado = false;
    bool m_validando = false;
    bool m_vinculando = false;
    bool m_focoDentro = false;
    int m_estiloCursor = 2;
    int m_alturaPropria = 0;
    QWidget *const m_formulario;
};
