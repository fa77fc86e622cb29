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

    // A query kept on the connection outlives the operations that use it,
    // and ends with release(), so that the connection then closes.
    void a_kept_statement_lasts_until_the_connection_releases_it()
    {
        QVERIFY(insere(5));
        const QString sql = QStringLiteral("SELECT n FROM t");
        const auto primeiro = [&](const PreparedStatement **comando) {
            const StatementCache::Statement q(db, sql, StatementCache::Keep::Connection);
            *comando = &*q;
            return q->select() && q->next() ? q->integer(0) : -1;
        };
        const PreparedStatement *antes = nullptr;
        const PreparedStatement *depois = nullptr;
        QCOMPARE(primeiro(&antes), 5);
        {
            const StatementCache cache(db);   // an operation's cache holds its own statements
            QCOMPARE(primeiro(&depois), 5);
            QCOMPARE(depois, antes);
            const StatementCache::Statement q(db, sql);
            QVERIFY(&*q != antes);
        }
        QCOMPARE(primeiro(&depois), 5);
        QCOMPARE(depois, antes);
        {
            // In use, it is not given to another user.
            const StatementCache::Statement q(db, sql, StatementCache::Keep::Connection);
            const StatementCache::Statement outra(db, sql, StatementCache::Keep::Connection);
            QVERIFY(&*outra != &*q);
        }

        StatementCache::release(db);
        db.close();
        QVERIFY2(!db.lastError().isValid(), qPrintable(db.lastError().text()));
        QVERIFY(db.open());
        QVERIFY(insere(6));
        QCOMPARE(conta(), 2);
        StatementCache::release(db);
    }

    // SQLite compiles a kept query again after a change to the schema: its
    // columns are the table's new ones, and compilation() tells so.
    void a_kept_query_follows_a_change_of_the_schema()
    {
        QVERIFY(insere(5));
        const QString sql = QStringLiteral("SELECT * FROM t");
        const auto colunas = [&](quint64 *compilacao) {
            const StatementCache::Statement q(db, sql, StatementCache::Keep::Connection);
            QStringList nomes;
            if (!q->select() || !q->next())
                return nomes;
            for (int i = 0; i < q->columnCount(); ++i)
                nomes << q->columnName(i) + QLatin1Char('=') + q->text(i);
            *compilacao = q->compilation();
            return nomes;
        };
        quint64 primeira = 0, segunda = 0, terceira = 0;
        QCOMPARE(colunas(&primeira), QStringList{"n=5"});
        QCOMPARE(colunas(&segunda), QStringList{"n=5"});
        QCOMPARE(segunda, primeira);
        QVERIFY(QSqlQuery(db).exec("ALTER TABLE t ADD COLUMN m TEXT DEFAULT 'x'"));
        QCOMPARE(colunas(&segunda), (QStringList{"n=5", "m=x"}));
        QVERIFY(segunda != primeira);
        // A table made again with its columns in another order.
        QVERIFY(QSqlQuery(db).exec("DROP TABLE t"));
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE t (m TEXT, n INTEGER)"));
        QVERIFY(QSqlQuery(db).exec("INSERT INTO t VALUES ('y', 6)"));
        QCOMPARE(colunas(&terceira), (QStringList{"m=y", "n=6"}));
        QVERIFY(terceira != segunda && terceira != primeira);
        StatementCache::release(db);
    }

    // A statement prepared anew, on its connection opened again or after it
    // was forgotten, never shows the compilation of another.
    void each_preparation_has_its_own_compilation()
    {
        const QString sql = QStringLiteral("SELECT n FROM t");
        const auto compilacao = [&] {
            const StatementCache::Statement q(db, sql, StatementCache::Keep::Connection);
            return q->select() ? q->compilation() : 0;
        };
        const quint64 primeira = compilacao();
        QVERIFY(primeira != 0);
        QCOMPARE(compilacao(), primeira);
        StatementCache::forget(db, sql);
        const quint64 segunda = compilacao();
        QVERIFY(segunda != 0 && segunda != primeira);
        StatementCache::release(db);
        db.close();
        QVERIFY(db.open());
        const quint64 terceira = compilacao();
        QVERIFY(terceira != 0 && terceira != segunda && terceira != primeira);
        StatementCache::release(db);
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
