/*
 * Builds the list dialog and handles its selection and keys, leaving the action of "&Ok" to the
 * derived dialog. Rows come from the record source through the list model into the grid; the
 * grid's selection changes feed ordemSelecao, which Chaves_Selecionadas() later checks against the
 * live selection. Keys arrive either through the event filter of the registered controls or
 * through keyPressEvent, and both end in Trata_Tecla. Acompanha_Selecao() has to run before rows
 * are selected, or their keys are not recorded.
 */
#include "Dialogo_Lista_Declaracoes.h"

#include "Lista_Declaracoes.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HelpViewer.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

Dialogo_Lista_Declaracoes::Dialogo_Lista_Declaracoes(const QString &nome, const QString &titulo,
                                                     const QString &legenda, const QString &nomeGrade,
                                                     int topico, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    HelpViewer::defineContexto(this, topico);

    Label1 = new QLabel(legenda, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dados = new RecordSourceModel(this);
    lista = new Lista_Declaracoes(dados, this);
    grade = new QTableView(this);
    grade->setObjectName(nomeGrade);
    Lista_Declaracoes::Prepara_Grade(grade, lista);
    grade->setMinimumSize(700, 260);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda}) {
        // Without this, Qt would make whichever button has the focus the default one, overriding
        // the choice made by Ok_Pela_Selecao().
        b->setAutoDefault(false);
        Recebe_Teclas(b);
    }
    connect(cmdOk, &QPushButton::clicked, this, &Dialogo_Lista_Declaracoes::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &Dialogo_Lista_Declaracoes::cmdCancelar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &Dialogo_Lista_Declaracoes::cmdAjuda_Click);
    Recebe_Teclas(grade);
    ultimoAbaixoDaGrade = grade;

    botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grade, 1);
    layout->addLayout(botoes);
}

void Dialogo_Lista_Declaracoes::Carrega_Lista()
{
    try {
        lista->Carrega();
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
}

void Dialogo_Lista_Declaracoes::Acompanha_Selecao()
{
    // Slots run in the order they were connected, so a handler that reads Chaves_Selecionadas()
    // must be connected after this call. The connection is to the selection model the grid has
    // now; setting another model on the grid would leave it behind.
    connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Dialogo_Lista_Declaracoes::Registra_Selecao);
}

void Dialogo_Lista_Declaracoes::Registra_Selecao(const QItemSelection &selecionadas,
                                                 const QItemSelection &desmarcadas)
{
    // A selected row yields one index per column; looking at column 0 alone handles each key once.
    for (const QModelIndex &i : desmarcadas.indexes())
        if (i.column() == 0)
            ordemSelecao.removeAll(lista->Chave(i.row()));
    QList<int> linhas;
    for (const QModelIndex &i : selecionadas.indexes())
        if (i.column() == 0)
            linhas << i.row();
    // One change can bring several rows, in no promised order: rows 5, 2 and 3 arriving together
    // are recorded as 2, 3, 5.
    std::sort(linhas.begin(), linhas.end());
    for (int linha : linhas) {
        const int chave = lista->Chave(linha);
        if (!ordemSelecao.contains(chave))
            ordemSelecao << chave;
    }
}

QList<int> Dialogo_Lista_Declaracoes::Chaves_Selecionadas() const
{
    // The recorded order is filtered by what is selected now, since a model reset clears the
    // selection without a selectionChanged signal. With 7, 3, 9 recorded and only 9 and 3
    // selected, the result is 3, 9.
    QList<int> selecionadas;
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        selecionadas << lista->Chave(i.row());
    QList<int> chaves;
    for (int chave : ordemSelecao)
        if (selecionadas.contains(chave))
            chaves << chave;
    return chaves;
}

void Dialogo_Lista_Declaracoes::Volta_Primeira_Linha()
{
    // Goes through the selection model with NoUpdate because the view's own setCurrentIndex()
    // would also select the row.
    if (lista->rowCount() > 0)
        grade->selectionModel()->setCurrentIndex(lista->index(0, 0), QItemSelectionModel::NoUpdate);
}

void Dialogo_Lista_Declaracoes::Alterna_Todas()
{
    QItemSelectionModel *selecao = grade->selectionModel();
    const int linhas = lista->rowCount();
    if (linhas > 0 && selecao->selectedRows().size() == linhas) {
        selecao->clearSelection();
        Volta_Primeira_Linha();
    } else if (linhas > 0) {
        const QModelIndex corrente = selecao->currentIndex();
        // Rows are added one at a time, from the top, and those already selected keep their
        // earlier place: with only row 2 of four selected, the order becomes 2, 0, 1, 3.
        for (int linha = 0; linha < linhas; ++linha)
            selecao->select(lista->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (corrente.isValid())
            selecao->setCurrentIndex(corrente, QItemSelectionModel::NoUpdate);
    }
}

QPushButton *Dialogo_Lista_Declaracoes::Cria_Botao_Todas()
{
    auto *todas = new QPushButton(QStringLiteral("&Todas"), this);
    todas->setObjectName(QStringLiteral("cmdTodas"));
    todas->setAutoDefault(false);
    Recebe_Teclas(todas);
    // Position 0 is ahead of the stretch, so the button stands at the left end, apart from the
    // others.
    botoes->insertWidget(0, todas);
    setTabOrder(ultimoAbaixoDaGrade, todas);
    return todas;
}

void Dialogo_Lista_Declaracoes::Abaixo_Da_Grade(QWidget *controle, int esticar)
{
    auto *disposicao = static_cast<QVBoxLayout *>(layout());
    // The caption is item 0 and the grid item 1, so the first control goes in at 2 and the next at
    // 3, pushing the buttons down.
    disposicao->insertWidget(disposicao->indexOf(grade) + 1 + abaixoDaGrade++, controle, esticar);
    // A label takes no focus: Tab's order has no place for it.
    if (controle->focusPolicy() == Qt::NoFocus)
        return;
    setTabOrder(ultimoAbaixoDaGrade, controle);
    ultimoAbaixoDaGrade = controle;
}

// Reads the selection only when called, so it must run again after each change.
void Dialogo_Lista_Declaracoes::Ok_Pela_Selecao()
{
    const bool selecionada = grade->selectionModel()->hasSelection();
    cmdOk->setEnabled(selecionada);
    cmdOk->setDefault(selecionada);
    cmdCancelar->setDefault(!selecionada);
}

void Dialogo_Lista_Declaracoes::Recebe_Teclas(QWidget *controle)
{
    controle->installEventFilter(this);
    controlesTeclas << controle;
}

void Dialogo_Lista_Declaracoes::cmdCancelar_Click()
{
    // Set before reject(), so that code reacting to the closing already finds the 0.
    VarPublica::Escolha_Confirmada = 0;
    reject();
}

void Dialogo_Lista_Declaracoes::cmdAjuda_Click()
{
    Geral::Mostra_Topico_Ajuda(this);
}

// Enter presses the button the focus is on, else the default, which follows
// the choice: "&Ok" while it is on, "&Cancelar" otherwise.
bool Dialogo_Lista_Declaracoes::Trata_Tecla(QWidget *foco, QKeyEvent *evento)
{
    if (Formularios::Enter_No_Dialogo(foco, evento, Formularios::Botao_Padrao(this)))
        return true;
    if (evento->key() == Qt::Key_Escape) {
        if (cmdCancelar->isEnabled()) {
            cmdCancelar->setFocus();
            cmdCancelar_Click();
        }
        // Escape is consumed even while "&Cancelar" is disabled; otherwise QDialog would close by
        // itself without setting Escolha_Confirmada.
        return true;
    }
    return false;
}

void Dialogo_Lista_Declaracoes::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(focusWidget(), evento))
        QDialog::keyPressEvent(evento);
}

bool Dialogo_Lista_Declaracoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true keeps the key from the control, so the grid never acts on an Enter or Escape
    // handled here.
    if (evento->type() == QEvent::KeyPress && controlesTeclas.contains(objeto))
        return Trata_Tecla(static_cast<QWidget *>(objeto), static_cast<QKeyEvent *>(evento));
    return QDialog::eventFilter(objeto, evento);
}
