#pragma once
#include "Janela_Impressao.h"

// The report window: shown modally once the caller has set the report kind
// (VarPublica::Tipo_Relatorio), it prints that report 200 ms after it opens
// (Relatorios_Impressao) and closes. "&Cancelar" stops the report and
// abandons its document.
class frmImprimir : public Janela_Impressao
{
    Q_OBJECT

public:
    explicit frmImprimir(QWidget *pai = nullptr);

    // The caption of a report kind.
    static QString Titulo(int tipo);

private:
    void Timer1_Timer() override;
    void cmdCancelar_Click() override;
};
