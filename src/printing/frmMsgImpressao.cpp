#include "frmMsgImpressao.h"

#include "F_ImprimirDeclaracao.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"

#include <QCoreApplication>
#include <QTimer>

frmMsgImpressao::frmMsgImpressao(QWidget *pai)
    : Janela_Impressao(QStringLiteral("frmMsgImpressao"), Titulo(), 100, pai)
{
    F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
    VarPublica::Numero_Pagina = 0;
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
