#include "CheckValue.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KOVA_CRC32_CLMUL 1
#endif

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

namespace {

// The byte-at-a-time table of the reflected polynomial 0xEDB88320.
constexpr auto Tabela_Crc32 = [] {
    std::array<quint32, 256> tabela{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tabela[n] = c;
    }
    return tabela;
}();

// Four bytes at a time: table k holds a byte's value carried on past k more
// bytes (the register's low byte is the first of the four).
constexpr auto Tabelas_Crc32_Quatro = [] {
    std::array<std::array<quint32, 256>, 4> tabelas{};
    tabelas[0] = Tabela_Crc32;
    for (int k = 1; k < 4; ++k)
        for (int n = 0; n < 256; ++n)
            tabelas[k][n] = Tabela_Crc32[tabelas[k - 1][n] & 0xFF] ^ (tabelas[k - 1][n] >> 8);
    return tabelas;
}();

}

#ifdef KOVA_CRC32_CLMUL
namespace {

// A 16-byte block's value moved 128 (or 512) bits on, added to the next block.
__attribute__((target("pclmul,sse4.1"))) inline __m128i dobraCrc(__m128i x, __m128i k, __m128i seguinte)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)),
                         seguinte);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i blocoCrc(const uchar *dados, int i)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(dados + 16 * i));
}

// The CRC register (not inverted) carried over a length that is a multiple of
// 16 and at least 64, by folding 128-bit blocks with carry-less products and a
// Barrett reduction at the end. The constants are powers of x modulo the
// reflected polynomial 0xEDB88320 (x^(4*128+32), x^(4*128-32), x^(128+32),
// x^(128-32), x^64) and the polynomial with its Barrett quotient.
__attribute__((target("pclmul,sse4.1"))) quint32 crcDobrado(const uchar *dados, qsizetype tamanho,
                                                           quint32 registro)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i polinomio = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i baixos32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(blocoCrc(dados, 0), _mm_cvtsi32_si128(int(registro)));
    __m128i x2 = blocoCrc(dados, 1), x3 = blocoCrc(dados, 2), x4 = blocoCrc(dados, 3);
    dados += 64;
    tamanho -= 64;
    while (tamanho >= 64) {
        x1 = dobraCrc(x1, k1k2, blocoCrc(dados, 0));
        x2 = dobraCrc(x2, k1k2, blocoCrc(dados, 1));
        x3 = dobraCrc(x3, k1k2, blocoCrc(dados, 2));
        x4 = dobraCrc(x4, k1k2, blocoCrc(dados, 3));
        dados += 64;
        tamanho -= 64;
    }
    x1 = dobraCrc(x1, k3k4, x2);
    x1 = dobraCrc(x1, k3k4, x3);
    x1 = dobraCrc(x1, k3k4, x4);
    while (tamanho >= 16) {
        x1 = dobraCrc(x1, k3k4, blocoCrc(dados, 0));
        dados += 16;
        tamanho -= 16;
    }

    // 128 bits to 64, 64 to 32, then the remainder.
    __m128i x2b = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2b);
    x2b = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, baixos32), k5, 0x00), x2b);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x1, baixos32), polinomio, 0x10);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x2b, baixos32), polinomio, 0x00);
    x1 = _mm_xor_si128(x1, x2b);
    return quint32(_mm_extract_epi32(x1, 1));
}

bool temClmul()
{
    static const bool tem = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return tem;
}

}
#endif

quint32 Crc32(quint32 inicial, QByteArrayView bytes)
{
    const auto *dados = reinterpret_cast<const Bytef *>(bytes.data());
    qsizetype resta = bytes.size();
#ifdef KOVA_CRC32_CLMUL
    // The 16-byte blocks by carry-less products where the processor has them
    // (a record of the delivery file is a few of them); the rest below.
    if (resta >= 64 && temClmul()) {
        const qsizetype blocos = resta & ~qsizetype(15);
        inicial = ~crcDobrado(dados, blocos, ~inicial);
        dados += blocos;
        resta -= blocos;
    }
#endif
    // A short piece (a record's last bytes, a check value's digits) a byte at
    // a time; zlib's setup costs more than such a piece.
    if (resta < 64) {
        quint32 registro = ~inicial;
        const auto &t = Tabelas_Crc32_Quatro;
        for (; resta >= 4; resta -= 4, dados += 4) {
            registro ^= quint32(dados[0]) | quint32(dados[1]) << 8 | quint32(dados[2]) << 16 | quint32(dados[3]) << 24;
            registro = t[3][registro & 0xFF] ^ t[2][(registro >> 8) & 0xFF] ^ t[1][(registro >> 16) & 0xFF]
                       ^ t[0][registro >> 24];
        }
        for (const Bytef *fim = dados + resta; dados != fim; ++dados)
            registro = Tabela_Crc32[(registro ^ *dados) & 0xFF] ^ (registro >> 8);
        return ~registro;
    }
    // zlib takes the length as a 32-bit count: a longer buffer goes in pieces.
    uLong valor = inicial;
    while (resta > 0) {
        const uInt parte = uInt(std::min<qsizetype>(resta, 1 << 30));
        valor = crc32(valor, dados, parte);
        dados += parte;
        resta -= parte;
    }
    return quint32(valor);
}

quint32 Crc32(quint32 inicial, QStringView texto)
{
    return Crc32(inicial, QByteArrayView(bytesDoTexto(texto)));
}

// Every value has ten digits at most: zeros fill the left. (Written digit by
// digit: the delivery file takes one for every record.)
QString dezDigitos(quint32 valor)
{
    QChar digitos[10];
    for (int i = 9; i >= 0; --i) {
        digitos[i] = QChar(char16_t(u'0' + valor % 10));
        valor /= 10;
    }
    return QString(digitos, 10);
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
