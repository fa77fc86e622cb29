#include "Geral_Entrega.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <optional>

namespace Geral {

namespace {

// Fourteen CNPJ digits, "-KOVA-2011-", four digits of year, "-" and at least
// five characters (ORIGI or RETIF and an optional event part).
bool Nome_Entrega(const QString &caminho)
{
    static const QRegularExpression padrao(QStringLiteral("^[0-9]{14}-KOVA-2011-[0-9]{4}-.{5}.*$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return caminho.endsWith(QLatin1String(".DEC"), Qt::CaseInsensitive)
        && padrao.match(QFileInfo(caminho).fileName().toUpper()).hasMatch();
}

// The lines of a delivery file, each without its CR LF. A line end other than
// CR LF stays in the line, whose check value then fails.
class Leitor_Linhas
{
public:
    explicit Leitor_Linhas(QFile &arquivo) : arquivo(arquivo) {}

    // The next line; nothing at the end of the file or when it cannot be read.
    std::optional<QByteArray> proxima()
    {
        if (arquivo.atEnd())
            return std::nullopt;
        QByteArray linha = arquivo.readLine();
        if (arquivo.error() != QFileDevice::NoError)
            return std::nullopt;
        terminada = linha.endsWith("\r\n");
        if (terminada)
            linha.chop(2);
        return linha;
    }

    bool fim() const { return arquivo.atEnd(); }
    // Whether the line last read ended in CR LF, as the writer ends every record.
    bool linhaTerminada() const { return terminada; }

private:
    QFile &arquivo;
    bool terminada = false;
};

// A line holds its text and, in its last ten characters, the text's check value.
bool Hash_Confere(const QByteArray &linha, quint32 &valorAcumulado)
{
    if (linha.size() <= 10)
        return false;
    const QByteArrayView texto(linha.constData(), linha.size() - 10);
    return F_GravarDeclaracao::CalcHash10_Bytes(texto, valorAcumulado) == QByteArrayView(linha).last(10);
}

bool Cabecalho_Confere(const QByteArray &cabecalho)
{
    if (cabecalho.size() < 111)
        return false;
    const QByteArray ano = CheckValue::bytesDoTexto(VarPublica::Ano_Exercicio);
    if (cabecalho.left(12).toUpper() != "KOVA    " + ano)
        return false;
    // The header's check value goes over the CNPJ's root and ".DEC" before the
    // text, so that a header is not valid under another company's name.
    QByteArray entrada = cabecalho.mid(21, 8) + ".DEC" + cabecalho.left(cabecalho.size() - 10);
    quint32 descartado = 0;     // the header moves no running value
    return F_GravarDeclaracao::CalcHash10_Bytes(entrada, descartado) == cabecalho.right(10);
}

bool Corpo_Confere(Leitor_Linhas &leitor, const QByteArray &controleGravado)
{
    const QByteArray inicioBloco = "KOVA" + CheckValue::bytesDoTexto(VarPublica::Ano_Exercicio);
    quint32 valor = F_GravarDeclaracao::Inicial_Hash_Acumulado;
    QByteArray controle;        // the running value after the trailer, once the receipt block is met
    std::optional<QByteArray> linha = leitor.proxima();
    while (linha) {
        if (leitor.fim()) {
            // The file ends with the block's closing record, whole: a file cut
            // short at a line's end fails here.
            quint32 descartado = valor;
            return controle == controleGravado && leitor.linhaTerminada() && linha->startsWith("R9")
                && Hash_Confere(*linha, descartado);
        }
        if (!Hash_Confere(*linha, valor))
            return false;
        linha = leitor.proxima();
        if (linha && linha->left(8).toUpper() == inicioBloco)
            controle = CheckValue::dezDigitos(valor).toLatin1();
    }
    return false;               // a read error
}

}

bool Valida_Arquivo_Entrega(const QString &caminho)
{
    if (!Nome_Entrega(caminho))
        return false;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    Leitor_Linhas leitor(arquivo);
    const std::optional<QByteArray> cabecalho = leitor.proxima();
    if (!cabecalho || leitor.fim() || !Cabecalho_Confere(*cabecalho))
        return false;
    return Corpo_Confere(leitor, cabecalho->mid(101, 10));
}

int Conta_Arquivos_Unidade(const QString &unidade, int &quantidade)
{
    DIR *pasta = ::opendir(QFile::encodeName(unidade).constData());
    if (!pasta)
        return int(RuntimeError::fromErrno(errno).number);
    int contagem = 0;
    errno = 0;
    while (const dirent *entrada = ::readdir(pasta)) {
        const QByteArrayView nome(entrada->d_name);
        if (nome != "." && nome != "..")
            ++contagem;
    }
    const int erro = errno;
    ::closedir(pasta);
    if (erro != 0)
        return int(RuntimeError::fromErrno(erro).number);
    quantidade = contagem;
    return contagem > 0 ? 1 : 0;
}

}
