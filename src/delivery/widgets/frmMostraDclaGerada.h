#pragma once
#include "declaration/Dialogo_Lista_Declaracoes.h"
#include "delivery/Declaracoes_Gravadas.h"
#include "delivery/F_GravarDeclaracao_Transmissao.h"

class QCheckBox;

// The declarations written into the program's "Declaracoes Gravadas", one
// row a file that passes the check of a written file, several selectable:
// "&Ok" transmits the chosen ones (mode "Vetrix") or prints their receipts
// (mode "Recibo"), in the order they were selected, and the dialog stays
// open for more until "&Cancelar". Without any file it says so and closes.
class frmMostraDclaGerada : public Dialogo_Lista_Declaracoes, public F_GravarDeclaracao::Chamador_Transmissao
{
    Q_OBJECT
public:
    explicit frmMostraDclaGerada(QWidget *parent = nullptr);

    QTableView *const Grid;
    QLabel *const LblInformativo;
    QPushButton *cmdTodas = nullptr;
    // chkTransmitirDigital and chkMesmoCertificado; their ticks are the
    // Chamador_Transmissao functions of the same names.
    QCheckBox *caixaTransmitirDigital = nullptr;
    QCheckBox *caixaMesmoCertificado = nullptr;

    // The rows, in the list's order.
    const QList<F_GravarDeclaracao::Declaracao_Gravada> &Linhas() const { return linhas; }

    void Carrega_Declaracoes_Gravadas();
    void cmdOk_Click() override;
    void cmdTodas_Click();
    void chkTransmitirDigital_Click();

    // Chamador_Transmissao
    bool Dialogo_Recibo() const override { return false; }
    bool chkTransmitirDigital() const override;
    bool chkMesmoCertificado() const override;
    void Mostra_Vetrix() override;
    void Habilita_Janela(bool habilitada) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool Modo_Transmissao() const;
    void Selecao_Alterada();
    void Mostra_Mesmo_Certificado();
    void Transmite(int linha, bool primeiro);
    void Imprime_Recibo(int linha);
    void Habilita_Botoes(bool habilitados);

    QList<F_GravarDeclaracao::Declaracao_Gravada> linhas;
    bool ativado = false;
};
