// A button's Alt+letter, typed in a field, does what a click on the button
// does, in the same order: the field is left first (the focus goes where a
// click puts it, as a click gives it), then the button's click runs, once. A
// letter two buttons share moves the focus among them, a disabled button
// does nothing, and a held letter presses its button once; a button that
// moves the focus on as it takes it is pressed, as by the mouse. An
// Alt+letter no button takes types nothing, but where the field claims it
// (a claimed key the field leaves goes on to its parent), and AltGr's
// characters type. The rule is on the application as the test starts, as the
// program's main installs it.
#include "Campo_Tecla_Propria.h"
#include "TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

enum class Caso {
    Botao, Botao_Sem_Foco, Caixa, Opcao, Letra_Comum, Desligado, Desligado_Ao_Sair, Tecla_Presa,
    Passa_Foco   // a button that moves the focus on as it takes it
};

// The kinds of field a key can type into.
enum class Campo { Linha, Caixa_Texto, Lista_Editavel };

// A form's filter on a field that gives Alt and a letter a meaning of its own:
// it claims the key and takes its presses.
class Reivindica : public QObject
{
public:
    explicit Reivindica(Qt::Key tecla) : tecla(tecla) {}
    int recebidas = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
            return false;
        auto *t = static_cast<QKeyEvent *>(evento);
        if (t->key() != tecla || !(t->modifiers() & Qt::AltModifier))
            return false;
        if (evento->type() == QEvent::ShortcutOverride)
            t->accept();
        else
            ++recebidas;
        return true;
    }

private:
    Qt::Key tecla;
};

// A button that hands the focus on to another widget as it takes it.
class Botao_Que_Passa : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QPointer<QWidget> destino;

protected:
    void focusInEvent(QFocusEvent *evento) override
    {
        QPushButton::focusInEvent(evento);
        if (destino)
            destino->setFocus(Qt::OtherFocusReason);
    }
};

// A field that claims Alt+Q for its form and leaves the key's press
// unaccepted, for its parent to take.
Campo_Tecla_Propria *Deixa_Ao_Pai(const QString &texto, QWidget *pai)
{
    return new Campo_Tecla_Propria(
        texto, [](const QKeyEvent *t) { return t->key() == Qt::Key_Q && (t->modifiers() & Qt::AltModifier); },
        [](QLineEdit *, QKeyEvent *t) { t->ignore(); }, pai);
}

// A panel that takes the presses its children leave: the keys, Alt itself
// aside.
class Painel : public QWidget
{
public:
    QStringList recebidas;

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->key() != Qt::Key_Alt)
            recebidas << QKeySequence(evento->keyCombination()).toString();
        evento->accept();
    }
};

// A key as the X server's keyboard gives it to the application, its native
// code, symbol and modifier state with it, delivered as the test library
// delivers a key: the shortcuts asked first, then the widget.
void Tecla_X11(QWidget *w, QEvent::Type tipo, int tecla, Qt::KeyboardModifiers modificadores, quint32 codigo,
               quint32 simbolo, quint32 estado, const QString &texto)
{
    QKeyEvent evento(tipo, tecla, modificadores, codigo, simbolo, estado, texto);
    QSpontaneKeyEvent::setSpontaneous(&evento);
    if (tipo == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, evento.timestamp(), tecla, modificadores, texto))
        return;
    qApp->notify(w, &evento);
}

// AltGr held over the keys of the characters, as X11 gives them on a
// Brazilian ABNT2 keyboard: AltGr is the level-three shift, which X11 puts
// on its modifier 5 and Qt shows as the group switch, never as Alt.
void AltGr_X11(QWidget *w, const QString &caracteres)
{
    constexpr quint32 Tecla_AltGr = 108, Simbolo_Nivel3 = 0xfe03, Modificador5 = 0x80;
    const QHash<QChar, quint32> codigos{{u'/', 24}, {u'?', 25}, {u'°', 26}, {u'ª', 35}, {u'§', 21}};
    Tecla_X11(w, QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier, Tecla_AltGr, Simbolo_Nivel3, 0, {});
    for (const QChar c : caracteres) {
        // The symbol of a Latin-1 character is its code, and so is Qt's key.
        for (const auto tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            Tecla_X11(w, tipo, c.unicode(), Qt::GroupSwitchModifier, codigos.value(c), c.unicode(), Modificador5,
                      QString(c));
    }
    Tecla_X11(w, QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier, Tecla_AltGr, Simbolo_Nivel3, Modificador5, {});
}

// What happens, in order: the field left, a button entered (and whether as a
// click enters it), a button clicked (and where the focus was then).
class Registro : public QObject
{
public:
    QStringList eventos;

    void segue(QAbstractButton *botao)
    {
        botao->installEventFilter(this);
        connect(botao, &QAbstractButton::clicked, this, [this, botao] {
            const QWidget *foco = QApplication::focusWidget();
            eventos << QStringLiteral("%1 clicked, the focus on %2")
                           .arg(botao->objectName(), foco ? foco->objectName() : QStringLiteral("nothing"));
        });
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusOut && qobject_cast<QLineEdit *>(objeto))
            eventos << QStringLiteral("field left");
        if (evento->type() == QEvent::FocusIn && qobject_cast<QAbstractButton *>(objeto))
            eventos << objeto->objectName()
                           + (static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason
                                  ? QStringLiteral(" entered as by a click")
                                  : QStringLiteral(" entered"));
        return false;
    }
};

}

Q_DECLARE_METATYPE(Caso)
Q_DECLARE_METATYPE(Campo)

class tst_ButtonMnemonics : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> janela;
    QLineEdit *campo = nullptr;
    Registro registro;

    template <class Botao>
    Botao *botao(const QString &nome, const QString &texto)
    {
        auto *b = new Botao(texto, janela.get());
        b->setObjectName(nome);
        janela->layout()->addWidget(b);
        registro.segue(b);
        return b;
    }

    // The window of the case, its field holding the focus.
    void monta(Caso caso)
    {
        janela = std::make_unique<QWidget>();
        new QHBoxLayout(janela.get());
        campo = new QLineEdit(QStringLiteral("abc"), janela.get());
        campo->setObjectName(QStringLiteral("field"));
        campo->installEventFilter(&registro);
        janela->layout()->addWidget(campo);
        switch (caso) {
        case Caso::Caixa:
            botao<QCheckBox>(QStringLiteral("ok"), QStringLiteral("&Ok"));
            break;
        case Caso::Opcao: {
            auto *grupo = new QButtonGroup(janela.get());
            grupo->addButton(botao<QRadioButton>(QStringLiteral("first"), QStringLiteral("&First")));
            grupo->addButton(botao<QRadioButton>(QStringLiteral("ok"), QStringLiteral("&Ok")));
            grupo->buttons().first()->setChecked(true);
            break;
        }
        case Caso::Passa_Foco: {
            auto *seguinte = new QLineEdit(janela.get());
            seguinte->setObjectName(QStringLiteral("next"));
            janela->layout()->addWidget(seguinte);
            botao<Botao_Que_Passa>(QStringLiteral("ok"), QStringLiteral("&Ok"))->destino = seguinte;
            break;
        }
        default: {
            auto *ok = botao<QPushButton>(QStringLiteral("ok"), QStringLiteral("&Ok"));
            if (caso == Caso::Botao_Sem_Foco)
                ok->setFocusPolicy(Qt::NoFocus);
            if (caso == Caso::Desligado)
                ok->setEnabled(false);
            if (caso == Caso::Desligado_Ao_Sair)
                connect(qApp, &QApplication::focusChanged, ok, [this, ok](QWidget *antes) {
                    if (antes == campo)
                        ok->setEnabled(false);
                });
            if (caso == Caso::Letra_Comum)
                botao<QPushButton>(QStringLiteral("other"), QStringLiteral("&Other"));
            break;
        }
        }
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        campo->setFocus(Qt::TabFocusReason);
        QVERIFY(campo->hasFocus());
        registro.eventos.clear();
    }

    // A window with a field of the kind holding "abc" and the focus, a
    // visible button "&Ok", a hidden "&Incluir" and a disabled "&Desligado".
    void montaCampo(Campo tipo)
    {
        janela = std::make_unique<QWidget>();
        new QHBoxLayout(janela.get());
        QWidget *w = nullptr;
        switch (tipo) {
        case Campo::Linha:
            w = campo = new QLineEdit(QStringLiteral("abc"), janela.get());
            break;
        case Campo::Caixa_Texto:
            w = new QPlainTextEdit(QStringLiteral("abc"), janela.get());
            break;
        case Campo::Lista_Editavel: {
            auto *lista = new QComboBox(janela.get());
            lista->setEditable(true);
            lista->addItem(QStringLiteral("abc"));
            w = lista;
            break;
        }
        }
        w->setObjectName(QStringLiteral("field"));
        janela->layout()->addWidget(w);
        botao<QPushButton>(QStringLiteral("ok"), QStringLiteral("&Ok"));
        botao<QPushButton>(QStringLiteral("incluir"), QStringLiteral("&Incluir"))->hide();
        botao<QPushButton>(QStringLiteral("desligado"), QStringLiteral("&Desligado"))->setEnabled(false);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(QApplication::focusWidget());
        QVERIFY(w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget()));
        registro.eventos.clear();
    }

    QString textoDe(Campo tipo) const
    {
        const QWidget *w = janela->findChild<QWidget *>(QStringLiteral("field"));
        switch (tipo) {
        case Campo::Caixa_Texto:
            return static_cast<const QPlainTextEdit *>(w)->toPlainText();
        case Campo::Lista_Editavel:
            return static_cast<const QComboBox *>(w)->currentText();
        default:
            return static_cast<const QLineEdit *>(w)->text();
        }
    }

    // The window `fundo`, shown and active, with a panel that takes the
    // presses its children leave, and in the panel a field holding "abc"
    // that claims Alt+Q and leaves its press.
    void montaPainel(QWidget *fundo, Painel *&painel, Campo_Tecla_Propria *&deixa)
    {
        janela.reset(fundo);
        painel = new Painel;
        (new QHBoxLayout(janela.get()))->addWidget(painel);
        deixa = Deixa_Ao_Pai(QStringLiteral("abc"), painel);
        (new QHBoxLayout(painel))->addWidget(deixa);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
    }

    // Alt+O goes down where the focus is, repeats `repeticoes` times as a held
    // key does, and is let go.
    static void altO(int repeticoes)
    {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        for (int i = 0; i < repeticoes; ++i)
            QTest::simulateEvent(QApplication::focusWidget(), true, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"),
                                 true);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    }

private slots:
    void cleanup() { janela.reset(); }

    void alt_letter_does_what_a_click_does_data()
    {
        QTest::addColumn<Caso>("caso");
        QTest::addColumn<int>("repeticoes");
        QTest::addColumn<QStringList>("eventos");
        QTest::addColumn<QString>("foco");       // the widget that has the focus after; "" for either button
        QTest::addColumn<bool>("marcado");       // a check box or an option: "ok" checked after

        const QStringList clique{"field left", "ok entered as by a click", "ok clicked, the focus on ok"};
        QTest::newRow("push button") << Caso::Botao << 0 << clique << "ok" << false;
        QTest::newRow("push button taking no focus on a click")
            << Caso::Botao_Sem_Foco << 0 << QStringList{"ok clicked, the focus on field"} << "field" << false;
        QTest::newRow("check box") << Caso::Caixa << 0 << clique << "ok" << true;
        QTest::newRow("option in a group") << Caso::Opcao << 0 << clique << "ok" << true;
        QTest::newRow("a letter two buttons share") << Caso::Letra_Comum << 0 << QStringList{"field left"} << ""
                                                     << false;
        QTest::newRow("disabled button") << Caso::Desligado << 0 << QStringList{} << "field" << false;
        QTest::newRow("button switched off as the field is left")
            << Caso::Desligado_Ao_Sair << 0 << QStringList{"field left", "ok entered as by a click"} << "" << false;
        QTest::newRow("held letter") << Caso::Tecla_Presa << 3 << clique << "ok" << false;
    }

    void alt_letter_does_what_a_click_does()
    {
        QFETCH(Caso, caso);
        QFETCH(int, repeticoes);
        QFETCH(QStringList, eventos);
        QFETCH(QString, foco);
        QFETCH(bool, marcado);
        FAZ(monta(caso));
        altO(repeticoes);
        if (caso == Caso::Letra_Comum) {
            // Qt's way: the focus goes to one of them, and nothing is clicked.
            QCOMPARE(registro.eventos.size(), 2);
            QCOMPARE(registro.eventos.first(), eventos.first());
            QVERIFY2(registro.eventos.last() == u"ok entered" || registro.eventos.last() == u"other entered",
                     qPrintable(registro.eventos.join(u"; ")));
        } else {
            QVERIFY2(registro.eventos == eventos, qPrintable(registro.eventos.join(u"; ")));
        }
        if (!foco.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        if (auto *ok = janela->findChild<QAbstractButton *>(QStringLiteral("ok")); ok->isCheckable())
            QCOMPARE(ok->isChecked(), marcado);
        QCOMPARE(campo->text(), QStringLiteral("abc"));
    }

    // An Alt+letter that no visible, enabled button takes does nothing in a
    // field of any kind: Qt hands it to the field as a key, which typed it.
    void an_alt_letter_no_button_takes_types_nothing_data()
    {
        QTest::addColumn<Campo>("tipo");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        const int alt = Qt::AltModifier;
        QTest::newRow("a letter no button has") << Campo::Linha << int(Qt::Key_Q) << alt;
        QTest::newRow("the letter of a hidden button") << Campo::Linha << int(Qt::Key_I) << alt;
        QTest::newRow("the letter of a disabled button") << Campo::Linha << int(Qt::Key_D) << alt;
        QTest::newRow("with Shift") << Campo::Linha << int(Qt::Key_Q) << int(alt | Qt::ShiftModifier);
        QTest::newRow("a digit") << Campo::Linha << int(Qt::Key_1) << alt;
        QTest::newRow("a digit of the keypad") << Campo::Linha << int(Qt::Key_1) << int(alt | Qt::KeypadModifier);
        QTest::newRow("a blank") << Campo::Linha << int(Qt::Key_Space) << alt;
        QTest::newRow("a text box") << Campo::Caixa_Texto << int(Qt::Key_Q) << alt;
        QTest::newRow("an editable list") << Campo::Lista_Editavel << int(Qt::Key_Q) << alt;
    }

    void an_alt_letter_no_button_takes_types_nothing()
    {
        QFETCH(Campo, tipo);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        FAZ(montaCampo(tipo));
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(textoDe(tipo), QStringLiteral("abc"));
        QCOMPARE(QApplication::focusWidget(), foco);
        QVERIFY2(registro.eventos.isEmpty(), qPrintable(registro.eventos.join(u"; ")));
    }

    // A form that gives an Alt+letter a meaning of its own claims the key
    // (it accepts the ShortcutOverride) and takes the press in its filter on
    // the field: the press reaches it once, whatever button has the letter.
    void a_key_the_field_claims_reaches_it_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("a letter no button has") << int(Qt::Key_Q);
        QTest::newRow("the letter of a visible button") << int(Qt::Key_O);
    }

    void a_key_the_field_claims_reaches_it()
    {
        QFETCH(int, tecla);
        FAZ(montaCampo(Campo::Linha));
        Reivindica filtro{Qt::Key(tecla)};
        campo->installEventFilter(&filtro);
        QTest::keyClick(campo, Qt::Key(tecla), Qt::AltModifier);
        QCOMPARE(filtro.recebidas, 1);
        QCOMPARE(campo->text(), QStringLiteral("abc"));
        QVERIFY2(registro.eventos.isEmpty(), qPrintable(registro.eventos.join(u"; ")));
    }

    // A claimed key is judged at the field it is sent to: left unaccepted
    // there, its press goes on to the field's parent as Qt gives it, where
    // the field's claim is heard again.
    void a_claimed_key_the_field_leaves_goes_on_to_its_parent()
    {
        Painel *painel = nullptr;
        Campo_Tecla_Propria *deixa = nullptr;
        FAZ(montaPainel(new QWidget, painel, deixa));
        deixa->setFocus(Qt::TabFocusReason);
        QVERIFY(deixa->hasFocus());
        QTest::keyClick(deixa, Qt::Key_Q, Qt::AltModifier);
        QVERIFY2(painel->recebidas == QStringList{QStringLiteral("Alt+Q")}, qPrintable(painel->recebidas.join(u"; ")));
        QCOMPARE(deixa->text(), QStringLiteral("abc"));
    }

    // Nothing of a claimed press is kept for the next one: once the focus
    // stands on a field that claims nothing, an Alt+Q the window is sent is
    // judged anew and types nothing, though it comes by the same way and at
    // the same place in memory as the claimed press that climbed before it.
    void a_claimed_press_is_not_taken_for_the_next()
    {
        auto *janelaPainel = new Painel;
        Painel *painel = nullptr;
        Campo_Tecla_Propria *deixa = nullptr;
        FAZ(montaPainel(janelaPainel, painel, deixa));
        auto *outro = new QLineEdit(QStringLiteral("xyz"));
        janela->layout()->addWidget(outro);
        outro->show();
        const std::pair<QLineEdit *, QWidget *> prensas[] = {{deixa, deixa}, {outro, janelaPainel}};
        for (const auto &[foco, destino] : prensas) {
            foco->setFocus(Qt::TabFocusReason);
            QVERIFY(foco->hasFocus());
            QKeyEvent prensa(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
            QSpontaneKeyEvent::setSpontaneous(&prensa);
            qApp->notify(destino, &prensa);
        }
        QVERIFY2(painel->recebidas == QStringList{QStringLiteral("Alt+Q")}, qPrintable(painel->recebidas.join(u"; ")));
        QVERIFY2(janelaPainel->recebidas.isEmpty(), qPrintable(janelaPainel->recebidas.join(u"; ")));
        QCOMPARE(outro->text(), QStringLiteral("xyz"));
    }

    // A button whose focus-in moves the focus on is pressed by its letter as
    // by the mouse: the focus not staying on it is no field's refusal.
    void a_button_that_moves_the_focus_on_is_pressed_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Alt+letter") << false;
        QTest::newRow("mouse") << true;
    }

    void a_button_that_moves_the_focus_on_is_pressed()
    {
        QFETCH(bool, mouse);
        FAZ(monta(Caso::Passa_Foco));
        if (mouse)
            QTest::mouseClick(janela->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        else
            altO(0);
        const QStringList esperados{"field left", "ok entered as by a click", "ok clicked, the focus on next"};
        QVERIFY2(registro.eventos == esperados, qPrintable(registro.eventos.join(u"; ")));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("next"));
        QCOMPARE(campo->text(), QStringLiteral("abc"));
    }

    // The characters of AltGr still type: on X11 AltGr carries no Alt, and
    // the Windows AltGr is Ctrl+Alt.
    void altgr_characters_type_data()
    {
        QTest::addColumn<bool>("controleAlt");
        QTest::newRow("AltGr of X11") << false;
        QTest::newRow("AltGr as Ctrl+Alt") << true;
    }

    void altgr_characters_type()
    {
        QFETCH(bool, controleAlt);
        FAZ(montaCampo(Campo::Linha));
        campo->clear();
        const QString caracteres = QStringLiteral("/?°ª§");
        if (controleAlt) {
            for (const QChar c : caracteres)
                QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c),
                                    Qt::ControlModifier | Qt::AltModifier);
        } else {
            AltGr_X11(campo, caracteres);
        }
        QCOMPARE(campo->text(), caracteres);
    }
};

QTEST_MAIN(tst_ButtonMnemonics)
#include "tst_ButtonMnemonics.moc"
