#pragma once
#include "PrintSurface.h"

#include <QPageLayout>

#include <optional>

class QPrinter;

// The painting half of the print surface: where a finished document goes, and
// how its pages reach a printer or a PDF file.
//
// One rule for every printout of the program: the printer chosen in the
// printer set-up (Printers::apply), otherwise the machine's default; or a PDF
// file when the settings ask for one (Printers::printsToFile) or when no printer
// is installed, in which case the notice below comes first. The file is chosen
// per document (Printers::chooseFile); declining prints nothing.
namespace PrintOutput {

// The PDF file is the program's own way out when there is no printer: the
// notice says so, as information, the same for every printout.
inline const QString Aviso_Sem_Impressora =
    QStringLiteral("Não há impressora instalada. A impressão será gravada em um arquivo PDF.");
void avisaSemImpressora();

// The notice comes only with announceNoPrinter: a document that follows another
// of the same run has been announced already.
std::optional<PrintSurface::Destination> chooseDestination(const QString &programFolder, bool announceNoPrinter);

// Paints the pages on the printer, one glyph in each cell: glyph i of a text at
// column start() + i × size / 10, never placed by the font's own advances, so
// that a glyph the font lacks takes its cell and shifts nothing. "Courier New"
// is drawn by whatever the system resolves it to (Liberation Mono here).
// Throws RuntimeError::Raised (PrinterError) when the printer refuses.
void paint(const QList<PrintSurface::Page> &pages, QPrinter &printer);

// Sends a finished document. A PDF is painted into a temporary file of the
// chosen folder and moved over the chosen name only once complete. Throws
// RuntimeError::Raised: a folder that cannot be written with its file error,
// a painting failure as PrinterError.
void send(const PrintSurface::Document &document, const PrintSurface::Destination &destination);

// The page of a PDF: A4 inside margins of 4.4 mm, which gives 95 columns by 68
// line units, the printable area of the usual printer.
QPageLayout pdfLayout();

// Makes this the way documents of the print surface leave the program.
void instala();

}
