#pragma once
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <utility>

// A text field that binds a key for itself, as a keyboard scheme binds Ctrl+E
// to the end of a line edit's line: it claims the key before any shortcut of
// its window (it accepts the key's ShortcutOverride), and its press of the key
// does what the field's binding says.
class Campo_Tecla_Propria : public QLineEdit
{
public:
    using Tecla = std::function<bool(const QKeyEvent *)>;
    using Acao = std::function<void(QLineEdit *, QKeyEvent *)>;

    Campo_Tecla_Propria(const QString &texto, Tecla tecla, Acao acao, QWidget *pai)
        : QLineEdit(texto, pai), m_tecla(std::move(tecla)), m_acao(std::move(acao))
    {
    }

protected:
    bool event(QEvent *evento) override
    {
        if (evento->type() == QEvent::ShortcutOverride && m_tecla(static_cast<QKeyEvent *>(evento))) {
            evento->accept();
            return true;
        }
        return QLineEdit::event(evento);
    }

    void keyPressEvent(QKeyEvent *evento) override
    {
        if (m_tecla(evento))
            m_acao(this, evento);
        else
            QLineEdit::keyPressEvent(evento);
    }

private:
    Tecla m_tecla;
    Acao m_acao;
};
