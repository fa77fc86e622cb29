#pragma once
#include <QDialog>
#include <QList>

class Lista_Declaracoes;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class RecordSourceModel;

// What the open and delete dialogs share: a caption over the grid of stored
// declarations, "&Ok", "&Cancelar" and "&Ajuda" at the bottom right, and the
// keys the window sees first: Enter presses "&Ok", Escape "&Cancelar", each
// while it is enabled. "&Cancelar" closes with VarPublica::Escolha_Confirmada 0.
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
    // The dialog `nome`, its grid named `nomeGrade` under the caption `legenda`.
    Dialogo_Lista_Declaracoes(const QString &nome, const QString &titulo, const QString &legenda,
                              const QString &nomeGrade, QWidget *parent);

    // Runs the list; a failing database goes to the runtime-error routine and
    // leaves the list empty.
    void Carrega_Lista();
    // A further control whose keys the window sees first.
    void Recebe_Teclas(QWidget *controle);

    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    QTableView *grade = nullptr;
    RecordSourceModel *dados = nullptr;
    // The row of buttons: a stretch, then "&Ok", "&Cancelar", "&Ajuda".
    QHBoxLayout *botoes = nullptr;

private:
    bool Trata_Tecla(QKeyEvent *evento);

    QList<QObject *> controlesTeclas;
};
