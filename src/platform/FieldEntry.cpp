#include "FieldEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr char Propriedade_Numerico[] = "kovaCampoNumerico";

// Follows a click on a line edit from its press to its release: the field puts
// the caret where the press lands, and the release applies the rule. A click
// that gives the field the focus (its focus-in comes before the press) is an
// entry.
class Filtro : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (auto *campo = qobject_cast<QLineEdit *>(objeto))
                m_entrada = static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason ? campo : nullptr;
            break;
        case QEvent::FocusOut:
            if (objeto == m_entrada)
                m_entrada = nullptr;
            break;
        case QEvent::MouseButtonPress:
            if (auto *campo = qobject_cast<QLineEdit *>(objeto)) {
                const bool esquerdo = static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
                m_clique = esquerdo ? campo : nullptr;
                m_cliqueEntrada = esquerdo && campo == m_entrada;
                m_entrada = nullptr;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (objeto == m_clique || objeto == m_entrada)
                m_clique = m_entrada = nullptr;
            break;
        case QEvent::MouseButtonRelease:
            if (objeto == m_clique && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
                QLineEdit *campo = m_clique;
                m_clique = nullptr;
                FieldEntry::aplicaClique(campo, m_cliqueEntrada);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QLineEdit> m_entrada;
    QPointer<QLineEdit> m_clique;
    bool m_cliqueEntrada = false;
};

// A number that is zero: "0,00", "0", "0.000,0".
bool Zero(const QString &texto)
{
    bool algarismo = false;
    for (const QChar c : texto) {
        if (c == u'0')
            algarismo = true;
        else if (c != u',' && c != u'.' && c != u' ')
            return false;
    }
    return algarismo;
}

}

namespace FieldEntry {

void instala()
{
    static QPointer<Filtro> filtro;
    if (filtro || !qApp)
        return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

void marcaNumerico(QLineEdit *campo, bool numerico)
{
    if (campo)
        campo->setProperty(Propriedade_Numerico, numerico);
}

bool numerico(const QLineEdit *campo)
{
    return campo && campo->property(Propriedade_Numerico).toBool();
}

// Each character of the mask part (before an unescaped ";") is one place of
// the shown text, but for the case marks and the reserved brackets; a
// backslash makes the next character a fixed one.
Lugares_Mascara lugaresMascara(const QString &mascara)
{
    static const QString entradas = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString semLugar = QStringLiteral("<>![]{}");
    Lugares_Mascara lugares;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'\\' && i + 1 < mascara.size()) {
            lugares.entrada << false;
            ++i;
        } else if (c == u';') {
            if (i + 1 < mascara.size())
                lugares.branco = mascara[i + 1];
            break;
        } else if (!semLugar.contains(c)) {
            lugares.entrada << entradas.contains(c);
        }
    }
    return lugares;
}

int primeiraPosicaoVazia(const QLineEdit *campo)
{
    if (!campo || campo->inputMask().isEmpty())
        return -1;
    const Lugares_Mascara lugares = lugaresMascara(campo->inputMask());
    const QString exibido = campo->displayText();
    for (qsizetype i = 0; i < lugares.entrada.size(); ++i)
        if (lugares.entrada[i] && (i >= exibido.size() || exibido[i] == lugares.branco))
            return int(i);
    return -1;
}

void aplicaClique(QLineEdit *campo, bool entrada)
{
    if (!campo || campo->isReadOnly() || !campo->isEnabled() || campo->hasSelectedText())
        return;
    if (!campo->inputMask().isEmpty()) {
        const int vazia = primeiraPosicaoVazia(campo);
        if (vazia >= 0 && campo->cursorPosition() > vazia)
            campo->setCursorPosition(vazia);
        return;
    }
    if (numerico(campo) && (entrada || Zero(campo->text())))
        campo->selectAll();
}

}
