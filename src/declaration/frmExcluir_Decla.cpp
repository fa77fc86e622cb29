#include "frmExcluir_Decla.h"

#include "Lista_Declaracoes.h"
#include "frmConfirma_Exclusao.h"
#include "foundation/VarPublica.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>


frmExcluir_Decla::frmExcluir_Decla(QWidget *parent)
    : Dialogo_Lista_Declaracoes(QStringLiteral("frmExcluir_Decla"), QStringLiteral("Excluir Declaração"),
                                QStringLiteral("Selecionar as declarações a serem excluídas:"),
                                QStringLiteral("grdExcluir"), Contexto_Ajuda, parent),
      grdExcluir(grade),
      dataExcluir(dados)
{
    grdExcluir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmExcluir_Decla::Atualiza_Botoes);
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmExcluir_Decla::Atualiza_Botoes);

    cmdTodas = new QPushButton(QStringLiteral("&Todas"), this);
    cmdTodas->setObjectName(QStringLiteral("cmdTodas"));
    cmdTodas->setAutoDefault(false);
    Recebe_Teclas(cmdTodas);
    connect(cmdTodas, &QPushButton::clicked, this, &frmExcluir_Decla::cmdTodas_Click);
    botoes->insertWidget(0, cmdTodas);

    Form_Load();
}

void frmExcluir_Decla::Form_Load()
{
    Carrega_Lista();
    Volta_Primeira_Linha();
    Atualiza_Botoes();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmExcluir_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdExcluir->setFocus();
}

// "&Ok" is enabled, and the default button, exactly while a row is selected.
void frmExcluir_Decla::Atualiza_Botoes()
{
    const bool selecionada = grdExcluir->selectionModel()->hasSelection();
    cmdOk->setEnabled(selecionada);
    cmdOk->setDefault(selecionada);
    cmdCancelar->setDefault(!selecionada);
}

void frmExcluir_Decla::cmdTodas_Click()
{
    Alterna_Todas();
    Atualiza_Botoes();
    grdExcluir->setFocus();
}

void frmExcluir_Decla::cmdOk_Click()
{
    try {
        QList<Declaracao_Selecionada> escolhidas;
        const QModelIndexList selecionadas = grdExcluir->selectionModel()->selectedRows();
        for (int chave : ordemSelecao)
            for (const QModelIndex &i : selecionadas)
                if (lista->Chave(i.row()) == chave) {
                    escolhidas << Declaracao_Selecionada{chave, lista->Registro(i.row())};
                    break;
                }
        VarPublica::Qtd_Declaracoes_Selecionadas = int(escolhidas.size());
        if (escolhidas.isEmpty())
            return;
        {
            frmConfirma_Exclusao confirma(escolhidas, this);
            ModalDialog::exec(&confirma);
        }
        grdExcluir->selectionModel()->clearSelection();
        ordemSelecao.clear();
        lista->Recarrega();
        if (lista->rowCount() == 0) {
            accept();
            return;
        }
        Volta_Primeira_Linha();
        grdExcluir->setFocus();
        Atualiza_Botoes();
    } catch (const RuntimeError::Raised &) {
        // The list could not be read again: the dialog stays as it is.
    }
}
