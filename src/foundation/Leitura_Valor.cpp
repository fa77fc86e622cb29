/*
 * Sorts a stored database value into blank, amount, number too wide for an amount, or no number. A
 * QVariant or a statement cell is first reduced to an Armazenado, and the Le_Valor that takes one
 * does the rest: it tests for a blank, has Le_Numero convert by kind, then adds the text and
 * figure by which a damaged value is shown. An Armazenado views its text without owning it, so the
 * string behind it has to live until the reading is finished. The Leitura that comes out owns its
 * text and can outlive them both.
 */
#include "foundation/Leitura_Valor.h"

#include "foundation/Cadeia.h"

#include <QString>

#include <cmath>

namespace Leitura_Valor {

namespace {

// NaN and the infinities are sorted out before the conversion, so that what deDouble throws can
// only mean a finite real that is too wide. On failure `numero` keeps what it held.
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
    // A sign or a point alone fails here, while ".5" and "5." pass.
    return digito;
}

// The notation is checked first because Qt's own conversions also take exponents, "inf" and "nan".
// Whole numbers are tried as integers before doubles, as a double would turn 9007199254740993 into
// 9007199254740992. A text with a point, or with too many digits for 64 bits, fails toLongLong and
// goes on to the double.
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
        // Reaches the string inside the variant: toString() would return a temporary and leave the
        // view dangling.
        return Armazenado::deTexto(*static_cast<const QString *>(valor.constData()));
    default:
        guardado = valor.toString();
        return Armazenado::deOutro(guardado);
    }
}

// An Outro is left out on purpose of the rule: a BLOB of empty text goes on to Le_Numero and comes
// back as Nao_Numero, not as 0.
bool Em_Branco(const Armazenado &valor)
{
    return valor.tipo == Armazenado::Tipo::Nulo
           || (valor.tipo == Armazenado::Tipo::Texto && Cadeia::Apara_Vista(valor.texto).isEmpty());
}

// Callers test Em_Branco first. A Null that got here would be read as an empty text and reported
// as Nao_Numero.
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
        // Full digits suit finite reals alone; NaN and the infinities are written by
        // QString::number as words.
        return std::isfinite(armazenado.real) ? Valor::textoDeDouble(armazenado.real) : QString::number(armazenado.real);
    case Armazenado::Tipo::Inteiro:
        return QString::number(armazenado.inteiro);
    case Armazenado::Tipo::Nulo: case Armazenado::Tipo::Texto: case Armazenado::Tipo::Outro:
        break;
    }
    return armazenado.texto.toString();
}

// The figure of a number beyond an amount: a stored number as it is, a text
// (in the C notation, as Le_Numero took it) as a double reads it.
std::optional<double> Figura_Larga(const Armazenado &armazenado)
{
    switch (armazenado.tipo) {
    case Armazenado::Tipo::Real:
        return std::isfinite(armazenado.real) ? std::optional<double>(armazenado.real) : std::nullopt;
    case Armazenado::Tipo::Inteiro:
        return double(armazenado.inteiro);
    case Armazenado::Tipo::Nulo: case Armazenado::Tipo::Texto: case Armazenado::Tipo::Outro:
        break;
    }
    bool ok = false;
    const double d = Cadeia::Apara_Vista(armazenado.texto).toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

}

Leitura Le_Valor(const QVariant &valor)
{
    // Declared here so that a text De_Variante stores in it is still alive while Le_Valor reads
    // the view.
    QString guardado;
    return Le_Valor(De_Variante(valor, guardado));
}

Leitura Le_Valor(const Armazenado &armazenado)
{
    Leitura leitura;
    if (Em_Branco(armazenado)) {
        leitura.branco = true;
        return leitura;
    }
    leitura.falha = Le_Numero(armazenado, leitura.numero);
    switch (leitura.falha) {
    // Le_Numero applies no format, so a negative amount is a good one here; Negativo folds into
    // Nenhuma to keep Danificado() false.
    case Falha::Nenhuma: case Falha::Negativo:
        leitura.falha = Falha::Nenhuma;
        break;
    case Falha::Largo:
        leitura.figura = Figura_Larga(armazenado);
        leitura.texto = Texto_Danificado(armazenado);
        break;
    case Falha::Nao_Numero:
        leitura.texto = Texto_Danificado(armazenado);
        break;
    }
    return leitura;
}

Leitura Le_Celula(const PreparedStatement::Cell &celula)
{
    switch (celula.type) {
    case PreparedStatement::Cell::Real:
        return Le_Valor(Armazenado::deReal(celula.real));
    case PreparedStatement::Cell::Integer:
        return Le_Valor(Armazenado::deInteiro(celula.integer));
    case PreparedStatement::Cell::Text: {
        // A named local, since deTexto keeps a view of it until Le_Valor returns.
        const QString texto = QString::fromUtf8(celula.bytes);
        return Le_Valor(Armazenado::deTexto(texto));
    }
    case PreparedStatement::Cell::Blob: {
        const QString texto = QString::fromUtf8(celula.bytes);
        return Le_Valor(Armazenado::deOutro(texto));
    }
    case PreparedStatement::Cell::Null:
        break;
    }
    return Le_Valor(Armazenado());
}

Valor Leitura::Quantia() const
{
    if (Danificado())
        throw Falha_Leitura(*this);
    return numero;
}

// Builds the exception and returns it; the throw is left to the caller, as in Quantia.
Falha_Valor_Danificado Falha_Leitura(const Leitura &leitura)
{
    if (leitura.falha == Falha::Largo)
        return Falha_Valor_Danificado(QStringLiteral("O valor gravado %1 excede o maior valor que uma quantia "
                                                     "comporta: o cálculo que o lê não foi feito.")
                                          .arg(leitura.texto));
    return Falha_Valor_Danificado(
        QStringLiteral("O valor gravado \"%1\" não é um número: o cálculo que o lê não foi feito.").arg(leitura.texto));
}

}
