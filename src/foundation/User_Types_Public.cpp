#include "User_Types_Public.h"

namespace User_Types_Public {

void Limpa_Declaracao_Corrente()
{
    Declaracao_Corrente = tpDeclaracao{};
}

}
