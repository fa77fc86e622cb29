#pragma once
#include "Ficha_Linhas.h"

// The form of the IPI sheets 21 and 22, three values per period, of the
// current establishment (User_Types_Public::Estabelecimento_Corrente).
class frmIPIGenericoTresColunas : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmIPIGenericoTresColunas(QWidget *pai = nullptr);
    // The form's width with its descriptions at their own width, and its least.
    static Larguras_Ficha Larguras();

protected:
    void Primeira_Colocacao() override;
    void Coluna_Esquerda_Alterada(int coluna) override;
};
