#pragma once
#include <QDialog>
#include <QList>

class Lista_Declaracoes;
class QItemSelection;
class QLabel;
class QPushButton;
class QTableView;
class RecordSourceModel;

// "Excluir Declaração": the user selects one or more stored declarations;
// "&Ok" asks about each of them in frmConfirma_Exclusao, which deletes them.
// The dialog stays open while declarations remain, and closes by itself when
// none does.
class frmExcluir_Decla : public QDialog
{
    Q_OBJECT
public:
    explicit frmExcluir_Decla(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTableView *grdExcluir = nullptr;
    RecordSourceModel *dataExcluir = nullptr;
    Lista_Declaracoes *lista = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdTodas = nullptr;

    // The keys of the selected declarations, in the order they were selected.
    QList<int> Selecionadas() const { return ordemSelecao; }

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdAjuda_Click();
    void cmdTodas_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Form_Load();
    bool Trata_Tecla(QKeyEvent *evento);
    void Registra_Selecao(const QItemSelection &selecionadas, const QItemSelection &desmarcadas);
    void Atualiza_Botoes();
    void Volta_Primeira_Linha();

    QList<int> ordemSelecao;
};
