#include "Formularios.h"

namespace Formularios {

// The replacement journal's recovery; the start already calls it in its place.
void Recupera_Operacoes_Interrompidas() {}

}
