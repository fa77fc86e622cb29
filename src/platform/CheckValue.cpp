#include "CheckValue.h"

#include <libdeflate.h>

namespace CheckValue {

namespace {

// The characters of codes 128 to 159 of Windows-1252; the five codes the page
// leaves free stand for the control characters of the same number, as the
// system's converter takes them.
constexpr char16_t Codigos_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none for it.
int byteNaPagina(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (Codigos_80_9F[i] == c)
            return 0x80 + i;
    return -1;
}

char byteDoCaractere(char16_t c)
{
    const int byte = byteNaPagina(c);
    return byte < 0 ? '?' : char(byte);
}

}

QByteArray bytesDoTexto(QStringView texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    char *saida = bytes.data();
    for (QChar c : texto)
        *saida++ = byteDoCaractere(c.unicode());
    return bytes;
}

QString textoDosBytes(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *saida = texto.data();
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *saida++ = QChar(byte >= 0x80 && byte < 0xA0 ? Codigos_80_9F[byte - 0x80] : char16_t(byte));
    }
    return texto;
}

bool naPagina(QChar c)
{
    return byteNaPagina(c.unicode()) >= 0;
}

// libdeflate's CRC-32 is zlib's (the same polynomial, starting and running
// values), as fast on a delivery file's short records as on a whole copy.
quint32 Crc32(quint32 inicial, QByteArrayView bytes)
{
    return libdeflate_crc32(inicial, bytes.data(), size_t(bytes.size()));
}

quint32 Crc32(quint32 inicial, QStringView texto)
{
    return Crc32(inicial, QByteArrayView(bytesDoTexto(texto)));
}

QString dezDigitos(quint32 valor)
{
    QString texto(10, Qt::Uninitialized);
    dezDigitosEm(reinterpret_cast<char16_t *>(texto.data()), valor);
    return texto;
}

namespace {
QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}
}

QString codigoAutenticacao(const QString &cnpj, const QString &controle, int dia, int mes, int ano, int hora,
                           int minuto, int segundo)
{
    const QString momento = doisDigitos(dia) + doisDigitos(mes) + QStringLiteral("%1").arg(ano, 4, 10, QChar(u'0'))
        + doisDigitos(hora) + doisDigitos(minuto) + doisDigitos(segundo);
    return dezDigitos(Crc32(0, QStringView(cnpj + controle + momento)));
}

int VA5(const QString &autenticacao, const QString &cnpj, const QString &controle, int dia, int mes, int ano,
        int hora, int minuto, int segundo)
{
    return autenticacao == codigoAutenticacao(cnpj, controle, dia, mes, ano, hora, minuto, segundo) ? 1 : 0;
}

}
