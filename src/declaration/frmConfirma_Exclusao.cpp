/*
 * Asks about each selected declaration in turn and deletes those the user agrees to, or all the
 * remaining ones at once. The member indice is the position shared by the handlers: it names the
 * declaration on screen, moves on after a successful deletion or a refusal, and closes the dialog
 * as accepted once it passes the end of the list. A failed deletion or "&Cancelar" closes it as
 * rejected instead. Deletions go through Exclui_Em_Trabalho, which guards the keyboard around
 * Exclui, and Trata_Tecla decides what Enter and Escape do.
 */
#include "frmConfirma_Exclusao.h"

#include "Exclusao_Declaracao.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HeldKeys.h"
#include "shell/Geral_Janela.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Titulo_Pergunta = QStringLiteral("Excluir declaração");
const QString Titulo_Exclusao = QStringLiteral("Excluindo declaração");

QPushButton *botao(QWidget *pai, const QString &legenda, const QString &nome)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // Keeps QDialog from electing a button for Enter by itself; Trata_Tecla makes that choice.
    b->setAutoDefault(false);
    return b;
}

}

// CustomizeWindowHint replaces the default title bar hints and no close button is asked for, so
// the user leaves through the dialog's own buttons.
frmConfirma_Exclusao::frmConfirma_Exclusao(const QList<Declaracao_Selecionada> &declaracoes, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      declaracoes(declaracoes)
{
    setObjectName(QStringLiteral("frmConfirma_Exclusao"));

    fraDeclaracao = new QGroupBox(Titulo_Pergunta, this);
    fraDeclaracao->setObjectName(QStringLiteral("fraDeclaracao"));
    ProgressBar1 = new QProgressBar(fraDeclaracao);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    // Its place in the frame is kept while it is hidden: shown as a deletion
    // starts, it asks the dialog, which keeps the size it opened with, for no
    // more room, and the next question is laid out as the first.
    QSizePolicy lugar = ProgressBar1->sizePolicy();
    lugar.setRetainSizeWhenHidden(true);
    ProgressBar1->setSizePolicy(lugar);
    ProgressBar1->hide();
    const auto valor = [this](const char *nome) {
        auto *l = new QLabel(fraDeclaracao);
        l->setObjectName(QString::fromLatin1(nome));
        // A name holding characters such as "<" is shown as it is stored, not read as rich text.
        l->setTextFormat(Qt::PlainText);
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        return l;
    };
    lblNome = valor("lblNome");
    lblCGC = valor("lblCGC");
    lblAnoCalendario = valor("lblAnoCalendario");
    lblTipo = valor("lblTipo");
    auto *campos = new QGridLayout(fraDeclaracao);
    const std::pair<QString, QLabel *> linhas[] = {{QStringLiteral("Nome Empresarial"), lblNome},
                                                   {QStringLiteral("CNPJ"), lblCGC},
                                                   {QStringLiteral("Ano-calendário"), lblAnoCalendario},
                                                   {QStringLiteral("Tipo"), lblTipo}};
    int l = 0;
    for (const auto &[legenda, rotulo] : linhas) {
        campos->addWidget(new QLabel(legenda, fraDeclaracao), l, 0);
        campos->addWidget(rotulo, l++, 1);
    }
    // The loop leaves l at 4, so the bar takes the row below the four fields, across both columns.
    campos->addWidget(ProgressBar1, l, 0, 1, 2);
    campos->setColumnStretch(1, 1);

    lblEliminar = new QLabel(QStringLiteral("Confirma exclusão ?"), this);
    lblEliminar->setObjectName(QStringLiteral("lblEliminar"));
    lblEliminar->setAlignment(Qt::AlignCenter);

    // Panel 0 serves a single declaration; panel 1 has the same two buttons and later gains
    // "&Todas" and "&Cancelar". The lambda captures p by value, so cmdsim_Click knows which panel
    // to hide and bring back.
    for (int p = 0; p < 2; ++p) {
        panBotoes[p] = new QWidget(this);
        panBotoes[p]->setObjectName(QStringLiteral("panBotoes_%1").arg(p));
        cmdsim[p] = botao(panBotoes[p], QStringLiteral("&Sim"), QStringLiteral("cmdsim_%1").arg(p));
        cmdNao[p] = botao(panBotoes[p], QStringLiteral("&Não"), QStringLiteral("cmdNao_%1").arg(p));
        connect(cmdsim[p], &QPushButton::clicked, this, [this, p] { cmdsim_Click(p); });
        connect(cmdNao[p], &QPushButton::clicked, this, &frmConfirma_Exclusao::cmdNao_Click);
    }
    cmdTodas = botao(panBotoes[1], QStringLiteral("&Todas"), QStringLiteral("cmdTodas"));
    cmdNenhuma = botao(panBotoes[1], QStringLiteral("&Cancelar"), QStringLiteral("cmdNenhuma"));
    connect(cmdTodas, &QPushButton::clicked, this, &frmConfirma_Exclusao::cmdTodas_Click);
    connect(cmdNenhuma, &QPushButton::clicked, this, &frmConfirma_Exclusao::cmdNenhuma_Click);
    for (int p = 0; p < 2; ++p) {
        auto *linha = new QHBoxLayout(panBotoes[p]);
        linha->setContentsMargins(0, 0, 0, 0);
        linha->addStretch();
        linha->addWidget(cmdsim[p]);
        linha->addWidget(cmdNao[p]);
        if (p == 1) {
            linha->addWidget(cmdTodas);
            linha->addWidget(cmdNenhuma);
        }
        linha->addStretch();
    }
    // Runs after all the buttons exist, as findChildren sees only those already created. The
    // filter is needed because a focused button receives a key before the dialog does.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraDeclaracao);
    layout->addWidget(lblEliminar);
    layout->addWidget(panBotoes[0]);
    layout->addWidget(panBotoes[1]);
    setMinimumWidth(460);

    Form_Load();
}

void frmConfirma_Exclusao::Form_Load()
{
    // One declaration, or an empty list, uses panel 0; two or more use panel 1.
    const bool varias = declaracoes.size() >= 2;
    panBotoes[0]->setVisible(!varias);
    panBotoes[0]->setEnabled(!varias);
    panBotoes[1]->setVisible(varias);
    panBotoes[1]->setEnabled(varias);
    lblEliminar->setText(QStringLiteral("Confirma exclusão?"));
    indice = 0;
    Mostra_Identificacao(0);
    // Comes after one panel is hidden, so the size and the centring count only the panel in use.
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmConfirma_Exclusao::Mostra_Identificacao(int i)
{
    // An index outside the list leaves the labels as they are, which also covers the call with 0
    // for an empty list.
    if (i >= 0 && i < declaracoes.size())
        Formularios::Preenche_Identificacao_Declaracao(this, declaracoes[i].linha);
}

// Deletes by the key taken when the user chose: the rows of the delete
// dialog's list move as declarations go, the keys do not.
bool frmConfirma_Exclusao::Exclui(int i)
{
    // A failure is reported to the user here, so the callers have only to stop and close.
    RuntimeError::Error erro;
    if (Exclusao_Declaracao::Exclui_Declaracao(declaracoes[i].chave, erro))
        return true;
    VarPublica::Operacao_Corrente = QStringLiteral("Excluir Declaração");
    VarPublica::Rotina_Corrente = QStringLiteral("(Exclui_Declaracao)");
    Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    return false;
}

// The dialog is at work while it deletes, its buttons off: a key typed
// meanwhile (a second Enter, a held Enter's repeats), or with the click that
// answered (too soon for the next question to have been read), never answers
// the next question, nor a notice of the deletion: the dialog still up, it
// goes nowhere.
bool frmConfirma_Exclusao::Exclui_Em_Trabalho(int i)
{
    // Lives until the return, so it covers the repaint, the deletion and the error notice Exclui
    // may show.
    HeldKeys::Job trabalho(this);
    // "Aguarde..." shown.
    QCoreApplication::processEvents();
    return Exclui(i);
}

void frmConfirma_Exclusao::cmdsim_Click(int painel)
{
    // Keeps Exclui, which does not check its index, from reading past the end of the list.
    if (indice >= declaracoes.size())
        return;
    // Exclui_Em_Trabalho processes pending events before it deletes; with the panels disabled, a
    // click waiting there cannot start a second deletion.
    for (QWidget *p : panBotoes)
        p->setEnabled(false);
    panBotoes[painel]->hide();
    ProgressBar1->show();
    ProgressBar1->setValue(50);
    fraDeclaracao->setTitle(Titulo_Exclusao);
    lblEliminar->setText(QStringLiteral("Aguarde..."));
    Mostra_Identificacao(indice);

    // Stops at the first failure without moving indice; nothing here undoes the declarations
    // deleted by earlier answers.
    if (!Exclui_Em_Trabalho(indice)) {
        reject();
        return;
    }
    // With three declarations answered yes, no, yes, indice goes 0, 1, 2, 3, and at 3 the dialog
    // closes as accepted.
    ++indice;
    if (indice < declaracoes.size()) {
        lblEliminar->setText(QStringLiteral("Confirma exclusão ?"));
        Mostra_Identificacao(indice);
    }
    // The panel comes back even after the last deletion, just before the dialog closes.
    panBotoes[painel]->show();
    panBotoes[painel]->setEnabled(true);
    fraDeclaracao->setTitle(Titulo_Pergunta);
    ProgressBar1->setValue(100);
    ProgressBar1->hide();
    if (indice >= declaracoes.size())
        accept();
}

void frmConfirma_Exclusao::cmdNao_Click()
{
    // A refusal only moves on. Refusing the last declaration still closes as accepted, so that
    // result does not mean that something was deleted.
    ++indice;
    if (indice >= declaracoes.size()) {
        accept();
        return;
    }
    Mostra_Identificacao(indice);
}

void frmConfirma_Exclusao::cmdTodas_Click()
{
    for (QWidget *p : panBotoes)
        p->setEnabled(false);
    panBotoes[0]->hide();
    fraDeclaracao->setTitle(Titulo_Exclusao);
    lblEliminar->setText(QStringLiteral("Aguarde..."));
    ProgressBar1->show();
    bool falhou = false;
    // Starts at the declaration on screen, not at the first: of five, after two answers indice is
    // 2 and entries 2, 3 and 4 are deleted, while one refused earlier stays.
    for (; indice < declaracoes.size(); ++indice) {
        // Set before the deletion, because the event processing in Exclui_Em_Trabalho is what lets
        // the new labels and the bar be drawn.
        Mostra_Identificacao(indice);
        ProgressBar1->setValue(50);
        if (!Exclui_Em_Trabalho(indice)) {
            falhou = true;
            break;
        }
        ProgressBar1->setValue(100);
        ProgressBar1->setValue(0);
    }
    for (QWidget *p : panBotoes)
        p->setEnabled(true);
    if (falhou)
        reject();
    else
        accept();
}

void frmConfirma_Exclusao::cmdNenhuma_Click()
{
    // Ends the questions at the current declaration; those already deleted stay so.
    reject();
}

// The window sees the keys first: Enter presses the button the focus is on,
// else "&Sim" of the panel in use. Escape does nothing: the question is
// answered by a button.
bool frmConfirma_Exclusao::Trata_Tecla(QWidget *foco, QKeyEvent *evento)
{
    // Stays null while a deletion runs, since the panels are then disabled. Both tests are needed:
    // cmdTodas_Click enables the two panels again at its end, though one is hidden.
    QPushButton *sim = nullptr;
    for (int p = 0; p < 2; ++p)
        if (panBotoes[p]->isEnabled() && !panBotoes[p]->isHidden())
            sim = cmdsim[p];
    if (Formularios::Enter_No_Dialogo(foco, evento, sim))
        return true;
    // Reporting Escape as handled keeps it from QDialog, whose own key handling would reject the
    // dialog.
    return evento->key() == Qt::Key_Escape;
}

void frmConfirma_Exclusao::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(focusWidget(), evento))
        QDialog::keyPressEvent(evento);
}

bool frmConfirma_Exclusao::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true consumes the key; false lets the button treat it as usual, as with the space
    // bar.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QPushButton *>(objeto))
        return Trata_Tecla(static_cast<QWidget *>(objeto), static_cast<QKeyEvent *>(evento));
    return QDialog::eventFilter(objeto, evento);
}
