/*
 * Keeps the table from form name to the function that builds the form; Registra fills it and Cria
 * looks a name up, calls the function and passes the new form to the caller.
 */
#include "Registro_Formularios.h"

#include "foundation/Formularios.h"
#include "platform/RuntimeError.h"

#include <QHash>

namespace Registro_Formularios {

namespace {

QHash<QString, Fabrica> &Fabricas()
{
    // Starts empty, so Cria reports an error for a name until some module registers it.
    static QHash<QString, Fabrica> fabricas;
    return fabricas;
}

}

void Registra(const QString &formulario, Fabrica fabrica)
{
    if (fabrica)
        Fabricas().insert(formulario, std::move(fabrica));
    else
        Fabricas().remove(formulario);
}

bool Registrado(const QString &formulario)
{
    return Fabricas().contains(formulario);
}

QStringList Nomes()
{
    QStringList nomes = Fabricas().keys();
    nomes.sort();
    return nomes;
}

QWidget *Cria(const QString &formulario)
{
    const auto it = Fabricas().constFind(formulario);
    // A missing name and a factory that returns null share the error below.
    if (it != Fabricas().constEnd())
        if (QWidget *janela = (*it)())
            return janela;
    Formularios::Trata_Erro_Execucao(RuntimeError::InvalidProcedureCall,
                                     QStringLiteral("Formulário não registrado: ") + formulario);
    return nullptr;
}

}
