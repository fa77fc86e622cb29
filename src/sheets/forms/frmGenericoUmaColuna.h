#pragma once
#include "Ficha_Linhas.h"

// The form of the line sheets with one value per period (04B, 06A, 08, 09A,
// 10, 12A, 17, 18A, 38, 46 to 51, 68A, 69...). On 07A, 07B, 07C and 38A it
// offers to repeat the values of sheet 06 or 38, and saves the whole sheet at
// every accepted cell.
class frmGenericoUmaColuna : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmGenericoUmaColuna(QWidget *pai = nullptr);
    // The form's width with its descriptions at their own width, and its least.
    static Larguras_Ficha Larguras();

protected:
    void Primeira_Colocacao() override;
    void Coluna_Esquerda_Alterada(int coluna) override;
    void Celula_Confirmada(int linha, int coluna) override;
    QString Mensagem_Repeticao() const override;

private:
    // The option rules of 12A, 17, 18A and 68A for the period of a grid column.
    void Regras_Periodo(int coluna, int colunaRegras);
};
