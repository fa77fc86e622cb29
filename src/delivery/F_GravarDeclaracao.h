#pragma once
#include "platform/ProgramFiles.h"

#include <QFileInfo>
#include <QString>

// The declaration file for delivery.
namespace F_GravarDeclaracao {

// Whether a file or folder stands at the path; its name is matched without
// regard to case inside its folder. Never fails: anything unreadable is absent.
// Inline, so that the main window can ask it without linking the writer.
inline bool ExisteArquivo(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    return QFileInfo::exists(ProgramFiles::localiza(arquivo.path(), arquivo.fileName()));
}

}
