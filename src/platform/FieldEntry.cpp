#include "FieldEntry.h"

#include "KeyCodes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr char Propriedade_Numerico[] = "kovaCampoNumerico";

// A text field the user can edit: a line edit, an editable list's line, a text box.
bool textoEditavel(const QObject *alvo)
{
    if (const auto *lista = qobject_cast<const QComboBox *>(alvo))
        alvo = lista->lineEdit();
    const auto *w = qobject_cast<const QWidget *>(alvo);
    if (!w || !w->isEnabled())
        return false;
    if (const auto *linha = qobject_cast<const QLineEdit *>(w))
        return !linha->isReadOnly();
    if (const auto *texto = qobject_cast<const QTextEdit *>(w))
        return !texto->isReadOnly();
    if (const auto *texto = qobject_cast<const QPlainTextEdit *>(w))
        return !texto->isReadOnly();
    return false;
}

// The window losing or regaining the activation (a message box over it, a
// pop-up) moves no focus of the user's.
bool Ativacao(const QFocusEvent *evento)
{
    return evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason;
}

// Whether the field shows a value: a character in a place of its mask, or
// any text where it has none.
bool TemValor(const QLineEdit *campo)
{
    if (campo->inputMask().isEmpty())
        return !campo->text().isEmpty();
    const FieldEntry::Lugares_Mascara lugares = FieldEntry::lugaresMascara(campo->inputMask());
    const QString exibido = campo->displayText();
    for (qsizetype i = 0; i < lugares.entrada.size() && i < exibido.size(); ++i)
        if (lugares.entrada[i] && exibido[i] != lugares.branco)
            return true;
    return false;
}

// Makes a field that can be typed into ready for what is typed next: its
// value selected, so that typing replaces it; a masked field that holds none
// with its caret at its first empty place, where a caret past the mask's
// last place (as setting its text leaves it) would drop every digit.
void Prepara_Digitacao(QLineEdit *campo)
{
    if (!campo || campo->isReadOnly() || !campo->isEnabled())
        return;
    if (TemValor(campo)) {
        campo->selectAll();
        return;
    }
    if (const int vazia = FieldEntry::primeiraPosicaoVazia(campo); vazia >= 0)
        campo->setCursorPosition(vazia);
}

// Whether the focus is in the widget again, or will be once its window is
// active again.
bool FocoVolta(const QWidget *w)
{
    const QWidget *foco = QApplication::focusWidget();
    if (foco == w)
        return true;
    return (!foco || foco->window() != w->window()) && w->window()->focusWidget() == w;
}

// Whether the key types a blank into a place of the masked field that takes
// a digit.
bool BrancoEmAlgarismo(const QObject *alvo, const QKeyEvent *tecla)
{
    const auto *campo = qobject_cast<const QLineEdit *>(alvo);
    if (!campo || !tecla || campo->inputMask().isEmpty() || campo->isReadOnly())
        return false;
    const FieldEntry::Lugares_Mascara lugares = FieldEntry::lugaresMascara(campo->inputMask());
    const QString texto = tecla->text();
    if (texto.isEmpty() || texto.count(lugares.branco) != texto.size())
        return false;
    // The character goes to the place at the caret, or at the start of the
    // selection it replaces, or past the mask's fixed characters there.
    qsizetype lugar = campo->hasSelectedText() ? campo->selectionStart() : campo->cursorPosition();
    while (lugar < lugares.entrada.size() && !lugares.entrada[lugar])
        ++lugar;
    return lugar < lugares.algarismo.size() && lugares.algarismo[lugar];
}

// Follows a click on a line edit from its press to its release: the field puts
// the caret where the press lands, and the release applies the rule. The first
// click after the field got the focus from that click (its focus-in comes
// before the press) or from the program (a form's first field, a value refused
// and the focus put back) is an entry; once the user clicked in it, came to it
// with the keyboard, which selects the value itself, or pressed a key in it
// (an arrow or Home to mend the value), a click places the caret.
class Filtro : public QObject
{
public:
    using QObject::QObject;

    // The program put the focus back into the field after refusing its value
    // (the focus may reach it later, when the window gets its activation
    // back): its next click is an entry, and until a click or a key other than
    // a character the value stays selected for typing to replace it.
    void devolve(QLineEdit *campo)
    {
        m_entrada = m_selecao = campo;
        Prepara_Digitacao(campo);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::ShortcutOverride: {
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            if (FieldEntry::selecionaTudo(objeto, tecla)) {
                evento->accept();
                return true;
            }
            // The window's command takes the key: the text field, which would
            // take it for a binding of its own (Ctrl+E the end of the line,
            // Ctrl+A a selection), never sees it.
            if (textoEditavel(objeto) && FieldEntry::comandoDaJanela(objeto, tecla)) {
                evento->ignore();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (BrancoEmAlgarismo(objeto, static_cast<QKeyEvent *>(evento)))
                return true;
            if (const auto *tecla = static_cast<QKeyEvent *>(evento); !KeyCodes::modifierKey(tecla->key())) {
                if (objeto == m_entrada)
                    m_entrada = nullptr;
                if (objeto == m_selecao)
                    teclaNaSelecao(tecla);
            }
            break;
        case QEvent::FocusIn:
            if (auto *campo = qobject_cast<QLineEdit *>(objeto)) {
                const auto *foco = static_cast<QFocusEvent *>(evento);
                if (foco->reason() == Qt::MouseFocusReason || foco->reason() == Qt::OtherFocusReason)
                    m_entrada = campo;
                else if (!Ativacao(foco))
                    m_entrada = nullptr;
                if (campo == m_selecao)
                    Prepara_Digitacao(campo);
            }
            break;
        case QEvent::FocusOut:
            // The field left, but for a focus-out that reaches it after the
            // program gave the focus back (the refusal came on leaving it).
            if (auto *campo = qobject_cast<QLineEdit *>(objeto);
                campo && !Ativacao(static_cast<QFocusEvent *>(evento)) && !FocoVolta(campo)) {
                if (campo == m_entrada)
                    m_entrada = nullptr;
                if (campo == m_selecao)
                    m_selecao = nullptr;
            }
            break;
        case QEvent::MouseButtonPress:
            if (objeto == m_selecao)
                m_selecao = nullptr;
            if (auto *campo = qobject_cast<QLineEdit *>(objeto)) {
                const bool esquerdo = static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
                m_clique = esquerdo ? campo : nullptr;
                m_cliqueEntrada = esquerdo && campo == m_entrada;
                // A press elsewhere leaves the entry alone: leaving a field
                // with a click can bring the focus back to it (a value
                // refused) before the press reaches the field clicked.
                if (campo == m_entrada)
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
    // A character typed replaces the value given back, even where the line
    // edit's own focus-out, coming after the refusal, dropped its selection;
    // any other key (an arrow, Home) means to mend it.
    void teclaNaSelecao(const QKeyEvent *tecla)
    {
        QLineEdit *campo = m_selecao;
        m_selecao = nullptr;
        const QString texto = tecla->text();
        const bool caractere = !texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & Qt::ControlModifier)
                               && !KeyCodes::altCharacter(tecla->modifiers(), texto);
        if (caractere && !campo->hasSelectedText())
            Prepara_Digitacao(campo);
    }

    QPointer<QLineEdit> m_selecao;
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

QPointer<Filtro> &filtro()
{
    static QPointer<Filtro> instalado;
    return instalado;
}

}

namespace FieldEntry {

void instala()
{
    if (filtro() || !qApp)
        return;
    filtro() = new Filtro(qApp);
    qApp->installEventFilter(filtro());
}

bool selecionaTudo(const QObject *alvo, const QKeyEvent *tecla)
{
    return tecla && tecla->matches(QKeySequence::SelectAll) && textoEditavel(alvo) && !comandoDaJanela(alvo, tecla);
}

bool recorta(const QObject *alvo, const QKeyEvent *tecla)
{
    return tecla && tecla->matches(QKeySequence::Cut) && textoEditavel(alvo) && !comandoDaJanela(alvo, tecla);
}

bool comandoDaJanela(const QObject *alvo, const QKeyEvent *tecla)
{
    // Every key pressed in a text field is asked about: one that cannot be a
    // command, as most are, costs no walk over the window's objects.
    constexpr Qt::KeyboardModifiers comando = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const auto *w = qobject_cast<const QWidget *>(alvo);
    if (!w || !tecla || !(tecla->modifiers() & comando))
        return false;
    const QKeySequence sequencia(tecla->keyCombination());
    for (const QAction *acao : w->window()->findChildren<QAction *>())
        if (acao->isEnabled() && acao->shortcuts().contains(sequencia))
            return true;
    return false;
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
    static const QString algarismos = QStringLiteral("90Dd#HhBb");
    static const QString semLugar = QStringLiteral("<>![]{}");
    Lugares_Mascara lugares;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'\\' && i + 1 < mascara.size()) {
            lugares.entrada << false;
            lugares.algarismo << false;
            ++i;
        } else if (c == u';') {
            if (i + 1 < mascara.size())
                lugares.branco = mascara[i + 1];
            break;
        } else if (!semLugar.contains(c)) {
            lugares.entrada << entradas.contains(c);
            lugares.algarismo << algarismos.contains(c);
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
        if (vazia < 0) {
            // Every place is filled: a digit typed at the caret would only
            // overwrite the value, and one typed past its end would vanish.
            if (entrada)
                campo->selectAll();
        } else if (campo->cursorPosition() > vazia) {
            campo->setCursorPosition(vazia);
        }
        return;
    }
    if (numerico(campo) && (entrada || Zero(campo->text())))
        campo->selectAll();
}

void devolveFoco(QWidget *campo)
{
    if (!campo)
        return;
    campo->setFocus(Qt::OtherFocusReason);
    auto *linha = qobject_cast<QLineEdit *>(campo);
    if (!linha)
        return;
    if (filtro())
        filtro()->devolve(linha);
    else
        Prepara_Digitacao(linha);
}

}
