#include "DiskSpace.h"

#include "MountTable.h"

#include <QStorageInfo>

namespace DiskSpace {

namespace {

Source &fonteAtual()
{
    static Source fonte;
    return fonte;
}

Space doSistema(const QString &caminho)
{
    const QStorageInfo unidade(MountTable::existingFolder(caminho));
    if (!unidade.isValid() || !unidade.isReady())
        return Space{};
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
