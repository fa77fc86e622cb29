// Modal dialogs and the real message box run in their own event loops, as
// the program runs them, and answered by keys as the user answers them: once
// one closes, the window under it is active again and takes the keys.
#include "TestSupport.h"

#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QDialog>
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
};

QTEST_MAIN(tst_ModalDialog)
#include "tst_ModalDialog.moc"
