#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"

#include <QTest>

using namespace PrintSurface;

class tst_PrintSurface : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        setOutput({});
        killDoc();
        takeSent();
    }

    void a_text_ends_its_line_or_stays_on_it_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("width");        // of "abcde", in columns
        QTest::addColumn<double>("height");       // of a line, in line units
        QTest::newRow("9 points") << 9.0 << 4.5 << 0.84975;
        QTest::newRow("10 points") << 10.0 << 5.0 << 0.944167;
        QTest::newRow("11.5 points") << 11.5 << 5.75 << 1.085792;
        QTest::newRow("12 points") << 12.0 << 6.0 << 1.133;
    }
    void a_text_ends_its_line_or_stays_on_it()
    {
        QFETCH(double, size);
        QFETCH(double, width);
        QFETCH(double, height);
        Document d;
        d.setFontSize(size);
        d.setX(7);
        d.setY(2);
        d.printOnLine(QStringLiteral("abcde"));
        QCOMPARE(d.x(), 7 + width);
        QCOMPARE(d.y(), 2.0);
        d.print(QStringLiteral("fg"));
        QCOMPARE(d.x(), 0.0);
        QVERIFY(qAbs(d.y() - (2 + height)) < 1e-5);
        d.print(QString());                              // an empty print only ends the line
        QVERIFY(qAbs(d.y() - (2 + 2 * height)) < 1e-5);
        const QList<Text> texts = d.pages().constFirst().texts;
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[1].x, 7 + width);
        QCOMPARE(texts[1].y, 2.0);
        QCOMPARE(texts[1].size, size);
    }

    // A text holding a line break goes on from the left edge, whichever break it is.
    void a_line_break_continues_from_the_left_edge()
    {
        Document d;
        d.setX(20);
        d.print(QStringLiteral("Nome:\r\nEndereço:\nCEP:"));
        d.setX(5);
        d.printOnLine(QStringLiteral("um\rdois"));
        QCOMPARE(d.pages().constFirst().lines(),
                 QStringList({QString(20, u' ') + "Nome:", "Endereço:", "CEP:", "     um", "dois"}));
        QCOMPARE(d.x(), 4.0);                             // after "dois", on its line
    }

    // The page's text form puts each text at the whole column nearest its x, a
    // later text over an earlier one, and a rule as dashes.
    void the_page_reads_as_text()
    {
        Document d;
        d.setX(2.6);
        d.printOnLine(QStringLiteral("ABCDEF"));
        d.setX(5.4);
        d.print(QStringLiteral("xy"));
        d.drawLine(3, d.y(), 9, d.y());
        d.setY(d.y() + 1);
        d.setX(1);
        d.setFontSize(12);
        d.print(QStringLiteral("fim   "));
        QCOMPARE(d.pages().constFirst().lines(), QStringList({"   ABxyEF", "   ------", " fim"}));
    }

    // The page is never measured by the printouts: a line that would end below
    // it, or a rule below it, opens the next page at its top, x kept.
    void what_passes_the_bottom_goes_to_a_new_page()
    {
        Document d(95, 68);
        d.setFontSize(9);
        d.setY(68 - d.lineHeight());                     // fits exactly
        d.print(QStringLiteral("última"));
        QCOMPARE(d.pages().size(), 1);

        d.setY(67.5);
        d.setX(12);
        d.printOnLine(QStringLiteral("seguinte"));
        QCOMPARE(d.pages().size(), 2);
        const Text moved = d.pages().last().texts.constFirst();
        QCOMPARE(moved.y, 0.0);
        QCOMPARE(moved.x, 12.0);
        QCOMPARE(d.pages().last().lines(), QStringList({QString(12, u' ') + "seguinte"}));

        d.drawLine(3, 69, 92, 69.5);
        QCOMPARE(d.pages().size(), 3);
        const Rule rule = d.pages().last().rules.constFirst();
        QCOMPARE(rule.y1, 0.0);
        QCOMPARE(rule.y2, 0.5);
        QCOMPARE(rule.x1, 3.0);

        d.setX(40);
        d.drawBox(40, 60, 77, 68.6);
        QCOMPARE(d.pages().size(), 4);
        QCOMPARE(d.x(), 77.0);                           // the box's lower right corner
        QCOMPARE(d.y(), 8.6);
    }

    // A printout with a page header of its own: what runs past the bottom
    // follows under the header on the next page, in its own font and column.
    void a_page_break_of_the_printouts_own_prints_its_header()
    {
        Document d(95, 68);
        int cabecalhos = 0;
        d.setPageBreak([&d, &cabecalhos] {
            d.newPage();
            ++cabecalhos;
            d.setFontSize(11);
            d.setBold(true);
            d.setX(3);
            d.print(QStringLiteral("Cabeçalho %1").arg(cabecalhos));
            d.setY(d.y() + 0.35);
            d.setX(80);
        });
        d.setFontSize(9);
        d.setY(67.5);
        d.setX(12);
        d.printOnLine(QStringLiteral("seguinte"));
        QCOMPARE(d.pages().size(), 2);
        QCOMPARE(cabecalhos, 1);
        const Text cabecalho = d.pages().last().texts.at(0);
        const Text seguinte = d.pages().last().texts.at(1);
        QCOMPARE(cabecalho.text, QStringLiteral("Cabeçalho 1"));
        QCOMPARE(seguinte.text, QStringLiteral("seguinte"));
        QCOMPARE(seguinte.x, 12.0);
        QCOMPARE(seguinte.size, 9.0);
        QVERIFY(!seguinte.bold);
        QVERIFY(seguinte.y > cabecalho.y);
        QVERIFY(qAbs(seguinte.y - (PrintSurface::lineHeight(11) + 0.35)) < 1e-9);

        // A rule keeps its shape under the header.
        d.setPenWidth(2);
        d.drawLine(3, 69, 92, 69.5);
        QCOMPARE(d.pages().size(), 3);
        const Rule regra = d.pages().last().rules.constFirst();
        QVERIFY(qAbs(regra.y1 - (PrintSurface::lineHeight(11) + 0.35)) < 1e-9);
        QVERIFY(qAbs(regra.y2 - regra.y1 - 0.5) < 1e-9);
        QCOMPARE(regra.penWidth, 2);

        // A break that opens no page gets a plain one; none at all puts the default back.
        d.setPageBreak([] {});
        d.setY(68);
        d.print(QStringLiteral("sem cabeçalho"));
        QCOMPARE(d.pages().size(), 4);
        QCOMPARE(d.pages().last().texts.constFirst().y, 0.0);
        d.setPageBreak({});
        d.setY(68);
        d.print(QStringLiteral("padrão"));
        QCOMPARE(d.pages().size(), 5);
    }

    void blank_pages_at_the_end_are_not_sent()
    {
        Document d;
        QVERIFY(d.pagesToSend().isEmpty());
        d.newPage();
        QVERIFY(d.pagesToSend().isEmpty());
        d.print(QStringLiteral("texto"));
        d.newPage();
        QCOMPARE(d.pages().size(), 3);
        QCOMPARE(d.pagesToSend().size(), 2);              // a blank page inside the document stays
        QCOMPARE(d.pagesToSend().last().lines(), QStringList({"texto"}));
    }

    void an_ended_document_is_sent_once()
    {
        QVERIFY(open(QString()));
        QVERIFY(isOpen());
        printer().print(QStringLiteral("primeiro"));
        endDoc();
        QVERIFY(!isOpen());
        endDoc();                                        // nothing left to send
        const QList<Document> sent = takeSent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].pages().constFirst().lines(), QStringList({"primeiro"}));
        QVERIFY(takeSent().isEmpty());
    }

    // Cancelling abandons the document: what was laid out before, and what a
    // printout still lays out before it notices, is never sent.
    void an_abandoned_document_is_never_sent()
    {
        QVERIFY(open(QString()));
        printer().print(QStringLiteral("abandonado"));
        killDoc();
        printer().print(QStringLiteral("depois do cancelamento"));
        endDoc();
        QVERIFY(takeSent().isEmpty());

        // Nor is a document left unended when the next printout starts.
        QVERIFY(open(QString()));
        printer().print(QStringLiteral("sem fim"));
        QVERIFY(open(QString()));
        printer().print(QStringLiteral("novo"));
        endDoc();
        const QList<Document> sent = takeSent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].pages().constFirst().lines(), QStringList({"novo"}));
    }

    void the_destination_sizes_the_page_and_may_refuse()
    {
        QStringList asked;
        QList<int> sentPages;
        setOutput({[&asked](const QString &folder, bool announce) -> std::optional<Destination> {
                       asked << folder << (announce ? QStringLiteral("announce") : QStringLiteral("silent"));
                       if (folder == u"sem")
                           return std::nullopt;
                       return Destination{Destination::Kind::File, QStringLiteral("/x.pdf"), 80, 60};
                   },
                   [&sentPages](const Document &d, const Destination &) { sentPages << d.pagesToSend().size(); }});
        QVERIFY(!open(QStringLiteral("sem")));
        QVERIFY(!isOpen());
        QCOMPARE(asked, QStringList({"sem", "announce"}));

        QVERIFY(open(QStringLiteral("/programa"), false));
        QCOMPARE(asked.last(), QStringLiteral("silent"));
        QCOMPARE(printer().width(), 80.0);
        QCOMPARE(printer().height(), 60.0);
        endDoc();                                        // blank: nothing to paint
        QVERIFY(sentPages.isEmpty());
        QVERIFY(open(QStringLiteral("/programa")));
        printer().print(QStringLiteral("x"));
        endDoc();
        QCOMPARE(sentPages, QList<int>({1}));
    }

    // A failure to send closes the document all the same.
    void a_failed_send_leaves_no_document_open()
    {
        setOutput({[](const QString &, bool) -> std::optional<Destination> {
                       return Destination{Destination::Kind::Printer, QString()};
                   },
                   [](const Document &, const Destination &) {
                       throw RuntimeError::Raised(RuntimeError::Error{RuntimeError::PrinterError, QStringLiteral("x")});
                   }});
        QVERIFY(open(QString()));
        printer().print(QStringLiteral("x"));
        try {
            endDoc();
            QFAIL("the failure did not reach the caller");
        } catch (const RuntimeError::Raised &falha) {
            QCOMPARE(falha.error.number, RuntimeError::PrinterError);
        }
        QVERIFY(!isOpen());
        QVERIFY(printer().pagesToSend().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PrintSurface)
#include "tst_PrintSurface.moc"
