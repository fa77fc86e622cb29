/*
 * Checks that PreparedStatement writes and reads SQLite data as QSqlQuery does, on one database
 * file in a temporary folder. Written values are compared by reading the row back through
 * QSqlQuery, so a difference in storage class shows as well as one in content; rows read are
 * compared column by column. Two ways of running are exercised: bind() followed by exec() or
 * select(), and the in-place bindText(), bindInteger(), bindNull() or bindValue() followed by
 * execBound() or selectBound(). The tests share the connection "ps", opened by init() and closed
 * by cleanup().
 */
#include "platform/PreparedStatement.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// A statement run through SQLite itself must store and read back exactly what
// QSqlQuery stores and reads: the writers and readers that use it replaced
// QSqlQuery without any other change.
class tst_PreparedStatement : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Kept as a member so that the tests and helpers use one connection. It must be reset before
    // the connection is removed, see cleanup().
    QSqlDatabase db;

    // The stored value of row id and its storage class, as SQLite keeps them.
    QPair<QString, QString> guardado(qint64 rowid)
    {
        QSqlQuery q(db);
        // typeof() tells integer 1 from text '1', and quote() writes the value as an SQL literal,
        // so a blob shows its bytes in hexadecimal and a NUL in it is not lost on the way back.
        q.prepare("SELECT typeof(v), quote(v) FROM t WHERE rowid = ?");
        q.addBindValue(rowid);
        if (!q.exec() || !q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toString()};
    }
    qint64 insereQt(const QVariant &v)
    {
        QSqlQuery q(db);
        q.prepare("INSERT INTO t (v) VALUES (?)");
        q.addBindValue(v);
        if (!q.exec())
            return -1;
        return q.lastInsertId().toLongLong();
    }

private slots:
    // QTest calls this before each test and before each data row of a test, so a row of values
    // never sees what the previous one inserted.
    void init()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "ps");
        db.setDatabaseName(dir.filePath("t.db"));
        QVERIFY(db.open());
        // The folder outlives a single test, and t.db with it, so the table of the test before is
        // still there.
        QSqlQuery(db).exec("DROP TABLE IF EXISTS t");
        // Column v has no declared type, so SQLite keeps the class that was bound. The other
        // columns convert: 2.0 put in numero is kept as integer 2, and 4 put in quantia as real
        // 4.0.
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE t (v, texto TEXT(20), numero INTEGER, quantia DOUBLE)"));
    }
    void cleanup()
    {
        db.close();
        // removeDatabase() expects no QSqlDatabase object to refer to the connection any more;
        // with db still holding it, Qt warns that the connection is in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("ps");
    }

    void values_are_stored_as_qsqlquery_stores_them_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("ascii text") << QVariant(QString("R23 0001"));
        QTest::newRow("accented text") << QVariant(QString::fromUtf8("Exportação à vista"));
        // The four escaped bytes are one character that takes two UTF-16 units, so the text has 4
        // units but 6 bytes of UTF-8. A length counted in the wrong unit would cut it.
        QTest::newRow("text beyond the basic plane") << QVariant(QString::fromUtf8("a\xF0\x9F\x98\x80z"));
        QTest::newRow("null variant") << QVariant();
        QTest::newRow("null variant of text") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("null variant of int") << QVariant(QMetaType::fromType<int>());
        QTest::newRow("null variant of long long") << QVariant(QMetaType::fromType<qlonglong>());
        QTest::newRow("null variant of double") << QVariant(QMetaType::fromType<double>());
        QTest::newRow("null variant of bytes") << QVariant(QMetaType::fromType<QByteArray>());
        // The length is passed because the constructor would otherwise stop at the NUL and keep
        // only "ab".
        QTest::newRow("bytes") << QVariant(QByteArray("ab\0c", 4));
        QTest::newRow("int") << QVariant(-42);
        // Larger than 32 bits can hold, so a value narrowed to int on the way would come back
        // different.
        QTest::newRow("long long") << QVariant(qlonglong(9000000000000LL));
        QTest::newRow("double") << QVariant(1234.5678);
        QTest::newRow("bool") << QVariant(true);
    }
    void values_are_stored_as_qsqlquery_stores_them()
    {
        QFETCH(QVariant, valor);
        // The expected pair comes from QSqlQuery's own insert of the same value, not from a
        // literal, so the test follows whatever the Qt driver stores.
        const auto esperado = guardado(insereQt(valor));

        PreparedStatement q(db, "INSERT INTO t (v) VALUES (?)");
        // Twice through one statement: the second run must not see the first's buffer.
        for (int vez = 0; vez < 2; ++vez) {
            q.bind(0, valor);
            QVERIFY(q.exec());
            QCOMPARE(guardado(q.lastInsertId()), esperado);
        }

        // Bound in place, by the value's own kind.
        PreparedStatement direto(db, "INSERT INTO t (v) VALUES (?)");
        bool ligado = false;
        switch (valor.typeId()) {
        case QMetaType::QString: ligado = direto.bindText(0, valor.toString()); break;
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Bool:
            // A null integer variant converts to 0, so null has to be asked for first or the row
            // would hold 0 instead of NULL. A bool goes in as 0 or 1.
            ligado = valor.isNull() ? direto.bindNull(0) : direto.bindInteger(0, valor.toLongLong()); break;
        case QMetaType::Double: case QMetaType::QByteArray: return;   // bound with bind() only
        // Reached by the variant with no type at all, whose only counterpart in the table is NULL.
        default: ligado = direto.bindNull(0); break;
        }
        QVERIFY(ligado);
        QVERIFY(direto.execBound());
        QCOMPARE(guardado(direto.lastInsertId()), esperado);
    }

    void a_longer_then_shorter_text_in_place_leaves_nothing_behind()
    {
        PreparedStatement q(db, "INSERT INTO t (v) VALUES (?)");
        // 28 characters and 30 bytes of UTF-8, against 3 bytes for the next text. If the old
        // length or the old tail were kept, quote() would show more than 'R19'.
        QVERIFY(q.bindText(0, QString::fromUtf8("uma descrição bem mais longa")));
        QVERIFY(q.execBound());
        QVERIFY(q.bindText(0, "R19"));
        QVERIFY(q.execBound());
        QCOMPARE(guardado(q.lastInsertId()).second, QString("'R19'"));
    }

    // A query bound in place finds what select() finds with the same values;
    // a run must be bound again before it runs.
    void a_query_bound_in_place_reads_as_select_reads()
    {
        QSqlQuery(db).exec(QString::fromUtf8("INSERT INTO t VALUES (1, 'ação', 12, 3.25), (2, 'b', 13, NULL)"));
        PreparedStatement q(db, "SELECT texto FROM t WHERE numero = ? AND texto <> ?");
        // The count is -1 on a statement that has just been made; after its first run and binding
        // it is 2, one for each question mark.
        QCOMPARE(q.parameterCount(), -1);
        // The second case binds the number as text: numero has integer affinity, so SQLite
        // converts "13" before comparing and finds the row. In the last case the number matches
        // but the text condition rules the row out.
        const QList<std::pair<QVariantList, QStringList>> casos{
            {{12, ""}, {QString::fromUtf8("ação")}},
            {{QString("13"), "x"}, {"b"}},
            {{99, "x"}, {}},
            {{12, QString::fromUtf8("ação")}, {}},
        };
        for (const auto &[valores, esperado] : casos) {
            QStringList porSelect, emLugar;
            for (int i = 0; i < valores.size(); ++i)
                q.bind(i, valores[i]);
            // Both runs are read until next() gives false, and the values are then bound anew, so
            // one statement alternates between the two ways in each case.
            QVERIFY(q.select());
            while (q.next())
                porSelect << q.text(0);
            for (int i = 0; i < valores.size(); ++i)
                QVERIFY(q.bindValue(i, valores[i]));
            QCOMPARE(q.parameterCount(), 2);
            QVERIFY(q.selectBound());
            while (q.next())
                emLugar << q.text(0);
            QCOMPARE(porSelect, esperado);
            QCOMPARE(emLugar, esperado);
        }
        // The last selectBound() used up its binding. The refusal shows as a valid error with no
        // database text.
        QVERIFY(!q.selectBound());
        QCOMPARE(q.lastError().databaseText(), QString());
        QVERIFY(q.lastError().isValid());
    }

    void rows_are_read_as_qsqlquery_reads_them()
    {
        QSqlQuery(db).exec(QString::fromUtf8(
            "INSERT INTO t VALUES (NULL, 'ação', 12, 3.25), (7, '', NULL, NULL), (x'00ff', ' 5 ', 2.0, 4)"));
        QSqlQuery qt(db);
        // soma is an expression and has no declared type, unlike the table's columns, so the type
        // reported for it is compared for that situation too.
        QVERIFY(qt.exec("SELECT v, texto, numero, quantia, numero + 1 AS soma FROM t ORDER BY rowid"));
        PreparedStatement q(db, "SELECT v, texto, numero, quantia, numero + 1 AS soma FROM t ORDER BY rowid");
        QVERIFY(q.select());
        int linhas = 0;
        while (qt.next()) {
            QVERIFY(q.next());
            const QSqlRecord esperado = qt.record();
            const QSqlRecord lido = q.record();
            QCOMPARE(lido.count(), esperado.count());
            for (int i = 0; i < esperado.count(); ++i) {
                QCOMPARE(lido.fieldName(i), esperado.fieldName(i));
                QCOMPARE(lido.field(i).metaType(), esperado.field(i).metaType());
                QCOMPARE(lido.value(i), esperado.value(i));
                QCOMPARE(lido.value(i).isNull(), esperado.value(i).isNull());
                QCOMPARE(q.text(i), esperado.value(i).toString());
                QCOMPARE(q.text(i).isNull(), esperado.value(i).toString().isNull());
                QCOMPARE(q.integer(i), esperado.value(i).toInt());
                double real = 0;
                QCOMPARE(q.real(i, real), !esperado.value(i).isNull());
                if (!esperado.value(i).isNull())
                    QCOMPARE(real, esperado.value(i).toDouble());
            }
            ++linhas;
        }
        // The loop is driven by QSqlQuery, so rows in excess on the other side would only show
        // here.
        QVERIFY(!q.next());
        QCOMPARE(linhas, 3);
    }

    // A cell gives in one read what value() and text() give: its type, and by
    // type its number or its text's or blob's bytes (a NUL inside a text kept).
    void a_cell_holds_the_value_of_its_column()
    {
        QVERIFY(QSqlQuery(db).exec(QString::fromUtf8(
            "INSERT INTO t VALUES (NULL, 'ação', -12, 3.25), (7, '', NULL, NULL), (x'00ff', ' 5 ', 2.0, 4), "
            "(CAST(x'610062' AS TEXT), NULL, '3a', 'abc')")));
        PreparedStatement q(db, "SELECT v, texto, numero, quantia FROM t ORDER BY rowid");
        QVERIFY(q.select());
        // Expected classes after column affinity: 2.0 in numero is an integer and 4 in quantia a
        // real, while '3a' and 'abc' stay text because they are not numbers.
        const QList<QList<PreparedStatement::Cell::Type>> tipos{
            {PreparedStatement::Cell::Null, PreparedStatement::Cell::Text, PreparedStatement::Cell::Integer,
             PreparedStatement::Cell::Real},
            {PreparedStatement::Cell::Integer, PreparedStatement::Cell::Text, PreparedStatement::Cell::Null,
             PreparedStatement::Cell::Null},
            {PreparedStatement::Cell::Blob, PreparedStatement::Cell::Text, PreparedStatement::Cell::Integer,
             PreparedStatement::Cell::Real},
            {PreparedStatement::Cell::Text, PreparedStatement::Cell::Null, PreparedStatement::Cell::Text,
             PreparedStatement::Cell::Text}};
        for (const QList<PreparedStatement::Cell::Type> &linha : tipos) {
            QVERIFY(q.next());
            for (int i = 0; i < linha.size(); ++i) {
                const PreparedStatement::Cell c = q.cell(i);
                QCOMPARE(c.type, linha[i]);
                switch (c.type) {
                case PreparedStatement::Cell::Integer:
                    QCOMPARE(c.integer, q.value(i).toLongLong());
                    break;
                case PreparedStatement::Cell::Real:
                    QCOMPARE(c.real, q.value(i).toDouble());
                    break;
                case PreparedStatement::Cell::Text:
                    QCOMPARE(QString::fromUtf8(c.bytes), q.text(i));
                    break;
                case PreparedStatement::Cell::Blob:
                    QCOMPARE(c.bytes.toByteArray(), q.value(i).toByteArray());
                    break;
                default:
                    QVERIFY(c.bytes.isEmpty());
                }
            }
        }
        // The loop calls next() before each row and not after the last, so the statement still
        // stands on the fourth row, whose first column holds the three bytes a, NUL, b.
        QCOMPARE(q.text(0), QString::fromUtf8("a\0b", 3));
        QVERIFY(!q.next());
    }
};

QTEST_GUILESS_MAIN(tst_PreparedStatement)
#include "tst_PreparedStatement.moc"
