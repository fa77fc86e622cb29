#include "platform/DatabaseBuilder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_DatabaseBuilder : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString dados(const QByteArray &linhas)
    {
        const QString pasta = dir.filePath(QString("dados%1").arg(++contador));
        QDir().mkpath(pasta + "/schema");
        QDir().mkpath(pasta + "/rows");
        QFile s(pasta + "/schema/00.sql");
        s.open(QIODevice::WriteOnly);
        s.write("-- a comment; with a semicolon\nCREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY,\n"
                "    No_Texto TEXT(20), No_Memo LONGTEXT);\n");
        QFile r(pasta + "/rows/DECLARACAO.tsv");
        r.open(QIODevice::WriteOnly);
        r.write("In_Declaracao\tNo_Texto\tNo_Memo\n" + linhas);
        return pasta;
    }
    int contador = 0;

    QVariantList linha(const QString &arquivo, int chave)
    {
        QVariantList valores;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ver");
            db.setDatabaseName(arquivo);
            db.open();
            QSqlQuery q(db);
            q.prepare("SELECT No_Texto, No_Memo FROM DECLARACAO WHERE In_Declaracao = ?");
            q.addBindValue(chave);
            if (q.exec() && q.next())
                valores << q.value(0) << q.value(1);
            db.close();
        }
        QSqlDatabase::removeDatabase("ver");
        return valores;
    }

private slots:
    void reads_escapes_nulls_and_keeps_digit_texts()
    {
        const QString pasta = dados("1\tD'\\u00c1vila\\tx\t00123\n2\t\\N\tlinha\\num\n");
        QString erro;
        const QString banco = dir.filePath("a.db");
        QVERIFY2(DatabaseBuilder::constroi(pasta, banco, &erro), qPrintable(erro));
        const QVariantList um = linha(banco, 1);
        QCOMPARE(um.value(0).toString(), QString("D'u00c1vila\tx"));
        QCOMPARE(um.value(1).toString(), QString("00123")); // a memo never turns digits into a number
        const QVariantList dois = linha(banco, 2);
        QVERIFY(dois.value(0).isNull());
        QCOMPARE(dois.value(1).toString(), QString("linha\num"));
    }

    void a_table_may_be_kept_in_several_files()
    {
        const QString pasta = dados("1\tprimeiro\tx\n");
        QFile outro(pasta + "/rows/DECLARACAO.parte2.tsv");
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.write("In_Declaracao\tNo_Texto\n2\tsegundo\n");
        outro.close();
        QString erro;
        const QString banco = dir.filePath("partes.db");
        QVERIFY2(DatabaseBuilder::constroi(pasta, banco, &erro), qPrintable(erro));
        QCOMPARE(linha(banco, 1).value(0).toString(), QString("primeiro"));
        QCOMPARE(linha(banco, 2).value(0).toString(), QString("segundo"));
    }

    void reports_a_row_with_the_wrong_field_count()
    {
        QString erro;
        QVERIFY(!DatabaseBuilder::constroi(dados("1\tso dois\n"), dir.filePath("b.db"), &erro));
        QVERIFY(erro.contains("DECLARACAO.tsv:2"));
    }

    void never_replaces_a_database_that_holds_declarations()
    {
        QString erro;
        const QString destino = dir.filePath("KOVA2011.MDB");
        bool mantido = true;
        QVERIFY2(DatabaseBuilder::instala(dados(""), destino, &mantido, &erro), qPrintable(erro));
        QVERIFY(!mantido);
        QVERIFY(!DatabaseBuilder::contemDeclaracoes(destino));

        QVERIFY(DatabaseBuilder::constroi(dados("7\tguardada\tx\n"), destino, &erro));
        QVERIFY(!DatabaseBuilder::instala(dados(""), destino, &mantido, &erro));
        QVERIFY(mantido);
        QCOMPARE(linha(destino, 7).value(0).toString(), QString("guardada"));
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseBuilder)
#include "tst_DatabaseBuilder.moc"
