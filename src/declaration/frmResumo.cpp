/*
 * Builds a modal dialog that sets the new declaration beside the existing one and asks the user
 * what to do. The constructor creates the widgets and lays them out, then Form_Load fills them
 * from the screen that Resumo_Declaracao computes out of VarPublica::Dados_Resumo. That shared
 * record must therefore be filled before the dialog is constructed. The answer goes back into the
 * same record, not into the dialog's result code.
 */
#include "frmResumo.h"

#include "Resumo_Declaracao.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel *rotulo(QWidget *pai, const QString &nome, bool quebra = true)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setWordWrap(quebra);
    // Plain text keeps Qt from detecting markup, so a "<" in the data is shown as typed.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}

frmResumo::frmResumo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmResumo"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    setModal(true);

    lblIdentNova = rotulo(this, QStringLiteral("lblIdentNova"), false);
    for (int i = 0; i < 2; ++i) {
        lblMsg[i] = rotulo(this, QStringLiteral("lblMsg_%1").arg(i));
        lblCarac[i] = rotulo(this, QStringLiteral("lblCarac_%1").arg(i));
        lblCarac[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblCarac[i]->setFrameShape(QFrame::Panel);
        lblCarac[i]->setFrameShadow(QFrame::Sunken);
        lblCarac[i]->setMinimumWidth(420);
    }
    for (int i = 0; i < 4; ++i) {
        lblTitulo[i] = rotulo(this, QStringLiteral("lblTitulo_%1").arg(i), false);
        QFont negrito = lblTitulo[i]->font();
        negrito.setBold(i < 2);
        lblTitulo[i]->setFont(negrito);
    }
    lblTitulo[0]->setText(QStringLiteral("Nova Declaração"));
    lblTitulo[1]->setText(QStringLiteral("Declaração Existente"));

    // Indexed by button number, the same number cmdBotoes_Click records. Button 1 gets its caption
    // in Form_Load.
    static const std::array<const char *, 5> legendas = {"&Abrir", "", "&Cancelar", "&Ok", "&Cancelar"};
    for (int i = 0; i < Resumo_Declaracao::Qtd_Botoes; ++i) {
        cmdBotoes[i] = new QPushButton(QString::fromUtf8(legendas[static_cast<std::size_t>(i)]), this);
        cmdBotoes[i]->setObjectName(QStringLiteral("cmdBotoes_%1").arg(i));
        cmdBotoes[i]->setAutoDefault(false);
        connect(cmdBotoes[i], &QPushButton::clicked, this, [this, i] { cmdBotoes_Click(i); });
    }
    cmdBotoes[3]->setDefault(true);

    for (int p = 0; p < 2; ++p) {
        PicBotoes[p] = new QWidget(this);
        PicBotoes[p]->setObjectName(QStringLiteral("PicBotoes_%1").arg(p));
        auto *linha = new QHBoxLayout(PicBotoes[p]);
        linha->addStretch();
        // Panel 0 holds buttons 3 and 4, panel 1 holds 0, 1 and 2. Both start hidden and Form_Load
        // shows the one that tela.Painel picks, which must be 0 or 1.
        static const QList<int> botoes[2] = {{3, 4}, {0, 1, 2}};
        for (int i : botoes[p])
            linha->addWidget(cmdBotoes[i]);
        linha->addStretch();
        PicBotoes[p]->hide();
    }

    auto *colunas = new QGridLayout;
    for (int c = 0; c < 2; ++c) {
        colunas->addWidget(lblTitulo[c], 0, c);
        // Titles 2 and 3 go under the bold headings: for c = 1, lblTitulo[3] lands in row 1,
        // column 1.
        colunas->addWidget(lblTitulo[c + 2], 1, c);
        colunas->addWidget(lblCarac[c], 2, c);
    }
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(lblIdentNova);
    tudo->addWidget(lblMsg[0]);
    tudo->addLayout(colunas);
    tudo->addWidget(lblMsg[1]);
    tudo->addWidget(PicBotoes[0]);
    tudo->addWidget(PicBotoes[1]);
    // Ties the dialog to its size hint, so it adapts to the texts and the panel that Form_Load
    // sets afterwards, and the user can't resize it.
    tudo->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

void frmResumo::Form_Load()
{
    auto &dados = VarPublica::Dados_Resumo;
    const Resumo_Declaracao::tpTelaResumo tela = Resumo_Declaracao::Monta_Tela_Resumo(dados);
    lblCarac[0]->setText(tela.Caracteristicas_Nova);
    lblCarac[1]->setText(tela.Caracteristicas_Existente);
    lblMsg[0]->setText(tela.Mensagem_Topo);
    PicBotoes[tela.Painel]->show();
    lblMsg[1]->setText(tela.Mensagem_Base);
    lblIdentNova->setText(tela.Identificacao);
    // dados is a reference, so this prepares the answer in the shared record before any button can
    // be pressed.
    Resumo_Declaracao::Inicia_Resposta(dados);
    cmdBotoes[1]->setText(tela.Legenda_Acao);
    lblTitulo[2]->setText(tela.Titulo_Nova);
    lblTitulo[3]->setText(tela.Titulo_Existente);
}

// Centred on the screen, at its top.
void frmResumo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (const QScreen *tela = screen()) {
        const QRect area = tela->availableGeometry();
        // area.left() matters on a second monitor: with left 1920, width 1920 and a frame 900
        // wide, x is 1920 + 510 = 2430.
        move(area.left() + (area.width() - frameGeometry().width()) / 2, area.top());
    }
}

// The default, Ok, stands on the panel that a stored declaration hides; the
// buttons are not auto-default, so Enter presses the one the focus is on.
void frmResumo::keyPressEvent(QKeyEvent *evento)
{
    if (Formularios::Enter_No_Dialogo(focusWidget(), evento))
        return;
    QDialog::keyPressEvent(evento);
}

// Every button ends in accept(), the two "Cancelar" (2 and 4) included, so only the recorded index
// tells the choices apart. It is stored before the dialog closes, ready for whoever resumes then.
void frmResumo::cmdBotoes_Click(int indice)
{
    Resumo_Declaracao::Registra_Resposta(VarPublica::Dados_Resumo, indice);
    accept();
}
