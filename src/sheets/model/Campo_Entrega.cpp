/*
 * Converts stored amounts into the whole units a fixed-width field takes, and tells whether they
 * fit. A format code gives the decimals and sign rule; Em_Unidades then rounds, scales and
 * measures the amount, while a whole-number text goes through Digitos_Do_Texto and Cabe_Digitos
 * without becoming a number. The remaining functions word a field's largest value and give the
 * number of value columns of a sheet.
 */
#include "sheets/model/Campo_Entrega.h"

#include "foundation/Cadeia.h"
#include "sheets/model/Config_Fichas.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace Campo_Entrega {

std::optional<Formato_Numero> Formato_Do_Codigo(int codigo)
{
    switch (codigo) {
    case 10: return Formato_Numero{2, false};
    case 11: case 12: case 13: case 15: case 17: case 32: case 33: return Formato_Numero{2, true};
    case 16: case 31: return Formato_Numero{4, true};
    case 34: return Formato_Numero{3, false};
    case 4: case 5: case 14: return Formato_Numero{0, true};
    default: return std::nullopt;
    }
}

Falha Em_Unidades(Valor numero, Formato_Numero formato, qint64 &unidades)
{
    // The raw amount counts ten-thousandths, so the divisor is indexed by the decimals kept. With
    // two decimals, 12.345 rounds to 12.35, raw 123500, and divided by 100 gives 1235. Rounding
    // first makes the division exact.
    static constexpr qint64 Divisores[] = {10000, 1000, 100, 10, 1};
    if (formato.decimais < 0 || formato.decimais > 4)
        return Falha::Largo;
    // Tested before rounding: -0.001 is refused by an unsigned format even though it would round
    // to zero.
    if (numero < Valor() && !formato.comSinal)
        return Falha::Negativo;
    try {
        unidades = numero.arredondaDecimais(formato.decimais).bruto() / Divisores[formato.decimais];
    } catch (const FalhaCalculo &) {
        // Rounding near the limit of the type can overflow, which counts as too wide; `unidades`
        // is then left untouched.
        return Falha::Largo;
    }
    return Falha::Nenhuma;
}

Falha Em_Unidades(Valor numero, int largura, Formato_Numero formato, qint64 &unidades)
{
    if (const Falha falha = Em_Unidades(numero, formato, unidades); falha != Falha::Nenhuma)
        return falha;
    // The digits the field has room for: all of them, or all but the "-".
    const int digitos = unidades < 0 ? largura - 1 : largura;
    // A negative amount in a one-position field has no room left for a digit. Here, as at the end,
    // `unidades` is already set although the answer is a failure.
    if (digitos <= 0)
        return Falha::Largo;
    // Read for every number a delivery file writes: the powers of ten from a
    // table. Past 19 digits every amount fits.
    static constexpr auto Potencias = [] {
        std::array<quint64, 20> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // With 5 positions, -1234 has 4 digits to use and is below 10000, so it fits; -10000 does not.
    // The index stops at 19 because 10^19 is the last power a quint64 holds, and it exceeds every
    // qint64.
    const quint64 limite = Potencias[std::min<std::size_t>(digitos, Potencias.size() - 1)];
    // Negated as unsigned, since the lowest qint64 has no positive counterpart and negating it
    // directly would overflow.
    const quint64 magnitude = unidades < 0 ? 0 - quint64(unidades) : quint64(unidades);
    return magnitude < limite ? Falha::Nenhuma : Falha::Largo;
}

std::optional<QString> Digitos_Do_Texto(const Armazenado &valor, Formato_Numero formato)
{
    if (formato.decimais != 0 || valor.tipo != Armazenado::Tipo::Texto)
        return std::nullopt;
    const QStringView texto = Cadeia::Apara_Vista(valor.texto);
    const bool negativo = texto.startsWith(u'-');
    QStringView digitos = texto.mid(negativo ? 1 : 0);
    if (digitos.isEmpty() || !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // The last digit always stays, so "000" gives "0" and "-000" gives "-0".
    while (digitos.size() > 1 && digitos.front() == u'0')
        digitos = digitos.mid(1);
    return (negativo ? QStringLiteral("-") : QString()) + digitos.toString();
}

Falha Cabe_Digitos(QStringView digitos, int largura)
{
    return digitos.size() <= largura ? Falha::Nenhuma : Falha::Largo;
}

QString Maior_Valor(int largura, Formato_Numero formato, int decimais)
{
    // Every position a nine, the last `casas` of them after the comma.
    const int posicoes = std::max(largura, 1);
    const int casas = std::max(formato.decimais, 0);
    const int mostradas = decimais < 0 ? casas : std::min(decimais, casas);
    // Can be zero or negative when the field is narrower than its decimals. One position with two
    // decimals gives no whole digit, hence "0", and then "0,09".
    const int inteiros = posicoes - casas;
    QString texto;
    for (int i = 0; i < inteiros; ++i) {
        // A dot goes in wherever a multiple of three digits remains: with 10 whole digits, before
        // the second, fifth and eighth.
        if (i > 0 && (inteiros - i) % 3 == 0)
            texto += u'.';
        texto += u'9';
    }
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    if (mostradas == 0)
        return texto;
    texto += u',';
    // A decimal is a nine from the field's first position on, a zero before it.
    for (int i = 0; i < mostradas; ++i)
        texto += casas - i <= posicoes ? u'9' : u'0';
    return texto;
}

bool Coluna_Unica(const QString &ficha)
{
    static const QSet<QString> fichas = [] {
        QSet<QString> s;
        for (const QString &f : QStringLiteral("02 03 19 20 23 24 25 26 28 30 31 32 33 34 35 41 42 43 44 45 52 53 54 "
                                               "55 56 57 58 59 60 61A 61B 62 63 64 65 66")
                                    .split(u' '))
            s.insert(f);
        return s;
    }();
    return fichas.contains(ficha.trimmed().toUpper());
}

int Colunas_Valor(const QString &ficha)
{
    if (Coluna_Unica(ficha))
        return 1;
    // Asked only for sheets outside the fixed list. A sheet for which no positive count comes back
    // is given 3.
    const int valores = Config_Fichas::Forma_Periodo_Ficha(ficha.trimmed().toUpper()).valores;
    return valores > 0 ? valores : 3;
}

}
