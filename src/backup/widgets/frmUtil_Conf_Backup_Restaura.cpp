/*
 * Shows how far a backup or restore has got and runs it from inside the window's own event loop.
 * The constructor starts a single-shot timer, whose handler calls the stored function with this
 * window as its Janela_Progresso; texts and percentages come back through that interface.
 * Cancelling closes nothing: it raises a flag in VarPublica chosen by Modo_Copia, so the mode must
 * be set before the window is built and kept until the run is over.
 */
#include "frmUtil_Conf_Backup_Restaura.h"

#include "backup/F_GravarCopia.h"
#include "foundation/VarPublica.h"
#include "shell/Geral_Janela.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

frmUtil_Conf_Backup_Restaura::frmUtil_Conf_Backup_Restaura(Execucao execucao, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      execucao(std::move(execucao))
{
    setObjectName(F_GravarCopia::Janela_Copia);
    setWindowTitle(QStringLiteral("Cópia de Segurança"));
    setCursor(Qt::WaitCursor);

    fraCopia = new QGroupBox(this);
    fraCopia->setObjectName(QStringLiteral("fraCopia"));
    fraCopia->setTitle((VarPublica::Modo_Copia == 1 ? QStringLiteral("Recuperando ") : QStringLiteral("Gravando "))
                       + QStringLiteral("cópia de segurança da declaração"));
    auto *grade = new QGridLayout(fraCopia);
    // Builds one caption and value row. The object name given to the value label is the key by
    // which Define_Legenda finds it later, so renaming a label here cuts it off from its texts.
    const auto linha = [&](int n, const QString &titulo, QLabel *&valor, const char *nome) {
        grade->addWidget(new QLabel(titulo, fraCopia), n, 0);
        valor = new QLabel(fraCopia);
        valor->setObjectName(QLatin1String(nome));
        valor->setMinimumWidth(360);
        grade->addWidget(valor, n, 1);
    };
    linha(0, QStringLiteral("Nome Empresarial"), lblNome, "lblNome");
    linha(1, QStringLiteral("CNPJ"), lblCGC, "lblCGC");
    linha(2, QStringLiteral("Ano-calendário"), lblAnoCalendario, "lblAnoCalendario");
    linha(3, QStringLiteral("Tipo"), lblTipo, "lblTipo");
    ProgressBar1 = new QProgressBar(fraCopia);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    grade->addWidget(ProgressBar1, 4, 0, 1, 2);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setCursor(Qt::ArrowCursor);
    cmdCancelar->setDefault(true);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmUtil_Conf_Backup_Restaura::cmdCancelar_Click);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCopia);
    layout->addLayout(botoes);
    setFixedSize(sizeHint());
    Geral::Centraliza_Janela(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmUtil_Conf_Backup_Restaura::Timer1_Timer);
    // The run is started by the timer and not called here, so that the constructor returns and the
    // modal loop can show the window first.
    Timer1->start();
}

QString frmUtil_Conf_Backup_Restaura::Nome() const
{
    return objectName();
}

void frmUtil_Conf_Backup_Restaura::Define_Progresso(int valor)
{
    // Values outside the bar's range are brought to its nearest end: 130 shows as 100 and -5 as 0.
    ProgressBar1->setValue(std::clamp(valor, 0, 100));
}

void frmUtil_Conf_Backup_Restaura::Define_Legenda(const QString &quadro, const QString &texto)
{
    // A name that matches no label is ignored without notice.
    if (auto *rotulo = findChild<QLabel *>(quadro))
        rotulo->setText(texto);
}

// The run keeps the window alive between its steps, so that "&Cancelar" and
// Esc reach it.
void frmUtil_Conf_Backup_Restaura::Cede_Vez()
{
    // Handlers run inside this call, in the middle of the run, so whatever they change must be fit
    // to change between two steps.
    QCoreApplication::processEvents();
}

void frmUtil_Conf_Backup_Restaura::cmdCancelar_Click()
{
    // In any other mode the request sets no flag.
    if (VarPublica::Modo_Copia == 2)
        VarPublica::Copia_Atual_Cancelada = -1;
    else if (VarPublica::Modo_Copia == 1)
        VarPublica::Recuperacao_Atual_Cancelada = -1;
}

void frmUtil_Conf_Backup_Restaura::reject()
{
    // The base class is deliberately not called: Esc acts as the button does and leaves the window
    // open.
    if (cmdCancelar->isEnabled())
        cmdCancelar_Click();
}

// The window closes by itself when the run ends, never half-way.
void frmUtil_Conf_Backup_Restaura::closeEvent(QCloseEvent *evento)
{
    if (emExecucao)
        evento->ignore();
    else
        QDialog::closeEvent(evento);
}

void frmUtil_Conf_Backup_Restaura::Timer1_Timer()
{
    Timer1->stop();
    emExecucao = true;
    if (execucao)
        execucao(this);
    // The flags are global, so a cancellation that came too late to be used is cleared here and
    // cannot reach the next run.
    VarPublica::Copia_Atual_Cancelada = 0;
    VarPublica::Recuperacao_Atual_Cancelada = 0;
    emExecucao = false;
    accept();
}
