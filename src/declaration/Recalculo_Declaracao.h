#pragma once
#include <functional>

// The recalculation of every sheet of the current declaration, which a
// declaration rebuilt from a stored one runs once its rows are in place.
namespace Recalculo_Declaracao {

// Calculo_Generico::Recalcula_Todas_Fichas(modo): -1 rebuilds and saves every
// computed sheet, 0 only rewrites their transported values. The sheet engine
// installs its routine here; until it does, nothing is recalculated. A
// failure is raised as RuntimeError::Raised.
inline std::function<void(short modo)> Recalcula_Todas_Fichas = [](short) {};

}
