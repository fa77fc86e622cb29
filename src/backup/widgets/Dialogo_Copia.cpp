/*
 * Gives the backup and restore dialogs their common frame: a grid that takes several rows, a
 * folder chooser above it and a run carried out under a modal progress window. A folder picked in
 * the chooser goes to Define_Pasta, which the derived dialog implements. The derived cmdOk_Click
 * takes its rows from Linhas_Escolhidas and passes the work to Executa, which sets the mode and
 * the interruption flag in VarPublica before the progress window is built.
 */
#include "Dialogo_Copia.h"

#include "foundation/widgets/Escolha_Pasta.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "platform/HeldKeys.h"
#include "platform/ModalDialog.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Dialogo_Copia::Dialogo_Copia(const QString &nome, const QString &titulo, const QString &legenda,
                             const QString &nomeGrade, int topico, const QString &legendaUnidade,
                             const QString &legendaPasta, QWidget *parent)
    : Dialogo_Lista_Declaracoes(nome, titulo, legenda, nomeGrade, topico, parent)
{
    Label1->setWordWrap(true);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Dialogo_Copia::Ok_Pela_Selecao);
    // The current row counts as well as the selection, because Linhas_Escolhidas falls back on it
    // when nothing is selected.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Dialogo_Copia::Ok_Pela_Selecao);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does not pass through the button, so its enabled state has to be checked
        // here.
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });

    escolha = new Escolha_Pasta(this, legendaUnidade, legendaPasta);
    DrvDrive = escolha->DrvDrive;
    Dir1 = escolha->Dir1;
    connect(escolha, &Escolha_Pasta::Pasta_Escolhida, this, [this](const QString &caminho) { Define_Pasta(caminho); });
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(1, escolha->Disposicao);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &Dialogo_Copia::cmdTodas_Click);
}

void Dialogo_Copia::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grade->setFocus();
}

void Dialogo_Copia::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grade->setFocus();
}

QList<int> Dialogo_Copia::Linhas_Escolhidas()
{
    QItemSelectionModel *selecao = grade->selectionModel();
    if (!selecao->hasSelection() && selecao->currentIndex().isValid())
        selecao->select(selecao->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return Chaves_Selecionadas();
}

bool Dialogo_Copia::Executa(int modo, const frmUtil_Conf_Backup_Restaura::Execucao &execucao)
{
    // Both globals are set before the progress window exists: its constructor reads the mode for
    // its title, and an interruption left from an earlier run would close this dialog.
    VarPublica::Modo_Copia = modo;
    VarPublica::Copia_Interrompida = 0;
    // At work while the copies run: what is typed meanwhile (an Enter typed
    // with the click on Ok) never runs them again; with the dialog closed
    // after them, it goes on to the window under it.
    HeldKeys::Job trabalho(this);
    {
        // The inner block ends the chooser's wait and destroys the progress window before the
        // dialog can be accepted below.
        const Escolha_Pasta::Espera_Execucao espera(escolha);
        frmUtil_Conf_Backup_Restaura progresso(execucao, this);
        ModalDialog::exec(&progresso);
    }
    // The whole run interrupted closes the dialog.
    const bool interrompida = VarPublica::Copia_Interrompida;
    if (interrompida)
        accept();
    return interrompida;
}
