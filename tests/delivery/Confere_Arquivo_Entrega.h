#pragma once
// The check of a written delivery file that shares none of the writer's code:
// zlib's crc32 and the layouts' columns only.
#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

namespace Confere_Arquivo_Entrega {

inline quint32 Crc(quint32 inicial, const QByteArray &bytes)
{
    return quint32(crc32(inicial, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

inline QByteArray Dez(quint32 v)
{
    return QByteArray::number(v).rightJustified(10, '0');
}

// A delivery file checked with none of the writer's code: every line ends CR
// LF and holds only the file's characters, every check value and the running
// value (zlib's crc32 from 0) agree, the header's control value is the value
// after T9, R9's the value after REC003, and T9 counts the lines up to itself.
// Gives the lines without their line ends; an empty list after a failure.
inline QList<QByteArray> Confere_Arquivo(const QByteArray &arquivo, QString &falha)
{
    QList<QByteArray> linhas;
    if (!arquivo.endsWith("\r\n")) {
        falha = "the file does not end with CR LF";
        return {};
    }
    for (QByteArray l : arquivo.chopped(1).split('\n')) {
        if (!l.endsWith('\r')) {
            falha = "a line without CR";
            return {};
        }
        l.chop(1);
        for (char c : l) {
            const uchar u = uchar(c);
            if (u < 32 || u > 96 || (u >= 34 && u <= 37) || (u >= 91 && u <= 93)) {
                falha = "a byte outside the file's set: " + QString::number(u) + " in " + QString::fromLatin1(l.left(8));
                return {};
            }
        }
        linhas << l;
    }
    const QByteArray header = linhas[0];
    const QByteArray textoHeader = header.chopped(10);
    if (Dez(Crc(0, textoHeader.mid(21, 8) + ".DEC" + textoHeader)) != header.right(10)) {
        falha = "the header's check value";
        return {};
    }
    quint32 corrente = 0;
    qsizetype t9 = -1;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray texto = linhas[i].chopped(10);
        const QByteArray hash = Dez(Crc(0, texto));
        if (hash != linhas[i].right(10)) {
            falha = "the check value of line " + QString::number(i);
            return {};
        }
        if (texto.startsWith("R9") && texto.mid(157, 10) != Dez(corrente)) {
            falha = "R9's running value";
            return {};
        }
        corrente = Crc(Crc(corrente, texto), hash);
        if (texto.startsWith("T9")) {
            t9 = i;
            if (header.mid(101, 10) != Dez(corrente)) {
                falha = "the header's control value";
                return {};
            }
            if (texto.mid(21, 5).toInt() != i + 1) {
                falha = "T9's count " + QString::fromLatin1(texto.mid(21, 5));
                return {};
            }
        }
    }
    if (t9 < 0 || linhas.size() != t9 + 6 || !linhas.last().startsWith("R9")) {
        falha = "the trailer or the receipt block is missing";
        return {};
    }
    return linhas;
}

}
