#pragma once
#include "foundation/Janela_Progresso.h"
#include "platform/BusyCursor.h"
#include "platform/HeldKeys.h"

#include <QDialog>

#include <optional>

class QGroupBox;
class QProgressBar;
class QTimer;

// The small window of the menu command that verifies the open declaration:
// it runs the verification a moment after it shows (so that it is painted
// first), moving its bar, and closes; then the list of issues follows, or
// "Não existe Pendência.".
class frmEscala : public QDialog, public Janela_Progresso
{
    Q_OBJECT
public:
    explicit frmEscala(QWidget *parent = nullptr);

    QString Nome() const override;
    void Define_Progresso(int valor) override;
    void Define_Legenda(const QString &quadro, const QString &texto) override;
    void Cede_Vez() override;

    QGroupBox *FraAvisos = nullptr;
    QProgressBar *ProEscala = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void Timer1_Timer();
    void Descarrega();
    std::optional<BusyCursor> m_ocupado;
    bool m_iniciado = false;
    // What is typed meanwhile goes on to the sheet, after the list of issues.
    HeldKeys::Job m_trabalho{this};
};
