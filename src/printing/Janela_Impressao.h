#pragma once
#include "platform/HeldKeys.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// What the progress windows of the printouts share: "Imprimindo..." over a
// "&Cancelar" that is the default button, the hourglass over the window and
// the arrow over the button, and a single-shot timer that starts the printout
// once the window is shown. Esc presses Cancelar; the window closes when the
// printout has stopped. The window is at work: Alt+C presses Cancelar too, and
// what else is typed then, Enter and Space included, and all that is typed as
// a dialog of the printout closes, goes on to the window under it (HeldKeys).
class Janela_Impressao : public QDialog
{
    Q_OBJECT

protected:
    Janela_Impressao(const QString &nome, const QString &titulo, int intervalo, QWidget *pai);

    void reject() override;
    // The printout, when the timer fires; the window closes after it.
    virtual void Timer1_Timer() = 0;
    virtual void cmdCancelar_Click() = 0;

    QLabel *lblImprimindo;
    QPushButton *cmdCancelar;
    QTimer *Timer1;

private:
    HeldKeys::Job trabalho{this};
};
