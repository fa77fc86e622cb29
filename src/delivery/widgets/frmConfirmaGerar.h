#pragma once
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/Unidades_Entrega.h"
#include "foundation/Janela_Progresso.h"
#include "platform/HeldKeys.h"

#include <QDialog>
#include <QList>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// Takes the declarations chosen in frmGerar_Decla one after the other, by
// their keys: loads each as the open declaration, verifies it completely,
// tells whether errors block its writing, shows its issues on request, and
// writes it for delivery to the place chosen in the unit list.
class frmConfirmaGerar : public QDialog, public Janela_Progresso, public F_GravarDeclaracao::Painel_Gravacao
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6004;

    // The outcome of a verification, shown in lblmensagem.
    static const QString Texto_Sem_Pendencias;
    static const QString Texto_Erros;
    static const QString Texto_Avisos;
    static const QString Texto_Falha;

    frmConfirmaGerar(const QList<int> &chaves, QWidget *parent = nullptr);

    std::array<QLabel *, 4> lblTituloCampo{};
    QLabel *lblNome = nullptr, *lblCGC = nullptr, *lblAnoCalendario = nullptr, *lblTipo = nullptr;
    QGroupBox *FraPendencias = nullptr;
    QProgressBar *ProEscala = nullptr;
    QLabel *Label1 = nullptr;        // where the file is written
    QLabel *lblmensagem = nullptr;
    QGroupBox *fraDrive = nullptr;
    QComboBox *cboUnidade = nullptr;
    QWidget *panBotoes = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdExibirpendencias = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdEncerrar = nullptr;
    QTimer *Timer1 = nullptr;

    // The keys of the chosen declarations, in the order they are handled.
    const QList<int> &Chaves() const { return chaves; }
    // The declaration being handled: its index among the chosen ones, and its key.
    int Indice_Declaracao() const { return indice; }
    int Chave_Corrente() const { return chaves.value(indice); }

    // Fills the unit list and chooses the default unit; "&Gravar" waits for the verification.
    void Carrega_Unidades();
    // Loads, verifies and presents the declaration at Indice_Declaracao.
    void Verifica_Declaracao();
    // Goes to the next chosen declaration, or closes after the last.
    void Proxima_Declaracao();

    void cmdGravar_Click();
    void cmdExibirpendencias_Click();
    void cmdCancelar_Click();
    void cmdEncerrar_Click();

    // Janela_Progresso: the verification's progress; Cede_Vez also lets the
    // dialog repaint while the writer works.
    QString Nome() const override;
    void Define_Progresso(int valor) override;
    void Define_Legenda(const QString &quadro, const QString &texto) override;
    void Cede_Vez() override;

    // Painel_Gravacao: the writing's progress and the place chosen.
    QString Unidade() const override;
    void Legenda(const QString &texto) override;
    void Barra(double valor) override;
    void Local(const QString &texto) override;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    enum class Carga { Carregada, Inexistente, Falhou };

    void Form_Load();
    void Timer1_Timer();
    Carga Carrega_Declaracao(int chave);
    void Mostra_Identificacao(int chave);
    void Apresenta_Resultado(int resultado);
    void Mostra_Controles(bool visiveis);
    void Ajusta_Altura();
    int Obtem_Unidade_Disquete(const QList<F_GravarDeclaracao::Unidade_Entrega> &unidades) const;

    QList<int> chaves;
    int indice = 0;
    bool iniciado = false;
    // The declaration's verification: the dialog is at work from the moment
    // it is shown, its check starting once it is painted.
    std::optional<HeldKeys::Job> verificacao;
};
