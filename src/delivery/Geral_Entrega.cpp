#include "Geral_Entrega.h"

#include "delivery/F_GravarDeclaracao.h"
#include "delivery/Leitura_Entrega.h"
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

using namespace Leitura_Entrega;

// Fourteen CNPJ digits, "-KOVA-2011-", four digits of year, "-" and at least
// five characters (ORIGI or RETIF and an optional event part).
bool Nome_Entrega(const QString &caminho)
{
    static const QRegularExpression padrao(QStringLiteral("^[0-9]{14}-KOVA-2011-[0-9]{4}-.{5}.*$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return caminho.endsWith(QLatin1String(".DEC"), Qt::CaseInsensitive)
        && padrao.match(QFileInfo(caminho).fileName().toUpper()).hasMatch();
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
    if (!cabecalho || leitor.fim() || !Cabecalho_Confere(*cabecalho, cabecalho->mid(21, 8)))
        return false;
    return Corpo_Confere(leitor, Controle_Cabecalho(*cabecalho));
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
