#pragma once
#include "Descricao_Lista.h"

#include <QStringList>

// Sheet 28, incentivised activities: the benefit, the project it was granted
// under, the granting act and the validity of the benefit.
namespace AIN_Rotinas {

Descricao_Lista Descricao();

// The projects offered for a benefit ("0" alone for an unknown benefit).
QStringList Projetos_Do_Beneficio(const QString &beneficio);

}
