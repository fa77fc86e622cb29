#pragma once
#include "platform/ModalDialog.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Drives the modal dialogs in tests: records the name of every dialog shown
// and hands each, in order, to the queued script, which shows it, presses its
// buttons and returns its result. A dialog with no script left is closed as
// cancelled, without being shown. Needs kova_platform_ui.
class DialogosRoteirizados
{
public:
    using Roteiro = std::function<int(QDialog *)>;

    DialogosRoteirizados()
    {
        anterior = ModalDialog::setRunner([this](QDialog *dialogo) {
            mostrados << dialogo->objectName();
            if (roteiros.isEmpty())
                return int(QDialog::Rejected);
            const Roteiro roteiro = roteiros.takeFirst();
            return roteiro(dialogo);
        });
    }
    ~DialogosRoteirizados() { ModalDialog::setRunner(std::move(anterior)); }

    void responde(Roteiro roteiro) { roteiros << std::move(roteiro); }

    QStringList mostrados;

private:
    QList<Roteiro> roteiros;
    ModalDialog::Runner anterior;
};
