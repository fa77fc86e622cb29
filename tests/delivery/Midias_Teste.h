#pragma once
#include "platform/MountTable.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Removable media of a fixture mount table: each a folder standing for its
// mount point, on a USB disk of the fixture's block-device folder. Only the
// root file system is mounted besides them.
class Midias_Teste
{
public:
    explicit Midias_Teste(int quantidade)
    {
        const QString sys = raiz.path() + QStringLiteral("/sys");
        QDir().mkpath(sys + QStringLiteral("/class/block"));
        for (int i = 0; i < quantidade; ++i) {
            const QString ponto = raiz.path() + QStringLiteral("/pen%1").arg(i + 1);
            const QString disco = QStringLiteral("sd") + QChar(u'b' + i);
            const QString pasta = sys + QStringLiteral("/devices/usb1/block/") + disco;
            QDir().mkpath(ponto);
            QDir().mkpath(pasta + u'/' + disco + u'1');
            QFile removivel(pasta + QStringLiteral("/removable"));
            removivel.open(QIODevice::WriteOnly);
            removivel.write("1\n");
            QFile::link(pasta + u'/' + disco + u'1', sys + QStringLiteral("/class/block/") + disco + u'1');
            pontos << ponto;
            dispositivos << QStringLiteral("/dev/") + disco + u'1';
        }
        anteriores = MountTable::setSources({tabela(), sys});
        Monta(pontos);
    }
    ~Midias_Teste() { MountTable::setSources(anteriores); }

    // The mount table with these of the media mounted.
    void Monta(const QStringList &montados)
    {
        QFile f(tabela());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("/dev/vda / ext4 rw 0 0\n");
        for (int i = 0; i < pontos.size(); ++i)
            if (montados.contains(pontos[i]))
                f.write((dispositivos[i] + u' ' + pontos[i] + QStringLiteral(" vfat rw 0 0\n")).toUtf8());
    }
    // A mount table that cannot be read.
    void Sem_Tabela() { QFile::remove(tabela()); }

    QStringList pontos;

private:
    QString tabela() const { return raiz.path() + QStringLiteral("/mounts"); }

    QTemporaryDir raiz;
    QStringList dispositivos;
    MountTable::Sources anteriores;
};
