#include "platform/WrittenTexts.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A reader skips asking for rows that the kept texts say no row holds: every
// way a row can come to hold texts must be kept, and a column or a table whose
// rows a plain comparison of bytes cannot stand for must not be watched.
class tst_WrittenTexts : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    bool executa(const QString &sql)
    {
        QSqlQuery q(db);
        return q.exec(sql);
    }
    static quint64 chave(std::initializer_list<QString> textos)
    {
        quint64 k = WrittenTexts::emptyKey;
        for (const QString &t : textos)
            k = WrittenTexts::addToKey(k, t);
        return k;
    }

private slots:
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "wt");
        db.setDatabaseName(dir.filePath("t.db"));
        QVERIFY(db.open());
        QVERIFY(executa("DROP VIEW IF EXISTS vista"));
        QVERIFY(executa("DROP TABLE IF EXISTS t"));
        QVERIFY(executa("CREATE TABLE t (d LONG, a TEXT(3), b TEXT(14), n LONG, c TEXT COLLATE NOCASE, x)"));
        QVERIFY(executa("INSERT INTO t (d, a, b) VALUES (1, '105', 'X'), (2, '249', 'Y'), (1, NULL, 'Z')"));
        QVERIFY(db.transaction());
    }
    void cleanup()
    {
        db.rollback();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("wt");
    }

    // The rows of the filter as they are, then each row inserted or updated
    // into, whatever its filter value; deleted rows stay kept.
    void mantem_o_lido_e_o_escrito()
    {
        WrittenTexts w(db);
        QVERIFY(w.intact(db));
        const int v = w.watch("t", {"a", "b"}, "d", 1);
        QVERIFY(v >= 0);
        QVERIFY(w.mayHold(v, chave({"105", "X"})));
        QVERIFY(!w.mayHold(v, chave({"249", "Y"})));      // another filter value
        QVERIFY(!w.mayHold(v, chave({"105", "Z"})));
        QVERIFY(!w.mayHold(v, chave({"10", "5X"})));      // the texts' bounds count
        QVERIFY(!w.mayHold(v, chave({"", "Z"})));         // a null is no text
        QVERIFY(executa("INSERT INTO t (d, a, b) VALUES (7, 'ÇÃ', 'W')"));
        QVERIFY(w.mayHold(v, chave({"ÇÃ", "W"})));
        QVERIFY(executa("UPDATE t SET b = 'V' WHERE a = '249'"));
        QVERIFY(w.mayHold(v, chave({"249", "V"})));
        QVERIFY(executa("INSERT INTO t (d, a, b) SELECT d, a, 'U' FROM t WHERE b = 'X'"));
        QVERIFY(w.mayHold(v, chave({"105", "U"})));
        // A copy of a whole table of the same columns, which SQLite makes
        // without decoding the rows, is seen too.
        QVERIFY(executa("CREATE TEMP TABLE copia (d LONG, a TEXT(3), b TEXT(14), n LONG, c TEXT COLLATE NOCASE, x)"));
        QVERIFY(executa("INSERT INTO copia (d, a, b) VALUES (9, 'S', 'T')"));
        QVERIFY(executa("INSERT INTO main.t SELECT * FROM temp.copia"));
        QVERIFY(w.mayHold(v, chave({"S", "T"})));
        QVERIFY(executa("INSERT OR REPLACE INTO t (rowid, d, a, b) VALUES (1, 1, 'R', 'P')"));
        QVERIFY(w.mayHold(v, chave({"R", "P"})));
        QVERIFY(executa("DELETE FROM t WHERE a = '105'"));
        QVERIFY(w.mayHold(v, chave({"105", "X"})));
        const int vazia = w.watch("T", {}, "D", 2);       // names in other case; no column: any row
        QVERIFY(vazia >= 0);
        QVERIFY(w.mayHold(vazia, chave({})));
        QVERIFY(w.intact(db));
    }

    // A number written into a watched column, and a column or table that a
    // comparison of bytes cannot stand for, are not answered from the texts.
    void recusa_o_que_nao_e_texto()
    {
        WrittenTexts w(db);
        QCOMPARE(w.watch("t", {"n"}, "d", 1), -1);         // numeric affinity
        QCOMPARE(w.watch("t", {"c"}, "d", 1), -1);         // NOCASE
        QCOMPARE(w.watch("t", {"x"}, "d", 1), -1);         // no type
        QCOMPARE(w.watch("t", {"nada"}, "d", 1), -1);
        QCOMPARE(w.watch("nada", {"a"}, "d", 1), -1);
        QCOMPARE(w.watch("t", {"a"}, "d", 1.5), -1);
        const int v = w.watch("t", {"a"}, "d", 1);
        QVERIFY(v >= 0);
        QVERIFY(executa("INSERT INTO t (d, a) VALUES (1, X'00')"));
        QVERIFY(w.mayHold(v, chave({"qualquer"})));
        QVERIFY(executa("CREATE TEMP VIEW t AS SELECT * FROM main.t"));
        QCOMPARE(w.watch("t", {"b"}, "d", 1), -1);
        QVERIFY(executa("DROP VIEW temp.t"));
        QVERIFY(w.watch("t", {"b"}, "d", 1) >= 0);
        QVERIFY(executa("CREATE VIEW vista AS SELECT * FROM t"));
        QCOMPARE(w.watch("vista", {"a"}, "d", 1), -1);    // its rows are another table's
    }

    // The connection closed, another opened, or the hook taken: the writes
    // since are unseen.
    void perde_a_conexao()
    {
        WrittenTexts w(db);
        QVERIFY(w.watch("t", {"a"}, "d", 1) >= 0);
        {
            WrittenTexts outro(db);
            QVERIFY(!w.intact(db));
        }
        WrittenTexts x(db);
        QVERIFY(x.intact(db));
        db.rollback();
        QVERIFY(!x.intact(db));       // outside a transaction
        QVERIFY(db.transaction());
        QVERIFY(x.intact(db));
        db.rollback();
        db.close();
        QVERIFY(db.open());
        QVERIFY(!x.intact(db));
    }
};

QTEST_GUILESS_MAIN(tst_WrittenTexts)
#include "tst_WrittenTexts.moc"
