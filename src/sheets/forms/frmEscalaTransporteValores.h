#pragma once
#include "platform/BusyCursor.h"
#include "platform/HeldKeys.h"

#include <QDialog>

class Grade_Linhas;
class QFrame;
class QProgressBar;
class QTimer;

// The window of "Repetir Valores": shown modally over the sheet form once the
// user confirmed, it recalculates the declaration and copies the period's
// values of the source sheet into the open sheet's table 400 ms after it
// opens (Repeticao_Valores), then closes; the main window's navigation is off
// and the pointer busy while it lives. A failure is reported and copies
// nothing.
class frmEscalaTransporteValores : public QDialog
{
    Q_OBJECT

public:
    frmEscalaTransporteValores(Grade_Linhas *grade, QWidget *pai = nullptr);
    ~frmEscalaTransporteValores() override;

    // The whole command on a sheet form: the window, then the sheet rebuilt in
    // the form, its grid back at the user's line and column, the same period
    // in sight and captioned. Installed in Repeticao_Valores::Mostra_Janela.
    static void Mostra(QWidget *formulario);

    QFrame *FraAvisos = nullptr;
    QProgressBar *ProEscala = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void Timer1_Timer();

    Grade_Linhas *m_grade;
    // On the 07 sheets, the first grid column of the quarter shown, whose
    // values are copied.
    int m_coluna = 0;
    BusyCursor m_ocupado;
    // What is typed meanwhile goes on to the user's cell.
    HeldKeys::Job m_trabalho{this};
};
