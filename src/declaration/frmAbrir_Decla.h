#pragma once
#include "Dialogo_Lista_Declaracoes.h"

// "Abrir Declaração": the user picks one stored declaration, which becomes the
// open declaration. VarPublica::Escolha_Confirmada is -1 when it closed with
// "&Ok" (User_Types_Public::Declaracao_Corrente then holds the choice) and 0
// otherwise; the current-declaration record is touched only by "&Ok".
class frmAbrir_Decla : public Dialogo_Lista_Declaracoes
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6001;

    explicit frmAbrir_Decla(QWidget *parent = nullptr);

    QTableView *const grdAbrir;
    RecordSourceModel *const dataAbrir;

    void cmdOk_Click() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
    void grdAbrir_DblClick(const QModelIndex &indice);

    // Set by a click on a column header, cleared by a click on a row: the
    // double click that follows a header click opens nothing.
    bool cliqueCabecalho = false;
};
