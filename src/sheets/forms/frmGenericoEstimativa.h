#pragma once
#include "Ficha_Linhas.h"

class Grupo_Opcoes;
class QLabel;

// The form of the monthly estimates 11 (income tax) and 16 (CSLL): one month
// in view, and above the grid the basis of that month's estimate (gross
// revenue, or a balance sheet that suspends or reduces the payment), kept in
// VarPublica::Forma_Calculo_Mes. Changing the basis asks for confirmation
// where the sheet and the declaration call for it, opens the month's lines by
// the sheet's option rules and, towards the gross revenue, zeroes the
// transported tax of the month (item 07 of 11, 05 of 16).
class frmGenericoEstimativa : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmGenericoEstimativa(QWidget *pai = nullptr);

    QLabel *lblForma = nullptr;
    // Index 0 gross revenue ("0"), 1 balance sheet ("1").
    Grupo_Opcoes *Optbaserecbruta = nullptr;

    // The month in view: the month of the value split's leftmost column.
    int Mes_Mostrado() const;

protected:
    void Primeira_Colocacao() override;
    void Coluna_Esquerda_Alterada(int coluna) override;
    void Ativacao() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Mostra_Mes(int coluna);
    void Optbaserecbruta_Click(int indice);
    // The confirmation of a change of basis; false when the user cancelled.
    bool Confirma_Base(int indice, int mes);
    void Regras_Mes(int mes);
    void Volta_Grade();
    bool Foca_Base();
    void Dimensiona();
};
