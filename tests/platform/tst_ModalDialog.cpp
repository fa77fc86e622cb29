// Modal dialogs and the real message box run in their own event loops, as
// the program runs them, and answered by keys as the user answers them: once
// one closes, the window under it is active again and takes the keys, unless
// the user has moved to another program. A message box is centred on the
// window it is shown over. The keys typed as a dialog closes reach the window
// under it once the program is back in its event loop; those typed at a
// dialog hidden to show another in its place reach the one that opens next.
// A dialog that opens while the user is in another program leaves the keys
// there, and may take them once it is on the screen.
#include "DialogosRoteirizados.h"
#include "Janela_Com_Campo.h"
#include "TestSupport.h"

#include "platform/Activation.h"
#include "platform/HeldKeys.h"
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"
#include "platform/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>

class tst_ModalDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBoxResponder::instala(); }
    void cleanup()
    {
        MessageService::setResponder({});
        Activation::setAnswer({});
        HeldKeys::setReaddressing(false);
    }

    // A window with a field; a dialog over it that shows a message as it
    // opens (Enter answers it) and stays, or closes on the answer, as a list
    // with nothing to list does. The dialog that stays is active again after
    // the message, and Escape closes it; either way the window is active
    // again after the dialog and takes what is typed next.
    void the_window_under_a_closed_dialog_is_active_again_data()
    {
        QTest::addColumn<bool>("fechaNaResposta");
        QTest::newRow("the dialog stays after the message") << false;
        QTest::newRow("the dialog closes on the answer") << true;
    }

    void the_window_under_a_closed_dialog_is_active_again()
    {
        QFETCH(bool, fechaNaResposta);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QWidget &janela = j.janela;
        QLineEdit *campo = j.campo;
        QCOMPARE(QApplication::focusWidget(), campo);

        QDialog dialogo(&janela);
        (new QVBoxLayout(&dialogo))->addWidget(new QPushButton(QStringLiteral("Ok"), &dialogo));
        bool ativoAposMensagem = false;
        QTimer::singleShot(0, &dialogo, [&] {
            Tecla_Quando_Ativa("QMessageBox", Qt::Key_Return);
            MessageService::show(QStringLiteral("Nada a listar."), MessageService::vbCritical);
            if (fechaNaResposta) {
                dialogo.reject();
                return;
            }
            ativoAposMensagem = ESPERA_REGISTRADA(dialogo.isActiveWindow());
            Tecla_Quando_Ativa("QDialog", Qt::Key_Escape);
        });
        QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Rejected));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(ativoAposMensagem, !fechaNaResposta);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &janela, Espera_Maxima_ms);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(campo->text(), QStringLiteral("12"));
    }

    // A window with a field, and a dialog over it that closes by itself, as a
    // progress window does at the end of its job. When the user stayed in the
    // program, the window is active again and takes what is typed next. When
    // the user moved to another program while the dialog was up (the window
    // system says so), the dialog's close leaves the activation where it is.
    void a_closing_dialog_gives_the_activation_back_only_when_the_program_held_it_data()
    {
        Linhas_Saida_Do_Programa();
    }

    void a_closing_dialog_gives_the_activation_back_only_when_the_program_held_it()
    {
        QFETCH(bool, saiu);
        QWidget janela;
        auto *campo = new QLineEdit(&janela);
        (new QVBoxLayout(&janela))->addWidget(campo);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));

        QDialog dialogo(&janela);
        (new QVBoxLayout(&dialogo))->addWidget(new QLabel(QStringLiteral("Imprimindo..."), &dialogo));
        QTimer::singleShot(0, &dialogo, [&] {
            if (ESPERA_REGISTRADA(dialogo.isActiveWindow()) && saiu && !Sai_Do_Programa())
                Registra_Falha(QStringLiteral("the program still holds the activation"), __FILE__, __LINE__);
            dialogo.accept();
        });
        QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        FAZ(Confere_Ativacao(&janela, saiu));
        if (saiu)
            return;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(campo->text(), QStringLiteral("12"));
    }

    // A window with a field, and a dialog over it closed by Escape, with a
    // key typed at once. On a busy machine the program reads it only once the
    // dialog is hidden: the window system sent it to the dialog's window, or,
    // the dialog off the screen, to the window under it; or it typed it into
    // a dialog shown over the first, which closes, and the first closes at
    // once on its answer. The key reaches the field when the program is back
    // in its event loop, not while the work that follows the dialog runs,
    // and before the keys typed after it.
    void a_key_typed_as_a_dialog_closes_reaches_the_window_under_it_data()
    {
        QTest::addColumn<bool>("naJanela");   // read by the window under, not the dialog's window
        QTest::addColumn<bool>("sobreOutro"); // typed into a dialog over the first
        QTest::newRow("read once the dialog is hidden") << false << false;
        QTest::newRow("read by the window under it") << true << false;
        QTest::newRow("typed into a dialog over it, both closing") << false << true;
    }

    void a_key_typed_as_a_dialog_closes_reaches_the_window_under_it()
    {
        QFETCH(bool, naJanela);
        QFETCH(bool, sobreOutro);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QWidget &janela = j.janela;
        QLineEdit *campo = j.campo;
        QDialog dialogo(&janela);
        (new QVBoxLayout(&dialogo))->addWidget(new QPushButton(QStringLiteral("Ok"), &dialogo));

        DialogosRoteirizados dialogos;
        const auto fechaDigitando = [&](QDialog *d) {
            Tecla_Pela_Janela(d, Qt::Key_Escape);
            Digita_Pela_Janela(naJanela ? static_cast<QWidget *>(&janela) : d, "Z");
            return d->result();
        };
        if (sobreOutro) {
            dialogos.responde([&](QDialog *d) {
                d->show();
                QDialog outro(d);
                ModalDialog::exec(&outro);
                d->accept();
                return d->result();
            });
        }
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            return fechaDigitando(d);
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(campo->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(campo->text(), QStringLiteral("Z"), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &janela, Espera_Maxima_ms);
        Digita_Pela_Janela(&janela, "2");
        QCOMPARE(campo->text(), QStringLiteral("Z2"));
    }

    // A dialog a command opens over a window: the keys typed as it opens,
    // which the window system sends to that window until the dialog has the
    // focus, are read once the dialog is up (the window now blocked); or a
    // dialog closed just before hands them over to that window. They reach
    // the dialog where its focus starts, in order, before the keys typed at
    // it: its field, given the focus as it is made, or its list, which gets
    // the focus as the dialog is activated (Down, then Enter, chooses the
    // second row, not the first).
    void the_keys_typed_as_a_dialog_opens_reach_it_where_its_focus_starts_data()
    {
        QTest::addColumn<bool>("lista");      // its focus starts in a list, given as it is activated
        QTest::addColumn<bool>("aoFechar");   // typed as a dialog before it closed
        QTest::newRow("a field") << false << false;
        QTest::newRow("a list") << true << false;
        QTest::newRow("a field, the keys typed as a dialog before it closed") << false << true;
        QTest::newRow("a list, the keys typed as a dialog before it closed") << true << true;
    }

    void the_keys_typed_as_a_dialog_opens_reach_it_where_its_focus_starts()
    {
        QFETCH(bool, lista);
        QFETCH(bool, aoFechar);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *campo = new QLineEdit(&dialogo);
        auto *linhas = new QListWidget(&dialogo);
        linhas->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        linhas->setCurrentRow(0);
        auto *ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialogo);
        layout->addWidget(lista ? static_cast<QWidget *>(linhas) : campo);
        layout->addWidget(lista ? static_cast<QWidget *>(campo) : linhas);
        layout->addWidget(ok);
        if (lista)
            QWidget::setTabOrder(linhas, campo);
        else
            campo->setFocus();
        const QList<Entrada_Lida> teclas =
            lista ? QList<Entrada_Lida>{{&j.janela, Qt::Key_Down}, {&j.janela, Qt::Key_Return}}
                  : QList<Entrada_Lida>{{&j.janela, Qt::Key_4, QStringLiteral("4")},
                                        {&j.janela, Qt::Key_0, QStringLiteral("0")}};

        DialogosRoteirizados dialogos;
        if (aoFechar) {
            QDialog antes(&j.janela);
            dialogos.responde([&](QDialog *d) {
                d->show();
                ESPERA_REGISTRADA(d->isActiveWindow());
                Tecla_Pela_Janela(d, Qt::Key_Escape);
                for (const Entrada_Lida &e : teclas)
                    Tecla_Pela_Janela(d, e.tecla);
                return d->result();
            });
            ModalDialog::exec(&antes);
        }
        dialogos.responde([&](QDialog *d) {
            if (aoFechar)
                d->show();
            else
                Le_De_Uma_Vez(teclas, [d] { d->show(); });
            if (lista) {
                ESPERA_REGISTRADA(d->result() == QDialog::Accepted);
                return d->result();
            }
            if (ESPERA_REGISTRADA(d->isActiveWindow()) && ESPERA_REGISTRADA(campo->text() == u"40"))
                Digita_Pela_Janela(d, "4");
            d->accept();
            return d->result();
        });
        QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        if (lista)
            QCOMPARE(linhas->currentRow(), 1);
        else
            QCOMPARE(campo->text(), QStringLiteral("404"));
        QCOMPARE(j.campo->text(), QString());
    }

    // A job's window (a print's progress) has nothing to type into while it
    // works: the keys typed as a dialog of the job closes (the PDF file's
    // name), an Enter among them, and those typed at the job's window but the
    // keys of its buttons go on, in order, to the window under it once the
    // job is done, never to a question the job asks meanwhile. Escape and
    // Alt+C typed at the job's window press its Cancelar; Enter never does.
    void the_keys_typed_while_a_job_works_go_on_past_its_window_data()
    {
        QTest::addColumn<QString>("aoFechar");    // typed as the job's dialog closes
        QTest::addColumn<QString>("naJanela");    // typed at the job's window then ("\r" Enter, "\x1b" Escape, "\x03" Alt+C)
        QTest::addColumn<QString>("pergunta");    // what the job's question then shows typed into it
        QTest::addColumn<QString>("campo");       // the field under, after the job
        QTest::addColumn<bool>("cancelada");
        QTest::newRow("as the job's dialog closes") << "12\r" << "" << "-" << "12" << false;
        QTest::newRow("at the job's window") << "" << "34" << "-" << "34" << false;
        QTest::newRow("Enter at the job's window") << "12\r" << "34\r" << "-" << "1234" << false;
        QTest::newRow("both, in order") << "12" << "34" << "-" << "1234" << false;
        QTest::newRow("a question of the job next") << "56" << "" << "" << "56" << false;
        QTest::newRow("Escape at the job's window") << "12" << "\x1b" << "-" << "12" << true;
        QTest::newRow("Alt+C at the job's window") << "12" << "\x03" << "-" << "12" << true;
    }

    void the_keys_typed_while_a_job_works_go_on_past_its_window()
    {
        QFETCH(QString, aoFechar);
        QFETCH(QString, naJanela);
        QFETCH(QString, pergunta);
        QFETCH(QString, campo);
        QFETCH(bool, cancelada);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        int enter = 0;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&enter] { ++enter; });
        QDialog trabalho(&j.janela);
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &trabalho);
        cancelar->setDefault(true);
        (new QVBoxLayout(&trabalho))->addWidget(cancelar);
        bool cancelou = false;
        QObject::connect(&trabalho, &QDialog::rejected, &trabalho, [&cancelou] { cancelou = true; });
        QObject::connect(cancelar, &QPushButton::clicked, &trabalho, [&cancelou] { cancelou = true; });
        HeldKeys::Job emTrabalho(&trabalho);

        const auto teclas = [](QWidget *w, const QString &texto) {
            for (const QChar c : texto) {
                if (c == u'\r')
                    Tecla_Pela_Janela(w, Qt::Key_Return);
                else if (c == u'\x1b')
                    Tecla_Pela_Janela(w, Qt::Key_Escape);
                else if (c == u'\x03')
                    Tecla_Pela_Janela(w, Qt::Key_C, Qt::AltModifier);
                else
                    Digita_Pela_Janela(w, QString(c));
            }
        };
        DialogosRoteirizados dialogos;
        QLineEdit *campoPergunta = nullptr;
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            // The job asks for a file; the keys typed as it closes reach the
            // program after its close.
            QDialog arquivo(d);
            arquivo.setObjectName(QStringLiteral("arquivo"));
            ModalDialog::exec(&arquivo);
            if (pergunta != u"-") {
                QDialog outra(d);
                campoPergunta = new QLineEdit(&outra);
                (new QVBoxLayout(&outra))->addWidget(campoPergunta);
                ModalDialog::exec(&outra);
                d->accept();
                return d->result();
            }
            ESPERA_REGISTRADA(d->isActiveWindow());
            teclas(d, naJanela);
            // The job works on, and is done.
            QCoreApplication::processEvents();
            if (d->isVisible())
                d->accept();
            return d->result();
        });
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            Tecla_Pela_Janela(d, Qt::Key_Escape);
            teclas(d, aoFechar);
            return d->result();
        });
        if (pergunta != u"-")
            dialogos.responde([&](QDialog *d) {
                d->show();
                ESPERA_REGISTRADA(d->isActiveWindow());
                ESPERA_REGISTRADA(campoPergunta->text() == pergunta);
                d->accept();
                return d->result();
            });
        ModalDialog::exec(&trabalho);
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), campo, Espera_Maxima_ms);
        QCOMPARE(enter, aoFechar.count(u'\r') + naJanela.count(u'\r'));
        QCOMPARE(cancelou, cancelada);
        QCOMPARE(dialogos.mostrados.size(), pergunta == u"-" ? 2 : 3);
    }

    // The X11 window system sent a key to a dialog's window before it went
    // off the screen, and the program reads it once that window is gone: the
    // key is addressed to the window under the dialog, which takes it. Once
    // the window system reported the window destroyed, nothing more comes for
    // it, and the keys of other windows are left as they are. Another window
    // system addresses no keys so, and nothing is readdressed there.
    void a_key_sent_to_a_closed_dialogs_window_is_addressed_to_the_window_under_it_data()
    {
        QTest::addColumn<int>("tipo");          // of the X11 event
        QTest::addColumn<bool>("destruida");    // the window system reported the dialog's window destroyed
        QTest::addColumn<bool>("doDialogo");    // sent to the dialog's window
        QTest::addColumn<bool>("x11");          // the test speaks for the X server
        QTest::addColumn<bool>("reenderecada");
        QTest::newRow("a key pressed") << int(XCB_KEY_PRESS) << false << true << true << true;
        QTest::newRow("a key let go") << int(XCB_KEY_RELEASE) << false << true << true << true;
        QTest::newRow("after the window's destruction") << int(XCB_KEY_PRESS) << true << true << true << false;
        QTest::newRow("another window's key") << int(XCB_KEY_PRESS) << false << false << true << false;
        QTest::newRow("a button pressed in the dialog's window")
            << int(XCB_BUTTON_PRESS) << false << true << true << false;
        QTest::newRow("off X11") << int(XCB_KEY_PRESS) << false << true << false << false;
    }

    void a_key_sent_to_a_closed_dialogs_window_is_addressed_to_the_window_under_it()
    {
        QFETCH(int, tipo);
        QFETCH(bool, destruida);
        QFETCH(bool, doDialogo);
        QFETCH(bool, x11);
        QFETCH(bool, reenderecada);
        HeldKeys::setReaddressing(x11);
        QWidget janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));
        QDialog dialogo(&janela);
        xcb_window_t idDialogo = 0;
        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            idDialogo = xcb_window_t(d->windowHandle()->winId());
            Tecla_Pela_Janela(d, Qt::Key_Escape);
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(idDialogo != 0);
        QVERIFY(!dialogo.windowHandle()->handle());
        const xcb_window_t idJanela = xcb_window_t(janela.windowHandle()->winId());

        qintptr resultado = 0;
        QAbstractEventDispatcher *despachante = QAbstractEventDispatcher::instance();
        if (destruida) {
            xcb_destroy_notify_event_t aviso{};
            aviso.response_type = XCB_DESTROY_NOTIFY;
            aviso.window = idDialogo;
            despachante->filterNativeEvent("xcb_generic_event_t", &aviso, &resultado);
        }
        const xcb_window_t enviada = doDialogo ? idDialogo : idDialogo + 1000;
        xcb_key_press_event_t tecla{};
        tecla.response_type = quint8(tipo);
        tecla.event = enviada;
        despachante->filterNativeEvent("xcb_generic_event_t", &tecla, &resultado);
        QCOMPARE(tecla.event, reenderecada ? idJanela : enviada);
    }

    // A list that hides to show its confirmation in its place, and closes
    // once the confirmation is answered: a key typed at the list as it hides,
    // read once it is hidden, goes to the confirmation once that is up, and
    // not to the window under after both; a key typed at the confirmation
    // as it closes reaches the window under once the list closed. The window
    // system may make the window under active meanwhile: it opened nowhere.
    void a_key_typed_at_a_dialog_hidden_for_another_goes_to_the_one_that_opens_next_data()
    {
        QTest::addColumn<bool>("sobAtiva");   // the window under made active between the two
        QTest::newRow("the confirmation up at once") << false;
        QTest::newRow("the window under active meanwhile") << true;
    }

    void a_key_typed_at_a_dialog_hidden_for_another_goes_to_the_one_that_opens_next()
    {
        QFETCH(bool, sobAtiva);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog lista(&j.janela);
        (new QVBoxLayout(&lista))->addWidget(new QPushButton(QStringLiteral("Ok"), &lista));
        QDialog confirmacao(&lista);
        auto *campoConfirmacao = new QLineEdit(&confirmacao);
        (new QVBoxLayout(&confirmacao))->addWidget(campoConfirmacao);

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            d->hide();
            if (sobAtiva) {
                j.janela.activateWindow();
                ESPERA_REGISTRADA(j.janela.isActiveWindow());
            }
            Digita_Pela_Janela(d, "Z");
            ModalDialog::exec(&confirmacao);
            d->accept();
            return d->result();
        });
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            ESPERA_REGISTRADA(campoConfirmacao->text() == u"Z");
            Tecla_Pela_Janela(d, Qt::Key_Escape);
            Digita_Pela_Janela(d, "W");
            return d->result();
        });
        QCOMPARE(ModalDialog::exec(&lista), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(campoConfirmacao->text(), QStringLiteral("Z"));
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("W"), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &j.janela, Espera_Maxima_ms);
        Digita_Pela_Janela(&j.janela, "2");
        QCOMPARE(j.campo->text(), QStringLiteral("W2"));
    }

    // A dialog that opens while the user is in another program (the window
    // system says so) tells the window system it takes no focus, and takes
    // that right back once it is on the screen, whatever it paints (its
    // children may cover it whole), or as it hides before that. Once the user
    // is back it opens with the focus, and the keys typed reach its field.
    void a_dialog_opened_while_the_user_is_elsewhere_takes_the_focus_once_on_the_screen_data()
    {
        QTest::addColumn<bool>("coberto");   // its children cover it whole: it paints nothing of its own
        QTest::addColumn<bool>("escondido"); // hidden before it is on the screen
        QTest::newRow("on the screen") << false << false;
        QTest::newRow("on the screen, covered by its children") << true << false;
        QTest::newRow("hidden before it is on the screen") << false << true;
    }

    void a_dialog_opened_while_the_user_is_elsewhere_takes_the_focus_once_on_the_screen()
    {
        QFETCH(bool, coberto);
        QFETCH(bool, escondido);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *fundo = new QWidget(&dialogo);
        fundo->setAutoFillBackground(true);
        auto *campo = new QLineEdit(fundo);
        (new QVBoxLayout(fundo))->addWidget(campo);
        auto *layout = new QVBoxLayout(&dialogo);
        layout->addWidget(fundo);
        if (coberto)
            layout->setContentsMargins(0, 0, 0, 0);
        const auto semFoco = [](const QDialog *d) {
            return bool(d->windowFlags() & Qt::WindowDoesNotAcceptFocus)
                   || bool(d->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
        };

        Activation::setAnswer([] { return std::optional<bool>(true); });
        DialogosRoteirizados dialogos;
        bool abriuSemFoco = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            abriuSemFoco = semFoco(d);
            if (escondido)
                d->hide();
            else if (ESPERA_REGISTRADA(d->windowHandle()->isExposed()))
                ESPERA_REGISTRADA(!semFoco(d));
            d->hide();
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(abriuSemFoco);
        QVERIFY(!semFoco(&dialogo));

        // The user comes back.
        Activation::setAnswer([] { return std::optional<bool>(false); });
        j.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        bool abriuComFoco = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            abriuComFoco = !semFoco(d);
            d->activateWindow();
            if (ESPERA_REGISTRADA(d->isActiveWindow()))
                Digita_Pela_Janela(d, "Z");
            d->hide();
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(abriuComFoco);
        QCOMPARE(campo->text(), QStringLiteral("Z"));
    }

    // A question (the program's message box) over a window with a field,
    // and keys that reach it as the window system stamped them: a Return and
    // "7" typed at the window before the question was on the screen, read
    // once it is up, and a Return typed at once with the key that brought the
    // question (the user's last key, 100 ms before it on the test's clock,
    // however busy the machine), share one fate: they answer nothing and go
    // on to the window's field once the question is answered. An Alt+letter
    // of its button typed at once presses nothing anywhere. A Return typed
    // once the question could be read answers it.
    void a_question_takes_no_key_typed_before_it_could_be_read_data()
    {
        QTest::addColumn<QString>("quando");
        QTest::addColumn<bool>("responde");
        QTest::addColumn<QString>("campo");   // the window's field once the question is answered
        QTest::addColumn<int>("enters");      // the Returns the field took
        QTest::newRow("before it was shown") << "before" << false << "7" << 1;
        QTest::newRow("at once with the key that brought it") << "at once" << false << "" << 1;
        QTest::newRow("its button's Alt+letter at once with the key that brought it") << "Alt at once" << false << "" << 0;
        QTest::newRow("once it could be read") << "read" << true << "" << 0;
        // A "7" typed just before it could be read, read only once it is up
        // (a busy machine reads late): the user was typing then, and a Return
        // right after it is part of that typing; one a reading time later
        // answers.
        QTest::newRow("at once after a key typed before it could be read") << "burst" << false << "7" << 1;
        QTest::newRow("a reading time after a key typed before it could be read") << "burst, read" << true << "7" << 0;
    }

    void a_question_takes_no_key_typed_before_it_could_be_read()
    {
        QFETCH(QString, quando);
        QFETCH(bool, responde);
        QFETCH(QString, campo);
        QFETCH(int, enters);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        int enter = 0;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&enter] { ++enter; });
        Relogio_Teste relogio;
        // The user's last key, which brings the question.
        Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_Shift, QString(), relogio.agora());
        relogio.avanca(100);

        DialogosRoteirizados dialogos;
        bool respondida = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            const std::optional<WindowSystem::Stamp> desde = HeldKeys::Closing::of(d)->since();
            // What the window system sent before is read now.
            if (quando == u"before")
                QCoreApplication::processEvents();
            else if (quando.startsWith(u"burst")) {
                Tecla_Pela_Janela_No_Instante(d, Qt::Key_7, QStringLiteral("7"), *desde - 100);
                Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"),
                                              *desde - 100 + (quando == u"burst" ? 150 : 700));
            } else if (quando == u"Alt at once")
                Tecla_Pela_Janela_No_Instante(d, Qt::Key_N, QStringLiteral("n"), *desde - 1, Qt::AltModifier);
            else
                Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"),
                                              quando == u"read" ? *desde : *desde - 1);
            QCoreApplication::processEvents();
            respondida = d->isHidden();
            if (d->isVisible())
                static_cast<QMessageBox *>(d)->button(QMessageBox::No)->click();
            return d->result();
        });
        if (quando == u"before")
            Le_De_Uma_Vez({{&j.janela, Qt::Key_Return}, {&j.janela, Qt::Key_7, QStringLiteral("7")}},
                          [] { MessageService::show(QStringLiteral("Deseja substituí-la?"), MessageService::vbYesNo); });
        else
            MessageService::show(QStringLiteral("Deseja substituí-la?"), MessageService::vbYesNo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(respondida, responde);
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), campo, Espera_Maxima_ms);
        // The keys the question passed on reach the window once it is active.
        QTRY_COMPARE_WITH_TIMEOUT(enter, enters, Espera_Maxima_ms);
        QCOMPARE(j.campo->text(), campo);
    }

    // A question built at a time of the test's clock, the user's last key
    // long before, and on the screen 2 s later (a busy machine): it takes
    // the keys typed from the time it came on the screen. A Return typed
    // before that time, as it was built or while it was on its way, answers
    // nothing and goes on to the window's field once the question is
    // answered; one typed as it came, answers it.
    void a_question_takes_the_keys_typed_from_the_time_it_is_on_the_screen_data()
    {
        QTest::addColumn<int>("digitada");   // ms after the question was built (negative: before)
        QTest::addColumn<bool>("responde");
        QTest::newRow("before it was built") << -1 << false;
        QTest::newRow("as it was built") << 0 << false;
        QTest::newRow("after, before it was on the screen") << 1000 << false;
        QTest::newRow("as it came on the screen") << 2000 << true;
    }

    void a_question_takes_the_keys_typed_from_the_time_it_is_on_the_screen()
    {
        QFETCH(int, digitada);
        QFETCH(bool, responde);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        int enter = 0;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&enter] { ++enter; });
        Relogio_Teste relogio;
        Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_Shift, QString(), relogio.agora());
        relogio.avanca(5000);
        const WindowSystem::Stamp construida = relogio.agora();
        const WindowSystem::Stamp instante =
            digitada < 0 ? construida - quint64(-digitada) : construida + quint64(digitada);

        DialogosRoteirizados dialogos;
        bool respondida = false;
        dialogos.responde([&](QDialog *d) {
            relogio.avanca(2000);
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"), instante);
            QCoreApplication::processEvents();
            respondida = d->isHidden();
            if (d->isVisible())
                static_cast<QMessageBox *>(d)->button(QMessageBox::No)->click();
            return d->result();
        });
        MessageService::show(QStringLiteral("Deseja substituí-la?"), MessageService::vbYesNo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(respondida, responde);
        QTRY_COMPARE_WITH_TIMEOUT(enter, responde ? 0 : 1, Espera_Maxima_ms);
    }

    // A dialog that works (deletes, imports, prints) and stays up after its
    // work: the keys typed during the work, read during it or once it is
    // over, press none of its buttons; a key typed once it could be read
    // does. A dialog that closes at the end of its work passes them on to
    // the window under it.
    void a_dialog_still_up_after_its_work_drops_the_keys_typed_during_it_data()
    {
        QTest::addColumn<bool>("lidasDepois");   // read once the work is over
        QTest::addColumn<bool>("fecha");         // the dialog closes at the end of its work
        QTest::newRow("read during the work") << false << false;
        QTest::newRow("read once the work is over") << true << false;
        QTest::newRow("the dialog closing at the end of its work") << false << true;
    }

    void a_dialog_still_up_after_its_work_drops_the_keys_typed_during_it()
    {
        QFETCH(bool, lidasDepois);
        QFETCH(bool, fecha);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
        ok->setDefault(true);
        (new QVBoxLayout(&dialogo))->addWidget(ok);
        int pressionado = 0;
        QObject::connect(ok, &QPushButton::clicked, &dialogo, [&pressionado] { ++pressionado; });

        DialogosRoteirizados dialogos;
        int pressionadoDepois = -1;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            {
                HeldKeys::Job trabalho(d);
                const auto fim = [&] {
                    if (fecha)
                        d->accept();
                    trabalho.finish();
                };
                const QList<Entrada_Lida> teclas = {{d, Qt::Key_Return}, {d, Qt::Key_7, QStringLiteral("7")}};
                if (lidasDepois) {
                    Le_De_Uma_Vez(teclas, fim);
                } else {
                    Le_De_Uma_Vez(teclas);
                    fim();
                }
            }
            QCoreApplication::processEvents();
            if (fecha)
                return d->result();
            pressionadoDepois = pressionado;
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"), WindowSystem::now() + 60000);
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        if (fecha) {
            QCOMPARE(pressionado, 0);
            QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("7"), Espera_Maxima_ms);
            return;
        }
        QCOMPARE(pressionadoDepois, 0);
        QCOMPARE(pressionado, 1);
        QCoreApplication::processEvents();
        QCOMPARE(j.campo->text(), QString());
    }

    // A dialog whose Cancelar shows only once its work is over (a check that
    // cannot be stopped): Alt+C typed at once as the work starts, with a
    // Return and Alt+G (its other buttons), presses Cancelar once it is
    // offered, and nothing else.
    void the_cancel_typed_during_the_work_presses_it_once_offered()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *gravar = new QPushButton(QStringLiteral("&Gravar"), &dialogo);
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &dialogo);
        gravar->setDefault(true);
        auto *layout = new QVBoxLayout(&dialogo);
        layout->addWidget(gravar);
        layout->addWidget(cancelar);
        QStringList pressionados;
        QObject::connect(gravar, &QPushButton::clicked, &dialogo, [&] { pressionados << QStringLiteral("Gravar"); });
        QObject::connect(cancelar, &QPushButton::clicked, &dialogo, [&] { pressionados << QStringLiteral("Cancelar"); });

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            {
                HeldKeys::Job trabalho(d, cancelar);
                gravar->hide();
                cancelar->hide();
                Le_De_Uma_Vez({{d, Qt::Key_C, {}, Qt::AltModifier},
                               {d, Qt::Key_Return},
                               {d, Qt::Key_G, {}, Qt::AltModifier}});
                trabalho.finish();
                gravar->show();
                cancelar->show();
            }
            ESPERA_REGISTRADA(!pressionados.isEmpty());
            QCoreApplication::processEvents();
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(pressionados, QStringList{"Cancelar"});
    }

    // A message in the program's own box, shown from a dialog over the main
    // window or from the main window itself (a list's notice on confirming a
    // row): once shown, its text laid out (a long one wraps), the box is
    // centred on the window it is shown over and whole on it.
    void a_message_is_centred_on_the_window_it_is_shown_over_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("deDialogo");
        const QString longa = QStringLiteral("Não foi encontrada declaração gravada para entrega com o nome que o "
                                             "programa lhe dá (o do arquivo e o da pasta que o contém).\n\n"
                                             "O recibo não pode ser impresso.");
        QTest::newRow("long, wrapped, over a dialog") << longa << true;
        QTest::newRow("short, over a dialog") << QStringLiteral("Nada a listar.") << true;
        QTest::newRow("long, wrapped, over the main window") << longa << false;
    }

    void a_message_is_centred_on_the_window_it_is_shown_over()
    {
        QFETCH(QString, texto);
        QFETCH(bool, deDialogo);
        QWidget janela;
        janela.resize(760, 560);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));
        QDialog dialogo(&janela);
        dialogo.resize(560, 300);
        QWidget *sob = deDialogo ? static_cast<QWidget *>(&dialogo) : &janela;

        DialogosRoteirizados dialogos;
        if (deDialogo)
            dialogos.responde([](QDialog *d) { return d->exec(); });
        QRect caixa, base;
        bool quebrada = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow())) {
                caixa = d->frameGeometry();
                base = sob->frameGeometry();
                const auto *rotulo = d->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                quebrada = rotulo && rotulo->wordWrap();
            }
            d->hide();
            return int(QDialog::Rejected);
        });
        if (deDialogo) {
            QTimer::singleShot(0, &dialogo, [&] {
                MessageService::show(texto, MessageService::vbCritical);
                dialogo.reject();
            });
            ModalDialog::exec(&dialogo);
        } else {
            MessageService::show(texto, MessageService::vbInformation);
        }
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(dialogos.mostrados.size(), deDialogo ? 2 : 1);
        QCOMPARE(quebrada, texto.size() > 100);
        QVERIFY2(qAbs(caixa.center().x() - base.center().x()) <= 1 && qAbs(caixa.center().y() - base.center().y()) <= 1,
                 qPrintable(QStringLiteral("the box at %1,%2 %3x%4 over the window at %5,%6 %7x%8")
                                .arg(caixa.x()).arg(caixa.y()).arg(caixa.width()).arg(caixa.height())
                                .arg(base.x()).arg(base.y()).arg(base.width()).arg(base.height())));
        QVERIFY(base.contains(caixa));
    }
};

QTEST_MAIN(tst_ModalDialog)
#include "tst_ModalDialog.moc"
