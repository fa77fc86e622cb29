#include "RuntimeError.h"

#include <cerrno>
#include <cstring>

namespace RuntimeError {

namespace {

long numeroDoErrno(int codigo)
{
    switch (codigo) {
    case EBADF: return BadFileNameOrNumber;
    case ENOENT: return FileNotFound;
    case EIO: return DeviceIOError;
    case EEXIST: return FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DiskFull;
    case ENAMETOOLONG:
    case EILSEQ: return BadFileName;
    case EMFILE:
    case ENFILE: return TooManyFiles;
    case ENXIO:
    case ENODEV: return DeviceUnavailable;
    case EACCES:
    case EPERM:
    case EROFS: return PermissionDenied;      // a write-protected medium included
#ifdef ENOMEDIUM
    case ENOMEDIUM: return DiskNotReady;
#endif
    case ENOTDIR:
    case ELOOP: return PathNotFound;
    default: return PathFileAccessError;
    }
}

long numeroDoTipo(QFileDevice::FileError tipo)
{
    switch (tipo) {
    case QFileDevice::NoError: return 0;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError: return DeviceIOError;
    case QFileDevice::ResourceError: return DiskFull;   // Qt's kind for a full disk on write
    case QFileDevice::PermissionsError: return PermissionDenied;
    case QFileDevice::TimeOutError: return DeviceUnavailable;
    default: return PathFileAccessError;
    }
}

}

Error fromErrno(int codigo)
{
    return Error{numeroDoErrno(codigo), QString::fromLocal8Bit(std::strerror(codigo))};
}

Error fromFileError(QFileDevice::FileError tipo, const QString &descricao, int codigoSistema)
{
    if (codigoSistema != 0) {
        Error e = fromErrno(codigoSistema);
        if (!descricao.isEmpty())
            e.description = descricao;
        return e;
    }
    return Error{numeroDoTipo(tipo), descricao};
}

Error fromFile(const QFileDevice &arquivo, int codigoSistema)
{
    return fromFileError(arquivo.error(), arquivo.errorString(), codigoSistema);
}

Error fromSql(const QSqlError &erro)
{
    bool ok = false;
    long numero = erro.nativeErrorCode().toLong(&ok);
    if (!ok || numero == 0)
        numero = SqliteGenericError;
    const QString descricao = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return Error{numero, descricao};
}

}
