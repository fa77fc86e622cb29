/*
 * Runs ProgramFiles against a real temporary folder whose name holds spaces and accented letters,
 * so path encoding is exercised along with the rest. It checks names looked up whatever their
 * case, the mode derived from the umask, and the path of a pending file from open through write to
 * commit or abandonment. The umask belongs to the whole process: it is set to 022 before the first
 * test and put back after the last, and the expected 0644 rests on that. Tests that list a folder
 * use a subfolder of their own, so the listings hold nothing from another test.
 */
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky. A
// failed stat gives 0, which matches no mode expected here, so a missing file fails the
// comparison.
mode_t Modo(const QString &caminho)
{
    struct stat s {};
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// Hidden and system entries are listed too, so a dot-named temporary file left behind shows up.
// Sorting by name lets the result be compared with a fixed list.
QStringList Entradas(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A short write counts as a failure, as does the -1 of an error.
bool Escreve(int fd, const QByteArray &bytes)
{
    return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

}

// The program folder's files on a file system that keeps case: names found
// whatever their case, files put in place whole and with an ordinary mode.
class tst_ProgramFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir raiz{QDir::tempPath() + QStringLiteral("/pasta do programa ção-XXXXXX")};
    mode_t mascaraAnterior = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(raiz.isValid());
        // umask() sets the new mask and returns the old one, which cleanupTestCase() needs.
        mascaraAnterior = ::umask(022);
    }
    void cleanupTestCase() { ::umask(mascaraAnterior); }

    void ordinary_mode_follows_the_umask_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<int>("modo");
        // The expected mode is 0666 without the mask's bits: 022 leaves 0644, 002 leaves 0664 and
        // 077 leaves 0600.
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("002") << 002 << 0664;
        QTest::newRow("077") << 077 << 0600;
    }
    void ordinary_mode_follows_the_umask()
    {
        QFETCH(int, mascara);
        QFETCH(int, modo);
        ::umask(mode_t(mascara));
        // The result is stored and the mask put back before comparing, because a failing QCOMPARE
        // returns at once and would leave this row's mask to later tests.
        const mode_t obtido = ProgramFiles::modoComum();
        ::umask(022);
        QCOMPARE(int(obtido), modo);
    }

    void finds_a_name_whatever_its_case()
    {
        const QString pasta = raiz.filePath(QStringLiteral("achados"));
        QVERIFY(QDir().mkpath(pasta + QStringLiteral("/Declaracoes Gravadas")));
        // The temporary QFile closes at the end of the statement, leaving an empty file; only its
        // name matters.
        QFile(pasta + QStringLiteral("/kova2011.INI")).open(QIODevice::WriteOnly);
        QCOMPARE(ProgramFiles::localiza(pasta, QStringLiteral("KOVA2011.ini")), pasta + QStringLiteral("/kova2011.INI"));
        QCOMPARE(ProgramFiles::localiza(pasta, QStringLiteral("DECLARACOES GRAVADAS")),
                 pasta + QStringLiteral("/Declaracoes Gravadas"));
        // A name that is not there keeps the case it was asked in.
        QCOMPARE(ProgramFiles::localiza(pasta, QStringLiteral("Nenhum.dec")), pasta + QStringLiteral("/Nenhum.dec"));
    }

    // While it is written the file has no name in the folder; put in place, it
    // has the ordinary mode and the target's name, and nothing else is left.
    void pending_file_is_unseen_until_it_replaces_its_target()
    {
        const QString pasta = raiz.filePath(QStringLiteral("troca"));
        QVERIFY(QDir().mkpath(pasta));
        const QString destino = pasta + QStringLiteral("/Declaração.dec");
        {
            QFile antigo(destino);
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("antigo");
        }
        // The old target is narrowed to 0600, so the 0644 checked at the end cannot be a mode
        // carried over from it.
        QVERIFY(QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner));

        ProgramFiles::PendingFile pendente(pasta, QStringLiteral(".teste-"));
        QCOMPARE(pendente.open(), 0);
        QVERIFY(Escreve(pendente.descriptor(), "novo"));
        // The new bytes are already written, yet the listing shows only the old target, even with
        // hidden files included.
        QCOMPARE(Entradas(pasta), QStringList{QStringLiteral("Declaração.dec")});
        QStringList nomeados;
        // The hook is static, not tied to one object. It receives the prefixed name the file bears
        // briefly during commit, before taking the target's name.
        ProgramFiles::PendingFile::aoNomear = [&](const QString &nome) { nomeados << QFileInfo(nome).fileName(); };
        QCOMPARE(pendente.commit(destino), 0);
        ProgramFiles::PendingFile::aoNomear = nullptr;

        QCOMPARE(nomeados.size(), 1);
        QVERIFY(nomeados[0].startsWith(QStringLiteral(".teste-")));
        QCOMPARE(Entradas(pasta), QStringList{QStringLiteral("Declaração.dec")});
        QFile escrito(destino);
        QVERIFY(escrito.open(QIODevice::ReadOnly));
        QCOMPARE(escrito.readAll(), QByteArray("novo"));
        QCOMPARE(int(Modo(destino)), 0644);
    }

    // A file that was never put in place goes with its object, and what a
    // killed run left under the prefix goes when the folder is cleaned; other
    // hidden files stay.
    void what_is_not_put_in_place_goes()
    {
        const QString pasta = raiz.filePath(QStringLiteral("restos"));
        QVERIFY(QDir().mkpath(pasta));
        {
            // Leaving this block without a commit runs the destructor, which must leave the folder
            // empty.
            ProgramFiles::PendingFile pendente(pasta, QStringLiteral(".teste-"));
            QCOMPARE(pendente.open(), 0);
            QVERIFY(Escreve(pendente.descriptor(), "abandonado"));
        }
        QVERIFY(Entradas(pasta).isEmpty());

        // Two names carry the prefix and two do not; ".outro" shows that being hidden is not
        // enough to be removed.
        for (const char *nome : {".teste-4242-0", ".teste-abc123", ".outro", "arquivo.dec"})
            QVERIFY(QFile(pasta + u'/' + QLatin1String(nome)).open(QIODevice::WriteOnly));
        ProgramFiles::PendingFile::removeStale(pasta, QStringLiteral(".teste-"));
        QCOMPARE(Entradas(pasta), (QStringList{QStringLiteral(".outro"), QStringLiteral("arquivo.dec")}));
    }

    void a_folder_that_is_not_there_gives_its_error()
    {
        ProgramFiles::PendingFile pendente(raiz.filePath(QStringLiteral("não existe")), QStringLiteral(".teste-"));
        // The error comes back from open() as an errno value, where 0 means success.
        QCOMPARE(pendente.open(), ENOENT);
    }

    void ordinary_mode_is_given_to_a_temporary_file()
    {
        const QString caminho = raiz.filePath(QStringLiteral("modo.pdf"));
        QVERIFY(QFile(caminho).open(QIODevice::WriteOnly));
        // Starting from 0600 makes the 0644 below the work of aplicaModoComum().
        QVERIFY(QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(ProgramFiles::aplicaModoComum(caminho));
        QCOMPARE(int(Modo(caminho)), 0644);
    }
};

QTEST_GUILESS_MAIN(tst_ProgramFiles)
#include "tst_ProgramFiles.moc"
