#pragma once
#include "Ficha_Linhas.h"

// The form of the line sheets with two values per period (04A, 05A, 06AR,
// 09AR, 17R, 36A to 37E...). The value split always starts on the first value
// of a period, under the quarter's caption. On 07AR, 36E and 37E it offers to
// repeat the values of sheet 06A, 36A or 37A, and saves the whole sheet at
// every accepted cell.
class frmGenericoDuasColunas : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmGenericoDuasColunas(QWidget *pai = nullptr);
    // The form's width with its descriptions at their own width, and its least.
    static Larguras_Ficha Larguras();

    QLabel *LblTitulo = nullptr;

protected:
    // A form of two values per period of its own name.
    frmGenericoDuasColunas(const QString &nome, QWidget *pai);
    void Primeira_Colocacao() override;
    void Coluna_Esquerda_Alterada(int coluna) override;
    void Celula_Confirmada(int linha, int coluna) override;
    QString Mensagem_Repeticao() const override;

    // The split caption names the quarter of the leftmost column (on a
    // declaration assessed by quarter, but for the balance sheets).
    void Titula_Trimestre();
};
