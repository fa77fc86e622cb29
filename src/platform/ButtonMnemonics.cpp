#include "ButtonMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>

namespace {

// Whether a click gives the widget the focus: its policy, and its focus
// proxy's, take the focus on a click.
bool Toma_Foco_No_Clique(const QWidget *w)
{
    const QWidget *destino = w;
    while (destino->focusProxy())
        destino = destino->focusProxy();
    return (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
        && (destino->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// The focus a mouse press in the middle of the button gives, as the
// application gives it: to the button, or else to the nearest of its parents
// in the window that takes the focus on a click and holds the point, unless
// the focus is already in one of them on the way.
void Foco_Do_Clique(QAbstractButton *botao)
{
    QPoint ponto = botao->rect().center();
    for (QWidget *w = botao; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(ponto) && Toma_Foco_No_Clique(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
        const QWidget *foco = w->focusProxy() ? w->focusProxy() : w;
        if (foco->hasFocus())
            return;
        ponto += w->pos();
    }
}

class Filtro : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::ShortcutOverride) {
            // The key is checked against the shortcuts right after this.
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            m_tecla = QKeySequence(tecla->keyCombination());
            m_repeticao = tecla->isAutoRepeat();
            return false;
        }
        if (evento->type() != QEvent::Shortcut)
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        const auto *atalho = static_cast<QShortcutEvent *>(evento);
        if (!botao || atalho->isAmbiguous() || !botao->isEnabled() || botao->shortcut().isEmpty()
            || atalho->key() != botao->shortcut())
            return false;
        // A held key pressed the button once, as it went down.
        if (m_repeticao && atalho->key() == m_tecla)
            return true;
        clica(botao);
        return true;
    }

private:
    static void clica(QAbstractButton *botao)
    {
        const QPointer<QAbstractButton> alvo(botao);
        Foco_Do_Clique(botao);
        // What leaving the field did (its row written, a message answered)
        // can have closed the form or switched the button off or hidden it:
        // a click then reaches no button.
        if (alvo && alvo->isEnabled() && alvo->isVisible())
            alvo->click();
    }

    QKeySequence m_tecla;
    bool m_repeticao = false;
};

QPointer<Filtro> &filtro()
{
    static QPointer<Filtro> instalado;
    return instalado;
}

}

namespace ButtonMnemonics {

void instala()
{
    if (filtro() || !qApp)
        return;
    filtro() = new Filtro(qApp);
    qApp->installEventFilter(filtro());
}

}
