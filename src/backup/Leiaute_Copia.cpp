#include "Leiaute_Copia.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Valor.h"
#include "platform/CheckValue.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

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

// An amount's ten-thousandths in whole units of the scale, halves to even.
qint64 naEscala(qint64 bruto, qint64 escala)
{
    if (escala == Escala)
        return bruto;
    qint64 n = bruto / Escala;
    const qint64 resto = bruto % Escala < 0 ? -(bruto % Escala) : bruto % Escala;
    if (resto * 2 > Escala || (resto * 2 == Escala && n % 2 != 0))
        n += bruto < 0 ? -1 : 1;
    return n;
}

// A whole number as it is; any other value read as every stored value is
// (Campo_Entrega::Le_Valor): a real, or a text or BLOB in the C notation the
// program stores, a blank text as zeros; a damaged value refused by its kind.
QString codificaNumero(const Campo &campo, const QVariant &valor, QByteArray &linha)
{
    const bool escalado = campo.tipo == Tipo::Integer || campo.tipo == Tipo::Single || campo.tipo == Tipo::Double;
    const qint64 escala = escalado ? Escala : 1;
    qint64 n = 0;
    if (eInteiro(valor)) {
        if (!inteiroEscalado(valor, escala, n))
            return Grande_Demais;
    } else {
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(valor);
        if (leitura.falha == Campo_Entrega::Falha::Nao_Numero)
            return Nao_Numero;
        if (leitura.falha == Campo_Entrega::Falha::Largo)
            return Grande_Demais;
        if (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float)
            n = naEscala(leitura.numero.bruto(), escala);
        else if (!inteiroEscalado(valor, escala, n))
            return Grande_Demais;
    }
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

// The marked forms of a number field, which hold a value that no number
// of the field gives back as stored: blanks fill the field after them.
QString anexaMarcado(const Campo &campo, const QByteArray &forma, QByteArray &linha)
{
    if (forma.size() > Largura(campo))
        return QStringLiteral("não cabe no campo tal como está gravado (%1 caracteres, o campo tem %2)")
            .arg(forma.size())
            .arg(Largura(campo));
    linha += forma;
    linha += QByteArray(Largura(campo) - forma.size(), ' ');
    return QString();
}

// A text in a number field, between double quotes, its blanks kept.
QString codificaTextoMarcado(const Campo &campo, const QString &texto, QByteArray &linha)
{
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (const QString motivo = caractereRecusado(texto, i); !motivo.isEmpty())
            return motivo;
    return anexaMarcado(campo, '"' + CheckValue::bytesDoTexto(texto) + '"', linha);
}

// The shortest text of a real that reads back as the same real.
QByteArray textoReal(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
}

// A whole-number field holding a real with a fraction: the number's digits
// would round it.
bool realFracionado(const Campo &campo, const QVariant &valor)
{
    if (campo.tipo != Tipo::Byte && campo.tipo != Tipo::Integer && campo.tipo != Tipo::Long)
        return false;
    if (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float)
        return false;
    const double d = valor.toDouble();
    return std::isfinite(d) && d != std::trunc(d);
}

// A number field holds a number as digits; a text, a BLOB or a real with a
// fraction in a whole-number field (left by another program or a damaged
// file) keeps its marked form, so that the copy gives it back as stored:
// "text" in double quotes, #BLOB in upper-case hexadecimal, the real as its
// shortest text.
std::optional<QString> codificaMarcado(const Campo &campo, const QVariant &valor, QByteArray &linha)
{
    if (campo.tipo == Tipo::Boolean || campo.tipo == Tipo::Text || campo.tipo == Tipo::Outro)
        return std::nullopt;
    if (valor.typeId() == QMetaType::QString) {
        // A text of blanks reads as zeros by every reader: where its marked
        // form does not fit, the zeros it has always been written as.
        const QString texto = valor.toString();
        if (texto.size() + 2 > Largura(campo) && Leitura_Valor::Em_Branco(Leitura_Valor::Armazenado::deTexto(texto)))
            return std::nullopt;
        return codificaTextoMarcado(campo, texto, linha);
    }
    if (valor.typeId() == QMetaType::QByteArray)
        return anexaMarcado(campo, '#' + valor.toByteArray().toHex().toUpper(), linha);
    if (realFracionado(campo, valor))
        return anexaMarcado(campo, textoReal(valor.toDouble()), linha);
    return std::nullopt;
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
        campo.automatico = chavePrimaria;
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
    QList<Campo> campos;
    for (const Schema::Coluna &coluna : Schema::descricao(db, tabela))
        campos << Descreve(coluna.nome, coluna.tipo, coluna.chavePrimaria);
    return campos;
}

QList<Tabela> Descreve_Tabelas(const QSqlDatabase &db)
{
    QList<Tabela> tabelas;
    const QStringList nomes = Banco::Lista_Tabelas_Declaracao();
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        Tabela t{QByteArray::number(i + 1).rightJustified(2, '0'), nomes[i], Campos_Tabela(db, nomes[i])};
        if (t.campos.isEmpty())
            throw RuntimeError::Raised(RuntimeError::Error{
                RuntimeError::TableNotFound, QStringLiteral("A tabela %1 não existe no banco de dados.").arg(t.nome)});
        tabelas << t;
    }
    return tabelas;
}

int Primeira_Tabela_Grupo(const QList<Tabela> &tabelas)
{
    const int total = int(tabelas.size());
    for (int n = 27; n <= total; ++n)
        if (tabelas[n - 1].nome.startsWith(QStringLiteral("TC")))
            return n;
    return total;
}

int Fim_Grupo(const QList<Tabela> &tabelas, int primeira)
{
    const int ultima = int(tabelas.size());       // the last table is no group's
    const QString prefixo = tabelas[primeira - 1].nome.left(3);
    int fim = primeira + 1;
    while (fim < ultima && tabelas[fim - 1].nome.left(3) == prefixo)
        ++fim;
    return fim;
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
    if (const std::optional<QString> motivo = codificaMarcado(campo, valor, linha))
        return *motivo;
    switch (campo.tipo) {
    case Tipo::Boolean: {
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(valor);
        if (leitura.falha == Campo_Entrega::Falha::Nao_Numero)
            return Nao_Numero;
        linha += leitura.Danificado() || leitura.numero != Valor() ? '1' : '0';
        return QString();
    }
    case Tipo::Text:
        return codificaTexto(campo, valor, linha);
    default:
        return codificaNumero(campo, valor, linha);
    }
}

}

namespace Leiaute_Copia {

namespace {

const QString Fora_Do_Formato = QStringLiteral("não está no formato do campo");

// A number of the copy within the range of its field's type: a Byte is 0 to
// 255, an Integer a 16-bit and a Long a 32-bit whole number. The width of the
// slice lets larger numbers through, which no table could have held.
QString Na_Faixa(qint64 n, qint64 minimo, qint64 maximo, QVariant &valor)
{
    if (n < minimo || n > maximo)
        return QStringLiteral("tem o valor %1, fora dos limites do campo (%2 a %3)").arg(n).arg(minimo).arg(maximo);
    valor = n;
    return QString();
}

// Digits, or "-" and digits, as a whole number (18 digits at most fit).
bool inteiro(QByteArrayView fatia, bool comSinal, qint64 &n)
{
    const bool negativo = comSinal && fatia.startsWith('-');
    const QByteArrayView numero = negativo ? fatia.sliced(1) : fatia;
    if (numero.isEmpty())
        return false;
    qint64 valor = 0;
    for (char c : numero) {
        if (c < '0' || c > '9')
            return false;
        valor = valor * 10 + (c - '0');
    }
    n = negativo ? -valor : valor;
    return true;
}

// A scaled whole number back to a whole one, halves away from zero.
qint64 arredonda(qint64 n, qint64 escala)
{
    const qint64 q = n / escala;
    const qint64 r = n % escala;
    if (2 * (r < 0 ? -r : r) >= escala)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

// The text without its blanks around, taken off the bytes before the rest is
// decoded: the blank only, as every reader of a stored text trims it
// (Cadeia::Apara), so that a tab or a non-breaking space around a text (a
// place "\t1" is no place) comes back as stored. A field is mostly the
// blanks that fill it on the right, passed eight at a time.
QString decodificaTexto(QByteArrayView fatia, QVariant &valor)
{
    const char *dados = fatia.data();
    const auto n = std::size_t(fatia.size());
    if (std::memchr(dados, '\r', n) || std::memchr(dados, '\n', n) || std::memchr(dados, 0x1A, n))
        return QStringLiteral("contém uma quebra de linha");
    qsizetype inicio = 0;
    qsizetype fim = fatia.size();
    while (fim - inicio >= 8 && std::memcmp(dados + fim - 8, "        ", 8) == 0)
        fim -= 8;
    while (fim > inicio && dados[fim - 1] == ' ')
        --fim;
    while (inicio < fim && dados[inicio] == ' ')
        ++inicio;
    valor = inicio == fim ? QVariant() : QVariant(CheckValue::textoDosBytes(fatia.sliced(inicio, fim - inicio)));
    return QString();
}

// A marked form of a number field (see codificaMarcado), read back only
// as the writer writes it: a text in double quotes, # and the BLOB's bytes
// in upper-case hexadecimal, a real with a fraction as its shortest text in
// a whole-number field; blanks after it. False for any other slice.
bool decodificaMarcado(const Campo &campo, QByteArrayView fatia, QVariant &valor)
{
    qsizetype fim = fatia.size();
    while (fim > 0 && fatia[fim - 1] == ' ')
        --fim;
    const QByteArrayView forma = fatia.first(fim);
    if (forma.size() >= 2 && forma.front() == '"' && forma.back() == '"') {
        const QByteArrayView bytes = forma.sliced(1, forma.size() - 2);
        const auto n = std::size_t(bytes.size());
        if (std::memchr(bytes.data(), '\r', n) || std::memchr(bytes.data(), '\n', n)
            || std::memchr(bytes.data(), 0x1A, n))
            return false;
        // An empty text stays a text, not a Null.
        valor = bytes.isEmpty() ? QStringLiteral("") : CheckValue::textoDosBytes(bytes);
        return true;
    }
    if (forma.startsWith('#')) {
        const QByteArrayView hexa = forma.sliced(1);
        for (char c : hexa)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                return false;
        if (hexa.size() % 2 != 0)
            return false;
        const QByteArray bytes = QByteArray::fromHex(hexa.toByteArray());
        valor = bytes.isNull() ? QByteArray("") : bytes;
        return true;
    }
    if (campo.tipo != Tipo::Byte && campo.tipo != Tipo::Integer && campo.tipo != Tipo::Long)
        return false;
    bool lido = false;
    const double d = forma.toByteArray().toDouble(&lido);
    if (!lido || !std::isfinite(d) || d == std::trunc(d) || textoReal(d) != forma)
        return false;
    valor = d;
    return true;
}

}

QString Decodifica(const Campo &campo, QByteArrayView fatia, QVariant &valor)
{
    if (fatia.size() != Largura(campo) || campo.tipo == Tipo::Outro)
        return Fora_Do_Formato;
    qint64 n = 0;
    // A number field that holds no number holds a marked form, or nothing
    // the writer writes.
    const auto marcado = [&] { return decodificaMarcado(campo, fatia, valor) ? QString() : Fora_Do_Formato; };
    switch (campo.tipo) {
    case Tipo::Boolean:
        if (fatia != "1" && fatia != "0")
            return Fora_Do_Formato;
        valor = fatia == "1" ? 1 : 0;
        return QString();
    case Tipo::Text:
        return decodificaTexto(fatia, valor);
    case Tipo::Byte:
        if (!inteiro(fatia, false, n))
            return marcado();
        return Na_Faixa(n, 0, 255, valor);
    case Tipo::Long:
        if (!inteiro(fatia, true, n))
            return marcado();
        return Na_Faixa(n, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), valor);
    case Tipo::Integer:
        if (!inteiro(fatia, true, n))
            return marcado();
        return Na_Faixa(arredonda(n, Escala), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(),
                        valor);
    case Tipo::Single:
    case Tipo::Double:
        if (!inteiro(fatia, true, n))
            return marcado();
        valor = double(n) / double(Escala);
        return QString();
    case Tipo::Outro:
        break;
    }
    return Fora_Do_Formato;
}

}
