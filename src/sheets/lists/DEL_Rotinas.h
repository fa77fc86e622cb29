#pragma once
#include "Descricao_Lista.h"

class Lista_Registros;

// Sheet 58, electoral donations: one row per beneficiary, type of beneficiary
// and form of donation. A beneficiary keeps one type.
namespace DEL_Rotinas {

Descricao_Lista Descricao();

// Whether another row has the beneficiary's CNPJ; with the kind "BENEFICIARIO"
// also its type, with "DOACAO" its type and form of donation (compared
// upper-cased; any other kind counts as none).
bool Existe_Registro_Duplicado(const Lista_Registros &lista, const Registro &r, const QString &tipo = QString());

}
