/*
 * Builds the window shown while a printout runs and prepares the timer that launches it. The
 * constructor only connects the button and the timer to the virtual handlers; the derived window
 * supplies the printout and the meaning of cancelling.
 */
#include "Janela_Impressao.h"

#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Janela_Impressao::Janela_Impressao(const QString &nome, const QString &titulo, int intervalo, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setCursor(Qt::WaitCursor);

    lblImprimindo = new QLabel(QStringLiteral("Imprimindo..."), this);
    lblImprimindo->setObjectName(QStringLiteral("lblImprimindo"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setDefault(true);
    cmdCancelar->setCursor(Qt::ArrowCursor);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdCancelar);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(lblImprimindo, 0, Qt::AlignHCenter);
    layout->addLayout(botoes);
    // Fixed at the layout's own size but at least 300 pixels wide; centring follows because it
    // needs the final size.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    Geral::Centraliza_Janela(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer fires once per start and is not started here.
    Timer1->setSingleShot(true);
    Timer1->setInterval(intervalo);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void Janela_Impressao::reject()
{
    // QDialog::reject is not called, so Esc asks for cancellation without closing the window under
    // a running printout.
    cmdCancelar_Click();
}
