#include "Printers.h"

#include "ProgramSettings.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Printers {

namespace {

const QString Key = QStringLiteral("Impressao/Impressora");

Lister &installedLister()
{
    static Lister lister;
    return lister;
}

}

Lister setLister(Lister lister)
{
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
    if (!name.isEmpty() && installed().contains(name))
        printer.setPrinterName(name);
}

}
