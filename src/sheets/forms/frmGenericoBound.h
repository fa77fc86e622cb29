#pragma once
#include "Config_Bound.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The grid of the dependent lists: cells typed through the column's key
// filter and checked as they are left (a refused value keeps its text and
// the editor, the text selected for typing to replace it), the row written when the cursor leaves it, and the keys of
// the original grid (Enter on a drop-down opens it; on a blank yes/no cell
// after filled cells it answers "N"; on another closed cell it moves on).
// Enter in an open cell stores it and moves on, as Tab does. Enter and Tab
// move on to the next cell the user types in, past the order number, and
// from a row's last cell to the next row's first typed cell; Shift+Tab moves
// back the same way, from a row's first typed cell to the last typed cell of
// the row above. A click on the current cell opens it after the double-click
// interval, unless a key typed first opens it.
class Grade_Bound : public QTableView
{
    Q_OBJECT
public:
    explicit Grade_Bound(Config_Bound::Lista_Bound *lista, QWidget *pai = nullptr);

    Config_Bound::Lista_Bound *Lista() const { return m_lista; }
    // The cell editor open now (nullptr when none).
    QWidget *Editor() const;
    // Stores what the open editor holds and closes it; false when the cell
    // refused it (the editor stays open with the typed text).
    bool Confirma_Editor();
    // Writes the pending row; the result of the list.
    Config_Bound::Lista_Bound::Resultado Confirma_Linha();
    // As wide as its columns (its widest), which the form's place may cut.
    QSize sizeHint() const override;

signals:
    // A row was written, or the list changed under the cursor.
    void linhaGravada();
    void linhaAdiada();

protected:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento) override;
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;

private:
    int Codigo(int coluna) const;
    void Vai_Para_Proxima();
    void Cancela_Edicao_Adiada();

    Config_Bound::Lista_Bound *m_lista;
    bool m_recusada = false;
    bool m_voltando = false;
};

// The cell editors: a line edit under the column's key filter, or, for a
// country or a person's condition, a drop-down of the code table that takes
// only its own entries.
class Delegado_Bound : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The editors of the grid's cells.
    Delegado_Bound(Config_Bound::Lista_Bound *lista, QAbstractItemView *grade);

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;
    // The value an editor holds: a line edit's text, a drop-down's code.
    static QString Texto_Editor(const QWidget *editor);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Config_Bound::Lista_Bound *m_lista;
    QAbstractItemView *m_grade;
};

// The one form of the child lists 23 to 26, 31, 33 and 65, typed straight
// into its grid. The main window commits the typing through
// Conclui_Digitacao() before its commands.
class frmGenericoBound : public QWidget
{
    Q_OBJECT
public:
    explicit frmGenericoBound(QWidget *pai = nullptr);
    ~frmGenericoBound() override;

    // Sets the form up for VarPublica::Ficha_Corrente (the form's Load hands
    // this to Config_Fichas::Abre_Ficha, which calls it back for these sheets).
    void Configura_Ficha_Lista();
    // Ends the typing: the open cell and the pending row are written; after
    // the pending-issue command took the focus, the operation's count of
    // counterparts and the numbering follow.
    Q_INVOKABLE void Conclui_Digitacao();
    void CmdExcluir_Click();
    // The text the footer shows under a grid column ("TOTAL", the total).
    QString Texto_Rodape(int coluna) const;
    Config_Bound::Lista_Bound *Lista() const { return m_lista; }

    // The form that the set-up of Config_Fichas::Abre_Ficha fills.
    static inline frmGenericoBound *Em_Carga = nullptr;

    QLabel *lblCaption = nullptr;
    QFrame *Grid_Picture = nullptr;
    Grade_Bound *Grid1 = nullptr;
    std::array<QFrame *, 2> Titulo_Picture{};
    std::array<QLabel *, 2> Titulo_Label{};
    QFrame *ID_Picture = nullptr;
    QLabel *lblNuOrdem = nullptr, *lblTipo = nullptr, *lblValor = nullptr, *lblProduto = nullptr,
           *lblDescricao = nullptr;
    QFrame *Picture1 = nullptr;   // the footer
    QLabel *lblRotuloTotal = nullptr, *lblTotal = nullptr;
    QPushButton *CmdExcluir = nullptr;

    int Coluna_Rotulo_Total = -1;
    bool Foco_Pendente = true;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void keyReleaseEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Monta_Colunas();
    void Encaixa_Colunas();
    void Exibe_Identificacao();
    void Exibe_Faixas();
    void Exibe_Total();
    void Habilita_Excluir();
    void Encerra_Edicao();
    void Foca_Primeira_Celula();
    void Fecha_Uma_Vez();

    Config_Bound::Lista_Bound *m_lista;
    // The columns' widths and floors, the header's least height for the
    // captions, and the grid view's width the columns were fitted to.
    QList<Formularios::Coluna_Encaixe> m_encaixes;
    int m_alturaLegendas = 0;
    int m_larguraVista = -1;
    QWidget *m_faixas = nullptr;
    QTimer m_adiada;
    QMetaObject::Connection m_foco;
    bool m_focoNaGrade = false;
    bool m_fechada = false;
};
