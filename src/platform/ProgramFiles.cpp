/*
 * Finds files whatever the case of their names, and replaces files so that the target holds either
 * its old content or the whole new one. Both the path functions and PendingFile sync the content,
 * rename, then sync the folder, in that order. A PendingFile is opened, written through its
 * descriptor, then finished with commit, or with coloca and, where the target already exists,
 * substitui. Its state is the pair fd and caminho, the held descriptor and the current hidden
 * name, and cleanup depends on both.
 */
#include "ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFiles {

QString localiza(const QString &pasta, const QString &nome)
{
    // An exact match wins over one that differs only in case, and spares the folder listing.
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

bool gravavel(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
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
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return sincroniza(pasta, O_RDONLY | O_DIRECTORY);
}

bool substituiAtomico(const QString &origem, const QString &destino, QString *erro)
{
    // The content must be on disk before the rename; otherwise a power cut could leave the
    // target's name on a file whose data was never written.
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
    // The target is already replaced here, so the outcome of the folder sync does not change the
    // result.
    sincronizaPasta(QFileInfo(destino).absolutePath());
    return true;
}

bool copiaAtomica(const QString &origem, const QString &destino, QString *erro)
{
    // Beside destino, so that the rename stays within one folder; rename cannot cross file
    // systems.
    const QString temporario = destino + QStringLiteral(".tmp");
    // QFile::copy refuses to overwrite, so a temporary file left by an earlier run would block the
    // copy.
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

mode_t modoComum()
{
    // The kernel tells the umask without changing it; where it does not, it
    // is read by setting it and putting it back at once.
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        // A blank line still holds its line break, so an empty array means there is nothing more
        // to read.
        for (QByteArray linha = estado.readLine(); !linha.isEmpty(); linha = estado.readLine()) {
            if (!linha.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The mask is written in octal: "0022" is read as 022, and 0666 & ~022 gives 0644.
            const uint mascara = linha.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(0666 & ~mascara);
        }
    }
    const mode_t mascara = ::umask(022);
    ::umask(mascara);
    return 0666 & ~mascara;
}

bool aplicaModoComum(const QString &caminho)
{
    return ::chmod(QFile::encodeName(caminho).constData(), modoComum()) == 0;
}

PendingFile::PendingFile(const QString &pasta, const QString &prefixo) : pasta(pasta), prefixo(prefixo) {}

PendingFile::~PendingFile()
{
    descarta();
}

// While the descriptor is held, the hidden name is removed only when it still
// leads to this file: another one put there meanwhile is not touched.
void PendingFile::descarta()
{
    if (!caminho.isEmpty()) {
        const QByteArray nome = QFile::encodeName(caminho);
        struct stat proprio, nomeado;
        // Without a descriptor, as after a failed rename in commit, there is nothing to compare
        // and the name is removed directly. Otherwise device and inode must both agree; lstat
        // looks at the name itself, so a symbolic link put there does not pass for this file.
        if (fd < 0
            || (::fstat(fd, &proprio) == 0 && ::lstat(nome.constData(), &nomeado) == 0
                && proprio.st_dev == nomeado.st_dev && proprio.st_ino == nomeado.st_ino))
            ::unlink(nome.constData());
    }
    caminho.clear();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int PendingFile::open()
{
    // Opening again drops a file the object still holds.
    descarta();
    fd = ::open(QFile::encodeName(pasta).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0)
        return 0;
    // These codes mean that unnamed files are not supported here, EISDIR coming from kernels that
    // do not know O_TMPFILE, and lead to the named file below. Other failures are returned.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    QByteArray modelo = QFile::encodeName(pasta + u'/' + prefixo + QStringLiteral("XXXXXX"));
    fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // mkostemp has replaced the six X in place, so modelo now holds the real name.
    caminho = QFile::decodeName(modelo);
    if (::fchmod(fd, modoComum()) != 0) {
        // Saved first, since the calls in descarta can overwrite errno.
        const int codigo = errno;
        descarta();
        return codigo;
    }
    return 0;
}

// Links the unnamed file under a hidden name of the prefix, so that it can be
// renamed over its target.
int PendingFile::nomeia()
{
    // The /proc entry is a symbolic link to the open file; AT_SYMLINK_FOLLOW makes linkat link the
    // file and not that entry.
    const QByteArray origem = "/proc/self/fd/" + QByteArray::number(fd);
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        // For process 4711 the name ends in "4711-0", then "4711-1" if that is taken. linkat never
        // replaces a file, so EEXIST just moves on to the next number, up to 100 attempts.
        const QString nome = pasta + u'/' + prefixo + QString::number(::getpid()) + u'-' + QString::number(tentativa);
        if (::linkat(AT_FDCWD, origem.constData(), AT_FDCWD, QFile::encodeName(nome).constData(), AT_SYMLINK_FOLLOW)
            == 0) {
            caminho = nome;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int PendingFile::commit(const QString &destino, QString *erro)
{
    // The code is passed in as a value because descarta can change errno before the caller sees
    // it.
    const auto falha = [&](int codigo) {
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(codigo));
        descarta();
        return codigo;
    };
    if (const int codigo = prepara(); codigo != 0)
        return falha(codigo);
    ::close(fd);
    // Marks the descriptor as closed before the rename, so that descarta does not close the same
    // number twice after a failure.
    fd = -1;
    if (std::rename(QFile::encodeName(caminho).constData(), QFile::encodeName(destino).constData()) != 0)
        return falha(errno);
    // The hidden name is gone; clearing it keeps descarta from looking for it.
    caminho.clear();
    sincronizaPasta(QFileInfo(destino).absolutePath());
    return 0;
}

// Syncs the file and gives it its hidden name, where it has none yet.
int PendingFile::prepara()
{
    // Reached when open has not succeeded, or after commit has closed the descriptor.
    if (fd < 0)
        return EBADF;
    if (::fsync(fd) != 0)
        return errno;
    // A file named by open, or by an earlier coloca, keeps the name it has.
    if (caminho.isEmpty())
        if (const int codigo = nomeia(); codigo != 0)
            return codigo;
    if (aoNomear)
        aoNomear(caminho);
    return 0;
}

int PendingFile::coloca(const QString &destino, QString *erro)
{
    // Unlike the one in commit, this leaves fd and caminho alone, so that substitui can follow.
    const auto falha = [&](int codigo) {
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(codigo));
        return codigo;
    };
    if (const int codigo = prepara(); codigo != 0)
        return falha(codigo);
    const QByteArray origem = QFile::encodeName(caminho), alvo = QFile::encodeName(destino);
    // RENAME_NOREPLACE joins the check and the rename in one step: a file that appears at destino
    // just before is not overwritten.
    if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, alvo.constData(), RENAME_NOREPLACE) != 0) {
        const int codigo = errno;
        if (codigo != EINVAL && codigo != ENOSYS && codigo != EOPNOTSUPP)
            return falha(codigo);
        // A file system that cannot rename without replacing: a second link,
        // which never replaces either, then the hidden name dropped.
        if (::link(origem.constData(), alvo.constData()) != 0)
            return falha(errno);
        ::unlink(origem.constData());
    }
    caminho.clear();
    sincronizaPasta(QFileInfo(destino).absolutePath());
    return 0;
}

int PendingFile::substitui(const QString &destino, QString *erro)
{
    // There must be a hidden name to rename: an unnamed file, or one coloca has already put in
    // place, gives EBADF.
    if (fd < 0 || caminho.isEmpty()) {
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(EBADF));
        return EBADF;
    }
    // After a failure the file keeps its hidden name, so the call can be repeated; otherwise the
    // destructor removes it.
    if (std::rename(QFile::encodeName(caminho).constData(), QFile::encodeName(destino).constData()) != 0) {
        const int codigo = errno;
        if (erro)
            *erro = QString::fromLocal8Bit(std::strerror(codigo));
        return codigo;
    }
    caminho.clear();
    sincronizaPasta(QFileInfo(destino).absolutePath());
    return 0;
}

void PendingFile::removeStale(const QString &pasta, const QString &prefixo)
{
    // The names made by open and by nomeia both start with the prefix, so one pattern finds them.
    // The prefix is read as a wildcard pattern and must hold no wildcard characters of its own.
    const QStringList restos = QDir(pasta).entryList({prefixo + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : restos)
        QFile::remove(pasta + u'/' + nome);
}

}
