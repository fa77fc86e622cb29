/*
 * Drives the dialog that prints whole declarations or chosen folders of a single one. Selection
 * changes in the declaration grid tick the whole-declaration box again and drop the folder choice;
 * unticking the box loads that declaration's folders into the second grid, whose selection then
 * decides whether Ok is enabled. Ok hands the choice to the print window through VarPublica
 * (Declaracoes_Impressao, Impressao_Completa, Pastas_Impressao), so these have to be set before
 * that window opens. Steps that touch the folder table run through a local wrapper that reports
 * the error and tells the caller whether to go on.
 */
#include "frmImprimir_Decla.h"

#include "Regras_Imprimir_Decla.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/CarregaDados.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HeldKeys.h"
#include "platform/ModalDialog.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Tree_View.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

const QString Aviso = QStringLiteral("Para imprimir partes da declaração selecionada, desmarcar o item  "
                                     "\"Declaração Completa\"     e, a seguir, selecionar as pastas desejadas.");

// The failure of a step reaches the user through the run-time error routine.
template <typename Passo>
bool Executa(Passo passo)
{
    // Catches RuntimeError::Raised and nothing else; false tells the caller to stop before it
    // shows or prints anything built on the failed step.
    try {
        passo();
        return true;
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        return false;
    }
}

}

frmImprimir_Decla::frmImprimir_Decla(QWidget *parent)
    : Dialogo_Lista_Declaracoes(QStringLiteral("frmImprimir_Decla"), QStringLiteral("Imprimir Declaração"),
                                QStringLiteral("Selecionar as declarações a serem impressas:"),
                                QStringLiteral("grdImpressao"), Contexto_Ajuda, parent),
      grdImpressao(grade),
      dataImpressao(dados)
{
    grdImpressao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grdImpressao->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmImprimir_Decla::Ajusta_Declaracao_Completa);
    connect(grdImpressao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmImprimir_Decla::Ajusta_Declaracao_Completa);

    chkdeclaracaoCompleta = new QCheckBox(QStringLiteral("Declaração completa"), this);
    chkdeclaracaoCompleta->setObjectName(QStringLiteral("chkdeclaracaoCompleta"));
    connect(chkdeclaracaoCompleta, &QCheckBox::toggled, this, &frmImprimir_Decla::chkdeclaracaoCompleta_Click);
    lblAviso = new QLabel(Aviso, this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);

    dataPastas = new RecordSourceModel(this);
    grdPastas = new QTableView(this);
    grdPastas->setObjectName(QStringLiteral("grdPastas"));
    grdPastas->setModel(dataPastas);
    grdPastas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPastas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Formularios::Grade_Somente_Leitura(grdPastas);
    grdPastas->verticalHeader()->hide();
    grdPastas->horizontalHeader()->setStretchLastSection(true);
    grdPastas->setMinimumHeight(180);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(grdPastas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmImprimir_Decla::Habilita_Ok_Pastas);
    connect(grdPastas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmImprimir_Decla::Habilita_Ok_Pastas);
    Recebe_Teclas(grdPastas);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmImprimir_Decla::cmdTodas_Click);

    Abaixo_Da_Grade(chkdeclaracaoCompleta);
    Abaixo_Da_Grade(lblAviso);
    Abaixo_Da_Grade(grdPastas, 1);

    // Comes last, since it uses the box, the folder grid and the layout built above.
    Form_Load();
}

void frmImprimir_Decla::Form_Load()
{
    Carrega_Lista();
    Volta_Primeira_Linha();
    VarPublica::Impressao_Completa = true;
    {
        // Ticking the box would otherwise run chkdeclaracaoCompleta_Click; the starting state is
        // set step by step here instead.
        const QSignalBlocker bloqueio(chkdeclaracaoCompleta);
        chkdeclaracaoCompleta->setChecked(true);
    }
    Mostra_Pastas(false);
    Ajusta_Declaracao_Completa();
    Geral::Centraliza_Janela(this);
}

void frmImprimir_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdImpressao->setFocus();
}

void frmImprimir_Decla::Define_Ok(bool habilitado)
{
    // The default button moves with the state, so that Return falls to Cancelar while there is
    // nothing to print.
    cmdOk->setEnabled(habilitado);
    cmdOk->setDefault(habilitado);
    cmdCancelar->setDefault(!habilitado);
}

// The folder grid below the box, shown only while folders are chosen.
void frmImprimir_Decla::Mostra_Pastas(bool mostra)
{
    grdPastas->setEnabled(mostra);
    grdPastas->setFocusPolicy(mostra ? Qt::StrongFocus : Qt::NoFocus);
    grdPastas->setVisible(mostra);
    // Clearing fires Habilita_Ok_Pastas if folders were selected. The box has to be ticked by
    // then, or Ok would be disabled although declarations are selected.
    if (!mostra)
        grdPastas->clearSelection();
    // The dialog takes the height of what it shows, never less than its
    // layout needs at its width (adjusting alone keeps a window within part
    // of the screen, counts the wrapped notice as one line and lets the
    // controls overlap), and is centred again: grown where it stood, its
    // bottom would leave the screen.
    ModalDialog::resizeFixed(this, [this] {
        layout()->activate();
        adjustSize();
        QSize tamanho = size().expandedTo(minimumSizeHint());
        // The notice wraps: its lines at this width count.
        if (layout()->hasHeightForWidth())
            tamanho.setHeight(std::max(tamanho.height(), layout()->totalHeightForWidth(tamanho.width())));
        resize(tamanho);
    });
    // Before the first show, Form_Load does the centring itself.
    if (isVisible())
        Geral::Centraliza_Janela(this);
}

void frmImprimir_Decla::Ajusta_Declaracao_Completa()
{
    // With no row selected, Ok and the box are both disabled; with one, both are enabled; with
    // three, Ok is enabled and the box is not, as folders can be chosen for a single declaration.
    const qsizetype selecionadas = grdImpressao->selectionModel()->selectedRows().size();
    Define_Ok(selecionadas > 0);
    chkdeclaracaoCompleta->setEnabled(selecionadas == 1);
    // Emits toggled only if the box was unticked, and the handler then hides the folder grid. If
    // it was ticked already no handler runs, so Ok and the folder list are also set here.
    chkdeclaracaoCompleta->setChecked(true);
    VarPublica::Pastas_Impressao.clear();
}

void frmImprimir_Decla::chkdeclaracaoCompleta_Click(bool marcada)
{
    VarPublica::Impressao_Completa = marcada;
    VarPublica::Pastas_Impressao.clear();
    if (marcada) {
        Mostra_Pastas(false);
        Define_Ok(grdImpressao->selectionModel()->hasSelection());
        return;
    }
    // Ok waits for a folder to be selected. If the loading fails, the grid stays hidden and Ok
    // disabled until the box is ticked again.
    Define_Ok(false);
    Carrega_Pastas_Declaracao();
}

void frmImprimir_Decla::Carrega_Pastas_Declaracao()
{
    const QModelIndexList selecionadas = grdImpressao->selectionModel()->selectedRows();
    if (selecionadas.size() != 1)
        return;
    const int linha = selecionadas.constFirst().row();
    // Kept for cmdOk_Click, which marks and unmarks the folders of this declaration.
    declaracaoPastas = lista->Chave(linha);
    // The order matters: the folder rows are made from VarPublica::Fichas_Declaracao, which must
    // be this declaration's by then, and the grid's model is read from the rows once they are
    // written.
    const bool carregada = Executa([&] {
        User_Types_Public::Carrega_Declaracao_Corrente(lista->Registro(linha));
        Tree_View::Monta_Arvore_Fichas();
        Regras_Imprimir_Decla::Carrega_Pastas_Declaracao(declaracaoPastas);
        CarregaDados::Carrega_Combo_Tabela(*dataPastas, QStringLiteral("TabImpress"), QString::number(declaracaoPastas));
    });
    if (!carregada)
        return;
    // Nu_Pasta is hidden but stays in the model, where cmdOk_Click reads it for each selected row.
    for (int coluna = 0; coluna < dataPastas->columnCount(); ++coluna)
        grdPastas->setColumnHidden(coluna, dataPastas->record().fieldName(coluna) != u"Pasta");
    dataPastas->setHeaderData(dataPastas->record().indexOf(QStringLiteral("Pasta")), Qt::Horizontal,
                              QStringLiteral("Pastas"));
    Mostra_Pastas(true);
}

void frmImprimir_Decla::Habilita_Ok_Pastas()
{
    // With no declaration selected, Ok stays as Ajusta_Declaracao_Completa left it, whatever
    // happens in the folder grid.
    if (!grdImpressao->selectionModel()->hasSelection())
        return;
    Define_Ok(chkdeclaracaoCompleta->isChecked() || grdPastas->selectionModel()->hasSelection());
}

void frmImprimir_Decla::cmdTodas_Click()
{
    Alterna_Todas();
    Ajusta_Declaracao_Completa();
    // Has to follow Ajusta_Declaracao_Completa, which enables the box when exactly one row is
    // selected, as in a list of one declaration. The box stays disabled until the selection
    // changes again.
    chkdeclaracaoCompleta->setEnabled(false);
    grdImpressao->setFocus();
}

void frmImprimir_Decla::cmdOk_Click()
{
    // This method is public, so it can be called without the button, whose disabled state then has
    // to be checked here.
    if (!cmdOk->isEnabled())
        return;
    VarPublica::Declaracoes_Impressao = ordemSelecao;
    // The mode is held locally because the print window resets VarPublica::Impressao_Completa when
    // it is destroyed, and the unmarking below still depends on it.
    const bool completa = chkdeclaracaoCompleta->isChecked();
    VarPublica::Impressao_Completa = completa;
    VarPublica::Pastas_Impressao.clear();
    if (!completa) {
        QStringList pastas;
        const int coluna = dataPastas->record().indexOf(QStringLiteral("Nu_Pasta"));
        for (const QModelIndex &i : grdPastas->selectionModel()->selectedRows())
            pastas << dataPastas->index(i.row(), coluna).data().toString();
        if (!Executa([&] {
                VarPublica::Pastas_Impressao =
                    Regras_Imprimir_Decla::Monta_Pastas_Selecionadas(declaracaoPastas, pastas);
            }))
            return;
    }
    // At work while it prints: what is typed meanwhile (a Return or a Space
    // more as the file's dialog closes) never prints again.
    HeldKeys::Job trabalho(this);
    // Modal, so the marks are cleared only after the run. Were they left, printing folder 1 and
    // then folder 2 would print both the second time, as Monta_Pastas_Selecionadas returns every
    // marked folder.
    Registro_Dialogos::Mostra_Modal(QStringLiteral("frmMsgImpressao"), this);
    if (!completa)
        Executa([&] { Regras_Imprimir_Decla::Desmarca_Pastas(declaracaoPastas); });
    // The dialog stays open, so the flag the print window reset is matched to the box again.
    VarPublica::Impressao_Completa = chkdeclaracaoCompleta->isChecked();
}

// "&Cancelar", Escape and the window's close: the folder rows of every
// declaration go with the dialog.
void frmImprimir_Decla::reject()
{
    // The result is ignored: a failure is reported and the dialog closes all the same.
    Executa([] { Regras_Imprimir_Decla::Esvazia_Pastas(); });
    QDialog::reject();
}
