#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

// The dialog in which the user picks a declaration file and imports it. It
// stays open for another file until Cancelar; no declaration is open after it.
class frmImportar : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6501;
    explicit frmImportar(QWidget *pai = nullptr);
    ~frmImportar() override;

    // The files of a folder the list offers: this year's declaration file and
    // the delivery files, matched without regard to case, in name order.
    static QStringList Arquivos_Da_Pasta(const QString &pasta);

    void Muda_Pasta(const QString &pasta);
    void Importa();

    QLabel *Label1;
    QWidget *Frame1;
    QLineEdit *DirDiretorio;
    QPushButton *cmdPasta;
    QListWidget *lstArquivos;
    QLineEdit *Text1;
    QWidget *fraDeclaracao;
    QProgressBar *ProgressBar1;
    QLabel *lblNome;
    QLabel *lblCGC;
    QLabel *lblAnoCalendario;
    QLabel *lblTipo;
    QPushButton *cmdOk;
    QPushButton *cmdCancelar;
    QPushButton *cmdAjuda;

protected:
    // The form sees its keys before its controls: Enter runs Ok and Escape
    // Cancelar while they are enabled; the name box and the file list take
    // what is left. The file list shows the name under the pointer as its tip.
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool Tecla_Controle(QObject *alvo, int tecla);
    void Copia_Nome_Selecionado();
    void Escolhe_Pasta();
    void Atualiza_Pic();
    QString pasta;
};
