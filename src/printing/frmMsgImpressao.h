#pragma once
#include "Janela_Impressao.h"

// The progress window of a declaration's print run: shown modally once the
// caller set what is printed (VarPublica::Impressao_Ficha_Corrente,
// Impressao_Completa, Declaracoes_Impressao, Pastas_Impressao), it starts the
// run 100 ms after it opens (F_ImprimirDeclaracao::Imprime_Declaracoes) and
// closes when the run returns. "&Cancelar" stops the run and abandons its
// document.
class frmMsgImpressao : public Janela_Impressao
{
    Q_OBJECT

public:
    explicit frmMsgImpressao(QWidget *pai = nullptr);
    ~frmMsgImpressao() override;

    // The caption of the mode of the run.
    static QString Titulo();

private:
    void Timer1_Timer() override;
    void cmdCancelar_Click() override;
};
