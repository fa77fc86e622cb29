#pragma once
#include <QString>
#include <QVariant>

// The program's own settings, kept in the settings file of its folder
// ("KOVA2011.ini", its name matched without regard to case). Keys are
// "Group/Name". The file is written only when a setting changes.
namespace ProgramSettings {

QString file(const QString &programFolder);

QVariant value(const QString &programFolder, const QString &key, const QVariant &defaultValue = QVariant());
// False when the file cannot be written.
bool setValue(const QString &programFolder, const QString &key, const QVariant &value);

}
