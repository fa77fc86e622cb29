#pragma once
#include "frmGenericoDuasColunas.h"

#include <optional>

// Sheet 27, the applications in tax incentives: per period a rate and the net
// value of the incentive. Its cells are coloured by line and column, its keys
// move by its own movers (Config_Grid), and a click in another cell of the
// same quarter warns of a rate beyond its line's limit.
class frmIncentivosFiscais : public frmGenericoDuasColunas
{
    Q_OBJECT
public:
    explicit frmIncentivosFiscais(QWidget *pai = nullptr);

    // The colour of a cell: blue for the values of lines 03 to 07 and the
    // rates of the totals 05 and 07, black elsewhere.
    static std::optional<QColor> Cor_Celula(int linha, int coluna);

protected:
    void Primeira_Colocacao() override;

private:
    // The rate check of a click; true when it warned (and moved the cursor).
    bool Verifica_Clique(int linha, int coluna);
};
