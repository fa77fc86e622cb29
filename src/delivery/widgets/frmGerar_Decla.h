#pragma once
#include "declaration/Dialogo_Lista_Declaracoes.h"

// "Gravar Declaração para Entrega à QTA": the user selects one or more stored
// declarations; "&Ok" hands their keys, in the order they were selected, to
// frmConfirmaGerar, which verifies and writes each. Started by the toolbar's
// write button (VarPublica::Gravacao_Declaracao_Aberta), it takes the open
// declaration by itself, goes straight to the confirmation and closes.
class frmGerar_Decla : public Dialogo_Lista_Declaracoes
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6004;

    explicit frmGerar_Decla(QWidget *parent = nullptr);

    QTableView *const grdQTS;
    RecordSourceModel *const dataQTS;
    QPushButton *cmdTodas = nullptr;

    // The keys of the selected declarations, in the order they were selected.
    QList<int> Selecionadas() const { return Chaves_Selecionadas(); }

    void cmdOk_Click() override;
    void cmdTodas_Click();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
    void Grava_Declaracao_Aberta();
    void Confirma(const QList<int> &chaves);

    bool m_ativado = false;
};
