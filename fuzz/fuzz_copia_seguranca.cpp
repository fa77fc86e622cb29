// The backup copy's check and reader over any bytes: the check value and the
// shape of line 1, the identification of the DECLARACAO line and every line
// read against the layouts of the delivered database's tables. The reader is
// given the bytes whatever the check says, so that a crafted copy with a
// right check value meets nothing the fuzzer has not tried.
#include "backup/F_RestaurarCopia.h"
#include "foundation/Banco.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QList<Leiaute_Copia::Tabela> Tabelas;

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir pasta;
    const QString banco = pasta.path() + QStringLiteral("/KOVA2011.MDB");
    if (!QFile::copy(QStringLiteral(KOVA_BANCO_FUZZ), banco) || !Banco::Conecta(banco))
        std::abort();
    Tabelas = Leiaute_Copia::Descreve_Tabelas(Banco::db());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QByteArrayView texto(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    F_RestaurarCopia::Verifica_Texto(texto);
    QList<F_RestaurarCopia::Linha_Copia> linhas;
    F_RestaurarCopia::Le_Linhas_Copia(texto, Tabelas, linhas);
    const qsizetype inicio = texto.indexOf("\r\n");
    if (inicio >= 0) {
        const QByteArrayView resto = texto.sliced(inicio + 2);
        const qsizetype fim = resto.indexOf("\r\n");
        F_RestaurarCopia::Copia copia;
        F_RestaurarCopia::Le_Identificacao_Copia(fim < 0 ? resto : resto.first(fim), Tabelas.first().campos, copia);
    }
    return 0;
}
