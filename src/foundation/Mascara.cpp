/*
 * Formats amounts and texts through display masks and reads typed text back. Amounts travel as a
 * qint64 count of ten-thousandths, so 1,25 is 12500, and are widened to 128 bits wherever scaling
 * or negating could overflow. A mask is split into sections at ";", each classed as numeric or
 * character, and the compiled result is cached per thread. The class of the first section decides
 * the route for formatting and reading alike, and an empty mask falls back to the plain regional
 * notation. The last functions work on the raw mask text instead: they count decimals and
 * translate a mask for Qt's input fields.
 */
#include "Mascara.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Mascara {

namespace {

using i128 = __int128;

// ASCII digits only, unlike QChar::isDigit, because leRegional gets a digit's value by subtracting
// '0'.
bool algarismo(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

struct Separadores
{
    QChar decimal;
    QChar grupo;
    QChar menos;
};

// The separators of the notation the program requires, taken once from a fixed
// pt_BR locale so that no machine setting reaches a value.
const Separadores &separadores()
{
    static const Separadores s = [] {
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        return Separadores{pt.decimalPoint().at(0), pt.groupSeparator().at(0), pt.negativeSign().at(0)};
    }();
    return s;
}

// 128 bits hold powers up to 10^38. leRegional, which has the largest arguments, keeps them at 36
// or less.
constexpr i128 potencia10(int n)
{
    i128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// The qint64 limits as i128, so that a result can be compared with them before it is narrowed.
constexpr i128 MaximoBruto = std::numeric_limits<qint64>::max();
constexpr i128 MinimoBruto = std::numeric_limits<qint64>::min();

// The decimal digits of a non-negative number; empty for 0 when `zeroVazio`.
QString digitos(i128 v, bool zeroVazio = false)
{
    if (v == 0)
        return zeroVazio ? QString() : QStringLiteral("0");
    // Digits are produced from the last to the first and then reversed; the largest i128 has 39,
    // so the buffer has room to spare.
    char16_t buffer[48];
    int n = 0;
    while (v > 0) {
        buffer[n++] = char16_t(u'0' + int(v % 10));
        v /= 10;
    }
    std::reverse(buffer, buffer + n);
    return QString(reinterpret_cast<const QChar *>(buffer), n);
}

// ---- Patterns ---------------------------------------------------------------

enum class Tipo : quint8 {
    Literal,
    Zero,               // "0"
    Opcional,           // "#"
    Ponto,              // the decimal point
    Percentual,         // "%": shown, and the number multiplied by 100
    Caractere,          // "@", and "9" of an input mask
    Caractere_Opcional, // "&"
};

struct Elemento
{
    Tipo tipo;
    QChar ch;

    bool lugarDeDigito() const { return tipo == Tipo::Zero || tipo == Tipo::Opcional; }
    bool lugarDeCaractere() const { return tipo == Tipo::Caractere || tipo == Tipo::Caractere_Opcional; }
};

enum class Classe : quint8 { Vazia, Numerica, Caracteres };

struct Secao
{
    Classe classe = Classe::Vazia;
    std::vector<Elemento> elementos;
    bool agrupa = false;
    bool daEsquerda = false;
    int caixa = 0;      // -1 lower case, 1 upper case
    int escala = 0;     // how many "%"
};

using Padrao = std::vector<Secao>;

struct Simbolo
{
    QChar ch;
    bool literal;
};

// Classes a section by its unquoted characters, then turns it into elements. "@" or "&" makes it a
// character section, and so does "9" where there is no "#" or "0": "99/99/9999" is an input mask.
// What is left is numeric, even if it holds literals alone. Only an empty section is Vazia.
Secao montaSecao(const std::vector<Simbolo> &simbolos)
{
    Secao s;
    if (simbolos.empty())
        return s;
    bool caracteres = false, digitosNumericos = false, entrada = false;
    for (const Simbolo &x : simbolos) {
        if (x.literal)
            continue;
        caracteres |= x.ch == u'@' || x.ch == u'&';
        digitosNumericos |= x.ch == u'#' || x.ch == u'0';
        entrada |= x.ch == u'9';
    }
    if (caracteres || (entrada && !digitosNumericos)) {
        s.classe = Classe::Caracteres;
        s.daEsquerda = !caracteres;         // an input mask fills from the left
        for (const Simbolo &x : simbolos) {
            // A quoted or escaped character becomes 0 here, matches no special case and ends up as
            // a Literal.
            const char16_t c = x.literal ? 0 : x.ch.unicode();
            if (c == u'@' || (!caracteres && c == u'9'))
                s.elementos.push_back({Tipo::Caractere, x.ch});
            else if (c == u'&')
                s.elementos.push_back({Tipo::Caractere_Opcional, x.ch});
            else if (c == u'!')
                s.daEsquerda = true;
            else if (c == u'<')
                s.caixa = -1;
            else if (c == u'>')
                s.caixa = 1;
            else
                s.elementos.push_back({Tipo::Literal, x.ch});
        }
        return s;
    }

    s.classe = Classe::Numerica;
    bool ponto = false, lugarInteiro = false, virgulaPendente = false;
    for (const Simbolo &x : simbolos) {
        const char16_t c = x.literal ? 0 : x.ch.unicode();
        if (c == u'0' || c == u'#') {
            s.elementos.push_back({c == u'0' ? Tipo::Zero : Tipo::Opcional, x.ch});
            if (!ponto) {
                // A comma takes effect once another integer place follows it: "#,##0" groups,
                // while ",0" and "0,.00" do not.
                s.agrupa |= virgulaPendente;
                lugarInteiro = true;
            }
        } else if (c == u'.' && !ponto) {
            ponto = true;
            s.elementos.push_back({Tipo::Ponto, x.ch});
        } else if (c == u',') {
            // Grouping when it stands between integer places; elsewhere it has no effect.
            virgulaPendente = !ponto && lugarInteiro;
        } else if (c == u'%') {
            ++s.escala;
            s.elementos.push_back({Tipo::Percentual, x.ch});
        } else {
            s.elementos.push_back({Tipo::Literal, x.ch});
        }
    }
    return s;
}

// Splits a mask into sections, marking which characters are literal. A ";" that is quoted or
// escaped does not split. An unclosed quote runs to the end of the mask, and a lone backslash at
// the end is dropped. There is at least one section even for an empty mask, which is what lets
// callers use padrao[0] unchecked.
Padrao compila(QStringView mascara)
{
    std::vector<std::vector<Simbolo>> partes(1);
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'\\') {
            if (i + 1 < mascara.size())
                partes.back().push_back({mascara[++i], true});
        } else if (c == u'"') {
            while (++i < mascara.size() && mascara[i] != u'"')
                partes.back().push_back({mascara[i], true});
        } else if (c == u';') {
            partes.emplace_back();
        } else {
            partes.back().push_back({c, false});
        }
    }
    Padrao padrao;
    padrao.reserve(partes.size());
    for (const auto &parte : partes)
        padrao.push_back(montaSecao(parte));
    return padrao;
}

// The patterns compiled so far (the delivered dictionary has a few dozen, and
// a sheet formats every cell through one of them); shared, so that a pattern
// in use outlives a cache that is emptied.
std::shared_ptr<const Padrao> compilada(QStringView mascara)
{
    // One cache per thread, so no lock is needed.
    thread_local std::unordered_map<QString, std::shared_ptr<const Padrao>> padroes;
    const QString chave = mascara.toString();
    if (const auto it = padroes.find(chave); it != padroes.end())
        return it->second;
    // Bounds the memory taken by masks that vary; the callers' shared pointers keep their own
    // patterns alive through the clearing.
    if (padroes.size() >= 4096)
        padroes.clear();
    auto padrao = std::make_shared<const Padrao>(compila(mascara));
    padroes.emplace(chave, padrao);
    return padrao;
}

// ---- Numbers ----------------------------------------------------------------

QString formataNumero(qint64 bruto, const Padrao &padrao)
{
    // The sections are for positive, negative and zero values, and one that is missing or not
    // numeric falls back to the first. A negative section shows the sign by its own literals, so
    // no minus is added. The choice goes by the value before rounding: 0,0001 under a two-decimal
    // mask uses the first section, not the zero one.
    const Secao *s = &padrao[0];
    bool comSinal = true;
    if (bruto < 0 && padrao.size() > 1 && padrao[1].classe == Classe::Numerica) {
        s = &padrao[1];
        comSinal = false;
    } else if (bruto == 0 && padrao.size() > 2 && padrao[2].classe == Classe::Numerica) {
        s = &padrao[2];
    }
    const auto &el = s->elementos;

    // Widened before the sign is removed, since the lowest qint64 has no positive counterpart in
    // 64 bits.
    i128 v = bruto;
    const bool negativo = v < 0;
    if (negativo)
        v = -v;
    for (int i = 0; i < s->escala; ++i)
        v *= 100;

    // Without a point the iterator is the end: all elements count as the integer side and there
    // are no decimals.
    const auto itPonto = std::find_if(el.begin(), el.end(), [](const Elemento &e) { return e.tipo == Tipo::Ponto; });
    const qsizetype fimInteiro = itPonto - el.begin();
    int decimais = 0;
    for (auto it = itPonto; it != el.end(); ++it)
        decimais += it->lugarDeDigito();

    // Rounded to the pattern's decimals, halves away from zero.
    i128 inteiro;
    QString fracao;
    // For 12,345 and two decimals, v is 123450 and the divisor 100: (123450 + 50) / 100 gives
    // 1235, split into 12 and 35.
    if (decimais <= 4) {
        const i128 divisor = potencia10(4 - decimais);
        const i128 q = (v + divisor / 2) / divisor;
        inteiro = q / potencia10(decimais);
        if (decimais > 0) {
            // The added power of ten puts a 1 in front that mid(1) removes, keeping leading zeros:
            // 5 with two decimals becomes 105, then "05".
            fracao = digitos(q % potencia10(decimais) + potencia10(decimais)).mid(1);
        }
    } else {
        // The value has four decimals, so further places are filled with zeros and nothing is
        // rounded.
        inteiro = v / 10000;
        fracao = digitos(v % 10000 + 10000).mid(1) + QString(decimais - 4, u'0');
    }
    // No minus before a number that rounds to zero: -0,001 under "0.00" is "0,00".
    const bool mostraSinal = negativo && comSinal && (inteiro != 0 || fracao.count(u'0') != fracao.size());

    // A zero integer part gives no digits, so "#" places stay empty and "0" places supply the
    // zeros: 0,5 is ",50" under "#.00".
    const QString algarismos = digitos(inteiro, true);
    qsizetype primeiroLugar = -1, primeiroZero = -1;
    for (qsizetype j = 0; j < fimInteiro; ++j) {
        if (el[j].lugarDeDigito() && primeiroLugar < 0)
            primeiroLugar = j;
        if (el[j].tipo == Tipo::Zero && primeiroZero < 0)
            primeiroZero = j;
    }

    // The integer places are filled from the right; digits beyond them stay in
    // front of the first place.
    const Separadores &sep = separadores();
    QString invertido;
    qsizetype k = algarismos.size();
    int emitidos = 0;
    auto emite = [&](QChar d) {
        // Counts digits, not literals, and puts the separator in only when another digit follows,
        // so that none is left at the front. Padding zeros count too: 5 under "0,000" is "0.005".
        if (s->agrupa && emitidos > 0 && emitidos % 3 == 0)
            invertido += sep.grupo;
        invertido += d;
        ++emitidos;
    };
    // A mask such as ".00" has no integer place, but the integer digits must still appear: 12,5
    // gives "12,50".
    if (primeiroLugar < 0) {
        while (k > 0)
            emite(algarismos[--k]);
    }
    // Built from right to left, then reversed. For 1234567,8 under "#,##0.00" the four places take
    // 7, 6, 5 and 4; at the first place the loop below adds 3, 2 and 1, giving "1.234.567" before
    // the decimals.
    for (qsizetype j = fimInteiro - 1; j >= 0; --j) {
        const Elemento &e = el[j];
        if (!e.lugarDeDigito()) {
            invertido += e.ch;
            continue;
        }
        if (k > 0)
            emite(algarismos[--k]);
        else if (primeiroZero >= 0 && j >= primeiroZero)
            emite(u'0');
        if (j == primeiroLugar) {
            while (k > 0)
                emite(algarismos[--k]);
        }
    }
    std::reverse(invertido.begin(), invertido.end());

    QString texto;
    texto.reserve(invertido.size() + fracao.size() + 4);
    if (mostraSinal)
        texto += sep.menos;
    texto += invertido;

    // Decimal places: "#" places after the last "0" place drop trailing zeros;
    // a "#" before a "0" place is always shown ("0.#0" gives two decimals).
    qsizetype ultimoMostrado = -1;
    // Finds the last decimal to show: the last non-zero digit, or the last "0" place if that is
    // further right. Under "0.##" the digits "50" stop at the 5, and under "0.00" both stay.
    for (qsizetype i = 0; i < fracao.size(); ++i) {
        if (fracao[i] != u'0')
            ultimoMostrado = i;
    }
    for (qsizetype j = fimInteiro, d = 0; j < qsizetype(el.size()); ++j) {
        if (!el[j].lugarDeDigito())
            continue;
        if (el[j].tipo == Tipo::Zero)
            ultimoMostrado = std::max(ultimoMostrado, d);
        ++d;
    }
    qsizetype d = 0;
    for (qsizetype j = fimInteiro; j < qsizetype(el.size()); ++j) {
        const Elemento &e = el[j];
        if (e.tipo == Tipo::Ponto) {
            texto += sep.decimal;
        } else if (e.lugarDeDigito()) {
            if (d <= ultimoMostrado)
                texto += fracao[d];
            ++d;
        } else {
            texto += e.ch;
        }
    }
    return texto;
}

// ---- Characters -------------------------------------------------------------

QString formataCaracteres(QString valor, const Secao &s)
{
    if (s.caixa > 0)
        valor = valor.toUpper();
    else if (s.caixa < 0)
        valor = valor.toLower();
    const auto &el = s.elementos;
    const qsizetype n = el.size();
    QString texto;
    texto.reserve(std::max(n, valor.size()) + 2);

    if (s.daEsquerda) {
        qsizetype ultimo = -1;
        for (qsizetype j = 0; j < n; ++j) {
            if (el[j].lugarDeCaractere())
                ultimo = j;
        }
        qsizetype k = 0;
        for (qsizetype j = 0; j < n; ++j) {
            const Elemento &e = el[j];
            if (!e.lugarDeCaractere())
                texto += e.ch;
            else if (k < valor.size())
                texto += valor[k++];
            else if (e.tipo == Tipo::Caractere)
                texto += u' ';
            // Surplus characters go right after the last place, ahead of the literals that close
            // the mask.
            if (j == ultimo) {
                texto += QStringView(valor).mid(k);
                k = valor.size();
            }
        }
        return texto;
    }

    // The loop runs down to 0, so it ends with the leftmost place; there the surplus is put in
    // front.
    qsizetype primeiro = -1;
    for (qsizetype j = n - 1; j >= 0; --j) {
        if (el[j].lugarDeCaractere())
            primeiro = j;
    }
    qsizetype k = valor.size();
    for (qsizetype j = n - 1; j >= 0; --j) {
        const Elemento &e = el[j];
        if (!e.lugarDeCaractere())
            texto += e.ch;
        else if (k > 0)
            texto += valor[--k];
        else if (e.tipo == Tipo::Caractere)
            texto += u' ';
        if (j == primeiro) {
            while (k > 0)
                texto += valor[--k];
        }
    }
    std::reverse(texto.begin(), texto.end());
    return texto;
}

// Undoes formataCaracteres. A text of the mask's length is matched by position, so a character
// equal to a literal survives in a character place: "--1" under "@-@" gives "-1". The final trim
// removes the spaces that padded empty places.
QString leCaracteres(QStringView texto, const Secao &s)
{
    const auto &el = s.elementos;
    if (texto.size() == qsizetype(el.size())) {
        bool segueOPadrao = true;
        QString valor;
        for (qsizetype j = 0; j < texto.size() && segueOPadrao; ++j) {
            if (el[j].lugarDeCaractere())
                valor += texto[j];
            else
                segueOPadrao = texto[j] == el[j].ch;
        }
        if (segueOPadrao)
            return valor.trimmed();
    }
    // Typed without the literals, or longer than the places: drop the literals.
    QString valor;
    // Position says nothing here, so each character equal to a literal goes: "12.345" under
    // "@@.@@" gives "12345".
    for (const QChar c : texto) {
        const bool literal = std::any_of(el.begin(), el.end(), [c](const Elemento &e) {
            return e.tipo == Tipo::Literal && e.ch == c;
        });
        if (!literal)
            valor += c;
    }
    return valor.trimmed();
}

QString prefixoLiteral(const Secao &s)
{
    QString prefixo;
    for (const Elemento &e : s.elementos) {
        if (e.tipo != Tipo::Literal)
            break;
        prefixo += e.ch;
    }
    return prefixo;
}

// Division by 100 of a count of ten-thousandths, halves to even.
qint64 divide100(qint64 v)
{
    qint64 q = v / 100, r = v % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q & 1)))
        ++q;
    return q;
}

}

// ---- Reading ----------------------------------------------------------------

Leitura leRegional(QStringView texto, qint64 &dezMilesimos)
{
    const Separadores &sep = separadores();
    const QStringView t = texto.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-' || t[i] == sep.menos)) {
        negativo = t[i] != u'+';
        ++i;
    }

    // Up to 36 significant digits are kept; the rest only tells whether a
    // rounding half is exact.
    i128 mantissa = 0;
    int significativos = 0;
    int expoente = 0;
    bool restoNaoNulo = false;
    bool algumDigito = false;
    bool naFracao = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (algarismo(c)) {
            const int d = c.unicode() - u'0';
            algumDigito = true;
            // Leading zeros use up no significant digits, but those after the comma still move the
            // exponent: "0,05" is 5 with exponent -2.
            if (mantissa == 0 && d == 0) {
                expoente -= naFracao;
            } else if (significativos < 36) {
                mantissa = mantissa * 10 + d;
                ++significativos;
                expoente -= naFracao;
            } else {
                // A dropped integer digit still raises the exponent, to keep the magnitude; a
                // dropped decimal changes nothing but the rounding of a half.
                expoente += !naFracao;
                restoNaoNulo |= d != 0;
            }
        } else if (c == sep.grupo && !naFracao) {
            // A group separator needs a digit on both sides, but groups of three are not required:
            // "1.2" reads as 12.
            const bool entreDigitos = i > 0 && algarismo(t[i - 1]) && i + 1 < n && algarismo(t[i + 1]);
            if (!entreDigitos)
                return Leitura::Nao_Numero;
        } else if (c == sep.decimal && !naFracao) {
            naFracao = true;
        } else {
            break;
        }
    }
    if (!algumDigito)
        return Leitura::Nao_Numero;

    if (i < n) {
        if (t[i] != u'E' && t[i] != u'e')
            return Leitura::Nao_Numero;
        ++i;
        bool expNegativo = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            expNegativo = t[i] == u'-';
            ++i;
        }
        if (i >= n)
            return Leitura::Nao_Numero;
        int e = 0;
        for (; i < n; ++i) {
            if (!algarismo(t[i]))
                return Leitura::Nao_Numero;
            // The cap keeps a long exponent from overflowing the int.
            e = std::min(e * 10 + (t[i].unicode() - u'0'), 100000);
        }
        expoente += expNegativo ? -e : e;
    }

    // Settled before the scaling, or a zero with a large exponent, such as "0e99", would count as
    // an overflow.
    if (mantissa == 0) {
        dezMilesimos = 0;
        return Leitura::Numero;
    }
    const int k = expoente + 4;
    i128 v;
    if (k >= 0) {
        // The largest qint64 has 19 digits, so a longer result cannot fit. Stopping here also
        // keeps the power and the product within 128 bits.
        if (significativos + k > 19)
            return Leitura::Estouro;
        v = mantissa * potencia10(k);
    } else {
        const int descartados = -k;
        // With more digits to drop than there are, the value is under a tenth of a unit and rounds
        // to 0. With equally many it can still round up, so it goes through the division.
        if (descartados > significativos) {
            v = 0;
        } else {
            const i128 divisor = potencia10(descartados);
            v = mantissa / divisor;
            const i128 resto = mantissa % divisor;
            const i128 metade = divisor / 2;
            // Halves go to the even neighbour unless a dropped digit shows that it was more than a
            // half: "0,00005" gives 0 and "0,00015" gives 2 ten-thousandths.
            if (resto > metade || (resto == metade && (restoNaoNulo || (v & 1))))
                ++v;
        }
    }
    if (negativo)
        v = -v;
    // Checked after the sign is applied, because the negative range reaches one unit further than
    // the positive.
    if (v > MaximoBruto || v < MinimoBruto)
        return Leitura::Estouro;
    dezMilesimos = qint64(v);
    return Leitura::Numero;
}

// Writes up to four decimals, without grouping or trailing zeros: 12500 is "1,25" and 500 is
// "0,05".
QString textoRegional(i128 dezMilesimos)
{
    const Separadores &sep = separadores();
    i128 v = dezMilesimos;
    QString texto;
    if (v < 0) {
        texto += sep.menos;
        v = -v;
    }
    texto += digitos(v / 10000);
    int fracao = int(v % 10000);
    if (fracao != 0) {
        int casas = 4;
        while (fracao % 10 == 0) {
            fracao /= 10;
            --casas;
        }
        texto += sep.decimal;
        texto += digitos(fracao + potencia10(casas)).mid(1);
    }
    return texto;
}

QString formata(qint64 dezMilesimos, QStringView mascara)
{
    if (mascara.isEmpty())
        return textoRegional(dezMilesimos);
    const std::shared_ptr<const Padrao> compilado = compilada(mascara);
    const Padrao &padrao = *compilado;
    switch (padrao[0].classe) {
    case Classe::Numerica: return formataNumero(dezMilesimos, padrao);
    case Classe::Caracteres: return formataCaracteres(textoRegional(dezMilesimos), padrao[0]);
    case Classe::Vazia: break;
    }
    return textoRegional(dezMilesimos);
}

QString formata(const QString &valor, QStringView mascara)
{
    if (mascara.isEmpty())
        return valor;
    const std::shared_ptr<const Padrao> compilado = compilada(mascara);
    const Padrao &padrao = *compilado;
    switch (padrao[0].classe) {
    case Classe::Numerica: {
        qint64 bruto = 0;
        // A text that is no regional number is returned as it came, so that nothing is hidden
        // behind a zero.
        return leRegional(valor, bruto) == Leitura::Numero ? formataNumero(bruto, padrao) : valor;
    }
    case Classe::Caracteres: {
        // In a character mask the second section, if it has content, is the form of an empty
        // value.
        const bool vazio = valor.isEmpty() && padrao.size() > 1 && padrao[1].classe != Classe::Vazia;
        return formataCaracteres(valor, padrao[vazio ? 1 : 0]);
    }
    case Classe::Vazia: break;
    }
    return valor;
}

// Reads a number typed or shown under a mask. It strips the literals of the section in use, leaves
// the rest to leRegional, then undoes the percent scaling. On failure `dezMilesimos` is left
// alone.
Leitura leNumero(QStringView texto, QStringView mascara, qint64 &dezMilesimos)
{
    const std::shared_ptr<const Padrao> compilado = compilada(mascara);
    const Padrao &padrao = *compilado;
    if (padrao[0].classe != Classe::Numerica)
        return leRegional(texto, dezMilesimos);

    const QStringView t = texto.trimmed();
    const Secao *s = &padrao[0];
    bool negativo = false;
    if (padrao.size() > 1 && padrao[1].classe == Classe::Numerica) {
        const QString prefixo = prefixoLiteral(padrao[1]);
        // The negative section is recognised by its leading literals, which must differ from those
        // of the first. Under "0.00;(0.00)" the text "(12,50)" starts with "(", loses both
        // brackets and becomes -125000.
        if (!prefixo.isEmpty() && prefixo != prefixoLiteral(padrao[0]) && t.startsWith(prefixo)) {
            s = &padrao[1];
            negativo = true;
        }
    }

    const Separadores &sep = separadores();
    QString numero;
    numero.reserve(t.size());
    for (const QChar c : t) {
        const bool deNumero = algarismo(c) || c == sep.decimal || c == sep.grupo || c == sep.menos || c == u'+';
        const bool literal = std::any_of(s->elementos.begin(), s->elementos.end(), [c](const Elemento &e) {
            return (e.tipo == Tipo::Literal || e.tipo == Tipo::Percentual) && e.ch == c;
        });
        // Characters of a number stay even where the mask has them as literals. An unknown
        // character stays too, so that leRegional refuses the text instead of reading part of it.
        if (deNumero || !literal)
            numero += c;
    }
    qint64 bruto = 0;
    const Leitura leitura = leRegional(numero, bruto);
    if (leitura != Leitura::Numero)
        return leitura;
    // Formatting multiplied by 100 for each "%", so reading divides: "12,5%" is 125000, then 1250,
    // which is 0,125.
    for (int i = 0; i < s->escala; ++i)
        bruto = divide100(bruto);
    dezMilesimos = negativo ? -bruto : bruto;
    return Leitura::Numero;
}

QString le(QStringView texto, QStringView mascara)
{
    if (mascara.isEmpty())
        return texto.toString();
    const std::shared_ptr<const Padrao> compilado = compilada(mascara);
    const Padrao &padrao = *compilado;
    switch (padrao[0].classe) {
    case Classe::Numerica: {
        qint64 bruto = 0;
        // A number comes back in plain regional notation, without mask or grouping; an unreadable
        // text is returned as typed.
        return leNumero(texto, mascara, bruto) == Leitura::Numero ? textoRegional(bruto) : texto.toString();
    }
    case Classe::Caracteres: return leCaracteres(texto, padrao[0]);
    case Classe::Vazia: break;
    }
    return texto.toString();
}

}

namespace Mascara {

// Counts the places after the first point and stops at the first other character, so
// "#,##0.00;(0.00)" gives 2 and the second section is not counted.
int decimais(QStringView padrao)
{
    if (padrao.startsWith(u'@'))
        return 0;
    const qsizetype ponto = padrao.indexOf(u'.');
    if (ponto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = ponto + 1; i < padrao.size(); ++i) {
        const QChar c = padrao[i];
        if (c == u'.')
            continue;
        if (c != u'#' && c != u'9' && c != u'0')
            break;
        ++n;
    }
    return n;
}

// Counts the digits after the last comma and skips other characters: "12,50%" gives 2. A text
// without a comma has none, whatever points it holds.
int decimaisDigitadas(QStringView texto)
{
    const qsizetype virgula = texto.lastIndexOf(u',');
    if (virgula < 0)
        return 0;
    int n = 0;
    for (qsizetype i = virgula + 1; i < texto.size(); ++i)
        if (algarismo(texto[i]))
            ++n;
    return n;
}

// Compares digits as typed, trailing zeros included: "1,500" does not fit "0.00".
bool cabeNasDecimais(QStringView texto, QStringView padrao)
{
    return decimaisDigitadas(texto) <= decimais(padrao);
}

QString mascaraEntradaQt(QStringView mascara)
{
    // The characters that mean something in a Qt input mask.
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb<>![]{}\\;");
    QString qt;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        QChar c = mascara[i];
        // In a Qt input mask "0" is an optional digit and "9" a required one, so this lets a field
        // be left partly filled: "99/99" becomes "00/00".
        if (c == u'9') {
            qt += u'0';
            continue;
        }
        // The escaped character is taken by itself and escaped again below if Qt gives it a
        // meaning, so an escaped 9 stays a literal 9.
        if (c == u'\\' && i + 1 < mascara.size())
            c = mascara[++i];
        if (especiais.contains(c))
            qt += u'\\';
        qt += c;
    }
    return qt;
}

}
