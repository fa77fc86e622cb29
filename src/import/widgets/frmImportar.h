#pragma once
#include <QDialog>

class Escolha_Pasta;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;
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

    // The files of a folder the list offers, in name order: the declaration
    // files the program writes for delivery (".dec"), this year's declaration
    // file and the files whose names end in "QTS", names and extensions
    // matched without regard to case.
    static QStringList Arquivos_Da_Pasta(const QString &pasta);

    void Muda_Pasta(const QString &pasta);
    // The folder whose files are listed.
    QString Pasta_Origem() const { return pasta; }
    void Importa();

    QLabel *Label1;
    QWidget *Frame1;
    // The unit and the folder lists, as the backup and restore dialogs have
    // them: a folder is chosen by clicking it or typing its name in the list.
    QComboBox *DrvDrive;
    QTreeView *DirDiretorio;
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
    // The form sees its keys before its controls: Enter presses the button
    // the focus is on, and from the other controls Ok while it is enabled;
    // Escape presses Cancelar while it is enabled. In the folder list Enter
    // opens the folder (Escolha_Pasta); in the file list it gives the name
    // first. The open unit list is not the form's: there Enter chooses the
    // unit and goes no further, Escape closes the list. The file list shows
    // the name under the pointer as its tip.
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool Tecla_Enter(QObject *alvo, QKeyEvent *tecla);
    void Copia_Nome_Selecionado();
    void Atualiza_Pic();
    Escolha_Pasta *escolha;
    QString pasta;
};
