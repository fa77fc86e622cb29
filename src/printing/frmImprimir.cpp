#include "frmImprimir.h"

#include "Relatorios_Impressao.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PrintSurface.h"
#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmImprimir::frmImprimir(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmImprimir"));
    setWindowTitle(Titulo(VarPublica::Tipo_Relatorio));
    setCursor(Qt::WaitCursor);

    lblImprimindo = new QLabel(QStringLiteral("Imprimindo..."), this);
    lblImprimindo->setObjectName(QStringLiteral("lblImprimindo"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setDefault(true);
    cmdCancelar->setCursor(Qt::ArrowCursor);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmImprimir::cmdCancelar_Click);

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

    VarPublica::Impressao_Cancelada = 0;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmImprimir::Timer1_Timer);
    Timer1->start();
}

QString frmImprimir::Titulo(int tipo)
{
    switch (tipo) {
    case 1:
    case 3:
        return QStringLiteral("Impressão de Pendências");
    case 2:
    case 4:
        return QStringLiteral("Impressão do Recibo");
    default:
        return QStringLiteral("Impressão");
    }
}

// A Cancelar pressed before the timer fired prints nothing.
void frmImprimir::Timer1_Timer()
{
    Timer1->stop();
    if (VarPublica::Impressao_Cancelada == 0 && !Relatorios_Impressao::Imprime(VarPublica::Tipo_Relatorio))
        MessageService::show(QStringLiteral("Este comando ainda não está disponível."), MessageService::vbInformation,
                             windowTitle());
    UiHooks::Restaura_Ponteiro_Padrao();
    accept();
}

// The report stops at its next test of the flag. Its document is abandoned
// here, so that nothing laid out so far is sent; ending an abandoned document
// sends nothing, so no end is called for.
void frmImprimir::cmdCancelar_Click()
{
    VarPublica::Impressao_Cancelada = -1;
    PrintSurface::killDoc();
}

void frmImprimir::reject()
{
    cmdCancelar_Click();
}
