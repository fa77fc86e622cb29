#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ProgramFiles {

QString localiza(const QString &pasta, const QString &nome)
{
    const QString exato = pasta + u'/' + nome;
    if (QFileInfo::exists(exato))
        return exato;
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta + u'/' + n;
    return exato;
}

bool existe(const QString &pasta, const QString &nome)
{
    return QFileInfo::exists(localiza(pasta, nome));
}

namespace {
bool sincroniza(const QString &caminho, int flags)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}

bool sincronizaArquivo(const QString &caminho)
{
    return sincroniza(caminho, O_RDONLY);
}

bool sincronizaPasta(const QString &pasta)
{
    return sincroniza(pasta, O_RDONLY | O_DIRECTORY);
}

bool substituiAtomico(const QString &origem, const QString &destino, QString *erro)
{
    if (!sincronizaArquivo(origem)) {
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0) {
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    sincronizaPasta(QFileInfo(destino).absolutePath());
    return true;
}

bool copiaAtomica(const QString &origem, const QString &destino, QString *erro)
{
    const QString temporario = destino + QStringLiteral(".tmp");
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario)) {
        if (erro)
            *erro = QStringLiteral("não foi possível copiar ") + origem + QStringLiteral(" para ") + temporario;
        return false;
    }
    if (!substituiAtomico(temporario, destino, erro)) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

}
