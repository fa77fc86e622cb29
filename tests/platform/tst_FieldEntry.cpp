// A click that enters a line edit, at its left edge, its middle or its right
// edge, then typing: what ends in the field is what was typed, for a number
// showing "0,00", for every kind of masked field, empty or half filled, and
// for free text, where the click places the caret as usual. A value refused
// and given back, replaced by what is typed after a modifier key. A key the
// field binds for itself goes to its window's command that has it.
#include "platform/FieldEntry.h"
#include "foundation/Mascara.h"
#include "Campo_Tecla_Propria.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QTest>

namespace {

enum class Lado { Esquerda, Meio, Direita };

// The digits a masked field holds.
QString Digitos(const QLineEdit *campo)
{
    QString digitos;
    for (QChar c : campo->text())
        if (c.isDigit())
            digitos += c;
    return digitos;
}

QPoint Ponto(const QWidget *w, Lado lado)
{
    const int y = w->height() / 2;
    switch (lado) {
    case Lado::Esquerda: return {3, y};
    case Lado::Meio: return {w->width() / 2, y};
    case Lado::Direita: break;
    }
    return {w->width() - 3, y};
}

}

Q_DECLARE_METATYPE(Lado)

class tst_FieldEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> janela;
    QLineEdit *campo = nullptr;
    QLineEdit *outro = nullptr;

    void abre(const QString &mascara, bool numerico, const QString &inicial)
    {
        janela = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(janela.get());
        campo = new QLineEdit(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(campo);
        layout->addWidget(outro);
        campo->setFixedWidth(220);
        if (!mascara.isEmpty())
            campo->setInputMask(Mascara::mascaraEntradaQt(mascara));
        FieldEntry::marcaNumerico(campo, numerico);
        campo->setText(inicial);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        outro->setFocus(Qt::TabFocusReason);
    }

private slots:
    void cleanup() { janela.reset(); }

    void a_click_that_enters_the_field_never_keeps_what_was_not_meant_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");   // the field's text, mask characters included
        QTest::addColumn<Lado>("lado");
        const struct
        {
            const char *nome;
            QString mascara;
            bool numerico;
            QString inicial, digitado, esperado;
        } casos[] = {
            {"amount 0,00", {}, true, "0,00", "60", "60"},
            {"amount 1.500,00", {}, true, "1.500,00", "2500", "2500"},
            {"percentage 0,00", {}, true, "0,00", "12,5", "12,5"},
            {"CNAE code", "9999-9/99", false, "", "6201501", "6201-5/01"},
            {"legal nature", "999-9", false, "", "2062", "206-2"},
            {"CNPJ", Mascara::Entrada_CNPJ.toString(), false, "", "11222333000181", "11.222.333/0001-81"},
            {"CPF", Mascara::Entrada_CPF.toString(), false, "", "52998224725", "529.982.247-25"},
            {"CPF half typed", Mascara::Entrada_CPF.toString(), false, "52998", "224725", "529.982.247-25"},
            {"CEP", "99999-999", false, "", "01310100", "01310-100"},
            {"phone", "9999-9999", false, "", "32145678", "3214-5678"},
            {"date", "99/99/9999", false, "", "31122010", "31/12/2010"},
            // A whole value is selected wherever the click lands, as by Tab:
            // the caret left where the click put it dropped every digit.
            {"filled CPF", Mascara::Entrada_CPF.toString(), false, "11144477735", "52998224725", "529.982.247-25"},
            {"filled CNPJ", Mascara::Entrada_CNPJ.toString(), false, "11222333000182", "11222333000181",
             "11.222.333/0001-81"},
            {"filled CNAE code", "9999-9/99", false, "6201501", "6920601", "6920-6/01"},
            {"filled CEP", "99999-999", false, "01310100", "20040020", "20040-020"},
            {"filled date", "99/99/9999", false, "31122010", "01012011", "01/01/2011"},
        };
        const auto preenchido = [](const QString &mascara, const QString &inicial) {
            return FieldEntry::lugaresMascara(Mascara::mascaraEntradaQt(mascara)).entrada.count(true) == inicial.size();
        };
        for (const auto &c : casos)
            for (const auto &[lado, nome] :
                 {std::pair{Lado::Esquerda, "left"}, std::pair{Lado::Meio, "middle"}, std::pair{Lado::Direita, "right"}})
                // A click on the typed part of a value not whole places the caret there (below).
                if (c.mascara.isEmpty() || c.inicial.isEmpty() || lado != Lado::Esquerda
                    || preenchido(c.mascara, c.inicial))
                    QTest::addRow("%s, %s edge", c.nome, nome)
                        << c.mascara << c.numerico << c.inicial << c.digitado << c.esperado << lado;
    }

    void a_click_that_enters_the_field_never_keeps_what_was_not_meant()
    {
        QFETCH(QString, mascara);
        QFETCH(bool, numerico);
        QFETCH(QString, inicial);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        QFETCH(Lado, lado);
        abre(mascara, numerico, inicial);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, lado));
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, digitado);
        outro->setFocus(Qt::TabFocusReason);
        QCOMPARE(campo->text(), esperado);
    }

    // Once in the filled field, a second click places the caret, so that one
    // digit can be mended; a double click selects the group under it.
    void a_filled_masked_field_is_mended_by_a_second_click_or_a_double_click()
    {
        abre(Mascara::Entrada_CPF.toString(), false, QStringLiteral("11144477735"));
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Meio));
        QCOMPARE(campo->selectedText(), campo->text());
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Esquerda));
        QVERIFY(!campo->hasSelectedText());
        QCOMPARE(campo->cursorPosition(), 0);
        QTest::keyClicks(campo, QStringLiteral("2"));
        QCOMPARE(Digitos(campo), QStringLiteral("21144477735"));

        outro->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Meio));
        QTest::mouseDClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Meio));
        const QString grupo = campo->selectedText();
        QVERIFY2(!grupo.isEmpty() && grupo.size() <= 3 && Digitos(campo).contains(grupo), qPrintable(grupo));
    }

    // The focus put into the filled field by the program (a value refused and
    // the focus given back) is no entry of the user's: the first click
    // enters it, even when a click into another field came in between.
    void the_first_click_enters_a_filled_field_that_the_program_focused()
    {
        abre(Mascara::Entrada_CNPJ.toString(), false, QStringLiteral("11222333000182"));
        campo->setFocus(Qt::OtherFocusReason);
        // The press into the field left, which reaches it after the focus came back.
        outro->setFocusPolicy(Qt::NoFocus);
        QTest::mouseClick(outro, Qt::LeftButton, {}, Ponto(outro, Lado::Meio));
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Meio));
        QTest::keyClicks(campo, QStringLiteral("11222333000181"));
        QCOMPARE(campo->text(), QStringLiteral("11.222.333/0001-81"));
    }

    // Free text keeps the caret where the click lands: a word clicked before
    // is typed in front of, after the end appended to.
    void free_text_takes_the_caret_where_the_click_lands()
    {
        abre({}, false, QStringLiteral("Rua Alfa"));
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Direita));
        QTest::keyClicks(campo, QStringLiteral(" 10"));
        QCOMPARE(campo->text(), QStringLiteral("Rua Alfa 10"));

        outro->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Esquerda));
        QTest::keyClicks(campo, QStringLiteral("A "));
        QCOMPARE(campo->text(), QStringLiteral("A Rua Alfa 10"));
    }

    // Inside a field that has the focus already, a click places the caret:
    // a figure may be mended digit by digit. Zero is never mended: a form
    // that puts the focus in its first field leaves "0,00" unselected, and a
    // click into it selects it.
    void a_second_click_places_the_caret()
    {
        abre({}, true, QStringLiteral("1234"));
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Meio));
        QCOMPARE(campo->selectedText(), QStringLiteral("1234"));
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Esquerda));
        QVERIFY(!campo->hasSelectedText());
        QCOMPARE(campo->cursorPosition(), 0);
        QTest::keyClicks(campo, QStringLiteral("9"));
        QCOMPARE(campo->text(), QStringLiteral("91234"));

        campo->setText(QStringLiteral("0,00"));
        campo->setCursorPosition(0);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Esquerda));
        QTest::keyClicks(campo, QStringLiteral("60"));
        QCOMPARE(campo->text(), QStringLiteral("60"));
    }

    // A masked field that has the focus (a form gives it to its first field)
    // and is clicked past its typed part takes the digits from its first
    // empty place.
    void a_focused_masked_field_takes_digits_from_its_first_empty_place()
    {
        abre(Mascara::Entrada_CNPJ.toString(), false, QString());
        campo->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Direita));
        QTest::keyClicks(campo, QStringLiteral("11222333000181"));
        QCOMPARE(campo->text(), QStringLiteral("11.222.333/0001-81"));
    }

    // A click on the typed part of a masked field keeps its caret there, so
    // that a digit can be mended; a click past it goes to the first empty place.
    void a_masked_field_keeps_a_click_on_its_typed_part()
    {
        abre(Mascara::Entrada_CPF.toString(), false, QStringLiteral("52998"));
        QCOMPARE(FieldEntry::primeiraPosicaoVazia(campo), 6);   // "529.98_"
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, Lado::Esquerda));
        QCOMPARE(campo->cursorPosition(), 0);
        QTest::keyClicks(campo, QStringLiteral("4"));
        QCOMPARE(Digitos(campo), QStringLiteral("42998"));
    }

    // A value refused and given back is selected, so that typing replaces
    // it, even where the field's own focus-out, coming after the refusal,
    // dropped the selection. A modifier or lock key pressed first (Num Lock
    // before the keypad's digits, Caps Lock, AltGr) ends nothing.
    void a_value_given_back_is_replaced_after_a_modifier_key_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("antes");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        Teclas_Antes_De_Digitar([](const char *nome, int tecla) {
            QTest::addRow("filled CNPJ, %s", nome) << Mascara::Entrada_CNPJ.toString() << false << "11222333000182"
                                                   << tecla << "11222333000181" << "11.222.333/0001-81";
            QTest::addRow("amount, %s", nome) << QString() << true << "1.500,00" << tecla << "2500" << "2500";
        });
        // A lock, and the group and level switches of X11 layouts.
        for (const auto &[nome, tecla] : {std::pair{"Scroll Lock", Qt::Key_ScrollLock},
                                          std::pair{"Mode_switch", Qt::Key_Mode_switch},
                                          std::pair{"Hyper_L", Qt::Key_Hyper_L}})
            QTest::addRow("filled CNPJ, %s first", nome) << Mascara::Entrada_CNPJ.toString() << false
                                                         << "11222333000182" << int(tecla) << "11222333000181"
                                                         << "11.222.333/0001-81";
    }

    void a_value_given_back_is_replaced_after_a_modifier_key()
    {
        QFETCH(QString, mascara);
        QFETCH(bool, numerico);
        QFETCH(QString, inicial);
        QFETCH(int, antes);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        abre(mascara, numerico, inicial);
        FieldEntry::devolveFoco(campo);
        QCOMPARE(QApplication::focusWidget(), campo);
        campo->deselect();
        Digita_Apos(campo, antes, digitado);
        QCOMPARE(campo->text(), esperado);
    }

    // A blank typed into a digit's place of a mask (at the caret, at the
    // start of a selection, or past a fixed character there) is refused: the
    // field shows what it showed, and the digit typed next goes where the
    // caret or the selection stood, as if the blank had not been pressed.
    void a_blank_typed_into_a_digit_place_is_refused_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("inicio");    // the caret, or the start of the selection
        QTest::addColumn<int>("tamanho");   // the selection's length; 0: none
        QTest::addColumn<QString>("depois");   // shown after the blank and a "7"
        const QString cnpj = Mascara::Entrada_CNPJ.toString(), cpf = Mascara::Entrada_CPF.toString();
        QTest::newRow("CEP, all selected") << "99999-999" << "14010000" << 0 << 9 << "7    -   ";
        QTest::newRow("CEP, the caret among its digits") << "99999-999" << "14010000" << 2 << 0 << "14710-000";
        QTest::newRow("CEP, a selection from its dash") << "99999-999" << "14010000" << 5 << 2 << "14010-700";
        QTest::newRow("CNPJ, a group selected") << cnpj << "11222333000181" << 3 << 3 << "11.7  .333/0001-81";
        QTest::newRow("CPF, empty") << cpf << "" << 0 << 0 << "7  .   .   -  ";
        QTest::newRow("date, half typed") << "99/99/9999" << "3112" << 6 << 0 << "31/12/7   ";
        QTest::newRow("legal nature") << "999-9" << "2062" << 0 << 0 << "706-2";
        QTest::newRow("economic activity, all selected") << "99.99-9/99" << "6920601" << 0 << 10 << "7 .  - /  ";
    }

    void a_blank_typed_into_a_digit_place_is_refused()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, inicial);
        QFETCH(int, inicio);
        QFETCH(int, tamanho);
        QFETCH(QString, depois);
        abre(mascara, false, inicial);
        campo->setFocus(Qt::TabFocusReason);
        if (tamanho > 0)
            campo->setSelection(inicio, tamanho);
        else
            campo->setCursorPosition(inicio);
        const QString antes = campo->displayText();
        QTest::keyClick(campo, Qt::Key_Space);
        QCOMPARE(campo->displayText(), antes);
        QTest::keyClick(campo, Qt::Key_7);
        QCOMPARE(campo->displayText(), depois);
    }

    // Ctrl+E in a field whose own binding takes it: with the window's
    // command on, the command runs and the field's caret stays where it
    // was; with the command off, the field takes the key.
    void a_windows_command_wins_over_a_fields_own_binding_data()
    {
        QTest::addColumn<bool>("ligado");
        QTest::newRow("the command on") << true;
        QTest::newRow("the command off") << false;
    }

    void a_windows_command_wins_over_a_fields_own_binding()
    {
        QFETCH(bool, ligado);
        janela = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(janela.get());
        // Ctrl+E the end of its line, as the X11 keyboard scheme binds it.
        auto *fim = new Campo_Tecla_Propria(
            QStringLiteral("1234"),
            [](const QKeyEvent *t) { return t->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E); },
            [](QLineEdit *campo, QKeyEvent *) { campo->end(false); }, janela.get());
        layout->addWidget(fim);
        auto *excluir = new QAction(janela.get());
        excluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        excluir->setEnabled(ligado);
        janela->addAction(excluir);
        int executado = 0;
        connect(excluir, &QAction::triggered, this, [&executado] { ++executado; });
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        fim->setFocus();
        fim->setCursorPosition(1);

        Tecla_Pela_Janela(fim, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(executado, ligado ? 1 : 0);
        QCOMPARE(fim->cursorPosition(), ligado ? 1 : 4);
        QCOMPARE(fim->text(), QString("1234"));
    }

    void the_places_of_a_mask()
    {
        const FieldEntry::Lugares_Mascara cpf = FieldEntry::lugaresMascara(QStringLiteral("999\\.999\\.999\\-99;_"));
        QCOMPARE(cpf.entrada.size(), 14);
        QCOMPARE(cpf.branco, QChar(u'_'));
        QCOMPARE(cpf.entrada.count(true), 11);
        QVERIFY(!cpf.entrada[3]);
        const FieldEntry::Lugares_Mascara caixa = FieldEntry::lugaresMascara(QStringLiteral(">AA-99"));
        QCOMPARE(caixa.entrada, (QList<bool>{true, true, false, true, true}));
        // A blank is refused in the digits' places only.
        QCOMPARE(caixa.algarismo, (QList<bool>{false, false, false, true, true}));
        QCOMPARE(caixa.branco, QChar(u' '));
    }
};

QTEST_MAIN(tst_FieldEntry)
#include "tst_FieldEntry.moc"
