#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QWidget;

// The key rules of one editing form, installed once by the form: the keys that
// a record-list form blocks in all its widgets (Formularios::Filtra_Teclas_Controle)
// and the characters each field accepts by its kind
// (Formularios::Filtra_Tecla_Campo), with "." arriving as "," where the kind
// says so. Text can reach a field without a key: a paste from the context menu
// or the middle button is allowed only where Ctrl+V would be, and each filtered
// line edit gets a validator of its kind, which refuses any text that brings in
// a character the kind refuses (a drop, an input method). The form's own keys
// (`previa`) come first: the one filter hands each key typed in the form to
// the form before its rules judge it, so that the form's rules never depend on
// the order in which filters were installed on the application.
//
//     auto *filtro = new FiltroCampos(this, true);
//     filtro->filtra(txtNome, QStringLiteral("2"));
//     filtro->filtra(txtValor, QStringLiteral("1"), true);
class FiltroCampos : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the form. With `teclasControle` the control keys are
    // blocked in every widget of the form, those created later included.
    explicit FiltroCampos(QWidget *formulario, bool teclasControle = false);

    // The field's kind ("1" to "4"; any other lets every key pass). A line edit,
    // or an editable combo box, also gets the validator of the kind. An
    // amount's field with its display pattern (`padrao`) takes no more
    // decimal places than the pattern shows (Mascara::cabeNasDecimais).
    void filtra(QWidget *campo, const QString &tipo, bool separadorDecimal = false, bool sinalMenos = false,
                const QString &padrao = QString());

    // The form's own use of a key typed in one of its widgets or in the form
    // itself, before the control keys are blocked and the fields filtered:
    // the key going down (KeyPress), its check against the window's shortcuts
    // before it (ShortcutOverride, which the form accepts to keep the key from
    // them), the key let go (KeyRelease), and a context menu, which a key can
    // ask for. `trata` returns true for an event it took.
    using Previa = std::function<bool(QWidget *, QEvent *)>;
    void previa(Previa trata) { m_previa = std::move(trata); }

    // Whether Ctrl+V would reach the field: pasting follows the same rule.
    bool aceitaColagem(const QWidget *campo) const;

    // The paste item of a line edit's standard context menu.
    static QAction *acaoColar(const QMenu *menu);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Tipo
    {
        QString tipo;
        bool separadorDecimal = false;
        bool sinalMenos = false;
    };

    bool pertence(const QWidget *w) const;
    // The field an event's widget belongs to: itself, or the combo box whose
    // line edit it is.
    const QWidget *campoDe(const QWidget *w) const;
    const Tipo *tipoDe(const QWidget *campo) const;
    bool teclaPressionada(QWidget *w, QEvent *evento);
    bool menuDeContexto(QWidget *w, QEvent *evento);

    QPointer<QWidget> m_formulario;
    bool m_teclasControle;
    Previa m_previa;
    QHash<const QObject *, Tipo> m_campos;
};

// Refuses a change that brings into the text a character that the field's kind
// refuses, or, with a display pattern, a decimal place beyond the pattern's;
// what the text already held is not judged again, so that a stored value
// stays editable. Where the kind turns a character into another ("." into
// ","), the characters brought in take the new one. A masked field is left to
// its mask, and a text the form sets is taken as it comes.
class ValidadorCampo : public QValidator
{
    Q_OBJECT
public:
    ValidadorCampo(QLineEdit *campo, const QString &tipo, bool separadorDecimal, bool sinalMenos,
                   const QString &padrao = QString());

    State validate(QString &texto, int &posicao) const override;

private:
    QString m_tipo;
    bool m_separadorDecimal;
    bool m_sinalMenos;
    QString m_padrao;
    QPointer<QLineEdit> m_campo;
    QString m_anterior;
};
