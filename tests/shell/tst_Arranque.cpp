#include "TestSupport.h"
#include "foundation/VarPublica.h"
#include "platform/ProgramEnd.h"
#include "shell/Inicio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

// The real program, started from a program folder of its own.
class tst_Arranque : public QObject
{
    Q_OBJECT

    QTemporaryDir raiz;

    QString preparaPasta(const QString &nome)
    {
        const QString pasta = raiz.filePath(nome);
        QDir().mkpath(pasta);
        const QDir origem(ProgramaTemporario::pastaIntacta());
        for (const QString &arquivo : {"KOVA2011.MDB", "KOVA2011.mdw", "KOVA2011.chm", "ModKOVA2011.MDB"})
            QFile::copy(origem.filePath(arquivo), pasta + "/" + arquivo);
        QFile::copy(qEnvironmentVariable("KOVA_PROGRAM_BIN"), pasta + "/KOVA2011");
        QFile(pasta + "/KOVA2011").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return pasta;
    }

private slots:
    void starts_from_a_mixed_case_folder_and_a_kill_does_not_block_the_next_start()
    {
        const QString pasta = preparaPasta("Kova D'Ávila 2011");
        QProcess programa;
        programa.setProgram(pasta + "/KOVA2011");
        programa.start();
        QVERIFY(programa.waitForStarted());
        // The load ends by making the folder of written declarations.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(pasta + "/Declaracoes Gravadas").exists(), 20000);
        QVERIFY(programa.state() == QProcess::Running);
        QVERIFY(!QFile::exists(pasta + "/NwKOVA2011.MDB"));

        {
            VarPublica::Pasta_Aplicativo = pasta;
            ScriptedResponder r;
            QVERIFY_THROWS_EXCEPTION(EncerramentoPrograma, Inicio::Trava_Instancia());
            QCOMPARE(r.pedidos.size(), 1);
        }

        ::kill(pid_t(programa.processId()), SIGKILL);
        QVERIFY(programa.waitForFinished());
        ScriptedResponder r;
        auto trava = Inicio::Trava_Instancia();
        QVERIFY(trava);
        QVERIFY(r.pedidos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Arranque)
#include "tst_Arranque.moc"
