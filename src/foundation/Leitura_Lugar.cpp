#include "foundation/Leitura_Lugar.h"

#include "foundation/Cadeia.h"

namespace Leitura_Lugar {

namespace {

// Digits alone, read without a limit on their count: leading zeros are no
// part of the number, and past the largest place any number is out of range.
std::optional<qint64> Algarismos(QStringView texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    qint64 numero = 0;
    constexpr qint64 Teto = qint64(1) << 40;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        numero = std::min(numero * 10 + (c.unicode() - u'0'), Teto);
    }
    return numero;
}

}

std::optional<int> Le(const Leitura_Valor::Armazenado &armazenado, int primeiro, int ultimo)
{
    using Tipo = Leitura_Valor::Armazenado::Tipo;
    std::optional<qint64> numero;
    switch (armazenado.tipo) {
    case Tipo::Inteiro:
        numero = armazenado.inteiro;
        break;
    case Tipo::Texto:
        numero = Algarismos(Cadeia::Apara_Vista(armazenado.texto));
        break;
    case Tipo::Nulo: case Tipo::Real: case Tipo::Outro:
        return std::nullopt;
    }
    if (!numero || *numero < primeiro || *numero > ultimo)
        return std::nullopt;
    return int(*numero);
}

std::optional<int> Le(const QVariant &valor, int primeiro, int ultimo)
{
    QString guardado;
    return Le(Leitura_Valor::De_Variante(valor, guardado), primeiro, ultimo);
}

QString Texto(const QVariant &valor)
{
    if (valor.isNull())
        return QStringLiteral("em branco");
    // A BLOB's bytes may spell a valid place ("1"): shown as such they
    // would read as one.
    if (valor.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(valor binário)");
    return valor.toString();
}

}
