// Modal dialogs and the real message box run in their own event loops, as
// the program runs them, and answered by keys as the user answers them: once
// one closes, the window under it is active again and takes the keys, unless
// the user has moved to another program. A message box is centred on the
// window it is shown over.
#include "DialogosRoteirizados.h"
#include "TestSupport.h"

#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

class tst_ModalDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBoxResponder::instala(); }
    void cleanup() { MessageService::setResponder({}); }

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
        QWidget janela;
        auto *campo = new QLineEdit(&janela);
        (new QVBoxLayout(&janela))->addWidget(campo);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));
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
