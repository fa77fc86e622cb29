#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// The pendencies of an import run: the file's refused records and warnings,
// listed by record number, and printed by "&Imprimir" (report kind 3 of the
// report window). Its rows are deleted when it closes.
class frmErroImportacao : public QDialog
{
    Q_OBJECT
public:
    frmErroImportacao(int declaracao, QWidget *pai = nullptr);
    ~frmErroImportacao() override;

    static bool Tem_Pendencias(int declaracao);
    // The totals as the window shows them.
    static QString Total_Erros(int declaracao);
    static QString Total_Avisos(int declaracao);

    QLabel *PanErro;
    QLabel *PanAviso;
    QTableWidget *TDBGrid1;
    QPushButton *CmdImprimir;
    QPushButton *ComFechar;

    void CmdImprimir_Click();

private:
    int chave;
};
