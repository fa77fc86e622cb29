#pragma once
#include <QDialog>

class QLabel;
class QTableWidget;

// The pendencies of an import run: the file's refused records and warnings,
// listed by record number. Its rows are deleted when it closes.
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

private:
    int chave;
};
