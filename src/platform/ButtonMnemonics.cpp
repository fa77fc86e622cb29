#include "ButtonMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QShortcutEvent>

namespace {

class Filtro : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Shortcut)
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        const auto *atalho = static_cast<QShortcutEvent *>(evento);
        if (!botao || atalho->isAmbiguous() || !botao->isEnabled() || botao->shortcut().isEmpty()
            || atalho->key() != botao->shortcut())
            return false;
        // A check box or an option button takes the focus as Qt's own
        // animated click gives it; a push button leaves the focus to what
        // its click does.
        if (botao->isCheckable() && botao->focusPolicy() & Qt::ClickFocus)
            botao->setFocus();
        botao->click();
        return true;
    }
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
