#include "frmMsgImpressao.h"

#include "F_ImprimirDeclaracao.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "shell/Geral_Janela.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmMsgImpressao::frmMsgImpressao(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMsgImpressao"));
    setWindowTitle(Titulo());
    setCursor(Qt::WaitCursor);

    lblImprimindo = new QLabel(QStringLiteral("Imprimindo..."), this);
    lblImprimindo->setObjectName(QStringLiteral("lblImprimindo"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setDefault(true);
    cmdCancelar->setCursor(Qt::ArrowCursor);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmMsgImpressao::cmdCancelar_Click);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdCancelar);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(lblImprimindo, 0, Qt::AlignHCenter);
    layout->addLayout(botoes);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    Geral::Centraliza_Janela(this);

    F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
    VarPublica::Numero_Pagina = 0;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmMsgImpressao::Timer1_Timer);
    Timer1->start();
}

frmMsgImpressao::~frmMsgImpressao()
{
    VarPublica::Impressao_Ficha_Corrente = false;
    VarPublica::Impressao_Completa = false;
    UiHooks::Restaura_Ponteiro_Padrao();
}

QString frmMsgImpressao::Titulo()
{
    if (VarPublica::Impressao_Ficha_Corrente)
        return QStringLiteral("Imprimir Ficha");
    if (!VarPublica::Impressao_Completa)
        return QStringLiteral("Imprimir Pasta");
    return QStringLiteral("Imprimir Declaração");
}

// A Cancelar pressed before the run started prints nothing.
void frmMsgImpressao::Timer1_Timer()
{
    Timer1->stop();
    QCoreApplication::processEvents();
    if (!F_ImprimirDeclaracao::Cancelamento_Solicitado)
        F_ImprimirDeclaracao::Imprime_Declaracoes();
    UiHooks::Restaura_Ponteiro_Padrao();
    accept();
}

// The run stops at its next test of the flag; its document is abandoned here,
// so that nothing laid out so far is sent.
void frmMsgImpressao::cmdCancelar_Click()
{
    F_ImprimirDeclaracao::Cancelamento_Solicitado = -1;
    PrintSurface::killDoc();
}

void frmMsgImpressao::reject()
{
    cmdCancelar_Click();
}
