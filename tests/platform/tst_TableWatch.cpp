#include "TestSupport.h"
#include "platform/PreparedStatement.h"
#include "platform/TableWatch.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// A reader trusts its copy of a table's rows only while the watch says the
// table is unchanged: every way the table can change under it must be seen.
class tst_TableWatch : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    bool executa(const QString &sql, const QSqlDatabase &banco)
    {
        QSqlQuery q(banco);
        return q.exec(sql);
    }
    bool executa(const QString &sql) { return executa(sql, db); }

private slots:
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "tw");
        db.setDatabaseName(dir.filePath("t.db"));
        QVERIFY(db.open());
        QVERIFY(executa("DROP TABLE IF EXISTS t"));
        QVERIFY(executa("DROP TABLE IF EXISTS outra"));
        QVERIFY(executa("CREATE TABLE t (v)"));
        QVERIFY(executa("CREATE TABLE outra (v)"));
        QVERIFY(executa("INSERT INTO t VALUES (1), (2), (3)"));
    }
    void cleanup()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("tw");
    }

    void what_the_watch_tells_data()
    {
        QTest::addColumn<QString>("durante");
        QTest::addColumn<int>("estado");
        QTest::newRow("nothing") << QString() << int(TableWatch::Unchanged);
        QTest::newRow("a read") << "SELECT * FROM t" << int(TableWatch::Unchanged);
        QTest::newRow("a row deleted") << "DELETE FROM t WHERE v = 3" << int(TableWatch::Changed);
        QTest::newRow("a row updated") << "UPDATE t SET v = 4 WHERE v = 3" << int(TableWatch::Changed);
        QTest::newRow("a row inserted") << "INSERT INTO t VALUES (9)" << int(TableWatch::Changed);
        QTest::newRow("named in another case") << "delete from T where v = 1" << int(TableWatch::Changed);
        QTest::newRow("every row deleted at once") << "DELETE FROM t" << int(TableWatch::Unknown);
        QTest::newRow("another table changed") << "INSERT INTO outra VALUES (1)" << int(TableWatch::Unknown);
        QTest::newRow("a level rolled back")
            << "SAVEPOINT n; INSERT INTO outra VALUES (1); ROLLBACK TO n; RELEASE n" << int(TableWatch::Unknown);
        QTest::newRow("the transaction ended") << "COMMIT" << int(TableWatch::Changed);
        QTest::newRow("the transaction rolled back and begun again")
            << "ROLLBACK; BEGIN; SELECT * FROM t" << int(TableWatch::Changed);
        QTest::newRow("a write transaction committed and another begun")
            << "INSERT INTO outra VALUES (1); ?; COMMIT; BEGIN; SELECT * FROM t" << int(TableWatch::Changed);
        QTest::newRow("a write transaction rolled back and another begun")
            << "INSERT INTO outra VALUES (1); ?; ROLLBACK; BEGIN; SELECT * FROM t" << int(TableWatch::Changed);
    }

    void what_the_watch_tells()
    {
        QFETCH(QString, durante);
        QFETCH(int, estado);
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        QCOMPARE(vigia.state(), TableWatch::Unchanged);
        // "?": the watch asked there.
        for (const QString &sql : durante.split(u';', Qt::SkipEmptyParts)) {
            if (sql.trimmed() == u"?")
                vigia.state();
            else
                QVERIFY(executa(sql.trimmed()));
        }
        QCOMPARE(int(vigia.state()), estado);
        executa("ROLLBACK");
    }

    // The owner's own statements change nothing of what it knows; a change it
    // was not told of stays unknown until it finds its rows still there.
    void the_owners_statements_and_a_confirmation()
    {
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        vigia.beginOwn();
        QVERIFY(executa("UPDATE t SET v = 5 WHERE v = 1"));
        vigia.endOwn();
        QCOMPARE(vigia.state(), TableWatch::Unchanged);
        QVERIFY(executa("INSERT INTO outra VALUES (1)"));
        QCOMPARE(vigia.state(), TableWatch::Unknown);
        vigia.beginOwn();
        QVERIFY(executa("UPDATE t SET v = 6 WHERE v = 2"));
        vigia.endOwn();
        QCOMPARE(vigia.state(), TableWatch::Unknown);
        vigia.confirm();
        QCOMPARE(vigia.state(), TableWatch::Unchanged);
        vigia.lose();
        QCOMPARE(vigia.state(), TableWatch::Changed);
        QVERIFY(executa("ROLLBACK"));
    }

    // Outside a transaction another connection may write between two
    // statements; inside one, its change shows once this one reads again.
    void other_connections()
    {
        {
            TableWatch vigia(db, "t");
            QCOMPARE(vigia.state(), TableWatch::Changed);
        }
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        QVERIFY(executa("COMMIT"));
        {
            QSqlDatabase outra = QSqlDatabase::addDatabase("QSQLITE", "tw2");
            outra.setDatabaseName(dir.filePath("t.db"));
            QVERIFY(outra.open());
            QVERIFY(executa("DELETE FROM t WHERE v = 1", outra));
            outra.close();
        }
        QSqlDatabase::removeDatabase("tw2");
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        QCOMPARE(vigia.state(), TableWatch::Changed);
        QVERIFY(executa("COMMIT"));
    }

    // A watch kept past its transaction is taken up again in a later one only
    // while nothing but its owner could have changed the table since: "<outra>"
    // another connection writes, "<reabre>" the connection is closed and
    // opened again, "<vigia>" another watch begins and ends.
    void a_kept_watch_data()
    {
        QTest::addColumn<QString>("entre");
        QTest::addColumn<bool>("retomada");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("another table changed and committed")
            << "BEGIN; INSERT INTO outra VALUES (1); COMMIT; INSERT INTO outra VALUES (2)" << true;
        QTest::newRow("a row of the table changed") << "UPDATE t SET v = 4 WHERE v = 3" << false;
        QTest::newRow("a row deleted in a transaction rolled back")
            << "BEGIN; DELETE FROM t WHERE v = 3; ROLLBACK" << false;
        QTest::newRow("a transaction rolled back") << "BEGIN; INSERT INTO outra VALUES (1); ROLLBACK" << false;
        QTest::newRow("another connection's change") << "<outra>" << false;
        QTest::newRow("a change of the schema") << "CREATE TABLE mais (v)" << false;
        QTest::newRow("the rows renumbered by VACUUM") << "DELETE FROM outra; VACUUM" << false;
        QTest::newRow("the connection closed and opened again") << "<reabre>" << false;
        QTest::newRow("another watch") << "<vigia>" << false;
    }

    void a_kept_watch()
    {
        QFETCH(QString, entre);
        QFETCH(bool, retomada);
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        vigia.beginOwn();
        QVERIFY(executa("UPDATE t SET v = 5 WHERE v = 1"));
        vigia.endOwn();
        vigia.keep();
        QVERIFY(executa("COMMIT"));
        for (const QString &sql : entre.split(u';', Qt::SkipEmptyParts)) {
            if (sql == u"<outra>") {
                QSqlDatabase outra = QSqlDatabase::addDatabase("QSQLITE", "tw2");
                outra.setDatabaseName(dir.filePath("t.db"));
                QVERIFY(outra.open());
                QVERIFY(executa("INSERT INTO outra VALUES (7)", outra));
                outra.close();
                outra = QSqlDatabase();
                QSqlDatabase::removeDatabase("tw2");
            } else if (sql == u"<reabre>") {
                db.close();
                QVERIFY(db.open());
            } else if (sql == u"<vigia>") {
                QVERIFY(executa("BEGIN"));
                QVERIFY(executa("SELECT * FROM t"));
                {
                    TableWatch outra(db, "t");
                    QCOMPARE(outra.state(), TableWatch::Unchanged);
                }
                QVERIFY(executa("COMMIT"));
            } else {
                QVERIFY(executa(sql.trimmed()));
            }
        }
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        QCOMPARE(vigia.resume(db), retomada);
        if (retomada) {
            // Unknown until the owner finds one of its rows.
            QCOMPARE(vigia.state(), TableWatch::Unknown);
            vigia.confirm();
            QCOMPARE(vigia.state(), TableWatch::Unchanged);
            QVERIFY(executa("DELETE FROM t WHERE v = 2"));
        }
        QCOMPARE(vigia.state(), TableWatch::Changed);
        QVERIFY(executa("ROLLBACK"));
    }

    // Anything else that takes one of the connection's hooks, before the watch
    // is kept or while it is, leaves it deaf to what that hook tells: it is
    // not taken up again.
    void a_hook_taken_by_another_data()
    {
        QTest::addColumn<QString>("gancho");
        QTest::addColumn<bool>("guardada");
        for (const char *gancho : {"update", "commit", "rollback"}) {
            QTest::addRow("%s hook, before keep()", gancho) << QString::fromLatin1(gancho) << false;
            QTest::addRow("%s hook, while kept", gancho) << QString::fromLatin1(gancho) << true;
        }
    }

    void a_hook_taken_by_another()
    {
        QFETCH(QString, gancho);
        QFETCH(bool, guardada);
        static int outro = 0;
        const auto toma = [&] {
            sqlite3 *conexao = Sqlite::handle(db);
            if (gancho == u"update")
                sqlite3_update_hook(conexao, [](void *, int, const char *, const char *, sqlite3_int64) {}, &outro);
            else if (gancho == u"commit")
                sqlite3_commit_hook(conexao, [](void *) { return 0; }, &outro);
            else
                sqlite3_rollback_hook(conexao, [](void *) {}, &outro);
        };
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        if (!guardada)
            toma();
        vigia.keep();
        QVERIFY(executa("COMMIT"));
        if (guardada)
            toma();
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        QVERIFY(!vigia.resume(db));
        QCOMPARE(vigia.state(), TableWatch::Changed);
        QVERIFY(executa("ROLLBACK"));
    }

    // Qt's driver holds the update hook while it listens for changes on the
    // connection: a watch neither begins, nor is kept, nor is taken up again
    // then, and leaves the hook to the driver, which hears every change after
    // it began listening, before the watch, while it lived or while it was kept.
    void qts_notifications_keep_their_hook_data()
    {
        QTest::addColumn<QString>("quando");
        QTest::newRow("before the watch begins") << "antes";
        QTest::newRow("while the watch lives") << "durante";
        QTest::newRow("while the watch is kept") << "guardada";
    }

    void qts_notifications_keep_their_hook()
    {
        QFETCH(QString, quando);
        QSqlDriver *driver = db.driver();
        QSignalSpy avisos(driver, &QSqlDriver::notification);
        const auto ouve = [&](const char *momento) {
            if (quando == QLatin1String(momento))
                QVERIFY(driver->subscribeToNotification("outra"));
        };
        ouve("antes");
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        {
            TableWatch vigia(db, "t");
            QCOMPARE(vigia.state(), quando == u"antes" ? TableWatch::Changed : TableWatch::Unchanged);
            ouve("durante");
            vigia.keep();
            QVERIFY(executa("COMMIT"));
            ouve("guardada");
            QVERIFY(executa("BEGIN"));
            QVERIFY(executa("SELECT * FROM t"));
            QVERIFY(!vigia.resume(db));
            QCOMPARE(vigia.state(), TableWatch::Changed);
            TableWatch outra(db, "t");
            QCOMPARE(outra.state(), TableWatch::Changed);
            QVERIFY(executa("INSERT INTO outra VALUES (1)"));
            QVERIFY(executa("COMMIT"));
        }
        QVERIFY(executa("INSERT INTO outra VALUES (2)"));
        QTRY_COMPARE_WITH_TIMEOUT(avisos.size(), 2, Espera_Maxima_ms);
        QCOMPARE(avisos[0][0].toString(), QStringLiteral("outra"));
        QVERIFY(driver->unsubscribeFromNotification("outra"));
    }

    // The update hook tells nothing of a WITHOUT ROWID table's rows.
    void a_table_without_rowid_is_never_trusted()
    {
        QVERIFY(executa("CREATE TABLE sem_rowid (k PRIMARY KEY) WITHOUT ROWID"));
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM sem_rowid"));
        {
            TableWatch vigia(db, "sem_rowid");
            QCOMPARE(vigia.state(), TableWatch::Changed);
        }
        QVERIFY(executa("ROLLBACK"));
        QVERIFY(executa("DROP TABLE sem_rowid"));
    }

    // Outside a transaction the watch is not taken up: another connection
    // may write between two statements.
    void a_kept_watch_is_not_taken_up_outside_a_transaction()
    {
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        vigia.keep();
        QVERIFY(executa("COMMIT"));
        QVERIFY(!vigia.resume(db));
        QCOMPARE(vigia.state(), TableWatch::Changed);
    }

    // In a transaction begun but that has read nothing yet, taking the watch
    // up reads first: another connection's commit before it is seen.
    void a_kept_watch_taken_up_before_the_transaction_reads()
    {
        QVERIFY(executa("BEGIN"));
        QVERIFY(executa("SELECT * FROM t"));
        TableWatch vigia(db, "t");
        vigia.keep();
        QVERIFY(executa("COMMIT"));
        QVERIFY(executa("BEGIN"));
        QVERIFY(vigia.resume(db));
        vigia.confirm();
        QCOMPARE(vigia.state(), TableWatch::Unchanged);
        QVERIFY(executa("COMMIT"));
    }
};

QTEST_GUILESS_MAIN(tst_TableWatch)
#include "tst_TableWatch.moc"
