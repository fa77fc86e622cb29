/*
 * Turns the rows picked in the grid into a list of keys and runs the modal confirmation on it, by
 * two ways that both end in Confirma. By hand, Ok takes the selected keys, and afterwards the list
 * stays open with its selection cleared for another round. With
 * VarPublica::Gravacao_Declaracao_Aberta set, the first show queues Grava_Declaracao_Aberta, which
 * takes the key of Declaracao_Corrente and closes the list when the confirmation returns.
 */
#include "frmGerar_Decla.h"
#include "frmConfirmaGerar.h"

#include "declaration/Lista_Declaracoes.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <optional>

frmGerar_Decla::frmGerar_Decla(QWidget *parent)
    : Dialogo_Lista_Declaracoes(QStringLiteral("frmGerar_Decla"), QStringLiteral("Gravar Declaração para Entrega à QTA"),
                                QStringLiteral("Selecionar as declarações a serem gravadas:"), QStringLiteral("grdQTS"),
                                Contexto_Ajuda, parent),
      grdQTS(grade),
      dataQTS(dados)
{
    grdQTS->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    // The current row can move without the selection changing, as with Ctrl and an arrow key, so
    // Ok is worked out again on either signal.
    connect(grdQTS->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmGerar_Decla::Ok_Pela_Selecao);
    connect(grdQTS->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmGerar_Decla::Ok_Pela_Selecao);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmGerar_Decla::cmdTodas_Click);

    Form_Load();
}

void frmGerar_Decla::Form_Load()
{
    Carrega_Lista();
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmGerar_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdQTS->setFocus();
    if (m_ativado)
        return;
    // A later show of the same window must not queue the confirmation again.
    m_ativado = true;
    // Once the dialog stands on screen: the confirmation is a modal window of its own.
    if (VarPublica::Gravacao_Declaracao_Aberta)
        QTimer::singleShot(0, this, &frmGerar_Decla::Grava_Declaracao_Aberta);
}

void frmGerar_Decla::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grdQTS->setFocus();
}

void frmGerar_Decla::Confirma(const QList<int> &chaves)
{
    // The busy cursor covers only the building of the confirmation, which already reads the first
    // declaration; it is dropped before exec, where the user has to answer.
    std::optional<BusyCursor> ocupado(std::in_place);
    frmConfirmaGerar confirma(chaves, this);
    ocupado.reset();
    ModalDialog::exec(&confirma);
}

void frmGerar_Decla::cmdOk_Click()
{
    try {
        const QList<int> chaves = Chaves_Selecionadas();
        VarPublica::Qtd_Declaracoes_Selecionadas = int(chaves.size());
        if (chaves.isEmpty())
            return;
        Confirma(chaves);
        // Reached only when the confirmation returned normally: an exception skips this and leaves
        // the user's selection as it was.
        grdQTS->selectionModel()->clearSelection();
        ordemSelecao.clear();
        Volta_Primeira_Linha();
        // Before Ok turns off: Enter from the grid gave it the focus, which
        // would pass on to Cancelar, and the next Space would close the list.
        grdQTS->setFocus();
        Ok_Pela_Selecao();
    } catch (const RuntimeError::Raised &falha) {
        MessageService::show(QStringLiteral("Erro em Gravar a Declaração\nErro numero: %1\n%2")
                                 .arg(falha.error.number)
                                 .arg(falha.error.description),
                             MessageService::vbCritical);
    }
}

// The open declaration is the only one chosen: its row becomes the list's
// only selection while the confirmation handles it by its key.
void frmGerar_Decla::Grava_Declaracao_Aberta()
{
    const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    grdQTS->selectionModel()->clearSelection();
    // If the key is not in the list no row gets selected, and the confirmation still runs, since
    // it is given the key and not the row.
    for (int linha = 0; linha < lista->rowCount(); ++linha)
        if (lista->Chave(linha) == chave) {
            grdQTS->selectionModel()->setCurrentIndex(
                lista->index(linha, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
    VarPublica::Qtd_Declaracoes_Selecionadas = 1;
    hide();
    Confirma({chave});
    accept();
}
