/*
 * Checks which typed and pasted input a field accepts, how Qt key events become the numeric codes
 * the rules judge, and how fields are coloured, locked and masked. The rules are tried as plain
 * functions, where a result of 0 means the key is dropped, and again through real widgets, where
 * FiltroCampos stands between simulated events and the QLineEdit. Formulario builds the form that
 * the widget tests for keys share, and Espiao records what gets past the filter. Only the last
 * test opens a database; it also sets global state and UI hooks, and it puts empty hooks in place
 * at its end.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/widgets/FiltroCampos.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/KeyCodes.h"
#include "platform/RecordSourceModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTest>

#include <memory>

namespace {

// Records the keys that reach a field past the form's filter (the modifier
// keys themselves left out).
class Espiao : public QObject
{
public:
    // Qt runs the filter installed last on an object first. This one is installed after the
    // form's, so it sees a blocked key unless the form stops it before the field's own filters
    // run. The field owns the spy as its parent.
    explicit Espiao(QWidget *campo) : QObject(campo) { campo->installEventFilter(this); }
    QList<int> teclas;

protected:
    // Returns false on every path, so the spy watches the events without changing what the field
    // does with them.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // QTest sends a separate press for each modifier of a key click, and those would otherwise
        // show up in the list beside the key itself.
        if (tecla != Qt::Key_Shift && tecla != Qt::Key_Control && tecla != Qt::Key_Alt && tecla != Qt::Key_Meta)
            teclas << tecla;
        return false;
    }
};

// Sends each character as text under Key_unknown, so the filter has to judge it by its text and
// not by a key code.
void digita(QWidget *campo, const QString &texto)
{
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// An editing form: a free-text field, an amount field and a field of no kind.
struct Formulario
{
    // teclasControle chooses the behaviour of the record-list forms, where the control keys are
    // blocked even in a field with no kind.
    explicit Formulario(bool teclasControle)
    {
        texto = new QLineEdit(&janela);
        valor = new QLineEdit(&janela);
        livre = new QLineEdit(&janela);
        filtro = new FiltroCampos(&janela, teclasControle);
        filtro->filtra(texto, QStringLiteral("2"));
        // Kind 1 with the decimal separator allowed. The minus sign is not asked for, and livre is
        // deliberately never registered with the filter.
        filtro->filtra(valor, QStringLiteral("1"), true);
    }
    // The three fields are children of this widget and are deleted with it, so the raw pointers
    // below need no cleanup but must not outlive the form.
    QWidget janela;
    QLineEdit *texto;
    QLineEdit *valor;
    QLineEdit *livre;
    FiltroCampos *filtro;
};

// Opens the field's context menu and chooses its paste item: "enabled" or
// "disabled" as the item was, or what was missing.
QString colaPeloMenu(QLineEdit *campo)
{
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(4, 4), campo->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(campo, &evento);
    // sendEvent returns only when the event has been handled, so the menu must open without
    // blocking to be found here as the active popup.
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return QStringLiteral("no menu");
    QAction *colar = FiltroCampos::acaoColar(menu);
    if (!colar)
        return QStringLiteral("no paste item");
    // Read before the trigger, because the action may be gone together with its menu once that
    // closes.
    const bool habilitado = colar->isEnabled();
    colar->trigger();
    menu->close();
    return habilitado ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

}

class tst_Filtra_Tecla : public QObject
{
    Q_OBJECT

private slots:
    void field_kinds_data()
    {
        // The columns follow the parameters of Filtra_Tecla_Campo. resultado is the code left in
        // tecla afterwards, with 0 for a refused key.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("menos");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        QTest::newRow("1: digit") << "1" << false << false << int('5') << int('5');
        QTest::newRow("1: blank") << "1" << false << false << int(' ') << int(' ');
        QTest::newRow("1: comma without separator") << "1" << false << false << int(',') << 0;
        QTest::newRow("1: period without separator") << "1" << false << false << int('.') << 0;
        QTest::newRow("1: minus not allowed") << "1" << false << false << int('-') << 0;
        QTest::newRow("1: letter") << "1" << true << true << int('a') << 0;
        // With the separator allowed, code 46 is replaced by 44, so a result can differ from its
        // input without being 0.
        QTest::newRow("1: period arrives as comma") << "1" << true << false << int('.') << int(',');
        QTest::newRow("1: comma with separator") << "1" << true << false << int(',') << int(',');
        QTest::newRow("1: minus allowed") << "1" << false << true << int('-') << int('-');
        // 22 is the character code that Ctrl+V produces. Refusing it as a character is what keeps
        // a keyboard paste out of a field of this kind.
        QTest::newRow("1: Ctrl+V") << "1" << true << true << 22 << 0;
        QTest::newRow("2: C cedilla") << "2" << false << false << 199 << 199;
        QTest::newRow("2: a tilde") << "2" << false << false << 227 << 227;
        // 241 lies in the gap between 239 and 242 of the accepted list, so being a letter of the
        // code page is not enough.
        QTest::newRow("2: n tilde") << "2" << false << false << 241 << 0;
        QTest::newRow("2: sharp s") << "2" << false << false << 223 << 0;
        QTest::newRow("2: semicolon") << "2" << false << false << int(';') << 0;
        QTest::newRow("2: equals") << "2" << false << false << int('=') << 0;
        QTest::newRow("2: apostrophe") << "2" << false << false << int('\'') << int('\'');
        QTest::newRow("2: Enter") << "2" << false << false << 13 << 0;
        // A code above 255 has no place in the code page. Kind 2 refuses it, while the row with no
        // kind further down lets the same code through.
        QTest::newRow("2: outside the code page") << "2" << false << false << 0x4E2D << 0;
        // The filter decides only whether the key passes; it does not turn it into upper case.
        QTest::newRow("3: lower case passes as typed") << "3" << false << false << int('a') << int('a');
        QTest::newRow("3: minus") << "3" << false << false << int('-') << 0;
        QTest::newRow("3: accented letter") << "3" << false << false << 199 << 0;
        QTest::newRow("4: minus") << "4" << false << false << int('-') << int('-');
        QTest::newRow("4: at") << "4" << false << false << int('@') << int('@');
        QTest::newRow("4: hash") << "4" << false << false << int('#') << 0;
        QTest::newRow("other kind: anything") << "9" << false << false << int(';') << int(';');
        QTest::newRow("no kind: outside the code page") << "" << false << false << 0x4E2D << 0x4E2D;
        // Backspace arrives as character 8 and has to pass in each of the four kinds, or the user
        // could not erase.
        for (const char *tipo : {"1", "2", "3", "4"})
            QTest::addRow("%s: Backspace", tipo) << tipo << false << false << 8 << 8;
    }
    void field_kinds()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, decimal);
        QFETCH(bool, menos);
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        // The code is passed by reference and rewritten in place, so tecla holds the outcome
        // afterwards.
        Formularios::Filtra_Tecla_Campo(tecla, tipo, decimal, menos);
        QCOMPARE(tecla, resultado);
    }

    // Free text accepts exactly these characters of the code page.
    void free_text_accepts_its_list()
    {
        // The gaps matter as much as the ranges: '(' to ':' is 40 to 58 and '>' to 'Z' is 62 to
        // 90, which leaves out ';' (59) and '=' (61) while '<' (60) is named on its own.
        const auto aceito = [](int c) {
            return c == ' ' || c == '!' || c == '&' || c == '\'' || (c >= '(' && c <= ':') || c == '<'
                || (c >= '>' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 196)
                || (c >= 199 && c <= 207) || (c >= 210 && c <= 214) || (c >= 217 && c <= 220)
                || (c >= 224 && c <= 228) || (c >= 231 && c <= 239) || (c >= 242 && c <= 246)
                || (c >= 249 && c <= 252);
        };
        for (int c = 0; c <= 255; ++c) {
            // Backspace passes without being a character of the list, so it would contradict
            // aceito; field_kinds covers it.
            if (c == 8)
                continue;
            // The filter overwrites its argument, so the loop counter is kept apart from it.
            int tecla = c;
            Formularios::Filtra_Tecla_Campo(tecla, QStringLiteral("2"), false, false);
            QVERIFY2((tecla != 0) == aceito(c), qPrintable(QString::number(c)));
        }
    }

    void minus_sign_blocked()
    {
        int menos = '-', cinco = '5';
        // Works in place like the field filter: the minus becomes 0 and the digit stays as it was.
        Formularios::Bloqueia_Sinal_Menos(menos);
        Formularios::Bloqueia_Sinal_Menos(cinco);
        QCOMPARE(menos, 0);
        QCOMPARE(cinco, int('5'));
    }

    void control_keys_data()
    {
        QTest::addColumn<int>("codigo");
        // A sum of flags: 1 for Shift, 2 for Ctrl, 4 for Alt, so 3 is Ctrl+Shift. The codes beside
        // it are Windows virtual key codes.
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("resultado");
        QTest::newRow("Ctrl+Break") << 3 << 2 << 0;
        QTest::newRow("Shift+Insert") << 45 << 1 << 0;
        QTest::newRow("Insert") << 45 << 0 << 45;
        QTest::newRow("Ctrl+V") << 86 << 2 << 0;
        // The state is compared as a whole: Ctrl alone (2) blocks V, but with Shift added (3) the
        // key passes.
        QTest::newRow("Ctrl+Shift+V") << 86 << 3 << 86;
        QTest::newRow("V") << 86 << 0 << 86;
        // F1 (112) and F13 (124) lie just outside the blocked function keys, whose ends F2 (113)
        // and F12 (123) are tested here too.
        QTest::newRow("F1") << 112 << 0 << 112;
        QTest::newRow("F2") << 113 << 0 << 0;
        QTest::newRow("F5") << 116 << 0 << 0;
        QTest::newRow("Shift+F12") << 123 << 1 << 0;
        // Alt exempts F4, so the window's close key keeps working while F4 alone is dropped.
        QTest::newRow("Alt+F4") << 115 << 4 << 115;
        QTest::newRow("F4") << 115 << 0 << 0;
        QTest::newRow("F13") << 124 << 0 << 124;
    }
    void control_keys()
    {
        QFETCH(int, codigo);
        QFETCH(int, shift);
        QFETCH(int, resultado);
        QCOMPARE(Formularios::Filtra_Teclas_Controle(codigo, shift), resultado);
    }

    // Qt's key events as the key rules see them.
    void platform_key_codes_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("texto");
        // One Qt event is translated into separate numbers: the virtual code and the shift state
        // are what Filtra_Teclas_Controle judges, and ascii is what Filtra_Tecla_Campo judges.
        QTest::addColumn<int>("codigoVirtual");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("ascii");
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
        // Ctrl turns the letter into its control code, 86 - 64 = 22, although the event's text is
        // a plain "v".
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "v" << 86 << 2 << 22;
        QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << (ctrl | shift) << "V" << 86 << 3 << 22;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << "" << 45 << 1 << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << 112 << 0 << 0;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "" << 116 << 0 << 0;
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << alt << "" << 115 << 4 << 0;
        // With Ctrl held, Pause has to give virtual code 3, because that is the code the rule for
        // Ctrl+Break looks for.
        QTest::newRow("Ctrl+Pause is Ctrl+Break") << int(Qt::Key_Pause) << ctrl << "" << 3 << 2 << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << 13 << 0 << 13;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8 << 0 << 8;
        QTest::newRow("Tab moves the focus") << int(Qt::Key_Tab) << 0 << "\t" << 9 << 0 << 0;
        // Qt delivers the text 0x7f with Delete; it must not be taken for a typed character 127.
        QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << 0 << "\x7f" << 46 << 0 << 0;
        // Keypad digits have virtual codes of their own, 96 + 5 = 101, while the character is the
        // same '5'.
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << 101 << 0 << int('5');
        // With an unknown key the virtual code is 0 and the character comes from the text alone,
        // which is how digita sends its input.
        QTest::newRow("c cedilla") << int(Qt::Key_unknown) << 0 << QStringLiteral("ç") << 0 << 0 << 231;
        // The result is the position in Windows-1252, 128, and not the Unicode number of the sign,
        // U+20AC.
        QTest::newRow("euro sign") << int(Qt::Key_unknown) << 0 << QStringLiteral("€") << 0 << 0 << 128;
        QTest::newRow("Alt+letter types nothing") << int(Qt::Key_A) << alt << "a" << 65 << 4 << 0;
        QTest::newRow("Alt+Enter types nothing") << int(Qt::Key_Return) << alt << "\r" << 13 << 4 << 0;
        // AltGr's characters: X11's AltGr shows as the group switch, Windows' as Ctrl+Alt.
        QTest::newRow("AltGr of X11") << int(Qt::Key_Slash) << int(Qt::GroupSwitchModifier) << "/" << 191 << 0
                                      << int('/');
        // Ctrl and Alt add up to 6, and the text survives. Ctrl alone would make a control code
        // and Alt alone would type nothing, so the pair needs a case of its own.
        QTest::newRow("AltGr as Ctrl+Alt") << int(Qt::Key_At) << (ctrl | alt) << "@" << 50 << 6 << int('@');
    }
    void platform_key_codes()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, texto);
        QFETCH(int, codigoVirtual);
        QFETCH(int, shift);
        QFETCH(int, ascii);
        const auto m = Qt::KeyboardModifiers(modificadores);
        QCOMPARE(KeyCodes::virtualKey(tecla, m), codigoVirtual);
        QCOMPARE(KeyCodes::shiftState(m), shift);
        QCOMPARE(KeyCodes::keyAscii(tecla, m, texto), ascii);
    }

    // The keys that only shift, switch a layout's level or group, or toggle a
    // lock: pressing one is not the user's first key in a field.
    void modifier_keys_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("modificadora");
        // A key missing from modifierKey would count as the user's first key in a field, so each
        // left and right variant has its own row.
        const std::pair<const char *, Qt::Key> modificadoras[] = {
            {"Shift", Qt::Key_Shift},
            {"Control", Qt::Key_Control},
            {"Alt", Qt::Key_Alt},
            {"AltGr", Qt::Key_AltGr},
            {"Mode_switch", Qt::Key_Mode_switch},
            {"Meta", Qt::Key_Meta},
            {"Super_L", Qt::Key_Super_L},
            {"Super_R", Qt::Key_Super_R},
            {"Hyper_L", Qt::Key_Hyper_L},
            {"Hyper_R", Qt::Key_Hyper_R},
            {"Direction_L", Qt::Key_Direction_L},
            {"Direction_R", Qt::Key_Direction_R},
            {"Caps Lock", Qt::Key_CapsLock},
            {"Num Lock", Qt::Key_NumLock},
            {"Scroll Lock", Qt::Key_ScrollLock}};
        for (const auto &[nome, tecla] : modificadoras)
            QTest::newRow(nome) << int(tecla) << true;
        // The counterpart: keys that move or cancel, and even an unknown key, do count as the
        // user's key.
        const std::pair<const char *, Qt::Key> outras[] = {
            {"letter", Qt::Key_A}, {"digit", Qt::Key_5}, {"Tab", Qt::Key_Tab}, {"Left", Qt::Key_Left},
            {"Home", Qt::Key_Home}, {"Menu", Qt::Key_Menu}, {"Escape", Qt::Key_Escape}, {"unknown", Qt::Key_unknown}};
        for (const auto &[nome, tecla] : outras)
            QTest::newRow(nome) << int(tecla) << false;
    }
    void modifier_keys()
    {
        QFETCH(int, tecla);
        QFETCH(bool, modificadora);
        QCOMPARE(KeyCodes::modifierKey(tecla), modificadora);
    }

    // The character table agrees with the code page's own decoder, and a
    // character the page lacks never takes one of its codes.
    void character_table_is_windows_1252()
    {
        // Qt does not build this encoding in on every platform, so the validity check fails the
        // test early instead of letting it compare useless output.
        QStringDecoder decodificador("windows-1252");
        QVERIFY(decodificador.isValid());
        for (int codigo = 32; codigo <= 255; ++codigo) {
            const char byte = char(codigo);
            const QString esperado = decodificador(QByteArrayView(&byte, 1));
            // A decoder can mark an undefined code in several ways: no output, the replacement
            // character, or a control character such as U+0081 for code 129. Each of them means
            // there is nothing to compare.
            if (esperado.isEmpty() || esperado.at(0) == QChar::ReplacementCharacter || esperado.at(0).unicode() < 32
                || (esperado.at(0).unicode() >= 0x80 && esperado.at(0).unicode() < 0xA0))
                continue;   // a code the page leaves undefined
            QCOMPARE(KeyCodes::fromAnsi(codigo), esperado.at(0));
            // The way back must give the same code: 128 decodes to U+20AC, which has to return
            // 128.
            QCOMPARE(KeyCodes::ansiCode(esperado.at(0).unicode()), codigo);
        }
        // A result above 255 stands for a character that is not on the page, and the filter of
        // free text refuses such codes.
        QVERIFY(KeyCodes::ansiCode(0x0081) > 255);   // a C1 control character, not the undefined code 129
        QVERIFY(KeyCodes::ansiCode(U'中') > 255);
    }

    void free_text_field_typed()
    {
        Formulario f(false);
        // The accented letters go through digita as bare text and the ASCII ones through
        // keyClicks, so both ways of receiving a character are tried on the same field.
        digita(f.texto, QStringLiteral("Çã"));
        QTest::keyClicks(f.texto, ";=a'");
        QCOMPARE(f.texto->text(), QStringLiteral("Çãa'"));
    }

    void decimal_point_arrives_as_comma()
    {
        Formulario f(false);
        // The period becomes a comma, the letter is refused, and so is the minus, since valor was
        // registered without allowing it.
        QTest::keyClicks(f.valor, "12.5x-");
        QCOMPARE(f.valor->text(), QStringLiteral("12,5"));
    }

    // The record-list forms block the control keys in every widget, fields of
    // no kind included; F1 still reaches the field.
    void control_keys_of_a_form()
    {
        Formulario f(true);
        Espiao espiao(f.livre);
        // The clipboard is filled so that a paste getting through would show in the field; with an
        // empty one the check below would prove nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
        QTest::keyClick(f.livre, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.livre, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.livre->text(), QString());
        QTest::keyClick(f.livre, Qt::Key_F5);
        QTest::keyClick(f.livre, Qt::Key_F1);
        QTest::keyClick(f.livre, Qt::Key_F4, Qt::AltModifier);
        // V, Insert and F5 are missing because they were stopped before the field, whereas F1 and
        // Alt+F4 arrive in the order they were pressed.
        QCOMPARE(espiao.teclas, (QList<int>{Qt::Key_F1, Qt::Key_F4}));
    }

    // A blocked key triggers no shortcut of the window either.
    void blocked_key_triggers_no_shortcut()
    {
        Formulario f(true);
        QAction *atualiza = new QAction(&f.janela);
        atualiza->setShortcut(Qt::Key_F5);
        QAction *outra = new QAction(&f.janela);
        outra->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
        // A shortcut works only once its action belongs to a widget, so both are added to the
        // window.
        f.janela.addActions({atualiza, outra});
        QSignalSpy atualizou(atualiza, &QAction::triggered);
        QSignalSpy outraDisparou(outra, &QAction::triggered);
        f.janela.show();
        // Window shortcuts match only in the active window, so the keys must wait for the
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&f.janela, Espera_Maxima_ms));
        f.livre->setFocus();
        QTest::keyClick(f.livre, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(outraDisparou.size(), 1);    // shortcuts do work here
        // Qt offers a key to the shortcuts before it delivers the KeyPress, so a filter that acted
        // on the KeyPress alone would come too late here.
        QTest::keyClick(f.livre, Qt::Key_F5);
        QCOMPARE(atualizou.size(), 0);
    }

    // A paste from the context menu, Ctrl+V and Shift+Insert all follow the
    // rule of Ctrl+V for the field.
    void paste_follows_ctrl_v_data()
    {
        QTest::addColumn<bool>("teclasControle");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("cola");
        QTest::newRow("free text") << false << "texto" << false;
        QTest::newRow("amount") << false << "valor" << false;
        // This row and the next use the same field and differ only in the form's control-key
        // setting, so the refusal in the second comes from the form and not from a kind.
        QTest::newRow("no kind") << false << "livre" << true;
        QTest::newRow("no kind in a record-list form") << true << "livre" << false;
    }
    void paste_follows_ctrl_v()
    {
        QFETCH(bool, teclasControle);
        QFETCH(QString, campo);
        QFETCH(bool, cola);
        Formulario f(teclasControle);
        QLineEdit *edicao = campo == u"texto" ? f.texto : campo == u"valor" ? f.valor : f.livre;
        f.janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.janela, Espera_Maxima_ms));
        // Digits are valid characters in both kinds, so a refusal can only come from the rule
        // about pasting.
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        // The filter's own answer is checked first; the menu, Ctrl+V and Shift+Insert must then
        // each agree with it.
        QCOMPARE(f.filtro->aceitaColagem(edicao), cola);

        QCOMPARE(colaPeloMenu(edicao), cola ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        QCOMPARE(edicao->text(), cola ? QStringLiteral("123") : QString());
        // Each route has to start from an empty field, or a second accepted paste would give
        // "123123".
        edicao->clear();
        QTest::keyClick(edicao, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edicao->text(), cola ? QStringLiteral("123") : QString());
        edicao->clear();
        QTest::keyClick(edicao, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edicao->text(), cola ? QStringLiteral("123") : QString());
    }

    // Text that arrives without a key (a drop, an input method) is held to the
    // field's kind; a stored value with a refused character stays editable.
    void validator_of_the_kind()
    {
        Formulario f(false);
        // An insert is accepted or refused as a whole: one ';' keeps the two letters out as well.
        f.texto->insert(QStringLiteral("a;b"));
        QCOMPARE(f.texto->text(), QString());
        f.texto->insert(QStringLiteral("Ação"));
        QCOMPARE(f.texto->text(), QStringLiteral("Ação"));

        // setText is not held to the validator, so it can stand in for a stored value that holds a
        // refused character.
        f.texto->setText(QStringLiteral("x;y"));
        // Moves the cursor to the end without selecting, so the next key is appended and does not
        // replace the text.
        f.texto->end(false);
        QTest::keyClicks(f.texto, "z");
        QCOMPARE(f.texto->text(), QStringLiteral("x;yz"));
        // The ';' already there is tolerated but a new refused character is not, so what counts is
        // the text being added.
        f.texto->insert(QStringLiteral("="));
        QCOMPARE(f.texto->text(), QStringLiteral("x;yz"));

        f.valor->insert(QStringLiteral("2.5"));
        QCOMPARE(f.valor->text(), QStringLiteral("2,5"));
        // Only what arrives is turned: a shown amount keeps its grouping dots.
        f.valor->setText(QStringLiteral("1.234,5"));
        f.valor->end(false);
        QTest::keyClicks(f.valor, "6");
        QCOMPARE(f.valor->text(), QStringLiteral("1.234,56"));
    }

    void field_colour_by_group_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("grupo");
        // In these rows kind 1 follows the mode, kind 2 gives white and kind 3 gives grey whatever
        // the mode is.
        QTest::addColumn<int>("tipoCor");
        QTest::addColumn<QString>("cor");
        QTest::newRow("2 GRID: own field") << "CPO2" << "GRID" << 2 << 1 << "grey";
        QTest::newRow("2 GRID: grey field") << "CPO3" << "GRID" << 2 << 1 << "grey";
        QTest::newRow("2 INCLUIR: own field") << "CPO2" << "INCLUIR" << 2 << 1 << "white";
        // Group 2 has its own field, CPO2, and others that are grey in every mode; INCLUIR turns
        // only the first white.
        QTest::newRow("2 INCLUIR: grey fields stay grey") << "CPO4" << "INCLUIR" << 2 << 1 << "grey";
        QTest::newRow("2: field of no group") << "CPO1" << "INCLUIR" << 2 << 1 << "none";
        QTest::newRow("kind 2 white in GRID") << "CPO1" << "GRID" << 1 << 2 << "white";
        QTest::newRow("kind 3 grey in ALTERAR") << "CPO5" << "ALTERAR" << 4 << 3 << "grey";
        QTest::newRow("10 takes CPO7") << "CPO7" << "ALTERAR" << 10 << 1 << "white";
        QTest::newRow("10 leaves CPO4") << "CPO4" << "ALTERAR" << 10 << 1 << "none";
        QTest::newRow("tag compared in upper case") << "cpo1" << "ALTERAR" << 1 << 1 << "white";
        // Group 15 goes by the beginning of the tag, in any case of letters, so "cpx" belongs to
        // it and "XCPO1" does not.
        QTest::newRow("15 paints every CP tag") << "cpx" << "GRID" << 15 << 3 << "grey";
        QTest::newRow("15 leaves other tags") << "XCPO1" << "GRID" << 15 << 3 << "none";
        QTest::newRow("18: CPO12") << "CPO12" << "INCLUIR" << 18 << 1 << "white";
        // Tags are compared whole here: CPO1 is the start of CPO12 and still does not belong to
        // the group.
        QTest::newRow("18 is not CPO1") << "CPO1" << "INCLUIR" << 18 << 1 << "none";
        QTest::newRow("unknown group") << "CPO1" << "INCLUIR" << 19 << 1 << "none";
    }
    void field_colour_by_group()
    {
        QFETCH(QString, tag);
        QFETCH(QString, modo);
        QFETCH(int, grupo);
        QFETCH(int, tipoCor);
        QFETCH(QString, cor);
        // An empty result means that the field keeps its colour, which is different from being
        // painted white.
        const auto obtida = Formularios::Obtem_Cor_Tag_Grupo(tag, modo, grupo, tipoCor);
        // The numbers are 0xC0C0C0 and 0xFFFFFF. Any other value is shown as a number, so a
        // failing row tells which colour came back.
        const QString nome = !obtida ? QStringLiteral("none")
            : *obtida == 12632256     ? QStringLiteral("grey")
            : *obtida == 16777215     ? QStringLiteral("white")
                                      : QString::number(*obtida);
        QCOMPARE(nome, cor);
    }

    void form_fields_painted()
    {
        QWidget form;
        // Declared after the form, the fields are destroyed before it, so the form never tries to
        // delete these stack objects as its children.
        QLineEdit cpo2(&form), cpo3(&form), semGrupo(&form);
        cpo2.setProperty("Tag", "CPO2");
        cpo3.setProperty("Tag", "CPO3");
        // Taken before any painting, so the field without a tag can be compared with its own
        // original colour and not with an assumed white.
        const QColor original = semGrupo.palette().color(QPalette::Base);
        Formularios::Colore_Campos_Estado(&form, QStringLiteral("INCLUIR"), 2, 1);
        QCOMPARE(cpo2.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(cpo3.palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(semGrupo.palette().color(QPalette::Base), original);
        // The second call repaints a field that the first made white, so an earlier colour must
        // not survive a change of mode.
        Formularios::Colore_Campos_Estado(&form, QStringLiteral("GRID"), 15, 3);
        QCOMPARE(cpo2.palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    }

    // A locked field shows its value in the typed text's colour on grey; given
    // back, it is white and greys its text as any other field when its panel
    // is switched off (browsing the list).
    void a_field_given_back_loses_the_locked_look()
    {
        QWidget painel;
        QLineEdit campo(&painel), outro(&painel);
        const QPalette normal = outro.palette();
        // A precondition of the test: if the style drew both texts in one colour, the comparisons
        // below would hold without proving anything.
        QVERIFY(normal.color(QPalette::Disabled, QPalette::Text) != normal.color(QPalette::Active, QPalette::Text));

        Formularios::Trava_Campo(&campo, true);
        QVERIFY(!campo.isEnabled());
        QCOMPARE(campo.palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // The locked field is disabled, so it is the Disabled entry of its palette that has to
        // carry the normal text colour.
        QCOMPARE(campo.palette().color(QPalette::Disabled, QPalette::Text),
                 normal.color(QPalette::Active, QPalette::Text));

        Formularios::Trava_Campo(&campo, false);
        QVERIFY(campo.isEnabled());
        QCOMPARE(campo.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        painel.setEnabled(false);
        // Unlocking must also take back the Disabled text colour set by the lock, or the value
        // would look active in a panel that is switched off. The untouched field outro supplied
        // the reference.
        QCOMPARE(campo.palette().color(QPalette::Disabled, QPalette::Text),
                 normal.color(QPalette::Disabled, QPalette::Text));
    }

    // The field takes the mask of the stored number and gives back its digits;
    // a number of another length leaves it as it was.
    void cpf_or_cnpj_mask()
    {
        QLineEdit campo;
        Formularios::Aplica_Mascara_CNPJ_CPF(QStringLiteral("11222333000181"), &campo);
        QCOMPARE(campo.displayText(), QStringLiteral("11.222.333/0001-81"));
        // With an input mask this holds only when every required position is filled, so the mask
        // fits the 14 digits exactly.
        QVERIFY(campo.hasAcceptableInput());
        QCOMPARE(Formularios::Valor_Campo(&campo), QStringLiteral("11222333000181"));

        // The number counts 11 digits only after the surrounding blanks are dropped, and that
        // length selects the other mask.
        Formularios::Aplica_Mascara_CNPJ_CPF(QStringLiteral(" 12345678909 "), &campo);
        QCOMPARE(campo.displayText(), QStringLiteral("123.456.789-09"));
        QCOMPARE(Formularios::Valor_Campo(&campo), QStringLiteral("12345678909"));

        // Twelve digits fit neither mask, so both the mask and the text of the previous call stay.
        Formularios::Aplica_Mascara_CNPJ_CPF(QStringLiteral("123456789012"), &campo);
        QCOMPARE(campo.displayText(), QStringLiteral("123.456.789-09"));

        // In a partly filled mask the value is only the digits typed, without the mask's
        // punctuation or blanks.
        campo.setText(QStringLiteral("123"));
        QCOMPARE(Formularios::Valor_Campo(&campo), QStringLiteral("123"));
        QVERIFY(!Formularios::Obtem_Mascara_CNPJ_CPF(QString()));
    }

    // The tree follows the establishment list of sheet 19 in the folder IPI only.
    void establishment_tree()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao) VALUES ('11222333000181', '0')"));
        // Global state that the code under test can read; the same number links the establishment
        // inserted next to this declaration.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = q.lastInsertId().toInt();
        QVERIFY(Banco::Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                               "Co_Tipo_Estabelecimento) VALUES (?, '000181', '01')",
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        RecordSourceModel lista;
        QVERIFY(lista.setRecordSource(Banco::db(), "SELECT * FROM IPI_ESTABELECIMENTOS"));

        QStringList chamadas;
        // Both hooks write into one list, so the comparison below also fixes the order of the
        // calls: first the number of children, then the current node. They capture a local by
        // reference and must be replaced before it goes out of scope.
        UiHooks::Ajusta_Filhos_No = [&](const QString &pasta, const QString &titulo, int quantidade) {
            chamadas << QStringLiteral("%1|%2|%3").arg(pasta, titulo).arg(quantidade);
        };
        UiHooks::Atualiza_No_Estabelecimento_Corrente = [&](const QString &titulo, const QString &numero) {
            chamadas << titulo + u'|' + numero.trimmed();
        };
        // Starts with no current establishment, so the number checked at the end can only come
        // from the call for the IPI folder.
        User_Types_Public::Limpa_Estabelecimento_Corrente();

        Formularios::Atualiza_Estabelecimentos_Arvore(QStringLiteral("IRPJ"), lista, 0);
        QVERIFY(chamadas.isEmpty());
        // Row 0 of the list is the one just inserted; the 1 at the end of the first expected entry
        // is the number of rows in the model.
        Formularios::Atualiza_Estabelecimentos_Arvore(QStringLiteral("IPI"), lista, 0);
        QCOMPARE(chamadas, (QStringList{"IPI|Estabelecimentos Industriais ou Equiparados - F19|1",
                                        "Estabelecimentos Industriais ou Equiparados - F19|000181"}));
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento.trimmed(), QStringLiteral("000181"));

        // The earlier hooks refer to chamadas, which ends with this function. Lambdas that do
        // nothing leave the hooks callable afterwards.
        UiHooks::Ajusta_Filhos_No = [](const QString &, const QString &, int) {};
        UiHooks::Atualiza_No_Estabelecimento_Corrente = [](const QString &, const QString &) {};
    }
};

// Widgets, the clipboard and popup menus need a full QApplication, which this macro creates.
QTEST_MAIN(tst_Filtra_Tecla)
#include "tst_Filtra_Tecla.moc"
