#include "frmUtil_Restaurar.h"

#include "Escolha_Pasta.h"
#include "frmUtil_Conf_Backup_Restaura.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmUtil_Restaurar::frmUtil_Restaurar(QWidget *parent)
    : Dialogo_Lista_Declaracoes(
          QStringLiteral("frmUtil_Restaurar"), QStringLiteral("Recuperar Cópia de Segurança"),
          QStringLiteral("  Indicar  a  unidade e  a  pasta de origem    e  selecionar  as  declarações  a  serem     "
                         "recuperadas:"),
          QStringLiteral("grdGeraBkp_Restaura"), Contexto_Ajuda, parent),
      grdGeraBkp_Restaura(grade)
{
    Label1->setWordWrap(true);
    grdGeraBkp_Restaura->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grdGeraBkp_Restaura->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmUtil_Restaurar::Ok_Pela_Selecao);
    connect(grdGeraBkp_Restaura->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmUtil_Restaurar::Ok_Pela_Selecao);
    connect(grdGeraBkp_Restaura, &QAbstractItemView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });

    escolha = new Escolha_Pasta(this, QStringLiteral("&Unidade Origem:"), QStringLiteral("&Pasta Origem:"));
    DrvDrive = escolha->DrvDrive;
    Dir1 = escolha->Dir1;
    connect(escolha, &Escolha_Pasta::Pasta_Escolhida, this, &frmUtil_Restaurar::Define_Pasta);
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(1, escolha->Disposicao);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmUtil_Restaurar::cmdTodas_Click);

    Define_Pasta(VarPublica::Pasta_Aplicativo);
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmUtil_Restaurar::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdGeraBkp_Restaura->setFocus();
}

void frmUtil_Restaurar::Define_Pasta(const QString &caminho)
{
    pasta = QFileInfo(caminho).absoluteFilePath();
    escolha->Mostra_Pasta(pasta);
    Monta_Lista_Copias();
}

// "&Ok" and "&Todas" are enabled once a copy is listed.
void frmUtil_Restaurar::Monta_Lista_Copias()
{
    cmdOk->setEnabled(false);
    cmdTodas->setEnabled(false);
    cmdCancelar->setDefault(true);
    ordemSelecao.clear();
    {
        BusyCursor ocupado;
        copias = F_RestaurarCopia::Monta_Lista_Copias(pasta);
    }
    QList<QSqlRecord> registros;
    for (const F_RestaurarCopia::Copia &c : copias)
        registros << c.Registro();
    lista->Mostra_Registros(registros);
    if (copias.isEmpty())
        return;
    Volta_Primeira_Linha();
    cmdTodas->setEnabled(true);
    cmdOk->setEnabled(true);
    cmdOk->setDefault(true);
    cmdCancelar->setDefault(false);
}

void frmUtil_Restaurar::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grdGeraBkp_Restaura->setFocus();
}

// Without a row selected, the current row is restored.
void frmUtil_Restaurar::cmdOk_Click()
{
    QItemSelectionModel *selecao = grdGeraBkp_Restaura->selectionModel();
    if (!selecao->hasSelection() && selecao->currentIndex().isValid())
        selecao->select(selecao->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> linhas = Chaves_Selecionadas();
    if (linhas.isEmpty())
        return;
    VarPublica::Modo_Copia = 1;
    VarPublica::Copia_Interrompida = 0;
    {
        const QList<F_RestaurarCopia::Copia> escolhidas = copias;
        frmUtil_Conf_Backup_Restaura progresso(
            [&escolhidas, &linhas](Janela_Progresso *janela) {
                F_RestaurarCopia::Recupera_Copias(escolhidas, linhas, janela);
            },
            this);
        ModalDialog::exec(&progresso);
    }
    if (VarPublica::Copia_Interrompida) {
        accept();
        return;
    }
    grdGeraBkp_Restaura->setFocus();
}
