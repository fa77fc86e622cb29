/*
 * Checks that Workgroup::confere() accepts the account and password that Workgroup::escreve() put
 * in a file, and that its error codes tell a wrong account or password from an unusable file. Each
 * test uses its own file names in the shared temporary folder.
 */
#include "platform/Workgroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Workgroup : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void checks_the_account_written()
    {
        const QString arquivo = dir.filePath("g.mdw");
        QVERIFY(Workgroup::escreve(arquivo, "CONTA", "S3NHA"));
        QCOMPARE(Workgroup::confere(arquivo, "CONTA", "S3NHA"), 0);
        QCOMPARE(Workgroup::confere(arquivo, "CONTA", "OUTRA"), Workgroup::ErroContaInvalida);
        QCOMPARE(Workgroup::confere(arquivo, "OUTRA", "S3NHA"), Workgroup::ErroContaInvalida);
    }

    void never_holds_the_password_in_the_clear()
    {
        const QString arquivo = dir.filePath("h.mdw");
        QVERIFY(Workgroup::escreve(arquivo, "CONTA", "SEGREDO123"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("SEGREDO123"));
    }

    void refuses_a_file_that_is_not_a_workgroup()
    {
        const QString arquivo = dir.filePath("x.mdw");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is explicit because null bytes would end the text early: 15 characters, 3
        // nulls and 8 more make 26.
        f.write("Standard Jet DB\0\0\0 garbage", 26);
        f.close();
        QCOMPARE(Workgroup::confere(arquivo, "CONTA", "S3NHA"), Workgroup::ErroArquivoInvalido);
        // No test creates nenhum.mdw: a missing file gives the same error as a malformed one.
        QCOMPARE(Workgroup::confere(dir.filePath("nenhum.mdw"), "CONTA", "S3NHA"), Workgroup::ErroArquivoInvalido);
    }
};

QTEST_GUILESS_MAIN(tst_Workgroup)
#include "tst_Workgroup.moc"
