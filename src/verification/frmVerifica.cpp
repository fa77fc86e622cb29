/*
 * Builds the window that lists the issues of the last verification, with the declaration's
 * identification, the totals and a button to print. The constructor does it all in one pass: it
 * creates the controls, lays them out, fills the panels from the program's shared state and then
 * attaches a Modelo_Pendencias to the grid. That state (Declaracao_Corrente, the two counters and
 * the list query) must therefore be set before the window is constructed, and nothing here
 * refreshes it afterwards.
 */
#include "verification/frmVerifica.h"

#include "foundation/Cadeia.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HeldKeys.h"
#include "platform/HelpViewer.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"
#include "shell/Registro_Dialogos.h"
#include "verification/Modelo_Pendencias.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Makes one of the sunken, centred panels of the window. The parent widget owns it, so nobody
// deletes it by hand.
QLabel *Painel(const char *nome, QWidget *pai)
{
    auto *painel = new QLabel(pai);
    painel->setObjectName(QString::fromLatin1(nome));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setAlignment(Qt::AlignCenter);
    return painel;
}

}

frmVerifica::frmVerifica(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVerifica"));
    setWindowTitle(QStringLiteral("Relação de Pendências"));
    HelpViewer::defineContexto(this, Contexto_Ajuda);

    PanCgcPend = Painel("PanCgcPend", this);
    PanTofgPend = Painel("PanTofgPend", this);
    Pandatapend = Painel("Pandatapend", this);
    PanErro = Painel("PanErro", this);
    panAviso = Painel("panAviso", this);
    Label1 = new QLabel(Legenda(), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    ComFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ComFechar->setObjectName(QStringLiteral("ComFechar"));
    CmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    // Enter on a row of the list presses Fechar; Imprimir prints only when
    // pressed itself (its click, Alt+I, or a key while it has the focus). A
    // window that names no default gets the first button in Tab's order,
    // which is Imprimir.
    ComFechar->setDefault(true);
    connect(ComFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdImprimir, &QPushButton::clicked, this, &frmVerifica::CmdImprimir_Click);

    // These inner layouts are created without a parent; addLayout below hands them to the window's
    // layout, which then owns them.
    auto *identificacao = new QHBoxLayout;
    for (QLabel *painel : {PanCgcPend, PanTofgPend, Pandatapend})
        identificacao->addWidget(painel);
    auto *totais = new QHBoxLayout;
    totais->addWidget(PanErro);
    totais->addWidget(panAviso);
    auto *botoes = new QHBoxLayout;
    // The stretch comes first and takes the free width, which pushes both buttons to the right
    // edge.
    botoes->addStretch();
    botoes->addWidget(CmdImprimir);
    botoes->addWidget(ComFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(identificacao);
    // The grid alone has a stretch factor, so it gets the spare height while the panels and
    // buttons keep theirs.
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(totais);
    layout->addWidget(Label1);
    layout->addLayout(botoes);
    // Tab walks the controls as the screen reads them: the list, then the
    // buttons from left to right.
    setTabOrder(TDBGrid1, CmdImprimir);
    setTabOrder(CmdImprimir, ComFechar);

    // Both calls use controls created above: the first writes to the panels, the second sets up
    // TDBGrid1.
    Preenche_Identificacao();
    Monta_Grade();
    // Sized before it is centred, so that the position is worked out from the final size.
    resize(Formularios::Tamanho_Lista_Pendencias);
    Geral::Centraliza_Janela(this);
}

QString frmVerifica::Legenda()
{
    return QStringLiteral("ERRO  -  IMPEDE a gravação da declaração.\n"
                          "AVISO  -  NÃO IMPEDE a gravação da declaração. Além disso, não contempla  todas as "
                          "possibilidades de\n"
                          "verificação e pode, inclusive, não se aplicar à situação da pessoa jurídica declarante.");
}

void frmVerifica::Preenche_Identificacao()
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    PanCgcPend->setText(Mascara::formata(Cadeia::Apara(d.Nu_CNPJ), Mascara::Padrao_CNPJ));
    PanTofgPend->setText(RetornaDados::Obtem_Ano_Declaracao());
    // "0" and "1" are the codes with a text; another value, or a blank one, leaves the panel
    // empty.
    const QString retificadora = Cadeia::Apara(d.In_Retificadora);
    Pandatapend->setText(retificadora == u"0"   ? QStringLiteral("Original")
                         : retificadora == u"1" ? QStringLiteral("Retificadora")
                                                : QString());
    // The totals come from the counters and not from the model's row count, which covers only the
    // rows fetched so far and does not separate errors from warnings.
    PanErro->setText(QStringLiteral("Total de Erros - %1").arg(VarPublica::Qtd_Erros));
    panAviso->setText(QStringLiteral("Total de Avisos - %1").arg(VarPublica::Qtd_Avisos));
}

// Each row as tall as its wrapped texts; the full text of a cell is also its tip.
void frmVerifica::Monta_Grade()
{
    // The window is the model's parent and deletes it; m_modelo is only a pointer for modelo().
    m_modelo = new Modelo_Pendencias(this);
    if (!m_modelo->Abre()) {
        // The error is read from the model, which keeps it after a refused query. If the handler
        // returns, the model is attached all the same and the grid shows its three headings
        // without rows.
        const RuntimeError::Error erro = RuntimeError::fromSql(m_modelo->erro());
        Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    }
    // The model must be attached before the widths are set: the header has no sections until then,
    // and a width given to a missing section is lost.
    TDBGrid1->setModel(m_modelo);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Formularios::Grade_Somente_Leitura(TDBGrid1);
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setColumnWidth(0, 230);
    TDBGrid1->setColumnWidth(1, 70);
    // The third column, which holds the messages, takes whatever width the first two leave (230
    // and 70 pixels are theirs).
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Comes after the widths, because the height of a wrapped text depends on the width of its
    // column.
    Formularios::Linhas_Com_Texto_Inteiro(TDBGrid1);
}

void frmVerifica::CmdImprimir_Click()
{
    // Set before the print dialog opens, since it is shared state and not an argument of the call
    // below.
    VarPublica::Tipo_Relatorio = 1;
    // At work while it prints: what is typed meanwhile never prints again.
    HeldKeys::Job trabalho(this);
    // The dialog is opened by its registered name, so this file does not include its class.
    // trabalho lives until the function returns, and so covers the whole modal call.
    Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), this);
}
