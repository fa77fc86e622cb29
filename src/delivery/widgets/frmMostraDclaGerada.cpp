/*
 * Shows the stored declarations in a grid and runs one action over the chosen rows: transmission
 * when VarPublica::Modo_Recibo is "Vetrix", otherwise printing the receipt. Loading fills linhas
 * and the grid in the same order, so one row number serves both. cmdOk_Click locks the buttons,
 * walks the selected rows and hands each valid one to Transmite or Imprime_Recibo. During a
 * transmission this dialog is passed along as the Chamador_Transmissao, whose functions give the
 * state of the two check boxes, open frmVetrix and enable or disable the window.
 */
#include "frmMostraDclaGerada.h"

#include "declaration/Lista_Declaracoes.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"
#include "shell/frmVetrix.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

using namespace MessageService;

namespace {

const QString Transmitida = QStringLiteral("Transmitida");

// A row as the declaration list shows it: the six columns of a declaration,
// the year as the header gives it, and whether it was sent.
QSqlRecord Registro(const F_GravarDeclaracao::Declaracao_Gravada &d)
{
    QSqlRecord r;
    // The year travels under the field name In_Situacao_Declaracao. The last name must equal the
    // constant Transmitida, which Transmite uses to update that cell.
    const std::pair<const char *, QString> campos[] = {
        {"Nu_CNPJ", d.Nu_CNPJ}, {"No_Nome_Empresarial", d.No_Nome_Empresarial},
        {"In_Retificadora", d.In_Retificadora}, {"In_Situacao_Declaracao", d.Ano_Calendario},
        {"In_Evento", d.In_Evento}, {"Da_Evento", d.Da_Evento}, {"Transmitida", d.Transmitida}};
    for (const auto &[nome, valor] : campos) {
        QSqlField campo(QString::fromLatin1(nome), QMetaType(QMetaType::QString));
        campo.setValue(valor);
        r.append(campo);
    }
    return r;
}

}

frmMostraDclaGerada::frmMostraDclaGerada(QWidget *parent)
    : Dialogo_Lista_Declaracoes(QStringLiteral("frmMostraDclaGerada"), QStringLiteral("Declarações Gravadas para QTA"),
                                QString(), QStringLiteral("Grid"), 0, parent),
      Grid(grade),
      LblInformativo(Label1)
{
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    // These connections belong to the selection model the grid has at this moment.
    // QTableView::setModel installs a new one, so replacing the model later would silently drop
    // them.
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMostraDclaGerada::Selecao_Alterada);
    // The current row can move without the selection changing (Ctrl+arrow), and cmdOk_Click falls
    // back on the current row, so this signal must refresh cmdOk too.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmMostraDclaGerada::Ok_Pela_Selecao);
    // Habilita_Botoes keeps cmdOk disabled while a batch runs, so testing it here stops a double
    // click from starting a second batch inside the first.
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });
    // The right button opens nothing here.
    Grid->setContextMenuPolicy(Qt::NoContextMenu);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmMostraDclaGerada::cmdTodas_Click);
    caixaTransmitirDigital = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital"), this);
    caixaTransmitirDigital->setObjectName(QStringLiteral("chkTransmitirDigital"));
    caixaMesmoCertificado = new QCheckBox(QStringLiteral("Transmitir Utilizando Mesmo Certificado"), this);
    caixaMesmoCertificado->setObjectName(QStringLiteral("chkMesmoCertificado"));
    for (QCheckBox *c : {caixaTransmitirDigital, caixaMesmoCertificado}) {
        c->hide();
        c->setEnabled(false);
        Abaixo_Da_Grade(c);
    }
    // clicked comes from the user's action, not from setChecked, so the reset further down does
    // not run this slot.
    connect(caixaTransmitirDigital, &QCheckBox::clicked, this, &frmMostraDclaGerada::chkTransmitirDigital_Click);

    // Must come after the button and both boxes exist: loading uses cmdTodas, and a selection
    // change during it reaches Mostra_Mesmo_Certificado, which uses the boxes.
    Carrega_Declaracoes_Gravadas();

    const bool transmissao = Modo_Transmissao();
    if (transmissao || VarPublica::Modo_Recibo == u"Recibo") {
        setWindowTitle(transmissao
                           ? QStringLiteral("Transmitir via Internet - Declarações gravadas para entrega à QTA")
                           : QStringLiteral("Imprimir Recibo - Declarações gravadas para entrega à QTA"));
        LblInformativo->setText(transmissao ? QStringLiteral("Selecionar as declarações a serem transmitidas.")
                                            : QStringLiteral("Selecionar as declarações para impressão do recibo."));
        HelpViewer::defineContexto(this, transmissao ? 6007 : 6010);
    }
    caixaTransmitirDigital->setVisible(transmissao);
    caixaTransmitirDigital->setEnabled(transmissao);
    caixaTransmitirDigital->setChecked(false);
    // The size has to be final before centring, since showing the first box changes the layout.
    adjustSize();
    Geral::Centraliza_Janela(this);
}

bool frmMostraDclaGerada::Modo_Transmissao() const
{
    return VarPublica::Modo_Recibo == u"Vetrix";
}

void frmMostraDclaGerada::Carrega_Declaracoes_Gravadas()
{
    cmdOk->setEnabled(false);
    cmdTodas->setEnabled(false);
    linhas.clear();
    ordemSelecao.clear();
    // Cleared before loading so that a true left by an earlier load cannot reach showEvent.
    F_GravarDeclaracao::Existem_Declaracoes = false;
    try {
        // If this throws, linhas keeps the empty list set above, and the steps below then show an
        // empty grid with cmdTodas disabled.
        linhas = F_GravarDeclaracao::Carrega_Declaracoes_Gravadas(F_GravarDeclaracao::Caminho_Declaracoes_Gravadas());
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    QList<QSqlRecord> registros;
    for (const F_GravarDeclaracao::Declaracao_Gravada &d : linhas)
        registros << Registro(d);
    lista->Mostra_Registros(registros, {{Transmitida, Transmitida}});
    cmdTodas->setEnabled(!linhas.isEmpty());
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
}

// Without a file to offer the dialog says so once it is shown, and closes.
void frmMostraDclaGerada::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    Grid->setFocus();
    if (ativado)
        return;
    // A dialog hidden and shown again gets another showEvent; the flag limits the check for files
    // to the first.
    ativado = true;
    // The zero timer waits for the event loop, so reject() does not run inside showEvent. With
    // this as its context, it is dropped if the dialog is destroyed first.
    if (!F_GravarDeclaracao::Existem_Declaracoes)
        QTimer::singleShot(0, this, [this] {
            Geral::Exibe_Mensagem(QStringLiteral("001205"), vbCritical);
            reject();
        });
}

void frmMostraDclaGerada::Selecao_Alterada()
{
    Ok_Pela_Selecao();
    Mostra_Mesmo_Certificado();
}

// The second certificate box is for a batch signed with one certificate:
// more than one row, the first box ticked.
void frmMostraDclaGerada::Mostra_Mesmo_Certificado()
{
    const bool oferece =
        caixaTransmitirDigital->isChecked() && Grid->selectionModel()->selectedRows().size() > 1;
    caixaMesmoCertificado->setVisible(oferece);
    caixaMesmoCertificado->setEnabled(oferece);
    // Going from two rows to one clears the tick, and selecting a second row again offers the box
    // unticked.
    if (!oferece)
        caixaMesmoCertificado->setChecked(false);
}

void frmMostraDclaGerada::chkTransmitirDigital_Click()
{
    Mostra_Mesmo_Certificado();
}

void frmMostraDclaGerada::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    Grid->setFocus();
}

void frmMostraDclaGerada::Habilita_Botoes(bool habilitados)
{
    for (QPushButton *b : {cmdOk, cmdTodas, cmdCancelar, cmdAjuda})
        b->setEnabled(habilitados);
}

void frmMostraDclaGerada::Transmite(int linha, bool primeiro)
{
    // d refers into linhas, so the list must not be reloaded while Transmite_Declaracao is
    // running.
    const F_GravarDeclaracao::Declaracao_Gravada &d = linhas[linha];
    const QString cabecalho = QStringLiteral("CNPJ") + QString(27, u' ') + QStringLiteral("Nome Empresarial\n")
        + Mascara::formata(d.Nu_CNPJ, Mascara::Padrao_CNPJ) + QString(3, u' ') + d.No_Nome_Empresarial;
    // Lets pending repaints through while clicks and keys stay queued, so the user cannot act on
    // the grid at this point.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (F_GravarDeclaracao::Transmite_Declaracao(d.Arquivo, *this, cabecalho, primeiro)) {
        // The list in memory and the grid cell change together, so Imprime_Recibo and the display
        // agree without a reload; a failed transmission leaves both as they were.
        linhas[linha].Transmitida = QStringLiteral("Sim");
        lista->Define_Valor(linha, Transmitida, linhas[linha].Transmitida);
    }
}

void frmMostraDclaGerada::Imprime_Recibo(int linha)
{
    const F_GravarDeclaracao::Declaracao_Gravada &d = linhas[linha];
    // Case is ignored, so "Não" and "NÃO" both mean not sent. Any other text, even an empty one,
    // goes on to LerRecibo.
    if (d.Transmitida.toUpper() != u"NÃO") {
        F_ImprimirRecibo::LerRecibo(d.Pasta());
        return;
    }
    MessageService::show(QStringLiteral("CNPJ: ") + Mascara::formata(d.Nu_CNPJ, Mascara::Padrao_CNPJ)
                             + QStringLiteral("\n\n") + (d.In_Retificadora == u"0" ? QString() : QStringLiteral("Retificadora"))
                             + QStringLiteral("\n\nO Recibo será impresso somente após a transmissão da declaração."),
                         vbCritical);
}

void frmMostraDclaGerada::cmdOk_Click()
{
    Habilita_Botoes(false);
    // With nothing selected, the current row is taken. The Rows flag selects it whole, as
    // selectedRows() counts only complete rows.
    if (!Grid->selectionModel()->hasSelection() && Grid->currentIndex().isValid())
        Grid->selectionModel()->select(Grid->currentIndex(),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> escolhidas = Chaves_Selecionadas();   // in memory a row's key is its position
    bool primeiro = true;
    for (int linha : escolhidas) {
        if (linha < 0 || linha >= linhas.size())
            continue;
        // primeiro is true for the first row transmitted and false afterwards: rows 4, 1, 7 get
        // true, false, false. A first transmission that fails still uses up the true.
        if (Modo_Transmissao())
            Transmite(linha, std::exchange(primeiro, false));
        else
            Imprime_Recibo(linha);
    }
    Habilita_Botoes(true);
    // Habilita_Botoes has just enabled cmdOk unconditionally; this puts it back under the rule of
    // the selection.
    Ok_Pela_Selecao();
}

bool frmMostraDclaGerada::chkTransmitirDigital() const
{
    return caixaTransmitirDigital->isChecked();
}

bool frmMostraDclaGerada::chkMesmoCertificado() const
{
    // Can be true only while the first box is ticked and several rows are selected, because
    // Mostra_Mesmo_Certificado clears it otherwise.
    return caixaMesmoCertificado->isChecked();
}

void frmMostraDclaGerada::Mostra_Vetrix()
{
    frmVetrix vetrix(this);
    ModalDialog::exec(&vetrix);
}

void frmMostraDclaGerada::Habilita_Janela(bool habilitada)
{
    // Qt keeps a child that was disabled explicitly disabled when its window is enabled again, so
    // the buttons locked by Habilita_Botoes stay locked until the batch ends.
    setEnabled(habilitada);
}
