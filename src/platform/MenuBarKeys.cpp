/*
 * Remembers the widget that loses the focus to a menu bar and watches the key presses that reach
 * the bar afterwards. The bar keeps those it can use; on another one the focus goes back first and
 * a copy of the key follows it. The remembered widget is dropped as the focus is returned, so each
 * loan is given back once.
 */
#include "MenuBarKeys.h"

#include "KeyCodes.h"
#include "heldkeys/Placing.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

namespace MenuBarKeys {

namespace {

// The keys the menu bar itself walks its menus by.
bool walksTheMenus(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return KeyCodes::modifierKey(key->key());
    }
}

// A menu's letter: the menu bar opens that menu.
bool opensAMenu(const QMenuBar *bar, const QKeyEvent *key)
{
    if (key->text().size() != 1)
        return false;
    // A mnemonic's sequence reads like "Alt+D", so its end is compared with the upper-case letter.
    const QKeySequence letter = QKeySequence(key->text().toUpper().at(0).unicode());
    for (const QAction *action : bar->actions())
        if (action->isVisible() && action->isEnabled()
            && QKeySequence::mnemonic(action->text()).toString().endsWith(letter.toString()))
            return true;
    return false;
}

class Rule : public QObject
{
public:
    explicit Rule(QObject *parent) : QObject(parent)
    {
        // Focus that comes from another menu bar or from the open popup is not recorded, so the
        // widget noted before stays the one to return to.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *before, QWidget *now) {
            if (qobject_cast<QMenuBar *>(now) && before && !qobject_cast<QMenuBar *>(before)
                && before->window() != QApplication::activePopupWidget())
                m_lent = before;
        });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *bar = qobject_cast<QMenuBar *>(object);
        if (!bar || !bar->hasFocus() || QApplication::activePopupWidget() || !m_lent || !m_lent->isVisible())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            givesBack();
            return true;
        }
        if (walksTheMenus(key) || opensAMenu(bar, key))
            return false;
        QWidget *to = givesBack();
        const std::unique_ptr<QKeyEvent> again = HeldKeys::copyOf(key);
        // This event passes the application's filters again, but its target is never a menu bar,
        // so this rule lets it through.
        QCoreApplication::sendEvent(to, again.get());
        return true;
    }

private:
    // The focus back where it was: the menu bar, losing it, leaves its keys.
    QWidget *givesBack()
    {
        QWidget *to = m_lent;
        m_lent = nullptr;
        to->setFocus(Qt::MenuBarFocusReason);
        return to;
    }

    // Turns null when the widget is destroyed; the filter then leaves the key to the menu bar.
    QPointer<QWidget> m_lent;
};

}

void instala()
{
    static Rule *rule = nullptr;
    // A call made before the application exists installs nothing, and a later one still can.
    if (rule || !qApp)
        return;
    rule = new Rule(qApp);
    qApp->installEventFilter(rule);
}

}
