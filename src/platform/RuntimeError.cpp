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

// SQLite's failures of the file under the database (by the primary code, the
// low byte of an extended one) are the file errors they amount to, so that the
// user gets their message and the Retry they offer.
long numeroDoSqlite(long codigo)
{
    switch (codigo & 0xFF) {
    case 13: return DiskFull;                  // SQLITE_FULL
    case 3:                                    // SQLITE_PERM
    case 8: return PermissionDenied;           // SQLITE_READONLY
    case 10:                                   // SQLITE_IOERR
    case 11:                                   // SQLITE_CORRUPT
    case 26: return DeviceIOError;             // SQLITE_NOTADB
    case 5:                                    // SQLITE_BUSY
    case 6:                                    // SQLITE_LOCKED
    case 14: return PathFileAccessError;       // SQLITE_CANTOPEN
    default: return 0;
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
    if (const long doArquivo = numeroDoSqlite(numero))
        return Error{doArquivo, descricao};
    return Error{numero, descricao};
}

}
