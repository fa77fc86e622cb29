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
// the test starts leaves them as they are. Nothing but a test's own folder is ever emptied.
class tst_Pastas_Do_Teste : public QObject
{
    Q_OBJECT

    // The test's own folder, in the build's folder of the tests' folders, holding its runtime, temporary and
    // home folders.
    static QString Propria()
    {
        return QFileInfo(qEnvironmentVariable("TMPDIR")).path();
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

    static QStringList Conteudo(const QString &pasta)
    {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // This test program run again, as ctest runs it, with the test's folder named `pasta`, from the folder
    // `local`; its errors go to `saida`. Answers whether it ended, and ended well.
    static bool Roda_Com_Pasta(const QString &pasta, const QString &local, QString *saida = nullptr)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("KOVA_PASTAS_TESTE"), pasta);
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setWorkingDirectory(local);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        const bool terminou = filho.waitForFinished(Espera_Maxima_ms);
        if (saida)
            *saida = QString::fromLocal8Bit(filho.readAllStandardError());
        return terminou && filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        if (QFileInfo(Propria()).dir().dirName() != u"pastas_testes")
            QSKIP("the test's own folders are given by ctest");
    }

    // A run killed midway leaves files in each of the test's folders, and a folder it had made read-only:
    // the next run finds none of them, and its runtime folder its owner's alone. The test's own folder is
    // emptied, not made again: the folder of the tests' folders lists the same folders all through a run, as
    // the folder trees of the tests running beside it show them.
    void a_run_starts_from_empty_folders()
    {
        const QString propria = Propria();
        const QStringList pastas = {qEnvironmentVariable("TMPDIR"), qEnvironmentVariable("HOME"),
                                    qEnvironmentVariable("XDG_RUNTIME_DIR")};
        for (const QString &pasta : pastas)
            QVERIFY(Deixa(pasta + QStringLiteral("/deixado")));
        QVERIFY(Deixa(propria + QStringLiteral("/deixado")));
        const QString protegida = qEnvironmentVariable("TMPDIR") + QStringLiteral("/protegida");
        QVERIFY(QDir().mkpath(protegida));
        QVERIFY(Deixa(protegida + QStringLiteral("/deixado")));
        QVERIFY(QFile::setPermissions(protegida, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"), QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
        // Held open, the folder keeps its number even if removed: one made again in its place gets another.
        const int aberta = ::open(QFile::encodeName(propria).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(aberta >= 0);
        const auto fecha = qScopeGuard([aberta] { ::close(aberta); });
        const ino_t antes = Inode(propria);
        QVERIFY(antes != 0);

        QVERIFY(Roda_Com_Pasta(propria, propria));

        QCOMPARE(Inode(propria), antes);
        QCOMPARE(Conteudo(propria), (QStringList{QStringLiteral("home"), QStringLiteral("tmp"), QStringLiteral("xdg")}));
        for (const QString &pasta : pastas)
            QVERIFY2(Conteudo(pasta).isEmpty(), qPrintable(pasta + QStringLiteral(": ") + Conteudo(pasta).join(u',')));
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

    // Values of KOVA_PASTAS_TESTE that name no test folder of this build, each with the folder it would have
    // emptied: "<propria>" is the test's own folder, "<guarda>" a copy of the build's tree in it, "<testes>" the
    // build's folder of the tests' folders. The copy holds a folder named pastas_testes with a folder in it, a
    // link there to a folder beside it, and a link named pastas_testes to the build's one.
    void the_guard_refuses_what_is_not_a_test_folder_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("esvaziada");
        QTest::newRow("ending in /..") << "<guarda>/pastas_testes/.." << "<propria>" << "<guarda>";
        QTest::newRow("ending in /.") << "<guarda>/pastas_testes/." << "<propria>" << "<guarda>/pastas_testes";
        QTest::newRow("ending in /") << "<guarda>/pastas_testes/" << "<propria>" << "<guarda>/pastas_testes";
        QTest::newRow("a link") << "<guarda>/pastas_testes/ligada" << "<propria>" << "<guarda>/alvo";
        QTest::newRow("through a link to the build's") << "<guarda>/atalho/pastas_testes/tst_Pastas_Do_Teste"
                                                       << "<propria>" << "<propria>";
        QTest::newRow("another pastas_testes") << "<guarda>/pastas_testes/outra" << "<propria>"
                                               << "<guarda>/pastas_testes/outra";
        QTest::newRow("relative") << "pastas_testes/tst_Pastas_Do_Teste" << "<testes>/.." << "<propria>";
        QTest::newRow("empty") << "" << "<propria>" << "<propria>";
    }

    // The run says why it leaves the folders alone, and the folder the value would have emptied keeps all it
    // held (a path through a folder being emptied breaks when that folder goes: the first entry removed shows).
    void the_guard_refuses_what_is_not_a_test_folder()
    {
        QFETCH(QString, valor);
        QFETCH(QString, local);
        QFETCH(QString, esvaziada);
        const QString propria = Propria();
        const QString guarda = propria + QStringLiteral("/guarda");
        const auto caminho = [&](QString texto) {
            return texto.replace(QStringLiteral("<propria>"), propria)
                .replace(QStringLiteral("<guarda>"), guarda)
                .replace(QStringLiteral("<testes>"), QFileInfo(propria).path());
        };
        for (const QString &pasta : {QStringLiteral("/pastas_testes/outra"), QStringLiteral("/alvo"),
                                     QStringLiteral("/atalho")})
            QVERIFY(QDir().mkpath(guarda + pasta));
        QVERIFY(QFile::link(guarda + QStringLiteral("/alvo"), guarda + QStringLiteral("/pastas_testes/ligada")));
        QVERIFY(QFile::link(QFileInfo(propria).path(), guarda + QStringLiteral("/atalho/pastas_testes")));
        const QString pasta = caminho(esvaziada);
        QVERIFY(Deixa(pasta + QStringLiteral("/sentinela")));
        const QStringList antes = Conteudo(pasta);

        QString saida;
        QVERIFY2(Roda_Com_Pasta(caminho(valor), QDir::cleanPath(caminho(local)), &saida), qPrintable(saida));
        QCOMPARE(Conteudo(pasta), antes);
        QVERIFY2(saida.contains(QStringLiteral("left as they are")), qPrintable(saida));
    }

    // The copy of the build's tree goes, with its link back to the build's folder of the tests' folders.
    void cleanup()
    {
        const QString guarda = Propria() + QStringLiteral("/guarda");
        QFile::remove(guarda + QStringLiteral("/pastas_testes/ligada"));
        QFile::remove(guarda + QStringLiteral("/atalho/pastas_testes"));
        QDir(guarda).removeRecursively();
        QFile::remove(Propria() + QStringLiteral("/sentinela"));
    }
};

QTEST_GUILESS_MAIN(tst_Pastas_Do_Teste)
#include "tst_Pastas_Do_Teste.moc"
