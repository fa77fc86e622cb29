#include "FiltroCampos.h"
#include "Formularios_Janela.h"

#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "platform/FieldEntry.h"
#include "platform/KeyCodes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The character code that a key rule gives a character of a text.
int Codigo_Filtrado(QChar c, const QString &tipo, bool separadorDecimal, bool sinalMenos)
{
    int codigo = KeyCodes::ansiCode(c.unicode());
    Formularios::Filtra_Tecla_Campo(codigo, tipo, separadorDecimal, sinalMenos);
    return codigo;
}

QLineEdit *Edicao_Do_Campo(QWidget *campo)
{
    if (auto *edicao = qobject_cast<QLineEdit *>(campo))
        return edicao;
    if (auto *combo = qobject_cast<QComboBox *>(campo))
        return combo->lineEdit();
    return nullptr;
}

}

FiltroCampos::FiltroCampos(QWidget *formulario, bool teclasControle)
    : QObject(formulario), m_formulario(formulario), m_teclasControle(teclasControle)
{
    // Installed on the application, so that a widget the form creates later,
    // and the line edit inside a combo box, are filtered too.
    qApp->installEventFilter(this);
}

void FiltroCampos::filtra(QWidget *campo, const QString &tipo, bool separadorDecimal, bool sinalMenos,
                          const QString &padrao)
{
    if (!campo)
        return;
    m_campos.insert(campo, Tipo{tipo, separadorDecimal, sinalMenos});
    connect(campo, &QObject::destroyed, this, [this](QObject *o) { m_campos.remove(o); });
    if (QLineEdit *edicao = Edicao_Do_Campo(campo)) {
        edicao->setValidator(new ValidadorCampo(edicao, tipo, separadorDecimal, sinalMenos, padrao));
        // A click into a number selects it, as Tab does (a masked one follows its mask).
        FieldEntry::marcaNumerico(edicao, tipo == u"1");
    }
}

bool FiltroCampos::aceitaColagem(const QWidget *campo) const
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    if (m_teclasControle
        && Formularios::Filtra_Teclas_Controle(KeyCodes::virtualKey(Qt::Key_V, ctrl), KeyCodes::shiftState(ctrl)) == 0)
        return false;
    if (const Tipo *t = tipoDe(campoDe(campo))) {
        int codigo = KeyCodes::keyAscii(Qt::Key_V, ctrl, QString());
        Formularios::Filtra_Tecla_Campo(codigo, t->tipo, t->separadorDecimal, t->sinalMenos);
        if (codigo == 0)
            return false;
    }
    return true;
}

// The item is known by its label, in the language the line edit uses, with
// or without the shortcut that the platform may show after a tab.
QAction *FiltroCampos::acaoColar(const QMenu *menu)
{
    if (!menu)
        return nullptr;
    const QString rotulo = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *acao : menu->actions())
        if (acao->text() == rotulo || acao->text().startsWith(rotulo + u'\t'))
            return acao;
    return nullptr;
}

bool FiltroCampos::pertence(const QWidget *w) const
{
    return Formularios::Controle_Proprio(m_formulario, w);
}

const QWidget *FiltroCampos::campoDe(const QWidget *w) const
{
    if (!w)
        return nullptr;
    if (m_campos.contains(w))
        return w;
    if (const QWidget *pai = w->parentWidget(); pai && m_campos.contains(pai) && qobject_cast<const QComboBox *>(pai))
        return pai;
    return w;
}

const FiltroCampos::Tipo *FiltroCampos::tipoDe(const QWidget *campo) const
{
    const auto it = m_campos.constFind(campo);
    return it == m_campos.cend() ? nullptr : &*it;
}

bool FiltroCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!pertence(w))
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection where the platform has one.
        return static_cast<QMouseEvent *>(evento)->button() == Qt::MiddleButton && Edicao_Do_Campo(w)
            && !aceitaColagem(w);
    default:
        break;
    }
    if (m_previa && m_previa(w, evento))
        return true;
    if (evento->type() == QEvent::ContextMenu)
        return menuDeContexto(w, evento);
    return teclaPressionada(w, evento);
}

bool FiltroCampos::teclaPressionada(QWidget *w, QEvent *evento)
{
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (evento->type() == QEvent::KeyRelease)
        return false;
    if (m_teclasControle) {
        const int codigo = KeyCodes::virtualKey(tecla->key(), tecla->modifiers());
        if (codigo != 0
            && Formularios::Filtra_Teclas_Controle(codigo, KeyCodes::shiftState(tecla->modifiers())) == 0) {
            // Taken from the shortcuts too: a blocked key does nothing at all.
            evento->accept();
            return true;
        }
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    // Select All and Cut are no characters of the field's kind: the field
    // selects its text, or cuts its selection to the clipboard.
    if (FieldEntry::selecionaTudo(w, tecla) || FieldEntry::recorta(w, tecla))
        return false;
    // Every paste key of the platform (Shift+Insert among them) goes where Ctrl+V goes.
    if (tecla->matches(QKeySequence::Paste) && !aceitaColagem(w))
        return true;
    const Tipo *t = tipoDe(campoDe(w));
    if (!t)
        return false;
    const int original = KeyCodes::keyAscii(tecla->key(), tecla->modifiers(), tecla->text());
    if (original == 0)
        return false;
    int codigo = original;
    Formularios::Filtra_Tecla_Campo(codigo, t->tipo, t->separadorDecimal, t->sinalMenos);
    if (codigo == original)
        return false;
    if (codigo != 0) {
        QKeyEvent trocada(QEvent::KeyPress, Qt::Key_unknown, tecla->modifiers(), KeyCodes::textFromAnsi(codigo),
                          tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(w, &trocada);
    }
    return true;
}

bool FiltroCampos::menuDeContexto(QWidget *w, QEvent *evento)
{
    auto *edicao = qobject_cast<QLineEdit *>(w);
    if (!edicao || aceitaColagem(w))
        return false;
    QMenu *menu = edicao->createStandardContextMenu();
    if (QAction *colar = acaoColar(menu))
        colar->setEnabled(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent *>(evento)->globalPos());
    return true;
}

ValidadorCampo::ValidadorCampo(QLineEdit *campo, const QString &tipo, bool separadorDecimal, bool sinalMenos,
                               const QString &padrao)
    : QValidator(campo), m_tipo(tipo), m_separadorDecimal(separadorDecimal), m_sinalMenos(sinalMenos),
      m_padrao(padrao), m_campo(campo), m_anterior(campo->text())
{
    connect(campo, &QLineEdit::textChanged, this, [this](const QString &texto) { m_anterior = texto; });
}

QValidator::State ValidadorCampo::validate(QString &texto, int &) const
{
    // A masked field takes only what its mask lets in; a text the form sets
    // (the field is not modified) is taken as it comes.
    if (!m_campo || !m_campo->inputMask().isEmpty() || !m_campo->isModified())
        return Acceptable;
    // What the change brought in: the text between what it kept of the old
    // text at the start and at the end.
    const QString &anterior = m_anterior;
    qsizetype inicio = 0;
    while (inicio < anterior.size() && inicio < texto.size() && anterior[inicio] == texto[inicio])
        ++inicio;
    qsizetype fimAnterior = anterior.size(), fim = texto.size();
    while (fimAnterior > inicio && fim > inicio && anterior[fimAnterior - 1] == texto[fim - 1]) {
        --fimAnterior;
        --fim;
    }
    QString trazido = texto.mid(inicio, fim - inicio);
    for (QChar &c : trazido) {
        const int codigo = Codigo_Filtrado(c, m_tipo, m_separadorDecimal, m_sinalMenos);
        if (codigo == 0)
            return Invalid;
        if (codigo != KeyCodes::ansiCode(c.unicode()))
            c = KeyCodes::fromAnsi(codigo);
    }
    texto.replace(inicio, fim - inicio, trazido);
    // One decimal place more than the pattern shows is refused, typed or
    // pasted: the field keeps the figure it will show.
    if (!m_padrao.isEmpty() && !Mascara::cabeNasDecimais(texto, m_padrao)
        && Mascara::decimaisDigitadas(texto) > Mascara::decimaisDigitadas(anterior))
        return Invalid;
    return Acceptable;
}
