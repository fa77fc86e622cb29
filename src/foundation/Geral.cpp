#include "Geral.h"

namespace Geral {

// Filled in by the dictionary caches and the main window's menus; the start
// already calls them in their place.
void Carrega_Simbolos() {}
void Carrega_Mascaras() {}
void Carrega_Dicionario_Fichas() {}
void Ajusta_Menus_Por_Quantidade(int) {}
void Ajusta_Botoes_Por_Quantidade(int) {}

}
