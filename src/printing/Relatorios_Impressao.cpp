/*
 * Keeps one print routine per report kind and runs it on request, dropping any unfinished document
 * whether the routine returns or raises RuntimeError::Raised.
 */
#include "Relatorios_Impressao.h"

#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"

#include <QHash>

namespace Relatorios_Impressao {

namespace {

QHash<int, Rotina> &Rotinas()
{
    static QHash<int, Rotina> rotinas;
    return rotinas;
}

}

void Registra(int tipo, Rotina rotina)
{
    if (rotina)
        Rotinas().insert(tipo, std::move(rotina));
    else
        Rotinas().remove(tipo);
}

bool Registrado(int tipo)
{
    return Rotinas().contains(tipo);
}

bool Imprime(int tipo)
{
    // An unregistered kind yields an empty function. The copy stays valid even if the registry
    // changes while it runs.
    const Rotina rotina = Rotinas().value(tipo);
    if (!rotina)
        return false;
    try {
        rotina();
    } catch (RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Pendente(VarPublica::Impressao_Cancelada, falha.error);
    }
    PrintSurface::killDoc();
    return true;
}

}
