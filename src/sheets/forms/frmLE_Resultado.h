#pragma once
#include "Ficha_Linhas.h"

#include <array>

class QLabel;

// Sheet 35, the result of the period of one company abroad (the current
// company of sheet 34, VarPublica::Seq_Empresa_Corrente): the company's name,
// type and country above the grid, and the company's net profit (items 11
// plus 14) written back into its row whenever the sheet is saved.
class frmLE_Resultado : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmLE_Resultado(QWidget *pai = nullptr);
    ~frmLE_Resultado() override;

    // "Nome da Empresa:  ", "Tipo de Empresa:  " and "País:  ", with the row's values.
    std::array<QLabel *, 3> lblEmpresa{};

    // Writes items 11 + 14 of the sheet in memory as the company's
    // Va_Lucro_Liquido_Per_Base; while a message box is up the write waits
    // for it to close, never dropped.
    void Atualiza_Lucro_Liquido();

    // The name of a company type (In_Tipo_Empresa).
    static QString Nome_Tipo_Empresa(const QString &tipo);

protected:
    void Primeira_Colocacao() override;
    void Ao_Sair() override;

private:
    void Carrega_Empresa();

    int m_declaracao = 0;
    int m_empresa = 0;
};
