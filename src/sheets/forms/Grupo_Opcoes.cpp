/*
 * Builds a labelled set of radio buttons and turns what happens on them into signals for the form.
 * An event filter on each button sees keys and focus changes first: it swallows some keys, moves
 * the choice on Up and Down, and hands Enter and Tab on as signals. Clicks reach the form through
 * the button group, which stays silent when the program sets the choice. The last part puts a
 * form's hand-overs into the grid's global hooks and takes them out when that form is destroyed.
 */
#include "Grupo_Opcoes.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace {

// An option button that shows the focus whenever it holds it. The style
// draws the focus frame only once the window has seen a focus move by Tab,
// and the groups take the focus from the program (the grid's hand-over, the
// arrows, Enter from the group before), never by Tab.
class Botao_Opcao : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void initStyleOption(QStyleOptionButton *opcao) const override
    {
        QRadioButton::initStyleOption(opcao);
        if (hasFocus())
            opcao->state |= QStyle::State_KeyboardFocusChange;
    }
};

}

Grupo_Opcoes::Grupo_Opcoes(const QString &nome, const QString &texto, const QList<Opcao> &opcoes, bool vertical,
                           QWidget *pai)
    : QFrame(pai)
{
    setObjectName(nome);
    m_grupo = new QButtonGroup(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    if (!texto.isEmpty()) {
        rotulo = new QLabel(texto, this);
        rotulo->setObjectName(nome + QStringLiteral("_Rotulo"));
        rotulo->setToolTip(texto.trimmed());
        rotulo->setWordWrap(true);
        layout->addWidget(rotulo, 1);
    }
    // Without the cast the two arms would have unrelated pointer types and the conditional would
    // not compile.
    QBoxLayout *botoes = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    for (const Opcao &opcao : opcoes) {
        auto *b = new Botao_Opcao(opcao.second, this);
        b->setObjectName(QStringLiteral("%1_%2").arg(nome).arg(opcao.first));
        m_grupo->addButton(b, opcao.first);
        m_botoes << b;
        botoes->addWidget(b);
        // The filter runs before the button's own key handling, so the arrow keys never reach the
        // navigation built into QRadioButton.
        b->installEventFilter(this);
    }
    layout->addLayout(botoes);
    // idClicked follows a click, also one made by click(), but not setChecked(): this is what
    // keeps seleciona silent.
    connect(m_grupo, &QButtonGroup::idClicked, this, &Grupo_Opcoes::escolhido);
}

QRadioButton *Grupo_Opcoes::botao(int indice) const
{
    return qobject_cast<QRadioButton *>(m_grupo->button(indice));
}

int Grupo_Opcoes::selecionado() const
{
    return m_grupo->checkedId();
}

void Grupo_Opcoes::seleciona(int indice)
{
    if (QRadioButton *b = botao(indice)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied while it stays exclusive.
    m_grupo->setExclusive(false);
    for (QRadioButton *b : m_botoes)
        b->setChecked(false);
    m_grupo->setExclusive(true);
}

bool Grupo_Opcoes::foca(int indice)
{
    QRadioButton *b = botao(indice);
    // isVisibleTo asks whether the button would show once its window does, so the focus can be
    // given before the window is on screen.
    if (!b || !b->isVisibleTo(window()) || !b->isEnabled())
        return false;
    b->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Grupo_Opcoes::temFoco() const
{
    for (QRadioButton *b : m_botoes)
        if (b->hasFocus())
            return true;
    return false;
}

bool Grupo_Opcoes::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *b = qobject_cast<QRadioButton *>(objeto);
    if (!b || !m_botoes.contains(b))
        return QFrame::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        emit focoEntrou();
        return false;
    }
    if (evento->type() == QEvent::FocusOut) {
        emit focoSaiu();
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const Qt::KeyboardModifiers mods = tecla->modifiers();
    switch (tecla->key()) {
    case Qt::Key_F4:
        // Plain F4 is swallowed; Alt+F4 goes on, so that the window can still be closed from a
        // button.
        return !(mods & Qt::AltModifier);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return true;
        // Shift+Tab usually arrives as Key_Backtab, but a Tab with Shift held counts as going back
        // too.
        emit tabulacao(tecla->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return true;
        emit enter();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // This is a position in the order shown, not the button's index. The ends do not wrap:
        // with three buttons, Down on the last gives 3 and nothing moves. A disabled neighbour
        // also stops the move; it is not skipped.
        const int i = int(m_botoes.indexOf(b)) + (tecla->key() == Qt::Key_Down ? 1 : -1);
        if (i >= 0 && i < m_botoes.size() && m_botoes[i]->isEnabled()) {
            m_botoes[i]->setFocus(Qt::OtherFocusReason);
            // The click both checks the button and raises escolhido, as a mouse click would.
            m_botoes[i]->click();
        }
        return true;
    }
    default:
        break;
    }
    // F2 to F12 do nothing here.
    if (tecla->key() >= Qt::Key_F2 && tecla->key() <= Qt::Key_F12)
        return true;
    // Other keys, Space among them, go on to the button itself.
    return false;
}

namespace Passagens_Opcoes {

namespace {

// The last form to install its hand-overs; the pointer is compared, never followed.
const QObject *dono_atual = nullptr;

void Nada(Config_Grid::Grade &) {}

Passagem Ou_Nada(Passagem p)
{
    // Calling an empty std::function throws, so the hooks get a function that does nothing
    // instead.
    return p ? std::move(p) : Passagem(Nada);
}

}

void Instala(QObject *dono, Passagem aposUltimaColuna, Passagem abaixoUltimaLinha, Passagem acimaPrimeiraLinha)
{
    dono_atual = dono;
    Config_Grid::Passa_Opcoes_Apos_Ultima_Coluna = Ou_Nada(std::move(aposUltimaColuna));
    Config_Grid::Passa_Opcoes_Abaixo_Ultima_Linha = Ou_Nada(std::move(abaixoUltimaLinha));
    Config_Grid::Passa_Opcoes_Acima_Primeira_Linha = Ou_Nada(std::move(acimaPrimeiraLinha));
    QObject::connect(dono, &QObject::destroyed, [dono] {
        // A newer form may have installed its own hand-overs before this one goes; those must
        // stay.
        if (dono_atual != dono)
            return;
        dono_atual = nullptr;
        Config_Grid::Passa_Opcoes_Apos_Ultima_Coluna = Nada;
        Config_Grid::Passa_Opcoes_Abaixo_Ultima_Linha = Nada;
        Config_Grid::Passa_Opcoes_Acima_Primeira_Linha = Nada;
    });
}

}
