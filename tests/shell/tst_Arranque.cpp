/*
 * Runs the built executable in throwaway program folders and judges it from outside, by its
 * process state, exit code, logged messages and the files it leaves. A test first gets its own
 * folder from preparaPasta, then spoils or fills the copy with SQL, permissions, locks or an
 * interrupted write, and only then starts the program. Most starts go through inicia, which sends
 * the messages to a file that linhas reads back. A start that succeeds never ends by itself, so
 * the tests watch for files that appear or vanish when loading is over and then kill the process.
 */
#include "TestSupport.h"
#include "foundation/VarPublica.h"
#include "platform/ProgramEnd.h"
#include "shell/Inicio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <csignal>

// The real program, started from a program folder of its own.
class tst_Arranque : public QObject
{
    Q_OBJECT

    QTemporaryDir raiz;

    // Builds a complete program folder under the temporary root. QFile::copy does not overwrite,
    // so each caller needs a name of its own; a name used twice would keep the files as the
    // earlier test left them.
    QString preparaPasta(const QString &nome)
    {
        const QString pasta = raiz.filePath(nome);
        QDir().mkpath(pasta);
        const QDir origem(ProgramaTemporario::pastaIntacta());
        for (const QString &arquivo : {"KOVA2011.MDB", "KOVA2011.mdw", "KOVA2011.chm", "ModKOVA2011.MDB"})
            QFile::copy(origem.filePath(arquivo), pasta + "/" + arquivo);
        // The executable under test is named by the environment variable KOVA_PROGRAM_BIN, which
        // has to be set before the tests run.
        QFile::copy(qEnvironmentVariable("KOVA_PROGRAM_BIN"), pasta + "/KOVA2011");
        // The owner's execute permission is what lets QProcess start the copy.
        QFile(pasta + "/KOVA2011").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return pasta;
    }

    // A file that cannot be opened gives empty content, the same as an empty file. A message log
    // that was never created therefore reads as no messages.
    static QByteArray conteudo(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs the statements on the copy before the program starts.
    static bool altera(const QString &banco, const QStringList &sql)
    {
        // The inner block makes the connection object and its queries go out of scope before
        // removeDatabase, which otherwise warns that the connection is still in use.
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altera");
            db.setDatabaseName(banco);
            ok = db.open();
            // After the first failure the remaining statements are skipped. An empty list runs
            // nothing, and the result then tells only whether the database opened.
            for (const QString &comando : sql) {
                QSqlQuery q(db);
                if (ok && !q.exec(comando)) {
                    qWarning() << comando << q.lastError().text();
                    ok = false;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("altera");
        return ok;
    }

    // Starts the program of the folder with its messages written to a file
    // instead of shown: the program takes each message's default button.
    void inicia(QProcess &programa, const QString &pasta, const QString &mensagens)
    {
        // Starts from the current environment and adds one variable, so the program keeps the
        // settings it needs to run. The call does not wait; callers follow it with waitForStarted.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("KOVA_REGISTRO_MENSAGENS", mensagens);
        programa.setProcessEnvironment(ambiente);
        programa.setProgram(pasta + "/KOVA2011");
        programa.start();
    }

    static QStringList linhas(const QString &arquivo)
    {
        QStringList textos;
        // Keeps what comes after the second tab of each line: "a\tb\ttexto" gives "texto". A line
        // with fewer tabs gives an empty string but still counts as an entry, so a check for no
        // messages notices it.
        for (const QString &linha : QString::fromUtf8(conteudo(arquivo)).split(u'\n', Qt::SkipEmptyParts))
            textos << linha.section(u'\t', 2);
        return textos;
    }

private slots:
    void starts_from_a_mixed_case_folder_and_a_kill_does_not_block_the_next_start()
    {
        // Spaces, an apostrophe, an accent and mixed case in one name, to exercise the places
        // where the program handles its path.
        const QString pasta = preparaPasta("Kova D'Ávila 2011");
        QProcess programa;
        // Started without inicia, so no message log is set for this run.
        programa.setProgram(pasta + "/KOVA2011");
        programa.start();
        QVERIFY(programa.waitForStarted(Espera_Maxima_ms));
        // The load ends by making the folder of written declarations.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(pasta + "/Declaracoes Gravadas").exists(), Espera_Maxima_ms);
        QVERIFY(programa.state() == QProcess::Running);
        QVERIFY(!QFile::exists(pasta + "/NwKOVA2011.MDB"));

        {
            // The test process now plays the second instance: pointed at the same folder, it asks
            // for the lock that the running program holds. It must get the exception that ends the
            // program, after exactly one message.
            VarPublica::Pasta_Aplicativo = pasta;
            ScriptedResponder r;
            QVERIFY_THROWS_EXCEPTION(EncerramentoPrograma, Inicio::Trava_Instancia());
            QCOMPARE(r.pedidos.size(), 1);
        }

        ::kill(pid_t(programa.processId()), SIGKILL);
        // SIGKILL gives the program no chance to tidy up, so the lock has to be free without its
        // help. Waiting for the end makes sure the process is gone before the lock is tried again.
        QVERIFY(programa.waitForFinished(Espera_Maxima_ms));
        // A new responder starts with an empty list, so the message of the refused attempt is not
        // counted here.
        ScriptedResponder r;
        auto trava = Inicio::Trava_Instancia();
        QVERIFY(trava);
        QVERIFY(r.pedidos.isEmpty());
    }

    // Every failure between the splash and the main window ends the program
    // with a message and status 1, never a signal, and leaves the database
    // file as it was, byte for byte.
    void a_failing_start_ends_with_a_message_and_leaves_the_file_data()
    {
        // "caso" names a hindrance set up outside the database and is empty when the statements in
        // "sql" do the damage. "sql" is run on the copy before the program starts.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("mensagem");   // the beginning of the first message
        const QString abertura = "Erro na abertura do banco de dados.";
        const QString protegido = "O arquivo do banco de dados, ";
        QTest::newRow("missing dictionary table") << "" << QStringList{"DROP TABLE DIC_SIMBOLO"} << abertura;
        QTest::newRow("missing dictionary column")
            << "" << QStringList{"ALTER TABLE DIC_MASCARA DROP COLUMN No_Mascara"} << abertura;
        QTest::newRow("table of the wrong shape")
            << "" << QStringList{"DROP TABLE DIC_FICHAS", "CREATE TABLE DIC_FICHAS (Nu_Ficha TEXT)"} << abertura;
        QTest::newRow("no sheet table") << "" << QStringList{"DROP TABLE DIC_PASTAS"} << abertura;
        QTest::newRow("file locked by another program") << "travado" << QStringList{}
                                                        << "Não foi possível reparar o Banco de Dados!";
        QTest::newRow("unreadable file") << "ilegivel" << QStringList{} << protegido;
        QTest::newRow("read-only file") << "somenteleitura" << QStringList{} << protegido;
        QTest::newRow("read-only folder") << "pastaprotegida" << QStringList{} << "Não é possível gravar na pasta";
    }

    void a_failing_start_ends_with_a_message_and_leaves_the_file()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, sql);
        QFETCH(QString, mensagem);
        // The row's name is part of the folder name, which gives each row untouched files.
        const QString pasta = preparaPasta(QString("falha %1").arg(QTest::currentDataTag()));
        const QString banco = pasta + "/KOVA2011.MDB";
        // Lies beside the folder and not in it, because in the read-only folder row nothing could
        // be written inside.
        const QString mensagens = pasta + ".mensagens";
        QVERIFY(altera(banco, sql));

        // Read before the lock is taken: closing any descriptor of the file
        // would drop this process's locks on it.
        const QByteArray antes = conteudo(banco);
        // Declared outside the branches so that the protection and the lock last while the program
        // runs.
        std::unique_ptr<PastaProtegida> protegida;
        QSqlDatabase trava;
        if (caso == "somenteleitura")
            QFile(banco).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        else if (caso == "ilegivel")
            QFile(banco).setPermissions(QFile::Permissions());
        else if (caso == "pastaprotegida") {
            protegida = std::make_unique<PastaProtegida>(pasta);
            if (!protegida->ok())
                QSKIP("the folder cannot be made read-only here");
        } else if (caso == "travado") {
            trava = QSqlDatabase::addDatabase("QSQLITE", "trava");
            trava.setDatabaseName(banco);
            QVERIFY(trava.open());
            // Takes the exclusive lock at once instead of at the first write. The query object is
            // temporary, but the transaction belongs to the connection and holds until the
            // ROLLBACK below.
            QVERIFY(QSqlQuery(trava).exec("BEGIN EXCLUSIVE"));
        }
        // Read after the row has changed them, so the comparison at the end is with what the
        // program found.
        const QFile::Permissions permissoes = QFile(banco).permissions();

        QProcess programa;
        inicia(programa, pasta, mensagens);
        QVERIFY(programa.waitForStarted(Espera_Maxima_ms));
        // Kept in a variable instead of being verified here: a failed check returns at once, and
        // the process would still be running and the database still locked.
        const bool terminou = programa.waitForFinished(Espera_Maxima_ms);
        if (!terminou)
            programa.kill();
        if (trava.isOpen()) {
            QSqlQuery(trava).exec("ROLLBACK");
            trava.close();
        }
        // The handle has to be let go before the connection is removed. In rows that never added
        // "trava", both lines do nothing.
        trava = QSqlDatabase();
        QSqlDatabase::removeDatabase("trava");
        protegida.reset();

        QVERIFY2(terminou, "the program did not end");
        // A normal exit rules out death by a signal; only then does the exit code mean anything.
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 1);
        const QStringList textos = linhas(mensagens);
        // Only the first message is compared, by its beginning, since the rest may contain the
        // path. On failure the whole list is printed.
        QVERIFY2(!textos.isEmpty() && textos.first().startsWith(mensagem), qPrintable(textos.join(" | ")));
        QCOMPARE(conteudo(banco), antes);
        QCOMPARE(QFile(banco).permissions(), permissoes);
        QVERIFY(!QFile::exists(pasta + "/NwKOVA2011.MDB"));
        QVERIFY(!QFile::exists(pasta + "/PreKOVA2011.MDB"));
    }

    // A write to the model cut short leaves a hot journal beside it, and an
    // earlier build may have left a super-journal naming it. The start rolls
    // the model back, refreshes the database from it, reaches the main window
    // and leaves neither file.
    void a_start_recovers_the_model_and_removes_a_left_super_journal()
    {
        const QString pasta = preparaPasta("modelo quente");
        const QString banco = pasta + "/KOVA2011.MDB";
        const QString modelo = pasta + "/ModKOVA2011.MDB";
        // Follows SQLite's naming for super-journals: the database file name, "-mj" and
        // hexadecimal digits.
        const QString superDiario = pasta + "/KOVA2011.MDB-mj1A2B3C4D";
        // The row must still be there after the refresh, and a version of 0 lets the last check
        // see that the start raised it.
        QVERIFY(altera(banco, {"INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')", "PRAGMA user_version = 0"}));
        // Taken before the interrupted write, so it is the state the rollback has to bring back.
        const QMap<QString, QStringList> doModelo = Despeja_Banco(modelo);
        QVERIFY(Morre_Em_Transacao(modelo, "99888777000166"));
        {
            QFile f(superDiario);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A super-journal lists the journals that belong to it, each name ended by a zero
            // byte. It names both here, though only the model has been left with one by this test.
            f.write(QFile::encodeName(banco + "-journal") + '\0' + QFile::encodeName(modelo + "-journal") + '\0');
        }

        QProcess programa;
        inicia(programa, pasta, pasta + ".mensagens");
        QVERIFY(programa.waitForStarted(Espera_Maxima_ms));
        // The load has ended when the file kept from before the compaction goes.
        QTRY_VERIFY_WITH_TIMEOUT(programa.state() != QProcess::Running
                                     || (QDir(pasta + "/Declaracoes Gravadas").exists()
                                         && !QFile::exists(pasta + "/PreKOVA2011.MDB")),
                                 Espera_Maxima_ms);
        // The wait above also ends when the program dies, so this tells a finished load from an
        // early exit. An early exit is then reported with its messages instead of as a timeout.
        const bool carregou = programa.state() == QProcess::Running;
        if (carregou) {
            ::kill(pid_t(programa.processId()), SIGKILL);
            QVERIFY(programa.waitForFinished(Espera_Maxima_ms));
        }
        const QStringList textos = linhas(pasta + ".mensagens");
        QVERIFY2(carregou && textos.isEmpty(), qPrintable(textos.join(" | ")));

        QVERIFY(!QFile::exists(modelo + "-journal"));
        QVERIFY(!QFile::exists(superDiario));
        // Compares the whole dump, so any trace of the interrupted transaction shows, in whichever
        // table.
        QCOMPARE(Despeja_Banco(modelo), doModelo);
        QCOMPARE(Despeja_Banco(banco)["DECLARACAO"].size(), 1);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "confere");
        db.setDatabaseName(banco);
        QVERIFY(db.open());
        {
            // The query lives in a block of its own so that it is gone before the connection is
            // closed and removed.
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA user_version") && q.next());
            QVERIFY(q.value(0).toInt() > 0);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("confere");
    }

    // A commit cut short by a kill leaves a hot journal; the next start rolls
    // it back and runs: the rows committed before the cut are there, the
    // uncommitted ones are not, and the journal is gone.
    void a_start_after_a_kill_during_a_write_rolls_the_journal_back()
    {
        const QString pasta = preparaPasta("diario quente");
        const QString banco = pasta + "/KOVA2011.MDB";
        // Two committed rows with the same number; the interrupted write that follows uses
        // another, which lets the final query tell the two apart.
        QVERIFY(altera(banco, {"INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')",
                               "INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')"}));
        QVERIFY(Morre_Em_Transacao(banco, "99888777000166"));

        QProcess programa;
        inicia(programa, pasta, pasta + ".mensagens");
        QVERIFY(programa.waitForStarted(Espera_Maxima_ms));
        // The load has ended when the file kept from before the compaction goes.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(pasta + "/Declaracoes Gravadas").exists()
                                     && !QFile::exists(pasta + "/PreKOVA2011.MDB"),
                                 Espera_Maxima_ms);
        // The files looked for above do not show that the program survived, so this is checked
        // separately before it is killed.
        QVERIFY(programa.state() == QProcess::Running);
        ::kill(pid_t(programa.processId()), SIGKILL);
        QVERIFY(programa.waitForFinished(Espera_Maxima_ms));

        QVERIFY2(linhas(pasta + ".mensagens").isEmpty(), qPrintable(linhas(pasta + ".mensagens").join(" | ")));
        QVERIFY(!QFile::exists(banco + "-journal"));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "confere");
        db.setDatabaseName(banco);
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            // One group with a count of 2 is expected. A second group would be the uncommitted
            // row, and the last q.next() has to find none.
            QVERIFY(q.exec("SELECT Nu_CNPJ, count(*) FROM DECLARACAO GROUP BY Nu_CNPJ") && q.next());
            QCOMPARE(q.value(0).toString(), QString("11222333000181"));
            QCOMPARE(q.value(1).toInt(), 2);
            QVERIFY(!q.next());
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("confere");
    }
};

// The tests open no window themselves, so an application object without a GUI is enough; the
// program they start is a process of its own.
QTEST_GUILESS_MAIN(tst_Arranque)
#include "tst_Arranque.moc"
