/*
 * Connects the commit to the dialogs by filling their two hooks: Ok runs the checks and the
 * commit, and Aplica_Desfecho turns the result into accept, reject or an open dialog.
 */
#include "Grava_Nova_Declaracao_Janela.h"

#include "frmNova.h"
#include "frmResumo.h"
#include "platform/ModalDialog.h"
#include "shell/Registro_Dialogos.h"

#include <QApplication>

namespace Grava_Nova_Declaracao {

void Aplica_Desfecho(QDialog &dialogo, Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::Criada:
        dialogo.accept();
        break;
    case Desfecho::Cancelada:
        dialogo.reject();
        break;
    case Desfecho::Permanece:
        break;
    }
}

void Instala()
{
    frmNova::Valida_Nova_Declaracao = [](frmNova &dialogo) { Aplica_Desfecho(dialogo, Confirma_Nova_Declaracao()); };
    Exibe_Resumo = [] {
        // Takes the active modal dialog as parent, so the summary opens above the dialog whose
        // commit asked for it.
        frmResumo resumo(QApplication::activeModalWidget());
        ModalDialog::exec(&resumo);
    };
    Registro_Dialogos::Registra(QStringLiteral("frmNova"), [](QWidget *pai) -> QDialog * { return new frmNova(pai); });
}

}
