#pragma once
#include "foundation/Janela_Progresso.h"
#include "platform/HeldKeys.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window of a backup or a restore (VarPublica::Modo_Copia 2 or
// 1): the declaration being copied or restored (company name, CNPJ, year and
// type), a progress bar and "&Cancelar". Its timer starts the run 200 ms after
// the window loads; the window closes when the run ends. "&Cancelar" and Esc
// abandon the declaration or copy in progress only, and the run goes on with
// the next.
class frmUtil_Conf_Backup_Restaura : public QDialog, public Janela_Progresso
{
    Q_OBJECT
public:
    // The run the timer starts, which reports to this window.
    using Execucao = std::function<void(Janela_Progresso *)>;
    explicit frmUtil_Conf_Backup_Restaura(Execucao execucao, QWidget *pai = nullptr);

    QGroupBox *fraCopia = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblCGC = nullptr;
    QLabel *lblAnoCalendario = nullptr;
    QLabel *lblTipo = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QTimer *Timer1 = nullptr;

    QString Nome() const override;
    void Define_Progresso(int valor) override;
    void Define_Legenda(const QString &quadro, const QString &texto) override;
    void Cede_Vez() override;

    void cmdCancelar_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Timer1_Timer();

    Execucao execucao;
    bool emExecucao = false;
    // Escape, Alt+C and a click press Cancelar; what else is typed goes on
    // to the window under it once the run is over.
    HeldKeys::Job trabalho{this};
};
