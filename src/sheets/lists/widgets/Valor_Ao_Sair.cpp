/*
 * Attaches an event filter to a line edit that rewrites its number in the display pattern as the
 * focus leaves. The filter is a child of the field and is destroyed with it. It returns false in
 * every case, so the field still handles the event itself.
 */
#include "Valor_Ao_Sair.h"

#include "sheets/model/Valor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class Formatador : public QObject
{
public:
    Formatador(QLineEdit *campo, const QString &mascara) : QObject(campo), m_campo(campo), m_mascara(mascara) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != m_campo || evento->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            formata();
        return false;
    }

private:
    void formata()
    {
        const QString texto = m_campo->text();
        Valor valor;
        if (texto.trimmed().isEmpty() || Valor::tentaLer(texto, valor) != Mascara::Leitura::Numero)
            return;
        const QString formatado = valor.formata(m_mascara);
        Valor lido;
        // The formatted text is read back and compared: 1,239 in a two-place pattern would lose a
        // digit, so it stays as typed.
        if (formatado == texto || Valor::tentaLer(formatado, lido) != Mascara::Leitura::Numero || lido != valor)
            return;
        m_campo->setText(formatado);
    }

    QLineEdit *m_campo;
    QString m_mascara;
};

}

void Formata_Valor_Ao_Sair(QLineEdit *campo, const QString &mascara)
{
    if (!campo || mascara.isEmpty())
        return;
    campo->installEventFilter(new Formatador(campo, mascara));
}
