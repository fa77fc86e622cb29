/*
 * Decides where a printout goes, from the printer name and output kind kept in the program
 * folder's settings. The printer list and the PDF file dialog each sit behind a replaceable
 * function kept in a function-local static, shared by the whole process. While that function is
 * empty, the Qt printer list or the dialog below is used instead.
 */
#include "Printers.h"

#include "ModalDialog.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Printers {

namespace {

const QString Key = QStringLiteral("Impressao/Impressora");
const QString OutputKey = QStringLiteral("Impressao/Saida");

Lister &installedLister()
{
    static Lister lister;
    return lister;
}

FileChooser &installedChooser()
{
    static FileChooser chooser;
    return chooser;
}

QString fileDialog()
{
    // Over the print's window, up modally while the print runs, whether or
    // not the window system made it active yet.
    QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QFileDialog dialog(over, QStringLiteral("Imprimir em Arquivo PDF"));
    dialog.setObjectName(QStringLiteral("dlgArquivoPDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancelling and an empty selection both give an empty string, which callers read as declined.
    if (ModalDialog::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}

Lister setLister(Lister lister)
{
    // Moved out before the slot is overwritten, so that a caller can hand the result back later to
    // restore it.
    Lister previous = std::move(installedLister());
    installedLister() = std::move(lister);
    return previous;
}

QStringList installed()
{
    if (const Lister &lister = installedLister())
        return lister();
    return QPrinterInfo::availablePrinterNames();
}

QString chosen(const QString &programFolder)
{
    return ProgramSettings::value(programFolder, Key).toString();
}

bool setChosen(const QString &programFolder, const QString &printerName)
{
    return ProgramSettings::setValue(programFolder, Key, printerName);
}

void apply(QPrinter &printer, const QString &programFolder)
{
    const QString name = chosen(programFolder);
    // The match is exact, case included.
    if (!name.isEmpty() && installed().contains(name))
        printer.setPrinterName(name);
}

bool printsToFile(const QString &programFolder)
{
    // Case and surrounding spaces are ignored, so " pdf " counts as PDF; a missing setting reads
    // as an empty string and gives false.
    return ProgramSettings::value(programFolder, OutputKey).toString().trimmed().compare(u"PDF", Qt::CaseInsensitive) == 0;
}

FileChooser setFileChooser(FileChooser chooser)
{
    FileChooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

QString chooseFile()
{
    if (const FileChooser &chooser = installedChooser())
        return chooser();
    return fileDialog();
}

}
