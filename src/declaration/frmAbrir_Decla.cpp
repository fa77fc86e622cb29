#include "frmAbrir_Decla.h"

#include "Lista_Declaracoes.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmAbrir_Decla::frmAbrir_Decla(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbrir_Decla"));
    setWindowTitle(QStringLiteral("Abrir Declaração"));

    Label1 = new QLabel(QStringLiteral("Selecionar a declaração a ser aberta:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dataAbrir = new RecordSourceModel(this);
    lista = new Lista_Declaracoes(dataAbrir, this);
    grdAbrir = new QTableView(this);
    grdAbrir->setObjectName(QStringLiteral("grdAbrir"));
    Lista_Declaracoes::Prepara_Grade(grdAbrir, lista);
    grdAbrir->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAbrir->setMinimumSize(700, 260);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmAbrir_Decla::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAbrir_Decla::cmdCancelar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmAbrir_Decla::cmdAjuda_Click);

    grdAbrir->installEventFilter(this);
    connect(grdAbrir, &QTableView::clicked, this, [this] { cliqueCabecalho = false; });
    connect(grdAbrir->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { cliqueCabecalho = true; });
    connect(grdAbrir, &QTableView::doubleClicked, this, &frmAbrir_Decla::grdAbrir_DblClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grdAbrir, 1);
    layout->addLayout(botoes);

    Form_Load();
}

void frmAbrir_Decla::Form_Load()
{
    cliqueCabecalho = false;
    try {
        lista->Carrega();
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    // The list stands on its first row, as a data control does.
    if (lista->rowCount() > 0)
        grdAbrir->setCurrentIndex(lista->index(0, 0));
    cmdOk->setEnabled(lista->rowCount() > 0);
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmAbrir_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (grdAbrir->isEnabled())
        grdAbrir->setFocus();
}

void frmAbrir_Decla::cmdOk_Click()
{
    const QModelIndex corrente = grdAbrir->currentIndex();
    if (!corrente.isValid())
        return;
    User_Types_Public::Carrega_Declaracao_Corrente(lista->Registro(corrente.row()));
    VarPublica::Escolha_Confirmada = -1;
    accept();
}

void frmAbrir_Decla::cmdCancelar_Click()
{
    VarPublica::Escolha_Confirmada = 0;
    reject();
}

void frmAbrir_Decla::cmdAjuda_Click()
{
    Geral::Mostra_Topico_Ajuda(this, HelpViewer::contextoAcima(this));
}

void frmAbrir_Decla::grdAbrir_DblClick(const QModelIndex &indice)
{
    if (cliqueCabecalho || !indice.isValid() || !cmdOk->isEnabled())
        return;
    grdAbrir->setCurrentIndex(indice);
    cmdOk->setFocus();
    cmdOk_Click();
}

// The window sees the keys first: Enter presses "&Ok", Escape "&Cancelar",
// each while it is enabled.
bool frmAbrir_Decla::Trata_Tecla(QKeyEvent *evento)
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

void frmAbrir_Decla::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(evento))
        QDialog::keyPressEvent(evento);
}

bool frmAbrir_Decla::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress
        && (objeto == grdAbrir || objeto == cmdOk || objeto == cmdCancelar || objeto == cmdAjuda))
        return Trata_Tecla(static_cast<QKeyEvent *>(evento));
    return QDialog::eventFilter(objeto, evento);
}
