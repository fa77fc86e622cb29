#pragma once
#include <QDialog>

class Lista_Declaracoes;
class QLabel;
class QPushButton;
class QTableView;
class RecordSourceModel;

// "Abrir Declaração": the user picks one stored declaration, which becomes the
// open declaration. VarPublica::Escolha_Confirmada is -1 when it closed with
// "&Ok" (User_Types_Public::Declaracao_Corrente then holds the choice) and 0
// otherwise; the current-declaration record is touched only by "&Ok".
class frmAbrir_Decla : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbrir_Decla(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTableView *grdAbrir = nullptr;
    RecordSourceModel *dataAbrir = nullptr;
    Lista_Declaracoes *lista = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdAjuda_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Form_Load();
    bool Trata_Tecla(QKeyEvent *evento);
    void grdAbrir_DblClick(const QModelIndex &indice);

    // Set by a click on a column header, cleared by a click on a row: the
    // double click that follows a header click opens nothing.
    bool cliqueCabecalho = false;
};
