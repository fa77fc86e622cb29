#include "F_ImportarDeclaracao_Criticas.h"

namespace F_ImportarDeclaracao {

void Criticas_Cruzadas_Parte2(const QString &, QSqlRecord &, const QString &)
{
}

}
