#pragma once
#include "declaration/Dialogo_Lista_Declaracoes.h"
#include "frmUtil_Conf_Backup_Restaura.h"

class Escolha_Pasta;
class QComboBox;
class QTreeView;

// What the backup and restore dialogs share: a unit list and a folder tree
// above the grid, whose rows are chosen with many selected at once (in the
// order the user selected them), "&Todas" before "&Ok", and the progress
// window that runs the chosen rows.
class Dialogo_Copia : public Dialogo_Lista_Declaracoes
{
    Q_OBJECT
public:
    QComboBox *DrvDrive = nullptr;
    QTreeView *Dir1 = nullptr;
    QPushButton *cmdTodas = nullptr;

    // Makes a folder the one the dialog works on, as the user's choice of a
    // unit or a folder does.
    virtual void Define_Pasta(const QString &caminho) = 0;
    void cmdTodas_Click();

protected:
    // The lists under their captions ("&Unidade Destino:", "&Pasta Destino:").
    Dialogo_Copia(const QString &nome, const QString &titulo, const QString &legenda, const QString &nomeGrade,
                  int topico, const QString &legendaUnidade, const QString &legendaPasta, QWidget *parent);

    void showEvent(QShowEvent *evento) override;

    // The rows chosen, in the order they were selected; with none selected,
    // the current row is selected and chosen.
    QList<int> Linhas_Escolhidas();
    // Runs the progress window in the mode given (VarPublica::Modo_Copia, 2
    // backup, 1 restore), the folder tree waiting meanwhile; when the run was
    // stopped the dialog closes too, and true is returned. The run takes what
    // it needs from the dialog by value, before the window opens: the dialog
    // may be told of another folder before the run ends.
    bool Executa(int modo, const frmUtil_Conf_Backup_Restaura::Execucao &execucao);

    Escolha_Pasta *escolha = nullptr;
};
