/*
 * Copies the delivered schema scripts and row files into a temporary folder, swaps in a fixture's
 * rows for the tables it covers, and has DatabaseBuilder make the database file from the result.
 * The delivered data folder is only read. A step that fails ends the build with false and its
 * message in erro.
 */
#include "Dicionario_Teste.h"

#include "platform/DatabaseBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Dicionario_Teste {

namespace {

// QFile::copy refuses to overwrite, so a file of the same name is removed first. A folder without
// a match copies nothing and still returns true.
bool Copia(const QDir &origem, const QString &filtro, const QDir &destino, QString *erro)
{
    for (const QString &nome : origem.entryList({filtro}, QDir::Files)) {
        QFile::remove(destino.filePath(nome));
        if (!QFile::copy(origem.filePath(nome), destino.filePath(nome))) {
            *erro = QStringLiteral("não foi possível copiar ") + origem.filePath(nome);
            return false;
        }
    }
    return true;
}

}

QString Pasta_Dados()
{
    return qEnvironmentVariable("KOVA_DATA_DIR");
}

QString Pasta_Fixture()
{
    // From the source tree, not __FILE__: a compiler cache may have made that
    // path relative to a build folder the test does not run in.
    return QDir(Pasta_Dados()).absoluteFilePath(QStringLiteral("../tests/sheets/model/fixtures"));
}

bool Monta_Banco(const QString &pastaFixture, const QString &arquivo, QString *erro)
{
    QTemporaryDir pasta;
    const QDir dados(Pasta_Dados());
    QDir destino(pasta.path());
    if (!destino.mkdir(QStringLiteral("schema")) || !destino.mkdir(QStringLiteral("rows"))) {
        *erro = QStringLiteral("pasta temporária indisponível");
        return false;
    }
    if (!Copia(QDir(dados.filePath(QStringLiteral("schema"))), QStringLiteral("*.sql"),
               QDir(destino.filePath(QStringLiteral("schema"))), erro)
        || !Copia(QDir(dados.filePath(QStringLiteral("rows"))), QStringLiteral("*.tsv"),
                  QDir(destino.filePath(QStringLiteral("rows"))), erro))
        return false;
    if (!pastaFixture.isEmpty()) {
        // A table the fixture gives loses every delivered file of its rows.
        const QDir fixture(pastaFixture + QStringLiteral("/rows"));
        const QDir linhas(destino.filePath(QStringLiteral("rows")));
        // baseName stops at the first dot: a fixture's T.tsv removes T.tsv and T.2.tsv but leaves
        // T2.tsv. Otherwise T.2.tsv would stay beside the fixture's rows.
        for (const QFileInfo &dado : fixture.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files))
            for (const QFileInfo &entregue : linhas.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files))
                if (entregue.baseName() == dado.baseName())
                    QFile::remove(entregue.filePath());
        if (!Copia(fixture, QStringLiteral("*.tsv"), linhas, erro))
            return false;
    }
    // The temporary folder is deleted when pasta goes out of scope, so arquivo must lie outside
    // it.
    return DatabaseBuilder::constroi(pasta.path(), arquivo, erro);
}

}
