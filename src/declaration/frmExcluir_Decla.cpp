/*
 * Lets the user pick several stored declarations and hands them, in the order they were picked, to
 * a confirmation dialog. The base class supplies the grid, the list and the record of the
 * selection order, while this class keeps the Ok button in step with the selection. After each
 * round the selection is dropped and the list read again; an empty list closes the dialog, and
 * otherwise it starts over from the first row.
 */
#include "frmExcluir_Decla.h"

#include "Lista_Declaracoes.h"
#include "frmConfirma_Exclusao.h"
#include "foundation/VarPublica.h"
#include "platform/HeldKeys.h"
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
    // Several rows may be selected at once, and Acompanha_Selecao is what keeps ordemSelecao in
    // step with them.
    grdExcluir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    // Both signals are needed: the current row can move without the selection changing, and the
    // selection can change while the current row stays.
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmExcluir_Decla::Ok_Pela_Selecao);
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmExcluir_Decla::Ok_Pela_Selecao);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmExcluir_Decla::cmdTodas_Click);

    Form_Load();
}

void frmExcluir_Decla::Form_Load()
{
    // The list is loaded before a row can be made current, and the button is judged only after
    // that.
    Carrega_Lista();
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmExcluir_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdExcluir->setFocus();
}

void frmExcluir_Decla::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grdExcluir->setFocus();
}

// The list is at work while it asks and deletes: the keys typed meanwhile,
// before a question could be read or during a deletion, never act on it once
// the work is over (it stays up, listing what is left).
void frmExcluir_Decla::cmdOk_Click()
{
    HeldKeys::Job trabalho(this);
    try {
        QList<Declaracao_Selecionada> escolhidas;
        const QModelIndexList selecionadas = grdExcluir->selectionModel()->selectedRows();
        // The outer loop runs over the keys in selection order, not row order. If key 7 on row 5
        // was picked before key 3 on row 1, the result is 7, 3. A key with no selected row is
        // skipped.
        for (int chave : ordemSelecao)
            for (const QModelIndex &i : selecionadas)
                if (lista->Chave(i.row()) == chave) {
                    escolhidas << Declaracao_Selecionada{chave, lista->Registro(i.row())};
                    break;
                }
        // Published before the early return, so an empty selection leaves 0 there and not the
        // count of an earlier round.
        VarPublica::Qtd_Declaracoes_Selecionadas = int(escolhidas.size());
        if (escolhidas.isEmpty())
            return;
        {
            // The inner block destroys the confirmation dialog before the list under it is read
            // again.
            frmConfirma_Exclusao confirma(escolhidas, this);
            ModalDialog::exec(&confirma, HeldKeys::Typed::OnceShown);
        }
        // The selection and its order are dropped before the reload, because they refer to rows
        // and keys that may no longer exist afterwards.
        grdExcluir->selectionModel()->clearSelection();
        ordemSelecao.clear();
        lista->Recarrega();
        if (lista->rowCount() == 0) {
            accept();
            return;
        }
        Volta_Primeira_Linha();
        grdExcluir->setFocus();
        Ok_Pela_Selecao();
    } catch (const RuntimeError::Raised &) {
        // The list could not be read again: the dialog stays as it is.
    }
}
