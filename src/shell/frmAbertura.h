#pragma once
#include <QLabel>
#include <QLockFile>
#include <QTimer>
#include <QWidget>
#include <memory>

class MDIKova;

// The splash window: one second after it shows, the start runs.
class frmAbertura : public QWidget
{
    Q_OBJECT
public:
    explicit frmAbertura(QWidget *parent = nullptr);
    ~frmAbertura() override;

    QLabel *Image1 = nullptr;   // the logo that shrinks towards its centre
    QWidget *Picture4 = nullptr;
    QLabel *lblTitulo = nullptr;

    void Anima_Abertura();

private slots:
    void Timer1_Timer();

private:
    void Encerra(int codigo);
    void Encerra_Com_Mensagem(const QString &causa);

    QTimer Timer1;
    std::unique_ptr<QLockFile> trava;
    MDIKova *principal = nullptr;
};
