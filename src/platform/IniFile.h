#pragma once
#include <QMap>
#include <QString>

#include <optional>

// Reading the settings files that other programs keep in the Windows manner:
// "[Section]" lines, "Key=Value" lines, ";" comments. Section and key names
// are matched without regard to case, and the first of two equal keys holds.
// The file may be UTF-8 (with or without a byte-order mark) or Windows-1252,
// with CR LF or LF line ends. Nothing is ever written.
namespace IniFile {

// A section's keys, each in lower case, and their values.
using Chaves = QMap<QString, QString>;
// The sections, each name in lower case.
using Secoes = QMap<QString, Chaves>;

// The whole file; nothing when it cannot be opened or read.
std::optional<Secoes> le(const QString &caminho);

// The text of the file's bytes: UTF-8 when they are valid UTF-8, otherwise
// Windows-1252; a leading byte-order mark is dropped.
QString texto(const QByteArray &bytes);
Secoes interpreta(const QString &texto);

// One value, trimmed, a pair of quotes around it removed; nothing when the
// file, the section or the key is missing.
std::optional<QString> valor(const QString &caminho, const QString &secao, const QString &chave);

}
