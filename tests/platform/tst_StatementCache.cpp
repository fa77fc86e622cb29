#include "platform/StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// An operation keeps its statements while it runs, and none of them outlives
// it: a statement left open keeps SQLite from closing the connection.
class tst_StatementCache : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    int conta()
    {
        QSqlQuery q(db);
        return q.exec("SELECT count(*) FROM t") && q.next() ? q.value(0).toInt() : -1;
    }
    bool insere(int n)
    {
        const StatementCache::Statement q(db, "INSERT INTO t (n) VALUES (?)");
        q->bind(0, n);
        return q->exec();
    }

private slots:
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "sc");
        db.setDatabaseName(dir.filePath("t.db"));
        QVERIFY(db.open());
        QSqlQuery(db).exec("DROP TABLE IF EXISTS t");
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE t (n INTEGER)"));
    }
    void cleanup()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("sc");
    }

    void statements_are_kept_while_the_operation_runs_and_end_with_it()
    {
        const PreparedStatement *primeiro = nullptr;
        {
            const StatementCache cache(db);
            {
                const StatementCache::Statement q(db, "INSERT INTO t (n) VALUES (?)");
                primeiro = &*q;
                q->bind(0, 1);
                QVERIFY(q->exec());
            }
            {
                // An operation inside another leaves the outer one's statements in use.
                const StatementCache interno(db);
                const StatementCache::Statement q(db, "INSERT INTO t (n) VALUES (?)");
                QCOMPARE(&*q, primeiro);
                q->bind(0, 2);
                QVERIFY(q->exec());
            }
            const StatementCache::Statement q(db, "INSERT INTO t (n) VALUES (?)");
            QCOMPARE(&*q, primeiro);
        }
        QCOMPARE(conta(), 2);

        // Nothing is left open: the connection closes, and opens again on the same file.
        db.close();
        QVERIFY2(!db.lastError().isValid(), qPrintable(db.lastError().text()));
        QVERIFY(db.open());
        QVERIFY(insere(3));
        QCOMPARE(conta(), 3);
    }

    void a_query_being_read_is_not_given_to_another_user()
    {
        for (int n = 1; n <= 3; ++n)
            QVERIFY(insere(n));
        const StatementCache cache(db);
        const QString sql = "SELECT n FROM t WHERE n >= ? ORDER BY n";
        const StatementCache::Statement externa(db, sql);
        externa->bind(0, 1);
        QVERIFY(externa->select());
        QList<int> lidas;
        while (externa->next()) {
            lidas << externa->integer(0);
            const StatementCache::Statement interna(db, sql);
            QVERIFY(&*interna != &*externa);
            interna->bind(0, 3);
            QVERIFY(interna->select());
            QVERIFY(interna->next());
            QCOMPARE(interna->integer(0), 3);
        }
        QCOMPARE(lidas, QList<int>({1, 2, 3}));
    }

    // A text is the same statement whether the caller passes the text the
    // cache keeps or an equal one made again; texts made and dropped one
    // after another never get each other's statement, nor does a text the
    // cache forgot.
    void each_text_gets_its_own_statement()
    {
        QVERIFY(insere(7));
        const StatementCache cache(db);
        const auto primeiro = [this](const QString &sql) {
            const StatementCache::Statement q(db, sql);
            return q->select() && q->next() ? q->integer(0) : -1;
        };
        const QString guardado = QStringLiteral("SELECT n FROM t");
        const PreparedStatement *comando = nullptr;
        {
            const StatementCache::Statement q(db, guardado);
            comando = &*q;
        }
        {
            const StatementCache::Statement q(db, guardado);
            QCOMPARE(&*q, comando);
        }
        {
            const StatementCache::Statement q(db, QStringLiteral("SELECT %1 FROM t").arg(QStringLiteral("n")));
            QCOMPARE(&*q, comando);
        }
        for (int volta = 0; volta < 2; ++volta)
            for (int n = 1; n <= 4; ++n)
                QCOMPARE(primeiro(QStringLiteral("SELECT %1 FROM t").arg(n * 10 + volta)), n * 10 + volta);
        QCOMPARE(primeiro(guardado), 7);
        StatementCache::forget(db, guardado);
        QVERIFY(insere(8));
        QCOMPARE(primeiro(QStringLiteral("SELECT max(n) FROM t")), 8);
        QCOMPARE(primeiro(guardado), 7);
    }

    void rows_affected_are_those_qsqlquery_gives()
    {
        for (int n : {1, 1, 2})
            QVERIFY(insere(n));
        for (int n : {1, 2, 9}) {
            QSqlQuery qt(db);
            qt.prepare("UPDATE t SET n = n WHERE n = ?");
            qt.addBindValue(n);
            QVERIFY(qt.exec());
            PreparedStatement q(db, "UPDATE t SET n = n WHERE n = ?");
            q.bind(0, n);
            QVERIFY(q.exec());
            QCOMPARE(q.numRowsAffected(), qt.numRowsAffected());
        }
    }
};

QTEST_GUILESS_MAIN(tst_StatementCache)
#include "tst_StatementCache.moc"
