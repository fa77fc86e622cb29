#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The check values of the program's files (the delivery file, its receipt and
// the backup copies) and the check of a receipt's authentication code. Every
// writer and reader of those files computes them here, so that a value written
// on one machine is recomputed alike on any other.
namespace CheckValue {

// The bytes of a text in the code page of the program's files, Windows-1252,
// one byte a character; a character the code page lacks becomes "?".
QByteArray bytesDoTexto(QStringView texto);
// The text of Windows-1252 bytes, one character a byte: the reverse of
// bytesDoTexto for every character the code page has.
QString textoDosBytes(QByteArrayView bytes);
// Whether the character has a byte of its own in that code page; bytesDoTexto
// writes "?" for one that has not.
bool naPagina(QChar c);

// The standard CRC-32 (reflected polynomial 0xEDB88320) of the bytes, continued
// from a running value: Crc32(Crc32(0, a), b) == Crc32(0, a + b).
quint32 Crc32(quint32 inicial, QByteArrayView bytes);
// The same over a text's Windows-1252 bytes.
quint32 Crc32(quint32 inicial, QStringView texto);

// A check value as the files write it: exactly ten decimal digits (a 32-bit
// value has ten at most), zeros on the left, written at saida (char for a
// file's bytes, char16_t for a text's characters), or as a text. The one
// formatter of every writer and reader of the files.
template<typename Caractere>
void dezDigitosEm(Caractere *saida, quint32 valor)
{
    for (int i = 9; i >= 0; --i) {
        saida[i] = Caractere('0' + valor % 10);
        valor /= 10;
    }
}
QString dezDigitos(quint32 valor);

// The authentication code that the receiving side gives a declaration: the ten
// digits of the Crc32, from 0, of the CNPJ, the file's control value and the
// reception's date and time as "ddmmyyyyhhmmss".
QString codigoAutenticacao(const QString &cnpj, const QString &controle, int dia, int mes, int ano, int hora,
                           int minuto, int segundo);

// 1 when the authentication code of a receipt is the one above for that CNPJ,
// control value, date and time; 0 otherwise.
int VA5(const QString &autenticacao, const QString &cnpj, const QString &controle, int dia, int mes, int ano,
        int hora, int minuto, int segundo);

}
