/*
 * Checks the transmission window's letter keys and its address label. Each key row opens a new
 * window, sends one key to the help button and compares three results: whether the window closed,
 * how it closed and which help topics were asked for. The help key is installed once for the
 * application before the first test, while the help recorder and the desktop handler are set up by
 * the tests that need them.
 */
#include "Pedidos_Ajuda.h"
#include "TestSupport.h"
#include "platform/DesktopShell.h"
#include "shell/Geral_Janela.h"
#include "shell/frmVetrix.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_frmVetrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Geral::Instala_Tecla_Ajuda(); }

    // The window sees the keys first, whichever button has the focus.
    void keys_press_its_buttons_data()
    {
        // The topicos column lists the exact requests expected, so an empty list also checks that
        // a key opens no help.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QList<int>>("topicos");
        QTest::addColumn<bool>("okHabilitado");
        // Each letter is tried with and without Shift, since the upper case must act like the
        // lower case.
        QTest::newRow("o closes") << int(Qt::Key_O) << int(Qt::NoModifier) << true << QList<int>{} << true;
        QTest::newRow("O closes") << int(Qt::Key_O) << int(Qt::ShiftModifier) << true << QList<int>{} << true;
        QTest::newRow("Escape closes") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << QList<int>{} << true;
        QTest::newRow("d opens its help") << int(Qt::Key_D) << int(Qt::NoModifier) << false
                                          << QList<int>{frmVetrix::Contexto_Ajuda} << true;
        QTest::newRow("D opens its help") << int(Qt::Key_D) << int(Qt::ShiftModifier) << false
                                          << QList<int>{frmVetrix::Contexto_Ajuda} << true;
        // A disabled Ok must ignore its letter, which a handler that closed the window directly
        // would not do.
        QTest::newRow("o with Ok disabled") << int(Qt::Key_O) << int(Qt::NoModifier) << false << QList<int>{} << false;
        QTest::newRow("another letter") << int(Qt::Key_X) << int(Qt::NoModifier) << false << QList<int>{} << true;
    }

    void keys_press_its_buttons()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(bool, fecha);
        QFETCH(QList<int>, topicos);
        QFETCH(bool, okHabilitado);
        // Created before the window, so that requests are recorded from its first key on.
        PedidosAjuda ajuda;
        frmVetrix vetrix;
        vetrix.cmdOk->setEnabled(okHabilitado);
        vetrix.open();
        QVERIFY(QTest::qWaitForWindowExposed(&vetrix, Espera_Maxima_ms));
        // The focus is put on the help button on purpose: the letter o must still reach Ok from
        // there.
        vetrix.cmdAjuda->setFocus();
        QTest::keyClick(vetrix.cmdAjuda, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QCOMPARE(!vetrix.isVisible(), fecha);
        // The result code has a meaning only once the window has closed, and Accepted is what Ok
        // gives, for Escape as well.
        if (fecha)
            QCOMPARE(vetrix.result(), int(QDialog::Accepted));
        QCOMPARE(ajuda.topicos, topicos);
    }

    void the_address_opens_the_authority_page()
    {
        DesktopShell::Abridor anterior;
        QStringList enderecos;
        // The handler writes to the local list through a reference, so it must not stay installed
        // longer than the list lives.
        anterior = DesktopShell::setAbridor([&](const QString &e) {
            enderecos << e;
            return true;
        });
        frmVetrix vetrix;
        QCOMPARE(vetrix.windowTitle(), QString("Transmitir via Internet"));
        vetrix.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vetrix, Espera_Maxima_ms));
        QTest::mouseClick(vetrix.Label1, Qt::LeftButton);
        // Comparing the whole list shows that one click hands over one address.
        QCOMPARE(enderecos, QStringList{Geral::Endereco_Pagina_QTA});
        // Gives the desktop its previous handler back before the local list goes out of scope.
        DesktopShell::setAbridor(std::move(anterior));
    }
};

QTEST_MAIN(tst_frmVetrix)
#include "tst_frmVetrix.moc"
