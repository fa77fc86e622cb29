#pragma once
#include "Campos_Vinculados.h"
#include "platform/RecordSourceModel.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

// The new-declaration dialog: who the declaration belongs to and the answers
// that shape it. Every answer goes into User_Types_Public::Nova_Declaracao as
// soon as its field accepts it; the rules it applies are in
// Regras_Nova_Declaracao. It opens collapsed, and shows its lower panel (the
// form of taxation and everything below it) once a period start is accepted.
class frmNova : public QDialog
{
    Q_OBJECT
public:
    explicit frmNova(QWidget *parent = nullptr);
    ~frmNova() override;

    // What Ok hands the filled record to: the validation and commit of the new
    // declaration. It closes the dialog itself (accept() when a declaration
    // was created or opened, reject() when the user gives up) or leaves it
    // open. While none is installed, Ok closes the dialog accepted.
    static inline std::function<void(frmNova &)> Valida_Nova_Declaracao;

    static constexpr int Contexto_Ajuda = 9408;
    // The two sizes, in pixels: the dialog without its frame, and the top of
    // the button frame.
    static constexpr int Largura = 960;
    static constexpr int Altura_Recolhida = (3420 - 450) / 15;
    static constexpr int Altura_Expandida = (8885 - 450) / 15;
    static constexpr int Topo_Botoes_Recolhido = 2040 / 15;
    static constexpr int Topo_Botoes_Expandido = 7680 / 15;
    // The widths of the qualification list: forms 8 and 9, the others.
    static constexpr int Largura_Qualificacao_Trimestral = 4935 / 15;
    static constexpr int Largura_Qualificacao = 6585 / 15;

    // Resets a numbered group of fields and of the record (1 to 7, 9 to 12, 30
    // and 31); the changes run the fields' own change handling.
    void Limpa_Grupo(int grupo);
    void Exibe_Painel_Dados(bool exibe);
    bool Painel_Dados_Exibido() const;
    void Atualiza_Botao_Ok();
    bool Verifica_Respostas_Completas() const;
    void Recalcula_Periodo();
    void Configura_Forma_Tributacao();
    void Exibe_Situacao_Especial();

    void Vincula_Formas_Tributacao();
    void Vincula_Situacoes_Especiais();
    void Vincula_Qualificacoes();
    void Vincula_Formas_Apuracao();
    void Vincula_Apuracao_Trimestral();

    // The DDMM last accepted in each date field ("" when none).
    QString Ultima_Data_Evento;
    QString Ultimo_Periodo_Inicial;
    QString Ultima_Data_Desenquadramento;
    QString Ultima_Data_Inclusao_Simples;

    // Top strip.
    CampoMascara *mskCNPJ = nullptr;
    QGroupBox *fraSitEsp = nullptr;
    std::array<QRadioButton *, 2> optSituacaoDeclaracao{};
    std::array<QWidget *, 2> PicSitEsp{};
    ListaCodigos *cboSitEsp = nullptr;
    QLabel *Label1_1 = nullptr;                  // "Data do Evento"
    CampoMascara *TDBMDataEvento = nullptr;
    QLabel *lblAnoEvento = nullptr;
    QCheckBox *chkRetificadora = nullptr;
    QGroupBox *fraRetificadora = nullptr;
    CampoMascara *TDBMNu_Retificada = nullptr;
    CampoMascara *TDBMPerInicial = nullptr;
    QLabel *lblA = nullptr;
    QLabel *lblPerFinal = nullptr;
    QCheckBox *chkRefis = nullptr;
    QCheckBox *chkPaes = nullptr;
    QWidget *picBotoes = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;

    // Lower panel.
    QWidget *picDados = nullptr;
    std::array<QLabel *, 3> lblTituloCampo{};    // 0 form of taxation, 1 assessment, 2 qualification
    ListaCodigos *cboFormaTributacao = nullptr;
    QWidget *picApuracao = nullptr;
    ListaCodigos *cboApuracao = nullptr;
    QWidget *picQualificacao = nullptr;
    ListaCodigos *cboQualificacao = nullptr;
    QCheckBox *chkDesenquadramento = nullptr;
    CampoMascara *TDBMDataDesenquadramento = nullptr;
    QLabel *lblAnoDesenquadramento = nullptr;
    QGroupBox *fraArbitramento = nullptr;
    std::array<QCheckBox *, 5> chkTrimArbitramento{};   // 1 to 4
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, 4> Label2{};                   // 0 to 3
    std::array<ListaCodigos *, 5> cboApuraIR_CSLL{};    // 1 to 4
    QWidget *FraPJSujeitaAliquota15 = nullptr;
    QLabel *lblPJSujeitaAliquota15_3 = nullptr;
    std::array<QRadioButton *, 3> optPJSujeitaAliquota15{};  // 1 "Sim", 2 "Não"
    QWidget *fraInclusaoSimples = nullptr;
    QCheckBox *chkInclusaoSimples = nullptr;
    CampoMascara *TDBMDataInclusaoSimples = nullptr;
    QLabel *lblAnoInclusaoSimples = nullptr;
    std::array<QFrame *, 5> Frame1{};
    std::array<QCheckBox *, 10> chkFichas{};            // 1 to 9
    QCheckBox *chkAtividadeRural = nullptr;
    QCheckBox *chkIsencaoReducao = nullptr;
    QCheckBox *chkIPI = nullptr;
    QCheckBox *chkParticipacaoColigadas = nullptr;
    QCheckBox *chkPjComExportadora = nullptr;
    QCheckBox *chkEFetuouVendasExportadora = nullptr;
    QCheckBox *chkRendimentosNResidentes = nullptr;
    QCheckBox *chkPagamentosNResidentes = nullptr;
    QLabel *lbInformacoesEconomicas = nullptr;
    std::array<QCheckBox *, 12> chkInformacoesEconomicas{};  // 1 to 11
    // The two-line labels over economic options 4, 5 and 8, on their panels.
    QWidget *picchkInformacoesEconomicas4 = nullptr, *picchkInformacoesEconomicas5 = nullptr,
            *picchkInformacoesEconomicas8 = nullptr;
    QLabel *lblchkInformacoesEconomicas4 = nullptr, *lblchkInformacoesEconomicas5 = nullptr,
           *lblchkInformacoesEconomicas8 = nullptr;

    // Every stored declaration, for the commit.
    RecordSourceModel daDeclaNova3;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Monta_Topo();
    void Monta_Dados();
    void Monta_Botoes();
    void Ordena_Tabulacao();
    void Liga_Eventos();
    void Form_Load();

    template <typename F>
    void Protegido(F &&rotina);
    void Exibe(const QString &codigo, int estilo, const QStringList &valores = {});
    // The field keeps (or gets back) the focus. Leaving it refused
    // (`recusaSaida`), the click that was taking the focus elsewhere is dropped.
    void Mantem_Foco(CampoMascara *campo, bool recusaSaida);
    void Define_Periodo_Final(const QString &legenda);
    QString Ano() const;
    QString Nome_Forma_Tributacao() const;
    void Mostra_Ajuda();
    void Desmarca(QRadioButton *opcao);

    bool Tecla_Pressionada(QWidget *w, QKeyEvent *evento);

    void mskCNPJ_Saida(QWidget *destino);
    void optSituacaoDeclaracao_Click(int indice);
    void cboSitEsp_Change();
    void TDBMDataEvento_Change();
    void TDBMDataEvento_Saida(QWidget *destino);
    void chkRetificadora_Click(bool marcada);
    void TDBMNu_Retificada_Change();
    void TDBMNu_Retificada_Saida(QWidget *destino);
    void TDBMPerInicial_Change();
    void TDBMPerInicial_Saida(QWidget *destino);
    void chkDesenquadramento_Click(bool marcada);
    void TDBMDataDesenquadramento_Change();
    void TDBMDataDesenquadramento_Saida(QWidget *destino);
    void chkInclusaoSimples_Click(bool marcada);
    void TDBMDataInclusaoSimples_Change();
    void TDBMDataInclusaoSimples_Saida(QWidget *destino);
    void cboFormaTributacao_Change();
    void cboApuracao_Change();
    void cboApuraIR_CSLL_Change(int trimestre);
    void chkTrimArbitramento_Click(int trimestre, bool marcada);
    void optPJSujeitaAliquota15_Click(int indice);
    void chkRefis_Click(bool marcada);
    void cboQualificacao_Change();
    void chkFichas_Click(int indice, bool marcada);
    void cmdOK_Click();
    void cmdCancelar_MouseDown();

    // The titles that the desenquadramento and Simples dates show and hide with their fields.
    QLabel *m_tituloDataDesenquadramento = nullptr;
    QLabel *m_tituloDataInclusao = nullptr;
    bool m_devolvendoFoco = false;
    bool m_descartaClique = false;
    bool m_carregado = false;
};
