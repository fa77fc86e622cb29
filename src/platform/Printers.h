#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// The printers of the machine, and the one the user chose in the program's
// printer set-up, which every printout of the program uses.
namespace Printers {

using Lister = std::function<QStringList()>;

// Installs the list of installed printers (tests) and returns the one it
// replaces; an empty lister puts back the machine's (QPrinterInfo).
Lister setLister(Lister lister);

// The names of the printers installed; empty when there is none.
QStringList installed();

// The printer chosen in the set-up, kept in the program folder's settings
// ("Impressao/Impressora"); empty when none was chosen.
QString chosen(const QString &programFolder);
bool setChosen(const QString &programFolder, const QString &printerName);

// Points a printer at the chosen one while it is installed; otherwise the
// printer keeps the machine's default.
void apply(QPrinter &printer, const QString &programFolder);

// Whether printouts go to a PDF file rather than to the printer: the setting
// "Impressao/Saida" is "PDF" (by default they go to the printer).
bool printsToFile(const QString &programFolder);

using FileChooser = std::function<QString()>;

// Installs the choice of a PDF file (tests) and returns the one it replaces;
// an empty chooser puts back the program's file dialog.
FileChooser setFileChooser(FileChooser chooser);

// Asks for the PDF file a document is written to; empty when declined.
QString chooseFile();

}
