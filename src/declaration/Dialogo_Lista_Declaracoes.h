#pragma once
#include <QDialog>
#include <QList>

class Lista_Declaracoes;
class QHBoxLayout;
class QItemSelection;
class QLabel;
class QPushButton;
class QTableView;
class RecordSourceModel;

// What the open and delete dialogs share: a caption over the grid of stored
// declarations, "&Ok", "&Cancelar" and "&Ajuda" at the bottom right, and the
// keys the window sees first: Enter presses the button the focus is on, and
// from any other control the default button while it is enabled; Escape
// presses "&Cancelar" while it is enabled. "&Cancelar" closes with
// VarPublica::Escolha_Confirmada 0.
class Dialogo_Lista_Declaracoes : public QDialog
{
    Q_OBJECT
public:
    QLabel *Label1 = nullptr;
    Lista_Declaracoes *lista = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;

    virtual void cmdOk_Click() = 0;
    void cmdCancelar_Click();
    void cmdAjuda_Click();

protected:
    // The dialog `nome`, its grid named `nomeGrade` under the caption `legenda`;
    // `topico` is its help page, which F1 and "&Ajuda" open.
    Dialogo_Lista_Declaracoes(const QString &nome, const QString &titulo, const QString &legenda,
                              const QString &nomeGrade, int topico, QWidget *parent);

    // Runs the list; a failing database goes to the runtime-error routine and
    // leaves the list empty.
    void Carrega_Lista();
    // A further control whose keys the window sees first.
    void Recebe_Teclas(QWidget *controle);

    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // Keeps, from now on, the keys of the selected rows in the order the user
    // selected them (ordemSelecao), ahead of any later handler of the
    // selection's changes.
    void Acompanha_Selecao();
    // The keys of the selected rows, in the order they were selected.
    QList<int> Chaves_Selecionadas() const;
    // The first row becomes current without being selected.
    void Volta_Primeira_Linha();
    // "&Todas": every row selected, or none when every row was; the current
    // row stays current.
    void Alterna_Todas();
    // The "&Todas" button, before "&Ok" on screen and to Tab; its click is the
    // dialog's to connect.
    QPushButton *Cria_Botao_Todas();
    // A further control under the grid, below those put there before, which
    // Tab reaches in the same order, after the grid and before the buttons.
    void Abaixo_Da_Grade(QWidget *controle, int esticar = 0);
    // "&Ok" enabled, and the default button, exactly while a row is selected;
    // "&Cancelar" the default otherwise.
    void Ok_Pela_Selecao();

    QTableView *grade = nullptr;
    RecordSourceModel *dados = nullptr;
    QList<int> ordemSelecao;
    // The row of buttons: a stretch, then "&Ok", "&Cancelar", "&Ajuda".
    QHBoxLayout *botoes = nullptr;

private:
    bool Trata_Tecla(QWidget *foco, QKeyEvent *evento);
    void Registra_Selecao(const QItemSelection &selecionadas, const QItemSelection &desmarcadas);

    QList<QObject *> controlesTeclas;
    // How many controls stand under the grid, and the last of them that Tab
    // reaches (the grid while there is none).
    int abaixoDaGrade = 0;
    QWidget *ultimoAbaixoDaGrade = nullptr;
};
