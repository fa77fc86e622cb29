#include "frmUtil_Backup.h"

#include "Escolha_Pasta.h"
#include "frmUtil_Conf_Backup_Restaura.h"
#include "backup/F_GravarCopia.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmUtil_Backup::frmUtil_Backup(QWidget *parent)
    : Dialogo_Lista_Declaracoes(
          QStringLiteral("frmUtil_Backup"), QStringLiteral("Gravar Cópia de Segurança"),
          QStringLiteral("   Indicar a unidade e a pasta de destino      e  selecionar as declarações  a  serem      "
                         "copiadas:"),
          QStringLiteral("grdGERABKP_RESTAURA"), Contexto_Ajuda, parent),
      grdGERABKP_RESTAURA(grade)
{
    Label1->setWordWrap(true);
    grdGERABKP_RESTAURA->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grdGERABKP_RESTAURA->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmUtil_Backup::Ok_Pela_Selecao);
    connect(grdGERABKP_RESTAURA->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmUtil_Backup::Ok_Pela_Selecao);
    connect(grdGERABKP_RESTAURA, &QAbstractItemView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });

    escolha = new Escolha_Pasta(this, QStringLiteral("&Unidade Destino:"), QStringLiteral("&Pasta Destino:"));
    DrvDrive = escolha->DrvDrive;
    Dir1 = escolha->Dir1;
    connect(escolha, &Escolha_Pasta::Pasta_Escolhida, this, &frmUtil_Backup::Define_Pasta);
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(1, escolha->Disposicao);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmUtil_Backup::cmdTodas_Click);

    Form_Load();
}

void frmUtil_Backup::Form_Load()
{
    Define_Pasta(VarPublica::Pasta_Aplicativo);
    Carrega_Lista();
    cmdTodas->setEnabled(lista->rowCount() > 0);
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmUtil_Backup::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdGERABKP_RESTAURA->setFocus();
}

void frmUtil_Backup::Define_Pasta(const QString &caminho)
{
    const QString escolhida = QFileInfo(caminho).absoluteFilePath();
    if (F_GravarCopia::Troca_Unidade_Destino(escolhida)) {
        pasta = escolhida;
        escolha->Mostra_Pasta(escolhida);
    } else if (escolhida != VarPublica::Pasta_Aplicativo)
        Define_Pasta(VarPublica::Pasta_Aplicativo);
}

void frmUtil_Backup::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grdGERABKP_RESTAURA->setFocus();
}

// Without a row selected, the current row is copied.
void frmUtil_Backup::cmdOk_Click()
{
    QItemSelectionModel *selecao = grdGERABKP_RESTAURA->selectionModel();
    if (!selecao->hasSelection() && selecao->currentIndex().isValid())
        selecao->select(selecao->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> chaves = Chaves_Selecionadas();
    if (chaves.isEmpty())
        return;
    VarPublica::Modo_Copia = 2;
    VarPublica::Copia_Interrompida = 0;
    {
        frmUtil_Conf_Backup_Restaura progresso(
            [this, &chaves](Janela_Progresso *janela) { F_GravarCopia::Grava_Copias(pasta, chaves, janela); }, this);
        ModalDialog::exec(&progresso);
    }
    if (VarPublica::Copia_Interrompida) {
        accept();
        return;
    }
    Define_Pasta(pasta);
    grdGERABKP_RESTAURA->setFocus();
}
