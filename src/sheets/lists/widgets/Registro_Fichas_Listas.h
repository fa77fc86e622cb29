#pragma once
#include "sheets/lists/Familias_Listas.h"

#include <QList>

// Puts the record-list forms in the sheet-form registry, each the one list
// form with its family's description, so that opening those sheets shows them.
namespace Registro_Fichas_Listas {

void Registra();

// Every record list it registers, by the routine that builds its description
// (for the sheet open now, where a form shows two sheets), in the order they
// are registered; the establishments' revenue, shown beside the company's
// total, among them.
using Descreve = Familias_Listas::Descreve;
QList<Descreve> Listas();

}
