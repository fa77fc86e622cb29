/*
 * Collects the answers for a new declaration in one global record, which the handlers update as
 * the user types or chooses. The form opens folded, and an accepted start date unfolds the lower
 * panel, where the form of taxation decides which lists appear and the qualification decides which
 * questions are open. Each earlier answer resets those that depend on it, in the record and on the
 * screen together, through Limpa_Grupo. Date fields are checked while typed and again when left,
 * and a refused text gives way to the last accepted one. The Ok button is judged afresh after
 * changes, from the record plus the raw field contents.
 */
#include "frmNova.h"

#include "Regras_Nova_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/CarregaDados.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Criticas_Janela.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/FieldEntry.h"
#include "platform/HelpViewer.h"
#include "platform/KeyCodes.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <type_traits>

namespace R = Regras_Nova_Declaracao;

namespace {

// Returns a reference to the global record, so assigning through it changes the declaration at
// once. A handler that takes the reference sees what nested handlers have written to it in the
// meantime.
tpNovaDeclaracao &Nova()
{
    return User_Types_Public::Nova_Declaracao;
}

// The field titles: bold, dark blue.
QLabel *Titulo(const QString &texto, QWidget *pai, const QString &nome = QString())
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    QPalette paleta = rotulo->palette();
    // The colour number has blue in its high byte, so 0x800000 is dark blue here, not the dark red
    // that the usual RGB order would give.
    paleta.setColor(QPalette::WindowText, Formularios::Cor_Qt(0x800000));
    rotulo->setPalette(paleta);
    return rotulo;
}

QLabel *Rotulo(const QString &texto, QWidget *pai, const QString &nome)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    return rotulo;
}

// A caption too long for one line of its column goes on two, broken at the
// blank nearest its middle; a run of blanks is where a caption asks for its
// break.
QString Em_Linhas(const QString &legenda, int limite = 52)
{
    static const QRegularExpression sequencia(QStringLiteral(" {2,}"));
    QString texto = legenda;
    // A run of two or more blanks wins over the length: even a short caption breaks there, every
    // run becomes one line break, and the search for the middle is skipped.
    if (texto.contains(sequencia))
        return texto.replace(sequencia, QStringLiteral("\n"));
    if (texto.size() <= limite)
        return texto;
    // Example: the 79-character caption of option 8 has its middle at 39. Its blank at 41 is
    // nearer than those at 20 and 53, so the line breaks after "Vinculada/Interposta". On a tie
    // the earlier blank stays, and a text without blanks remains on one line.
    int melhor = -1;
    for (int i = 0; i < texto.size(); ++i)
        if (texto[i] == u' ' && (melhor < 0 || qAbs(i - texto.size() / 2) < qAbs(melhor - texto.size() / 2)))
            melhor = i;
    if (melhor >= 0)
        texto[melhor] = u'\n';
    return texto;
}

QCheckBox *Caixa(const QString &legenda, QWidget *pai, const QString &nome)
{
    auto *caixa = new QCheckBox(Em_Linhas(legenda), pai);
    caixa->setObjectName(nome);
    return caixa;
}

QString Dia_Mes(const QString &ddmm)
{
    // Turns "3112" into "31/12". An empty date gives a lone slash, so callers that may hold an
    // empty field test it first.
    return ddmm.left(2) + u'/' + ddmm.mid(2, 2);
}

void Pinta_Fundo(QWidget *campo, long cor)
{
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, Formularios::Cor_Qt(cor));
    campo->setPalette(paleta);
}

bool Forma_Imune_Isenta(const QString &forma)
{
    // The forms whose third list shows kinds of entity are the same ones treated as immune or
    // exempt, so both questions rest on one rule.
    return R::Lista_Entidades(forma);
}

}

// Wraps the work of the event handlers, so that a raised run-time error is reported here and does
// not travel up through Qt's signal and event code, which must not be crossed by exceptions. Other
// exception types are not caught. Whatever the routine had changed before the error stays changed.
template <typename F>
void frmNova::Protegido(F &&rotina)
{
    try {
        rotina();
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
}

frmNova::frmNova(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNova"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    setModal(true);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Formularios::Cor_Qt(Formularios::Cor_Cinza));
    // A closed option shows its caption in dark grey on the grey of the form.
    for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        paleta.setColor(QPalette::Disabled, papel, QColor(128, 128, 128));
    setPalette(paleta);
    setAutoFillBackground(true);
    HelpViewer::defineContexto(this, Contexto_Ajuda);

    // The order matters: the tab order and the connections need the controls to exist, and the
    // default states set while building happen before the signals are connected, so they start no
    // handler.
    Monta_Topo();
    Monta_Dados();
    Monta_Botoes();
    Ordena_Tabulacao();
    Liga_Eventos();
    // The form sees every key before its controls.
    qApp->installEventFilter(this);
    // Loading runs with the handlers already connected. If a list cannot be read, the error is
    // reported and the rest of the loading is skipped, including the flag that lets Ok be enabled.
    Protegido([this] { Form_Load(); });
    mskCNPJ->setFocus(Qt::OtherFocusReason);
}

frmNova::~frmNova()
{
    // Taken off before anything else, because the children are destroyed after this body has run
    // and the filter reads members that would be gone by then.
    qApp->removeEventFilter(this);
    // The fields go after the form: nothing they signal then reaches it.
    for (QObject *filho : findChildren<QObject *>())
        filho->disconnect(this);
}

void frmNova::Monta_Topo()
{
    auto *topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("picTopo"));
    topo->setGeometry(0, 0, Largura, Topo_Botoes_Recolhido);

    auto *tituloCNPJ = Titulo(QStringLiteral(" CNPJ"), topo, QStringLiteral("lblCNPJ"));
    mskCNPJ = new CampoMascara(Mascara::Entrada_CNPJ.toString(), topo);
    mskCNPJ->setObjectName(QStringLiteral("mskCNPJ"));
    mskCNPJ->setFixedWidth(130);

    fraSitEsp = new QGroupBox(QStringLiteral("Ano-calendário"), topo);
    fraSitEsp->setObjectName(QStringLiteral("fraSitEsp"));
    // The index is also the code written to the record: 0 for the calendar year, 1 for a special
    // situation. The captions are left empty here because the years come in Form_Load.
    for (int i = 0; i < 2; ++i) {
        optSituacaoDeclaracao[i] = new QRadioButton(fraSitEsp);
        optSituacaoDeclaracao[i]->setObjectName(QStringLiteral("optSituacaoDeclaracao_%1").arg(i));
    }
    optSituacaoDeclaracao[0]->setChecked(true);
    PicSitEsp[0] = new QWidget(fraSitEsp);
    PicSitEsp[0]->setObjectName(QStringLiteral("PicSitEsp_0"));
    auto *tituloSitEsp = Titulo(QStringLiteral("Situação Especial"), PicSitEsp[0], QStringLiteral("lblSitEsp"));
    cboSitEsp = new ListaCodigos(PicSitEsp[0]);
    cboSitEsp->setObjectName(QStringLiteral("cboSitEsp"));
    Label1_1 = Titulo(QStringLiteral("Data do Evento"), PicSitEsp[0], QStringLiteral("Label1_1"));
    // The backslash makes the slash a fixed character of the mask. The handlers read the value as
    // digits alone, so "30/06" on the screen is "3006" in the code, and the year stands in a label
    // beside the field.
    TDBMDataEvento = new CampoMascara(QStringLiteral("99\\/99"), PicSitEsp[0]);
    TDBMDataEvento->setObjectName(QStringLiteral("TDBMDataEvento"));
    TDBMDataEvento->setFixedWidth(46);
    lblAnoEvento = Rotulo(QString(), PicSitEsp[0], QStringLiteral("lblAnoEvento"));
    {
        auto *grade = new QGridLayout(PicSitEsp[0]);
        grade->setContentsMargins(0, 0, 0, 0);
        grade->setVerticalSpacing(1);
        grade->addWidget(tituloSitEsp, 0, 0);
        grade->addWidget(cboSitEsp, 1, 0);
        grade->addWidget(Label1_1, 0, 1, 1, 2);
        grade->addWidget(TDBMDataEvento, 1, 1);
        grade->addWidget(lblAnoEvento, 1, 2);
        grade->setColumnStretch(0, 1);
        auto *anos = new QHBoxLayout;
        anos->addWidget(optSituacaoDeclaracao[0]);
        anos->addWidget(optSituacaoDeclaracao[1]);
        anos->addStretch();
        auto *quadro = new QVBoxLayout(fraSitEsp);
        quadro->setContentsMargins(6, 2, 6, 4);
        quadro->setSpacing(2);
        quadro->addLayout(anos);
        quadro->addWidget(PicSitEsp[0]);
        quadro->addStretch();
    }
    // Stays hidden until Exibe_Situacao_Especial finds situation 1 in the record.
    PicSitEsp[0]->hide();

    chkRetificadora = new QCheckBox(QStringLiteral("Declaração Retificadora"), topo);
    chkRetificadora->setObjectName(QStringLiteral("chkRetificadora"));
    fraRetificadora = new QGroupBox(QStringLiteral("Nº do Recibo da KOVA a ser Retificada"), topo);
    fraRetificadora->setObjectName(QStringLiteral("fraRetificadora"));
    TDBMNu_Retificada = new CampoMascara(QStringLiteral("99\\.99\\.99\\.99\\.99\\-99"), fraRetificadora);
    TDBMNu_Retificada->setObjectName(QStringLiteral("TDBMNu_Retificada"));
    TDBMNu_Retificada->setFixedWidth(120);
    Pinta_Fundo(TDBMNu_Retificada, Formularios::Cor_Cinza);
    {
        auto *quadro = new QHBoxLayout(fraRetificadora);
        quadro->setContentsMargins(6, 2, 6, 4);
        quadro->addWidget(TDBMNu_Retificada);
        quadro->addStretch();
    }
    // Disabling the box disables the number inside it, and the grey ground shows this.
    // chkRetificadora_Click changes the two together in both directions.
    fraRetificadora->setEnabled(false);

    auto *tituloPeriodo = Titulo(QStringLiteral("Período:  "), topo, QStringLiteral("lblPeriodo"));
    TDBMPerInicial = new CampoMascara(QStringLiteral("99\\/99"), topo);
    TDBMPerInicial->setObjectName(QStringLiteral("TDBMPerInicial"));
    TDBMPerInicial->setFixedWidth(46);
    lblA = Rotulo(QString(), topo, QStringLiteral("lblA"));
    lblPerFinal = Rotulo(QString(), topo, QStringLiteral("lblPerFinal"));

    chkRefis = new QCheckBox(QStringLiteral("Optante pelo Refis"), topo);
    chkRefis->setObjectName(QStringLiteral("chkRefis"));
    chkPaes = new QCheckBox(QStringLiteral("Optante pelo Paes"), topo);
    chkPaes->setObjectName(QStringLiteral("chkPaes"));

    auto *grade = new QGridLayout(topo);
    grade->setContentsMargins(8, 4, 8, 4);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(2);
    auto *cnpj = new QVBoxLayout;
    cnpj->setSpacing(1);
    cnpj->addWidget(tituloCNPJ);
    cnpj->addWidget(mskCNPJ);
    cnpj->addStretch();
    grade->addLayout(cnpj, 0, 0);
    auto *periodo = new QHBoxLayout;
    periodo->setSpacing(2);
    periodo->addWidget(tituloPeriodo);
    periodo->addWidget(TDBMPerInicial);
    periodo->addWidget(lblA);
    periodo->addWidget(lblPerFinal);
    periodo->addStretch();
    grade->addLayout(periodo, 1, 0, 1, 2);
    grade->addWidget(fraSitEsp, 0, 1);
    auto *retificadora = new QVBoxLayout;
    retificadora->setSpacing(1);
    retificadora->addWidget(chkRetificadora);
    retificadora->addWidget(fraRetificadora);
    grade->addLayout(retificadora, 0, 2);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(chkRefis);
    opcoes->addWidget(chkPaes);
    opcoes->addStretch();
    grade->addLayout(opcoes, 1, 2);
    grade->setColumnStretch(1, 1);
}

void frmNova::Monta_Dados()
{
    picDados = new QWidget(this);
    picDados->setObjectName(QStringLiteral("picDados"));
    // The panel is exactly as tall as the distance the buttons travel between their two positions,
    // so it fills the gap that Exibe_Painel_Dados opens. Changing one of these constants moves
    // both.
    picDados->setGeometry(0, Topo_Botoes_Recolhido, Largura, Topo_Botoes_Expandido - Topo_Botoes_Recolhido);

    // The lists of the form of taxation, the assessment and the qualification.
    lblTituloCampo[0] = Titulo(QStringLiteral("Forma de Tributação do Lucro"), picDados, QStringLiteral("lblTituloCampo_0"));
    cboFormaTributacao = new ListaCodigos(picDados);
    cboFormaTributacao->setObjectName(QStringLiteral("cboFormaTributacao"));
    cboFormaTributacao->setFixedWidth(250);

    // The title and its list sit in a container of their own, so one call shows or hides both.
    picApuracao = new QWidget(picDados);
    picApuracao->setObjectName(QStringLiteral("picApuracao"));
    lblTituloCampo[1] = Titulo(QStringLiteral("Apuração do IRPJ e da CSLL"), picApuracao, QStringLiteral("lblTituloCampo_1"));
    cboApuracao = new ListaCodigos(picApuracao);
    cboApuracao->setObjectName(QStringLiteral("cboApuracao"));
    cboApuracao->setFixedWidth(200);
    {
        auto *caixa = new QVBoxLayout(picApuracao);
        caixa->setContentsMargins(0, 0, 0, 0);
        caixa->setSpacing(1);
        caixa->addWidget(lblTituloCampo[1]);
        caixa->addWidget(cboApuracao);
    }

    picQualificacao = new QWidget(picDados);
    picQualificacao->setObjectName(QStringLiteral("picQualificacao"));
    lblTituloCampo[2] = Titulo(QStringLiteral("Qualificação da Pessoa Jurídica"), picQualificacao,
                               QStringLiteral("lblTituloCampo_2"));
    cboQualificacao = new ListaCodigos(picQualificacao);
    cboQualificacao->setObjectName(QStringLiteral("cboQualificacao"));
    cboQualificacao->setFixedWidth(Largura_Qualificacao);
    {
        auto *caixa = new QVBoxLayout(picQualificacao);
        caixa->setContentsMargins(0, 0, 0, 0);
        caixa->setSpacing(1);
        caixa->addWidget(lblTituloCampo[2]);
        caixa->addWidget(cboQualificacao);
    }

    // The panels of the forms 6 and 7, 4 and 5, 8 and 9 share one place.
    PicSitEsp[1] = new QWidget(picDados);
    PicSitEsp[1]->setObjectName(QStringLiteral("PicSitEsp_1"));
    chkDesenquadramento = new QCheckBox(PicSitEsp[1]);
    chkDesenquadramento->setObjectName(QStringLiteral("chkDesenquadramento"));
    m_tituloDataDesenquadramento = Titulo(QStringLiteral("Data do Desenquadramento"), PicSitEsp[1],
                                          QStringLiteral("lblDataDesenquadramento"));
    TDBMDataDesenquadramento = new CampoMascara(QStringLiteral("99\\/99"), PicSitEsp[1]);
    TDBMDataDesenquadramento->setObjectName(QStringLiteral("TDBMDataDesenquadramento"));
    TDBMDataDesenquadramento->setFixedWidth(46);
    lblAnoDesenquadramento = Rotulo(QString(), PicSitEsp[1], QStringLiteral("lblAnoDesenquadramento"));
    {
        auto *grade = new QGridLayout(PicSitEsp[1]);
        grade->setContentsMargins(0, 0, 0, 0);
        grade->setVerticalSpacing(1);
        grade->addWidget(chkDesenquadramento, 0, 0, 1, 3);
        grade->addWidget(m_tituloDataDesenquadramento, 1, 0, 1, 3);
        grade->addWidget(TDBMDataDesenquadramento, 2, 0);
        grade->addWidget(lblAnoDesenquadramento, 2, 1);
        grade->setColumnStretch(2, 1);
    }
    // The date, its title and its year appear only once the option is ticked. The casts give the
    // list a single element type, which the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(m_tituloDataDesenquadramento), static_cast<QWidget *>(TDBMDataDesenquadramento),
                       static_cast<QWidget *>(lblAnoDesenquadramento)})
        w->hide();

    fraArbitramento = new QGroupBox(QStringLiteral("Trimestres de Arbitramento"), picDados);
    fraArbitramento->setObjectName(QStringLiteral("fraArbitramento"));
    {
        auto *grade = new QGridLayout(fraArbitramento);
        grade->setContentsMargins(6, 2, 6, 4);
        // Quarters count from 1 and the arrays are indexed by quarter number. The third one lands
        // on row (3 - 1) / 2 = 1 and column (3 - 1) % 2 = 0, so the boxes form two rows of two.
        for (int q = 1; q <= 4; ++q) {
            chkTrimArbitramento[q] = new QCheckBox(QStringLiteral("%1º Trimestre").arg(q), fraArbitramento);
            chkTrimArbitramento[q]->setObjectName(QStringLiteral("chkTrimArbitramento_%1").arg(q));
            grade->addWidget(chkTrimArbitramento[q], (q - 1) / 2, (q - 1) % 2);
        }
    }

    Frame2 = new QGroupBox(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre"), picDados);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    {
        auto *grade = new QGridLayout(Frame2);
        grade->setContentsMargins(6, 2, 6, 4);
        grade->setVerticalSpacing(1);
        for (int q = 1; q <= 4; ++q) {
            // The captions are indexed from 0 and the lists from 1: quarter 1 has Label2[0] and
            // cboApuraIR_CSLL[1]. Code that handles both must subtract one for the label.
            Label2[q - 1] = Rotulo(QStringLiteral("%1º Trimestre").arg(q), Frame2, QStringLiteral("Label2_%1").arg(q - 1));
            cboApuraIR_CSLL[q] = new ListaCodigos(Frame2);
            cboApuraIR_CSLL[q]->setObjectName(QStringLiteral("cboApuraIR_CSLL_%1").arg(q));
            grade->addWidget(Label2[q - 1], q - 1, 0);
            grade->addWidget(cboApuraIR_CSLL[q], q - 1, 1);
        }
        grade->setColumnStretch(1, 1);
    }

    FraPJSujeitaAliquota15 = new QWidget(picDados);
    FraPJSujeitaAliquota15->setObjectName(QStringLiteral("FraPJSujeitaAliquota15"));
    lblPJSujeitaAliquota15_3 = Titulo(QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%"), FraPJSujeitaAliquota15,
                                      QStringLiteral("lblPJSujeitaAliquota15_3"));
    // The index is the answer stored in the record, 1 for yes and 2 for no. A record holding 0 has
    // no answer yet, so neither button starts checked.
    optPJSujeitaAliquota15[1] = new QRadioButton(QStringLiteral("Sim"), FraPJSujeitaAliquota15);
    optPJSujeitaAliquota15[2] = new QRadioButton(QStringLiteral("Não"), FraPJSujeitaAliquota15);
    for (int i = 1; i <= 2; ++i)
        optPJSujeitaAliquota15[i]->setObjectName(QStringLiteral("optPJSujeitaAliquota15_%1").arg(i));
    {
        auto *grade = new QGridLayout(FraPJSujeitaAliquota15);
        grade->setContentsMargins(0, 4, 0, 0);
        grade->setVerticalSpacing(1);
        grade->addWidget(lblPJSujeitaAliquota15_3, 0, 0, 1, 3);
        grade->addWidget(optPJSujeitaAliquota15[1], 1, 0);
        grade->addWidget(optPJSujeitaAliquota15[2], 1, 1);
        grade->setColumnStretch(2, 1);
    }

    fraInclusaoSimples = new QWidget(picDados);
    fraInclusaoSimples->setObjectName(QStringLiteral("fraInclusaoSimples"));
    chkInclusaoSimples = new QCheckBox(QStringLiteral("Inclusão no Simples Nacional"), fraInclusaoSimples);
    chkInclusaoSimples->setObjectName(QStringLiteral("chkInclusaoSimples"));
    m_tituloDataInclusao = Titulo(QStringLiteral("Data da Inclusão"), fraInclusaoSimples, QStringLiteral("lblDataInclusao"));
    TDBMDataInclusaoSimples = new CampoMascara(QStringLiteral("99\\/99"), fraInclusaoSimples);
    TDBMDataInclusaoSimples->setObjectName(QStringLiteral("TDBMDataInclusaoSimples"));
    TDBMDataInclusaoSimples->setFixedWidth(46);
    lblAnoInclusaoSimples = Rotulo(QString(), fraInclusaoSimples, QStringLiteral("lblAnoInclusaoSimples"));
    {
        auto *grade = new QGridLayout(fraInclusaoSimples);
        grade->setContentsMargins(0, 4, 0, 0);
        grade->setVerticalSpacing(1);
        grade->addWidget(chkInclusaoSimples, 0, 0, 1, 3);
        grade->addWidget(m_tituloDataInclusao, 1, 0, 1, 3);
        grade->addWidget(TDBMDataInclusaoSimples, 2, 0);
        grade->addWidget(lblAnoInclusaoSimples, 2, 1);
        grade->setColumnStretch(2, 1);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_tituloDataInclusao), static_cast<QWidget *>(TDBMDataInclusaoSimples),
                       static_cast<QWidget *>(lblAnoInclusaoSimples)})
        w->hide();

    // The questionnaire.
    for (int f = 0; f < 5; ++f) {
        Frame1[f] = new QFrame(picDados);
        Frame1[f]->setObjectName(QStringLiteral("Frame1_%1").arg(f));
    }
    // The empty first entry makes the position equal to the option's number, which is also its
    // index in In_Fichas_Opcionais. Reordering the captions would change the meaning of stored
    // answers.
    static const std::array<const char *, 10> fichas = {
        "",
        "Operações com o Exterior",
        "Doações a Campanhas Eleitorais",
        "Lucro da Exploração",
        "Participações no Exterior",
        "Administradora de Fundos e Clubes de Investimentos",
        "Finor/Finam/Funres",
        "Ativos no Exterior",
        "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida",
        "Participações em Consórcios de Empresas",
    };
    for (int i = 1; i <= 9; ++i)
        chkFichas[i] = Caixa(QString::fromUtf8(fichas[i]), Frame1[0], QStringLiteral("chkFichas_%1").arg(i));
    chkAtividadeRural = Caixa(QStringLiteral("Atividade Rural"), Frame1[1], QStringLiteral("chkAtividadeRural"));
    chkIsencaoReducao = Caixa(QStringLiteral("Isenção e Redução do Imposto"), Frame1[1], QStringLiteral("chkIsencaoReducao"));
    chkIPI = Caixa(QStringLiteral("Apuração e Informações de IPI no Período"), Frame1[1], QStringLiteral("chkIPI"));
    chkParticipacaoColigadas = Caixa(QStringLiteral("Participação Permanente em Coligadas ou Controladas"), Frame1[1],
                                     QStringLiteral("chkParticipacaoColigadas"));
    chkPjComExportadora = Caixa(QStringLiteral("PJ Comercial Exportadora"), Frame1[2], QStringLiteral("chkPjComExportadora"));
    chkEFetuouVendasExportadora = Caixa(
        QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação"), Frame1[2],
        QStringLiteral("chkEFetuouVendasExportadora"));
    chkRendimentosNResidentes = Caixa(QStringLiteral("Rendimentos Recebidos do Exterior ou de Não Residentes"), Frame1[3],
                                      QStringLiteral("chkRendimentosNResidentes"));
    chkPagamentosNResidentes = Caixa(QStringLiteral("Pagamentos ao Exterior ou a Não Residentes"), Frame1[3],
                                     QStringLiteral("chkPagamentosNResidentes"));

    lbInformacoesEconomicas = Titulo(QStringLiteral("Informações Econômicas"), Frame1[4], QStringLiteral("lbInformacoesEconomicas"));
    // The runs of blanks inside some captions are not slips: Em_Linhas turns each run into the
    // line break. The position is the option's number, as in the list above.
    static const std::array<const char *, 12> economicas = {
        "",
        "Comércio Eletrônico e Tecnologia da Informação",
        "Royalties Recebidos do Brasil e do Exterior",
        "Royalties Pagos a Beneficiários do Brasil e do Exterior",
        "Rendimentos Relativos a Serviços, Juros e Dividendos      Recebidos do Brasil e do Exterior",
        "Pagamentos ou Remessas a Titulo de Serviços, Juros e     Dividendos a Beneficiários do Brasil e do Exterior",
        "Inovação Tecnológica e Desenvolvimento Tecnológico",
        "Capacitação de Informática e Inclusão Digital",
        "PJ Habilitada no Repes, Recap, Padis, PATVD, Reidi, Repenec,           Recompe, Retaero, Recine, Recopa e "
        "Cinema Perto de Você",
        "Pólo Industrial de Manaus e Amazônia Ocidental",
        "Zonas de Processamento de Exportação",
        "Áreas de Livre Comércio",
    };
    for (int i = 1; i <= 11; ++i)
        chkInformacoesEconomicas[i] = Caixa(QString::fromUtf8(economicas[i]), Frame1[4],
                                            QStringLiteral("chkInformacoesEconomicas_%1").arg(i));

    // Over the captions of options 4, 5 and 8 lies a panel with the same
    // caption, shown while the option is open; a click on it toggles the option.
    const auto painel = [this](int i, QWidget *&pic, QLabel *&lbl) {
        // The panel is a child of its check box, so it moves with it and disappears with it. Its
        // size is not set here: eventFilter gives it one each time the box is resized.
        QCheckBox *caixa = chkInformacoesEconomicas[i];
        pic = new QWidget(caixa);
        pic->setObjectName(QStringLiteral("picchkInformacoesEconomicas%1").arg(i));
        pic->setAutoFillBackground(true);
        pic->setBackgroundRole(QPalette::Window);
        // Takes the text from the check box and not from the table, so the label carries the same
        // line breaks as the caption it covers.
        lbl = new QLabel(caixa->text(), pic);
        lbl->setObjectName(QStringLiteral("lblchkInformacoesEconomicas%1").arg(i));
        auto *caixaLayout = new QVBoxLayout(pic);
        caixaLayout->setContentsMargins(0, 0, 0, 0);
        caixaLayout->addWidget(lbl);
        pic->hide();
    };
    painel(4, picchkInformacoesEconomicas4, lblchkInformacoesEconomicas4);
    painel(5, picchkInformacoesEconomicas5, lblchkInformacoesEconomicas5);
    painel(8, picchkInformacoesEconomicas8, lblchkInformacoesEconomicas8);

    const auto coluna = [](QFrame *quadro, const QList<QWidget *> &itens) {
        auto *caixa = new QVBoxLayout(quadro);
        caixa->setContentsMargins(0, 0, 0, 0);
        caixa->setSpacing(0);
        for (QWidget *w : itens)
            caixa->addWidget(w);
    };
    coluna(Frame1[0], {chkFichas[1], chkFichas[2], chkFichas[3], chkFichas[4], chkFichas[5], chkFichas[6], chkFichas[7],
                       chkFichas[8], chkFichas[9]});
    coluna(Frame1[1], {chkAtividadeRural, chkIsencaoReducao, chkIPI, chkParticipacaoColigadas});
    coluna(Frame1[2], {chkPjComExportadora, chkEFetuouVendasExportadora});
    coluna(Frame1[3], {chkRendimentosNResidentes, chkPagamentosNResidentes});
    {
        QList<QWidget *> itens = {lbInformacoesEconomicas};
        for (int i = 1; i <= 11; ++i)
            itens << chkInformacoesEconomicas[i];
        coluna(Frame1[4], itens);
    }

    auto *grade = new QGridLayout(picDados);
    grade->setContentsMargins(8, 2, 8, 2);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(2);
    auto *listas = new QGridLayout;
    listas->setVerticalSpacing(1);
    listas->addWidget(lblTituloCampo[0], 0, 0);
    listas->addWidget(cboFormaTributacao, 1, 0);
    listas->addWidget(picApuracao, 0, 1, 2, 1);
    listas->addWidget(picQualificacao, 0, 2, 2, 1);
    listas->setColumnStretch(3, 1);
    grade->addLayout(listas, 0, 0, 1, 3);
    // Hidden widgets take no room in a box layout, so the panels stacked in this column close up
    // and whichever are open appear to share the same place.
    auto *esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    esquerda->addWidget(PicSitEsp[1]);
    esquerda->addWidget(fraArbitramento);
    esquerda->addWidget(Frame2);
    esquerda->addWidget(FraPJSujeitaAliquota15);
    esquerda->addWidget(fraInclusaoSimples);
    esquerda->addWidget(Frame1[3]);
    esquerda->addStretch();
    grade->addLayout(esquerda, 1, 0);
    auto *meio = new QVBoxLayout;
    meio->setSpacing(2);
    meio->addWidget(Frame1[0]);
    meio->addWidget(Frame1[1]);
    meio->addWidget(Frame1[2]);
    meio->addStretch();
    grade->addLayout(meio, 1, 1);
    grade->addWidget(Frame1[4], 1, 2, Qt::AlignTop);
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(1, 4);
    grade->setColumnStretch(2, 4);
    grade->setRowStretch(1, 1);

    // What opening leaves closed until the answers open it.
    for (QWidget *w : {picApuracao, picQualificacao, PicSitEsp[1], static_cast<QWidget *>(fraArbitramento),
                       static_cast<QWidget *>(Frame2), FraPJSujeitaAliquota15, fraInclusaoSimples})
        w->hide();
    // Everything in the questionnaire starts closed. cboQualificacao_Change is where the options
    // are opened, after form and qualification are both known.
    for (int i = 1; i <= 9; ++i)
        chkFichas[i]->setEnabled(false);
    for (int i = 1; i <= 11; ++i)
        chkInformacoesEconomicas[i]->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{chkAtividadeRural, chkIsencaoReducao, chkIPI,
                                                       chkParticipacaoColigadas, chkPjComExportadora,
                                                       chkEFetuouVendasExportadora, chkRendimentosNResidentes,
                                                       chkPagamentosNResidentes, lbInformacoesEconomicas})
        w->setEnabled(false);
    picDados->hide();
}

void frmNova::Monta_Botoes()
{
    picBotoes = new QWidget(this);
    picBotoes->setObjectName(QStringLiteral("picBotoes"));
    picBotoes->setGeometry(0, Topo_Botoes_Recolhido, Largura, 48);
    cmdOK = new QPushButton(QStringLiteral("Ok"), picBotoes);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Atualiza_Botao_Ok is what enables this button, once R::Permite_Ok agrees.
    cmdOK->setEnabled(false);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), picBotoes);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), picBotoes);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    auto *linha = new QHBoxLayout(picBotoes);
    linha->addStretch();
    for (QPushButton *b : {cmdOK, cmdCancelar, cmdAjuda}) {
        // Enter presses the button that has the focus, and no other (see
        // Tecla_Pressionada): the dialog has no default button. Qt would make
        // the first auto-default button in Tab's order the default as the
        // dialog shows.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        linha->addWidget(b);
    }
    linha->addStretch();
    // The starting size matches the folded state, with the buttons directly under the top strip.
    setFixedSize(Largura, Altura_Recolhida);
}

// Tab walks the controls as the screen reads them: the top strip row by row,
// the three lists, then the lower panel's columns left to right, each top to
// bottom, and the buttons. Controls hidden or closed are passed over.
void frmNova::Ordena_Tabulacao()
{
    QList<QWidget *> ordem = {mskCNPJ, optSituacaoDeclaracao[0], optSituacaoDeclaracao[1], cboSitEsp, TDBMDataEvento,
                              chkRetificadora, TDBMNu_Retificada, TDBMPerInicial, chkRefis, chkPaes,
                              cboFormaTributacao, cboApuracao, cboQualificacao,
                              chkDesenquadramento, TDBMDataDesenquadramento};
    for (int q = 1; q <= 4; ++q)
        ordem << chkTrimArbitramento[q];
    for (int q = 1; q <= 4; ++q)
        ordem << cboApuraIR_CSLL[q];
    ordem << optPJSujeitaAliquota15[1] << optPJSujeitaAliquota15[2] << chkInclusaoSimples << TDBMDataInclusaoSimples
          << chkRendimentosNResidentes << chkPagamentosNResidentes;
    for (int i = 1; i <= 9; ++i)
        ordem << chkFichas[i];
    ordem << chkAtividadeRural << chkIsencaoReducao << chkIPI << chkParticipacaoColigadas << chkPjComExportadora
          << chkEFetuouVendasExportadora;
    for (int i = 1; i <= 11; ++i)
        ordem << chkInformacoesEconomicas[i];
    ordem << cmdOK << cmdCancelar << cmdAjuda;
    // Chains the list pair by pair. A new control has to be put into the list above at its place
    // on the screen, or it will keep the position it was given when it was created.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

void frmNova::Liga_Eventos()
{
    // Connects a signal to a routine and runs it under Protegido. The routine is copied into the
    // connection, so a temporary lambda may be passed.
    const auto liga = [this](auto *emissor, auto sinal, auto rotina) {
        connect(emissor, sinal, this, [this, rotina](auto &&...argumentos) {
            Protegido([&] {
                // Chosen at compile time: a routine that accepts the signal's arguments gets them,
                // and one that takes none is called without. That lets the button's clicked
                // signal, which carries a bool, drive a routine with no parameters.
                if constexpr (std::is_invocable_v<decltype(rotina), decltype(argumentos)...>)
                    rotina(argumentos...);
                else
                    rotina();
            });
        });
    };

    liga(mskCNPJ, &CampoMascara::alterado, [this] { Atualiza_Botao_Ok(); });
    // A field's exit signal carries the widget that receives the focus. The handlers need it to
    // let the user go to Cancelar without being held back by a bad value.
    liga(mskCNPJ, &CampoMascara::saida, [this](QWidget *d) { mskCNPJ_Saida(d); });
    // Switching between two exclusive buttons makes both emit toggled, one with false and one with
    // true. Only the one turned on acts, so a switch is handled once.
    for (int i = 0; i < 2; ++i)
        liga(optSituacaoDeclaracao[i], &QRadioButton::toggled, [this, i](bool marcada) {
            if (marcada)
                optSituacaoDeclaracao_Click(i);
        });
    liga(cboSitEsp, &ListaCodigos::alterado, [this] { cboSitEsp_Change(); });
    liga(TDBMDataEvento, &CampoMascara::alterado, [this] { TDBMDataEvento_Change(); });
    liga(TDBMDataEvento, &CampoMascara::saida, [this](QWidget *d) { TDBMDataEvento_Saida(d); });
    liga(chkRetificadora, &QCheckBox::toggled, [this](bool m) { chkRetificadora_Click(m); });
    liga(TDBMNu_Retificada, &CampoMascara::alterado, [this] { TDBMNu_Retificada_Change(); });
    liga(TDBMNu_Retificada, &CampoMascara::saida, [this](QWidget *d) { TDBMNu_Retificada_Saida(d); });
    liga(TDBMPerInicial, &CampoMascara::alterado, [this] { TDBMPerInicial_Change(); });
    liga(TDBMPerInicial, &CampoMascara::saida, [this](QWidget *d) { TDBMPerInicial_Saida(d); });
    liga(chkDesenquadramento, &QCheckBox::toggled, [this](bool m) { chkDesenquadramento_Click(m); });
    liga(TDBMDataDesenquadramento, &CampoMascara::alterado, [this] { TDBMDataDesenquadramento_Change(); });
    liga(TDBMDataDesenquadramento, &CampoMascara::saida, [this](QWidget *d) { TDBMDataDesenquadramento_Saida(d); });
    liga(chkInclusaoSimples, &QCheckBox::toggled, [this](bool m) { chkInclusaoSimples_Click(m); });
    liga(TDBMDataInclusaoSimples, &CampoMascara::alterado, [this] { TDBMDataInclusaoSimples_Change(); });
    liga(TDBMDataInclusaoSimples, &CampoMascara::saida, [this](QWidget *d) { TDBMDataInclusaoSimples_Saida(d); });
    liga(cboFormaTributacao, &ListaCodigos::alterado, [this] { cboFormaTributacao_Change(); });
    liga(cboApuracao, &ListaCodigos::alterado, [this] { cboApuracao_Change(); });
    liga(cboQualificacao, &ListaCodigos::alterado, [this] { cboQualificacao_Change(); });
    for (int q = 1; q <= 4; ++q) {
        liga(cboApuraIR_CSLL[q], &ListaCodigos::alterado, [this, q] { cboApuraIR_CSLL_Change(q); });
        liga(chkTrimArbitramento[q], &QCheckBox::toggled, [this, q](bool m) { chkTrimArbitramento_Click(q, m); });
    }
    for (int i = 1; i <= 2; ++i)
        liga(optPJSujeitaAliquota15[i], &QRadioButton::toggled, [this, i](bool marcada) {
            if (marcada)
                optPJSujeitaAliquota15_Click(i);
        });
    liga(chkRefis, &QCheckBox::toggled, [this](bool m) { chkRefis_Click(m); });
    liga(chkPaes, &QCheckBox::toggled, [](bool m) { Nova().In_Paes = m ? QStringLiteral("1") : QStringLiteral("0"); });

    for (int i = 1; i <= 9; ++i)
        liga(chkFichas[i], &QCheckBox::toggled, [this, i](bool m) { chkFichas_Click(i, m); });
    // Each option is one character at its own index, '1' when ticked and '0' when not, so
    // programmatic unticking also brings the record up to date.
    for (int i = 1; i <= 11; ++i)
        liga(chkInformacoesEconomicas[i], &QCheckBox::toggled, [this, i](bool m) {
            Nova().In_Informacoes_Economicas[i] = m ? u'1' : u'0';
            Atualiza_Botao_Ok();
        });
    // Serves the questions whose answer is a field of its own in the record: the member pointer
    // says which field takes "1" or "0", so a new question of this kind needs one more line below.
    const auto resposta = [this, liga](QCheckBox *caixa, QString tpNovaDeclaracao::*campo) {
        liga(caixa, &QCheckBox::toggled, [campo](bool m) { Nova().*campo = m ? QStringLiteral("1") : QStringLiteral("0"); });
    };
    resposta(chkAtividadeRural, &tpNovaDeclaracao::In_AtivRural);
    resposta(chkIsencaoReducao, &tpNovaDeclaracao::In_Isencao_Reducao);
    resposta(chkIPI, &tpNovaDeclaracao::In_IPI);
    resposta(chkParticipacaoColigadas, &tpNovaDeclaracao::In_Participacao_Coligadas);
    resposta(chkPjComExportadora, &tpNovaDeclaracao::In_Pj_Com_Exportadora);
    resposta(chkEFetuouVendasExportadora, &tpNovaDeclaracao::In_Efetuou_Vendas_Exportadora);
    resposta(chkRendimentosNResidentes, &tpNovaDeclaracao::In_Rendimentos_Exterior_NResidentes);
    resposta(chkPagamentosNResidentes, &tpNovaDeclaracao::In_Pagamentos_Exterior_NResidentes);

    liga(cmdOK, &QPushButton::clicked, [this] { cmdOK_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Mostra_Ajuda(); });
}

void frmNova::Form_Load()
{
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().x() + (tela->availableGeometry().width() - width()) / 2,
             tela->availableGeometry().y());
    Exibe_Painel_Dados(false);
    // Brings the record and the controls to the same empty state before the captions below are
    // made from the record. Group 12 is not needed, since 11 already empties the quarterly lists.
    for (int grupo = 1; grupo <= 11; ++grupo)
        Limpa_Grupo(grupo);
    Limpa_Grupo(30);
    Limpa_Grupo(31);
    optSituacaoDeclaracao[0]->setText(VarPublica::Ano_Calendario);
    optSituacaoDeclaracao[1]->setText(VarPublica::Ano_Exercicio);
    // The event's year is taken straight from Ano_Exercicio, while the other captions use Ano(),
    // which depends on what the record holds.
    lblAnoEvento->setText(u'/' + VarPublica::Ano_Exercicio);
    chkDesenquadramento->setText(QStringLiteral("Desenquadramento em ") + Ano());
    lblPerFinal->setText(Dia_Mes(Nova().Da_Periodo_Final) + u'/' + Ano());
    Vincula_Formas_Tributacao();
    Vincula_Situacoes_Especiais();
    CarregaDados::Vincula_Todas_Declaracoes(daDeclaNova3);
    // These four hold the last accepted text of each date. Emptied here, they make a first refused
    // date leave an empty field.
    Ultima_Data_Evento.clear();
    Ultimo_Periodo_Inicial.clear();
    Ultima_Data_Desenquadramento.clear();
    Ultima_Data_Inclusao_Simples.clear();
    // Set last: the handlers that ran while loading called Atualiza_Botao_Ok too, and until now it
    // left the button off.
    m_carregado = true;
    Atualiza_Botao_Ok();
}

// ---- shared routines ----

QString frmNova::Ano() const
{
    // Worked out from the record at each call and not kept, so code that changes the situation
    // must ask again after the change.
    return R::Ano_Declaracao(Nova());
}

QString frmNova::Nome_Forma_Tributacao() const
{
    return cboFormaTributacao->currentText().trimmed();
}

void frmNova::Exibe(const QString &codigo, int estilo, const QStringList &valores)
{
    // Fills the message's four places by position and leaves the missing ones without a value: two
    // values give places 0 and 1, and 2 and 3 stay unset. A fifth value would be ignored.
    const auto valor = [&valores](int i) { return i < valores.size() ? std::optional<QString>(valores[i]) : std::nullopt; };
    Geral::Exibe_Mensagem(codigo, estilo, windowTitle(), valor(0), valor(1), valor(2), valor(3));
}

void frmNova::Mantem_Foco(CampoMascara *campo, bool recusaSaida)
{
    // Giving the focus back makes the field that had just received it fire its own exit. The flag
    // makes the exit handlers return at once, so one refused value does not set off the checks of
    // another field.
    m_devolvendoFoco = true;
    FieldEntry::devolveFoco(campo);
    m_devolvendoFoco = false;
    // The change handlers pass false, because the cursor has not left the field and no press is
    // pending. An exit by Tab or Enter has no press to drop either.
    if (!recusaSaida || campo->razaoSaida() != Qt::MouseFocusReason)
        return;
    // The press that took the focus away is still on its way to its widget:
    // it is dropped there, or forgotten once the events of this one are done.
    m_descartaClique = true;
    QTimer::singleShot(0, this, [this] { m_descartaClique = false; });
}

void frmNova::Mostra_Ajuda()
{
    Geral::Mostra_Topico_Ajuda(this);
}

void frmNova::Desmarca(QRadioButton *opcao)
{
    if (!opcao->isChecked())
        return;
    // A radio button in an exclusive group ignores being unchecked by code, so exclusivity is
    // lifted for the moment it takes. The handler sees only a toggle to false, which it skips, so
    // the record must be cleared separately, as Limpa_Grupo does.
    opcao->setAutoExclusive(false);
    opcao->setChecked(false);
    opcao->setAutoExclusive(true);
}

void frmNova::Define_Periodo_Final(const QString &legenda)
{
    lblPerFinal->setText(legenda);
    // Reads fixed positions of a "dd/mm/yyyy" caption: characters 0 and 1, then 3 and 4, so
    // "30/06/" plus the year gives "3006". A caption in another layout would put a wrong end date
    // in the record.
    Nova().Da_Periodo_Final = legenda.mid(0, 2) + legenda.mid(3, 2);
    // The quarters depend on the end date, so they are worked out again. This also wipes the
    // quarterly answers, which every caller of this method has to accept.
    Recalcula_Periodo();
}

void frmNova::Exibe_Painel_Dados(bool exibe)
{
    picDados->setVisible(exibe);
    // The panel, the buttons' position and the window's fixed height go together: changing one
    // alone would leave the buttons covered or outside the window.
    picBotoes->move(0, exibe ? Topo_Botoes_Expandido : Topo_Botoes_Recolhido);
    setFixedSize(Largura, exibe ? Altura_Expandida : Altura_Recolhida);
    // Grown or shrunk while shown: centred again, whole on the screen.
    if (isVisible())
        ModalDialog::centre(this);
}

bool frmNova::Painel_Dados_Exibido() const
{
    // Asks for the panel's own hidden state. isVisible would also be false while the dialog itself
    // is not on the screen, even with the panel open.
    return !picDados->isHidden();
}

// Clears one numbered group of answers, first in the record and then in its controls. Unticking a
// box can call its handler, which works on the same record, so the record is already cleared when
// that happens. A number without a case here changes the record alone.
void frmNova::Limpa_Grupo(int grupo)
{
    tpNovaDeclaracao &d = Nova();
    R::Limpa_Grupo(d, grupo, TDBMDataEvento->valor());
    // Read after the record was cleared, because the year comes from the record.
    const QString ano = Ano();
    switch (grupo) {
    case 2:
        TDBMDataEvento->defineValor(QString());
        cboSitEsp->defineValor(QStringLiteral("0"));
        break;
    case 3:
        cboFormaTributacao->defineValor(QStringLiteral("0"));
        break;
    // Empties the questionnaire except for the IPI question, which is group 7 and has to be
    // cleared by a call of its own.
    case 4:
        for (int i = 1; i <= 9; ++i)
            chkFichas[i]->setChecked(false);
        for (int i = 1; i <= 11; ++i)
            chkInformacoesEconomicas[i]->setChecked(false);
        for (QCheckBox *c : {chkAtividadeRural, chkIsencaoReducao, chkParticipacaoColigadas, chkPjComExportadora,
                             chkEFetuouVendasExportadora, chkRendimentosNResidentes, chkPagamentosNResidentes})
            c->setChecked(false);
        break;
    case 5:
        cboQualificacao->defineValor(QStringLiteral("0"));
        cboApuracao->defineValor(QStringLiteral("0"));
        break;
    case 6:
        lblA->setText(u'/' + ano + QStringLiteral("  a"));
        // Forgetting the accepted start date makes the next exit from that field count as a
        // change, even if the same date is typed again.
        Ultimo_Periodo_Inicial.clear();
        Recalcula_Periodo();
        break;
    case 7:
        chkIPI->setChecked(false);
        break;
    case 9:
        for (int q = 1; q <= 4; ++q)
            chkTrimArbitramento[q]->setChecked(false);
        break;
    case 10:
        // If the box was ticked, this runs its handler, which calls group 10 again. In that second
        // pass the box is already clear, emits nothing, and the recursion ends there.
        chkDesenquadramento->setChecked(false);
        TDBMDataDesenquadramento->defineValor(QString());
        // Rebuilds the caption from the end date the record holds after the clearing, and through
        // it recalculates the quarters.
        Define_Periodo_Final(Dia_Mes(d.Da_Periodo_Final) + u'/' + ano);
        lblAnoDesenquadramento->setText(u'/' + ano);
        break;
    case 11:
        cboFormaTributacao->defineValor(QStringLiteral("0"));
        cboQualificacao->defineValor(QStringLiteral("0"));
        cboApuracao->defineValor(QStringLiteral("0"));
        // The quarterly lists are emptied with no code at all, unlike the three lists above, which
        // go back to "0".
        for (int q = 1; q <= 4; ++q)
            cboApuraIR_CSLL[q]->defineValor(QString());
        for (QWidget *w : {picQualificacao, picApuracao, static_cast<QWidget *>(fraArbitramento),
                           static_cast<QWidget *>(Frame2), PicSitEsp[1]})
            w->hide();
        break;
    case 12:
        for (int q = 1; q <= 4; ++q)
            cboApuraIR_CSLL[q]->defineValor(QString());
        break;
    case 30:
        // Behaves like group 10: a ticked box calls its handler, which comes back here once and
        // finds nothing left to untick.
        chkInclusaoSimples->setChecked(false);
        TDBMDataInclusaoSimples->defineValor(QString());
        Define_Periodo_Final(Dia_Mes(d.Da_Periodo_Final) + u'/' + ano);
        lblAnoInclusaoSimples->setText(u'/' + ano);
        Ultima_Data_Inclusao_Simples.clear();
        break;
    case 31:
        Desmarca(optPJSujeitaAliquota15[1]);
        Desmarca(optPJSujeitaAliquota15[2]);
        break;
    default:
        break;
    }
}

void frmNova::Atualiza_Botao_Ok()
{
    // Switched off first, so that the early return leaves the button off.
    cmdOK->setEnabled(false);
    if (!m_carregado)
        return;
    // The raw field contents go along with the record because the two can differ: a half-typed
    // date is in its field before an accepted one reaches the record. Judging both keeps Ok from
    // trusting an earlier value that the user is replacing.
    R::Campos_Ok campos;
    campos.cnpj = mskCNPJ->valor();
    campos.normalMarcada = optSituacaoDeclaracao[0]->isChecked();
    campos.especialMarcada = optSituacaoDeclaracao[1]->isChecked();
    campos.dataEvento = TDBMDataEvento->valor();
    campos.desenquadramentoMarcado = chkDesenquadramento->isChecked();
    campos.dataDesenquadramento = TDBMDataDesenquadramento->valor();
    campos.simplesMarcado = chkInclusaoSimples->isChecked();
    campos.dataSimples = TDBMDataInclusaoSimples->valor();
    campos.simMarcado = optPJSujeitaAliquota15[1]->isChecked();
    campos.naoMarcado = optPJSujeitaAliquota15[2]->isChecked();
    cmdOK->setEnabled(R::Permite_Ok(Nova(), campos));
}

bool frmNova::Verifica_Respostas_Completas() const
{
    return R::Verifica_Respostas_Completas(Nova());
}

void frmNova::Recalcula_Periodo()
{
    tpNovaDeclaracao &d = Nova();
    // Comes before the loops, which read the quarters of the period from the record.
    Geral::Calcula_Mascaras_Periodo(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    for (int q = 1; q <= 4; ++q) {
        // The tick is removed before the box is shown or hidden, so a quarter that falls outside
        // the period cannot keep one. Ticks inside the period are lost as well.
        chkTrimArbitramento[q]->setChecked(false);
        chkTrimArbitramento[q]->setVisible(d.In_Trimestres_Periodo[q] == u'1');
        // Under form 3 every quarter of the period is arbitrated without being asked. The copy
        // comes after the unticking, whose handler works on the same marks and could otherwise
        // undo it.
        if (d.In_Forma_Tributacao.trimmed() == u"3")
            d.In_Trimestres_Arbitramento[q] = d.In_Trimestres_Periodo[q];
    }
    for (int q = 1; q <= 4; ++q) {
        const bool noPeriodo = d.In_Trimestres_Periodo[q] == u'1';
        Label2[q - 1]->setVisible(noPeriodo);
        cboApuraIR_CSLL[q]->setVisible(noPeriodo);
        cboApuraIR_CSLL[q]->defineValor(QString());
        // Written outright, so the record holds no assessment for the quarter whatever its list
        // did when it was emptied.
        d.In_Trimestres_Apuracao_IR_CSLL[q] = u'0';
    }
}

void frmNova::Exibe_Situacao_Especial()
{
    // Both panels are hidden first, so moving from situation 1 back to 0 leaves neither behind.
    // The second one returns only through Configura_Forma_Tributacao.
    PicSitEsp[0]->hide();
    PicSitEsp[1]->hide();
    cboSitEsp->defineValor(QStringLiteral("0"));
    if (Nova().In_Situacao_Declaracao.trimmed() == u"1") {
        Vincula_Situacoes_Especiais();
        PicSitEsp[0]->show();
    }
}

// ---- the lists ----

namespace {

void Confere(ListaCodigos *lista, bool ok)
{
    // Turns a failed read into an exception, so the caller stops before working with a list that
    // was not filled. Protegido reports it at the handler that started the work.
    if (!ok)
        throw RuntimeError::Raised(RuntimeError::fromSql(lista->dados().error()));
}

}

void frmNova::Vincula_Formas_Tributacao()
{
    Confere(cboFormaTributacao, cboFormaTributacao->vincula(Banco::db(), QStringLiteral("SELECT * FROM CB_FORMA_TRIBUTACAO"),
                                                           {}, QStringLiteral("In_Tributacao"),
                                                           QStringLiteral("No_Tributacao")));
}

void frmNova::Vincula_Situacoes_Especiais()
{
    Confere(cboSitEsp, cboSitEsp->vincula(Banco::db(), QStringLiteral("SELECT * FROM CB_Situacao"), {},
                                          QStringLiteral("In_Situacao"), QStringLiteral("No_Situacao")));
}

void frmNova::Vincula_Qualificacoes()
{
    const tpNovaDeclaracao &d = Nova();
    const bool entidades = R::Lista_Entidades(d.In_Forma_Tributacao);
    const QString codigo = entidades ? QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas") : QStringLiteral("In_Qualificacao");
    const QString nome = entidades ? QStringLiteral("No_Tipo_Entidade_Imunes_Isentas") : QStringLiteral("No_Qualificacao");
    // Some combinations have no source of rows. Then only the column names are set, so the list
    // still knows which columns its code and name come from.
    if (const auto fonte = R::Fonte_Qualificacoes(d.In_Forma_Tributacao, d.In_Refis.trimmed() == u"1"))
        Confere(cboQualificacao, cboQualificacao->vincula(Banco::db(), fonte->sql, fonte->valores, codigo, nome));
    else
        cboQualificacao->defineColunas(codigo, nome);
    lblTituloCampo[2]->setText(entidades ? QStringLiteral("Tipo de Entidade") : QStringLiteral("Qualificação da Pessoa Jurídica"));
    cboQualificacao->setToolTip(cboQualificacao->currentText());
}

void frmNova::Vincula_Formas_Apuracao()
{
    // The query depends on the form of taxation in the record, so the form must be stored there
    // before this is called.
    const R::Fonte fonte = R::Fonte_Formas_Apuracao(Nova().In_Forma_Tributacao);
    Confere(cboApuracao, cboApuracao->vincula(Banco::db(), fonte.sql, fonte.valores, QStringLiteral("In_Periodicidade"),
                                              QStringLiteral("No_Periodicidade")));
}

void frmNova::Vincula_Apuracao_Trimestral()
{
    const tpNovaDeclaracao &d = Nova();
    const QString forma = d.In_Forma_Tributacao.trimmed();
    for (int q = 1; q <= 4; ++q) {
        ListaCodigos *lista = cboApuraIR_CSLL[q];
        // Only forms 8 and 9 limit the choices quarter by quarter. For the others the existing
        // query is simply run again, which is enough.
        if (forma != u"8" && forma != u"9") {
            Confere(lista, lista->atualiza());
            continue;
        }
        // The permitted codes depend on the record and on the quarter, so the four lists can
        // differ from each other. They have to be bound again when the dates behind them change,
        // as TDBMDataEvento_Saida does.
        const R::Fonte fonte = R::Fonte_Apuracao_Trimestre(R::Codigos_Apuracao_Trimestre(d, q));
        Confere(lista, lista->vincula(Banco::db(), fonte.sql, fonte.valores, QStringLiteral("In_Apuracao_Trimestre"),
                                      QStringLiteral("No_Apuracao_Trimestre")));
    }
}

// ---- identification, situation and period ----

void frmNova::mskCNPJ_Saida(QWidget *destino)
{
    // The exit handlers open with this test. The first half ignores the exit caused by returning
    // the focus after a refusal; the second lets the user reach Cancelar with an invalid value
    // still in the field.
    if (m_devolvendoFoco || destino == cmdCancelar)
        return;
    const QString cnpj = mskCNPJ->valor();
    if (cnpj.isEmpty())
        return;
    // The length is tested first, so a partly typed number goes straight to the message. Only a
    // valid one reaches the record.
    if (cnpj.size() == 14 && Criticas::Valida_CNPJ(cnpj)) {
        Nova().Nu_CNPJ = cnpj;
        Atualiza_Botao_Ok();
        return;
    }
    Exibe(QStringLiteral("000010"), MessageService::vbCritical);
    // Brings back the last accepted number, or an empty field if there was none; the stored text
    // may be padded, hence the trimming.
    mskCNPJ->defineValor(Nova().Nu_CNPJ.trimmed());
    Mantem_Foco(mskCNPJ, true);
}

void frmNova::optSituacaoDeclaracao_Click(int indice)
{
    Exibe_Painel_Dados(false);
    // Forgotten before the fields are emptied: TDBMPerInicial_Change puts the last start date back
    // when it finds its field empty, which would undo the clearing below.
    Ultima_Data_Evento.clear();
    Ultimo_Periodo_Inicial.clear();
    Ultima_Data_Desenquadramento.clear();
    Ultima_Data_Inclusao_Simples.clear();
    tpNovaDeclaracao &d = Nova();
    // Stored before Ano() is used, so the captions that follow are made with the year of the new
    // situation.
    d.In_Situacao_Declaracao = QString::number(indice);
    chkDesenquadramento->setText(QStringLiteral("Desenquadramento em ") + Ano());
    // Group 1 is left alone, so what it covers survives a change of situation, while the answers
    // from the event onwards start again.
    for (int grupo = 2; grupo <= 11; ++grupo)
        Limpa_Grupo(grupo);
    Limpa_Grupo(30);
    Limpa_Grupo(31);
    TDBMPerInicial->defineValor(QString());
    const QString ano = Ano();
    Define_Periodo_Final(Dia_Mes(d.Da_Periodo_Final) + u'/' + ano);
    lblA->setText(u'/' + ano + QStringLiteral("  a"));
    lblAnoDesenquadramento->setText(u'/' + ano);
    lblAnoInclusaoSimples->setText(u'/' + ano);
    Exibe_Situacao_Especial();
    Atualiza_Botao_Ok();
}

void frmNova::cboSitEsp_Change()
{
    // An empty list counts as code "0", no event. In that case the date, its title and its year
    // are hidden, as there is nothing to date.
    const QString codigo = cboSitEsp->valor().isEmpty() ? QStringLiteral("0") : cboSitEsp->valor();
    Nova().In_Evento = codigo;
    const bool evento = codigo != u"0";
    Label1_1->setVisible(evento);
    TDBMDataEvento->setVisible(evento);
    lblAnoEvento->setVisible(evento);
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataEvento_Change()
{
    const QString ddmm = TDBMDataEvento->valor();
    // Runs at each change, so an unfinished date passes without a word and is judged when the
    // field is left. A complete one is tested at once against the rules for the event.
    if (R::Data_Completa(ddmm)) {
        const QString codigo = R::Critica_Data_Evento(Nova(), ddmm);
        if (!codigo.isEmpty()) {
            Exibe(codigo, MessageService::vbCritical);
            TDBMDataEvento->defineValor(Ultima_Data_Evento);
            // The cursor never left the field, so no mouse press is waiting to be dropped.
            Mantem_Foco(TDBMDataEvento, false);
            return;
        }
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataEvento_Saida(QWidget *destino)
{
    if (m_devolvendoFoco || destino == cmdCancelar)
        return;
    tpNovaDeclaracao &d = Nova();
    const QString ddmm = TDBMDataEvento->valor();
    // The event date sets the end of the period only while the two other dates are empty. If one
    // of them is filled, it has already fixed the end, and the event must not overwrite it.
    const bool semDatas = TDBMDataDesenquadramento->valor().isEmpty() && TDBMDataInclusaoSimples->valor().isEmpty();
    if (ddmm.isEmpty() && semDatas) {
        // The label already starts with a slash, so "31/12" and "/yyyy" join into a full caption.
        // Without an event the period runs to the end of the year.
        Define_Periodo_Final(QStringLiteral("31/12") + lblAnoEvento->text());
        Ultima_Data_Evento.clear();
    }
    if (ddmm.isEmpty()) {
        d.Da_Evento = R::Sem_Data;
        return;
    }
    const QString data = ddmm + VarPublica::Ano_Exercicio.trimmed();
    // A date can be complete and still not exist: "3102" has four digits but no such day. Such a
    // date is refused here, and the last accepted one returns.
    if (R::Data_Completa(ddmm) && Criticas::Valida_Data(data)) {
        d.Da_Evento = data;
        if (semDatas)
            Define_Periodo_Final(Dia_Mes(ddmm) + lblAnoEvento->text());
        Ultima_Data_Evento = ddmm;
        // The choices for each quarter may depend on the new event date and end of period, so the
        // lists are bound after both are stored.
        Vincula_Apuracao_Trimestral();
        Atualiza_Botao_Ok();
        return;
    }
    Exibe(QStringLiteral("000020"), MessageService::vbCritical);
    TDBMDataEvento->defineValor(Ultima_Data_Evento);
    Mantem_Foco(TDBMDataEvento, true);
}

void frmNova::chkRetificadora_Click(bool marcada)
{
    VarPublica::Mensagens_Ativas = -1;
    // Runs whichever way the box went, and before the record changes.
    Criticas::Avisa_Retificadora(chkRetificadora, windowTitle());
    tpNovaDeclaracao &d = Nova();
    if (marcada) {
        d.In_Retificadora = QStringLiteral("1");
        Pinta_Fundo(TDBMNu_Retificada, Formularios::Cor_Branca);
        fraRetificadora->setEnabled(true);
        // Comes after the box is enabled, because a disabled field cannot receive the focus.
        TDBMNu_Retificada->setFocus(Qt::OtherFocusReason);
    } else {
        d.In_Retificadora = QStringLiteral("0");
        TDBMNu_Retificada->defineValor(QString());
        Pinta_Fundo(TDBMNu_Retificada, Formularios::Cor_Cinza);
        fraRetificadora->setEnabled(false);
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMNu_Retificada_Change()
{
    if (!TDBMNu_Retificada->valor().isEmpty())
        return;
    // Twelve blanks are the width of a receipt number, whose mask has six pairs of digits. Only
    // emptying is handled while typing; a filled number reaches the record when the field is left
    // and the number has been checked.
    Nova().Nu_RecDecRetificada = R::Branco(12);
    Atualiza_Botao_Ok();
}

void frmNova::TDBMNu_Retificada_Saida(QWidget *destino)
{
    if (m_devolvendoFoco || destino == cmdCancelar)
        return;
    tpNovaDeclaracao &d = Nova();
    const QString recibo = TDBMNu_Retificada->valor();
    if (recibo.isEmpty()) {
        d.Nu_RecDecRetificada = R::Branco(12);
    } else if (!Criticas::Valida_Numero_Recibo(recibo)) {
        Exibe(QStringLiteral("000055"), MessageService::vbCritical);
        // Unlike the dates, a refused receipt number is not replaced by an earlier one: both the
        // record and the field are emptied.
        d.Nu_RecDecRetificada = R::Branco(12);
        TDBMNu_Retificada->defineValor(QString());
        Mantem_Foco(TDBMNu_Retificada, true);
    } else {
        d.Nu_RecDecRetificada = recibo;
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMPerInicial_Change()
{
    const QString ano = Ano();
    const QString ddmm = TDBMPerInicial->valor();
    // Once a start date has been accepted, emptying the field puts it back as long as it is a
    // valid date in the declaration's year. If it no longer is, the lower panel closes, since its
    // questions depend on a start date.
    if (!Ultimo_Periodo_Inicial.trimmed().isEmpty() && ddmm.isEmpty()) {
        if (Criticas::Valida_Data(Ultimo_Periodo_Inicial + ano)) {
            TDBMPerInicial->defineValor(Ultimo_Periodo_Inicial);
            return;
        }
        Exibe_Painel_Dados(false);
    }
    if (R::Data_Completa(ddmm)) {
        const QString codigo = R::Critica_Periodo_Inicial(Nova(), ddmm);
        if (!codigo.isEmpty()) {
            Exibe(codigo, MessageService::vbCritical);
            TDBMPerInicial->defineValor(Ultimo_Periodo_Inicial);
            Mantem_Foco(TDBMPerInicial, false);
        }
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMPerInicial_Saida(QWidget *destino)
{
    if (m_devolvendoFoco)
        return;
    if (destino == cmdAjuda) {
        Mostra_Ajuda();
        return;
    }
    if (destino == cmdCancelar)
        return;
    const QString ddmm = TDBMPerInicial->valor();
    // Leaving with the same date does nothing. Without this test a mere pass through the field
    // would reach Configura_Forma_Tributacao and erase the answers given below.
    if (ddmm == Ultimo_Periodo_Inicial)
        return;
    if (!ddmm.isEmpty()) {
        const QString ano = Ano();
        if (!R::Data_Completa(ddmm) || !Criticas::Valida_Data(ddmm + ano)) {
            Exibe(QStringLiteral("000030"), MessageService::vbCritical);
            TDBMPerInicial->defineValor(Ultimo_Periodo_Inicial);
            Mantem_Foco(TDBMPerInicial, true);
            return;
        }
        tpNovaDeclaracao &d = Nova();
        bool volta = false;
        // A start other than 1 January is accepted but announced, and the focus returns. With
        // "1503" the first exit shows the message, stores the date, opens the panel and goes back;
        // the second exit finds the date unchanged and lets the user go.
        if (ddmm != u"0101" && ddmm != d.Da_Periodo_Inicial) {
            Exibe(QStringLiteral("000050"), MessageService::vbInformation);
            volta = true;
        }
        // Stored before the recalculation, which takes both ends of the period from the record.
        d.Da_Periodo_Inicial = ddmm;
        if (ddmm != Ultimo_Periodo_Inicial)
            Recalcula_Periodo();
        // Noted before the focus is given back, so the next exit recognises the date as already
        // accepted.
        Ultimo_Periodo_Inicial = ddmm;
        Exibe_Painel_Dados(true);
        if (volta)
            Mantem_Foco(TDBMPerInicial, true);
    }
    // Also reached when the field was emptied: in both cases the start of the period changed, so
    // the answers that hang on it are reset.
    Configura_Forma_Tributacao();
    Atualiza_Botao_Ok();
}

void frmNova::chkDesenquadramento_Click(bool marcada)
{
    tpNovaDeclaracao &d = Nova();
    if (marcada) {
        d.In_Desenquadramento = QStringLiteral("1");
        m_tituloDataDesenquadramento->show();
        TDBMDataDesenquadramento->show();
        lblAnoDesenquadramento->show();
        const QString forma = Nome_Forma_Tributacao();
        // The message differs by situation: a special one uses a text that names the year as well
        // as the form, so it needs four values instead of two.
        if (d.In_Situacao_Declaracao.trimmed() != u"0") {
            const QString exercicio = VarPublica::Ano_Exercicio;
            Exibe(QStringLiteral("000100"), MessageService::vbInformation, {forma, exercicio, forma, exercicio});
        } else {
            Exibe(QStringLiteral("000070"), MessageService::vbInformation, {forma, forma});
        }
    } else {
        m_tituloDataDesenquadramento->hide();
        TDBMDataDesenquadramento->hide();
        lblAnoDesenquadramento->hide();
        // Clears the date in record and field and sets the end of the period again. The box is
        // already unticked, so its handler does not run a second time.
        Limpa_Grupo(10);
        Ultima_Data_Desenquadramento.clear();
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataDesenquadramento_Change()
{
    const QString ddmm = TDBMDataDesenquadramento->valor();
    if (R::Data_Completa(ddmm)) {
        const QString codigo = R::Critica_Data_Desenquadramento(Nova(), ddmm);
        if (!codigo.isEmpty()) {
            Exibe(codigo, MessageService::vbCritical);
            TDBMDataDesenquadramento->defineValor(Ultima_Data_Desenquadramento);
            Mantem_Foco(TDBMDataDesenquadramento, false);
        } else {
            // The date goes into the record as soon as it is complete and passes the rules,
            // without waiting for the exit. The exit handler checks it against the calendar and
            // then moves the end of the period.
            Nova().Da_Desenquadramento = ddmm + Ano();
        }
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataDesenquadramento_Saida(QWidget *destino)
{
    if (m_devolvendoFoco || destino == cmdCancelar)
        return;
    tpNovaDeclaracao &d = Nova();
    const QString ano = Ano();
    const QString ddmm = TDBMDataDesenquadramento->valor();
    const QString evento = TDBMDataEvento->valor();
    // With the date emptied, the end of the period falls back to what is left: 31 December when
    // there is no event date, otherwise the event date, as the next test does.
    if (ddmm.isEmpty() && evento.isEmpty()) {
        Define_Periodo_Final(QStringLiteral("31/12/") + ano);
        Ultima_Data_Desenquadramento.clear();
    }
    if (!evento.isEmpty() && ddmm.isEmpty()) {
        Define_Periodo_Final(Dia_Mes(evento) + lblAnoEvento->text());
        Ultima_Data_Desenquadramento.clear();
    }
    if (ddmm.isEmpty()) {
        d.Da_Desenquadramento = R::Sem_Data;
        return;
    }
    const QString data = ddmm + ano;
    if (R::Data_Completa(ddmm) && Criticas::Valida_Data(data)) {
        d.Da_Desenquadramento = data;
        // Both sides are in "ddmmyyyy" form. The notice appears only when the date really moves
        // the end of the period, so leaving the field again with the same date is silent.
        if (d.Da_Periodo_Final + ano != data)
            Exibe(QStringLiteral("000095"), MessageService::vbInformation);
        Define_Periodo_Final(Dia_Mes(ddmm) + u'/' + ano);
        Ultima_Data_Desenquadramento = ddmm;
        Atualiza_Botao_Ok();
        return;
    }
    Exibe(QStringLiteral("000080"), MessageService::vbCritical);
    TDBMDataDesenquadramento->defineValor(Ultima_Data_Desenquadramento);
    Mantem_Foco(TDBMDataDesenquadramento, true);
}

void frmNova::chkInclusaoSimples_Click(bool marcada)
{
    tpNovaDeclaracao &d = Nova();
    if (marcada) {
        // This option and the disqualification option share the same two record fields for the
        // mark and the date. cmdCancelar_MouseDown therefore looks at the form of taxation to know
        // which date field to refill.
        d.In_Desenquadramento = QStringLiteral("1");
        m_tituloDataInclusao->show();
        TDBMDataInclusaoSimples->show();
        lblAnoInclusaoSimples->show();
        if (d.In_Situacao_Declaracao.trimmed() == u"0")
            Ultima_Data_Inclusao_Simples.clear();
        TDBMDataInclusaoSimples->defineValor(QString());
        // The field must be visible before it can take the focus, so this follows the show calls.
        TDBMDataInclusaoSimples->setFocus(Qt::OtherFocusReason);
    } else {
        m_tituloDataInclusao->hide();
        TDBMDataInclusaoSimples->hide();
        lblAnoInclusaoSimples->hide();
        Limpa_Grupo(30);
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataInclusaoSimples_Change()
{
    const QString ddmm = TDBMDataInclusaoSimples->valor();
    if (!R::Data_Completa(ddmm)) {
        Atualiza_Botao_Ok();
        return;
    }
    tpNovaDeclaracao &d = Nova();
    const QString codigo = R::Critica_Data_Inclusao_Simples(d, ddmm);
    if (!codigo.isEmpty()) {
        Exibe(codigo, MessageService::vbCritical);
        TDBMDataInclusaoSimples->defineValor(Ultima_Data_Inclusao_Simples);
        Mantem_Foco(TDBMDataInclusaoSimples, false);
        return;
    }
    const QString ano = Ano();
    d.Da_Desenquadramento = ddmm + ano;
    // The period ends the day before the inclusion.
    const QString vespera = Formularios::Obtem_Dia_Anterior(ddmm.left(2), ddmm.mid(2, 2), ano);
    // An inclusion on "0107" gives an eve of "3006", so the period ends on 30/06. If it already
    // ends there, there is no message and the quarterly answers are not wiped.
    if (d.Da_Periodo_Final + ano != vespera + ano) {
        Exibe(QStringLiteral("000230"), MessageService::vbInformation);
        Define_Periodo_Final(Dia_Mes(vespera) + u'/' + ano);
    }
    Atualiza_Botao_Ok();
}

void frmNova::TDBMDataInclusaoSimples_Saida(QWidget *destino)
{
    if (m_devolvendoFoco || destino == cmdCancelar)
        return;
    tpNovaDeclaracao &d = Nova();
    const QString ano = Ano();
    const QString ddmm = TDBMDataInclusaoSimples->valor();
    const QString evento = TDBMDataEvento->valor();
    if (ddmm.isEmpty() && evento.isEmpty()) {
        Define_Periodo_Final(QStringLiteral("31/12/") + ano);
        Ultima_Data_Inclusao_Simples.clear();
    }
    if (!evento.isEmpty() && ddmm.isEmpty()) {
        Define_Periodo_Final(Dia_Mes(evento) + lblAnoEvento->text());
        Ultima_Data_Inclusao_Simples.clear();
    }
    if (ddmm.isEmpty()) {
        d.Da_Desenquadramento = R::Sem_Data;
        return;
    }
    const QString data = ddmm + ano;
    if (R::Data_Completa(ddmm) && Criticas::Valida_Data(data)) {
        // The change handler normally has the date in the record already, and then nothing is
        // recalculated and the quarterly answers stay. The work is done only when record and field
        // differ.
        if (d.Da_Desenquadramento != data)
            Recalcula_Periodo();
        Ultima_Data_Inclusao_Simples = ddmm;
        Atualiza_Botao_Ok();
        return;
    }
    Exibe(QStringLiteral("000210"), MessageService::vbCritical);
    TDBMDataInclusaoSimples->defineValor(Ultima_Data_Inclusao_Simples);
    Mantem_Foco(TDBMDataInclusaoSimples, true);
}

// ---- taxation, assessment and qualification ----

void frmNova::cboFormaTributacao_Change()
{
    tpNovaDeclaracao &d = Nova();
    const QString forma = cboFormaTributacao->valor().isEmpty() ? QStringLiteral("0") : cboFormaTributacao->valor();
    // Stored first, because Configura_Forma_Tributacao reads the form from the record and not from
    // the list.
    R::Define_Forma_Tributacao(d, forma);
    if (forma != u"0")
        cboQualificacao->setFixedWidth(forma == u"8" || forma == u"9" ? Largura_Qualificacao_Trimestral
                                                                      : Largura_Qualificacao);
    else
        PicSitEsp[1]->hide();
    // Runs for code "0" too, so removing the choice closes the panels and questions that the
    // earlier form had opened.
    Configura_Forma_Tributacao();
    Atualiza_Botao_Ok();
}

void frmNova::Configura_Forma_Tributacao()
{
    // Clears what depends on the form of taxation. The groups of the special situation, of the
    // form itself and of the start date are left out, as those answers come before this one.
    for (int grupo : {4, 5, 7, 9, 10, 12, 30, 31})
        Limpa_Grupo(grupo);
    for (int i = 1; i <= 9; ++i) {
        // The questions are unticked as well as closed, so that no answer given under another form
        // stays in the record behind a disabled box.
        chkFichas[i]->setChecked(false);
        chkFichas[i]->setEnabled(false);
    }
    for (int i = 1; i <= 11; ++i) {
        chkInformacoesEconomicas[i]->setChecked(false);
        chkInformacoesEconomicas[i]->setEnabled(false);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{lblPJSujeitaAliquota15_3, optPJSujeitaAliquota15[1],
                                                       optPJSujeitaAliquota15[2], lbInformacoesEconomicas, chkIPI,
                                                       chkParticipacaoColigadas, chkAtividadeRural,
                                                       chkRendimentosNResidentes, chkPagamentosNResidentes})
        w->setEnabled(false);
    for (QWidget *w : {picchkInformacoesEconomicas4, picchkInformacoesEconomicas5, picchkInformacoesEconomicas8})
        w->hide();
    lblTituloCampo[1]->setText(QStringLiteral("Apuração do IRPJ e da CSLL"));

    tpNovaDeclaracao &d = Nova();
    // Each panel has three possible instructions: unset leaves it as it is, false hides it, true
    // shows it. Testing the optional before its value is what keeps the first two apart.
    const R::Paineis p = R::Paineis_Forma(d.In_Forma_Tributacao);
    if (p.qualificacao) {
        // A list is bound before its panel appears, and only if it will appear, so the user does
        // not see the choices of the previous form.
        if (*p.qualificacao)
            Vincula_Qualificacoes();
        picQualificacao->setVisible(*p.qualificacao);
    }
    if (p.apuracao) {
        if (*p.apuracao)
            Vincula_Formas_Apuracao();
        picApuracao->setVisible(*p.apuracao);
    }
    if (p.tituloCSLL)
        lblTituloCampo[1]->setText(QStringLiteral("Apuração da CSLL"));
    if (p.arbitramento)
        fraArbitramento->setVisible(*p.arbitramento);
    if (p.trimestres) {
        if (*p.trimestres)
            Vincula_Apuracao_Trimestral();
        Frame2->setVisible(*p.trimestres);
    }
    if (p.inclusaoSimples)
        fraInclusaoSimples->setVisible(*p.inclusaoSimples);
    if (p.aliquota15)
        FraPJSujeitaAliquota15->setVisible(*p.aliquota15);
    if (p.desenquadramento)
        PicSitEsp[1]->setVisible(*p.desenquadramento);
    if (p.habilitaAliquota15) {
        // The answer is reset as the question opens, so the user has to give one for this form.
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("0");
        for (QWidget *w : std::initializer_list<QWidget *>{lblPJSujeitaAliquota15_3, optPJSujeitaAliquota15[1],
                                                           optPJSujeitaAliquota15[2]})
            w->setEnabled(true);
    }
    // Repeats the rule of Recalcula_Periodo, because the clearing of group 9 above runs after the
    // period was calculated and would leave form 3 without its quarters.
    if (d.In_Forma_Tributacao.trimmed() == u"3")
        for (int q = 1; q <= 4; ++q)
            d.In_Trimestres_Arbitramento[q] = d.In_Trimestres_Periodo[q];
}

void frmNova::cboApuracao_Change()
{
    tpNovaDeclaracao &d = Nova();
    const QString codigo = cboApuracao->valor().isEmpty() ? QStringLiteral("0") : cboApuracao->valor();
    d.In_Forma_Apuracao = codigo;
    if (Forma_Imune_Isenta(d.In_Forma_Tributacao)) {
        // For the immune and exempt forms only codes 1 and 2 lead to the question on the 15% rate.
        // Another code hides it and clears its answer, so no hidden answer remains.
        if (codigo != u"1" && codigo != u"2") {
            Limpa_Grupo(31);
            FraPJSujeitaAliquota15->hide();
        } else {
            FraPJSujeitaAliquota15->show();
            for (QWidget *w : std::initializer_list<QWidget *>{lblPJSujeitaAliquota15_3, optPJSujeitaAliquota15[1],
                                                               optPJSujeitaAliquota15[2]})
                w->setEnabled(true);
        }
    }
    Atualiza_Botao_Ok();
}

void frmNova::cboApuraIR_CSLL_Change(int trimestre)
{
    tpNovaDeclaracao &d = Nova();
    // The record takes the quarter's choice before the masks are calculated again, so the
    // calculation works with the new answer.
    R::Define_Apuracao_Trimestre(d, trimestre, cboApuraIR_CSLL[trimestre]->valor());
    Geral::Calcula_Mascaras_Periodo(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    Atualiza_Botao_Ok();
}

void frmNova::chkTrimArbitramento_Click(int trimestre, bool marcada)
{
    tpNovaDeclaracao &d = Nova();
    if (!R::Marca_Trimestre_Arbitrado(d, trimestre, marcada)) {
        Exibe(QStringLiteral("000140"), MessageService::vbCritical);
        // A refused tick is taken back, which calls this method again with false for the same
        // quarter. That nested call finishes first, and the outer one then recalculates and judges
        // the button once more.
        chkTrimArbitramento[trimestre]->setChecked(false);
    }
    Geral::Calcula_Mascaras_Periodo(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    Atualiza_Botao_Ok();
}

void frmNova::optPJSujeitaAliquota15_Click(int indice)
{
    Nova().In_PJ_Sujeita_Aliquota_CSLL_15 = QString::number(indice);
    Atualiza_Botao_Ok();
}

void frmNova::chkRefis_Click(bool marcada)
{
    Nova().In_Refis = marcada ? QStringLiteral("1") : QStringLiteral("0");
    // The choice changes the source of the qualifications and the options they open, so what was
    // chosen under the old setting is dropped. The record takes the new setting first, because
    // those sources read it from there.
    Limpa_Grupo(11);
    Configura_Forma_Tributacao();
    Vincula_Formas_Tributacao();
}

void frmNova::cboQualificacao_Change()
{
    tpNovaDeclaracao &d = Nova();
    cboQualificacao->setToolTip(cboQualificacao->currentText());
    // Everything is unticked and closed before the new qualification is looked at, so an option
    // that it does not open cannot keep an answer from the previous one.
    Limpa_Grupo(4);
    for (QWidget *w : std::initializer_list<QWidget *>{chkAtividadeRural, chkIsencaoReducao, chkParticipacaoColigadas,
                                                       chkPjComExportadora, chkEFetuouVendasExportadora,
                                                       chkRendimentosNResidentes, chkPagamentosNResidentes,
                                                       lbInformacoesEconomicas})
        w->setEnabled(false);
    for (int i = 1; i <= 9; ++i)
        chkFichas[i]->setEnabled(false);
    for (int i = 1; i <= 11; ++i)
        chkInformacoesEconomicas[i]->setEnabled(false);
    for (QWidget *w : {picchkInformacoesEconomicas4, picchkInformacoesEconomicas5, picchkInformacoesEconomicas8})
        w->hide();
    Limpa_Grupo(7);
    chkIPI->setEnabled(false);

    const QString codigo = cboQualificacao->valor().trimmed();
    // No choice can arrive as an empty text, as "0" or as "00". All three leave the questionnaire
    // closed and end here.
    if (codigo.isEmpty() || codigo == u"0" || codigo == u"00") {
        R::Define_Qualificacao(d, codigo);
        Limpa_Grupo(4);
        Limpa_Grupo(7);
        chkAtividadeRural->setEnabled(false);
        Atualiza_Botao_Ok();
        return;
    }
    Limpa_Grupo(4);
    R::Define_Qualificacao(d, codigo);
    // What opens depends on three things together: the form of taxation, the qualification and the
    // Refis option. The controls then simply follow the result, one flag each.
    const R::Opcoes o = R::Opcoes_Habilitadas(d.In_Forma_Tributacao, codigo, d.In_Refis.trimmed() == u"1");
    for (int i = 1; i <= 9; ++i)
        chkFichas[i]->setEnabled(o.fichas[i]);
    for (int i = 1; i <= 11; ++i)
        chkInformacoesEconomicas[i]->setEnabled(o.economicas[i]);
    chkAtividadeRural->setEnabled(o.atividadeRural);
    chkIsencaoReducao->setEnabled(o.isencaoReducao);
    chkIPI->setEnabled(o.ipi);
    chkParticipacaoColigadas->setEnabled(o.participacaoColigadas);
    chkPjComExportadora->setEnabled(o.comExportadora);
    chkEFetuouVendasExportadora->setEnabled(o.vendasExportadora);
    chkRendimentosNResidentes->setEnabled(o.rendimentosNResidentes);
    chkPagamentosNResidentes->setEnabled(o.pagamentosNResidentes);
    lbInformacoesEconomicas->setEnabled(o.tituloEconomicas);
    // The panels are independent of the enabled state of their options and have their own flags,
    // so both sets must be applied.
    picchkInformacoesEconomicas4->setVisible(o.painel4);
    picchkInformacoesEconomicas5->setVisible(o.painel5);
    picchkInformacoesEconomicas8->setVisible(o.painel8);
    Atualiza_Botao_Ok();
}

// ---- the questionnaire ----

void frmNova::chkFichas_Click(int indice, bool marcada)
{
    Nova().In_Fichas_Opcionais[indice] = marcada ? u'1' : u'0';
    // Option 8 depends on option 1 for as long as option 1 is open. Unticking 1 also unticks 8,
    // whose own handler writes '0' to the record before it is disabled; ticking 1 opens 8 again
    // without ticking it.
    if (chkFichas[1]->isEnabled()) {
        if (!chkFichas[1]->isChecked()) {
            chkFichas[8]->setChecked(false);
            chkFichas[8]->setEnabled(false);
        } else {
            chkFichas[8]->setEnabled(true);
        }
    }
    // Only a notice, shown when option 7 is turned on: the tick stays and the form of taxation is
    // named twice in the text.
    if (indice == 7 && marcada) {
        const QString forma = Nome_Forma_Tributacao();
        Exibe(QStringLiteral("000110"), MessageService::vbInformation, {forma, forma});
    }
    Atualiza_Botao_Ok();
}

// ---- buttons ----

void frmNova::cmdOK_Click()
{
    // The CNPJ is passed from the field itself, as the record holds only what was accepted on
    // leaving it.
    R::Prepara_Gravacao(Nova(), mskCNPJ->valor());
    // When a validation routine has been set, it receives the form and closing is left to it. Only
    // without one does the form accept directly.
    if (Valida_Nova_Declaracao)
        Valida_Nova_Declaracao(*this);
    else
        accept();
}

// Whatever refused text the fields hold gives way to what the record holds,
// before Cancelar's click closes the dialog.
void frmNova::cmdCancelar_MouseDown()
{
    const tpNovaDeclaracao &d = Nova();
    // Turns a stored date into field text: the marker for no date becomes empty, and "ddmmyyyy"
    // keeps its first four characters, so a stored 30 June comes back as "3006".
    const auto ddmm = [](const QString &data) { return data == R::Sem_Data ? QString() : data.left(4); };
    mskCNPJ->defineValor(d.Nu_CNPJ.trimmed());
    TDBMDataEvento->defineValor(ddmm(d.Da_Evento));
    CampoMascara *desenquadramento =
        Forma_Imune_Isenta(d.In_Forma_Tributacao) ? TDBMDataDesenquadramento : TDBMDataInclusaoSimples;
    desenquadramento->defineValor(ddmm(d.Da_Desenquadramento));
    // The start date is emptied and not restored from the record, unlike the fields above.
    TDBMPerInicial->defineValor(QString());
}

// ---- keys and mouse ----

bool frmNova::eventFilter(QObject *objeto, QEvent *evento)
{
    // The filter is installed on the whole application, so it also sees objects that are not
    // widgets. They are let go before the cast, which would be invalid for them.
    if (!objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    auto *w = static_cast<QWidget *>(objeto);

    // The panels over the two-line captions follow the size of their option.
    if (evento->type() == QEvent::Resize) {
        const std::pair<QCheckBox *, QWidget *> paineis[] = {{chkInformacoesEconomicas[4], picchkInformacoesEconomicas4},
                                                             {chkInformacoesEconomicas[5], picchkInformacoesEconomicas5},
                                                             {chkInformacoesEconomicas[8], picchkInformacoesEconomicas8}};
        for (const auto &[caixa, painel] : paineis)
            if (w == caixa) {
                // The panel begins after the tick square and its gap: with a 13-pixel square and a
                // gap of 6 it starts at 19 and is 19 narrower than the option. The square stays
                // uncovered and takes its own clicks.
                const int recuo = caixa->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, caixa)
                    + caixa->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, caixa);
                painel->setGeometry(recuo, 0, caixa->width() - recuo, caixa->height());
            }
        return false;
    }
    // Message boxes and other windows pass through the same filter, and their keys and clicks must
    // not be treated as this form's.
    if (w->window() != this)
        return false;

    switch (evento->type()) {
    case QEvent::KeyPress:
        return Tecla_Pressionada(w, static_cast<QKeyEvent *>(evento));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (m_descartaClique) {
            // The flag is lowered as it is used, so exactly one press is dropped and the next one
            // works normally.
            m_descartaClique = false;
            return true;
        }
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
            return false;
        // The press comes before the click that closes the form. Returning false lets the button
        // receive the press, so the click still follows.
        if (w == cmdCancelar && evento->type() == QEvent::MouseButtonPress && cmdCancelar->isEnabled()) {
            Protegido([this] { cmdCancelar_MouseDown(); });
            return false;
        }
        const std::pair<QLabel *, QCheckBox *> rotulos[] = {{lblchkInformacoesEconomicas4, chkInformacoesEconomicas[4]},
                                                            {lblchkInformacoesEconomicas5, chkInformacoesEconomicas[5]},
                                                            {lblchkInformacoesEconomicas8, chkInformacoesEconomicas[8]}};
        for (const auto &[rotulo, caixa] : rotulos)
            if (w == rotulo) {
                // The label covers the option's own text, so the toggle and the focus are done by
                // hand. On a closed option the click is swallowed without effect.
                if (caixa->isEnabled()) {
                    Protegido([caixa] { caixa->setChecked(!caixa->isChecked()); });
                    caixa->setFocus(Qt::MouseFocusReason);
                }
                return true;
            }
        return false;
    }
    default:
        return false;
    }
}

bool frmNova::Tecla_Pressionada(QWidget *w, QKeyEvent *evento)
{
    const int tecla = evento->key();
    const Qt::KeyboardModifiers modificadores = evento->modifiers();
    // Shift+Insert, the older paste shortcut, is swallowed for every control of the form.
    if (tecla == Qt::Key_Insert && modificadores.testFlag(Qt::ShiftModifier))
        return true;
    // F2 to F12 do nothing here, except Alt+F4, which must still close the window. F1 is outside
    // the range and goes on.
    if (tecla >= Qt::Key_F2 && tecla <= Qt::Key_F12
        && !(tecla == Qt::Key_F4 && modificadores.testFlag(Qt::AltModifier)))
        return true;

    const int caractere = KeyCodes::keyAscii(tecla, modificadores, evento->text());
    if (caractere == KeyCodes::VK_Escape) {
        if (cmdCancelar->isEnabled()) {
            // The focus moves to Cancelar before the click, so a field with an invalid value sees
            // that destination on its exit and gives no message. Escape is consumed even when the
            // button is disabled, which keeps the dialog's own handling of it from running.
            cmdCancelar->setFocus(Qt::OtherFocusReason);
            cmdCancelar->click();
        }
        return true;
    }

    // Enter presses the button the focus is on: none is auto-default, so Qt
    // leaves the key to the form.
    if (qobject_cast<QPushButton *>(w))
        return Formularios::Enter_No_Dialogo(w, evento);

    const bool enter = caractere == KeyCodes::VK_Return;
    // Makes Enter work like Tab and reports the key as handled, so the control does not act on it
    // as well. The Ok button is judged before the focus moves, since moving onto it requires it to
    // be enabled.
    const auto avanca = [this] {
        Protegido([this] { Atualiza_Botao_Ok(); });
        focusNextChild();
        return true;
    };
    // Lists and the two year buttons keep their other keys, so the arrows still change the choice
    // inside them, unlike in the check boxes further down.
    if (qobject_cast<ListaCodigos *>(w) || w == optSituacaoDeclaracao[0] || w == optSituacaoDeclaracao[1])
        return enter ? avanca() : false;

    // A masked field takes no control character but Backspace, Select All and Cut.
    for (CampoMascara *campo : {mskCNPJ, TDBMPerInicial, TDBMDataEvento, TDBMDataDesenquadramento, TDBMDataInclusaoSimples})
        if (w == campo)
            return caractere > 0 && caractere < 32 && caractere != KeyCodes::VK_Back
                   && !FieldEntry::selecionaTudo(w, evento) && !FieldEntry::recorta(w, evento);

    if (qobject_cast<QCheckBox *>(w)) {
        if (enter)
            return avanca();
        // The arrows move between the options: down and right on, up and left back.
        if (modificadores == Qt::NoModifier || modificadores == Qt::KeypadModifier) {
            if (tecla == Qt::Key_Down || tecla == Qt::Key_Right) {
                focusNextChild();
                return true;
            }
            if (tecla == Qt::Key_Up || tecla == Qt::Key_Left) {
                focusPreviousChild();
                return true;
            }
        }
    }
    // A key that reaches this point goes on to its control unchanged.
    return false;
}
