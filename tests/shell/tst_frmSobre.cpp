/*
 * Checks the About box: the texts built from the year and the application version, the keys that
 * close it, and the label that opens a web page. The version passes through globals, so
 * setApplicationVersion and Define_Versoes must both run before a box is built; init does this
 * with default values and the version test repeats it with its own. Clicks on the address end in a
 * recording handler, so no browser is started.
 */
#include "TestSupport.h"
#include "foundation/VarPublica.h"
#include "platform/DesktopShell.h"
#include "shell/Geral_Janela.h"
#include "shell/Principal.h"
#include "shell/frmSobre.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The addresses handed to the desktop.
struct PedidosDesktop
{
    QStringList enderecos;
    DesktopShell::Abridor anterior;

    // Installs the recorder and keeps the handler it replaces. The lambda holds this object's
    // address, so the object must stay where it was created while the handler is in place.
    PedidosDesktop()
    {
        anterior = DesktopShell::setAbridor([this](const QString &e) {
            enderecos << e;
            return true;
        });
    }
    // Runs on an early return from a failed check too, so later tests get the previous handler
    // back.
    ~PedidosDesktop() { DesktopShell::setAbridor(std::move(anterior)); }
};

}

class tst_frmSobre : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Sets the year that the title and the product label are expected to show.
        VarPublica::Ano_Exercicio = "2011";
        QCoreApplication::setApplicationVersion("1.0.0");
        Principal::Define_Versoes();
    }

    // The version shown is the first three digits of major, minor and
    // revision's last three digits together.
    void shows_the_year_and_the_version_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1.0.0") << "1.0.0" << "Versão 1.00 de 18/04/2011";
        // The parts joined give 1012, whose last three digits, 012, are shown as 0.12; 2.3.4 gives
        // 234 and so 2.34.
        QTest::newRow("two-digit revision") << "1.0.12" << "Versão 0.12 de 18/04/2011";
        QTest::newRow("2.3.4") << "2.3.4" << "Versão 2.34 de 18/04/2011";
    }

    void shows_the_year_and_the_version()
    {
        QFETCH(QString, versao);
        QFETCH(QString, texto);
        QCoreApplication::setApplicationVersion(versao);
        // Repeats what init did, because the version has changed since.
        Principal::Define_Versoes();
        frmSobre sobre;
        QCOMPARE(sobre.lblFrame[2]->text(), texto);
        QCOMPARE(sobre.windowTitle(), QString("Sobre a KOVA 2011"));
        QCOMPARE(sobre.lbltr2000->text(), QString("KOVA 2011"));
        QCOMPARE(sobre.lblFrame[4]->text(), QString("Programa para preenchimento da Kova."));
    }

    // Keys typed into the box, whose focus is on Ok: Enter and Escape close
    // it as Ok does, the keypad's Enter is Enter, and Enter held with Shift,
    // Ctrl or Alt presses nothing, as in every dialog.
    void enter_and_escape_close_it_like_ok_data()
    {
        // Key codes and modifiers travel as int, which QFETCH can read without further
        // registration, and are turned back into Qt types for the key press.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
    }

    void enter_and_escape_close_it_like_ok()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, fecha);
        frmSobre sobre;
        // open() shows the box without blocking, unlike exec(), so the test can go on to send
        // keys.
        sobre.open();
        sobre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sobre, Espera_Maxima_ms));
        // The key goes to whichever widget has the focus, so the test waits until that is the Ok
        // button.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(sobre.cmdOk), Espera_Maxima_ms);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(sobre.isVisible(), !fecha);
        // QDialog itself answers Escape with Rejected, so Accepted shows that the key went through
        // Ok.
        if (fecha)
            QCOMPARE(sobre.result(), int(QDialog::Accepted));
    }

    void the_address_opens_the_authority_page_and_the_other_labels_nothing()
    {
        // Declared before the box, so it is destroyed after it and still records while the box
        // exists.
        PedidosDesktop desktop;
        frmSobre sobre;
        sobre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sobre, Espera_Maxima_ms));
        QTest::mouseClick(sobre.lblFrame[2], Qt::LeftButton);
        QTest::mouseClick(sobre.lblFrame[4], Qt::LeftButton);
        // Checked before the address is clicked, so a request made by one of the other labels
        // cannot pass for its own.
        QVERIFY(desktop.enderecos.isEmpty());
        QTest::mouseClick(sobre.lblFrame[0], Qt::LeftButton);
        QCOMPARE(desktop.enderecos, QStringList{Geral::Endereco_Pagina_QTA});
        QVERIFY(sobre.isVisible());
    }
};

QTEST_MAIN(tst_frmSobre)
#include "tst_frmSobre.moc"
