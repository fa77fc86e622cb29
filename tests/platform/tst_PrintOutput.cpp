/*
 * Prints small documents to PDF files in a temporary folder and inspects them with the
 * command-line tools pdftotext and pdffonts, which must be installed. The printer list and the
 * file chooser are replaced by lambdas that read members of the test class, so a test sets up the
 * machine and the user's answer by assigning impressoras and arquivoEscolhido. It then calls
 * open(), draws on printer() and calls endDoc(), after which the file is examined. Other tests
 * stop at chooseDestination() and look only at the destination and the messages shown.
 */
#include "TestSupport.h"
#include "platform/PrintOutput.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "platform/RuntimeError.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

using namespace PrintSurface;

namespace {

// Gives the program's standard output. A non-zero exit gives a text with the error output instead,
// so the comparison that fails on it also shows why.
QString execute(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // False also when the program could not be started, so a missing tool is reported here as well
    // as one that runs too long.
    if (!p.waitForFinished(Espera_Maxima_ms)) {
        Registra_Falha(program + QStringLiteral(" did not end"), __FILE__, __LINE__);
        return QString();
    }
    if (p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their left edge, in points from the page's edge.
QList<QPair<QString, double>> words(const QString &pdf)
{
    // The final "-" makes pdftotext write to standard output instead of a file beside the PDF.
    const QString html = execute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Relies on xMin being the first attribute of each word element. The first group is the left
    // edge, the second the text, and they are swapped when put in the pair.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<QPair<QString, double>> result;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        result << qMakePair(m.captured(2), m.captured(1).toDouble());
    }
    return result;
}

}

class tst_PrintOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    // What was installed before the test, kept by init() and put back by cleanup(), since the
    // lister and chooser are shared by the whole program.
    Printers::Lister listerAnterior;
    Printers::FileChooser escolhaAnterior;
    // Read by the lister at each call and not copied into it, so a test may change the list after
    // init() has run.
    QStringList impressoras;
    QString arquivoEscolhido;
    // How many times the file chooser was asked, whether or not it gave a name.
    int escolhas = 0;

    QString caminho(const QString &nome) const { return pasta.filePath(nome); }

private slots:
    // The modes the tests expect are those of the usual umask.
    void initTestCase() { ::umask(022); }

    void init()
    {
        // A test starts with one printer; those that need none clear the list.
        impressoras = {QStringLiteral("Laser do Escritório")};
        arquivoEscolhido.clear();
        escolhas = 0;
        listerAnterior = Printers::setLister([this] { return impressoras; });
        escolhaAnterior = Printers::setFileChooser([this] {
            ++escolhas;
            return arquivoEscolhido;
        });
        PrintOutput::instala();
        // The folder lasts for the whole run, so an Impressao/Saida written by one test would
        // otherwise decide the destination in the next.
        QFile::remove(ProgramSettings::file(pasta.path()));
    }
    void cleanup()
    {
        // A failed check returns from the test at once and may leave a document open, so this
        // comes first, while the test's own lister and chooser are still in place.
        killDoc();
        setOutput({});
        Printers::setLister(std::move(listerAnterior));
        Printers::setFileChooser(std::move(escolhaAnterior));
    }

    // With no printer: the notice that the printout goes to a PDF file, as
    // information, then the file choice; declining prints nothing. A document
    // that follows another of its run is not announced again.
    void with_no_printer_a_file_is_offered()
    {
        impressoras.clear();
        ScriptedResponder respostas;
        // init() left the chosen name empty, which stands for a user who declines, so open() gives
        // false after asking once.
        QVERIFY(!open(pasta.path()));
        QCOMPARE(respostas.textos(),
                 QStringList({"Não há impressora instalada. A impressão será gravada em um arquivo PDF."}));
        QCOMPARE(respostas.pedidos[0].icone(), int(MessageService::vbInformation));
        QCOMPARE(respostas.pedidos[0].botoes(), int(MessageService::vbOKOnly));
        QCOMPARE(escolhas, 1);
        QVERIFY(!isOpen());

        arquivoEscolhido = caminho(QStringLiteral("lista.pdf"));
        auto destino = PrintOutput::chooseDestination(pasta.path(), true);
        QVERIFY(destino);
        QCOMPARE(destino->kind, Destination::Kind::File);
        QCOMPARE(destino->name, arquivoEscolhido);
        QCOMPARE(destino->width, 95.0);
        QCOMPARE(destino->height, 68.0);
        QCOMPARE(respostas.pedidos.size(), 2);
        QCOMPARE(respostas.pedidos[1].texto, respostas.pedidos[0].texto);

        // With false the notice is left out but the file is still asked for: the choices go from 2
        // to 3 while the messages stay at 2.
        destino = PrintOutput::chooseDestination(pasta.path(), false);
        QVERIFY(destino);
        QCOMPARE(escolhas, 3);
        QCOMPARE(respostas.pedidos.size(), 2);
    }

    void the_settings_send_printouts_to_a_file()
    {
        ScriptedResponder respostas;
        // With a printer installed and nothing in the settings, the printer is taken without
        // asking anything.
        auto destino = PrintOutput::chooseDestination(pasta.path(), true);
        QVERIFY(destino);
        QCOMPARE(destino->kind, Destination::Kind::Printer);
        QCOMPARE(escolhas, 0);

        // The setting wins over the installed printer. The file is then asked for without the
        // notice, which belongs to the case of no printer.
        QVERIFY(ProgramSettings::setValue(pasta.path(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        arquivoEscolhido = caminho(QStringLiteral("recibo.pdf"));
        destino = PrintOutput::chooseDestination(pasta.path(), true);
        QVERIFY(destino);
        QCOMPARE(destino->kind, Destination::Kind::File);
        QCOMPARE(escolhas, 1);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The file holds the lines in order, accented letters and ordinals right,
    // in the monospaced font that stands for "Courier New"; it replaces the
    // file chosen, and nothing else is left in the folder.
    void a_pdf_holds_the_laid_out_pages()
    {
        // The PDF is reached by having no printer, not through the setting, so no settings file is
        // written to the folder whose content is compared at the end.
        impressoras.clear();
        arquivoEscolhido = caminho(QStringLiteral("declaracao.pdf"));
        QFile antigo(arquivoEscolhido);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("anterior");
        antigo.close();
        // What a killed run left of its document.
        QFile resto(caminho(QStringLiteral(".kova-impressao-a1B2c3.pdf")));
        QVERIFY(resto.open(QIODevice::WriteOnly));
        resto.close();
        ScriptedResponder respostas;
        QVERIFY(open(pasta.path()));
        Document &d = printer();
        d.setFontSize(11);
        d.setBold(true);
        d.setX(3);
        d.print(QStringLiteral("Relação de Pendências"));
        d.setBold(false);
        d.setFontSize(10);
        d.drawLine(3, d.y(), 94, d.y());
        d.setX(7);
        // Stays on its line, so the text printed next at column 40 shares it. That is why the
        // expected lines join the two pieces.
        d.printOnLine(QStringLiteral("Nº 1ª Declaração:"));
        d.setX(40);
        d.print(QStringLiteral("ação e opção"));
        d.newPage();
        d.setX(7);
        d.print(QStringLiteral("Segunda página"));
        d.newPage();                                      // put out no blank page
        endDoc();

        // With -layout the text keeps its place on the page, so pieces printed at the same height
        // come out on one line.
        const QString texto = execute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivoEscolhido, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so the piece after the last one is empty and
        // is dropped.
        const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QStringList linhas;
        for (const QString &l : paginas[0].split(u'\n', Qt::SkipEmptyParts))
            if (!l.trimmed().isEmpty())
                linhas << l.simplified();
        QCOMPARE(linhas, QStringList({"Relação de Pendências", "Nº 1ª Declaração: ação e opção"}));
        QVERIFY(paginas[1].contains(u"Segunda página"));
        QVERIFY2(execute(QStringLiteral("pdffonts"), {arquivoEscolhido}).contains(u"LiberationMono"),
                 "the printout is not in Liberation Mono");
        // Hidden files are listed because the leftover's name begins with a dot. Both it and any
        // working file of this run must be gone.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"declaracao.pdf"}));
        // The user's document, readable as any file of the user's is.
        struct stat estado {};
        QCOMPARE(::stat(QFile::encodeName(arquivoEscolhido).constData(), &estado), 0);
        // The mask drops the file type from st_mode. 0644 is 0666 less the umask 022 set in
        // initTestCase().
        QCOMPARE(estado.st_mode & 07777, mode_t(0644));
    }

    // Each glyph is painted in its own cell: the gap a glyph the font lacks
    // leaves is one cell, and a large size widens the cells, not the gaps.
    void each_glyph_takes_its_cell()
    {
        QVERIFY(ProgramSettings::setValue(pasta.path(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        arquivoEscolhido = caminho(QStringLiteral("celulas.pdf"));
        QVERIFY(open(pasta.path(), false));
        printer().setFontSize(12);
        printer().setX(10);
        // The second character is one the font lacks. Counting cells from 0, "a" is in cell 0,
        // "bc" starts in cell 2 and "de" in cell 5, after the space.
        printer().print(QStringLiteral("a\u4E2Dbc de"));
        endDoc();
        // 6 points a column, 7.2 points a 12-point cell, from the glyph of "a".
        QHash<QString, double> x;
        for (const auto &[palavra, esquerda] : words(arquivoEscolhido))
            x.insert(palavra, esquerda);
        // The missing glyph has to separate "a" from "bc" in the extracted text; the words found
        // are shown when it does not.
        QVERIFY2(x.contains(u"a"_qs) && x.contains(u"bc"_qs) && x.contains(u"de"_qs), qPrintable(QStringList(x.keys()).join(u' ')));
        // The margin of 4.4 mm is 12.47 points and ten columns are 60, so "a" is expected near
        // 72.47.
        QVERIFY(qAbs(x[u"a"_qs] - (4.4 / 25.4 * 72 + 10 * 6)) < 0.6);   // the margin is rounded to a point
        // Measured from "a" and not from the page's edge, so the rounding of the margin cancels
        // out and the tolerance can be far tighter: 2 cells are 14.4 points, and the 5 below are
        // 36.
        QVERIFY2(qAbs(x[u"bc"_qs] - x[u"a"_qs] - 2 * 7.2) < 0.05, qPrintable(QString::number(x[u"bc"_qs])));
        QVERIFY2(qAbs(x[u"de"_qs] - x[u"a"_qs] - 5 * 7.2) < 0.05, qPrintable(QString::number(x[u"de"_qs])));
    }

    // Amounts aligned at the right end in one place, whatever their length
    // and wherever their first glyph falls between two columns.
    void amounts_aligned_at_the_right_end_together()
    {
        QVERIFY(ProgramSettings::setValue(pasta.path(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        arquivoEscolhido = caminho(QStringLiteral("valores.pdf"));
        QVERIFY(open(pasta.path(), false));
        Document &d = printer();
        d.setFontSize(9);
        const QStringList valores{QStringLiteral("0,00"), QStringLiteral("12,00"), QStringLiteral("1.234,56"),
                                  QStringLiteral("1.234.567,89"), QStringLiteral("-99.999.999.999,99")};
        for (const QString &v : valores) {
            // The start is found by going back from the right edge by the text's width and one
            // column. Each amount thus starts elsewhere, and a width that differed from what is
            // painted would move its end.
            d.setX(d.width() - d.textWidth(v) - 1);
            d.print(v);
        }
        endDoc();
        const QString html = execute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivoEscolhido, QStringLiteral("-")});
        // Takes xMax, the right edge, where words() takes the left one.
        static const QRegularExpression palavra(QStringLiteral("<word xMin=\"[0-9.]+\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        // Keyed by the text, which works because no two amounts are alike.
        QHash<QString, double> fim;
        for (auto it = palavra.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            fim.insert(m.captured(2), m.captured(1).toDouble());
        }
        for (const QString &v : valores) {
            QVERIFY2(fim.contains(v), qPrintable(html));
            // The first amount is the reference for the others. The tolerance of 0.3 points is a
            // twentieth of a 6-point column.
            QVERIFY2(qAbs(fim[v] - fim[valores.first()]) < 0.3, qPrintable(v + u' ' + QString::number(fim[v]) + u' '
                                                                          + QString::number(fim[valores.first()])));
        }
    }

    void a_blank_document_leaves_no_file()
    {
        QVERIFY(ProgramSettings::setValue(pasta.path(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        arquivoEscolhido = caminho(QStringLiteral("vazio.pdf"));
        QVERIFY(open(pasta.path(), false));
        // Neither an empty print nor a page break counts as content, so endDoc() puts nothing at
        // the chosen path.
        printer().print(QString());
        printer().newPage();
        endDoc();
        QVERIFY(!QFile::exists(arquivoEscolhido));
    }

    void a_folder_that_cannot_be_written_data()
    {
        QTest::addColumn<QString>("relativo");
        // QFETCH needs the very type declared here, so the column is long like the variable that
        // receives it.
        QTest::addColumn<long>("numero");
        QTest::newRow("missing") << "nao_existe/saida.pdf" << RuntimeError::FileNotFound;
        // Here the parent exists but is the plain file made at the start of the test, which gives
        // a different error number from a parent that does not exist.
        QTest::newRow("a file, not a folder") << "arquivo.txt/saida.pdf" << RuntimeError::PathNotFound;
    }
    void a_folder_that_cannot_be_written()
    {
        QFETCH(QString, relativo);
        QFETCH(long, numero);
        QFile arquivo(caminho(QStringLiteral("arquivo.txt")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        // Listed before the setting is written, so the settings file is not in it and is taken out
        // of the later list.
        const QStringList antes = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY(ProgramSettings::setValue(pasta.path(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        arquivoEscolhido = caminho(relativo);
        // Opening succeeds although the folder cannot be written; the error is raised only by
        // endDoc(), when the document is sent.
        QVERIFY(open(pasta.path(), false));
        printer().print(QStringLiteral("conteúdo"));
        try {
            endDoc();
            QFAIL("the document was sent");
        } catch (const RuntimeError::Raised &falha) {
            QCOMPARE(falha.error.number, numero);
        }
        // The failed send must still close the document, or the next open() would find one in
        // progress.
        QVERIFY(!isOpen());
        QStringList depois = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        depois.removeAll(QFileInfo(ProgramSettings::file(pasta.path())).fileName());
        // Hidden entries are included on both sides, so a working file left behind by the failure
        // would show up here.
        QCOMPARE(depois, antes);
    }
};

QTEST_MAIN(tst_PrintOutput)
#include "tst_PrintOutput.moc"
