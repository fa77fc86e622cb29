#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// Tells the user to install the authority's transmission program, when it is
// missing, and where to download it.
class frmVetrix : public QDialog
{
    Q_OBJECT
public:
    explicit frmVetrix(QWidget *parent = nullptr);

    // The window's help topic.
    static constexpr int Contexto_Ajuda = 6012;

    QLabel *Label1 = nullptr;   // the authority's web address
    QLabel *lblTexto = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAjuda = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool Trata_Tecla(QKeyEvent *evento);
    void cmdAjuda_Click();
};
