/*
 * Keeps one table from dialog name to the function that builds the dialog, so a command can open a
 * dialog knowing only its name. Cria looks the name up and calls the function; Mostra_Modal builds
 * on Cria and adds the ownership and the modal run.
 */
#include "Registro_Dialogos.h"

#include "frmSobre.h"
#include "frmVetrix.h"
#include "foundation/Formularios.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace Registro_Dialogos {

namespace {

// The static local is built on the first call, so a Registra that runs during program start finds
// the table ready.
QHash<QString, Fabrica> &Fabricas()
{
    static QHash<QString, Fabrica> fabricas = {
        {QStringLiteral("frmSobre"), [](QWidget *pai) -> QDialog * { return new frmSobre(pai); }},
        {QStringLiteral("frmVetrix"), [](QWidget *pai) -> QDialog * { return new frmVetrix(pai); }},
    };
    return fabricas;
}

}

void Registra(const QString &dialogo, Fabrica fabrica)
{
    if (fabrica)
        Fabricas().insert(dialogo, std::move(fabrica));
    else
        Fabricas().remove(dialogo);
}

bool Registrado(const QString &dialogo)
{
    return Fabricas().contains(dialogo);
}

QStringList Nomes()
{
    QStringList nomes = Fabricas().keys();
    nomes.sort();
    return nomes;
}

QDialog *Cria(const QString &dialogo, QWidget *pai)
{
    const auto it = Fabricas().constFind(dialogo);
    // A factory that returns null ends in the same error as a name with no factory.
    if (it != Fabricas().constEnd())
        if (QDialog *janela = (*it)(pai))
            return janela;
    Formularios::Trata_Erro_Execucao(RuntimeError::InvalidProcedureCall,
                                     QStringLiteral("Janela não registrada: ") + dialogo);
    return nullptr;
}

int Mostra_Modal(const QString &dialogo, QWidget *pai)
{
    // Deletes the dialog on return even when pai is its parent: a QObject leaves its parent's list
    // as it is destroyed.
    std::unique_ptr<QDialog> janela(Cria(dialogo, pai));
    if (!janela)
        return QDialog::Rejected;
    return ModalDialog::exec(janela.get());
}

}
