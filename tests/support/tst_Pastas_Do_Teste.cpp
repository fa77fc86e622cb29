#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A test run by ctest starts from empty folders of its own, whatever an earlier run left there, and a program
// the test starts leaves them as they are.
class tst_Pastas_Do_Teste : public QObject
{
    Q_OBJECT

    static QStringList Pastas()
    {
        return {qEnvironmentVariable("TMPDIR"), qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_RUNTIME_DIR")};
    }

    // What tells a folder from another made in its place with its name.
    static ino_t Inode(const QString &pasta)
    {
        struct stat dados = {};
        return ::stat(QFile::encodeName(pasta).constData(), &dados) == 0 ? dados.st_ino : 0;
    }

    static bool Deixa(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write("deixado") == 7;
    }

private slots:
    void initTestCase()
    {
        if (QFileInfo(QFileInfo(qEnvironmentVariable("TMPDIR")).path()).dir().dirName() != u"pastas_testes")
            QSKIP("the test's own folders are given by ctest");
    }

    // Each run leaves a file in each of its folders, as a run killed midway would: the next run finds none of
    // them, and its runtime folder its owner's alone.
    void a_run_starts_from_empty_folders()
    {
        const QDir::Filters tudo = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        for (const QString &pasta : Pastas()) {
            const QStringList achados = QDir(pasta).entryList(tudo);
            QVERIFY2(achados.isEmpty(), qPrintable(pasta + QStringLiteral(": ") + achados.join(QStringLiteral(", "))));
            QVERIFY(Deixa(pasta + QStringLiteral("/deixado")));
        }
        const QFile::Permissions doUsuario = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).permissions() & ~doUsuario,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Some tests start themselves again, or the program: what the test has in its folders stays.
    void a_program_the_test_starts_leaves_its_folders_alone()
    {
        const QString emUso = qEnvironmentVariable("HOME") + QStringLiteral("/em uso");
        QVERIFY(Deixa(emUso));
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        QVERIFY(filho.waitForFinished(Espera_Maxima_ms));
        QCOMPARE(filho.exitCode(), 0);
        QVERIFY(QFile::exists(emUso));
    }

    // The test's own folder is emptied, not made again: the folder of the tests' folders lists the same folders
    // all through a run, as the folder trees of the tests running beside it show them. A folder made read-only,
    // as a run killed midway may leave one, goes too.
    void the_folder_itself_stays()
    {
        const QDir::Filters tudo = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        const QString outra = qEnvironmentVariable("TMPDIR") + QStringLiteral("/pastas_testes/outra");
        const QString protegida = outra + QStringLiteral("/tmp/protegida");
        QVERIFY(QDir().mkpath(protegida));
        QVERIFY(Deixa(outra + QStringLiteral("/deixado")));
        QVERIFY(Deixa(protegida + QStringLiteral("/deixado")));
        QVERIFY(QFile::setPermissions(protegida, QFile::ReadOwner | QFile::ExeOwner));
        // Held open, the folder keeps its number even if removed: one made again in its place gets another.
        const int aberta = ::open(QFile::encodeName(outra).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(aberta >= 0);
        const auto fecha = qScopeGuard([aberta] { ::close(aberta); });
        const ino_t antes = Inode(outra);
        QVERIFY(antes != 0);

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("KOVA_PASTAS_TESTE"), outra);
        ambiente.insert(QStringLiteral("TMPDIR"), outra + QStringLiteral("/tmp"));
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        QVERIFY(filho.waitForFinished(Espera_Maxima_ms));
        QCOMPARE(filho.exitCode(), 0);

        QCOMPARE(Inode(outra), antes);
        QCOMPARE(QDir(outra).entryList(tudo), QStringList{QStringLiteral("tmp")});
        QCOMPARE(QDir(outra + QStringLiteral("/tmp")).entryList(tudo), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_Pastas_Do_Teste)
#include "tst_Pastas_Do_Teste.moc"
