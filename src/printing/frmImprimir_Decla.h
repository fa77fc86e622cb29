#pragma once
#include "declaration/Dialogo_Lista_Declaracoes.h"

class QCheckBox;
class QLabel;

// "Imprimir Declaração": the user selects stored declarations and prints each
// whole, or, for one declaration, unticks "Declaração completa" and chooses
// some of its folders (grdPastas, over TabImpress). "&Ok" runs the print
// (frmMsgImpressao); the dialog stays open for further printing. "&Cancelar"
// empties TabImpress and closes.
class frmImprimir_Decla : public Dialogo_Lista_Declaracoes
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6003;

    explicit frmImprimir_Decla(QWidget *parent = nullptr);

    QTableView *const grdImpressao;
    RecordSourceModel *const dataImpressao;
    QTableView *grdPastas = nullptr;
    RecordSourceModel *dataPastas = nullptr;
    QCheckBox *chkdeclaracaoCompleta = nullptr;
    QLabel *lblAviso = nullptr;
    QPushButton *cmdTodas = nullptr;

    void cmdOk_Click() override;
    void cmdTodas_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void reject() override;

private:
    void Form_Load();
    // Ok and the box follow the declarations selected; the folder choice is emptied.
    void Ajusta_Declaracao_Completa();
    void chkdeclaracaoCompleta_Click(bool marcada);
    // The folders of the selected declaration, made again and shown.
    void Carrega_Pastas_Declaracao();
    void Habilita_Ok_Pastas();
    void Define_Ok(bool habilitado);
    void Mostra_Pastas(bool mostra);

    int declaracaoPastas = 0;
};
