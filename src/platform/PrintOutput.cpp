/*
 * Turns laid-out pages of columns and line units into ink, on a printer or in a PDF. A run goes
 * through here twice: chooseDestination() settles where the document goes and how large its page
 * is, before anything is laid out, and send() later paints the finished pages there. The PDF path
 * measures and paints with the same pdfLayout(), so what was laid out to fit the page still fits
 * when painted. Failures leave as RuntimeError::Raised, while a declined file is an empty
 * optional.
 */
#include "PrintOutput.h"

#include "MessageService.h"
#include "Printers.h"
#include "ProgramFiles.h"
#include "RuntimeError.h"

#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>

namespace PrintOutput {

namespace {

using PrintSurface::Destination;

// The grid every position is given in: at 1200 dots per inch a column is 100 pixels wide and a
// line unit 200 high.
constexpr double ColumnsPerInch = 12;
constexpr double LinesPerInch = 6;

[[noreturn]] void printerError(const QString &description)
{
    throw RuntimeError::Raised(RuntimeError::Error{RuntimeError::PrinterError, description});
}

// W and H of a printable area: the whole columns and line units that fit in it.
void sizeTo(Destination &destination, const QPageLayout &layout)
{
    const QRectF area = layout.paintRect(QPageLayout::Inch);
    // The small addition keeps a product that rounding left just under a whole number from losing
    // a column. For the PDF page, 201.2 mm is 7.92 inches, or 95.05 columns, which gives 95.
    destination.width = std::floor(area.width() * ColumnsPerInch + 1e-6);
    destination.height = std::floor(area.height() * LinesPerInch + 1e-6);
}

std::optional<Destination> fileDestination()
{
    const QString path = Printers::chooseFile();
    if (path.trimmed().isEmpty())
        return std::nullopt;
    Destination d{Destination::Kind::File, QFileInfo(path).absoluteFilePath()};
    sizeTo(d, pdfLayout());
    return d;
}

// The font of each size and weight, at the printer's resolution.
class Fonts
{
public:
    explicit Fonts(int resolution) : dpi(resolution) {}

    // The reference points into the cache, so it is good only until the next call, which may
    // insert a font and move the others.
    const QRawFont &of(double size, bool bold)
    {
        const QString key = QString::number(size) + (bold ? u'b' : u'r');
        auto it = cache.find(key);
        if (it == cache.end()) {
            QFont font(QStringLiteral("Courier New"));
            font.setBold(bold);
            QRawFont raw = QRawFont::fromFont(font);
            // Points to pixels: size 10 at 600 dots per inch is 83.3 pixels.
            raw.setPixelSize(size * dpi / 72.0);
            it = cache.insert(key, raw);
        }
        return *it;
    }

private:
    int dpi;
    QHash<QString, QRawFont> cache;
};

void paintText(QPainter &painter, Fonts &fonts, const PrintSurface::Text &text, double columnPx, double linePx)
{
    const QRawFont &font = fonts.of(text.size, text.bold);
    // Columns per character, the measure textWidth() uses: 1 at size 10, 1.2 at size 12.
    const double cell = text.size / 10.0;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.text.size());
    positions.reserve(text.text.size());
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        const QChar c = text.text.at(i);
        // A space needs no ink, and a low surrogate is drawn with the high one before it. Both
        // still count in i, so what follows keeps its cell.
        if (c == u' ' || c.isLowSurrogate())
            continue;
        const int units = (c.isHighSurrogate() && i + 1 < text.text.size()) ? 2 : 1;
        quint32 glyph = 0;
        int count = 1;
        // Glyph 0 is the font's own mark for a missing character.
        if (!font.glyphIndexesForChars(text.text.constData() + i, units, &glyph, &count) || count < 1)
            glyph = 0;
        glyphs << glyph;
        // From x itself, not its whole column: texts aligned at the right
        // (x = W - width - 1) then end in the same place whatever their length.
        positions << QPointF((text.x + i * cell) * columnPx, 0);
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // A text's y is the top of its line, but glyphs are placed by their baseline, hence the
    // ascent.
    painter.drawGlyphRun(QPointF(0, text.y * linePx + font.ascent()), run);
}

void paintRule(QPainter &painter, const PrintSurface::Rule &rule, double columnPx, double linePx)
{
    painter.setPen(QPen(Qt::black, rule.penWidth));
    const QPointF from(rule.x1 * columnPx, rule.y1 * linePx);
    const QPointF to(rule.x2 * columnPx, rule.y2 * linePx);
    // Normalized because the corners may come in any order.
    if (rule.box)
        painter.drawRect(QRectF(from, to).normalized());
    else
        painter.drawLine(from, to);
}

}

QPageLayout pdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(4.4, 4.4, 4.4, 4.4),
                       QPageLayout::Millimeter);
}

void avisaSemImpressora()
{
    MessageService::show(Aviso_Sem_Impressora, MessageService::vbInformation);
}

std::optional<Destination> chooseDestination(const QString &programFolder, bool announceNoPrinter)
{
    // Asked first, so that a user who chose files gets no notice about a missing printer.
    if (Printers::printsToFile(programFolder))
        return fileDestination();
    if (Printers::installed().isEmpty()) {
        if (announceNoPrinter)
            avisaSemImpressora();
        return fileDestination();
    }
    // This printer serves only to learn the name and the page size; send() makes its own from the
    // name. The size is taken in inches, so the two may differ in resolution.
    QPrinter printer;
    Printers::apply(printer, programFolder);
    Destination d{Destination::Kind::Printer, printer.printerName()};
    sizeTo(d, printer.pageLayout());
    return d;
}

void paint(const QList<PrintSurface::Page> &pages, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        printerError(QStringLiteral("A impressora não aceitou o documento."));
    const double columnPx = printer.resolution() / ColumnsPerInch;
    const double linePx = printer.resolution() / LinesPerInch;
    Fonts fonts(printer.resolution());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // begin() has already opened the first page, so three pages take two calls.
        if (p > 0 && !printer.newPage())
            printerError(QStringLiteral("A impressora não aceitou uma nova página."));
        for (const PrintSurface::Rule &rule : pages[p].rules)
            paintRule(painter, rule, columnPx, linePx);
        painter.setPen(Qt::black);
        for (const PrintSurface::Text &text : pages[p].texts)
            paintText(painter, fonts, text, columnPx, linePx);
    }
    if (!painter.end())
        printerError(QStringLiteral("A impressora não concluiu o documento."));
}

void send(const PrintSurface::Document &document, const Destination &destination)
{
    const QList<PrintSurface::Page> pages = document.pagesToSend();
    // A document with nothing on it leaves an existing file of the chosen name untouched.
    if (pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (destination.kind == Destination::Kind::Printer) {
        if (!destination.name.isEmpty())
            printer.setPrinterName(destination.name);
        paint(pages, printer);
        return;
    }
    const QFileInfo target(destination.name);
    // What a killed run left of its document goes before a new one is begun.
    const QString prefix = QStringLiteral(".kova-impressao-");
    ProgramFiles::PendingFile::removeStale(target.absolutePath(), prefix);
    // In the target's own folder, so that the final move stays within one file system. Until the
    // move succeeds, any exception removes the partial file as this object is destroyed.
    QTemporaryFile partial(target.absolutePath() + u'/' + prefix + QStringLiteral("XXXXXX.pdf"));
    // Cleared so that an earlier call's error is not reported as this one's.
    errno = 0;
    if (!partial.open())
        throw RuntimeError::Raised(RuntimeError::fromFile(partial, errno));
    // Only the reserved name is needed from here on: the printer opens and writes the file itself.
    partial.close();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial.fileName());
    printer.setPageLayout(pdfLayout());
    printer.setCreator(QStringLiteral("KOVA 2011"));
    printer.setDocName(target.completeBaseName());
    paint(pages, printer);
    // The document is the user's file: it takes an ordinary file's mode, not
    // the temporary file's 0600.
    if (!ProgramFiles::aplicaModoComum(partial.fileName())
        || !ProgramFiles::substituiAtomico(partial.fileName(), target.absoluteFilePath()))
        throw RuntimeError::Raised(RuntimeError::fromErrno(errno));
    // The file now lives under the chosen name, so there is no temporary left to delete.
    partial.setAutoRemove(false);
}

void instala()
{
    // Until this runs, the print surface has no output set and endDoc() keeps documents in memory
    // for takeSent().
    PrintSurface::setOutput({&chooseDestination, &send});
}

}
