#pragma once
#include "foundation/widgets/Formularios_Janela.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class Grade_Linhas;
class QFrame;
class QLabel;
class QPushButton;

// The repeat-values window (frmEscalaTransporteValores), shown modally over the
// form once the user confirmed the copy. Installed by the module of that
// window; until then the question is asked and nothing is copied.
namespace Repeticao_Valores {
inline std::function<void(QWidget *formulario)> Mostra_Janela;
}

// A line sheet form's width with its descriptions at their own width, and
// the least it takes with its value columns whole, the descriptions cut.
struct Larguras_Ficha
{
    int propria = 0, minima = 0;
};

// What the forms of the line sheets share: the sheet's title over its grid,
// the grid built from the open sheet (VarPublica::Ficha_Corrente) when the form
// loads, and the sheet saved whenever the user leaves the form, its window is
// deactivated or it closes, whatever closes it, with the cell being typed
// committed first. The main window ends the typing through Conclui_Digitacao().
class Ficha_Linhas : public QWidget, public Formularios::Lugar_Proprio
{
    Q_OBJECT
public:
    ~Ficha_Linhas() override;

    // The user's place given back after a command: by the grid (the lines,
    // the period and its caption, then the cell), or the sheet's first place
    // where it is no longer in the sheet.
    bool Volta_Ao_Lugar_Proprio(const Formularios::Lugar_Formulario &lugar) override;

    // The widths of a form of that many values per period with a
    // description column of that own width.
    static Larguras_Ficha Larguras(int valoresPorPeriodo, int descricao);

    // Commits the cell being typed, as leaving it does.
    Q_INVOKABLE void Conclui_Digitacao();
    // Saves the whole sheet when the sheet in memory is this form's; false
    // when nothing was saved.
    bool Grava();

    QLabel *lblCaption = nullptr;
    // The notice of a sheet that has no period in the declaration, over its
    // grid, which then only shows the lines.
    QLabel *lblSemPeriodos = nullptr;
    QFrame *Picture1 = nullptr;
    Grade_Linhas *TDBGrid1 = nullptr;
    // "Repetir Valores", on the sheets that repeat another sheet's values.
    QPushButton *Cmd1 = nullptr;

protected:
    Ficha_Linhas(const QString &nome, int tipoFormulario, QWidget *pai);

    // Builds the open sheet into the grid (the form's Load); false when the
    // sheet could not be built.
    bool Carrega();
    // Where the cursor starts, once the form is on screen.
    virtual void Primeira_Colocacao() = 0;
    // The leftmost column of the value split changed.
    virtual void Coluna_Esquerda_Alterada(int) {}
    // A changed cell was accepted.
    virtual void Celula_Confirmada(int, int) {}
    // After the save of the form's Unload and LostFocus.
    virtual void Ao_Sair() {}
    // The form's window became the active one (the form's Activate).
    virtual void Ativacao() {}
    // The question of the repeat-values button, by sheet.
    virtual QString Mensagem_Repeticao() const { return QString(); }

    // Puts a panel of the form's own just above or below the grid's frame.
    void Insere_Painel(QWidget *painel, bool acima);
    // Shows the repeat-values button with its tool tip.
    void Mostra_Repeticao(const QString &dica);
    void Cmd1_Click();
    // The cursor at the sheet's first place: line 0 of the first column the
    // user types in, then the line of the sheet's first focus.
    void Posiciona_Inicio();
    // The option rules of the sheet for the period of the value split's
    // leftmost column, with the grid shown again.
    void Aplica_Regras(const std::function<void()> &regras);

    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void keyReleaseEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // -1 from the load until the first placement of the cursor.
    short Primeira_Pintura = -1;
    // -1 between the user's scroll of the value split and the change of its
    // leftmost column that follows.
    short Rolagem_Em_Curso = 0;

    // The commit and save of the closing, once (a form that adds to its
    // leaving calls it from its own destructor too).
    void Fecha_Uma_Vez();

private:
    void Sai_Formulario();
    void Relata_Falha(long numero, const QString &descricao, const QString &rotina);
    // Whether the sheet changed since it was last saved: a cell committed (a
    // build counts), or an answer beside the grid chosen.
    bool Alterada() const;

    // A cell committed since the sheet was last saved (a build counts).
    bool m_pendente = false;
    // The answers of the option groups and the months' basis as the sheet
    // was last loaded or saved: one set since, by whatever path, is saved
    // when the form is left.
    struct Respostas;
    std::unique_ptr<const Respostas> m_respostasGravadas;
    // The sheet has no period in the declaration: nothing to type or place.
    bool m_semPeriodos = false;
    bool m_fechada = false;
    bool m_colocacaoAgendada = false;
    bool m_focoDentro = false;
    QMetaObject::Connection m_foco;
    class QVBoxLayout *m_layout = nullptr;
};
