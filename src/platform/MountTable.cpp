#include "MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <sys/statvfs.h>

namespace MountTable {

namespace {

Sources &fontesAtuais()
{
    static Sources s;
    return s;
}

// The mount table writes a blank, a tab, a line break and a backslash of a name
// as three octal digits after a backslash.
QString desescapa(const QString &campo)
{
    QString r;
    r.reserve(campo.size());
    const auto octal = [&](qsizetype k) { return k < campo.size() && campo[k] >= u'0' && campo[k] <= u'7'; };
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == u'\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            r += QChar(campo.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
            continue;
        }
        r += campo[i];
    }
    return r;
}

bool contem(const QString &ponto, const QString &caminho)
{
    if (ponto == u'/')
        return caminho.startsWith(u'/');
    return caminho == ponto || caminho.startsWith(ponto + u'/');
}

// The kernel's own trees, by their type or by the places they are kept in,
// hold no files of the user's.
bool arvoreDoSistema(const Mount &montagem)
{
    static const QStringList tipos = {
        QStringLiteral("proc"),     QStringLiteral("sysfs"),      QStringLiteral("devpts"),
        QStringLiteral("cgroup"),   QStringLiteral("cgroup2"),    QStringLiteral("mqueue"),
        QStringLiteral("devtmpfs"), QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),  QStringLiteral("pstore"),     QStringLiteral("bpf"),
        QStringLiteral("configfs"), QStringLiteral("fusectl"),    QStringLiteral("hugetlbfs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("autofs"),  QStringLiteral("rpc_pipefs"),
        QStringLiteral("nsfs"),     QStringLiteral("efivarfs"),
    };
    if (tipos.contains(montagem.type))
        return true;
    for (const QString &pasta : {QStringLiteral("/dev"), QStringLiteral("/proc"), QStringLiteral("/sys"),
                                 QStringLiteral("/var/run"), QStringLiteral("/var/lock")})
        if (contem(pasta, montagem.point))
            return true;
    // The run-time folders (/run, /run/lock, /run/user/...) are RAM disks of
    // the system's; a desktop mounts the user's media under /run/media.
    return contem(QStringLiteral("/run"), montagem.point) && !contem(QStringLiteral("/run/media"), montagem.point);
}

// A folder on a file system with room for files: a mount point that is a file
// (a container's own /etc/hosts) or a file system of no size is no unit.
bool unidadeDeArquivos(const QString &ponto)
{
    struct statvfs s;
    return QFileInfo(ponto).isDir() && ::statvfs(QFile::encodeName(ponto).constData(), &s) == 0 && s.f_blocks > 0;
}

bool tipoRemoto(const QString &tipo)
{
    static const QStringList remotos = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("9p"), QStringLiteral("afs"),
        QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("davfs"), QStringLiteral("lustre"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"),
    };
    return remotos.contains(tipo);
}

QString nomeDoDispositivo(const QString &dispositivo)
{
    const QFileInfo info(dispositivo);
    // /dev/disk/by-label/... and /dev/cdrom are links to the kernel's own name.
    const QString real = info.exists() ? info.canonicalFilePath() : QString();
    return QFileInfo(real.isEmpty() ? dispositivo : real).fileName();
}

// A block device is removable when the kernel says so of it or of the disk it
// is a partition of, or when it hangs off a USB bus (external disks often
// report themselves as fixed).
bool dispositivoRemovivel(const QString &nome)
{
    const QString sys = fontesAtuais().sys;
    const QFileInfo entrada(sys + QStringLiteral("/class/block/") + nome);
    if (!entrada.exists())
        return false;
    const QString real = entrada.canonicalFilePath();
    const QString raiz = QFileInfo(sys).canonicalFilePath();
    if (real.mid(raiz.size()).contains(QStringLiteral("/usb")))
        return true;
    for (const QString &pasta : {real, QFileInfo(real).path()}) {
        QFile marca(pasta + QStringLiteral("/removable"));
        if (marca.open(QIODevice::ReadOnly))
            return marca.readAll().trimmed() == "1";
    }
    return false;
}

}

QString nearestFolder(const QString &caminho)
{
    QString pasta = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    while (!QFileInfo(pasta).isDir()) {
        const QString acima = QFileInfo(pasta).path();
        if (acima == pasta)
            break;
        pasta = acima;
    }
    return pasta;
}

QString existingFolder(const QString &caminho)
{
    const QString pasta = nearestFolder(caminho);
    const QString real = QFileInfo(pasta).canonicalFilePath();
    return real.isEmpty() ? pasta : real;
}

QList<Mount> parse(const QString &texto)
{
    static const QRegularExpression brancos(QStringLiteral("[ \\t]+"));
    QList<Mount> montagens;
    for (const QString &linha : texto.split(u'\n')) {
        const QStringList campos = linha.trimmed().split(brancos, Qt::SkipEmptyParts);
        if (campos.size() < 3)
            continue;
        montagens.append(Mount{desescapa(campos[0]), desescapa(campos[1]), campos[2],
                               campos.size() > 3 ? campos[3] : QString()});
    }
    return montagens;
}

const Mount *mountOf(const QList<Mount> &montagens, const QString &caminho)
{
    const Mount *escolhida = nullptr;
    for (const Mount &m : montagens)
        if (contem(m.point, caminho) && (!escolhida || m.point.size() >= escolhida->point.size()))
            escolhida = &m;
    return escolhida;
}

Sources setSources(const Sources &fontes)
{
    const Sources anteriores = fontesAtuais();
    fontesAtuais() = fontes;
    return anteriores;
}

Kind classify(const Mount &montagem)
{
    const QString nome = nomeDoDispositivo(montagem.device);
    if (montagem.type == u"iso9660" || montagem.type == u"udf" || nome.startsWith(QStringLiteral("sr")))
        return Kind::Optical;
    if (tipoRemoto(montagem.type) || montagem.device.startsWith(QStringLiteral("//"))
        || (!montagem.device.startsWith(u'/') && montagem.device.contains(QStringLiteral(":/"))))
        return Kind::Remote;
    if (montagem.type == u"tmpfs" || montagem.type == u"ramfs")
        return Kind::RamDisk;
    if (montagem.device.startsWith(QStringLiteral("/dev/")) && dispositivoRemovivel(nome))
        return Kind::Removable;
    return Kind::Fixed;
}

std::optional<QList<Mount>> mounts()
{
    QFile tabela(fontesAtuais().mounts);
    if (!tabela.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromLocal8Bit(tabela.readAll()));
}

namespace {
// The mount holding a path, read from the current mount table; none when the
// table cannot be read.
std::optional<Mount> montagemDe(const QString &caminho)
{
    const std::optional<QList<Mount>> montagens = mounts();
    if (!montagens)
        return std::nullopt;
    const Mount *m = mountOf(*montagens, existingFolder(caminho));
    return m ? std::optional<Mount>(*m) : std::nullopt;
}
}

Kind kindOf(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return Kind::NoRoot;
    const std::optional<Mount> m = montagemDe(caminho);
    return m ? classify(*m) : Kind::Undetermined;
}

QStringList units()
{
    QStringList raizes{QDir::rootPath()};
    if (const std::optional<QList<Mount>> montagens = mounts())
        for (const Mount &m : *montagens)
            if (!raizes.contains(m.point) && !arvoreDoSistema(m) && unidadeDeArquivos(m.point))
                raizes << m.point;
    std::sort(raizes.begin(), raizes.end());
    return raizes;
}

QString unitOf(const QString &caminho)
{
    const std::optional<Mount> m = montagemDe(caminho);
    return m ? m->point : QDir::rootPath();
}

bool readOnly(const Mount &montagem)
{
    return montagem.options.split(u',').contains(QStringLiteral("ro"));
}

bool readOnlyPath(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return false;
    const std::optional<Mount> m = montagemDe(caminho);
    return m && readOnly(*m);
}

}
