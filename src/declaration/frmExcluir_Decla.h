#pragma once
#include "Dialogo_Lista_Declaracoes.h"

// "Excluir Declaração": the user selects one or more stored declarations;
// "&Ok" asks about each of them in frmConfirma_Exclusao, which deletes them.
// The dialog stays open while declarations remain, and closes by itself when
// none does.
class frmExcluir_Decla : public Dialogo_Lista_Declaracoes
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6002;

    explicit frmExcluir_Decla(QWidget *parent = nullptr);

    QTableView *const grdExcluir;
    RecordSourceModel *const dataExcluir;
    QPushButton *cmdTodas = nullptr;

    // The keys of the selected declarations, in the order they were selected.
    QList<int> Selecionadas() const { return ordemSelecao; }

    void cmdOk_Click() override;
    void cmdTodas_Click();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
};
