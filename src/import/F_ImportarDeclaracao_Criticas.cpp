#include "F_ImportarDeclaracao_Criticas.h"

namespace F_ImportarDeclaracao {

void Criticas_Cruzadas(const QString &ficha, QSqlRecord &linha, const QString &texto)
{
    Criticas_Cruzadas_Parte2(ficha, linha, texto);
}

}
