// The import driver over any bytes: the opening tests, the header, the
// framing of every record, the dispatch by type, the pendencies and keys, and
// the commit. It runs on a copy of the delivered database kept in memory
// (/dev/shm where there is one), and each input is rolled back, so that every
// input meets the same database. Every message gets its default button's
// answer (no responder is installed), so a failing step is retried at most
// the import's three times.
//
// Until a record's reader is installed, a stand-in R01 reader opens a
// provisional declaration with the sheets of the dictionary, so that the
// framing of the sheet records is reached.
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "platform/TransactionScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

std::unique_ptr<QTemporaryDir> Pasta;
QString Arquivo;
std::array<std::array<QString, 7>, 102> Fichas;

// The sheets the commit recalculates, each from its dictionary lines: kept
// out of the provisional declaration, so that an input costs its reading
// rather than a whole recalculation. Their records meet the driver's refusal
// of a sheet the declaration does not have; every other path of the framing
// is reached through the sheets that remain (IPI, foreign trade and lists).
bool Recalculada(const QString &ficha)
{
    static const QList<int> numeros = {4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 27, 29,
                                       36, 37, 38, 39, 40, 46, 47, 48, 49, 50, 51, 67, 68, 69, 70};
    return numeros.contains(ficha.left(2).toInt());
}

void Le_Fichas()
{
    QSqlQuery q(Banco::db());
    if (!q.exec(QStringLiteral("SELECT Nu_Ficha FROM DIC_FICHAS ORDER BY Nu_Ficha")))
        std::abort();
    std::size_t i = 0;
    while (i < Fichas.size() && q.next()) {
        const QString ficha = q.value(0).toString().trimmed();
        if (!Recalculada(ficha))
            Fichas[i++][1] = ficha;
    }
}

void Leitor_R01(int)
{
    F_ImportarDeclaracao::LerDummy();
    QSqlQuery q(Banco::db());
    if (!q.exec(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, No_Nome_Empresarial, "
                               "In_Operacao) VALUES ('11222333000181', '1', 'FUZZ', 1)")))
        return;
    F_ImportarDeclaracao::Id_Declaracao_Nova = q.lastInsertId().toInt();
    User_Types_Public::Declaracao_Corrente.In_Declaracao = F_ImportarDeclaracao::Id_Declaracao_Nova;
    VarPublica::Fichas_Declaracao = Fichas;
}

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
    Le_Fichas();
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
    F_ImportarDeclaracao::Registra_Leitor(QStringLiteral("R01"), &Leitor_R01);
    TransactionScope entrada(Banco::db());
    F_ImportarDeclaracao::LerDisquete(Arquivo);
    entrada.rollback();
    User_Types_Public::Limpa_Declaracao_Corrente();
    return 0;
}
