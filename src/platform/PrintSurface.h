#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The printer as every printout of the program uses it, recorded instead of
// drawn: a document is laid out as a pure function into pages, and only a
// finished document is painted and sent (PrintOutput, in kova_platform_ui), so
// that reports are laid out and tested without widgets and an abandoned
// document never reaches paper or disk.
//
// Units are those of a character printer: x in columns of 1/12 inch, y in line
// units of 1/6 inch, from the top-left corner of the printable area, W columns
// wide and H line units high. The font is always "Courier New". A glyph of s
// points is a cell s/10 column wide, and a line of it is s × 1.133 / 12 line
// units high (9 points: 0.85): the font's own metrics, never measured.
//
// The page never refuses a position: a text whose line would end below H, or a
// rule below H, first opens a new page at y = 0 with x kept, as a printer
// carries on by itself past its last line. A printout whose every page carries
// a header sets a page break of its own, which opens the page and prints it.
namespace PrintSurface {

// A text as laid out: x is where it was put and where glyph 0 is painted,
// glyph i at x + i × size / 10; start() is the whole column nearest x, where
// the page read as text (lines()) puts its first character.
struct Text
{
    double x = 0;
    double y = 0;
    double size = 10;
    bool bold = false;
    QString text;

    int start() const;
    double width() const;
    double end() const { return x + width(); }
};

// A straight line from (x1, y1) to (x2, y2), or the box with those corners.
struct Rule
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 1;                       // device pixels
    bool box = false;
};

struct Page
{
    QList<Text> texts;
    QList<Rule> rules;

    bool isEmpty() const { return texts.isEmpty() && rules.isEmpty(); }
    // The page as text, top to bottom: one entry per height that holds a text
    // or a horizontal rule, each text's characters one a column from start(),
    // a rule as "-" from its first to its last whole column. For reading a
    // page in tests; the positions themselves are in texts and rules.
    QStringList lines() const;
};

double textWidth(const QString &text, double size);
double lineHeight(double size);

class Document
{
public:
    explicit Document(double width = 95, double height = 68);

    double width() const { return W; }     // W, in columns
    double height() const { return H; }    // H, in line units

    double x() const { return posX; }
    double y() const { return posY; }
    void setX(double x) { posX = x; }
    void setY(double y) { posY = y; }

    double fontSize() const { return size; }
    void setFontSize(double points) { size = points; }
    bool bold() const { return isBold; }
    void setBold(bool bold) { isBold = bold; }
    int penWidth() const { return pen; }
    void setPenWidth(int pixels) { pen = pixels; }

    // In the current font.
    double textWidth(const QString &text) const { return PrintSurface::textWidth(text, size); }
    double lineHeight() const { return PrintSurface::lineHeight(size); }

    // Prints at the position and ends the line (x = 0, y one line lower); an
    // empty text only ends the line. A line break in the text (CR LF, LF or CR)
    // continues on the next line from the left edge.
    void print(const QString &text);
    // Prints at the position and stays on the line: x moves past the text.
    void printOnLine(const QString &text);
    // A line between two points; the position is then its end.
    void drawLine(double x1, double y1, double x2, double y2);
    // A box with those corners; the position is then its lower right corner.
    void drawBox(double x1, double y1, double x2, double y2);
    // Ends the page: y = 0, x kept.
    void newPage();
    // What opens a page where a text or a rule would run past the bottom: by
    // default newPage(); a printout with a page header sets a function that
    // opens the page and prints its header (a function that opens none gets
    // a plain new page). The text or rule then follows under the header, in
    // the font, pen and column it had. An empty function puts back the default.
    void setPageBreak(std::function<void()> pageBreak) { onPageBreak = std::move(pageBreak); }

    // The pages laid out; the last one is the page in progress.
    const QList<Page> &pages() const { return laidOut; }
    // The pages that a printer puts out: without the blank pages at the end,
    // so that a new page followed by the end of the document adds none, and
    // none at all for a document that holds nothing.
    QList<Page> pagesToSend() const;

private:
    void place(const QString &piece);
    void fitLine(double bottom);
    void fitRule(double &y1, double &y2);
    void breakPage();

    double W, H;
    double posX = 0, posY = 0;
    double size = 10;
    bool isBold = false;
    int pen = 1;
    QList<Page> laidOut;
    std::function<void()> onPageBreak;
    bool breaking = false;
};

// Where a document goes.
struct Destination
{
    enum class Kind { Memory, Printer, File };
    Kind kind = Kind::Memory;
    QString name;                           // the printer, or the PDF file's path
    double width = 95;                      // W and H of its printable area
    double height = 68;
};

// How documents leave the program. chooseDestination decides where the next
// document goes: none when nothing is to be printed (no printer, and no file
// chosen); when there is no printer it first tells the user so, unless the
// caller announced it already (a document that follows another). send
// paints a finished document there and throws RuntimeError::Raised when it
// cannot. The program installs the printer's (PrintOutput::instala); without
// it every document goes to memory, where takeSent() finds it.
struct Output
{
    std::function<std::optional<Destination>(const QString &programFolder, bool announceNoPrinter)> chooseDestination;
    std::function<void(const Document &document, const Destination &destination)> send;
};

// Installs the output and returns the one it replaces; an empty one puts back memory.
Output setOutput(Output output);

// The printer: the document being laid out. Before open(), and after a
// document was ended or abandoned, it is a document that goes nowhere.
Document &printer();

// Starts a document, dropping any one left unended: chooses where it goes and
// sizes its pages to that printable area. False when nothing is to be printed.
// Without a printer the user is told first, unless announceNoPrinter is false.
bool open(const QString &programFolder, bool announceNoPrinter = true);
// Ends the document and sends its pages (none for a blank document); a
// document that was never opened, or was abandoned, is dropped unsent.
// Throws RuntimeError::Raised when it cannot be sent.
void endDoc();
// Abandons the document: nothing of it is ever painted or sent.
void killDoc();
// Whether a document is open, to be sent at endDoc().
bool isOpen();

// The documents sent to memory, oldest first; taking them empties the list.
QList<Document> takeSent();

}
