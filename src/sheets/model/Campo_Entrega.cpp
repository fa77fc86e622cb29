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

namespace {

Falha Le_Real(double d, Valor &numero)
{
    if (std::isnan(d))
        return Falha::Nao_Numero;
    if (std::isinf(d))
        return Falha::Nao_Numero;   // no figure to show: as NaN
    try {
        numero = Valor::deDouble(d);
    } catch (const FalhaCalculo &) {
        return Falha::Largo;
    }
    return Falha::Nenhuma;
}

// The notation without the spaces around: a sign, digits and at most one
// point, with at least one digit. No exponent, no grouping, no comma.
bool Notacao_C_Aparada(QStringView texto)
{
    qsizetype i = 0;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-'))
        ++i;
    bool digito = false, ponto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c >= u'0' && c <= u'9')
            digito = true;
        else if (c == u'.' && !ponto)
            ponto = true;
        else
            return false;
    }
    return digito;
}

Falha Le_Texto(QStringView texto, Valor &numero)
{
    texto = Cadeia::Apara_Vista(texto);
    if (!Notacao_C_Aparada(texto))
        return Falha::Nao_Numero;
    bool ok = false;
    try {
        if (const qlonglong n = texto.toLongLong(&ok); ok) {
            numero = Valor::deInteiro(n);
            return Falha::Nenhuma;
        }
    } catch (const FalhaCalculo &) {
        return Falha::Largo;
    }
    const double d = texto.toDouble(&ok);
    if (!ok)
        return Falha::Largo;   // digits past even a double's range
    return Le_Real(d, numero);
}

}

Armazenado De_Variante(const QVariant &valor, QString &guardado)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return Armazenado::deReal(valor.toDouble());
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return Armazenado::deInteiro(valor.toLongLong());
    case QMetaType::QString:
        return Armazenado::deTexto(*static_cast<const QString *>(valor.constData()));
    default:
        guardado = valor.toString();
        return Armazenado::deOutro(guardado);
    }
}

bool Em_Branco(const Armazenado &valor)
{
    return valor.tipo == Armazenado::Tipo::Nulo
           || (valor.tipo == Armazenado::Tipo::Texto && Cadeia::Apara_Vista(valor.texto).isEmpty());
}

Falha Le_Numero(const Armazenado &valor, Valor &numero)
{
    switch (valor.tipo) {
    case Armazenado::Tipo::Real:
        return Le_Real(valor.real, numero);
    case Armazenado::Tipo::Inteiro:
        try {
            numero = Valor::deInteiro(valor.inteiro);
        } catch (const FalhaCalculo &) {
            return Falha::Largo;
        }
        return Falha::Nenhuma;
    case Armazenado::Tipo::Nulo: case Armazenado::Tipo::Texto: case Armazenado::Tipo::Outro:
        break;
    }
    return Le_Texto(valor.texto, numero);
}

bool Notacao_C(QStringView texto)
{
    return Notacao_C_Aparada(Cadeia::Apara_Vista(texto));
}

namespace {

// A value no amount holds as it is shown: a number in full digits, a text as stored.
QString Texto_Danificado(const Armazenado &armazenado)
{
    switch (armazenado.tipo) {
    case Armazenado::Tipo::Real:
        return std::isfinite(armazenado.real) ? Valor::textoDeDouble(armazenado.real) : QString::number(armazenado.real);
    case Armazenado::Tipo::Inteiro:
        return QString::number(armazenado.inteiro);
    case Armazenado::Tipo::Nulo: case Armazenado::Tipo::Texto: case Armazenado::Tipo::Outro:
        break;
    }
    return armazenado.texto.toString();
}

}

Leitura Le_Valor(const QVariant &valor)
{
    QString guardado;
    const Armazenado armazenado = De_Variante(valor, guardado);
    Leitura leitura;
    if (Em_Branco(armazenado)) {
        leitura.branco = true;
        return leitura;
    }
    leitura.falha = Le_Numero(armazenado, leitura.numero);
    switch (leitura.falha) {
    case Falha::Nenhuma: case Falha::Negativo:
        leitura.falha = Falha::Nenhuma;
        break;
    case Falha::Largo: case Falha::Nao_Numero:
        leitura.texto = Texto_Danificado(armazenado);
        break;
    }
    return leitura;
}

Falha_Valor_Danificado Falha_Leitura(const Leitura &leitura)
{
    if (leitura.falha == Falha::Largo)
        return Falha_Valor_Danificado(QStringLiteral("O valor gravado %1 excede o maior valor que uma quantia "
                                                     "comporta: o cálculo que o lê não foi feito.")
                                          .arg(leitura.texto));
    return Falha_Valor_Danificado(
        QStringLiteral("O valor gravado \"%1\" não é um número: o cálculo que o lê não foi feito.").arg(leitura.texto));
}

Falha Em_Unidades(Valor numero, Formato_Numero formato, qint64 &unidades)
{
    static constexpr qint64 Divisores[] = {10000, 1000, 100, 10, 1};
    if (formato.decimais < 0 || formato.decimais > 4)
        return Falha::Largo;
    if (numero < Valor() && !formato.comSinal)
        return Falha::Negativo;
    try {
        unidades = numero.arredondaDecimais(formato.decimais).bruto() / Divisores[formato.decimais];
    } catch (const FalhaCalculo &) {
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
    const quint64 limite = Potencias[std::min<std::size_t>(digitos, Potencias.size() - 1)];
    const quint64 magnitude = unidades < 0 ? 0 - quint64(unidades) : quint64(unidades);
    return magnitude < limite ? Falha::Nenhuma : Falha::Largo;
}

Falha Confere_Armazenado(const QVariant &valor, int largura, Formato_Numero formato)
{
    QString guardado;
    const Armazenado armazenado = De_Variante(valor, guardado);
    if (Em_Branco(armazenado))
        return Falha::Nenhuma;
    Valor numero;
    if (const Falha falha = Le_Numero(armazenado, numero); falha != Falha::Nenhuma)
        return falha;
    qint64 unidades = 0;
    return Em_Unidades(numero, largura, formato, unidades);
}

QString Maior_Valor(int largura, Formato_Numero formato, int decimais)
{
    // Every position a nine, the last `casas` of them after the comma.
    const int posicoes = std::max(largura, 1);
    const int casas = std::max(formato.decimais, 0);
    const int mostradas = decimais < 0 ? casas : std::min(decimais, casas);
    const int inteiros = posicoes - casas;
    QString texto;
    for (int i = 0; i < inteiros; ++i) {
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
    const int valores = Config_Fichas::Forma_Periodo_Ficha(ficha.trimmed().toUpper()).valores;
    return valores > 0 ? valores : 3;
}

}
