#pragma once
#include <QFileDevice>
#include <QSqlError>
#include <QString>

#include <exception>

// The program reports file, device and database failures by the error numbers
// of the run time it was first written for, so that one routine can choose the
// message and the buttons of each. This is the one place where a failure of
// this platform (errno, QFileDevice, SQLite) becomes such a number.
namespace RuntimeError {

// An argument a routine cannot work with (a code of no known shape in the
// delivered data), a value of the wrong kind where a number is expected, and
// an index beyond the places of a fixed array.
constexpr long InvalidProcedureCall = 5;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long BadFileNameOrNumber = 52;
constexpr long FileNotFound = 53;
constexpr long FileAlreadyOpen = 55;
constexpr long DeviceIOError = 57;
constexpr long FileAlreadyExists = 58;
constexpr long DiskFull = 61;
constexpr long InputPastEndOfFile = 62;
constexpr long BadFileName = 64;
constexpr long TooManyFiles = 67;
constexpr long DeviceUnavailable = 68;
constexpr long PermissionDenied = 70;
constexpr long DiskNotReady = 71;
constexpr long PathFileAccessError = 75;
constexpr long PathNotFound = 76;
constexpr long PrinterError = 482;
constexpr long FieldTooSmall = 3163;

// SQLite's generic error, for a database failure that carries no code of its own.
constexpr long SqliteGenericError = 1;

// Data that the program expects in its database and does not find there: a row
// (a key that must exist, a sheet missing from the dictionary), a table, or a
// column. The numbers are those of the engine the program was first written for.
constexpr long NoCurrentRecord = 3021;
constexpr long TableNotFound = 3078;
constexpr long ItemNotFound = 3265;

struct Error
{
    long number = 0;               // 0: no error
    QString description;

    bool isSet() const { return number != 0; }
    void clear() { *this = Error(); }
};

// Raised by a routine that hands a failure to its caller instead of reporting it.
struct Raised : std::exception
{
    explicit Raised(Error e) : error(std::move(e)) {}
    const char *what() const noexcept override { return "run-time error"; }
    Error error;
};

// An errno value of a failed system call.
Error fromErrno(int codigo);

// A failed QFile/QSaveFile operation. The system's code, when the caller kept
// it (errno right after the call), is more precise than Qt's coarse kind.
Error fromFileError(QFileDevice::FileError tipo, const QString &descricao, int codigoSistema = 0);
Error fromFile(const QFileDevice &arquivo, int codigoSistema = 0);

// A database failure. A failure of the file under the database becomes the
// file error it amounts to: a full disk 61, a read-only file or medium 70, an
// I/O error or a damaged file 57, a busy, locked or unopenable file 75; the
// error routine then shows its Portuguese text with the buttons it offers.
// Any other failure keeps SQLite's own (extended) code. SQLite's text is kept
// as the description, a detail for the reports.
Error fromSql(const QSqlError &erro);

}
