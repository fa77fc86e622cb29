#pragma once
#include "foundation/User_Types_Public_Nova.h"

#include <QString>

#include <functional>

class QSqlRecord;

// The columns of a declaration as texts, by DECLARACAO column name: from the
// new declaration's record (as its row would hold them) or from a stored row
// (a Null or a column the row lacks as ""). Shared by the signatures and the
// descriptions.
namespace Assinatura_Declaracao {

using Campos = std::function<QString(const char *coluna)>;

Campos Campos_Nova(const tpNovaDeclaracao &registro);
Campos Campos_Existente(const QSqlRecord &linha);

}
