#pragma once
#include "frmListaRegistros.h"

class QLineEdit;

// The list of sheet 54 with the company's total gross revenue beside it: the
// total is read from the revenue lines of the other sheets, shown read-only,
// and stored in the declaration at loading, whenever the form loses the
// focus and when it closes.
class frmReceitaBrutaEstabelecimento : public frmListaRegistros
{
    Q_OBJECT
public:
    explicit frmReceitaBrutaEstabelecimento(QWidget *parent = nullptr);

    QLineEdit *TDBNumber2 = nullptr;

    // Shows the company's total (0 when out of range); false when it was out of range.
    bool Mostra_Receita_Total();

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Grava_Receita_Total();

    bool m_avisando = false;           // 540080 is on screen
    bool m_voltaDoAviso = false;       // the next activation is the box closing
};
