/*
 * Asks for the place of a written declaration and, on Ok, sends the work one of two ways: the
 * program folder opens the list frmMostraDclaGerada, while another unit goes to Executa_Midia.
 * VarPublica::Modo_Recibo decides there between transmitting and printing the receipt; it is read
 * again at each use, so it has to be set before the dialog is built and stay the same while it is
 * open. For a transmission the dialog hands itself over as the caller, which gives access to the
 * certificate tick, the Vetrix window and the enabling of this window.
 */
#include "frmImprimirRecibo.h"
#include "frmMostraDclaGerada.h"

#include "delivery/Declaracoes_Gravadas.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_ImprimirRecibo.h"
#include "delivery/Geral_Entrega.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "foundation/widgets/Lista_Escolha.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"
#include "shell/frmVetrix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MessageService;

namespace {

const QString Texto_Sem_Recibo = QStringLiteral("O Recibo será impresso somente após a transmissão da declaração.");

}

frmImprimirRecibo::frmImprimirRecibo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmImprimirRecibo"));
    setWindowTitle(QStringLiteral("Imprimir Recibo"));

    Label1 = new QLabel(QStringLiteral("Selecionar a unidade que contém a declaração gravada para entrega à QTA."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    fraUnidade = new QGroupBox(QStringLiteral(" Unidade "), this);
    fraUnidade->setObjectName(QStringLiteral("fraUnidade"));
    // A unit is a path, the program folder's as long as the user made it: the closed box keeps its width and
    // shows the chosen path whole in its tooltip, the open list every path whole.
    cboUnidade = new Lista_Escolha(fraUnidade);
    cboUnidade->setObjectName(QStringLiteral("cboUnidade"));
    (new QVBoxLayout(fraUnidade))->addWidget(cboUnidade);
    caixaTransmitirDigital = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital"), this);
    caixaTransmitirDigital->setObjectName(QStringLiteral("chkTransmitirDigital"));
    caixaTransmitirDigital->hide();
    caixaTransmitirDigital->setEnabled(false);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(cmdOk, &QPushButton::clicked, this, &frmImprimirRecibo::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmImprimirRecibo::cmdCancelar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmImprimirRecibo::cmdAjuda_Click);
    connect(cboUnidade, &QComboBox::currentIndexChanged, this, &frmImprimirRecibo::cboUnidade_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(fraUnidade);
    layout->addWidget(caixaTransmitirDigital);
    layout->addLayout(botoes);
    setMinimumWidth(420);

    // Comes after the widgets and connections, because filling the list already touches Ok and the
    // certificate box.
    Carrega_Unidades();
    // A mode other than these two keeps the receipt title set above and gets no help context.
    if (VarPublica::Modo_Recibo == u"Vetrix") {
        setWindowTitle(F_GravarDeclaracao::Titulo_Transmissao);
        HelpViewer::defineContexto(this, Contexto_Transmissao);
    } else if (VarPublica::Modo_Recibo == u"Recibo") {
        setWindowTitle(QStringLiteral("Imprimir Recibo"));
        HelpViewer::defineContexto(this, Contexto_Recibo);
    }
    adjustSize();
    Geral::Centraliza_Janela(this);
}

bool frmImprimirRecibo::Modo_Transmissao() const
{
    // A value other than "Vetrix" counts as receipt mode, an empty one included.
    return VarPublica::Modo_Recibo == u"Vetrix";
}

int frmImprimirRecibo::Obtem_Unidade_Disponivel(const QList<F_GravarDeclaracao::Unidade_Entrega> &unidades) const
{
    return F_GravarDeclaracao::Unidade_Padrao(unidades);
}

void frmImprimirRecibo::Carrega_Unidades()
{
    cboUnidade->clear();
    const QList<F_GravarDeclaracao::Unidade_Entrega> unidades = F_GravarDeclaracao::Lista_Unidades_Gravadas();
    for (const F_GravarDeclaracao::Unidade_Entrega &u : unidades)
        cboUnidade->addItem(u.Texto(), u.caminho);
    cboUnidade->setCurrentIndex(Obtem_Unidade_Disponivel(unidades));
    cmdOk->setEnabled(cboUnidade->count() > 0);
    // Called outright because setCurrentIndex may send no signal: the first addItem on an empty
    // box already makes index 0 current, so a default of 0 changes nothing. An empty list also
    // ends here, with the certificate box hidden.
    cboUnidade_Click();
}

// The certificate box is offered for a medium in transmit mode only, and
// starts unticked at every change.
void frmImprimirRecibo::cboUnidade_Click()
{
    const QString unidade = cboUnidade->currentData().toString();
    // With no unit current the data is an empty string, which counts as no medium.
    const bool midia = !unidade.isEmpty() && !F_GravarDeclaracao::Unidade_Programa(unidade);
    caixaTransmitirDigital->setVisible(Modo_Transmissao() && midia);
    caixaTransmitirDigital->setEnabled(Modo_Transmissao() && midia);
    caixaTransmitirDigital->setChecked(false);
}

bool frmImprimirRecibo::chkTransmitirDigital() const
{
    return caixaTransmitirDigital->isChecked();
}

void frmImprimirRecibo::Mostra_Vetrix()
{
    frmVetrix vetrix(this);
    ModalDialog::exec(&vetrix);
}

void frmImprimirRecibo::Habilita_Janela(bool habilitada)
{
    // Disabling the dialog disables its buttons too, so Escape finds Cancelar off and does
    // nothing. Enabling it again does not bring back Ok, which cmdOk_Click turned off by itself.
    setEnabled(habilitada);
}

// The command on a medium's root: its first declaration file transmitted, or
// its receipt read and printed.
bool frmImprimirRecibo::Executa_Midia(const QString &raiz)
{
    // Each pass looks for the file again, so a retry sees a medium changed in the meantime. The
    // result is true once the command has run its course, even if it ended in a message, as for a
    // root without a declaration file, and false when the answer to a failure is not Yes, Retry or
    // OK.
    for (;;) {
        try {
            const QString arquivo = F_GravarDeclaracao::Primeira_Declaracao(raiz);
            // Without a file nothing is handed over, in either mode.
            if (arquivo.isEmpty()) {
                Geral::Exibe_Mensagem(QStringLiteral("991200"), vbCritical);
                return true;
            }
            const QString caminho = raiz + u'/' + arquivo;
            if (Modo_Transmissao()) {
                F_GravarDeclaracao::Transmite_Declaracao(caminho, *this, QString(), false);
                return true;
            }
            // Only the receipt mode comes this far: the file is checked first, then its receipt is
            // looked for, and an empty result means there is none to print yet.
            if (!Geral::Valida_Arquivo_Entrega(caminho)) {
                Geral::Exibe_Mensagem(QStringLiteral("991206"), vbCritical);
                return true;
            }
            if (F_GravarDeclaracao::Recibo_Declaracao(raiz, arquivo).isEmpty()) {
                MessageService::show(Texto_Sem_Recibo, vbExclamation);
                return true;
            }
            F_ImprimirRecibo::LerRecibo(raiz);
            return true;
        } catch (const RuntimeError::Raised &falha) {
            const int resposta = Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
            if (resposta != vbYes && resposta != vbRetry && resposta != vbOK)
                return false;
        }
    }
}

void frmImprimirRecibo::cmdOk_Click()
{
    // Off during the work, so a second click cannot start it again; a failure that the user gave
    // up on turns it back on below.
    cmdOk->setEnabled(false);
    Unidade = cboUnidade->currentData().toString();
    if (Unidade.isEmpty())
        return;
    if (F_GravarDeclaracao::Unidade_Programa(Unidade)) {
        {
            // The inner block destroys the list before this dialog closes. How the list was left
            // makes no difference: its result is not read.
            frmMostraDclaGerada lista(this);
            ModalDialog::exec(&lista);
        }
        accept();
        return;
    }
    if (!Executa_Midia(Unidade)) {
        cmdOk->setEnabled(true);
        return;
    }
    accept();
}

void frmImprimirRecibo::cmdCancelar_Click()
{
    reject();
}

void frmImprimirRecibo::cmdAjuda_Click()
{
    Geral::Mostra_Topico_Ajuda(this);
}

// The buttons are not auto-default: Enter presses the one the focus is on,
// and from the unit list "&Ok" while it is enabled, the focus left there: a
// medium that fails gives "&Ok" back for another Enter.
void frmImprimirRecibo::keyPressEvent(QKeyEvent *evento)
{
    if (Formularios::Enter_No_Dialogo(focusWidget(), evento, cmdOk, false))
        return;
    // Escape is taken here and does not reach QDialog, which would reject the dialog without
    // looking at Cancelar.
    if (evento->key() == Qt::Key_Escape) {
        if (cmdCancelar->isEnabled())
            cmdCancelar_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}
