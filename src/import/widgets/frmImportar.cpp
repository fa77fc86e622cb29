/*
 * Lets the user pick a file in a folder, runs the import on it and then shows the pendencies it
 * left. Choosing a folder refills the file list; choosing a file fills Text1, and the text there
 * alone decides whether Ok is enabled. Importa swaps the file panel for a progress panel, which
 * the import updates through two callbacks, and clears the shared import state once the pendency
 * window has closed. The event filter sees keys before the controls do, and the destructor removes
 * whatever an interrupted run left in the database.
 */
#include "frmImportar.h"

#include "frmErroImportacao.h"
#include "Identificacao_Importacao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Escolha_Pasta.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "import/F_ImportarDeclaracao.h"
#include "platform/BusyCursor.h"
#include "platform/ChoiceBox.h"
#include "platform/HeldKeys.h"
#include "platform/HelpViewer.h"
#include "platform/KeyCodes.h"
#include "platform/MessageService.h"
#include "shell/Geral_Janela.h"
#include "platform/ModalDialog.h"
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const QString Texto_Selecionar = QStringLiteral("Selecionar a origem dos dados:");
}

frmImportar::frmImportar(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importar Declaração"));
    // The title bar has no close button, so leaving goes through Cancelar, which Importa disables
    // during a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    HelpViewer::defineContexto(this, Contexto_Ajuda);

    Label1 = new QLabel(Texto_Selecionar);
    auto *origem = new QGroupBox(QStringLiteral(" Origem "));
    Frame1 = origem;
    // DrvDrive and DirDiretorio below are the lists of this object, kept as members for direct
    // use; the folder they show is changed through Muda_Pasta.
    escolha = new Escolha_Pasta(origem, QStringLiteral("&Unidade Origem:"), QStringLiteral("&Pasta Origem:"));
    DrvDrive = escolha->DrvDrive;
    DirDiretorio = escolha->Dir1;
    DirDiretorio->setObjectName(QStringLiteral("DirDiretorio"));
    lstArquivos = new QListWidget;
    Text1 = new QLineEdit;
    auto *formOrigem = new QFormLayout;
    formOrigem->addRow(QStringLiteral("Nome do Arquivo:"), Text1);
    formOrigem->addRow(lstArquivos);
    auto *colunas = new QHBoxLayout(origem);
    colunas->addLayout(escolha->Disposicao);
    colunas->addLayout(formOrigem);

    fraDeclaracao = new QWidget;
    ProgressBar1 = new QProgressBar;
    // Mostra_Progresso has to report values from 0 to 100, as QProgressBar ignores a value outside
    // its range.
    ProgressBar1->setRange(0, 100);
    lblNome = new QLabel;
    lblCGC = new QLabel;
    lblAnoCalendario = new QLabel;
    lblTipo = new QLabel;
    auto *formDecl = new QFormLayout(fraDeclaracao);
    formDecl->addRow(ProgressBar1);
    formDecl->addRow(QStringLiteral("Nome Empresarial"), lblNome);
    formDecl->addRow(QStringLiteral("CNPJ"), lblCGC);
    formDecl->addRow(QStringLiteral("Ano-calendário"), lblAnoCalendario);
    formDecl->addRow(QStringLiteral("Tipo"), lblTipo);
    fraDeclaracao->hide();

    cmdOk = new QPushButton(QStringLiteral("&Ok"));
    cmdOk->setEnabled(false);
    cmdOk->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda}) {
        // The object name is the caption without its mnemonic mark: "&Cancelar" gives cmdCancelar.
        // Changing a caption therefore changes the name.
        b->setObjectName(QStringLiteral("cmd") + b->text().remove(u'&'));
        botoes->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addWidget(fraDeclaracao);
    layout->addLayout(botoes);

    // Nothing else enables Ok. A name of blanks alone leaves it disabled, and setting the text it
    // already has emits no signal and changes nothing.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString &t) { cmdOk->setEnabled(!t.trimmed().isEmpty()); });
    connect(lstArquivos, &QListWidget::currentTextChanged, Text1, &QLineEdit::setText);
    // A click on the row that is already current emits no currentTextChanged, so the name is
    // copied here too; it replaces what the user typed in Text1 since.
    connect(lstArquivos, &QListWidget::itemClicked, this, [this] {
        Copia_Nome_Selecionado();
        if (cmdOk->isEnabled())
            cmdOk->setFocus();
    });
    // click() does nothing while Ok is disabled, so a double click cannot start an import without
    // a name.
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, [this] { cmdOk->click(); });
    connect(escolha, &Escolha_Pasta::Pasta_Escolhida, this, &frmImportar::Muda_Pasta);
    connect(cmdOk, &QPushButton::clicked, this, &frmImportar::Importa);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this,
            [this] { Geral::Mostra_Topico_Ajuda(this); });

    for (QAbstractItemView *lista : {static_cast<QAbstractItemView *>(lstArquivos),
                                     static_cast<QAbstractItemView *>(DirDiretorio)}) {
        // Mouse events of an item view arrive at its viewport, and moves with no button pressed
        // come only with tracking on; the tips in eventFilter need both.
        lista->viewport()->setMouseTracking(true);
        lista->viewport()->installEventFilter(this);
    }
    installEventFilter(this);
    // Not the open unit list's: its keys are the list's own.
    for (QWidget *controle : findChildren<QWidget *>())
        if (Formularios::Controle_Proprio(this, controle))
            controle->installEventFilter(this);

    F_ImportarDeclaracao::Posicao_Leitura = 0;
    // Fills the lists for the first time. It comes after the connections, so that clearing the
    // name and the list goes through the same handlers as a later change of folder.
    Muda_Pasta(QDir::homePath());
    Geral::Centraliza_Janela(this);
}

// Returning true ends the event here, before the control sees it; false lets it go on. Mouse moves
// and the focus event are just observed, while Enter and Escape may be consumed.
bool frmImportar::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() == QEvent::MouseMove
        && (alvo == lstArquivos->viewport() || alvo == DirDiretorio->viewport())) {
        const auto *mouse = static_cast<QMouseEvent *>(evento);
        // No tip while a button is held, as in a drag or a selection.
        if (mouse->buttons() != Qt::NoButton)
            return false;
        if (alvo == lstArquivos->viewport())
            Formularios::Mostra_Dica_Item_Lista(lstArquivos, mouse->position().toPoint(), 1);
        else
            Formularios::Mostra_Dica_Item_Lista(DirDiretorio, mouse->position().toPoint(), 2);
        return false;
    }
    // Reaching the list by Tab also gives the name of its current file. With no current row, Text1
    // keeps what was typed.
    if (evento->type() == QEvent::FocusIn && alvo == lstArquivos) {
        Copia_Nome_Selecionado();
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (KeyCodes::enterKey(tecla->key()))
        return Tecla_Enter(alvo, tecla);
    // During a run Cancelar is disabled, so Escape falls to the last return, which consumes it
    // without closing the dialog.
    if (tecla->key() == Qt::Key_Escape && cmdCancelar->isEnabled()) {
        cmdCancelar->setFocus();
        cmdCancelar->click();
        return true;
    }
    // Escape that the form left to its controls never reaches the dialog's
    // closing.
    return tecla->key() == Qt::Key_Escape;
}

// The Enter that chose a unit in the open list ends at the list, and the
// folder list's opens the folder. While no name is given, the file list's
// gives the name of its file and the focus to Ok, which the next Enter
// presses.
bool frmImportar::Tecla_Enter(QObject *alvo, QKeyEvent *tecla)
{
    if (const auto *lista = qobject_cast<const ChoiceBox *>(alvo); lista && lista->handingOn())
        return false;
    if (alvo == DirDiretorio)
        return false;
    if (alvo == lstArquivos && !cmdOk->isEnabled() && KeyCodes::plainEnter(tecla->key(), tecla->modifiers())) {
        // Without a current row the key does nothing, but it is still consumed below, so it cannot
        // go on to the default button.
        if (lstArquivos->currentItem()) {
            Copia_Nome_Selecionado();
            if (cmdOk->isEnabled())
                cmdOk->setFocus();
        }
        return true;
    }
    return Formularios::Enter_No_Dialogo(static_cast<QWidget *>(alvo), tecla, cmdOk);
}

void frmImportar::Copia_Nome_Selecionado()
{
    if (const QListWidgetItem *item = lstArquivos->currentItem())
        Text1->setText(item->text());
}

frmImportar::~frmImportar()
{
    // A provisional declaration of an interrupted run goes, and the one it
    // was to replace is listed again.
    User_Types_Public::Limpa_Declaracao_Corrente();
    F_ImportarDeclaracao::Posicao_Leitura = 0;
    QSqlQuery q(Banco::db());
    if (q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 1"))) {
        QList<int> provisorias;
        // The keys are collected before the first delete, so the table is not changed while the
        // query is still reading it.
        while (q.next())
            provisorias << q.value(0).toInt();
        for (int id : provisorias) {
            // The mark is undone while the provisional row still exists; the row is deleted just
            // after.
            Formularios::DesmarcaDeclaracaoExistente(id);
            QSqlQuery d(Banco::db());
            d.prepare(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"));
            d.addBindValue(id);
            d.exec();
        }
    }
    // Both callbacks hold this dialog's pointer and stay set after each run, so they must be
    // emptied before the dialog is gone.
    F_ImportarDeclaracao::Mostra_Progresso = nullptr;
    F_ImportarDeclaracao::Atualiza_Pic = nullptr;
}

QStringList frmImportar::Arquivos_Da_Pasta(const QString &pasta)
{
    // With Ano_Exercicio at 2011 the name looked for is KOVA2011.TXT.
    const QString anual = QStringLiteral("KOVA") + VarPublica::Ano_Exercicio + QStringLiteral(".TXT");
    QStringList nomes;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString maiusculo = nome.toUpper();
        // The comparison uses the upper-case copy, but the list gets the name as it is on disk.
        // The length test refuses a file called just ".dec", which has 4 characters, and accepts
        // "a.dec" with 5. QTS needs no dot before it.
        if (maiusculo.trimmed() == anual || maiusculo.endsWith(QLatin1String("QTS"))
            || (maiusculo.size() > 4 && maiusculo.endsWith(QLatin1String(".DEC"))))
            nomes << nome;
    }
    return nomes;
}

void frmImportar::Muda_Pasta(const QString &novaPasta)
{
    pasta = novaPasta;
    escolha->Mostra_Pasta(pasta);
    lstArquivos->clear();
    lstArquivos->addItems(Arquivos_Da_Pasta(pasta));
    // No file is chosen in a new folder. Clearing Text1 next removes the name from the old folder,
    // which disables Ok.
    lstArquivos->setCurrentRow(-1);
    Text1->clear();
}

void frmImportar::Atualiza_Pic()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Atualiza_Pic)");
    lblNome->setText(Identificacao_Importacao::Nome());
    lblCGC->setText(Identificacao_Importacao::CNPJ());
    lblAnoCalendario->setText(Identificacao_Importacao::Ano());
    lblTipo->setText(Identificacao_Importacao::Tipo());
}

// Runs the whole import before returning. A relative name is looked up in the listed folder; an
// absolute path in Text1 bypasses that folder, and so its check.
void frmImportar::Importa()
{
    // The folder is the one the user picked: one removed or renamed since is
    // said gone, naming it, and never swapped for the folder the tree went to.
    const QString nome = Text1->text().trimmed();
    if (!QDir::isAbsolutePath(nome) && !QFileInfo(pasta).isDir()) {
        Geral::Exibe_Mensagem(QString(), MessageService::vbCritical, QString(), std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt,
                              QStringLiteral("A pasta de origem não existe mais: foi removida, ou a sua unidade "
                                             "retirada.##A declaração não foi importada."),
                              pasta);
        // Leaves before the panels and buttons change, so the user can pick another folder at
        // once.
        return;
    }
    Frame1->hide();
    fraDeclaracao->show();
    Label1->setText(QStringLiteral("Importando declaração"));
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda})
        b->setEnabled(false);
    // The run holds the event loop: the panel is painted as it changes.
    F_ImportarDeclaracao::Mostra_Progresso = [this](int v) {
        // Repainting happens just when the value changes, so repeated reports of the same progress
        // cost no drawing.
        if (ProgressBar1->value() != v) {
            ProgressBar1->setValue(v);
            ProgressBar1->repaint();
        }
    };
    F_ImportarDeclaracao::Atualiza_Pic = [this] {
        Atualiza_Pic();
        fraDeclaracao->repaint();
    };
    {
        // The inner block ends the busy cursor and the key guard before the pendency window opens,
        // which has to answer the user's keys.
        BusyCursor ampulheta;
        // The dialog is at work: what is typed meanwhile answers none of the
        // import's questions and notices, nor presses its buttons after.
        HeldKeys::Job trabalho(this);
        // A typed name finds its file of the folder whatever the case it was typed in.
        F_ImportarDeclaracao::LerDisquete(QDir::isAbsolutePath(nome) ? nome : ProgramFiles::localiza(pasta, nome));
    }
    fraDeclaracao->hide();
    Frame1->show();
    Label1->setText(Texto_Selecionar);

    // The temporary key wins when there is one: with a temporary 12 and a current 5, the
    // pendencies of 12 are shown. With 0 the current declaration's key is used.
    const int declaracao = F_ImportarDeclaracao::Id_Declaracao_Temporaria != 0
                               ? F_ImportarDeclaracao::Id_Declaracao_Temporaria
                               : User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (frmErroImportacao::Tem_Pendencias(declaracao)) {
        // The window lives on the stack, so its destructor deletes the listed pendencies at the
        // end of this block.
        frmErroImportacao janela(declaracao, this);
        ModalDialog::exec(&janela);
    }
    // Cleared after the pendency window, which reads the current declaration for its heading; the
    // next import starts without the keys of this one.
    F_ImportarDeclaracao::Declaracao_Rejeitada = 0;
    F_ImportarDeclaracao::Id_Declaracao_Temporaria = 0;
    User_Types_Public::Limpa_Declaracao_Corrente();
    // Ok is not enabled here: it stays disabled until the text of Text1 changes.
    cmdCancelar->setEnabled(true);
    cmdAjuda->setEnabled(true);
}
