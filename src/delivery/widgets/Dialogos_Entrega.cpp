/*
 * Registers the delivery dialogs by name with a factory for each, and gives the receipt reader a
 * hook to show its report without knowing the window.
 */
#include "Dialogos_Entrega.h"
#include "frmGerar_Decla.h"
#include "frmImprimirRecibo.h"

#include "delivery/F_ImprimirRecibo.h"
#include "shell/Registro_Dialogos.h"

#include <QApplication>

namespace Dialogos_Entrega {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmGerar_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmGerar_Decla(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmImprimirRecibo"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimirRecibo(pai); });
    // The receipt reader shows its report through the report window.
    F_ImprimirRecibo::Mostra_Janela_Relatorio = [] {
        // The name is looked up when the hook runs, so frmImprimir must be registered by then.
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), QApplication::activeWindow());
    };
}

}
