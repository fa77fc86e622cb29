#include "frmImprimir.h"

#include "Relatorios_Impressao.h"
#include "foundation/Formularios.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"

#include <QTimer>

frmImprimir::frmImprimir(QWidget *pai)
    : Janela_Impressao(QStringLiteral("frmImprimir"), Titulo(VarPublica::Tipo_Relatorio), 200, pai)
{
    VarPublica::Impressao_Cancelada = 0;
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
        Formularios::Trata_Erro_Execucao(RuntimeError::InvalidProcedureCall,
                                         QStringLiteral("Relatório não registrado: %1").arg(VarPublica::Tipo_Relatorio));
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
