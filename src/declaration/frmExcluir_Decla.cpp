#include "frmExcluir_Decla.h"

#include "Lista_Declaracoes.h"
#include "frmConfirma_Exclusao.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/ModalDialog.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

frmExcluir_Decla::frmExcluir_Decla(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmExcluir_Decla"));
    setWindowTitle(QStringLiteral("Excluir Declaração"));

    Label1 = new QLabel(QStringLiteral("Selecionar as declarações a serem excluídas:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dataExcluir = new RecordSourceModel(this);
    lista = new Lista_Declaracoes(dataExcluir, this);
    grdExcluir = new QTableView(this);
    grdExcluir->setObjectName(QStringLiteral("grdExcluir"));
    Lista_Declaracoes::Prepara_Grade(grdExcluir, lista);
    grdExcluir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdExcluir->setMinimumSize(700, 260);
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmExcluir_Decla::Registra_Selecao);
    connect(grdExcluir->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmExcluir_Decla::Atualiza_Botoes);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdTodas = new QPushButton(QStringLiteral("&Todas"), this);
    cmdTodas->setObjectName(QStringLiteral("cmdTodas"));
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda, cmdTodas}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(cmdOk, &QPushButton::clicked, this, &frmExcluir_Decla::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmExcluir_Decla::cmdCancelar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmExcluir_Decla::cmdAjuda_Click);
    connect(cmdTodas, &QPushButton::clicked, this, &frmExcluir_Decla::cmdTodas_Click);
    grdExcluir->installEventFilter(this);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdTodas);
    botoes->addStretch();
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grdExcluir, 1);
    layout->addLayout(botoes);

    Form_Load();
}

void frmExcluir_Decla::Form_Load()
{
    try {
        lista->Carrega();
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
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

// The first row becomes current without being selected.
void frmExcluir_Decla::Volta_Primeira_Linha()
{
    if (lista->rowCount() > 0)
        grdExcluir->selectionModel()->setCurrentIndex(lista->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Keeps the keys in the order the user selected their rows.
void frmExcluir_Decla::Registra_Selecao(const QItemSelection &selecionadas, const QItemSelection &desmarcadas)
{
    for (const QModelIndex &i : desmarcadas.indexes())
        if (i.column() == 0)
            ordemSelecao.removeAll(lista->Chave(i.row()));
    QList<int> linhas;
    for (const QModelIndex &i : selecionadas.indexes())
        if (i.column() == 0)
            linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    for (int linha : linhas) {
        const int chave = lista->Chave(linha);
        if (!ordemSelecao.contains(chave))
            ordemSelecao << chave;
    }
    Atualiza_Botoes();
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
    QItemSelectionModel *selecao = grdExcluir->selectionModel();
    const int linhas = lista->rowCount();
    if (linhas > 0 && selecao->selectedRows().size() == linhas) {
        selecao->clearSelection();
        Volta_Primeira_Linha();
    } else if (linhas > 0) {
        const QModelIndex corrente = selecao->currentIndex();
        for (int linha = 0; linha < linhas; ++linha)
            selecao->select(lista->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (corrente.isValid())
            selecao->setCurrentIndex(corrente, QItemSelectionModel::NoUpdate);
    }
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

void frmExcluir_Decla::cmdCancelar_Click()
{
    VarPublica::Escolha_Confirmada = 0;
    reject();
}

void frmExcluir_Decla::cmdAjuda_Click()
{
    Geral::Mostra_Topico_Ajuda(this, HelpViewer::contextoAcima(this));
}

// The window sees the keys first: Enter presses "&Ok", Escape "&Cancelar",
// each while it is enabled.
bool frmExcluir_Decla::Trata_Tecla(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (cmdOk->isEnabled()) {
            cmdOk->setFocus();
            cmdOk_Click();
        }
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        if (cmdCancelar->isEnabled()) {
            cmdCancelar->setFocus();
            cmdCancelar_Click();
        }
        return true;
    }
    return false;
}

void frmExcluir_Decla::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(evento))
        QDialog::keyPressEvent(evento);
}

bool frmExcluir_Decla::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress
        && (objeto == grdExcluir || objeto == cmdOk || objeto == cmdCancelar || objeto == cmdAjuda || objeto == cmdTodas))
        return Trata_Tecla(static_cast<QKeyEvent *>(evento));
    return QDialog::eventFilter(objeto, evento);
}
