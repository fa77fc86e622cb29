#include "DiskSpace.h"

#include "MountTable.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/statvfs.h>

namespace DiskSpace {

namespace {

Source &fonteAtual()
{
    static Source fonte;
    return fonte;
}

// QStorageInfo finds the unit through the mount table, which a chroot or a container does not show
// whole (the root itself may be missing from it); the folder's own file system still answers.
Space doArquivo(const QString &pasta)
{
    struct statvfs s;
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0)
        return Space{};
    return Space{double(s.f_bavail) * double(s.f_frsize), double(s.f_blocks) * double(s.f_frsize), true};
}

Space doSistema(const QString &caminho)
{
    const QString pasta = MountTable::existingFolder(caminho);
    const QStorageInfo unidade(pasta);
    if (!unidade.isValid() || !unidade.isReady())
        return doArquivo(pasta);
    return Space{double(unidade.bytesAvailable()), double(unidade.bytesTotal()), true};
}

}

Source setSource(Source source)
{
    Source anterior = std::move(fonteAtual());
    fonteAtual() = std::move(source);
    return anterior;
}

Space of(const QString &path)
{
    if (fonteAtual())
        return fonteAtual()(path);
    return doSistema(path);
}

}
