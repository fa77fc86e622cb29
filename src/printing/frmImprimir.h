#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The report window: shown modally once the caller has set the report kind
// (VarPublica::Tipo_Relatorio), it prints that report 200 ms after it opens
// (Relatorios_Impressao) and closes. "&Cancelar" stops the report and
// abandons its document.
class frmImprimir : public QDialog
{
    Q_OBJECT

public:
    explicit frmImprimir(QWidget *pai = nullptr);

    // The caption of a report kind.
    static QString Titulo(int tipo);

protected:
    // Esc presses Cancelar: the window closes when the report has stopped.
    void reject() override;

private:
    void Timer1_Timer();
    void cmdCancelar_Click();

    QLabel *lblImprimindo;
    QPushButton *cmdCancelar;
    QTimer *Timer1;
};
