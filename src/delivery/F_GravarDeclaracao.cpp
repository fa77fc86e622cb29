#include "F_GravarDeclaracao.h"
#include "F_GravarDeclaracao_Fichas.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/MessageService.h"
#include "platform/StatementCache.h"

#include <QFileDevice>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <optional>

namespace F_GravarDeclaracao {

namespace {

// Each accented letter, found without regard to case, becomes the plain letter
// at the same place; the result is upper-cased afterwards.
constexpr char16_t Acentuadas[] = u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ";
constexpr char16_t Sem_Acento[] = u"AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy";
static_assert(std::size(Acentuadas) == std::size(Sem_Acento));

// The plain letter of every character up to 255, and of the capital Ÿ, the one
// character above 255 that matches a letter of the list without regard to case.
struct Tabela_Dobra
{
    std::array<char16_t, 256> letra{};
    char16_t yMaiusculo = u'\u0178';

    Tabela_Dobra()
    {
        for (char16_t c = 0; c < 256; ++c)
            letra[c] = dobra(c);
        yMaiusculo = dobra(u'\u0178');
    }

    static char16_t dobra(char16_t c)
    {
        const char16_t chave = QChar(c).toCaseFolded().unicode();
        for (size_t i = 0; i + 1 < std::size(Acentuadas); ++i)
            if (QChar(Acentuadas[i]).toCaseFolded().unicode() == chave)
                return Sem_Acento[i];
        return c;
    }

    char16_t operator()(char16_t c) const
    {
        if (c < 256)
            return letra[c];
        return c == u'\u0178' ? yMaiusculo : c;
    }
};

const Tabela_Dobra &Dobra()
{
    static const Tabela_Dobra tabela;
    return tabela;
}

bool Caractere_Gravavel(char16_t c)
{
    if (c < 32 || c > 122)
        return false;
    return !(c >= 34 && c <= 37) && !(c >= 91 && c <= 93);
}

// The file's readers take the accented letters of Windows-1252 besides the
// writer's characters, less ";" and "=" (the import's separators).
bool Caractere_Legivel(char16_t c)
{
    if (c < 32 || c > 255)
        return false;
    if ((c >= 34 && c <= 37) || c == 59 || c == 61 || (c >= 91 && c <= 93) || (c >= 123 && c <= 191))
        return false;
    switch (c) {
    case 197: case 198: case 208: case 215: case 216: case 222: case 223:
    case 229: case 230: case 240: case 247: case 248: case 254:
        return false;
    default:
        return true;
    }
}

// The writer's rule over a whole text: each character folded, then checked,
// then upper-cased. Its result in the byte each character becomes, 0 for a
// refused one, so that a record is turned into its bytes in one pass.
struct Tabela_Gravacao
{
    std::array<char, 256> byte{};
    char yMaiusculo = 0;

    Tabela_Gravacao()
    {
        for (char16_t c = 0; c < 256; ++c)
            byte[c] = converte(Dobra()(c));
        yMaiusculo = converte(Dobra()(u'\u0178'));
    }

    static char converte(char16_t c)
    {
        if (!Caractere_Gravavel(c))
            return 0;
        return char(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
    }

    char operator()(char16_t c) const
    {
        if (c < 256)
            return byte[c];
        return c == u'\u0178' ? yMaiusculo : 0;
    }
};

const Tabela_Gravacao &Gravacao()
{
    static const Tabela_Gravacao tabela;
    return tabela;
}

// The record's bytes as the writer puts them out; nothing when a character is refused.
std::optional<QByteArray> Bytes_Gravacao(QStringView texto)
{
    const Tabela_Gravacao &tabela = Gravacao();
    QByteArray bytes;
    bytes.reserve(texto.size() + 12);   // room for the check value and the line end
    bytes.resize(texto.size());
    char *saida = bytes.data();
    for (QChar c : texto) {
        const char b = tabela(c.unicode());
        if (b == 0)
            return std::nullopt;
        *saida++ = b;
    }
    return bytes;
}

// The text that a refused record becomes: folded and upper-cased all the same.
QString Dobra_Recusado(const QString &texto)
{
    QString dobrado = texto;
    for (QChar &c : dobrado)
        c = QChar(Dobra()(c.unicode()));
    return dobrado.toUpper();
}

bool Regra_Gravacao(QString &texto)
{
    if (const std::optional<QByteArray> bytes = Bytes_Gravacao(texto)) {
        texto = QString::fromLatin1(*bytes);
        return true;
    }
    texto = Dobra_Recusado(texto);
    return false;
}

bool Regra_Leitura(QStringView texto)
{
    // Every line of a file read comes here: the rule is looked up per character.
    static const std::array<bool, 256> legivel = [] {
        std::array<bool, 256> tabela{};
        for (char16_t c = 0; c < 256; ++c)
            tabela[c] = Caractere_Legivel(c);
        return tabela;
    }();
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 256 && legivel[c.unicode()]; });
}

// R01 and the sheet records have the dictionary's size; the parameter flags,
// the list of sheets, the trailer and the receipt block have none.
bool Tamanho_Conferido(const QByteArray &registro)
{
    static constexpr const char *Sem_Tamanho[] = {"REC", "R9", "R80", "R81", "R88"};
    return registro.startsWith('R')
           && std::none_of(std::begin(Sem_Tamanho), std::end(Sem_Tamanho),
                           [&](const char *tipo) { return registro.startsWith(tipo); });
}

// The check value of a record's bytes (CalcHash10_Bytes) written at digitos,
// and the running value carried over the record and its check value.
void Hash10_Em(QByteArrayView registro, char *digitos, quint32 &valorAcumulado)
{
    CheckValue::dezDigitosEm(digitos, CheckValue::Crc32(Inicial_Hash_Registro, registro));
    valorAcumulado = CheckValue::Crc32(CheckValue::Crc32(valorAcumulado, registro), QByteArrayView(digitos, 10));
}

// The record's check value and the line end, appended in the room the record
// keeps for them, and the running value carried over both.
void Acrescenta_Hash10(QByteArray &linha, qsizetype tamanho, quint32 &valorAcumulado)
{
    if (linha.size() != tamanho + 12)
        linha.resize(tamanho + 12);
    char *fim = linha.data() + tamanho;
    Hash10_Em(QByteArrayView(linha.constData(), tamanho), fim, valorAcumulado);
    fim[10] = '\r';
    fim[11] = '\n';
}

// CheckValue::dezDigitos written over a text, in its own room when no copy
// shares it: the running value's text changes after every record.
void Escreve_Dez_Digitos(QString &texto, quint32 valor)
{
    texto.resize(10);
    CheckValue::dezDigitosEm(reinterpret_cast<char16_t *>(texto.data()), valor);
}

RuntimeError::Error Erro_Do_Dispositivo(const QIODevice &dispositivo, int codigoSistema = 0)
{
    if (const auto *arquivo = qobject_cast<const QFileDevice *>(&dispositivo)) {
        RuntimeError::Error e = RuntimeError::fromFile(*arquivo, codigoSistema);
        if (e.isSet())
            return e;
    }
    return RuntimeError::Error{RuntimeError::DeviceIOError, dispositivo.errorString()};
}

// A file device's buffer goes out on a seek, a write or a flush. When the
// disk fills part of the way through, Qt calls the short write a plain write
// error; the system's own cause, kept from the failing call, tells a full
// disk from a failing device.
RuntimeError::Error Escreve(QIODevice &dispositivo, qint64 posicao, const QByteArray &bytes)
{
    const qint64 deslocamento = posicao - 1;
    errno = 0;
    if (dispositivo.pos() != deslocamento && !dispositivo.seek(deslocamento))
        return Erro_Do_Dispositivo(dispositivo, errno);
    errno = 0;
    if (dispositivo.write(bytes) != bytes.size())
        return Erro_Do_Dispositivo(dispositivo, errno);
    return {};
}

}

QString Hash_Registro(const QString &texto)
{
    return CheckValue::dezDigitos(CheckValue::Crc32(Inicial_Hash_Registro, QStringView(texto)));
}

char Byte_Gravacao(char16_t c)
{
    return Gravacao()(c);
}

const char *Bytes_Por_Caractere()
{
    return Gravacao().byte.data();
}

bool Caracteres_Gravaveis(QStringView texto)
{
    const Tabela_Gravacao &tabela = Gravacao();
    return std::all_of(texto.begin(), texto.end(), [&](QChar c) { return tabela(c.unicode()) != 0; });
}

bool TestaCaracterValido(QString &texto, int modo)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(TestaCaracterValido)");
    switch (modo) {
    case 1: return Regra_Gravacao(texto);
    case 2: return Regra_Leitura(texto);
    default: return false;
    }
}

bool TestaCaracterValido(QStringView texto)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(TestaCaracterValido)");
    return Regra_Leitura(texto);
}

QByteArray CalcHash10_Bytes(QByteArrayView texto, quint32 &valorAcumulado)
{
    QByteArray hash(10, Qt::Uninitialized);
    Hash10_Em(texto, hash.data(), valorAcumulado);
    return hash;
}

QString CalcHash10(const QString &texto, quint32 &valorAcumulado, QString &textoAcumulado)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(CalcHash10)");
    const QByteArray hash = CalcHash10_Bytes(CheckValue::bytesDoTexto(texto), valorAcumulado);
    textoAcumulado = CheckValue::dezDigitos(valorAcumulado);
    return QString::fromLatin1(hash);
}

QString CalcHash10Recibo(const QString &texto, quint32 &valorAcumulado, QString &textoAcumulado)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(CalcHash10Recibo)");
    const QByteArray bytes = CheckValue::bytesDoTexto(texto);
    valorAcumulado = CheckValue::Crc32(valorAcumulado, QByteArrayView(bytes));
    textoAcumulado = CheckValue::dezDigitos(valorAcumulado);
    return CheckValue::dezDigitos(CheckValue::Crc32(Inicial_Hash_Registro, QByteArrayView(bytes)));
}

int Obtem_Tamanho_Registro(const QString &ficha)
{
    // Kept for the writer's run, which asks it for every sheet.
    const StatementCache::Statement q(Banco::db(),
                                      QStringLiteral("SELECT Nu_Tamanho_Registro FROM DIC_FICHAS WHERE Nu_Ficha = ?"));
    q->bind(0, ficha);
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    return q->next() ? q->integer(0) : 999;
}

QString FormataN(const QString &texto)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(FormataN)");
    if (texto.trimmed().isEmpty())
        return QStringLiteral("0");
    bool numero = false;
    const double valor = texto.trimmed().toDouble(&numero);
    if (numero && valor < 0)
        return QString::number(std::llround(-valor));
    return texto;
}

RuntimeError::Error Arquivo_Entrega::AbreArquivoQTA()
{
    VarPublica::Operacao_Corrente = Operacao_Gravacao;
    VarPublica::Rotina_Corrente = QStringLiteral("(AbreArquivoQTA)");
    if (dispositivo.isOpen())
        return {};
    errno = 0;
    if (dispositivo.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return {};
    return Erro_Do_Dispositivo(dispositivo, errno);
}

RuntimeError::Error Arquivo_Entrega::Fecha_Arquivo_QTA()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Fecha_Arquivo_QTA)");
    RuntimeError::Error erro;
    errno = 0;
    if (auto *arquivo = qobject_cast<QFileDevice *>(&dispositivo); arquivo && arquivo->isOpen() && !arquivo->flush())
        erro = Erro_Do_Dispositivo(dispositivo, errno);
    if (!qobject_cast<QSaveFile *>(&dispositivo))
        dispositivo.close();
    return erro;
}

bool Arquivo_Entrega::Grava_Na_Posicao(qint64 posicao, const QByteArray &bytes)
{
    for (;;) {
        const RuntimeError::Error erro = Escreve(dispositivo, posicao, bytes);
        if (!erro.isSet())
            return true;
        const int resposta = Formularios::Trata_Erro_Execucao(erro.number, erro.description);
        if (resposta != MessageService::vbYes && resposta != MessageService::vbOK && resposta != MessageService::vbRetry)
            return false;
    }
}

bool Arquivo_Entrega::Grava_Registro_QTA(QString &registro, int tamanhoEsperado)
{
    QByteArray escrito;
    if (!Grava_Registro(registro, tamanhoEsperado, &escrito))
        return false;
    registro = QString::fromLatin1(escrito);
    return true;
}

bool Arquivo_Entrega::Grava_Registro(QStringView registro, int tamanhoEsperado, QByteArray *escrito)
{
    using namespace MessageService;
    VarPublica::Rotina_Corrente = QStringLiteral("(Grava_Registro_QTA)");
    std::optional<QByteArray> bytes = Bytes_Gravacao(registro);
    if (!bytes) {
        show(QStringLiteral("Registro referente a ficha < ") + Dobra_Recusado(registro.toString()).mid(1, 2)
                 + QStringLiteral(" > contem algum caracter inválido."),
             vbCritical, QStringLiteral("Gravar Declaração"));
        return false;
    }
    return Grava_Bytes(*bytes, tamanhoEsperado, escrito);
}

bool Arquivo_Entrega::Grava_Bytes(QByteArray &linha, int tamanhoEsperado, QByteArray *escrito, qsizetype texto)
{
    using namespace MessageService;
    VarPublica::Rotina_Corrente = QStringLiteral("(Grava_Registro_QTA)");
    quint32 valor = Valor_Acumulado;
    Acrescenta_Hash10(linha, texto < 0 ? linha.size() : texto, valor);
    if (Tamanho_Conferido(linha) && linha.size() != tamanhoEsperado) {
        show(QStringLiteral(" Registro ") + QLatin1String(linha.left(3)) + QStringLiteral(" com tamanho inválido.\r=>  ")
                 + QString::number(tamanhoEsperado) + QStringLiteral(" x ") + QString::number(linha.size()),
             vbCritical);
        return false;
    }

    if (!Grava_Na_Posicao(Posicao_Gravacao, linha))
        return false;
    Posicao_Gravacao += linha.size();
    ++Qtd_Registros;
    Valor_Acumulado = valor;
    if (adiaTexto)
        textoAtrasado = true;
    else
        Escreve_Dez_Digitos(Texto_Acumulado, valor);
    if (escrito) {
        linha.chop(2);
        *escrito = std::move(linha);
    }
    if (Cede_Vez && Qtd_Registros % Registros_Por_Vez == 0) {
        Atualiza_Texto_Acumulado();
        Cede_Vez();
    }
    return true;
}

void Arquivo_Entrega::Atualiza_Texto_Acumulado()
{
    if (textoAtrasado)
        Escreve_Dez_Digitos(Texto_Acumulado, Valor_Acumulado);
    textoAtrasado = false;
}

}
