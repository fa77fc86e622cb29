#pragma once
#include <QString>
#include <QStringView>

// The stored text of a ".bin" receipt. The receiving side keeps the reception
// data of such a receipt unreadable at a glance: every printable character
// from 32 to 122 is moved 45 places along that range of 91 characters, and
// any other character is kept. The transmission stand-in writes with
// codifica and the receipt reader undoes it with decodifica, so that both
// sides always agree.
namespace BinReceipt {

constexpr int Primeiro = 32;
constexpr int Tamanho = 91;   // 32 .. 122
constexpr int Deslocamento = 45;

inline QChar desloca(QChar c, int passos)
{
    const int u = c.unicode();
    if (u < Primeiro || u >= Primeiro + Tamanho)
        return c;
    return QChar(Primeiro + (u - Primeiro + passos + Tamanho) % Tamanho);
}

inline QString codifica(QStringView texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto)
        saida += desloca(c, Deslocamento);
    return saida;
}

inline QString decodifica(QStringView texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto)
        saida += desloca(c, -Deslocamento);
    return saida;
}

}
