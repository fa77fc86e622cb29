#include "frmConfirmaGerar.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Lista_Escolha.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/BusyCursor.h"
#include "platform/HelpViewer.h"
#include "platform/HeldKeys.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/frmVerifica.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString Legenda_Verificacao = QStringLiteral("Verificando pendências da declaração");
const QString Texto_Escolha_Unidade =
    QStringLiteral("Selecione a pasta desejada para gravação da declaração.");

QPushButton *Botao(QWidget *pai, const QString &legenda, const QString &nome)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLabel *Rotulo(QWidget *pai, const QString &nome, const QString &texto = {})
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}

const QString frmConfirmaGerar::Texto_Sem_Pendencias = Texto_Escolha_Unidade;
const QString frmConfirmaGerar::Texto_Erros =
    QStringLiteral("A declaração examinada apresenta erros que impedem a sua gravação para entrega à QTA.");
const QString frmConfirmaGerar::Texto_Avisos =
    QStringLiteral("A declaração examinada apresenta pendências que não impedem sua entrega à QTA. Verificar se tais "
                   "pendências se aplicam à situação específica do declarante.")
    + u' ' + Texto_Escolha_Unidade;
const QString frmConfirmaGerar::Texto_Falha =
    QStringLiteral("A verificação da declaração não pôde ser concluída: a declaração não pode ser gravada.");

frmConfirmaGerar::frmConfirmaGerar(const QList<int> &chaves, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      chaves(chaves)
{
    setObjectName(QStringLiteral("frmConfirmaGerar"));
    setWindowTitle(QStringLiteral("Gravar Declaração para Entrega à QTA"));
    HelpViewer::defineContexto(this, Contexto_Ajuda);

    auto *identificacao = new QGridLayout;
    const QString titulos[] = {QStringLiteral("Nome Empresarial"), QStringLiteral("CNPJ"),
                               QStringLiteral("Ano-calendário"), QStringLiteral("Tipo")};
    QLabel **valores[] = {&lblNome, &lblCGC, &lblAnoCalendario, &lblTipo};
    const char *nomes[] = {"lblNome", "lblCGC", "lblAnoCalendario", "lblTipo"};
    for (int i = 0; i < 4; ++i) {
        lblTituloCampo[std::size_t(i)] = Rotulo(this, QStringLiteral("lblTituloCampo_%1").arg(i + 1), titulos[i]);
        *valores[i] = Rotulo(this, QString::fromLatin1(nomes[i]));
        QFont negrito = (*valores[i])->font();
        negrito.setBold(true);
        (*valores[i])->setFont(negrito);
        identificacao->addWidget(lblTituloCampo[std::size_t(i)], i, 0);
        identificacao->addWidget(*valores[i], i, 1);
    }
    identificacao->setColumnStretch(1, 1);

    FraPendencias = new QGroupBox(Legenda_Verificacao, this);
    FraPendencias->setObjectName(QStringLiteral("FraPendencias"));
    ProEscala = new QProgressBar(FraPendencias);
    ProEscala->setObjectName(QStringLiteral("ProEscala"));
    ProEscala->setRange(0, 100);
    ProEscala->setValue(0);
    (new QVBoxLayout(FraPendencias))->addWidget(ProEscala);

    Label1 = Rotulo(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lblmensagem = Rotulo(this, QStringLiteral("lblmensagem"));
    lblmensagem->setWordWrap(true);

    fraDrive = new QGroupBox(QStringLiteral(" Unidade "), this);
    fraDrive->setObjectName(QStringLiteral("fraDrive"));
    // A unit is a path, the program folder's as long as the user made it: the closed box keeps its width and
    // shows the chosen path whole in its tooltip, the open list every path whole.
    cboUnidade = new Lista_Escolha(fraDrive);
    cboUnidade->setObjectName(QStringLiteral("cboUnidade"));
    (new QVBoxLayout(fraDrive))->addWidget(cboUnidade);

    panBotoes = new QWidget(this);
    panBotoes->setObjectName(QStringLiteral("panBotoes_1"));
    cmdGravar = Botao(panBotoes, QStringLiteral("&Gravar"), QStringLiteral("cmdGravar"));
    cmdExibirpendencias = Botao(panBotoes, QStringLiteral("&Pendências"), QStringLiteral("cmdExibirpendencias"));
    cmdCancelar = Botao(panBotoes, QStringLiteral("&Cancelar"), QStringLiteral("cmdCancelar"));
    cmdEncerrar = Botao(panBotoes, QStringLiteral("&Encerrar"), QStringLiteral("cmdEncerrar"));
    auto *botoes = new QHBoxLayout(panBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addStretch();
    for (QPushButton *b : {cmdGravar, cmdExibirpendencias, cmdCancelar, cmdEncerrar})
        botoes->addWidget(b);
    botoes->addStretch();
    connect(cmdGravar, &QPushButton::clicked, this, &frmConfirmaGerar::cmdGravar_Click);
    connect(cmdExibirpendencias, &QPushButton::clicked, this, &frmConfirmaGerar::cmdExibirpendencias_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConfirmaGerar::cmdCancelar_Click);
    connect(cmdEncerrar, &QPushButton::clicked, this, &frmConfirmaGerar::cmdEncerrar_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(identificacao);
    layout->addWidget(FraPendencias);
    layout->addWidget(Label1);
    layout->addWidget(lblmensagem);
    layout->addWidget(fraDrive);
    layout->addWidget(panBotoes);
    setMinimumWidth(520);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmConfirmaGerar::Timer1_Timer);

    Form_Load();
}

void frmConfirmaGerar::Form_Load()
{
    FraPendencias->show();
    Mostra_Controles(false);
    // With a single declaration "&Cancelar" already ends: no "&Encerrar".
    if (chaves.size() < 2) {
        cmdEncerrar->hide();
        cmdEncerrar->setEnabled(false);
    }
    indice = 0;
    Mostra_Identificacao(Chave_Corrente());
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmConfirmaGerar::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (iniciado)
        return;
    iniciado = true;
    // The work starts once the dialog is painted.
    verificacao.emplace(this, cmdCancelar);
    Timer1->start();
}

void frmConfirmaGerar::Timer1_Timer()
{
    Timer1->stop();
    Carrega_Unidades();
    indice = 0;
    Verifica_Declaracao();
}

// The run and the writing cannot be interrupted, and a skipped declaration is
// the user's choice of "&Cancelar": Escape does nothing here.
void frmConfirmaGerar::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    // The dialog names no default: Enter presses the button the focus is on.
    if (Formularios::Enter_No_Dialogo(focusWidget(), evento))
        return;
    QDialog::keyPressEvent(evento);
}

// Closed by the window manager: as "&Encerrar" while the buttons are offered,
// never in the middle of a verification or a writing.
void frmConfirmaGerar::closeEvent(QCloseEvent *evento)
{
    if (!panBotoes->isVisible()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void frmConfirmaGerar::Mostra_Controles(bool visiveis)
{
    fraDrive->setVisible(visiveis);
    panBotoes->setVisible(visiveis);
    lblmensagem->setVisible(visiveis);
}

void frmConfirmaGerar::Mostra_Identificacao(int chave)
{
    try {
        Formularios::Preenche_Identificacao_Declaracao(this, F_GravarDeclaracao::Le_Declaracao(chave));
    } catch (const RuntimeError::Raised &) {
        // A declaration no longer stored is told when its turn comes.
    }
}

int frmConfirmaGerar::Obtem_Unidade_Disquete(const QList<F_GravarDeclaracao::Unidade_Entrega> &unidades) const
{
    return F_GravarDeclaracao::Unidade_Padrao(unidades);
}

void frmConfirmaGerar::Carrega_Unidades()
{
    cboUnidade->clear();
    const QList<F_GravarDeclaracao::Unidade_Entrega> unidades = F_GravarDeclaracao::Lista_Unidades();
    for (const F_GravarDeclaracao::Unidade_Entrega &u : unidades)
        cboUnidade->addItem(u.Texto(), u.caminho);
    cboUnidade->setCurrentIndex(Obtem_Unidade_Disquete(unidades));
    cmdGravar->setEnabled(false);
}

// The declaration of the key made the open one, with its sheets, its
// identification shown.
frmConfirmaGerar::Carga frmConfirmaGerar::Carrega_Declaracao(int chave)
{
    try {
        Formularios::Preenche_Identificacao_Declaracao(this, F_GravarDeclaracao::Le_Declaracao(chave));
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        return Carga::Carregada;
    } catch (const RuntimeError::Raised &falha) {
        if (falha.error.number == RuntimeError::NoCurrentRecord)
            return Carga::Inexistente;
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        return Carga::Falhou;
    }
}

void frmConfirmaGerar::Verifica_Declaracao()
{
    FraPendencias->show();
    std::optional<BusyCursor> ocupado(std::in_place);
    // What is typed while the declaration is verified never answers what the
    // dialog then offers, but its Cancelar.
    if (!verificacao)
        verificacao.emplace(this, cmdCancelar);
    Mostra_Controles(false);
    const int chave = Chave_Corrente();
    const Carga carga = Carrega_Declaracao(chave);
    int resultado = F_VerificarPendencia::Falha_Verificacao;
    if (carga == Carga::Carregada) {
        cmdCancelar->setEnabled(true);
        Cede_Vez();
        // The run deletes the declaration's earlier issues itself, in its own transaction.
        VarPublica::Qtd_Erros = 0;
        VarPublica::Qtd_Avisos = 0;
        resultado = F_VerificarPendencia::Verifica_Pendencias(*this);
    }
    // The work over: the job ends with it.
    verificacao.reset();
    ocupado.reset();
    // Deleted since the list was shown: said once, and the next one follows.
    if (carga == Carga::Inexistente || resultado == F_VerificarPendencia::Declaracao_Inexistente) {
        F_GravarDeclaracao::Informa_Declaracao_Inexistente();
        Proxima_Declaracao();
        return;
    }
    Apresenta_Resultado(resultado);
    Mostra_Controles(true);
    Mostra_Identificacao(chave);
    Ajusta_Altura();
}

// The message of the outcome takes one to four lines: the dialog grows to
// show it whole rather than squeezing the identification above it.
void frmConfirmaGerar::Ajusta_Altura()
{
    layout()->activate();
    const int altura = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    if (altura > height())
        ModalDialog::resizeFixed(this, [this, altura] { resize(width(), altura); });
}

// "&Gravar", "&Pendências", the unit frame and the text by the run's counts.
// A run that failed has reported why; nothing of it was kept, so neither
// writing nor the list of issues is offered.
void frmConfirmaGerar::Apresenta_Resultado(int resultado)
{
    const bool falhou = resultado == F_VerificarPendencia::Falha_Verificacao;
    const bool erros = falhou || VarPublica::Qtd_Erros > 0;
    const bool avisos = !erros && VarPublica::Qtd_Avisos > 0;
    cmdGravar->setEnabled(!erros);
    cmdExibirpendencias->setEnabled(!falhou && (erros || avisos));
    fraDrive->setEnabled(!erros);
    lblmensagem->setText(falhou ? Texto_Falha : erros ? Texto_Erros : avisos ? Texto_Avisos : Texto_Sem_Pendencias);
}

void frmConfirmaGerar::cmdGravar_Click()
{
    panBotoes->setEnabled(false);
    panBotoes->hide();
    {
        // Nor what is typed while it is written.
        HeldKeys::Job trabalho(this);
        Cede_Vez();
        F_GravarDeclaracao::Gravacao_Cancelada = false;
        F_GravarDeclaracao::GravarDisqueteQTA(Chave_Corrente(), *this);
    }
    panBotoes->show();
    panBotoes->setEnabled(true);
    // The place could not be used: the same declaration waits for another one.
    if (F_GravarDeclaracao::Gravacao_Cancelada) {
        F_GravarDeclaracao::Gravacao_Cancelada = false;
        FraPendencias->setTitle(Legenda_Verificacao);
        return;
    }
    Proxima_Declaracao();
}

void frmConfirmaGerar::cmdExibirpendencias_Click()
{
    frmVerifica lista(this);
    ModalDialog::exec(&lista);
}

void frmConfirmaGerar::cmdCancelar_Click()
{
    Proxima_Declaracao();
}

void frmConfirmaGerar::cmdEncerrar_Click()
{
    accept();
}

void frmConfirmaGerar::Proxima_Declaracao()
{
    ++indice;
    Label1->clear();
    if (indice < chaves.size()) {
        Verifica_Declaracao();
        return;
    }
    accept();
}

QString frmConfirmaGerar::Nome() const
{
    return Progresso::Dialogo_Entrega;
}

void frmConfirmaGerar::Define_Progresso(int valor)
{
    ProEscala->setValue(valor);
}

void frmConfirmaGerar::Define_Legenda(const QString &quadro, const QString &texto)
{
    if (quadro == FraPendencias->objectName())
        FraPendencias->setTitle(texto);
}

void frmConfirmaGerar::Cede_Vez()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString frmConfirmaGerar::Unidade() const
{
    return cboUnidade->currentData().toString();
}

void frmConfirmaGerar::Legenda(const QString &texto)
{
    FraPendencias->setTitle(texto);
}

// The writer tells its progress after every sheet: the dialog repaints then.
void frmConfirmaGerar::Barra(double valor)
{
    ProEscala->setValue(qRound(valor));
    Cede_Vez();
}

void frmConfirmaGerar::Local(const QString &texto)
{
    Label1->setText(texto);
    Ajusta_Altura();
}
