// The import over any bytes, with the program's own readers: the opening
// tests, the header, R01 and its provisional declaration, the framing of every
// record, the key, profile and domain tests, the cross checks, the loaders of
// line, list and parent and child sheets, and the commit with its
// recalculation. It runs on a copy of the delivered database kept in memory
// (/dev/shm where there is one), with the sheet dictionary loaded as the
// program's start loads it, and each input is rolled back, so that every
// input meets the same database. Every message gets its default button's
// answer (no responder is installed), so a failing step is retried at most
// the import's three times.
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "platform/TransactionScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

std::unique_ptr<QTemporaryDir> Pasta;
QString Arquivo;

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    const QString memoria = QStringLiteral("/dev/shm");
    Pasta = std::make_unique<QTemporaryDir>(
        (QDir(memoria).exists() ? memoria : QDir::tempPath()) + QStringLiteral("/kova_fuzz_importacao-XXXXXX"));
    const QString banco = Pasta->path() + QStringLiteral("/KOVA2011.MDB");
    if (!QFile::copy(QStringLiteral(KOVA_BANCO_FUZZ), banco) || !Banco::Conecta(banco))
        std::abort();
    Arquivo = Pasta->path() + QStringLiteral("/KOVA2011.TXT");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    {
        QFile f(Arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(dados), qint64(tamanho));
    }
    TransactionScope entrada(Banco::db());
    F_ImportarDeclaracao::LerDisquete(Arquivo);
    entrada.rollback();
    User_Types_Public::Limpa_Declaracao_Corrente();
    return 0;
}
