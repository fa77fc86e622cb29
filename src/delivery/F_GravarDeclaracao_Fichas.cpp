// The sheet records of the delivery file: the dispatch of every sheet, the
// general row writer, the record builder over the sheet dictionary's layout
// and the record key.
#include "F_GravarDeclaracao_Fichas.h"

#include "F_GravarDeclaracao.h"
#include "F_GravarDeclaracao_Fichas_Interno.h"
#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/Linhas_Sem_Pai.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "F_ImportarDeclaracao_Leiaute.h"
#include "platform/MessageService.h"
#include "platform/PreparedStatement.h"
#include "platform/StatementCache.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Leiaute_Entrega.h"
#include "sheets/model/Valor.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

namespace F_GravarDeclaracao {

// ------------------------------------------------------------------ the plan

// A record of a sheet for one value column, laid out once from the sheet's
// layout rows: literal pieces, and the fields of the row by their position in
// the table, each with its format code and width.
struct Arquivo_Entrega::Plano_Registro
{
    using Tipo = Leiaute_Entrega::Passo::Tipo;
    using Passo = Leiaute_Entrega::Passo;
    QList<Passo> passos;
    QString tabela;              // the sheet's table, whose declared types the messages name
    int tamanho = 0;             // the record's text, key and fields, as the dictionary sizes it
    bool operacao = false;       // sheets 30 and 32, whose empty nature of operation is zeros
};

namespace {

using Plano = Arquivo_Entrega::Plano_Registro;

// The hundred pairs of decimal digits, "00" to "99", one after the other: a
// field's number is written two digits at a time.
constexpr auto Pares_Digitos = [] {
    std::array<char, 200> tabela{};
    for (int n = 0; n < 100; ++n) {
        tabela[2 * n] = char('0' + n / 10);
        tabela[2 * n + 1] = char('0' + n % 10);
    }
    return tabela;
}();

// A record built straight into the file's bytes: every character goes
// through the writer's table (Byte_Gravacao) as it is appended, as the whole
// record's text would at its writing. A character the table refuses marks the
// record, which is then built as text again for the refusal's message.
class Registro_Bytes
{
    static const char *Tabela_Bytes()
    {
        static const char *const tabela = Bytes_Por_Caractere();
        return tabela;
    }

public:
    // Built in the writer's buffer, whose room stays from record to record.
    Registro_Bytes(qsizetype reserva, QByteArray &buffer)
        : tabela(Tabela_Bytes()), pares(Pares_Digitos.data()), bytes(buffer)
    {
        // The last record of the sheet left its size (record, check value and line end).
        if (bytes.size() < reserva)
            bytes.resize(std::max(reserva + 16, bytes.capacity()));
        inicio = bytes.data();
        espaco = bytes.size();
    }
    qsizetype size() const { return usados; }
    void resize(qsizetype n, QChar c)
    {
        if (n > usados) {
            const qsizetype k = n - usados;
            std::memset(abre(k), byte(c.unicode()), size_t(k));
        }
    }
    void append(QStringView texto)
    {
        char *saida = abre(texto.size());
        // The table read once: a byte written may alias any member.
        const char *const t = tabela;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            *saida++ = u < 256 ? t[u] : Byte_Gravacao(u);
        }
    }
    // Appends a text the file must take whole: false, with nothing of it
    // appended, when it holds a character the table refuses.
    bool appendGravavel(QStringView texto)
    {
        const qsizetype antes = usados;
        append(texto);
        if (!std::memchr(bytes.constData() + antes, 0, size_t(texto.size())))
            return true;
        usados = antes;
        return false;
    }
    void truncate(qsizetype n) { usados = std::min(usados, n); }
    // A whole number in exactly n characters, zeros on the left of it and a
    // "-" before them (bytes the table keeps as they are): false, with nothing
    // appended, when it needs more.
    bool appendNumero(qint64 numero, int largura)
    {
        char digitos[20];
        char *const fim = digitos + sizeof digitos;
        char *p = fim;
        quint64 resto = numero < 0 ? 0 - quint64(numero) : quint64(numero);
        // Two digits at a time; the first one or two last.
        while (resto >= 100) {
            const unsigned par = unsigned(resto % 100);
            resto /= 100;
            *--p = pares[2 * par + 1];
            *--p = pares[2 * par];
        }
        if (resto >= 10) {
            *--p = pares[2 * resto + 1];
            *--p = pares[2 * resto];
        } else {
            *--p = char('0' + resto);
        }
        const qsizetype quantos = fim - p;
        const int sinal = numero < 0 ? 1 : 0;
        if (quantos + sinal > largura)
            return false;
        char *saida = abre(largura);
        if (sinal)
            *saida++ = '-';
        for (qsizetype k = largura - quantos - sinal; k > 0; --k)
            *saida++ = '0';
        while (p != fim)
            *saida++ = *p++;
        return true;
    }
    // Bytes already through the table.
    void appendBytes(QByteArrayView convertidos)
    {
        if (!convertidos.isEmpty())
            std::memcpy(abre(convertidos.size()), convertidos.data(), size_t(convertidos.size()));
    }
    Registro_Bytes &operator+=(QStringView texto) { append(texto); return *this; }
    Registro_Bytes &operator+=(QChar c) { *abre(1) = byte(c.unicode()); return *this; }
    Registro_Bytes &operator+=(char16_t c) { *abre(1) = byte(c); return *this; }
    // The buffer holding the record's bytes (size() of them) and room after
    // them for its check value and line end, most often left by the last record.
    QByteArray &pronto()
    {
        if (bytes.size() != usados + 12)
            bytes.resize(usados + 12);
        return bytes;
    }
    // The record's bytes alone.
    QByteArray copia() const { return QByteArray(bytes.constData(), usados); }
    // Whether a character the table refuses (written as a zero byte, which
    // no character the file takes is) went into the record.
    bool recusado() const { return std::memchr(bytes.constData(), 0, size_t(usados)) != nullptr; }

private:
    char *abre(qsizetype k)
    {
        if (usados + k > espaco) {
            bytes.resize(std::max(bytes.size() * 2, usados + k + 16));
            inicio = bytes.data();
            espaco = bytes.size();
        }
        char *p = inicio + usados;
        usados += k;
        return p;
    }
    char byte(char16_t c) const { return c < 256 ? tabela[c] : Byte_Gravacao(c); }

    const char *tabela;
    const char *pares;
    QByteArray &bytes;
    // The buffer's bytes, held alone (not shared) while the record is built.
    char *inicio = nullptr;
    qsizetype espaco = 0;
    qsizetype usados = 0;
};

const QString Titulo_Gravacao = QStringLiteral("Gravar Declaração");
const QString Gravacao_Interrompida = QStringLiteral("\nA gravação da declaração foi interrompida.");

// ------------------------------------------------------------------ values

// A field's value as the formatters read it: a cell of the rows read, or a
// QVariant (a field formatted alone). Every reading gives what the same
// reading of the cell's QVariant (Celula_Linha::variante) gives; a text is read in
// place.
class Valor_Campo
{
public:
    // None: a place beyond the row, read as an invalid QVariant.
    explicit Valor_Campo(const Celula_Linha *celula) : celula(celula) {}
    explicit Valor_Campo(const QVariant &valor) : variante(&valor) {}

    bool isNull() const { return celula ? celula->tipo == Celula_Linha::Nulo : !variante || variante->isNull(); }
    int typeId() const
    {
        if (!celula)
            return variante ? variante->typeId() : int(QMetaType::UnknownType);
        switch (celula->tipo) {
        case Celula_Linha::Inteiro: return QMetaType::LongLong;
        case Celula_Linha::Real: return QMetaType::Double;
        case Celula_Linha::Bytes: return QMetaType::QByteArray;
        case Celula_Linha::Nulo: case Celula_Linha::Texto: break;
        }
        return QMetaType::QString;
    }
    // The text, when typeId() is QString.
    QStringView texto() const
    {
        if (celula)
            return celula->vista();
        if (variante && variante->typeId() == QMetaType::QString)
            return *static_cast<const QString *>(variante->constData());
        return QStringView();
    }
    QString toString() const
    {
        if (celula && (celula->tipo == Celula_Linha::Texto || celula->tipo == Celula_Linha::Nulo))
            return celula->tipo == Celula_Linha::Nulo ? QString() : celula->vista().toString();
        return geral().toString();
    }
    double toDouble() const
    {
        if (celula && celula->tipo == Celula_Linha::Real)
            return celula->real;
        return geral().toDouble();
    }
    qlonglong toLongLong() const
    {
        if (celula && celula->tipo == Celula_Linha::Inteiro)
            return celula->inteiro;
        return geral().toLongLong();
    }
    // The value as the number rule reads it; the text of a BLOB kept in guardado.
    Campo_Entrega::Armazenado armazenado(QString &guardado) const
    {
        using Campo_Entrega::Armazenado;
        if (!celula)
            return variante ? Campo_Entrega::De_Variante(*variante, guardado) : Armazenado();
        switch (celula->tipo) {
        case Celula_Linha::Inteiro: return Armazenado::deInteiro(celula->inteiro);
        case Celula_Linha::Real: return Armazenado::deReal(celula->real);
        case Celula_Linha::Texto: return Armazenado::deTexto(celula->vista());
        case Celula_Linha::Bytes:
            guardado = toString();
            return Armazenado::deOutro(guardado);
        case Celula_Linha::Nulo: break;
        }
        return Armazenado();
    }

private:
    QVariant geral() const { return celula ? celula->variante() : variante ? *variante : QVariant(); }

    const Celula_Linha *celula = nullptr;
    const QVariant *variante = nullptr;
};

// The value's text without its blanks around: a text in place, any other
// value through its text kept in guardado.
QStringView Texto_Aparado(const Valor_Campo &valor, QString &guardado)
{
    if (valor.typeId() == QMetaType::QString)
        return Cadeia::Apara_Vista(valor.texto());
    guardado = Cadeia::Apara(valor.toString());
    return guardado;
}

// Blank and number as the delivery file's rule reads them (Campo_Entrega),
// which the verification applies as well.
bool Em_Branco(const Valor_Campo &valor)
{
    QString guardado;
    return Campo_Entrega::Em_Branco(valor.armazenado(guardado));
}

// A value as text: a whole amount without decimals, as the user typed it.
QString Texto_Valor(const Valor_Campo &valor)
{
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double d = valor.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return valor.toString();
}

// The field's failure as the writer's messages name it.
Falha_Campo Falha_De(Campo_Entrega::Falha falha)
{
    switch (falha) {
    case Campo_Entrega::Falha::Nenhuma: break;
    case Campo_Entrega::Falha::Negativo: return Falha_Campo::Negativo;
    case Campo_Entrega::Falha::Largo: return Falha_Campo::Largo;
    case Campo_Entrega::Falha::Nao_Numero: return Falha_Campo::Nao_Numero;
    }
    return Falha_Campo::Nenhuma;
}

Falha_Campo Le_Numero(const Valor_Campo &valor, Valor &numero)
{
    QString guardado;
    return Falha_De(Campo_Entrega::Le_Numero(valor.armazenado(guardado), numero));
}

// A text the file must take whole appended to the record: false, with
// nothing of it appended, when one of its characters is refused.
bool Acrescenta_Gravavel(QString &registro, QStringView texto)
{
    if (!Caracteres_Gravaveis(texto))
        return false;
    registro += texto;
    return true;
}

bool Acrescenta_Gravavel(Registro_Bytes &registro, QStringView texto)
{
    return registro.appendGravavel(texto);
}

// n copies of a character at the end of the record.
template <typename Saida>
void Acrescenta(Saida &registro, qsizetype n, QChar c)
{
    if (n > 0)
        registro.resize(registro.size() + n, c);
}

template <typename Saida>
Falha_Campo Digitos(const QString &numero, int largura, Saida &registro)
{
    const QString texto = Cadeia::Formata_Campo_Fixo(numero, largura, 0);
    if (texto.isEmpty())
        return Falha_Campo::Largo;
    registro += texto;
    return Falha_Campo::Nenhuma;
}

// A whole number in exactly n characters, as Cadeia::Formata_Campo_Fixo lays
// out a number (zeros on the left, a "-" in front of them), written straight
// into the record: every amount of the file passes here.
template <typename Saida>
Falha_Campo Digitos(qint64 numero, int largura, Saida &registro)
{
    char16_t digitos[20];
    int quantos = 0;
    quint64 resto = numero < 0 ? 0 - quint64(numero) : quint64(numero);
    do {
        digitos[quantos++] = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    const int sinal = numero < 0 ? 1 : 0;
    if (quantos + sinal > largura)
        return Falha_Campo::Largo;
    if (sinal)
        registro += u'-';
    Acrescenta(registro, largura - quantos - sinal, u'0');
    while (quantos > 0)
        registro += QChar(digitos[--quantos]);
    return Falha_Campo::Nenhuma;
}

Falha_Campo Digitos(qint64 numero, int largura, Registro_Bytes &registro)
{
    return registro.appendNumero(numero, largura) ? Falha_Campo::Nenhuma : Falha_Campo::Largo;
}

// An amount in n digits: zeros when blank; what does not fit the field
// (Campo_Entrega's rule, which the verification applies as well) refused.
template <typename Saida>
Falha_Campo Quantia(const Valor_Campo &valor, int largura, Campo_Entrega::Formato_Numero formato, Saida &registro)
{
    QString guardado;
    const Campo_Entrega::Armazenado armazenado = valor.armazenado(guardado);
    if (Campo_Entrega::Em_Branco(armazenado)) {
        Acrescenta(registro, largura, u'0');
        return Falha_Campo::Nenhuma;
    }
    Valor numero;
    if (const Falha_Campo falha = Falha_De(Campo_Entrega::Le_Numero(armazenado, numero)); falha != Falha_Campo::Nenhuma)
        return falha;
    qint64 unidades = 0;
    if (const Falha_Campo falha = Falha_De(Campo_Entrega::Em_Unidades(numero, largura, formato, unidades));
        falha != Falha_Campo::Nenhuma)
        return falha;
    return Digitos(unidades, largura, registro);
}

// A whole number in n digits. A text of digits (a date, a count kept as
// text) is taken digit for digit, however long, by the field's rule
// (Campo_Entrega::Digitos_Do_Texto), which the verification applies as well.
template <typename Saida>
Falha_Campo Numero_Inteiro(const Valor_Campo &valor, int largura, Saida &registro)
{
    const Campo_Entrega::Formato_Numero inteiro = *Campo_Entrega::Formato_Do_Codigo(4);
    QString guardado;
    if (const std::optional<QString> digitos = Campo_Entrega::Digitos_Do_Texto(valor.armazenado(guardado), inteiro)) {
        if (const Falha_Campo falha = Falha_De(Campo_Entrega::Cabe_Digitos(*digitos, largura)); falha != Falha_Campo::Nenhuma)
            return falha;
        return Digitos(*digitos, largura, registro);
    }
    return Quantia(valor, largura, inteiro, registro);
}

// A text in n characters, its blanks around taken off.
template <typename Saida>
Falha_Campo Texto(const Valor_Campo &valor, int largura, bool aDireita, Saida &registro)
{
    QString guardado;
    QStringView texto;
    // A blank text is empty without its blanks.
    if (valor.isNull())
        ;
    else if (valor.typeId() == QMetaType::QString)
        texto = Cadeia::Apara_Vista(valor.texto());
    else
        texto = guardado = Cadeia::Apara(Texto_Valor(valor));
    if (texto.size() > largura)
        return Falha_Campo::Largo;
    const qsizetype antes = registro.size();
    if (aDireita)
        Acrescenta(registro, largura - texto.size(), u' ');
    if (!Acrescenta_Gravavel(registro, texto)) {
        registro.truncate(antes);
        return Falha_Campo::Caracter_Invalido;
    }
    if (!aDireita)
        Acrescenta(registro, largura - texto.size(), u' ');
    return Falha_Campo::Nenhuma;
}

// Code 21: zeros for nothing or zero, otherwise the value right-justified in blanks.
template <typename Saida>
Falha_Campo Texto_Ou_Zeros(const Valor_Campo &valor, int largura, Saida &registro)
{
    Valor numero;
    qint64 unidades = 0;
    const bool zero = Em_Branco(valor)
                      || (Le_Numero(valor, numero) == Falha_Campo::Nenhuma
                          && Campo_Entrega::Em_Unidades(numero, Campo_Entrega::Formato_Numero{0, true}, unidades)
                                 == Campo_Entrega::Falha::Nenhuma
                          && unidades == 0);
    if (zero) {
        Acrescenta(registro, largura, u'0');
        return Falha_Campo::Nenhuma;
    }
    return Texto(valor, largura, true, registro);
}

template <typename Saida>
Falha_Campo Sim_Nao(const Valor_Campo &valor, Saida &registro)
{
    Valor numero;
    if (!Em_Branco(valor)) {
        if (Le_Numero(valor, numero) != Falha_Campo::Nenhuma)
            return Falha_Campo::Nao_Numero;
    }
    registro += numero != Valor() ? u'1' : u'0';
    return Falha_Campo::Nenhuma;
}

// Code 23: the value exactly as stored; a Null is zeros.
template <typename Saida>
Falha_Campo Como_Gravado(const Valor_Campo &valor, int largura, Saida &registro)
{
    QString guardado;
    QStringView texto;
    if (valor.isNull())
        texto = guardado = QString(largura, u'0');
    else if (valor.typeId() == QMetaType::QString)
        texto = valor.texto();
    else
        texto = guardado = Texto_Valor(valor);
    if (texto.size() != largura)
        return Falha_Campo::Tamanho_Diferente;
    if (!Acrescenta_Gravavel(registro, texto))
        return Falha_Campo::Caracter_Invalido;
    return Falha_Campo::Nenhuma;
}

// ------------------------------------------------------------------ messages

// The row of a record as the user knows it: its period and column, or its
// order number in the list.
QString Descreve_Linha(const ValueRow &linha, int sequencia)
{
    const auto numero = [&](const char *coluna) { return linha.value(QLatin1String(coluna)).toString().trimmed(); };
    const auto tem = [&](const char *coluna) { return linha.contains(QLatin1String(coluna)); };
    if (tem("In_Mes")) {
        QString texto = QStringLiteral("mês ") + numero("In_Mes");
        if (tem("In_Periodo"))
            return texto + QStringLiteral(", período ") + numero("In_Periodo");
        return tem("In_Coluna") ? texto + QStringLiteral(", coluna ") + numero("In_Coluna") : texto;
    }
    if (tem("In_Trimestre"))
        return QStringLiteral("trimestre %1, coluna %2").arg(numero("In_Trimestre"), numero("In_Coluna"));
    if (tem("N") && !linha.value(QStringLiteral("N")).isNull())
        return QStringLiteral("N ") + numero("N");
    return QStringLiteral("registro ") + QString::number(sequencia);
}

void Recusa(const QString &ficha, const ValueRow &linha, int sequencia, const QString &texto)
{
    MessageService::show(QStringLiteral("Ficha < %1 >, %2").arg(ficha, Descreve_Linha(linha, sequencia)) + texto
                             + Gravacao_Interrompida,
                         MessageService::vbCritical, Titulo_Gravacao);
}

void Recusa_Campo(const QString &ficha, const ValueRow &linha, int sequencia, const Plano &plano,
                  const Plano::Passo &passo, Falha_Campo falha)
{
    if (falha == Falha_Campo::Formato_Desconhecido) {
        // The column's declared type, read only for this message.
        const QString tipo = passo.indice >= 0 ? Schema::tipos(Banco::db(), plano.tabela).value(passo.indice) : QString();
        Recusa(ficha, linha, sequencia,
               QStringLiteral(":\n Campo: %1  Tipo: %2  Formato: %3  sem tratamento.")
                   .arg(passo.texto, tipo)
                   .arg(passo.codigo));
        return;
    }
    Recusa(ficha, linha, sequencia,
           QStringLiteral(", campo %1: %2.").arg(passo.texto, Descreve_Falha(falha, passo.largura)));
}

// ------------------------------------------------------------------ layout

bool Em(int n, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), n) != lista.end();
}

// Whether a value's text, without its blanks around, is "S" in capitals.
bool Sim_Texto(const Valor_Campo &valor)
{
    QString guardado;
    const QStringView texto = Texto_Aparado(valor, guardado);
    // Capitals never make a text shorter.
    if (texto.size() != 1)
        return false;
    const char16_t c = texto.front().unicode();
    if (c == u'S' || c == u's')
        return true;
    return c >= 128 && texto.toString().toUpper() == u"S";
}

bool Verdadeiro(const Valor_Campo &valor)
{
    Valor numero;
    return !Em_Branco(valor) && Le_Numero(valor, numero) == Falha_Campo::Nenhuma && numero != Valor();
}

// How the rows of a sheet are chosen, ordered and written.
struct Selecao
{
    enum class Construtor { Nenhum, R01, Geral, IPI, TC, LE, PC } construtor = Construtor::Nenhum;
    bool porFicha = false;      // In_Ficha = the sheet code
    QString ordem;
    int primeira = 0;           // the first sequence of the general writer
};

Selecao Selecao_Ficha(const QString &codigo)
{
    using C = Selecao::Construtor;
    const int n = codigo.left(2).toInt();
    const QString periodos = QStringLiteral("In_Trimestre, In_Coluna");
    if (n == 1)
        return {C::R01, false, QString()};
    if (n == 2 || n == 3)
        return {C::Geral, false, QString()};
    if ((n >= 4 && n <= 10) || (n >= 12 && n <= 15) || n == 17 || n == 18 || n == 27 || n == 29 || (n >= 36 && n <= 40)
        || (n >= 46 && n <= 51) || n == 67 || n == 69 || n == 70)
        return {C::Geral, false, periodos};
    if (n == 11 || n == 16 || n == 68)
        return {C::Geral, false, codigo == u"68B" ? periodos : QStringLiteral("In_Mes, In_Coluna")};
    switch (n) {
    case 19: return {C::IPI, false, QStringLiteral("Nu_CNPJ_Estabelecimento")};
    case 28: return {C::Geral, false, QStringLiteral("Co_Beneficio_Fiscal, Da_Inicio_Vigencia_Inv, Da_Fim_Vigencia_Inv"), 1};
    case 30: case 32: return {C::TC, true, QStringLiteral("Co_Tipo_Operacao ASC, Va_Total DESC, Va_Juros DESC")};
    case 34: return {C::LE, false, QStringLiteral("No_Empresa, In_Tipo_Empresa, No_Pais")};
    case 41: case 43: case 45: return {C::Geral, false, QStringLiteral("No_Pais"), 1};
    case 42: case 44: return {C::Geral, true, QStringLiteral("No_Pais"), 1};
    case 52: case 53: return {C::Geral, true, QStringLiteral("Va_Total_Periodo DESC"), 1};
    case 54: return {C::Geral, false, QStringLiteral("Nu_CNPJ_ESTABELECIMENTO"), 1};
    case 55: return {C::Geral, false, QStringLiteral("Nu_CNPJ_CE, Co_NCM"), 1};
    case 56: return {C::Geral, false, QStringLiteral("Nu_CNPJ_Prod_Vendedor, Co_NCM"), 1};
    case 57: return {C::Geral, false, QStringLiteral("In_Orgao_Publico, Nu_CNPJ, Co_Receita_IRRF"), 1};
    case 58: return {C::Geral, false, QStringLiteral("Co_Tipo_Beneficiario, Nu_CNPJ_Beneficiario"), 1};
    case 59: return {C::Geral, false, QStringLiteral("Va_AnoCalendario DESC, No_Pais ASC, Co_Tipo_Bem ASC"), 1};
    case 60:
        return {C::Geral, true, QStringLiteral("Va_Percentual_Total DESC, No_Nome_Empresarial, Nu_CPF_CNPJ"), 1};
    case 61:
        // A Null amount counts as 0, not as a Null total that sorts last.
        return {C::Geral, true,
                codigo == u"61A" ? QStringLiteral("(IFNULL(Va_Trabalho, 0) + IFNULL(Va_Lucro, 0) + "
                                                  "IFNULL(Va_Juros_Capital, 0) + IFNULL(Va_Rendimentos, 0)) DESC")
                                 : QStringLiteral("(IFNULL(Va_Trabalho, 0) + IFNULL(Va_Rendimentos, 0)) DESC"),
                1};
    case 62: return {C::Geral, false, QStringLiteral("Nu_CNPJ, Va_Total DESC"), 1};
    case 63: return {C::Geral, false, QStringLiteral("Nu_CNPJ_Fundo"), 1};
    case 64: return {C::PC, false, QStringLiteral("Nu_CNPJ_Consorcio")};
    case 66: return {C::Geral, false, QStringLiteral("Va_Percentual_Patrimonio_Liquido DESC"), 1};
    default: return {C::Nenhum, false, QString()};   // the child sheets, written by their parents, and any other
    }
}

}

// ------------------------------------------------------------------ fields

QString Descreve_Falha(Falha_Campo falha, int largura)
{
    switch (falha) {
    case Falha_Campo::Nenhuma: return QString();
    case Falha_Campo::Negativo: return QStringLiteral("valor negativo, que este campo não aceita");
    case Falha_Campo::Largo: return QStringLiteral("valor maior que as %1 posições do campo").arg(largura);
    case Falha_Campo::Tamanho_Diferente: return QStringLiteral("valor que não tem as %1 posições do campo").arg(largura);
    case Falha_Campo::Nao_Numero: return QStringLiteral("valor que não é um número");
    case Falha_Campo::Caracter_Invalido: return QStringLiteral("o valor contém algum caracter inválido");
    case Falha_Campo::Formato_Desconhecido: return QStringLiteral("formato sem tratamento");
    }
    return QString();
}

namespace {

template <typename Saida>
Falha_Campo Formata_Campo_Em(int codigo, int largura, const Valor_Campo &valor, Saida &registro)
{
    switch (codigo) {
    case 0: case 9: case 30: case 40:
        return Falha_Campo::Nenhuma;
    case 1:
        Acrescenta(registro, largura, u' ');
        return Falha_Campo::Nenhuma;
    case 2: case 6: case 7: case 8:
        return Texto(valor, largura, false, registro);
    case 3:
        return Texto(valor, largura, true, registro);
    case 4: case 5: case 14:
        return Numero_Inteiro(valor, largura, registro);
    case 10: case 11: case 12: case 13: case 15: case 16: case 17: case 31: case 32: case 33: case 34:
        return Quantia(valor, largura, *Campo_Entrega::Formato_Do_Codigo(codigo), registro);
    case 20:
        Acrescenta(registro, largura, u'0');
        return Falha_Campo::Nenhuma;
    case 21:
        return Texto_Ou_Zeros(valor, largura, registro);
    case 22:
        return Sim_Nao(valor, registro);
    case 23:
        return Como_Gravado(valor, largura, registro);
    default:
        return Falha_Campo::Formato_Desconhecido;
    }
}

}

Falha_Campo Formata_Campo(int codigo, int largura, const QVariant &valor, QString &registro)
{
    return Formata_Campo_Em(codigo, largura, Valor_Campo(valor), registro);
}

int Coluna_Valor(const QString &ficha, const QSqlRecord &linha)
{
    return Coluna_Valor(ficha, ValueRow(linha));
}

int Coluna_Valor(const QString &ficha, const ValueRow &linha)
{
    if (Campo_Entrega::Coluna_Unica(ficha))
        return 1;
    return Leitura_Lugar::Coluna(linha.value(QStringLiteral("In_Coluna")), Campo_Entrega::Colunas_Valor(ficha))
        .value_or(0);
}

namespace {

// A text in exactly n characters: cut, or filled with blanks on the right.
template <typename Saida>
void Ajustado(Saida &saida, QStringView texto, qsizetype n)
{
    const qsizetype k = std::min(texto.size(), n);
    saida.append(texto.first(k));
    Acrescenta(saida, n - k, u' ');
}

// A number in at least n characters, zeros on the left of it (and of its
// sign), as QString::number(numero) left-padded with zeros: every record's key
// takes two or three, so the usual small numbers are written without a text.
template <typename Saida>
void Com_Zeros(Saida &saida, qint64 numero, int minimo)
{
    if (numero < 0 || numero > 9999) {
        const QString texto = QString::number(numero);
        Acrescenta(saida, minimo - texto.size(), u'0');
        saida += texto;
        return;
    }
    char16_t digitos[4];
    int quantos = 0;
    do {
        digitos[quantos++] = char16_t(u'0' + numero % 10);
        numero /= 10;
    } while (numero != 0);
    Acrescenta(saida, minimo - quantos, u'0');
    while (quantos > 0)
        saida += QChar(digitos[--quantos]);
}

void Com_Zeros(Registro_Bytes &saida, qint64 numero, int minimo)
{
    if (numero < 0 || numero > 9999) {
        Com_Zeros<Registro_Bytes>(saida, numero, minimo);
        return;
    }
    const int quantos = numero < 10 ? 1 : numero < 100 ? 2 : numero < 1000 ? 3 : 4;
    saida.appendNumero(numero, std::max(minimo, quantos));
}

// A field of the row as a number in two digits at least ("3" gives "03"): its
// text read as a whole number, 0 when it is not one. An integer field (the
// periods and columns are) is that number when it fits, without its text.
Valor_Campo Valor_Na_Linha(const ValueRow &linha, int i)
{
    return Valor_Campo(linha.valor(i));
}

Valor_Campo Valor_Na_Linha(const Linha_Ficha &linha, int i)
{
    return Valor_Campo(linha.celula(i));
}

// A place of the row (a period, a value column) as the one reader of a
// place reads it (Leitura_Lugar): none out of [primeiro, ultimo], or where
// the row's value is no such number.
template <typename Linha>
std::optional<int> Lugar_Na_Linha(const Linha &linha, int i, int primeiro, int ultimo)
{
    QString guardado;
    return Leitura_Lugar::Le(Valor_Na_Linha(linha, i).armazenado(guardado), primeiro, ultimo);
}

// Sheet 20's ten-day period of the row, as Leitura_Lugar reads it.
template <typename Linha>
int Decendio_Na_Linha(const Linha &linha, int i)
{
    QString guardado;
    return Leitura_Lugar::Decendio(Valor_Na_Linha(linha, i).armazenado(guardado));
}

// A place of the key in two digits: the row's place is in place by the time
// its key is written (Plano_Da_Linha refuses any other).
template <typename Saida, typename Linha>
void Dois_Digitos(Saida &saida, const Linha &linha, const char *coluna)
{
    Com_Zeros(saida, Lugar_Na_Linha(linha, linha.indexOf(QLatin1String(coluna)), 0, 99).value_or(0), 2);
}

// Whether a sheet code is already as the writer names it (without blanks
// around, in capitals), and is taken as it stands: printable ASCII with no
// blank and no small letter, which trimming and upper-casing leave alone.
bool Codigo_Normal(const QString &ficha)
{
    return std::all_of(ficha.begin(), ficha.end(), [](QChar c) {
        return c.unicode() > u' ' && c.unicode() < 127 && !(c.unicode() >= u'a' && c.unicode() <= u'z');
    });
}

// The key's end: the declaration's CNPJ, its situation and rectifying flag,
// then the establishment's CNPJ when one is given.
template <typename Saida>
void Acrescenta_Fim_Chave(Saida &saida, const tpDeclaracao &d, const QString &cnpjEstabelecimento)
{
    Ajustado(saida, d.Nu_CNPJ, 14);
    Ajustado(saida, d.In_Situacao_Declaracao, 1);
    Ajustado(saida, d.In_Retificadora, 1);
    saida += cnpjEstabelecimento;
}

// The same in bytes, kept from record to record while its texts stay the same.
void Acrescenta_Fim_Chave(Registro_Bytes &saida, const tpDeclaracao &d, const QString &cnpjEstabelecimento)
{
    thread_local struct
    {
        QString cnpj, situacao, retificadora, estabelecimento;
        QByteArray bytes;
    } fim;
    // A text kept is most often a copy of the one given, sharing its characters.
    const auto mesmo = [](const QString &a, const QString &b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    if (fim.bytes.isNull() || !mesmo(fim.cnpj, d.Nu_CNPJ) || !mesmo(fim.situacao, d.In_Situacao_Declaracao)
        || !mesmo(fim.retificadora, d.In_Retificadora) || !mesmo(fim.estabelecimento, cnpjEstabelecimento)) {
        QByteArray buffer;
        Registro_Bytes bytes(32, buffer);
        Acrescenta_Fim_Chave<Registro_Bytes>(bytes, d, cnpjEstabelecimento);
        fim.bytes = bytes.copia();
        fim.cnpj = d.Nu_CNPJ;
        fim.situacao = d.In_Situacao_Declaracao;
        fim.retificadora = d.In_Retificadora;
        fim.estabelecimento = cnpjEstabelecimento;
    }
    saida.appendBytes(fim.bytes);
}

// How a sheet's records key their rows: the part after the "R" (the
// sheet's number, or its own code) and what makes the four characters after it.
struct Forma_Chave
{
    enum class Subchave : quint8 { Periodo, Trimestre, Mes, Anual, Mes_Periodo, Ordem, Primeira, Zeros };
    QString codigo;      // the sheet, as the writer names it
    QString parte;
    Subchave subchave = Subchave::Zeros;
    QByteArray inicio;   // "R" and the part in three characters, in the file's bytes once written so
};

Forma_Chave Forma_Da_Chave(const QString &codigo)
{
    using S = Forma_Chave::Subchave;
    const QStringView numero = QStringView(codigo).left(2);
    const int n = numero.toInt();
    const QStringView propria = QStringView(codigo).left(3);
    const auto forma = [&](QStringView parte, S subchave) { return Forma_Chave{codigo, parte.toString(), subchave, QByteArray()}; };
    if (Em(n, {8, 10, 13, 17, 27}))
        return forma(numero, S::Periodo);
    if (Em(n, {4, 5, 6, 7, 9, 12}) || (n == 18 && codigo != u"18A"))
        return forma(propria, S::Periodo);
    if (codigo == u"18A" || n == 14)
        return forma(propria, S::Trimestre);
    if (n == 15)
        return forma(numero, S::Trimestre);
    if (n == 11 || n == 16)
        return forma(numero, S::Mes);
    if (n == 68)
        return forma(propria, codigo == u"68A" ? S::Mes : S::Anual);
    if (n == 20)
        return forma(numero, S::Mes_Periodo);
    if (Em(n, {21, 22, 40, 69, 70}) || (n >= 46 && n <= 51))
        return forma(numero, S::Anual);
    if (Em(n, {36, 37, 67}))
        return forma(propria, S::Anual);
    if (n == 61)
        return forma(propria, S::Ordem);
    if (Em(n, {19, 28, 30, 31, 32, 33, 34, 62, 63, 64, 65, 66}) || (n >= 23 && n <= 26) || (n >= 41 && n <= 45)
        || (n >= 52 && n <= 60))
        return forma(numero, S::Ordem);
    if (n == 29 || codigo == u"38A")
        return forma(propria, S::Primeira);
    if (Em(n, {35, 38, 39}))
        return forma(numero, S::Primeira);
    return forma(numero, S::Zeros);
}

// The key's start: "R" and the part in three characters (a number has two at
// most, so a blank follows it).
template <typename Saida>
void Acrescenta_Inicio_Chave(Saida &saida, Forma_Chave &forma)
{
    saida += u'R';
    Ajustado(saida, forma.parte, 3);
}

// The same in bytes, kept with the sheet's key form.
void Acrescenta_Inicio_Chave(Registro_Bytes &saida, Forma_Chave &forma)
{
    if (forma.inicio.isNull()) {
        QByteArray buffer;
        Registro_Bytes bytes(8, buffer);
        Acrescenta_Inicio_Chave<Registro_Bytes>(bytes, forma);
        forma.inicio = bytes.copia();
    }
    saida.appendBytes(forma.inicio);
}

// The record key, written at the end of the text: every record of the file
// has one.
template <typename Saida, typename Linha>
void Acrescenta_CHAVE_QTA(Saida &saida, const QString &ficha, const Linha &linha,
                          const QString &cnpjEstabelecimento, int sequencia)
{
    using S = Forma_Chave::Subchave;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // The last sheet's form: the next record is most often of the same sheet,
    // named by the very same text (a copy shares it, and the form's copy holds
    // it unchanged), which is then its code as it stands.
    thread_local Forma_Chave forma;
    const bool mesma = ficha.constData() == forma.codigo.constData() && ficha.size() == forma.codigo.size()
                       && !forma.codigo.isNull();
    if (!mesma) {
        QString normal;
        const QString &codigo = Codigo_Normal(ficha) ? ficha : (normal = ficha.trimmed().toUpper());
        if (forma.codigo != codigo || forma.codigo.isNull())
            forma = Forma_Da_Chave(codigo);
    }
    // Only the columns the sheet's key uses are read: a list's row has no period.
    const auto dois = [&](const char *coluna) { Dois_Digitos(saida, linha, coluna); };
    Acrescenta_Inicio_Chave(saida, forma);
    switch (forma.subchave) {
    case S::Periodo:
        if (d.In_Forma_Apuracao.trimmed() == u"1")
            saida += u"00", dois("In_Coluna");
        else
            dois("In_Trimestre"), dois("In_Coluna");
        break;
    case S::Trimestre: dois("In_Trimestre"), dois("In_Coluna"); break;
    case S::Mes: dois("In_Mes"), dois("In_Coluna"); break;
    case S::Anual: saida += u"00", dois("In_Coluna"); break;
    case S::Mes_Periodo:
        dois("In_Mes");
        Com_Zeros(saida, Decendio_Na_Linha(linha, linha.indexOf(QLatin1String("In_Periodo"))), 2);
        break;
    case S::Ordem: Com_Zeros(saida, sequencia, 4); break;
    case S::Primeira: saida += u"0001"; break;
    case S::Zeros: saida += u"0000"; break;
    }

    Acrescenta_Fim_Chave(saida, d, cnpjEstabelecimento);
}

}

QString Monta_CHAVE_QTA(const QString &ficha, const QSqlRecord &linha, const QString &cnpjEstabelecimento,
                        int sequencia)
{
    return Monta_CHAVE_QTA(ficha, ValueRow(linha), cnpjEstabelecimento, sequencia);
}

QString Monta_CHAVE_QTA(const QString &ficha, const ValueRow &linha, const QString &cnpjEstabelecimento,
                        int sequencia)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_CHAVE_QTA)");
    QString chave;
    chave.reserve(24 + cnpjEstabelecimento.size());
    Acrescenta_CHAVE_QTA(chave, ficha, linha, cnpjEstabelecimento, sequencia);
    return chave;
}

// ------------------------------------------------------------------ reading

class Armazem_Linhas
{
public:
    QStringList colunas;

    Armazem_Linhas() = default;
    Armazem_Linhas(const Armazem_Linhas &) = delete;
    Armazem_Linhas &operator=(const Armazem_Linhas &) = delete;
    // A value holds nothing of its own (its text is in the store): the blocks only go back.
    ~Armazem_Linhas()
    {
        for (const auto &[bloco, tamanho] : blocosCelulas)
            std::allocator<Celula_Linha>().deallocate(bloco, size_t(tamanho));
    }

    // Takes the query's current row, its first n columns.
    void Acrescenta(const PreparedStatement &q, int n)
    {
        if (n > livresCelulas) {
            // Room for rows that stays where it is: blocks are never moved,
            // each twice the last, and hold their values from the reading on.
            const qsizetype tamanhoBloco = std::max<qsizetype>(n, std::min<qsizetype>(2 * ultimoBloco, 65536));
            blocosCelulas.emplace_back(std::allocator<Celula_Linha>().allocate(size_t(tamanhoBloco)), tamanhoBloco);
            proximaCelula = blocosCelulas.back().first;
            livresCelulas = ultimoBloco = tamanhoBloco;
        }
        Celula_Linha *linha = proximaCelula;
        for (int i = 0; i < n; ++i)
            std::construct_at(linha + i, Celula_De(q.cell(i)));
        proximaCelula += n;
        livresCelulas -= n;
        inicios.push_back(linha);
    }
    // The rows taken, in the order they came.
    QList<Linha_Ficha> Linhas() const
    {
        QList<Linha_Ficha> linhas(qsizetype(inicios.size()));
        Linha_Ficha *destino = linhas.data();
        for (const Celula_Linha *inicio : inicios)
            *destino++ = Linha_Ficha(this, inicio, int(colunas.size()));
        return linhas;
    }

private:
    Celula_Linha Celula_De(const PreparedStatement::Cell &valor)
    {
        Celula_Linha celula;
        switch (valor.type) {
        case PreparedStatement::Cell::Integer: celula.tipo = Celula_Linha::Inteiro, celula.inteiro = valor.integer; break;
        case PreparedStatement::Cell::Real: celula.tipo = Celula_Linha::Real, celula.real = valor.real; break;
        case PreparedStatement::Cell::Null: break;
        case PreparedStatement::Cell::Blob:
            celula.tipo = Celula_Linha::Bytes;
            celula.bytes = &bytes.emplace_back(valor.bytes.data(), valor.bytes.size());
            break;
        case PreparedStatement::Cell::Text:
            celula.tipo = Celula_Linha::Texto;
            celula.texto = Guarda_Texto(valor.bytes, celula.tamanho);
            break;
        }
        return celula;
    }
    // A text's UTF-16 in the store, decoded as QString::fromUtf8 decodes it
    // (plain ASCII, most texts, unit for unit).
    const char16_t *Guarda_Texto(QByteArrayView utf8, qint32 &tamanho)
    {
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii) {
            char16_t *destino = Espaco(utf8.size());
            for (qsizetype i = 0; i < utf8.size(); ++i)
                destino[i] = char16_t(uchar(utf8[i]));
            tamanho = qint32(utf8.size());
            return destino;
        }
        const QString texto = QString::fromUtf8(utf8);
        char16_t *destino = Espaco(texto.size());
        std::copy_n(reinterpret_cast<const char16_t *>(texto.constData()), texto.size(), destino);
        tamanho = qint32(texto.size());
        return destino;
    }
    // Room for n units that stays where it is: blocks are never moved.
    char16_t *Espaco(qsizetype n)
    {
        if (n > livres) {
            const qsizetype tamanhoBloco = std::max<qsizetype>(n, 32768);
            blocos.emplace_back(new char16_t[size_t(tamanhoBloco)]);
            proximo = blocos.back().get();
            livres = tamanhoBloco;
        }
        char16_t *p = proximo;
        proximo += n;
        livres -= n;
        return p;
    }

    // The rows' values, each row's one after the other from its start.
    std::vector<std::pair<Celula_Linha *, qsizetype>> blocosCelulas;
    Celula_Linha *proximaCelula = nullptr;
    qsizetype livresCelulas = 0;
    qsizetype ultimoBloco = 256;
    std::vector<const Celula_Linha *> inicios;
    std::vector<std::unique_ptr<char16_t[]>> blocos;
    char16_t *proximo = nullptr;
    qsizetype livres = 0;
    std::deque<QByteArray> bytes;
};

QVariant Celula_Linha::variante() const
{
    switch (tipo) {
    case Inteiro: return QVariant(qlonglong(inteiro));
    case Real: return QVariant(real);
    case Texto: return QString(reinterpret_cast<const QChar *>(texto), tamanho);
    case Bytes: return *bytes;
    case Nulo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

const QStringList &Linha_Ficha::colunas() const
{
    static const QStringList nenhuma;
    return armazem ? armazem->colunas : nenhuma;
}

int Linha_Ficha::indexOf(QLatin1String nome) const
{
    const QStringList &lista = colunas();
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista[i].compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Linha_Ficha::value(int i) const
{
    const Celula_Linha *valor = celula(i);
    return valor ? valor->variante() : QVariant();
}

ValueRow Linha_Ficha::valueRow() const
{
    QList<QVariant> valores;
    valores.reserve(count());
    for (int i = 0; i < count(); ++i)
        valores << celulas[i].variante();
    return ValueRow(colunas(), std::move(valores));
}

namespace Fichas {

void Interrompe(const QString &ficha, const QString &motivo)
{
    MessageService::show(QStringLiteral("Ficha < %1 >: %2.").arg(ficha, motivo) + Gravacao_Interrompida,
                         MessageService::vbCritical, Titulo_Gravacao);
}

bool Recusa_Filhos_Sem_Pai(const QString &fichaPai, const QStringList &filhos)
{
    // The sheets of each child table, the table named as the parents' reads name it.
    std::map<QString, QStringList> porTabela;
    for (const QString &filho : filhos)
        porTabela[VarPublica::Tabela_Ficha[filho.left(2).toInt()].trimmed().toUpper()] << filho;
    for (const auto &[tabela, fichas] : porTabela) {
        const std::optional<Linhas_Sem_Pai::Consulta> consulta = Linhas_Sem_Pai::Monta(tabela, fichas);
        if (!consulta)
            continue;
        QSqlQuery q = Linhas_Sem_Pai::Le(*consulta);
        if (!q.isActive() || !q.next())
            continue;
        const ValueRow linha(q.record());
        const QString ficha = consulta->porFicha ? linha.value(QStringLiteral("In_Ficha")).toString() : fichas.first();
        Recusa(ficha, linha, 1,
               QStringLiteral(": o registro depende de um registro da ficha %1 que não existe (chave %2).")
                   .arg(fichaPai, Leitura_Lugar::Texto(linha.value(consulta->colunaPai))));
        return true;
    }
    return false;
}

namespace {

// A term of a sheet's order: a column or an expression, ascending or descending.
struct Termo_Ordem
{
    QString expressao;
    bool descendente = false;
};

// The terms of an order as SQL writes it ("No_Pais, Va_Total DESC"): split
// at the commas outside parentheses, each without its ASC or DESC.
QList<Termo_Ordem> Termos_Ordem(const QString &ordem)
{
    QList<Termo_Ordem> termos;
    const auto acrescenta = [&termos](QStringView parte) {
        Termo_Ordem termo;
        parte = parte.trimmed();
        for (const auto &[palavra, descendente] : {std::pair{u" DESC", true}, std::pair{u" ASC", false}}) {
            const QStringView sufixo(palavra);
            if (parte.endsWith(sufixo, Qt::CaseInsensitive)) {
                parte = parte.chopped(sufixo.size()).trimmed();
                termo.descendente = descendente;
                break;
            }
        }
        termo.expressao = parte.toString();
        termos << termo;
    };
    int nivel = 0;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < ordem.size(); ++i) {
        if (ordem[i] == u'(')
            ++nivel;
        else if (ordem[i] == u')')
            --nivel;
        else if (ordem[i] == u',' && nivel == 0) {
            acrescenta(QStringView(ordem).sliced(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    if (!QStringView(ordem).sliced(inicio).trimmed().isEmpty())
        acrescenta(QStringView(ordem).sliced(inicio));
    return termos;
}

// Whether a term is a column's name alone, which the rows' own values can sort by.
bool Coluna_Simples(QStringView termo)
{
    if (termo.isEmpty() || (termo.front() >= u'0' && termo.front() <= u'9'))
        return false;
    return std::all_of(termo.begin(), termo.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

// A value of a sort term as SQLite orders it: NULL first, then numbers by
// their value, then texts by their characters' code points (the order of
// their UTF-8 bytes, the BINARY collation), then blobs by their bytes.
struct Chave_Ordem
{
    enum Classe : quint8 { Nulo, Inteiro, Real, Texto, Blob } classe = Nulo;
    union {
        qint64 inteiro;
        double real;
        const Celula_Linha *texto;
        const QByteArray *blob;
    };
    Chave_Ordem() : inteiro(0) {}
};

Chave_Ordem Chave_De(const Celula_Linha &valor)
{
    Chave_Ordem chave;
    switch (valor.tipo) {
    case Celula_Linha::Nulo: break;
    case Celula_Linha::Inteiro: chave.classe = Chave_Ordem::Inteiro, chave.inteiro = valor.inteiro; break;
    case Celula_Linha::Real: chave.classe = Chave_Ordem::Real, chave.real = valor.real; break;
    case Celula_Linha::Texto: chave.classe = Chave_Ordem::Texto, chave.texto = &valor; break;
    case Celula_Linha::Bytes: chave.classe = Chave_Ordem::Blob, chave.blob = valor.bytes; break;
    }
    return chave;
}

// An integer against a real, exactly (a double does not hold every 64-bit integer).
int Compara_Inteiro_Real(qint64 i, double r)
{
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 y = qint64(r);
    if (i != y)
        return i < y ? -1 : 1;
    const double s = double(i);
    return s < r ? -1 : s > r ? 1 : 0;
}

// UTF-16 units in code point order: a surrogate (a character above U+FFFF)
// comes after every unit from U+E000 up.
int Compara_Texto_Ordem(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto [pa, pb] = std::mismatch(a.begin(), a.begin() + n, b.begin());
    if (pa == a.begin() + n)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    const auto ponto = [](char16_t c) { return c >= 0xE000 ? c - 0x800 : c >= 0xD800 ? c + 0x2000 : int(c); };
    return ponto(pa->unicode()) < ponto(pb->unicode()) ? -1 : 1;
}

int Compara_Chaves(const Chave_Ordem &a, const Chave_Ordem &b)
{
    if (a.classe == b.classe) {
        switch (a.classe) {
        case Chave_Ordem::Nulo: return 0;
        case Chave_Ordem::Inteiro: return a.inteiro < b.inteiro ? -1 : a.inteiro > b.inteiro ? 1 : 0;
        case Chave_Ordem::Real: return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
        case Chave_Ordem::Texto: return Compara_Texto_Ordem(a.texto->vista(), b.texto->vista());
        case Chave_Ordem::Blob: {
            const int r = std::memcmp(a.blob->constData(), b.blob->constData(), size_t(std::min(a.blob->size(), b.blob->size())));
            return r != 0 ? (r < 0 ? -1 : 1) : a.blob->size() < b.blob->size() ? -1 : a.blob->size() > b.blob->size() ? 1 : 0;
        }
        }
    }
    if (a.classe == Chave_Ordem::Inteiro && b.classe == Chave_Ordem::Real)
        return Compara_Inteiro_Real(a.inteiro, b.real);
    if (a.classe == Chave_Ordem::Real && b.classe == Chave_Ordem::Inteiro)
        return -Compara_Inteiro_Real(b.inteiro, a.real);
    // Numbers (Inteiro, Real) come between NULL and texts.
    const auto grupo = [](Chave_Ordem::Classe c) { return c == Chave_Ordem::Real ? int(Chave_Ordem::Inteiro) : int(c); };
    return grupo(a.classe) < grupo(b.classe) ? -1 : 1;
}

// The places of the terms' columns among the query's first ones; none when
// a term names no column of the table.
std::optional<QList<int>> Colunas_Termos(const QList<Termo_Ordem> &termos, const PreparedStatement &q, int colunas)
{
    QList<int> indices;
    for (const Termo_Ordem &termo : termos) {
        int i = 0;
        while (i < colunas && q.columnName(i).compare(termo.expressao, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == colunas)
            return std::nullopt;
        indices << i;
    }
    return indices;
}

// The rows in the order of the terms, then of their rowids: the order that
// "ORDER BY <terms>, rowid" gives.
QList<Linha_Ficha> Ordena_Linhas(const QList<Linha_Ficha> &lidas, const std::vector<qint64> &rowids,
                                 const QList<Termo_Ordem> &termos, const QList<int> &indices)
{
    const qsizetype t = termos.size();
    std::vector<Chave_Ordem> chaves(size_t(lidas.size() * t));
    for (qsizetype i = 0; i < lidas.size(); ++i)
        for (qsizetype j = 0; j < t; ++j)
            chaves[size_t(i * t + j)] = Chave_De(*lidas[i].celula(indices[j]));
    // The rows by rowid (the query mostly finds them so), then stably by the terms.
    std::vector<qsizetype> ordem(size_t(lidas.size()));
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    const bool porRowid = std::is_sorted(rowids.begin(), rowids.end());
    if (porRowid && t == 0)
        return lidas;
    if (!porRowid)
        std::sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) { return rowids[a] < rowids[b]; });
    const bool reais = t == 1 && std::all_of(chaves.begin(), chaves.end(), [](const Chave_Ordem &c) {
        return c.classe == Chave_Ordem::Real;
    });
    if (reais) {
        // One term whose values are all reals (an amount): the values sorted
        // beside their rows, as Compara_Chaves compares two reals.
        std::vector<std::pair<double, qsizetype>> pares;
        pares.reserve(ordem.size());
        for (const qsizetype i : ordem)
            pares.emplace_back(chaves[size_t(i)].real, i);
        if (termos[0].descendente)
            std::stable_sort(pares.begin(), pares.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        else
            std::stable_sort(pares.begin(), pares.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t k = 0; k < pares.size(); ++k)
            ordem[k] = pares[k].second;
    } else if (t > 0) {
        const auto antes = [&](qsizetype a, qsizetype b) {
            const Chave_Ordem *ca = &chaves[size_t(a * t)];
            const Chave_Ordem *cb = &chaves[size_t(b * t)];
            for (qsizetype j = 0; j < t; ++j) {
                if (const int r = Compara_Chaves(ca[j], cb[j]); r != 0)
                    return termos[j].descendente ? r > 0 : r < 0;
            }
            return false;
        };
        // Rows mostly come in their order already (periods and columns as
        // they were entered): a stable sort would leave them as they are.
        if (!std::is_sorted(ordem.begin(), ordem.end(), antes))
            std::stable_sort(ordem.begin(), ordem.end(), antes);
    }
    QList<Linha_Ficha> linhas(lidas.size());
    Linha_Ficha *destino = linhas.data();
    for (const qsizetype i : ordem)
        *destino++ = lidas[i];
    return linhas;
}

}

std::optional<QList<Linhas_Ficha>> Le_Linhas_Fichas(const QString &ficha, const QString &tabela,
                                                    const char *colunaChave, const QVariant &chave,
                                                    const QStringList &inFichas, const QString &ordem)
{
    const QString segura = Schema::tabelaSegura(Banco::db(), tabela.trimmed());
    if (segura.isEmpty()) {
        Interrompe(ficha, QStringLiteral("a tabela < %1 > não existe no banco de dados").arg(tabela.trimmed()));
        return std::nullopt;
    }
    // An order of the table's columns is applied here to the rows as the
    // query finds them, each with its rowid after its columns: in the query's
    // ORDER BY, SQLite's sorter would copy every whole row. An order over
    // expressions, or over a column whose texts compare by a collation other
    // than their bytes (Compara_Chaves knows BINARY alone), stays the query's.
    const QList<Termo_Ordem> termos = Termos_Ordem(ordem);
    bool aqui = std::all_of(termos.begin(), termos.end(), [&tabela](const Termo_Ordem &t) {
        return Coluna_Simples(t.expressao) && Schema::colacaoBinaria(Banco::db(), tabela.trimmed(), t.expressao);
    });
    QString base = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(segura, QLatin1String(colunaChave));
    if (inFichas.size() == 1)
        base += QStringLiteral(" AND In_Ficha = ?");
    else if (inFichas.size() > 1)
        base += QStringLiteral(" AND In_Ficha IN (") + QStringList(inFichas.size(), QStringLiteral("?")).join(u", ") + u')';
    for (;;) {
        const QString sql = aqui ? QStringLiteral("SELECT *, rowid") + base
                                 : QStringLiteral("SELECT *") + base + QStringLiteral(" ORDER BY ")
                                       + (ordem.isEmpty() ? QString() : ordem + QStringLiteral(", ")) + QStringLiteral("rowid");
        // Read through SQLite itself, and kept for the writer's run: the largest
        // declaration writes 40,000 rows, and reads the children of every parent.
        const StatementCache::Statement comando(Banco::db(), sql);
        PreparedStatement &q = *comando;
        q.bind(0, chave);
        for (qsizetype j = 0; j < inFichas.size(); ++j)
            q.bind(int(1 + j), inFichas[j]);
        if (!q.select()) {
            if (F_ImportarDeclaracao::Trata_Erro_Leitura(RuntimeError::fromSql(q.lastError())) != 1)
                return std::nullopt;
            continue;
        }
        const int colunas = q.columnCount() - (aqui ? 1 : 0);
        std::optional<QList<int>> indices;
        if (aqui && !(indices = Colunas_Termos(termos, q, colunas))) {
            // A term that names no column: the query's ORDER BY says what is wrong.
            q.reset();
            aqui = false;
            continue;
        }
        auto armazem = std::make_shared<Armazem_Linhas>();
        armazem->colunas.reserve(colunas);
        for (int i = 0; i < colunas; ++i)
            armazem->colunas << q.columnName(i);
        std::vector<qint64> rowids;
        while (q.next()) {
            armazem->Acrescenta(q, colunas);
            if (aqui)
                rowids.push_back(q.cell(colunas).integer);
        }
        // The rows' places are known once every row is in.
        const QList<Linha_Ficha> linhas = armazem->Linhas();
        // The rows of each sheet asked, in the order of its own query.
        QList<Linhas_Ficha> porFicha(std::max<qsizetype>(inFichas.size(), 1));
        for (Linhas_Ficha &lidas : porFicha)
            lidas.armazem = armazem;
        if (inFichas.size() <= 1) {
            porFicha[0].linhas = aqui ? Ordena_Linhas(linhas, rowids, termos, *indices) : linhas;
            return porFicha;
        }
        int colunaFicha = 0;
        while (colunaFicha < colunas && q.columnName(colunaFicha).compare(u"In_Ficha", Qt::CaseInsensitive) != 0)
            ++colunaFicha;
        QList<QList<Linha_Ficha>> linhasPorFicha(inFichas.size());
        std::vector<std::vector<qint64>> rowidsPorFicha(size_t(inFichas.size()));
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const Celula_Linha *valor = linhas[i].celula(colunaFicha);
            qsizetype j = -1;
            if (valor && (valor->tipo == Celula_Linha::Texto || valor->tipo == Celula_Linha::Nulo)) {
                const QStringView texto = valor->vista();
                j = std::find_if(inFichas.begin(), inFichas.end(), [&](const QString &f) { return f == texto; })
                    - inFichas.begin();
                if (j == inFichas.size())
                    j = -1;
            }
            if (j < 0)
                continue;
            linhasPorFicha[j] << linhas[i];
            if (aqui)
                rowidsPorFicha[size_t(j)].push_back(rowids[size_t(i)]);
        }
        for (qsizetype j = 0; j < inFichas.size(); ++j)
            porFicha[j].linhas = aqui ? Ordena_Linhas(linhasPorFicha[j], rowidsPorFicha[size_t(j)], termos, *indices)
                                      : linhasPorFicha[j];
        return porFicha;
    }
}

std::optional<Linhas_Ficha> Le_Linhas_Ficha(const QString &ficha, const QString &tabela, const char *colunaChave,
                                            const QVariant &chave, const QString &inFicha, const QString &ordem)
{
    std::optional<QList<Linhas_Ficha>> linhas =
        Le_Linhas_Fichas(ficha, tabela, colunaChave, chave, inFicha.isEmpty() ? QStringList() : QStringList{inFicha}, ordem);
    if (!linhas)
        return std::nullopt;
    return std::move(linhas->front());
}

std::optional<QList<ValueRow>> Le_Linhas(const QString &ficha, const QString &tabela, const char *colunaChave,
                                           const QVariant &chave, const QString &inFicha, const QString &ordem)
{
    const std::optional<Linhas_Ficha> lidas = Le_Linhas_Ficha(ficha, tabela, colunaChave, chave, inFicha, ordem);
    if (!lidas)
        return std::nullopt;
    QList<ValueRow> linhas;
    linhas.reserve(lidas->linhas.size());
    for (const Linha_Ficha &linha : lidas->linhas)
        linhas << linha.valueRow();
    return linhas;
}

}

// ------------------------------------------------------------------ writing

struct Arquivo_Entrega::Esquema_Ficha
{
    F_ImportarDeclaracao::tpLeiauteFicha leiaute;
    bool tabelaExiste = false;
};

const Arquivo_Entrega::Esquema_Ficha *Arquivo_Entrega::Esquema(const QString &ficha)
{
    if (const auto it = esquemas.find(ficha); it != esquemas.end())
        return it->second.get();
    std::optional<F_ImportarDeclaracao::tpLeiauteFicha> leiaute = F_ImportarDeclaracao::SQLDicFichasDicLinhas(ficha);
    if (!leiaute)
        return nullptr;
    auto esquema = std::make_shared<Esquema_Ficha>();
    esquema->leiaute = std::move(*leiaute);
    if (!esquema->leiaute.vazio()) {
        esquema->tabelaExiste = Schema::tabelaExiste(Banco::db(), esquema->leiaute.No_Tabela);
    }
    return esquemas.emplace(ficha, std::move(esquema)).first->second.get();
}

const Arquivo_Entrega::Plano_Registro *Arquivo_Entrega::Plano(const QString &ficha, int coluna, const Linha_Ficha &linha)
{
    if (ultimoPlano.plano && ultimoPlano.coluna == coluna && ultimoPlano.ficha == ficha)
        return ultimoPlano.plano;
    const QString chave = ficha + u'/' + QString::number(coluna);
    if (const auto it = planos.find(chave); it != planos.end()) {
        ultimoPlano = {ficha, coluna, it->second.get()};
        return it->second.get();
    }
    const Esquema_Ficha *esquema = Esquema(ficha);
    if (!esquema)
        return nullptr;
    const F_ImportarDeclaracao::tpLeiauteFicha &leiaute = esquema->leiaute;
    auto plano = std::make_shared<Plano_Registro>();
    QString motivo;
    if (leiaute.vazio())
        motivo = QStringLiteral("o dicionário não tem o leiaute de registro da ficha");
    else if (!esquema->tabelaExiste)
        motivo = QStringLiteral("a tabela < %1 > não existe no banco de dados").arg(leiaute.No_Tabela);
    else {
        // The rows are the table's, read whole: their columns are the table's.
        QStringList colunas;
        colunas.reserve(linha.count());
        for (int i = 0; i < linha.count(); ++i)
            colunas << linha.fieldName(i);
        // Laid out as the verification walks it: the reason it cannot be, otherwise.
        motivo = Leiaute_Entrega::Monta_Passos(ficha, coluna, leiaute, colunas, plano->passos);
        // An answer the declaration's form does not ask goes out as zeros,
        // whatever an earlier form left stored.
        const QString &forma = User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao;
        for (Plano_Registro::Passo &passo : plano->passos)
            if (passo.tipo == Plano_Registro::Tipo::Campo && passo.indice >= 0
                && !Leitura_Resposta::Perguntada(ficha, colunas[passo.indice], forma))
                passo.codigo = Leiaute_Entrega::Codigo_Zeros;
    }
    if (!motivo.isEmpty()) {
        Fichas::Interrompe(ficha, motivo);
        plano.reset();
    } else {
        plano->tamanho = leiaute.Nu_Tamanho_Registro;
        plano->tabela = leiaute.No_Tabela;
        plano->operacao = ficha == u"30" || ficha == u"32";
        ultimoPlano = {ficha, coluna, plano.get()};
    }
    planos[chave] = plano;
    return plano.get();
}

std::optional<int> Arquivo_Entrega::Tamanho_Registro(const QString &ficha)
{
    if (const auto it = tamanhos.find(ficha); it != tamanhos.end())
        return it->second;
    for (;;) {
        try {
            return tamanhos[ficha] = Obtem_Tamanho_Registro(ficha);
        } catch (const RuntimeError::Raised &falha) {
            if (F_ImportarDeclaracao::Trata_Erro_Leitura(falha.error) != 1)
                return std::nullopt;
        }
    }
}

namespace {

// The record of a row by its plan: the key, then the fields. The step whose
// field is refused, with the reason in falha; none when the record is whole.
template <typename Saida>
const Plano::Passo *Preenche_Registro(Saida &registro, const Plano &plano, const QString &codigo, const Linha_Ficha &linha,
                                      const QString &cnpjEstabelecimento, int sequencia, Falha_Campo &falha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_CHAVE_QTA)");
    Acrescenta_CHAVE_QTA(registro, codigo, linha, cnpjEstabelecimento, sequencia);
    for (const Plano::Passo &passo : plano.passos) {
        // Invalid for a step that takes no field.
        Valor_Campo valor(linha.celula(passo.indice));
        // An operation with no exchange contract keeps its nature empty; the
        // file says so with zeros, which is what the import reads back as none.
        if (plano.operacao && passo.indice >= 0 && linha.fieldName(passo.indice) == u"Co_Natureza_CNC") {
            static const QVariant natureza(QStringLiteral("00000"));
            QString guardado;
            if (Texto_Aparado(valor, guardado).isEmpty())
                valor = Valor_Campo(natureza);
        }
        falha = Falha_Campo::Nenhuma;
        switch (passo.tipo) {
        case Plano::Tipo::Literal:
            registro += passo.texto;
            break;
        case Plano::Tipo::Campo:
            falha = Formata_Campo_Em(passo.codigo, passo.largura, valor, registro);
            break;
        case Plano::Tipo::Sim_Nao_Duplo: {
            const bool primeiro = Verdadeiro(valor);
            const bool segundo = passo.indice >= 0 && Verdadeiro(Valor_Campo(linha.celula(passo.indice + 1)));
            registro += QChar(u'0' + (primeiro && segundo ? 3 : primeiro ? 1 : segundo ? 2 : 0));
            break;
        }
        case Plano::Tipo::Sim_Nao_Texto:
            registro += Sim_Texto(valor) ? u'1' : u'0';
            break;
        }
        if (falha != Falha_Campo::Nenhuma)
            return &passo;
    }
    return nullptr;
}

// The parent's number after a child's fields: four digits at least.
template <typename Saida>
void Acrescenta_Numero_Pai(Saida &registro, int numeroPai)
{
    registro += QStringView(QString::number(numeroPai).rightJustified(4, u'0'));
}

}

const Arquivo_Entrega::Plano_Registro *Arquivo_Entrega::Plano_Da_Linha(const QString &ficha, const Linha_Ficha &linha,
                                                                      int sequencia, QString &codigo)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_REG_QTA)");
    // The last record's sheet code, when this one is the very same text (a
    // copy shares it, and the copy kept holds it unchanged): as it was named.
    if (ficha.constData() == ultimaColuna.ficha.constData() && ficha.size() == ultimaColuna.ficha.size()
        && !ultimaColuna.ficha.isNull()) {
        codigo = ultimaColuna.ficha;
    } else {
        codigo = Codigo_Normal(ficha) ? ficha : ficha.trimmed().toUpper();
        // Coluna_Valor, with the sheet's answer kept from its previous record.
        if (ultimaColuna.ficha != codigo)
            ultimaColuna = {codigo,
                            Campo_Entrega::Coluna_Unica(codigo),
                            Campo_Entrega::Colunas_Valor(codigo),
                            linha.indexOf(QLatin1String("In_Mes")),
                            linha.indexOf(QLatin1String("In_Trimestre")),
                            linha.indexOf(QLatin1String("In_Coluna")),
                            linha.indexOf(QLatin1String("In_Periodo"))};
    }
    // A row the sheet has no place for (another program, a damaged file)
    // would go out under a key no sheet reads, or with a record of another
    // size: it is refused where it stands, its place named as stored. A sheet
    // of one value column takes column 1 whatever its rows lack.
    lugarLido = {};
    const std::optional<int> coluna =
        ultimaColuna.coluna >= 0 ? Lugar_Na_Linha(linha, ultimaColuna.coluna, 1, ultimaColuna.colunas)
        : ultimaColuna.unica     ? std::optional<int>(1)
                                 : std::nullopt;
    if (!coluna) {
        Recusa(codigo, linha.valueRow(), sequencia,
               QStringLiteral(": a coluna de valores %1 não existe.")
                   .arg(Leitura_Lugar::Texto(linha.value(ultimaColuna.coluna))));
        return nullptr;
    }
    lugarLido.coluna = *coluna;
    if (ultimaColuna.mes >= 0) {
        const std::optional<int> mes = Lugar_Na_Linha(linha, ultimaColuna.mes, 1, Leitura_Lugar::Ultimo_Mes);
        if (!mes) {
            Recusa(codigo, linha.valueRow(), sequencia,
                   QStringLiteral(": o mês %1 não existe.").arg(Leitura_Lugar::Texto(linha.value(ultimaColuna.mes))));
            return nullptr;
        }
        lugarLido.periodo = *mes;
    }
    if (ultimaColuna.trimestre >= 0) {
        const std::optional<int> trimestre =
            Lugar_Na_Linha(linha, ultimaColuna.trimestre, 1, Leitura_Lugar::Ultimo_Trimestre);
        if (!trimestre) {
            Recusa(codigo, linha.valueRow(), sequencia,
                   QStringLiteral(": o trimestre %1 não existe.")
                       .arg(Leitura_Lugar::Texto(linha.value(ultimaColuna.trimestre))));
            return nullptr;
        }
        lugarLido.periodo = *trimestre;
    }
    if (ultimaColuna.periodoIPI >= 0)
        lugarLido.periodoIPI = Decendio_Na_Linha(linha, ultimaColuna.periodoIPI);
    lugarLido.temLugar = ultimaColuna.mes >= 0 || ultimaColuna.trimestre >= 0 || ultimaColuna.coluna >= 0;
    return Plano(codigo, *coluna, linha);
}

bool Arquivo_Entrega::Lugar_Livre(const QString &codigo, const Linha_Ficha &linha, const QString &cnpjEstabelecimento,
                                  int sequencia, std::optional<int> numeroPai)
{
    if (!lugarLido.temLugar)
        return true;
    // The rows of a sheet under one parent come one after the other.
    Lugares_Gravados &g = lugaresGravados;
    if (g.ficha != codigo || g.estabelecimento != cnpjEstabelecimento || g.pai != numeroPai) {
        g.ficha = codigo;
        g.estabelecimento = cnpjEstabelecimento;
        g.pai = numeroPai;
        g.lugares.clear();
    }
    const quint64 lugar = (quint64(lugarLido.periodo) << 32) | (quint64(lugarLido.coluna) << 16)
                          | quint64(quint16(lugarLido.periodoIPI));
    if (!g.lugares.contains(lugar)) {
        g.lugares.insert(lugar);
        return true;
    }
    Recusa(codigo, linha.valueRow(), sequencia,
           QStringLiteral(": outro registro da ficha já ocupa este período e coluna de valores."));
    return false;
}

QString Arquivo_Entrega::Monta_REG_QTA(const QString &ficha, const Linha_Ficha &linha,
                                      const QString &cnpjEstabelecimento, int sequencia)
{
    QString codigo;
    const Plano_Registro *plano = Plano_Da_Linha(ficha, linha, sequencia, codigo);
    if (!plano)
        return QString();
    QString registro;
    registro.reserve(plano->tamanho);
    Falha_Campo falha = Falha_Campo::Nenhuma;
    if (const Plano_Registro::Passo *passo =
            Preenche_Registro(registro, *plano, codigo, linha, cnpjEstabelecimento, sequencia, falha)) {
        Recusa_Campo(codigo, linha.valueRow(), sequencia, *plano, *passo, falha);
        return QString();
    }
    return registro;
}

bool Arquivo_Entrega::Grava_REG_QTA(const QString &ficha, const Linha_Ficha &linha, const QString &cnpjEstabelecimento,
                                    int sequencia, int tamanhoEsperado, std::optional<int> numeroPai)
{
    QString codigo;
    const Plano_Registro *plano = Plano_Da_Linha(ficha, linha, sequencia, codigo);
    if (!plano || !Lugar_Livre(codigo, linha, cnpjEstabelecimento, sequencia, numeroPai))
        return false;
    Registro_Bytes registro(plano->tamanho, bufferRegistro);
    Falha_Campo falha = Falha_Campo::Nenhuma;
    if (const Plano_Registro::Passo *passo =
            Preenche_Registro(registro, *plano, codigo, linha, cnpjEstabelecimento, sequencia, falha)) {
        Recusa_Campo(codigo, linha.valueRow(), sequencia, *plano, *passo, falha);
        return false;
    }
    if (numeroPai)
        Acrescenta_Numero_Pai(registro, *numeroPai);
    if (!registro.recusado())
        return Grava_Bytes(registro.pronto(), tamanhoEsperado, nullptr, registro.size());
    // A character the file does not take: the record as text, refused with its message.
    QString texto = Monta_REG_QTA(ficha, linha, cnpjEstabelecimento, sequencia);
    if (numeroPai)
        Acrescenta_Numero_Pai(texto, *numeroPai);
    return Grava_Registro(texto, tamanhoEsperado);
}

bool Arquivo_Entrega::Monta_FICHA_GERAL(const QString &ficha, const QList<Linha_Ficha> &linhas,
                                        const QString &cnpjEstabelecimento, int primeiraSequencia,
                                        int tamanhoEsperado, std::optional<int> numeroPai)
{
    int sequencia = primeiraSequencia;
    for (const Linha_Ficha &linha : linhas) {
        VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_GERAL)");
        if (!Grava_REG_QTA(ficha, linha, cnpjEstabelecimento, sequencia, tamanhoEsperado, numeroPai))
            return false;
        ++sequencia;
    }
    return true;
}

bool Arquivo_Entrega::Grava_FICHA_QTA(const QString &ficha, const QString &tabela)
{
    using C = Selecao::Construtor;
    VarPublica::Rotina_Corrente = QStringLiteral("(Grava_FICHA_QTA)");
    const QString codigo = ficha.trimmed().toUpper();
    const std::optional<int> tamanho = Tamanho_Registro(codigo);
    if (!tamanho)
        return false;
    if (*tamanho == 999) {
        Fichas::Interrompe(codigo, QStringLiteral("a ficha não consta do dicionário de fichas"));
        return false;
    }
    const Selecao selecao = Selecao_Ficha(codigo);
    if (selecao.construtor == C::Nenhum)
        return true;
    if (selecao.construtor == C::R01)
        return Grava_R01(*tamanho);
    const std::optional<Linhas_Ficha> lidas =
        Fichas::Le_Linhas_Ficha(codigo, tabela, "In_Declaracao", User_Types_Public::Declaracao_Corrente.In_Declaracao,
                                selecao.porFicha ? codigo : QString(), selecao.ordem);
    if (!lidas)
        return false;
    const QList<Linha_Ficha> &linhas = lidas->linhas;
    bool gravou = false;
    switch (selecao.construtor) {
    case C::Geral: gravou = Monta_FICHA_GERAL(codigo, linhas, QString(), selecao.primeira, *tamanho); break;
    case C::IPI: gravou = Monta_FICHA_IPI(codigo, linhas); break;
    case C::TC: gravou = Monta_FICHA_TC(codigo, linhas, *tamanho); break;
    case C::LE: gravou = Monta_FICHA_LE(codigo, linhas); break;
    case C::PC: gravou = Monta_FICHA_PC(codigo, linhas); break;
    case C::Nenhum: case C::R01: break;
    }
    VarPublica::Rotina_Corrente = QStringLiteral("(Grava_FICHA_QTA)");
    return gravou;
}

bool Arquivo_Entrega::Grava_Fichas_Declaracao(const std::function<void(const QString &ficha)> &escrita)
{
    // The sheets' reads keep their statements for the run.
    const StatementCache comandos(Banco::db());
    // The running value's text follows it at the end, however the run ends.
    struct Texto_Adiado
    {
        Arquivo_Entrega &arquivo;
        explicit Texto_Adiado(Arquivo_Entrega &a) : arquivo(a) { arquivo.adiaTexto = true; }
        ~Texto_Adiado()
        {
            arquivo.adiaTexto = false;
            arquivo.Atualiza_Texto_Acumulado();
        }
    } adiado(*this);
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString &codigo = entrada[1];
        if (codigo.isEmpty())
            break;
        if (!Grava_FICHA_QTA(codigo, entrada[3]))
            return false;
        if (escrita) {
            Atualiza_Texto_Acumulado();
            escrita(codigo);
        }
    }
    return true;
}

}
