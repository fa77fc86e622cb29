#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What kind of unit holds a path, read from the kernel's mount table. The kinds
// carry the numbers the program has always used for them.
namespace MountTable {

enum class Kind {
    Undetermined = 0,
    NoRoot = 1,          // no path given
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    Optical = 5,
    RamDisk = 6,
};

struct Mount
{
    QString device;
    QString point;
    QString type;        // file system type
    QString options;     // the mount options, comma-separated ("rw,relatime")
};

// The path while it is a folder on the disk, else the nearest folder above
// it that is, as written: its links kept, so that it names the entry the
// path goes through (a folder tree shows the link, not where it leads).
QString nearestFolder(const QString &caminho);
// The nearest folder of a path that exists, with its links resolved: a
// destination not yet created lies on the unit of its parent.
QString existingFolder(const QString &caminho);

// The lines of a mount table (the /proc/self/mounts format, octal escapes undone).
QList<Mount> parse(const QString &texto);

// The mount holding an absolute path: the longest mount point that contains it,
// the last one mounted when two share a point.
const Mount *mountOf(const QList<Mount> &montagens, const QString &caminho);

// Where the mount table and the kernel's block-device folder are read from.
// Tests point them at a fixture of their own.
struct Sources
{
    QString mounts = QStringLiteral("/proc/self/mounts");
    QString sys = QStringLiteral("/sys");
};
Sources setSources(const Sources &fontes);
// The current mount table; nothing when it cannot be read.
std::optional<QList<Mount>> mounts();

Kind classify(const Mount &montagem);
// The kind of unit of a path (a folder or a file on it, existing or not).
Kind kindOf(const QString &caminho);

// The units a folder can be chosen on, sorted: the file system's root, and
// the mount point of every file system of files the mount table lists (the
// kernel's own trees and the system's run-time folders left out, but the
// media a desktop mounts under /run/media). The root is offered whatever the table says:
// a chroot or a container lists only what was mounted inside it, often not
// the root, and the table may not be readable at all.
QStringList units();
// The unit a path lies on (a folder or a file on it, existing or not): the
// mount point holding it, or the root when the table lists none.
QString unitOf(const QString &caminho);

// Whether the unit is mounted read-only ("ro" among its options).
bool readOnly(const Mount &montagem);
// Whether the unit of a path is mounted read-only; false when the mount table
// cannot be read.
bool readOnlyPath(const QString &caminho);

}
