#include "Dialogos_Impressao.h"

#include "frmImprimir.h"
#include "frmImprimir_Decla.h"
#include "frmMsgImpressao.h"
#include "delivery/F_ImprimirRecibo.h"
#include "shell/Registro_Dialogos.h"

#include <QApplication>

namespace Dialogos_Impressao {

void Registra()
{
    Registro_Dialogos::Registra(QStringLiteral("frmImprimir"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimir(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmImprimir_Decla"),
                                [](QWidget *pai) -> QDialog * { return new frmImprimir_Decla(pai); });
    Registro_Dialogos::Registra(QStringLiteral("frmMsgImpressao"),
                                [](QWidget *pai) -> QDialog * { return new frmMsgImpressao(pai); });
    // The receipt reader shows its report through the report window.
    F_ImprimirRecibo::Mostra_Janela_Relatorio = [] {
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), QApplication::activeWindow());
    };
}

}
