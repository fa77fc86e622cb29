#include "F_ImportarDeclaracao_Dominio.h"

namespace F_ImportarDeclaracao {

int Critica_Dominio(const QString &, const QString &, int, const QSqlRecord &) { return -1; }

int Existe_Codigo_Tabela(const QString &, const QString &, const QString &) { return -1; }

}
