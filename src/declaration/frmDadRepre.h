#pragma once
#include "Ficha_Cadastro.h"

#include <array>

class QLineEdit;

// Sheet 03, the company's legal representative (index 0 of each pair of
// fields) and the person responsible for filling the declaration in (index 1),
// edited in place in the declaration's REPRESENTANTE_RESPONSAVEL row. Every
// field is written when it is left and when the form closes.
class frmDadRepre : public Ficha_Cadastro
{
    Q_OBJECT
public:
    // The sheet has a help page of its own; opening it leaves VarPublica::Contexto_Ajuda as it was.
    static constexpr int Contexto_Ajuda = 7103;

    explicit frmDadRepre(QWidget *parent = nullptr);
    ~frmDadRepre() override;

    std::array<QLineEdit *, 2> TDBTNome{};
    std::array<QLineEdit *, 2> tdbmCPF{};
    QLineEdit *TDBTCRC = nullptr;
    QLineEdit *TDBMUF_CRC_Responsavel = nullptr;
    std::array<QLineEdit *, 2> TDBTDDDTel{};
    std::array<QLineEdit *, 2> TDBTTel{};
    // The extension ("Ramal").
    std::array<QLineEdit *, 2> TDBTCxPostal{};
    std::array<QLineEdit *, 2> TDBTDDDFax{};
    std::array<QLineEdit *, 2> TDBTFax{};
    std::array<QLineEdit *, 2> TDBTEMail{};

    // The last valid state of the CRC registration ("" at load).
    QString UF_CRC_Valida;

protected:
    Linha_Vinculada::Valores Valores_Campos() const override;
    bool Valida_Gravacao() override;
    void Sai_Campo(QWidget *campo) override;
    void Entra_Campo(QWidget *campo) override;
    void Fechamento_Janela() override;
    void Descarrega() override;

private:
    void Monta_Tela();
    void Form_Load();
    bool Testa_CPF(int indice);
};
