#include "Leiaute_Copia.h"

#include "platform/CheckValue.h"
#include "platform/Schema.h"

#include <QRegularExpression>

#include <cmath>

namespace Leiaute_Copia {

namespace {

constexpr qint64 Escala = 10000;

// 10 to the power n, for n up to 18.
qint64 potencia10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

const QString Grande_Demais = QStringLiteral("é grande demais para o campo");
const QString Nao_Numero = QStringLiteral("não é um número");

// A number at its width with leading zeros; a negative one is "-" and the
// digits of its magnitude in the width left.
QString anexaNumero(qint64 n, int largura, bool comSinal, QByteArray &linha)
{
    if (n < 0 && !comSinal)
        return Grande_Demais;
    const int digitos = n < 0 ? largura - 1 : largura;
    const qint64 magnitude = n < 0 ? -n : n;
    if (magnitude >= potencia10(digitos))
        return Grande_Demais;
    if (n < 0)
        linha += '-';
    linha += QByteArray::number(magnitude).rightJustified(digitos, '0');
    return QString();
}

bool eInteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The value rounded to a whole number after scaling (by 10000 for the
// amounts, by 1 for the counts and keys), halves to even as the amounts are;
// false when it is no number or beyond any width.
bool inteiroEscalado(const QVariant &v, qint64 escala, qint64 &resultado)
{
    if (eInteiro(v)) {
        const qint64 n = v.toLongLong();
        if (n > potencia10(18) / escala || n < -potencia10(18) / escala)
            return false;
        resultado = n * escala;
        return true;
    }
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return false;
    const double escalado = std::nearbyint(v.toDouble() * double(escala));
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 1e18)
        return false;
    resultado = qint64(escalado);
    return true;
}

QString codificaNumero(const Campo &campo, const QVariant &valor, QByteArray &linha)
{
    const bool escalado = campo.tipo == Tipo::Integer || campo.tipo == Tipo::Single || campo.tipo == Tipo::Double;
    qint64 n = 0;
    if (!inteiroEscalado(valor, escalado ? Escala : 1, n))
        return eInteiro(valor) || valor.typeId() == QMetaType::Double ? Grande_Demais : Nao_Numero;
    return anexaNumero(n, Largura(campo), campo.tipo != Tipo::Byte, linha);
}

QString caractereRecusado(const QString &texto, qsizetype i)
{
    const QChar c = texto[i];
    if (c == u'\r' || c == u'\n')
        return QStringLiteral("contém uma quebra de linha");
    if (c == QChar(0x1A))
        return QStringLiteral("contém o caractere de fim de arquivo (1A)");
    if (CheckValue::naPagina(c))
        return QString();
    const bool par = c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
    return QStringLiteral("contém o caractere \"%1\", que a cópia não pode gravar").arg(texto.mid(i, par ? 2 : 1));
}

QString codificaTexto(const Campo &campo, const QVariant &valor, QByteArray &linha)
{
    if (valor.typeId() == QMetaType::QByteArray)
        return QStringLiteral("não é um texto");
    const QString texto = valor.toString();
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (const QString motivo = caractereRecusado(texto, i); !motivo.isEmpty())
            return motivo;
    if (texto.size() > campo.tamanho)
        return QStringLiteral("tem %1 caracteres, mais que os %2 do campo").arg(texto.size()).arg(campo.tamanho);
    linha += CheckValue::bytesDoTexto(texto);
    linha += QByteArray(campo.tamanho - texto.size(), ' ');
    return QString();
}

}

Campo Descreve(const QString &nome, const QString &declarado, bool chavePrimaria)
{
    static const QRegularExpression texto(QStringLiteral("^TEXT\\s*\\(\\s*(\\d+)\\s*\\)$"));
    Campo campo{nome, Tipo::Outro, 0, declarado};
    const QString tipo = declarado.trimmed().toUpper();
    if (const QRegularExpressionMatch m = texto.match(tipo); m.hasMatch()) {
        campo.tipo = Tipo::Text;
        campo.tamanho = m.captured(1).toInt();
    } else if (tipo == u"BOOLEAN") {
        campo.tipo = Tipo::Boolean;
    } else if (tipo == u"BYTE") {
        campo.tipo = Tipo::Byte;
    } else if (tipo == u"INTEGER") {
        campo.tipo = chavePrimaria ? Tipo::Long : Tipo::Integer;
    } else if (tipo == u"LONG") {
        campo.tipo = Tipo::Long;
    } else if (tipo == u"SINGLE") {
        campo.tipo = Tipo::Single;
    } else if (tipo == u"DOUBLE") {
        campo.tipo = Tipo::Double;
    }
    return campo;
}

QList<Campo> Campos_Tabela(const QSqlDatabase &db, const QString &tabela)
{
    const QStringList nomes = Schema::colunas(db, tabela);
    const QStringList tipos = Schema::tipos(db, tabela);
    const QStringList chaves = Schema::chavesPrimarias(db, tabela);
    QList<Campo> campos;
    for (qsizetype i = 0; i < nomes.size() && i < tipos.size(); ++i)
        campos << Descreve(nomes[i], tipos[i], chaves.contains(nomes[i]));
    return campos;
}

int Largura(const Campo &campo)
{
    switch (campo.tipo) {
    case Tipo::Boolean: return 1;
    case Tipo::Byte: return 3;
    case Tipo::Integer: return 9;
    case Tipo::Long: return 10;
    case Tipo::Single: return 14;
    case Tipo::Double: return 18;
    case Tipo::Text: return campo.tamanho;
    case Tipo::Outro: break;
    }
    return 0;
}

int Largura_Linha(const QList<Campo> &campos)
{
    int largura = 2;
    for (const Campo &c : campos)
        largura += Largura(c);
    return largura;
}

QString Codifica(const Campo &campo, const QVariant &valor, QByteArray &linha)
{
    if (campo.tipo == Tipo::Outro)
        return QStringLiteral("é do tipo %1, que a cópia não sabe gravar").arg(campo.declarado);
    if (valor.isNull()) {
        linha += QByteArray(Largura(campo), campo.tipo == Tipo::Text ? ' ' : '0');
        return QString();
    }
    switch (campo.tipo) {
    case Tipo::Boolean:
        if (!eInteiro(valor) && valor.typeId() != QMetaType::Double)
            return Nao_Numero;
        linha += valor.toDouble() != 0 ? '1' : '0';
        return QString();
    case Tipo::Text:
        return codificaTexto(campo, valor, linha);
    default:
        return codificaNumero(campo, valor, linha);
    }
}

}
