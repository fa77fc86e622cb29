#pragma once
#include "Descricao_Lista.h"

class Lista_Registros;

// Sheet 66, successor companies: one row per successor with the share of
// equity it takes over; the events "2" and "3" have a single successor and no
// share.
namespace DS_Rotinas {

Descricao_Lista Descricao();

// Whether the declaration's event is "2" or "3".
bool Evento_Sucessora_Unica();
// Whether no other row has a CNPJ of the same company (first eight digits).
bool Registro_Unico(const Lista_Registros &lista, const QString &cnpj);

}
