#include "ButtonMnemonics.h"

#include "KeyCodes.h"
#include "TypeAhead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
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
// the focus is already in one of them on the way. The widget given the focus,
// or none.
QWidget *Foco_Do_Clique(QAbstractButton *botao)
{
    QPoint ponto = botao->rect().center();
    for (QWidget *w = botao; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(ponto) && Toma_Foco_No_Clique(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return w;
        }
        if (w->isWindow())
            return nullptr;
        const QWidget *foco = w->focusProxy() ? w->focusProxy() : w;
        if (foco->hasFocus())
            return nullptr;
        ponto += w->pos();
    }
    return nullptr;
}

// A key held with Alt that would type its character, a letter, digit, sign
// or blank (Alt with Enter, Backspace or Escape is left to the forms' key
// rules).
bool Letra_Com_Alt(const QKeyEvent *tecla)
{
    return KeyCodes::altCharacter(tecla->modifiers(), tecla->text()) && TypeAhead::printable(tecla->text());
}

// A menu bar or an open menu: their letters choose their items.
bool Menu(const QObject *objeto)
{
    return qobject_cast<const QMenu *>(objeto) || qobject_cast<const QMenuBar *>(objeto);
}

class Filtro : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (m_perguntando)
            return false;
        if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() && !Menu(objeto)
            && Letra_Com_Alt(static_cast<QKeyEvent *>(evento)))
            return !segue(static_cast<QWidget *>(objeto), static_cast<QKeyEvent *>(evento));
        if (evento->type() == QEvent::ShortcutOverride) {
            // The key is checked against the shortcuts right after this, and
            // its press comes next.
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
        const QPointer<QWidget> deixado = botao->window()->focusWidget();
        const QPointer<QWidget> focado = Foco_Do_Clique(botao);
        // A field that refuses to be left shows its message and takes the
        // focus back: a mouse click's release then falls on the message box,
        // and the button is not pressed. The window's own focus tells, as the
        // message box may still hold the activation. A button that moves the
        // focus on from its own focus-in is still pressed, as by the mouse.
        // What leaving the field did (its row written, a message answered)
        // can also have closed the form or switched the button off or hidden
        // it: a click then reaches no button.
        if (focado && deixado && deixado != focado && deixado->window()->focusWidget() == deixado)
            return;
        if (alvo && alvo->isEnabled() && alvo->isVisible())
            alvo->click();
    }

    // Whether the press goes on: when the widget it starts from claims it.
    // The press starts at the focus widget, and what that widget leaves
    // unaccepted climbs to its parents as Qt gives it, the same press
    // reaching each in turn: at a parent of the focus widget it is judged by
    // the focus widget's claim again, which its parents' claims join, so
    // that a claimed key goes on up and nothing is kept from one press to the
    // next. Asked at the parent alone, which does not hear the widget's
    // claim, it would be lost.
    bool segue(QWidget *w, const QKeyEvent *tecla)
    {
        QWidget *foco = QApplication::focusWidget();
        return reivindicada(foco && w->isAncestorOf(foco) ? foco : w, tecla);
    }

    // Asks the widget, as the key's way to the shortcuts does, whether it
    // takes the key for itself (it accepts the ShortcutOverride): only such
    // a key reaches it. Qt asked before the press, but the press does not
    // carry the answer, and the form's filter that gave it is on the widget,
    // where it runs after this one: the question is put again.
    bool reivindicada(QObject *objeto, const QKeyEvent *tecla)
    {
        QKeyEvent pergunta(QEvent::ShortcutOverride, tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                           tecla->nativeVirtualKey(), tecla->nativeModifiers(), tecla->text(), tecla->isAutoRepeat(),
                           tecla->count());
        pergunta.ignore();
        const QScopedValueRollback perguntando(m_perguntando, true);
        QCoreApplication::sendEvent(objeto, &pergunta);
        return pergunta.isAccepted();
    }

    QKeySequence m_tecla;
    bool m_repeticao = false;
    bool m_perguntando = false;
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
