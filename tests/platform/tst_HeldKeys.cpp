// The windows shown outside a modal run: the help window, a list's drop-down,
// a menu. The keys typed at once as the help opens are its own. The keys typed
// at once as one closes by a key or a click, which the program reads once it
// is hidden, go on in the window it was shown over, in the order typed among
// the keys that window reads itself; the X11 keys sent to a destroyed window
// are addressed to the window under it.
#include "TestSupport.h"

#include "DialogosRoteirizados.h"
#include "platform/HeldKeys.h"
#include "platform/HelpViewer.h"
#include "platform/ModalDialog.h"
#include "platform/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <xcb/xcb.h>

namespace {

// The window the others are shown over: a list, and a field that has the focus.
struct Janela_Com_Lista
{
    QWidget janela;
    QComboBox *lista = new QComboBox(&janela);
    QLineEdit *campo = new QLineEdit(&janela);

    Janela_Com_Lista()
    {
        lista->addItems({QStringLiteral("ALFA"), QStringLiteral("BETA")});
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(lista);
        layout->addWidget(campo);
        campo->setFocus();
    }
};

QPushButton *botao(const QWidget *janela, const QString &texto)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

QWidget *janelaAjuda()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}

// The window shown and active, and the help window opened over it, active;
// none when either is not.
QWidget *mostraAjudaSobre(Janela_Com_Lista &j)
{
    j.janela.show();
    if (!QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms))
        return nullptr;
    HelpViewer::mostra(&j.janela, QStringLiteral("nenhum.chm"), 0);
    QWidget *ajuda = janelaAjuda();
    return ajuda && QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms) ? ajuda : nullptr;
}

}

class tst_HeldKeys : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        HeldKeys::setReaddressing(false);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == u"KOVA 2011 - Ajuda")
                w->close();
    }

    // The window closed as the user closes it, "Z" typed at once at it and
    // "W" at the window under, all read in one batch; then "2" once the window
    // under is active again.
    void a_key_typed_as_a_window_outside_a_modal_run_closes_goes_on_in_the_window_under_it_data()
    {
        QTest::addColumn<QString>("janela");   // help, drop-down, menu
        QTest::addColumn<int>("tecla");        // that closes it (0: a click on its Fechar)
        QTest::addColumn<int>("modificador");
        QTest::newRow("the help window, Escape") << "help" << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("the help window, Enter") << "help" << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("the help window, Alt+F") << "help" << int(Qt::Key_F) << int(Qt::AltModifier);
        QTest::newRow("the help window, a click on Fechar") << "help" << 0 << int(Qt::NoModifier);
        QTest::newRow("a list's drop-down, Enter") << "drop-down" << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("a menu, Enter") << "menu" << int(Qt::Key_Return) << int(Qt::NoModifier);
    }

    void a_key_typed_as_a_window_outside_a_modal_run_closes_goes_on_in_the_window_under_it()
    {
        QFETCH(QString, janela);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        Janela_Com_Lista j;
        j.janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);

        QPointer<QWidget> aberta;
        QMenu menu(&j.janela);
        bool escolhido = false;
        connect(menu.addAction(QStringLiteral("Item")), &QAction::triggered, this, [&escolhido] { escolhido = true; });
        if (janela == u"help") {
            HelpViewer::mostra(&j.janela, QStringLiteral("nenhum.chm"), 0);
            aberta = janelaAjuda();
            QVERIFY(aberta);
            QVERIFY(QTest::qWaitForWindowActive(aberta, Espera_Maxima_ms));
        } else if (janela == u"drop-down") {
            j.lista->setFocus();
            j.lista->showPopup();
            QVERIFY(Espera_Lista_Aberta());
            aberta = QApplication::activePopupWidget();
            Tecla_Pela_Janela(aberta, Qt::Key_Down);
        } else {
            menu.popup(j.janela.mapToGlobal(QPoint(10, 10)));
            QVERIFY(Espera_Lista_Aberta());
            aberta = &menu;
            Tecla_Pela_Janela(aberta, Qt::Key_Down);
        }

        QList<Entrada_Lida> lidas;
        if (tecla)
            lidas << Entrada_Lida{aberta, tecla, {}, Qt::KeyboardModifiers(modificador)};
        else
            lidas << Entrada_Lida{botao(aberta, QStringLiteral("&Fechar"))};
        // The list's choice made, Tab moves on to the field.
        if (janela == u"drop-down")
            lidas << Entrada_Lida{aberta, Qt::Key_Tab};
        lidas << Entrada_Lida{aberta, Qt::Key_Z, QStringLiteral("Z")}
              << Entrada_Lida{&j.janela, Qt::Key_W, QStringLiteral("W")};
        Le_De_Uma_Vez(lidas);
        QCOMPARE(j.campo->text(), QStringLiteral("ZW"));
        QVERIFY(!aberta || aberta->isHidden());
        QCOMPARE(j.lista->currentText(), janela == u"drop-down" ? QStringLiteral("BETA") : QStringLiteral("ALFA"));
        QCOMPARE(escolhido, janela == u"menu");
        j.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        Digita_Pela_Janela(&j.janela, "2");
        QCOMPARE(j.campo->text(), QStringLiteral("ZW2"));
    }

    // F1, then Escape and a letter typed at once: the window system sends
    // them to the window the help opens over until the help has the focus,
    // and the program reads them once the help is up. Escape closes the help,
    // and the letter goes on in the window under it.
    void keys_typed_as_the_help_window_opens_are_its_own()
    {
        Janela_Com_Lista j;
        j.janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
        Le_De_Uma_Vez({{&j.janela, Qt::Key_Escape}, {&j.janela, Qt::Key_Z, QStringLiteral("Z")}},
                      [&j] { HelpViewer::mostra(&j.janela, QStringLiteral("nenhum.chm"), 0); });
        QTRY_VERIFY_WITH_TIMEOUT(!janelaAjuda(), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("Z"), Espera_Maxima_ms);
    }

    // The help window left open over the main window, and a dialog a command
    // opened over the main window: a key the window system sends to the help
    // window, which the dialog blocks, goes nowhere (the dialog's list stays
    // on its row); one sent to the main window goes to the dialog opened
    // over it.
    void a_key_for_a_blocked_window_goes_only_to_the_dialog_opened_over_it_data()
    {
        QTest::addColumn<bool>("naAjuda");
        QTest::addColumn<int>("linha");
        QTest::newRow("typed in the help window") << true << 0;
        QTest::newRow("typed in the main window") << false << 1;
    }

    void a_key_for_a_blocked_window_goes_only_to_the_dialog_opened_over_it()
    {
        QFETCH(bool, naAjuda);
        QFETCH(int, linha);
        Janela_Com_Lista j;
        QPointer<QWidget> ajuda = mostraAjudaSobre(j);
        QVERIFY(ajuda);
        j.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));

        QDialog dialogo(&j.janela);
        auto *linhas = new QListWidget(&dialogo);
        linhas->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        linhas->setCurrentRow(0);
        (new QVBoxLayout(&dialogo))->addWidget(linhas);
        DialogosRoteirizados dialogos;
        int depois = -1;
        dialogos.responde([&](QDialog *d) {
            d->setWindowModality(Qt::ApplicationModal);
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow()) && ESPERA_REGISTRADA(QApplication::focusWidget() == linhas)) {
                Le_De_Uma_Vez({{naAjuda ? ajuda.data() : &j.janela, Qt::Key_Down}});
                depois = linhas->currentRow();
            }
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(depois, linha);
    }

    // A window the program opens over another without the focus (the window
    // manager refused it, or raised the window under over it): the keys the
    // user types in the window under it a while after it is on the screen,
    // or after a click there, are that window's, not the new one's; those
    // typed as it opened stay its own.
    void keys_typed_in_the_window_under_a_window_on_the_screen_without_the_focus_are_its_own_data()
    {
        QTest::addColumn<bool>("clique");   // a click in the window under it first
        QTest::newRow("typed there") << false;
        QTest::newRow("after a click there") << true;
    }

    void keys_typed_in_the_window_under_a_window_on_the_screen_without_the_focus_are_its_own()
    {
        QFETCH(bool, clique);
        Janela_Com_Lista j;
        j.janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
        // A window the window system shows without ever activating it.
        QWidget outra(&j.janela, Qt::ToolTip);
        auto *campoOutra = new QLineEdit(&outra);
        (new QVBoxLayout(&outra))->addWidget(campoOutra);
        campoOutra->setFocus();
        Le_De_Uma_Vez({{&j.janela, Qt::Key_Z, QStringLiteral("Z")}}, [&] {
            HeldKeys::opens(&outra, &j.janela);
            outra.show();
        });
        QVERIFY(QTest::qWaitForWindowExposed(&outra, Espera_Maxima_ms));
        QVERIFY(j.janela.isActiveWindow());
        QCOMPARE(j.campo->text(), QString());
        if (clique)
            Clique_Pela_Janela(j.campo);
        // Typed a while after the window is on the screen.
        const WindowSystem::Stamp depois = WindowSystem::now() + 10000;
        Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_1, QStringLiteral("1"), depois);
        Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_2, QStringLiteral("2"), depois + 1);
        QCOMPARE(j.campo->text(), QStringLiteral("12"));
        QCOMPARE(campoOutra->text(), QStringLiteral("Z"));
    }

    // The X11 window system sent a key to the help window before it went off
    // the screen, and the program reads it once that window is destroyed:
    // the key is addressed to the window under it, which takes it.
    void a_key_sent_to_the_closed_help_windows_window_is_addressed_to_the_window_under_it()
    {
        HeldKeys::setReaddressing(true);
        Janela_Com_Lista j;
        QPointer<QWidget> ajuda = mostraAjudaSobre(j);
        QVERIFY(ajuda);
        const auto idAjuda = xcb_window_t(ajuda->windowHandle()->winId());
        Tecla_Pela_Janela(ajuda, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!ajuda, Espera_Maxima_ms);

        xcb_key_press_event_t tecla{};
        tecla.response_type = XCB_KEY_PRESS;
        tecla.event = idAjuda;
        qintptr resultado = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &tecla, &resultado);
        QCOMPARE(tecla.event, xcb_window_t(j.janela.windowHandle()->winId()));
    }
};

QTEST_MAIN(tst_HeldKeys)
#include "tst_HeldKeys.moc"
