#include "verification/frmEscala.h"

#include "foundation/Cadeia.h"
#include "foundation/User_Types_Public.h"
#include "platform/MessageService.h"
#include "platform/HeldKeys.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/frmVerifica.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmEscala::frmEscala(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(Progresso::Janela_Escala);
    m_ocupado.emplace();

    FraAvisos = new QGroupBox(QStringLiteral("Verificando pendências da declaração"), this);
    FraAvisos->setObjectName(QStringLiteral("FraAvisos"));
    ProEscala = new QProgressBar(FraAvisos);
    ProEscala->setObjectName(QStringLiteral("ProEscala"));
    ProEscala->setRange(0, 100);
    ProEscala->setValue(0);
    auto *quadro = new QVBoxLayout(FraAvisos);
    quadro->addWidget(ProEscala);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraAvisos);

    setFixedSize(MDIKova::Pixels(4800), MDIKova::Pixels(2775));
    Geral::Centraliza_Janela(this);
    // A declaration in normal situation is recalculated first, which is what
    // the user waits for.
    if (Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao) == u"0")
        FraAvisos->setTitle(QStringLiteral("Executando cálculos e transportes"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmEscala::Timer1_Timer);
}

QString frmEscala::Nome() const
{
    return Progresso::Janela_Escala;
}

void frmEscala::Define_Progresso(int valor)
{
    ProEscala->setValue(valor);
}

void frmEscala::Define_Legenda(const QString &quadro, const QString &texto)
{
    if (quadro == FraAvisos->objectName())
        FraAvisos->setTitle(texto);
}

void frmEscala::Cede_Vez()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmEscala::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_iniciado) {
        m_iniciado = true;
        Cede_Vez();
        Timer1->start();
    }
}

// The run cannot be interrupted: Esc does not close the window.
void frmEscala::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmEscala::Descarrega()
{
    m_ocupado.reset();
    accept();
}

void frmEscala::Timer1_Timer()
{
    Timer1->stop();
    const int n = F_VerificarPendencia::Verifica_Pendencias(*this);
    Descarrega();
    // A declaration that is no longer stored, or a run that failed and said
    // so, gives nothing more.
    if (n > 0) {
        // Shown by the work, not asked for: it takes only the keys typed once
        // it could be read; those typed during the work go on to the window
        // under it once it closes.
        frmVerifica lista(parentWidget());
        ModalDialog::exec(&lista, HeldKeys::Typed::OnceShown);
    } else if (n == 0) {
        Cede_Vez();
        MessageService::show(QStringLiteral("Não existe Pendência."), MessageService::vbInformation);
    }
}
