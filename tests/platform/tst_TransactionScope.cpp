/*
 * Checks how nested TransactionScope levels on one SQLite connection keep or undo the rows written
 * inside them. Each test opens levels in C++ blocks, writes through insere(), settles a level by
 * commit() or by leaving its block, then counts the surviving rows with linhas(). init() and
 * cleanup() give every test its own connection and an empty table.
 */
#include "platform/TransactionScope.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class tst_TransactionScope : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    int linhas()
    {
        QSqlQuery q(db);
        q.exec("SELECT count(*) FROM t");
        q.next();
        return q.value(0).toInt();
    }
    void insere(int v)
    {
        QSqlQuery q(db);
        q.prepare("INSERT INTO t VALUES (?)");
        q.addBindValue(v);
        QVERIFY(q.exec());
    }

private slots:
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "ts");
        db.setDatabaseName(dir.filePath("t.db"));
        QVERIFY(db.open());
        // The database file outlives each test, so a table left by the one before must go first.
        QSqlQuery(db).exec("DROP TABLE IF EXISTS t");
        QSqlQuery(db).exec("CREATE TABLE t (v INTEGER)");
    }
    void cleanup()
    {
        db.close();
        // The member must let go of the connection before removeDatabase(), or Qt warns that it is
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("ts");
    }

    void inner_levels_commit_with_the_outer_one()
    {
        TransactionScope externo(db);
        insere(1);
        {
            TransactionScope interno(db);
            QCOMPARE(TransactionScope::depth(db), 2);
            insere(2);
            QVERIFY(interno.commit());
        }
        QVERIFY(externo.commit());
        QCOMPARE(linhas(), 2);
        QCOMPARE(TransactionScope::depth(db), 0);
    }

    void a_failed_inner_level_undoes_only_itself()
    {
        TransactionScope externo(db);
        insere(1);
        {
            TransactionScope interno(db);
            insere(2);
            {
                TransactionScope maisInterno(db);
                insere(3);
            } // left without commit
            QVERIFY(interno.commit());
        }
        QVERIFY(externo.commit());
        // Rows 1 and 2 stay; 3 went with the innermost level.
        QCOMPARE(linhas(), 2);
    }

    void leaving_the_outer_level_without_commit_undoes_everything()
    {
        {
            TransactionScope externo(db);
            insere(1);
            TransactionScope interno(db);
            insere(2);
            // The block destroys interno first, then externo, whose undoing also takes row 2,
            // though its level was committed.
            QVERIFY(interno.commit());
        }
        QCOMPARE(linhas(), 0);
        QCOMPARE(TransactionScope::depth(db), 0);
        TransactionScope outra(db); // a new outermost level begins cleanly
        QVERIFY(outra.active());
    }
};

QTEST_GUILESS_MAIN(tst_TransactionScope)
#include "tst_TransactionScope.moc"
