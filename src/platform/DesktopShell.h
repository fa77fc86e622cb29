#pragma once
#include <QString>
#include <functional>

// Hands a document or a web address to the desktop, which opens it with the
// program the user chose for it. Tests install an opener of their own.
namespace DesktopShell {

using Abridor = std::function<bool(const QString &endereco)>;

// Installs the opener and returns the one it replaces; an empty opener puts
// back the desktop's.
Abridor setAbridor(Abridor abridor);

// A relative path is taken in the working folder. True when the desktop took it.
bool abre(const QString &endereco, const QString &pastaTrabalho = QString());

}
