#include "PrintSurface.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace PrintSurface {

namespace {

// Courier New's line, ascent and descent together, is 1.133 of its size.
constexpr double LineFactor = 1.133;
// Heights closer than this are one line.
constexpr double SameHeight = 1e-6;

QStringList piecesOf(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

void putAt(QString &line, int column, QStringView characters)
{
    column = std::max(column, 0);
    if (line.size() < column + characters.size())
        line.resize(column + characters.size(), QLatin1Char(' '));
    line.replace(column, characters.size(), characters.toString());
}

}

int Text::start() const
{
    return qRound(x);
}

double Text::width() const
{
    return textWidth(text, size);
}

double textWidth(const QString &text, double size)
{
    return text.size() * size / 10.0;
}

double lineHeight(double size)
{
    return size * LineFactor / 12.0;
}

QStringList Page::lines() const
{
    // Keyed by height; heights a hair apart are one line.
    std::map<double, QString> byHeight;
    auto lineAt = [&byHeight](double y) -> QString & {
        auto it = byHeight.lower_bound(y - SameHeight);
        if (it != byHeight.end() && std::abs(it->first - y) <= SameHeight)
            return it->second;
        return byHeight[y];
    };
    for (const Text &t : texts)
        putAt(lineAt(t.y), t.start(), t.text);
    for (const Rule &r : rules) {
        if (r.box || std::abs(r.y1 - r.y2) > SameHeight)
            continue;
        const int from = qRound(std::min(r.x1, r.x2));
        const int to = qRound(std::max(r.x1, r.x2));
        putAt(lineAt(r.y1), from, QString(std::max(to - from, 1), QLatin1Char('-')));
    }
    QStringList result;
    for (auto &[y, line] : byHeight) {
        Q_UNUSED(y)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        result << line;
    }
    return result;
}

Document::Document(double width, double height) : W(width), H(height), laidOut{Page()}
{
}

void Document::print(const QString &text)
{
    for (const QString &piece : piecesOf(text)) {
        place(piece);
        posX = 0;
        posY += lineHeight();
    }
}

void Document::printOnLine(const QString &text)
{
    const QStringList pieces = piecesOf(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        place(pieces[i]);
        if (i + 1 < pieces.size()) {
            posX = 0;
            posY += lineHeight();
        } else {
            posX += textWidth(pieces[i]);
        }
    }
}

void Document::place(const QString &piece)
{
    fitLine(posY + lineHeight());
    if (!piece.isEmpty())
        laidOut.last().texts.append(Text{posX, posY, size, isBold, piece});
}

// A line that would end below the page goes to the top of a new one. A page
// too short for a single line keeps it, rather than opening pages for ever.
void Document::fitLine(double bottom)
{
    if (bottom > H && posY > 0)
        breakPage();
}

// A rule that reaches below the page goes to the top of a new one (under its
// header), its shape kept.
void Document::fitRule(double &y1, double &y2)
{
    if (std::max(y1, y2) <= H)
        return;
    const double top = std::min(y1, y2);
    breakPage();
    y1 += posY - top;
    y2 += posY - top;
}

// The printout's own page break, when it has one, prints its header; what
// was about to be placed keeps its font, pen and column. A header that would
// itself run off the page gets plain pages, never a header inside a header.
void Document::breakPage()
{
    if (!onPageBreak || breaking) {
        newPage();
        return;
    }
    const double x = posX, points = size;
    const bool wasBold = isBold;
    const int width = pen;
    const qsizetype before = laidOut.size();
    breaking = true;
    // A copy runs: the header may set the page break again while it prints.
    const std::function<void()> pageBreak = onPageBreak;
    try {
        pageBreak();
    } catch (...) {
        breaking = false;
        throw;
    }
    breaking = false;
    if (laidOut.size() == before)
        newPage();
    posX = x;
    size = points;
    isBold = wasBold;
    pen = width;
}

void Document::drawLine(double x1, double y1, double x2, double y2)
{
    fitRule(y1, y2);
    laidOut.last().rules.append(Rule{x1, y1, x2, y2, pen, false});
    posX = x2;
    posY = y2;
}

void Document::drawBox(double x1, double y1, double x2, double y2)
{
    fitRule(y1, y2);
    laidOut.last().rules.append(Rule{x1, y1, x2, y2, pen, true});
    posX = std::max(x1, x2);
    posY = std::max(y1, y2);
}

void Document::newPage()
{
    laidOut.append(Page());
    posY = 0;
}

QList<Page> Document::pagesToSend() const
{
    QList<Page> pages = laidOut;
    while (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

namespace {

struct State
{
    Output output;
    Document document;
    std::optional<Destination> destination;
    QList<Document> sent;
};

State &state()
{
    static State s;
    return s;
}

}

Output setOutput(Output output)
{
    return std::exchange(state().output, std::move(output));
}

Document &printer()
{
    return state().document;
}

bool open(const QString &programFolder, bool announceNoPrinter)
{
    killDoc();
    State &s = state();
    const std::optional<Destination> destination = s.output.chooseDestination
        ? s.output.chooseDestination(programFolder, announceNoPrinter)
        : std::optional<Destination>(Destination());
    if (!destination)
        return false;
    s.document = Document(destination->width, destination->height);
    s.destination = destination;
    return true;
}

void endDoc()
{
    State &s = state();
    // The document is closed before it is sent, so that a failure leaves no
    // document open for the next printout to continue.
    Document document = std::exchange(s.document, Document());
    const std::optional<Destination> destination = std::exchange(s.destination, std::nullopt);
    if (!destination || document.pagesToSend().isEmpty())
        return;
    if (destination->kind == Destination::Kind::Memory || !s.output.send)
        s.sent.append(std::move(document));
    else
        s.output.send(document, *destination);
}

void killDoc()
{
    state().document = Document();
    state().destination.reset();
}

bool isOpen()
{
    return state().destination.has_value();
}

QList<Document> takeSent()
{
    return std::exchange(state().sent, {});
}

}
