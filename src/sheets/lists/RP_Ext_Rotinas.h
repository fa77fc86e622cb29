#pragma once
#include "Descricao_Lista.h"

#include <optional>

// Sheets 52 (income received from abroad or from non-residents) and 53
// (payments made to them): one table, rows told apart by In_Ficha, one row
// per country, nature of the operation and form of receipt or payment, each
// sheet numbered by its own totals. Message codes are the open sheet's number
// followed by four digits.
namespace RP_Ext_Rotinas {

Descricao_Lista Descricao();

// The description of a nature of the operation; nothing for a group heading
// ("00000") or a code the table lacks. A failing database raises RuntimeError::Raised.
std::optional<QString> Localiza_Natureza(const QString &codigo);
bool Natureza_Valida(const QString &codigo);
// The nature tree: a root "NO" & account per heading, a child "NOGR" &
// account & n per nature, "code - description".
QList<No_Codigo> Monta_Arvore_Natureza();

}
