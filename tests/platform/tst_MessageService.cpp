/*
 * Checks the answer a message gets when no user is there to press a button. The style's default
 * button decides it, both in respostaPadrao and in a show with no responder. A ScriptedResponder's
 * queued answers come before that default.
 */
#include "TestSupport.h"

#include <QTest>

using namespace MessageService;

class tst_MessageService : public QObject
{
    Q_OBJECT
private slots:
    void default_answer_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<int>("resposta");
        QTest::newRow("ok only") << int(vbOKOnly | vbCritical) << int(vbOK);
        QTest::newRow("yes/no, first") << int(vbYesNo | vbQuestion) << int(vbYes);
        QTest::newRow("yes/no, second") << int(vbYesNo | vbQuestion | vbDefaultButton2) << int(vbNo);
        QTest::newRow("retry/cancel, second") << int(vbRetryCancel | vbDefaultButton2) << int(vbCancel);
        QTest::newRow("yes/no/cancel, third") << int(vbYesNoCancel | vbDefaultButton3) << int(vbCancel);
        QTest::newRow("abort/retry/ignore") << int(vbAbortRetryIgnore) << int(vbAbort);
        // The style asks for the third button of a box that has one, so the answer falls back to
        // vbOK.
        QTest::newRow("default past the buttons") << int(vbOKOnly | vbDefaultButton3) << int(vbOK);
    }
    void default_answer()
    {
        QFETCH(int, estilo);
        QFETCH(int, resposta);
        QCOMPARE(respostaPadrao(estilo), resposta);
        QCOMPARE(show("x", estilo), resposta); // no responder installed
    }

    void scripted_answers_come_in_order()
    {
        ScriptedResponder r;
        r.responde(vbNo);
        QCOMPARE(show("primeira", vbYesNo | vbQuestion, "T"), int(vbNo));
        // The single queued vbNo went to the first message, so this one gets its style's default,
        // vbYes.
        QCOMPARE(show("segunda", vbYesNo | vbQuestion), int(vbYes));
        QCOMPARE(r.textos(), QStringList({"primeira", "segunda"}));
        QCOMPARE(r.pedidos[0].titulo, QString("T"));
        // icone() gives the icon part alone: the style sent was vbYesNo | vbQuestion.
        QCOMPARE(r.pedidos[0].icone(), int(vbQuestion));
    }
};

// Runs on a QCoreApplication, so no test here may create a widget.
QTEST_GUILESS_MAIN(tst_MessageService)
#include "tst_MessageService.moc"
