#pragma once
#include "delivery/F_GravarDeclaracao_Transmissao.h"
#include "delivery/Unidades_Entrega.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The first dialog of the commands "&Transmitir via Internet..." (mode
// "Vetrix") and "&Recibo..." (mode "Recibo"), by VarPublica::Modo_Recibo: the
// place that holds the written declaration. A removable medium is worked on
// at its root; the program folder opens the list of the declarations written
// into its "Declaracoes Gravadas" (frmMostraDclaGerada).
class frmImprimirRecibo : public QDialog, public F_GravarDeclaracao::Chamador_Transmissao
{
    Q_OBJECT
public:
    static constexpr int Contexto_Transmissao = 6007;
    static constexpr int Contexto_Recibo = 6010;

    explicit frmImprimirRecibo(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QGroupBox *fraUnidade = nullptr;
    QComboBox *cboUnidade = nullptr;
    // chkTransmitirDigital; its tick is Chamador_Transmissao::chkTransmitirDigital().
    QCheckBox *caixaTransmitirDigital = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;

    // The place chosen when "&Ok" was pressed.
    QString Unidade;

    void Carrega_Unidades();
    void cboUnidade_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdAjuda_Click();

    // Chamador_Transmissao
    bool Dialogo_Recibo() const override { return true; }
    bool chkTransmitirDigital() const override;
    bool chkMesmoCertificado() const override { return false; }
    void Mostra_Vetrix() override;
    void Habilita_Janela(bool habilitada) override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool Modo_Transmissao() const;
    int Obtem_Unidade_Disponivel(const QList<F_GravarDeclaracao::Unidade_Entrega> &unidades) const;
    // The command on a medium; false when the user gave up at a failure.
    bool Executa_Midia(const QString &raiz);
};
