#pragma once
#include <QString>

// The sheet engine: the definition of the sheet being built, from the
// dictionary cache.
namespace Config_Fichas {

// Copies the first cached dictionary row of the sheet code (exact comparison)
// into User_Types_Public::Definicao_Ficha. A code the dictionary lacks gets the
// first row and is reported through the central error routine, once a run
// (Geral::Obtem_Atributo_Ficha); with no cached row the definition is emptied.
void Carrega_Dicionario_Ficha(const QString &ficha);

}
