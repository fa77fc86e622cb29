#include "DiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace DiskSpace {

namespace {

Source &fonteAtual()
{
    static Source fonte;
    return fonte;
}

QString pastaExistente(const QString &caminho)
{
    QString atual = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    while (!QFileInfo::exists(atual)) {
        const QString acima = QFileInfo(atual).path();
        if (acima == atual)
            break;
        atual = acima;
    }
    return atual;
}

Space doSistema(const QString &caminho)
{
    const QStorageInfo unidade(pastaExistente(caminho));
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
