#pragma once
#include "Ficha_Cadastro.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "platform/RecordSourceModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// Sheet 02, the company's registration data, edited in place in the open
// declaration's DECLARACAO row: the name, the legal nature and the economic
// activity with their code trees, the address with its state and municipality,
// the telephone, fax, post-office box and e-mail. Every field is written when
// it is left and when the form closes.
class frmDadPJ : public Ficha_Cadastro
{
    Q_OBJECT
public:
    // The sheet has a help page of its own; opening it leaves VarPublica::Contexto_Ajuda as it was.
    static constexpr int Contexto_Ajuda = 7102;

    explicit frmDadPJ(QWidget *parent = nullptr);
    ~frmDadPJ() override;

    QLineEdit *TDBTNome = nullptr;
    QPushButton *cmdNatJur = nullptr;
    QLineEdit *tdbmNatJur = nullptr;
    QLabel *lblNatJur = nullptr;
    Seletor_Arvore *trvNatJur = nullptr;
    QPushButton *cmdAtEcon = nullptr;
    QLineEdit *TDBMAtEcon = nullptr;
    QLabel *lblAtEcon = nullptr;
    Seletor_Arvore *trvAtEcon = nullptr;
    QComboBox *cmbTipo_Logradouro = nullptr;
    QLineEdit *TDBTLogradouro = nullptr;
    QLineEdit *TDBTNumero = nullptr;
    QLineEdit *TDBTComplemento = nullptr;
    QLineEdit *TDBTBairro = nullptr;
    QLineEdit *TDBMUF_Logradouro = nullptr;
    QComboBox *cmbMunicipio = nullptr;
    QLineEdit *TDBMCEP = nullptr;
    QLineEdit *TDBTDDDTel = nullptr;
    QLineEdit *TDBTTel = nullptr;
    QLineEdit *TDBTDDDFax = nullptr;
    QLineEdit *TDBTFax = nullptr;
    QLineEdit *TDBTCxPostal = nullptr;
    QLineEdit *TDBMUF_Caixa_Postal = nullptr;
    QLineEdit *TDBMCEPCxPostal = nullptr;
    QLineEdit *TDBTEMail = nullptr;

    // The code tables and lists the form reads.
    RecordSourceModel DaNatJur, daAtEcon, DaCB_TIPO_LOGRADOURO, daCB_MUNICIPIO;

    void Vincula_Natureza_Juridica();
    void Vincula_Atividade_Economica();
    // Looks the code field's value up; found, the record and the label take its
    // code and description.
    bool Busca_Natureza_Juridica();
    bool Busca_Atividade_Economica();
    void Monta_Arvore_Natureza();
    void Monta_Arvore_Atividade();

    // The last valid state of the post-office box ("" at load).
    QString UF_Caixa_Postal_Valida;
    // -1 until the tree is built after the load.
    int Arvore_Natureza_Pendente = -1;
    int Arvore_Atividade_Pendente = -1;

protected:
    Linha_Vinculada::Valores Valores_Campos() const override;
    bool Valida_Gravacao() override;
    void Sai_Campo(QWidget *campo) override;
    void Entra_Campo(QWidget *campo) override;
    void Tecla_Colar() override;
    bool Tecla_Enter(QWidget *w) override;
    void Fechamento_Janela() override;
    void Descarrega() override;

private:
    void Form_Load();
    void Monta_Tela();

    void Mostra_Natureza(const QString &descricao);
    void Mostra_Atividade(const QString &descricao);
    void Codigo_Change(QLineEdit *campo);
    bool Testa_Codigo(QLineEdit *campo);
    void Clique_No(Seletor_Arvore *arvore, QTreeWidgetItem *no);
    void Escolhe_No(Seletor_Arvore *arvore, QTreeWidgetItem *no);

    void TDBMUF_Logradouro_Change();
    bool Testa_UF_Logradouro();
    void Carrega_Municipios(const QString &uf);
    void Limpa_Municipio();
    void Atualiza_Nome();
};
