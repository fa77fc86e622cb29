// The delivery dialog's panel, which the benchmarks do not show: the file
// goes to the program folder and nothing is drawn.
#pragma once

#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "foundation/VarPublica.h"

class Painel_Mudo : public F_GravarDeclaracao::Painel_Gravacao
{
public:
    QString Unidade() const override { return VarPublica::Pasta_Aplicativo; }
    void Legenda(const QString &) override {}
    void Barra(double) override {}
    void Local(const QString &) override {}
};
