/*
 * Reads and writes single values of the INI file in the program folder, building a QSettings
 * object for each access.
 */
#include "ProgramSettings.h"

#include "ProgramFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace ProgramSettings {

QString file(const QString &programFolder)
{
    return ProgramFiles::localiza(programFolder, QStringLiteral("KOVA2011.ini"));
}

QVariant value(const QString &programFolder, const QString &key, const QVariant &defaultValue)
{
    const QString path = file(programFolder);
    // An empty folder would turn the path into "/KOVA2011.ini", at the root.
    if (programFolder.isEmpty() || !QFileInfo::exists(path))
        return defaultValue;
    return QSettings(path, QSettings::IniFormat).value(key, defaultValue);
}

bool setValue(const QString &programFolder, const QString &key, const QVariant &value)
{
    if (programFolder.isEmpty())
        return false;
    QSettings settings(file(programFolder), QSettings::IniFormat);
    settings.setValue(key, value);
    // Writes now, so that status() below covers the write itself.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}
