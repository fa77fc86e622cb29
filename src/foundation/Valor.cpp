#include "Valor.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using i128 = __int128;

constexpr i128 Maximo = std::numeric_limits<qint64>::max();
constexpr i128 Minimo = std::numeric_limits<qint64>::min();

Valor cabe(i128 v)
{
    if (v > Maximo || v < Minimo)
        throw FalhaCalculo::estouro();
    return Valor::deBruto(qint64(v));
}

// The exact quotient rounded to an integer, halves to even.
i128 divideAoPar(i128 dividendo, i128 divisor)
{
    if (divisor < 0) {
        dividendo = -dividendo;
        divisor = -divisor;
    }
    i128 q = dividendo / divisor;
    i128 r = dividendo % divisor;
    if (r < 0) {
        r += divisor;
        --q;
    }
    if (2 * r > divisor || (2 * r == divisor && (q & 1)))
        ++q;
    return q;
}

// A display pattern made only of digit places with at least a "0" right before
// the decimal point (or at its end): formatting and reading back only rounds to
// its decimals. Gives the decimals, or -1 for any other pattern.
int decimaisDeMascaraSimples(QStringView mascara)
{
    qsizetype ponto = -1;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'.') {
            if (ponto >= 0)
                return -1;
            ponto = i;
        } else if (c != u'#' && c != u'0') {
            return -1;
        }
    }
    const qsizetype fimInteiro = ponto >= 0 ? ponto : mascara.size();
    if (fimInteiro == 0 || mascara[fimInteiro - 1] != u'0')
        return -1;
    return ponto >= 0 ? int(mascara.size() - ponto - 1) : 0;
}

}

FalhaCalculo::FalhaCalculo(QString descricao)
    : m_descricao(std::move(descricao))
    , m_utf8(m_descricao.toUtf8())
{
}

FalhaCalculo FalhaCalculo::estouro()
{
    return FalhaCalculo(QStringLiteral("Estouro de capacidade: o resultado do cálculo excede o maior valor que o programa representa."));
}

FalhaCalculo FalhaCalculo::divisaoPorZero()
{
    return FalhaCalculo(QStringLiteral("Divisão por zero."));
}

FalhaCalculo FalhaCalculo::naoNumero(QStringView texto)
{
    return FalhaCalculo(QStringLiteral("Tipos incompatíveis: \"%1\" não é um número.").arg(texto));
}

void Valor::estoura()
{
    throw FalhaCalculo::estouro();
}

Valor Valor::deInteiro(qint64 n)
{
    return cabe(i128(n) * Escala);
}

Valor Valor::deDouble(double d)
{
    // The scaled value is rounded by the current rounding mode: to nearest, halves to even.
    const double escalado = std::nearbyint(d * double(Escala));
    if (!(escalado >= -9223372036854775808.0 && escalado < 9223372036854775808.0))
        throw FalhaCalculo::estouro();
    return deBruto(qint64(escalado));
}

Valor Valor::deDoubleCentavos(double d)
{
    // d × 100 rounded is a candidate at most one cent away; the fused
    // multiply-add gives what the exact product lacks of it, with no rounding
    // of its own, and settles the candidate and the halves.
    double centavos = std::nearbyint(d * 100.0);
    const double resto = std::fma(d, 100.0, -centavos);
    if (resto > 0.5 || (resto == 0.5 && std::fmod(centavos, 2.0) != 0.0))
        centavos += 1.0;
    else if (resto < -0.5 || (resto == -0.5 && std::fmod(centavos, 2.0) != 0.0))
        centavos -= 1.0;
    qint64 bruto = 0;
    if (!(std::fabs(centavos) < 1e17) || __builtin_mul_overflow(qint64(centavos), Escala / 100, &bruto))
        throw FalhaCalculo::estouro();
    return deBruto(bruto);
}

Mascara::Leitura Valor::tentaLer(QStringView texto, Valor &valor)
{
    qint64 bruto = 0;
    const Mascara::Leitura leitura = Mascara::leRegional(texto, bruto);
    if (leitura == Mascara::Leitura::Numero)
        valor = deBruto(bruto);
    return leitura;
}

Valor Valor::leRegional(QStringView texto)
{
    Valor v;
    switch (tentaLer(texto, v)) {
    case Mascara::Leitura::Numero: return v;
    case Mascara::Leitura::Estouro: throw FalhaCalculo::estouro();
    case Mascara::Leitura::Nao_Numero: break;
    }
    throw FalhaCalculo::naoNumero(texto);
}

Valor Valor::leLeniente(QStringView texto)
{
    Valor v;
    if (tentaLer(texto, v) == Mascara::Leitura::Estouro)
        throw FalhaCalculo::estouro();
    return v;
}

double Valor::leNumeroInicial(QStringView texto)
{
    std::string numero = "0";       // so that "." and ".5" read as numbers
    bool negativo = false, inicio = true, ponto = false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r')
            continue;
        if (inicio && (u == u'+' || u == u'-')) {
            negativo = u == u'-';
            inicio = false;
            continue;
        }
        inicio = false;
        if (u == u'.' && !ponto)
            ponto = true;
        else if (u < u'0' || u > u'9')
            break;
        numero += char(u);
    }
    double v = 0;
    if (std::from_chars(numero.data(), numero.data() + numero.size(), v).ec == std::errc::result_out_of_range) {
        const bool grande = std::min(numero.find('.'), numero.size()) > 300;
        v = grande ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negativo ? -v : v;
}

QString Valor::texto() const
{
    return Mascara::textoRegional(m_bruto);
}

QString Valor::textoDeDouble(double d)
{
    try {
        return deDouble(d).texto();
    } catch (const FalhaCalculo &) {
    }
    QString texto = QString::number(d, 'f', 4);
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    return texto.replace(u'.', u',');
}

QString Valor::formataDeDouble(double d, QStringView mascara)
{
    try {
        return deDouble(d).formata(mascara);
    } catch (const FalhaCalculo &) {
    }
    return textoDeDouble(d);
}

QString Valor::formata(QStringView mascara) const
{
    return Mascara::formata(m_bruto, mascara);
}

Valor Valor::arredondaMascara(QStringView mascara) const
{
    if (mascara.isEmpty())
        return *this;
    const int decimais = decimaisDeMascaraSimples(mascara);
    if (decimais < 0)
        return leRegional(formata(mascara));
    return arredondaDecimais(decimais);
}

Valor Valor::arredondaDecimais(int decimais) const
{
    if (decimais >= 4)
        return *this;
    qint64 divisor = 1;
    for (int i = decimais; i < 4; ++i)
        divisor *= 10;
    qint64 q = m_bruto / divisor;
    const qint64 r = m_bruto % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += r < 0 ? -1 : 1;
    return cabe(i128(q) * divisor);
}

Valor operator*(Valor a, Valor b)
{
    return cabe(divideAoPar(i128(a.m_bruto) * b.m_bruto, Valor::Escala));
}

Valor operator/(Valor a, Valor b)
{
    if (b.m_bruto == 0)
        throw FalhaCalculo::divisaoPorZero();
    return cabe(divideAoPar(i128(a.m_bruto) * Valor::Escala, b.m_bruto));
}

// ---------------------------------------------------------------- Soma_Armazenada

namespace {

constexpr int Bits_Folga = 60;

// The ten-thousandths a double beyond an amount holds, exactly: such a number
// has at most four binary places, which four decimals hold. Nothing for one
// too large for 128 bits, an infinity or NaN.
std::optional<i128> dezMilesimosExatos(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    int expoente = 0;
    const double fracao = std::frexp(d, &expoente);
    const i128 mantissa = i128(std::ldexp(fracao, 53));
    expoente -= 53;
    i128 v = mantissa * Valor::Escala;
    if (expoente >= 0) {
        if (expoente > Bits_Folga)
            return std::nullopt;
        return v * (i128(1) << expoente);
    }
    if (expoente < -4)
        return std::nullopt;
    return v / (i128(1) << -expoente);
}

i128 arredondaAfastando(i128 v, int decimais)
{
    i128 passo = 1;
    for (int i = decimais; i < 4; ++i)
        passo *= 10;
    const i128 absoluto = v < 0 ? -v : v;
    const i128 r = (absoluto + passo / 2) / passo * passo;
    return v < 0 ? -r : r;
}

}

// The part is rounded as a row shows it, before it is added: a sum rounded
// after every addition would carry the halves of cents the rows dropped
// (0,005 and -0,005 print 0,01 and -0,01 and add up to 0,00, not 0,01).
void Soma_Armazenada::acrescenta(i128 dezMilesimos, int decimais)
{
    i128 r;
    if (__builtin_add_overflow(m_dezMilesimos, arredondaAfastando(dezMilesimos, std::clamp(decimais, 0, 4)), &r)) {
        m_inexata = true;
        return;
    }
    m_dezMilesimos = r;
}

void Soma_Armazenada::soma(Valor parcela, int decimais)
{
    m_aproximada += parcela.paraDouble();
    acrescenta(parcela.bruto(), decimais);
}

void Soma_Armazenada::soma(double armazenado, int decimais)
{
    m_aproximada += armazenado;
    try {
        acrescenta(Valor::deDouble(armazenado).bruto(), decimais);
        return;
    } catch (const FalhaCalculo &) {
    }
    if (const std::optional<i128> exatos = dezMilesimosExatos(armazenado))
        acrescenta(*exatos, decimais);
    else
        m_inexata = true;
}

std::optional<Valor> Soma_Armazenada::valor() const
{
    if (m_semFigura || m_inexata || m_dezMilesimos > Maximo || m_dezMilesimos < Minimo)
        return std::nullopt;
    return Valor::deBruto(qint64(m_dezMilesimos));
}

QString Soma_Armazenada::formata(QStringView mascara) const
{
    if (m_semFigura)
        return QString();
    if (const std::optional<Valor> v = valor())
        return v->formata(mascara);
    if (m_inexata)
        return Valor::textoDeDouble(m_aproximada);
    return Mascara::textoRegional(m_dezMilesimos);
}
