#pragma once
#include <QList>
#include <QString>

#include <optional>

// The program's help file: one HTML document that holds one page per numeric
// topic id, each page a <section id="tNNNN"> of its own. The build writes it
// from a list of topics; the help window shows one page at a time.
namespace HelpFile {

struct Topico
{
    int id = 0;
    QString titulo;
    QString texto;   // HTML paragraphs; empty: the page shows its title alone
};

// Reads the list of topics: a header line, then one topic a line, its id, its
// title and, optionally, its text, separated by tabs. Blank lines are skipped.
// Returns false, with the line at fault in erro, for an id that is not a whole
// number from 0 to 32767, a blank title or an id given twice.
bool leTopicos(const QString &tsv, QList<Topico> *topicos, QString *erro);

// The anchor of a topic's page ("t9100"); a link to it is "#" and the anchor.
QString ancora(int id);

// The help file's text. Topic 0, the contents, also lists every other topic
// as a link to its page, in the order given.
QString monta(const QList<Topico> &topicos);

// The HTML of one topic's page taken from a help file's text, or nothing when
// the file has no page for the id.
std::optional<QString> pagina(const QString &arquivo, int id);

// The page that lists every topic by folder.
inline constexpr int Indice = 9100;

// What the help window shows for a topic: its page; for an id that has none,
// the index (or, lacking it, the contents) under a one-line notice, so that
// the user always has somewhere to go. Nothing when the file holds neither.
std::optional<QString> paginaOuIndice(const QString &arquivo, int id);

}
