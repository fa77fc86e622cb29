/*
 * Checks Schema's table descriptions against a real SQLite file, with and without a Schema::Cache
 * alive on the connection. Each test starts from a fresh three-column table t, then changes the
 * schema or the file behind the cache and looks at which description is answered. The connection
 * is registered under one fixed name, so init() and cleanup() must add and remove it in pairs.
 */
#include "platform/Schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A table's description is read once while a cache is open on the connection,
// and read afresh once it is gone or the connection was opened again.
class tst_Schema : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    // Reopens the same connection on another file; it is closed first because a new database name
    // takes effect only when the connection is opened.
    void abre(const QString &arquivo)
    {
        db.close();
        db.setDatabaseName(dir.filePath(arquivo));
        QVERIFY(db.open());
    }
    bool executa(const QString &sql) { return QSqlQuery(db).exec(sql); }

private slots:
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "esquema");
        abre("a.db");
        // The folder outlives each test, so a.db may still hold the table an earlier one made.
        executa("DROP TABLE IF EXISTS t");
        QVERIFY(executa("CREATE TABLE t (Id INTEGER PRIMARY KEY, Nome TEXT(14), Valor DOUBLE)"));
    }
    void cleanup()
    {
        db.close();
        // The member's handle must let go of the connection before removeDatabase(), which
        // otherwise warns that it is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("esquema");
    }

    void a_cache_answers_as_the_database_does()
    {
        // Read before any cache exists, these are the direct answers the cached ones must equal.
        const QStringList colunas = Schema::colunas(db, "t"), tipos = Schema::tipos(db, "t"),
                          chaves = Schema::chavesPrimarias(db, "t");
        QCOMPARE(colunas, QStringList({"Id", "Nome", "Valor"}));
        const Schema::Cache cache(db);
        // The second round repeats the questions once the first has had the chance to fill the
        // cache.
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(Schema::colunas(db, "t"), colunas);
            QCOMPARE(Schema::tipos(db, "t"), tipos);
            QCOMPARE(Schema::chavesPrimarias(db, "t"), chaves);
            // Column names match whatever their case: the table has "Nome".
            QVERIFY(Schema::colunaExiste(db, "t", "NOME"));
            QVERIFY(!Schema::colunaExiste(db, "t", "Outra"));
            QVERIFY(Schema::colunas(db, "nenhuma").isEmpty());
        }
    }

    void a_description_is_read_once_while_the_outermost_cache_lives()
    {
        {
            const Schema::Cache externo(db);
            QCOMPARE(Schema::colunas(db, "t").size(), 3);
            {
                const Schema::Cache interno(db);
                // The table now has four columns, but the outer cache still answers the three it
                // read.
                QVERIFY(executa("ALTER TABLE t ADD COLUMN Extra INTEGER"));
            }
            // Still the outer cache's reading: the inner one's end left it in use.
            QCOMPARE(Schema::colunas(db, "t").size(), 3);
            // A table not yet found is asked for again, not remembered as missing.
            QVERIFY(Schema::colunas(db, "u").isEmpty());
            QVERIFY(executa("CREATE TABLE u (x INTEGER)"));
            QCOMPARE(Schema::colunas(db, "u"), QStringList{"x"});
        }
        QCOMPARE(Schema::colunas(db, "t"), QStringList({"Id", "Nome", "Valor", "Extra"}));
    }

    void a_connection_opened_again_is_read_directly()
    {
        const Schema::Cache cache(db);
        QCOMPARE(Schema::colunas(db, "t").size(), 3);
        // The cache is still alive and has read three columns for t; after reopening, the answer
        // must be the single column of the new file's t.
        abre("b.db");
        executa("DROP TABLE IF EXISTS t");
        QVERIFY(executa("CREATE TABLE t (Outra TEXT)"));
        QCOMPARE(Schema::colunas(db, "t"), QStringList{"Outra"});
        QCOMPARE(Schema::tipos(db, "t"), QStringList{"TEXT"});
    }
};

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_Schema.moc"
