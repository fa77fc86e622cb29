#pragma once
#include "Descricao_Lista.h"

#include <optional>

// Sheet 59, the assets and rights abroad: each with its type chosen in the
// tree of asset classes, its country, a description and its values at the
// start and at the end of the period, both totalled and under the legal limit.
namespace BE_Rotinas {

Descricao_Lista Descricao();

// The name of an asset type; nothing for a class heading ("0000") or a code
// the table lacks. A failing database raises RuntimeError::Raised.
std::optional<QString> Localiza_Tipo_Bem(const QString &codigo);
// The type tree: a root "BE" & class per class, a child "BEGR" & class & n per
// type, "code - name".
QList<No_Codigo> Monta_Arvore_Tipos();

}
