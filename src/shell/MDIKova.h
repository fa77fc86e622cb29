#pragma once
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

// The main window: an MDI frame holding the open sheet's form.
class MDIKova : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIKova(QWidget *parent = nullptr);

    QMdiArea *mdiArea = nullptr;

    // The load: opens the database and prepares the window (ends the program
    // through EncerramentoPrograma when the database cannot be used).
    void Form_Load();

private slots:
    void Timer1_Timer();

private:
    QTimer Timer1;
};
