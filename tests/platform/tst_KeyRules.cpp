// Four of the key router's rules, each met as the window system delivers
// the keys: a key held down is the window's it was pressed in, its repeats
// going nowhere once another window came; the keys held for a window go on to
// it in the order typed, a key typed meanwhile after them; work over the main
// window keeps the user's typing for it, a dialog still up after its work
// drops it; and the menu bar lent the focus by Alt gives it back, whole, to
// the field being typed.
#include "DialogosRoteirizados.h"
#include "Janela_Com_Campo.h"
#include "Teclado_Dialogo.h"
#include "TestSupport.h"

#include "platform/HeldKeys.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

using WindowSystem::Stamp;

// The repeats of a key held down, as X11 sends them: each a release and a
// press of one time, 30 ms apart from `desde`, both marked as repeats, or, as
// Qt does not always mark them, neither.
void Repeticoes(QWidget *w, int tecla, const QString &texto, Stamp desde, int vezes, bool marcadas = true)
{
    for (int i = 0; i < vezes; ++i) {
        const Stamp instante = desde + quint64(30 * i);
        Evento_Tecla_Pela_Janela(w, QEvent::KeyRelease, tecla, texto, instante, marcadas);
        Evento_Tecla_Pela_Janela(w, QEvent::KeyPress, tecla, texto, instante, marcadas);
    }
}

// The test's own clock, which stamps every key of the test, started a minute
// after the one of the test before (or at the window system's time, when
// that is later): the key rules remember the last key pressed, and take a
// press of its time, or of its last release's, for that key still held, as
// the window system stamps a held key's repeats. A test that presses the
// key the test before pressed, within the same millisecond of the window
// system's clock, would have its press taken for a repeat.
class Relogio_Novo : public Relogio_Teste
{
public:
    Relogio_Novo()
    {
        static std::optional<Stamp> anterior;
        if (anterior && agora().before(*anterior + 60000))
            avanca((*anterior + 60000).ms() - agora().ms());
        anterior = agora();
    }
};

// Counts the events of one kind of one key that reach a window past the
// application's filters, where the key rules have placed every key.
class Contador_Teclas : public QObject
{
public:
    Contador_Teclas(QObject *alvo, QEvent::Type tipo, int tecla) : m_tipo(tipo), m_tecla(tecla)
    {
        alvo->installEventFilter(this);
    }
    int vezes = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == m_tipo && static_cast<QKeyEvent *>(evento)->key() == m_tecla)
            ++vezes;
        return false;
    }

private:
    QEvent::Type m_tipo;
    int m_tecla;
};

// A dialog left open (no modal run) with a field that has its focus and a
// default button: Enter in the field presses it, Escape closes the dialog.
struct Dialogo_Com_Campo
{
    QDialog janela;
    QLineEdit *campo = new QLineEdit(&janela);
    QPushButton *ok = new QPushButton(QStringLiteral("Ok"), &janela);
    int enters = 0;
    int pressionado = 0;

    Dialogo_Com_Campo()
    {
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(campo);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(campo, &QLineEdit::returnPressed, campo, [this] { ++enters; });
        QObject::connect(ok, &QPushButton::clicked, ok, [this] { ++pressionado; });
        campo->setFocus();
    }
};

// Keys typed one after the other at the widget's window, each read at once:
// "\r" Enter, "\x1b" Escape, any other character itself.
void Digita(QWidget *w, const QString &teclas)
{
    for (const QChar c : teclas) {
        if (c == u'\r')
            Tecla_Pela_Janela(w, Qt::Key_Return);
        else if (c == u'\x1b')
            Tecla_Pela_Janela(w, Qt::Key_Escape);
        else
            Digita_Pela_Janela(w, QString(c));
    }
}

// The same keys, as the user types them at once, to be read in one batch.
QList<Entrada_Lida> Lidas(QWidget *w, const QString &teclas)
{
    QList<Entrada_Lida> lidas;
    for (const QChar c : teclas) {
        if (c == u'\r')
            lidas << Entrada_Lida{w, Qt::Key_Return};
        else if (c == u'\x1b')
            lidas << Entrada_Lida{w, Qt::Key_Escape};
        else
            lidas << Entrada_Lida{w, QTest::asciiToKey(c.toLatin1()), QString(c)};
    }
    return lidas;
}

QWidget *janelaAjuda()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}

// A main window with two menus and a field that has the focus, "12" typed
// into it, its caret between the two.
struct Janela_Com_Menus
{
    QMainWindow janela;
    QLineEdit *campo = new QLineEdit(QStringLiteral("12"));
    QMenu *arquivo = janela.menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QMenu *editar = janela.menuBar()->addMenu(QStringLiteral("&Editar"));
    int enters = 0;

    Janela_Com_Menus()
    {
        arquivo->addAction(QStringLiteral("&Novo"));
        editar->addAction(QStringLiteral("&Copiar"));
        janela.setCentralWidget(campo);
        campo->setCursorPosition(1);
        campo->setFocus();
        QObject::connect(campo, &QLineEdit::returnPressed, campo, [this] { ++enters; });
    }
};

// One step of the user's at the main window, or at the menu open over it,
// its keys stamped `instante` (a key pressed anew never shares the time of
// the last one's release, which a held key's repeat does): "Alt" pressed and
// let go alone, "Alt+A", "Esc", "Enter", or a character.
void Passo_Nos_Menus(Janela_Com_Menus &j, const QString &passo, Stamp instante)
{
    struct Tecla
    {
        QEvent::Type tipo;
        int codigo;
        QString texto;
        Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    };
    QList<Tecla> teclas;
    if (passo.startsWith(u"Alt")) {
        // The window system tells the modifiers held before each key: Alt's
        // own press comes without Alt, its release with it.
        teclas << Tecla{QEvent::KeyPress, Qt::Key_Alt, {}};
        if (passo == u"Alt+A")
            teclas << Tecla{QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier}
                   << Tecla{QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier};
        teclas << Tecla{QEvent::KeyRelease, Qt::Key_Alt, {}, Qt::AltModifier};
    } else {
        const int codigo = passo == u"Esc"     ? int(Qt::Key_Escape)
                           : passo == u"Enter" ? int(Qt::Key_Return)
                                               : int(QTest::asciiToKey(passo.at(0).toLatin1()));
        const QString texto = passo == u"Esc" ? QStringLiteral("\x1b") : passo == u"Enter" ? QStringLiteral("\r") : passo;
        teclas << Tecla{QEvent::KeyPress, codigo, texto} << Tecla{QEvent::KeyRelease, codigo, texto};
    }
    QWidget *onde = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &j.janela;
    for (const Tecla &t : teclas) {
        Evento_Tecla_Pela_Janela(onde, t.tipo, t.codigo, t.texto, instante, false, t.modificadores);
        QCoreApplication::processEvents();
    }
}

}

class tst_KeyRules : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBoxResponder::instala(); }
    void cleanup()
    {
        MessageService::setResponder({});
        while (QWidget *aberta = QApplication::activePopupWidget())
            aberta->close();
        if (QWidget *ajuda = janelaAjuda())
            ajuda->close();
    }

    // ---- A key held down (KeyDown) ----

    // Down held in a list moves its row at every repeat the window system
    // sends, marked as repeats or (X11) not, a release and a press of one
    // time; a tooltip shown meanwhile changes nothing. Once a window showed,
    // the repeats go nowhere: the press alone moved the row.
    void a_held_keys_repeats_act_until_a_window_shows_data()
    {
        QTest::addColumn<bool>("marcadas");
        QTest::addColumn<QString>("entretanto");   // shown while the key is down
        QTest::addColumn<int>("linha");            // the list's row after the key
        QTest::newRow("repeats marked") << true << "" << 4;
        QTest::newRow("X11 repeats, unmarked") << false << "" << 4;
        QTest::newRow("a tooltip shown meanwhile") << true << "tooltip" << 4;
        QTest::newRow("a window shown meanwhile") << true << "window" << 1;
    }

    void a_held_keys_repeats_act_until_a_window_shows()
    {
        QFETCH(bool, marcadas);
        QFETCH(QString, entretanto);
        QFETCH(int, linha);
        QWidget janela;
        auto *lista = new QListWidget(&janela);
        for (int i = 0; i < 10; ++i)
            lista->addItem(QString::number(i));
        lista->setCurrentRow(0);
        (new QVBoxLayout(&janela))->addWidget(lista);
        lista->setFocus();
        QVERIFY(Teclado_Dialogo::Ativa(&janela));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), lista, Espera_Maxima_ms);
        QWidget outra(&janela, Qt::Tool);

        Relogio_Novo relogio;
        const Stamp pressionada = relogio.agora();
        Evento_Tecla_Pela_Janela(lista, QEvent::KeyPress, Qt::Key_Down, {}, pressionada);
        QCOMPARE(lista->currentRow(), 1);
        if (entretanto == u"tooltip") {
            QToolTip::showText(lista->mapToGlobal(lista->rect().center()), QStringLiteral("Linha"), lista);
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), Espera_Maxima_ms);
        } else if (entretanto == u"window") {
            outra.show();
        }
        Repeticoes(lista, Qt::Key_Down, {}, pressionada + 500, 3, marcadas);
        Evento_Tecla_Pela_Janela(lista, QEvent::KeyRelease, Qt::Key_Down, {}, pressionada + 600);
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(lista->currentRow(), linha);
        QToolTip::hideText();
    }

    // Enter pressed on a dialog presses its default button, which closes it,
    // and is held on: its repeats, read as the dialog closes or once the
    // window under it is active again, press nothing there, neither the
    // window's default button nor its field's Enter. A key typed after them
    // reaches the field (had the repeats been passed on, they would have gone
    // before it), and Enter pressed anew presses the window's button.
    void a_held_enters_repeats_press_nothing_in_the_window_under_the_dialog_it_closed_data()
    {
        QTest::addColumn<bool>("sobAtiva");   // the repeats read once the window under is active again
        QTest::newRow("read as the dialog closes") << false;
        QTest::newRow("read once the window under is active again") << true;
    }

    void a_held_enters_repeats_press_nothing_in_the_window_under_the_dialog_it_closed()
    {
        QFETCH(bool, sobAtiva);
        Dialogo_Com_Campo sob;
        QVERIFY(Teclado_Dialogo::Ativa(&sob.janela));
        QDialog dialogo(&sob.janela);
        auto *sim = new QPushButton(QStringLiteral("&Sim"), &dialogo);
        sim->setDefault(true);
        QObject::connect(sim, &QPushButton::clicked, &dialogo, &QDialog::accept);
        (new QVBoxLayout(&dialogo))->addWidget(sim);

        Relogio_Novo relogio;
        const Stamp pressionada = relogio.agora();
        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            Evento_Tecla_Pela_Janela(d, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), pressionada);
            if (!sobAtiva)
                Repeticoes(&sob.janela, Qt::Key_Return, QStringLiteral("\r"), pressionada + 500, 3);
            return d->result();
        });
        QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        if (sobAtiva) {
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &sob.janela, Espera_Maxima_ms);
            Repeticoes(&sob.janela, Qt::Key_Return, QStringLiteral("\r"), pressionada + 500, 3);
        }
        Evento_Tecla_Pela_Janela(&sob.janela, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"),
                                 pressionada + 600);
        Tecla_Pela_Janela_No_Instante(&sob.janela, Qt::Key_9, QStringLiteral("9"), pressionada + 1000);
        QTRY_COMPARE_WITH_TIMEOUT(sob.campo->text(), QStringLiteral("9"), Espera_Maxima_ms);
        QCOMPARE(sob.pressionado, 0);
        QCOMPARE(sob.enters, 0);

        Tecla_Pela_Janela_No_Instante(&sob.janela, Qt::Key_Return, QStringLiteral("\r"), pressionada + 2000);
        QTRY_COMPARE_WITH_TIMEOUT(sob.pressionado, 1, Espera_Maxima_ms);
        QCOMPARE(sob.enters, 1);
    }

    // Enter pressed in a window's field brings a question, and is held on:
    // its repeats, read once the question could be read, answer nothing, nor
    // reach the field again, whether the window system sends them to the
    // question or, before it has the focus, to the window under it, which the
    // question blocks. Enter pressed anew answers the question.
    void a_held_enters_repeats_answer_nothing_in_the_question_it_brought_data()
    {
        QTest::addColumn<bool>("naJanela");   // the repeats sent to the window under the question
        QTest::newRow("repeats sent to the question") << false;
        QTest::newRow("repeats sent to the window under it") << true;
    }

    void a_held_enters_repeats_answer_nothing_in_the_question_it_brought()
    {
        QFETCH(bool, naJanela);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        Relogio_Novo relogio;
        int enters = 0;
        int resposta = 0;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&] {
            ++enters;
            resposta = MessageService::show(QStringLiteral("Deseja continuar?"), MessageService::vbYesNo);
        });

        DialogosRoteirizados dialogos;
        bool respondidaPelasRepeticoes = true;
        dialogos.responde([&](QDialog *d) {
            d->setWindowModality(Qt::ApplicationModal);
            d->show();
            relogio.avanca(2000);
            if (!ESPERA_REGISTRADA(d->isActiveWindow()) || !Le_Pergunta(d))
                return int(QDialog::Rejected);
            QWidget *recebe = naJanela ? static_cast<QWidget *>(&j.janela) : d;
            Repeticoes(recebe, Qt::Key_Return, QStringLiteral("\r"), relogio.agora(), 3);
            Evento_Tecla_Pela_Janela(recebe, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"),
                                     relogio.agora() + 100);
            QCoreApplication::processEvents();
            respondidaPelasRepeticoes = d->isHidden();
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"), relogio.agora() + 1000);
            return d->result();
        });
        Evento_Tecla_Pela_Janela(&j.janela, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), relogio.agora());
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(!respondidaPelasRepeticoes, "a repeat of the held Enter answered the question");
        QCOMPARE(resposta, int(MessageService::vbYes));
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(enters, 1);
    }

    // Escape pressed in the help window closes it, and is held on: its
    // repeats and its release, which the window system then sends to the
    // window under it (a dialog Escape closes), go nowhere. Escape pressed
    // anew closes that dialog.
    void a_held_escape_that_closed_the_help_window_goes_nowhere_after()
    {
        Dialogo_Com_Campo sob;
        QVERIFY(Teclado_Dialogo::Ativa(&sob.janela));
        HelpViewer::mostra(&sob.janela, QStringLiteral("nenhum.chm"), 0);
        QPointer<QWidget> ajuda = janelaAjuda();
        QVERIFY(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));
        const Contador_Teclas soltas(sob.janela.windowHandle(), QEvent::KeyRelease, Qt::Key_Escape);

        Relogio_Novo relogio;
        const Stamp pressionada = relogio.agora();
        const QString escape = QStringLiteral("\x1b");
        Evento_Tecla_Pela_Janela(ajuda, QEvent::KeyPress, Qt::Key_Escape, escape, pressionada);
        QTRY_VERIFY_WITH_TIMEOUT(!ajuda || ajuda->isHidden(), Espera_Maxima_ms);
        Repeticoes(&sob.janela, Qt::Key_Escape, escape, pressionada + 500, 3);
        Evento_Tecla_Pela_Janela(&sob.janela, QEvent::KeyRelease, Qt::Key_Escape, escape, pressionada + 600);
        Tecla_Pela_Janela_No_Instante(&sob.janela, Qt::Key_9, QStringLiteral("9"), pressionada + 1000);
        QTRY_COMPARE_WITH_TIMEOUT(sob.campo->text(), QStringLiteral("9"), Espera_Maxima_ms);
        QVERIFY(sob.janela.isVisible());
        QCOMPARE(soltas.vezes, 0);

        Tecla_Pela_Janela_No_Instante(&sob.janela, Qt::Key_Escape, escape, pressionada + 2000);
        QTRY_VERIFY_WITH_TIMEOUT(sob.janela.isHidden(), Espera_Maxima_ms);
    }

    // Enter pressed at a dialog at work (its default button would do the
    // work again) and held through it: once the work is over, the dialog
    // still up, its repeats and its release go nowhere, however late they
    // are read; Enter pressed anew presses the button.
    void a_key_held_through_a_dialogs_work_goes_nowhere_after_it()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
        ok->setDefault(true);
        (new QVBoxLayout(&dialogo))->addWidget(ok);
        int pressionado = 0;
        QObject::connect(ok, &QPushButton::clicked, &dialogo, [&pressionado] { ++pressionado; });

        Relogio_Novo relogio;
        DialogosRoteirizados dialogos;
        int pressionadoPelaTecla = -1;
        int soltas = -1;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            const Contador_Teclas soltasNoDialogo(d->windowHandle(), QEvent::KeyRelease, Qt::Key_Return);
            {
                HeldKeys::Job trabalho(d);
                Evento_Tecla_Pela_Janela(d, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), relogio.agora());
                trabalho.finish();
            }
            // Read long after the work, when a key typed then would be the dialog's.
            relogio.avanca(5000);
            Repeticoes(d, Qt::Key_Return, QStringLiteral("\r"), relogio.agora(), 3);
            Evento_Tecla_Pela_Janela(d, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"),
                                     relogio.agora() + 100);
            if (!Espera_Temporizadores(0))
                return int(QDialog::Rejected);
            pressionadoPelaTecla = pressionado;
            soltas = soltasNoDialogo.vezes;
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"), relogio.agora() + 1000);
            d->accept();
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(pressionadoPelaTecla, 0);
        QCOMPARE(soltas, 0);
        QCOMPARE(pressionado, 1);
    }

    // ---- Keys passed on (Passing) ----

    // A dialog closed by Escape, "12" typed at once: the keys reach the
    // window under it once it is active again, the window made active as the
    // dialog closes, or, the user in another program by then, once the user
    // is back. A key the window system sends that window before it is active
    // goes after them.
    void keys_held_for_a_window_reach_its_field_in_order_once_it_is_active_data()
    {
        QTest::addColumn<bool>("fora");       // the user in another program as the dialog closed
        QTest::addColumn<QString>("antes");   // typed at the window before it is active
        QTest::newRow("active again at once") << false << "";
        QTest::newRow("active again at once, a key typed at it before") << false << "3";
        QTest::newRow("active once the user is back") << true << "";
        QTest::newRow("active once the user is back, a key typed at it before") << true << "3";
    }

    void keys_held_for_a_window_reach_its_field_in_order_once_it_is_active()
    {
        QFETCH(bool, fora);
        QFETCH(QString, antes);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        (new QVBoxLayout(&dialogo))->addWidget(new QPushButton(QStringLiteral("Ok"), &dialogo));

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            if (fora && !Sai_Do_Programa())
                Registra_Falha(QStringLiteral("the program still holds the activation"), __FILE__, __LINE__);
            Tecla_Pela_Janela(d, Qt::Key_Escape);
            Digita_Pela_Janela(d, "12");
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(j.campo->text(), QString());
        for (const QChar c : antes)
            Tecla_Pela_Janela_No_Instante(&j.janela, QTest::asciiToKey(c.toLatin1()), QString(c), WindowSystem::now());
        if (fora) {
            // They wait while the window is not active.
            QVERIFY(Espera_Temporizadores(0));
            QVERIFY(!j.janela.isActiveWindow());
            QCOMPARE(j.campo->text(), QString());
            j.janela.activateWindow();
        }
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("12") + antes, Espera_Maxima_ms);
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        Digita_Pela_Janela(&j.janela, "4");
        QCOMPARE(j.campo->text(), QStringLiteral("12") + antes + QStringLiteral("4"));
    }

    // A dialog closed by Escape, "12" typed at once, and another dialog the
    // command opens over the same window right after: it takes the keys still
    // waiting for that window, where its focus starts, and after them the
    // keys typed at the window as it opens, read once it is up (the window
    // blocked then), before those typed at it. The window under gets none.
    void keys_waiting_for_a_window_go_in_order_to_a_dialog_opening_over_it_data()
    {
        QTest::addColumn<QString>("aoAbrir");   // typed at the window as the dialog opens
        QTest::newRow("nothing typed as it opens") << "";
        QTest::newRow("a key typed at the window as it opens") << "3";
    }

    void keys_waiting_for_a_window_go_in_order_to_a_dialog_opening_over_it()
    {
        QFETCH(QString, aoAbrir);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog antes(&j.janela);
        (new QVBoxLayout(&antes))->addWidget(new QPushButton(QStringLiteral("Ok"), &antes));
        QDialog depois(&j.janela);
        auto *campoDepois = new QLineEdit(&depois);
        (new QVBoxLayout(&depois))->addWidget(campoDepois);
        campoDepois->setFocus();

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow())) {
                Tecla_Pela_Janela(d, Qt::Key_Escape);
                Digita_Pela_Janela(d, "12");
            }
            return d->result();
        });
        const QString esperado = QStringLiteral("12") + aoAbrir;
        dialogos.responde([&](QDialog *d) {
            Le_De_Uma_Vez(Lidas(&j.janela, aoAbrir), [d] {
                d->setWindowModality(Qt::ApplicationModal);
                d->show();
            });
            if (ESPERA_REGISTRADA(d->isActiveWindow())
                && ESPERA_REGISTRADA(campoDepois->text().size() == esperado.size()))
                Digita_Pela_Janela(d, "4");
            d->accept();
            return d->result();
        });
        ModalDialog::exec(&antes);
        QCOMPARE(ModalDialog::exec(&depois), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(campoDepois->text(), esperado + QStringLiteral("4"));
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(j.campo->text(), QString());
    }

    // A question over a list closed by Escape, "12" typed at once: the list
    // closes at once on the answer, before the keys reached it, and "3" is
    // typed at it as it closes. The keys waiting for the list go on with its
    // own, after them, to the window under it.
    void keys_waiting_for_a_closing_dialog_go_on_with_its_own_to_the_window_under_it()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog lista(&j.janela);
        (new QVBoxLayout(&lista))->addWidget(new QPushButton(QStringLiteral("Ok"), &lista));
        QDialog pergunta(&lista);
        (new QVBoxLayout(&pergunta))->addWidget(new QPushButton(QStringLiteral("Sim"), &pergunta));

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            ModalDialog::exec(&pergunta);
            d->accept();
            Digita_Pela_Janela(d, "3");
            return d->result();
        });
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow())) {
                Tecla_Pela_Janela(d, Qt::Key_Escape);
                Digita_Pela_Janela(d, "12");
            }
            return d->result();
        });
        QCOMPARE(ModalDialog::exec(&lista), int(QDialog::Accepted));
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("123"), Espera_Maxima_ms);
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        Digita_Pela_Janela(&j.janela, "4");
        QCOMPARE(j.campo->text(), QStringLiteral("1234"));
    }

    // ---- Work over a window (Job) ----

    // A command works over the main window (its sheet): the keys typed at it
    // meanwhile, Enter among them, are held, and reach its field in the order
    // typed once the work is over, the window still up; those typed during the
    // work but read once it is over go after them.
    void keys_typed_at_the_main_window_during_a_command_reach_its_field_in_order_data()
    {
        QTest::addColumn<QString>("lidas");    // read during the work ("\r": Enter)
        QTest::addColumn<QString>("depois");   // typed during it, read once it is over
        QTest::newRow("read during the work") << "12\r3" << "";
        QTest::newRow("the last read once it is over") << "12" << "\r3";
    }

    void keys_typed_at_the_main_window_during_a_command_reach_its_field_in_order()
    {
        QFETCH(QString, lidas);
        QFETCH(QString, depois);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QStringList aoEnter;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&] { aoEnter << j.campo->text(); });
        {
            HeldKeys::Job trabalho(&j.janela, HeldKeys::Job::Then::PassedOn);
            Digita(&j.janela, lidas);
            QCOMPARE(j.campo->text(), QString());
            if (depois.isEmpty())
                trabalho.finish();
            else
                Le_De_Uma_Vez(Lidas(&j.janela, depois), [&trabalho] { trabalho.finish(); });
        }
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("123"), Espera_Maxima_ms);
        QCOMPARE(aoEnter, QStringList{"12"});
    }

    // Typed at once with the command, before anything else, an Escape was
    // meant for what the command shows, which the user had not seen: it
    // closes nothing once the work is over (the window's Escape, a shortcut
    // here, is not pressed). One typed after typing goes on with it, in its
    // place.
    void an_escape_typed_first_during_a_command_closes_nothing()
    {
        Janela_Com_Campo j;
        QStringList aoEscape;
        auto *fecha = new QAction(&j.janela);
        fecha->setShortcut(Qt::Key_Escape);
        j.janela.addAction(fecha);
        QObject::connect(fecha, &QAction::triggered, &j.janela, [&] { aoEscape << j.campo->text(); });
        QVERIFY(j.mostraAtiva());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
        {
            HeldKeys::Job trabalho(&j.janela, HeldKeys::Job::Then::PassedOn);
            Digita(&j.janela, QStringLiteral("\x1b" "1\x1b" "2"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("12"), Espera_Maxima_ms);
        QCOMPARE(aoEscape, QStringList{"1"});
    }

    // A key passed on after the work that is a shortcut of the window acts as
    // that shortcut, in its place among the keys typed: a command's Ctrl+G
    // (an action's, a shortcut's), a button's Alt+letter. It types nothing.
    void a_key_passed_on_after_the_work_acts_as_the_windows_shortcut_data()
    {
        QTest::addColumn<QString>("atalho");
        QTest::newRow("an action's Ctrl+G") << "action";
        QTest::newRow("a shortcut's Ctrl+G") << "shortcut";
        QTest::newRow("a button's Alt+G") << "button";
    }

    void a_key_passed_on_after_the_work_acts_as_the_windows_shortcut()
    {
        QFETCH(QString, atalho);
        Janela_Com_Campo j;
        int acionado = 0;
        QString campoAoAcionar;
        const auto aciona = [&] {
            ++acionado;
            campoAoAcionar = j.campo->text();
        };
        Qt::KeyboardModifier modificador = Qt::ControlModifier;
        if (atalho == u"action") {
            auto *acao = new QAction(&j.janela);
            acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
            j.janela.addAction(acao);
            QObject::connect(acao, &QAction::triggered, &j.janela, aciona);
        } else if (atalho == u"shortcut") {
            auto *atalhoG = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &j.janela);
            QObject::connect(atalhoG, &QShortcut::activated, &j.janela, aciona);
        } else {
            // As a toolbar's, it leaves the focus where it is.
            auto *gravar = new QPushButton(QStringLiteral("&Gravar"), &j.janela);
            gravar->setFocusPolicy(Qt::NoFocus);
            j.janela.layout()->addWidget(gravar);
            QObject::connect(gravar, &QPushButton::clicked, &j.janela, aciona);
            modificador = Qt::AltModifier;
        }
        QVERIFY(j.mostraAtiva());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
        {
            HeldKeys::Job trabalho(&j.janela, HeldKeys::Job::Then::PassedOn);
            Digita_Pela_Janela(&j.janela, "1");
            Tecla_Pela_Janela(&j.janela, Qt::Key_G, modificador);
            Digita_Pela_Janela(&j.janela, "2");
            QCOMPARE(acionado, 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("12"), Espera_Maxima_ms);
        QCOMPARE(acionado, 1);
        QCOMPARE(campoAoAcionar, QStringLiteral("1"));
    }

    // A command's work over the main window shows a dialog: the keys typed at
    // the main window before it opened are the work's, and reach the main
    // window's field once the work is over; those typed at the main window as
    // it opens, read once it is up, and those typed at it, Enter that closes
    // it included, are the dialog's.
    void keys_typed_at_a_dialog_the_work_shows_are_the_dialogs()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        int enters = 0;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&enters] { ++enters; });
        QDialog dialogo(&j.janela);
        auto *campoDialogo = new QLineEdit(&dialogo);
        auto *ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialogo);
        layout->addWidget(campoDialogo);
        layout->addWidget(ok);
        campoDialogo->setFocus();

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            Le_De_Uma_Vez(Lidas(&j.janela, QStringLiteral("34")), [d] {
                d->setWindowModality(Qt::ApplicationModal);
                d->show();
            });
            if (ESPERA_REGISTRADA(d->isActiveWindow()) && ESPERA_REGISTRADA(campoDialogo->text() == u"34"))
                Digita(d, QStringLiteral("5\r"));
            return d->result();
        });
        {
            HeldKeys::Job trabalho(&j.janela, HeldKeys::Job::Then::PassedOn);
            Digita_Pela_Janela(&j.janela, "12");
            QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Accepted));
            QVERIFY(!QTest::currentTestFailed());
        }
        QCOMPARE(campoDialogo->text(), QStringLiteral("345"));
        QTRY_COMPARE_WITH_TIMEOUT(j.campo->text(), QStringLiteral("12"), Espera_Maxima_ms);
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(j.campo->text(), QStringLiteral("12"));
        QCOMPARE(enters, 0);
    }

    // A dialog whose buttons are hidden as it opens (it works first): active,
    // it has nothing to give the focus to, and the keys typed at the window
    // under as it opened reach it all the same, in order.
    void a_dialog_active_with_nothing_to_focus_takes_the_keys_typed_as_it_opens()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        struct Dialogo : QDialog
        {
            using QDialog::QDialog;
            QString lidas;
            void keyPressEvent(QKeyEvent *e) override { lidas += e->text(); }
        } dialogo(&j.janela);
        auto *escondido = new QPushButton(QStringLiteral("Ok"), &dialogo);
        (new QVBoxLayout(&dialogo))->addWidget(escondido);
        escondido->hide();

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            Le_De_Uma_Vez(Lidas(&j.janela, QStringLiteral("34")), [d] { d->show(); });
            ESPERA_REGISTRADA(d->isActiveWindow() && dialogo.lidas == u"34");
            d->accept();
            return d->result();
        });
        ModalDialog::exec(&dialogo);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(j.campo->text(), QString());
    }

    // The work over the main window asks a question, "12" typed at the main
    // window before it: a Return typed at the question before it could be
    // read is not its own, and goes on to the main window's field after the
    // keys typed there; one typed once it could be read (a reading time after
    // that Return) answers it.
    void a_question_the_work_asks_takes_only_the_keys_typed_once_it_could_be_read()
    {
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QStringList aoEnter;
        QObject::connect(j.campo, &QLineEdit::returnPressed, j.campo, [&] { aoEnter << j.campo->text(); });
        Relogio_Novo relogio;

        DialogosRoteirizados dialogos;
        bool respondidaCedo = true;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()) || !ESPERA_REGISTRADA(HeldKeys::Closing::of(d)->since()))
                return int(QDialog::Rejected);
            const Stamp desde = *HeldKeys::Closing::of(d)->since();
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"), desde - 1);
            respondidaCedo = d->isHidden();
            // The user, typing then, reads the question a reading time later.
            Tecla_Pela_Janela_No_Instante(d, Qt::Key_Return, QStringLiteral("\r"),
                                          desde - 1 + HeldKeys::Closing::ReadingTime_ms);
            return d->result();
        });
        int resposta = 0;
        {
            HeldKeys::Job trabalho(&j.janela, HeldKeys::Job::Then::PassedOn);
            Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_1, QStringLiteral("1"), relogio.agora());
            relogio.avanca(10);
            Tecla_Pela_Janela_No_Instante(&j.janela, Qt::Key_2, QStringLiteral("2"), relogio.agora());
            relogio.avanca(100);
            resposta = MessageService::show(QStringLiteral("Deseja substituí-la?"), MessageService::vbYesNo);
            QVERIFY(!QTest::currentTestFailed());
        }
        QVERIFY(!respondidaCedo);
        QCOMPARE(resposta, int(MessageService::vbYes));
        QTRY_COMPARE_WITH_TIMEOUT(aoEnter, QStringList{"12"}, Espera_Maxima_ms);
        QCOMPARE(j.campo->text(), QStringLiteral("12"));
    }

    // A dialog that works and stays up after its work (a deletion's list):
    // the keys typed during the work, read during it or once it is over, do
    // nothing (its default button, which did the work, is not pressed again,
    // and nothing reaches the window under), but its Cancelar's Escape typed
    // after them, which closes the dialog once the work is over, its Cancelar
    // offered during the work or not.
    void a_dialog_still_up_after_its_work_drops_its_typing_but_its_cancels_escape_data()
    {
        QTest::addColumn<bool>("lidasDepois");   // read once the work is over
        QTest::addColumn<bool>("oferecido");     // its Cancelar shown during the work
        QTest::newRow("read during the work") << false << true;
        QTest::newRow("read once the work is over") << true << true;
        QTest::newRow("its Cancelar shown only once the work is over") << false << false;
    }

    void a_dialog_still_up_after_its_work_drops_its_typing_but_its_cancels_escape()
    {
        QFETCH(bool, lidasDepois);
        QFETCH(bool, oferecido);
        Janela_Com_Campo j;
        QVERIFY(j.mostraAtiva());
        QDialog dialogo(&j.janela);
        auto *ok = new QPushButton(QStringLiteral("&Ok"), &dialogo);
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &dialogo);
        ok->setDefault(true);
        auto *layout = new QVBoxLayout(&dialogo);
        layout->addWidget(ok);
        layout->addWidget(cancelar);
        int pressionado = 0;
        QObject::connect(ok, &QPushButton::clicked, &dialogo, [&pressionado] { ++pressionado; });
        QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);

        DialogosRoteirizados dialogos;
        bool fechadaNoTrabalho = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (!ESPERA_REGISTRADA(d->isActiveWindow()))
                return int(QDialog::Rejected);
            {
                HeldKeys::Job trabalho(d, cancelar);
                cancelar->setVisible(oferecido);
                const auto fim = [&] {
                    cancelar->show();
                    trabalho.finish();
                };
                const QList<Entrada_Lida> teclas = Lidas(d, QStringLiteral("\r7\x1b"));
                if (lidasDepois) {
                    Le_De_Uma_Vez(teclas, fim);
                } else {
                    Le_De_Uma_Vez(teclas);
                    fechadaNoTrabalho = d->isHidden();
                    fim();
                }
            }
            ESPERA_REGISTRADA(d->isHidden());
            return d->result();
        });
        QCOMPARE(ModalDialog::exec(&dialogo), int(QDialog::Rejected));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!fechadaNoTrabalho);
        QCOMPARE(pressionado, 0);
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(j.campo->text(), QString());
    }

    // ---- The menu bar's keys (MenuBarKeys) ----

    // A main window with a menu bar, its field being typed ("12", the caret
    // between): Alt pressed and let go alone gives the focus to the menu bar;
    // then Escape gives it back to the field, its text and caret as they
    // were, and a key no menu takes (a digit, a letter of no menu) gives it
    // back and goes on into the field; a menu's letter, or Enter, the menu
    // bar's own, opens that menu, typing nothing. An Escape that closes a
    // menu opened by Alt with its letter leaves the menu bar up, and the next
    // key no menu takes goes into the field.
    void the_menu_bar_lent_the_focus_by_alt_gives_it_back_whole_data()
    {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QString>("foco");    // "campo", "barra", or the title of the menu open
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("cursor");
        QTest::newRow("Alt") << QStringList{"Alt"} << "barra" << "12" << 1;
        QTest::newRow("Alt, Escape") << QStringList{"Alt", "Esc"} << "campo" << "12" << 1;
        QTest::newRow("Alt, Escape, 9") << QStringList{"Alt", "Esc", "9"} << "campo" << "192" << 2;
        QTest::newRow("Alt, 3") << QStringList{"Alt", "3"} << "campo" << "132" << 2;
        QTest::newRow("Alt, a letter of no menu") << QStringList{"Alt", "x"} << "campo" << "1x2" << 2;
        QTest::newRow("Alt, a menu's letter") << QStringList{"Alt", "e"} << "&Editar" << "12" << 1;
        QTest::newRow("Alt, Enter") << QStringList{"Alt", "Enter"} << "&Arquivo" << "12" << 1;
        QTest::newRow("Alt+A, Escape, 3") << QStringList{"Alt+A", "Esc", "3"} << "campo" << "132" << 2;
        QTest::newRow("Alt+A, Escape, Escape") << QStringList{"Alt+A", "Esc", "Esc"} << "campo" << "12" << 1;
    }

    void the_menu_bar_lent_the_focus_by_alt_gives_it_back_whole()
    {
        QFETCH(QStringList, passos);
        QFETCH(QString, foco);
        QFETCH(QString, campo);
        QFETCH(int, cursor);
        Janela_Com_Menus j;
        QVERIFY(Teclado_Dialogo::Ativa(&j.janela));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
        Relogio_Novo relogio;
        for (const QString &passo : passos) {
            relogio.avanca(100);
            Passo_Nos_Menus(j, passo, relogio.agora());
        }
        if (foco == u"campo") {
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.campo, Espera_Maxima_ms);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
        } else if (foco == u"barra") {
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), j.janela.menuBar(), Espera_Maxima_ms);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), Espera_Maxima_ms);
            QCOMPARE(qobject_cast<QMenu *>(QApplication::activePopupWidget())->title(), foco);
        }
        QCOMPARE(j.campo->text(), campo);
        QCOMPARE(j.campo->cursorPosition(), cursor);
        QVERIFY(!j.campo->hasSelectedText());
        QCOMPARE(j.enters, 0);
    }
};

QTEST_MAIN(tst_KeyRules)
#include "tst_KeyRules.moc"
