/*
 * Tests how a database is built from a data folder and how an older user database is brought up to
 * a newer model. Helper methods write small fixtures into one temporary folder: a data folder of
 * SQL schema and tab-separated rows, a model database of release 3 built from such a folder, and a
 * user's database of release 2 made directly with SQL. Most refresh tests dump the user's database
 * first, run the refresh or the installer against a fresh model, then compare dumps, the release
 * number and the safety copy. One test reads the real delivered data instead, through two
 * environment variables.
 */
#include "foundation/Banco.h"
#include "TestSupport.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the slots on one object, so the temporary folder and the counter are shared by all
// of them. A test that picks a fixed file name must therefore pick one that no other test depends
// on.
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
    // Numbers the folders and files of dados, modelo and bancoAntigo. It is incremented before
    // use, so each call gets its own path and several models can exist side by side in one test.
    int contador = 0;

    // Returns the two text columns of one row, or an empty list when the row or the table can't be
    // read. Callers use value(i), which on an empty list gives an invalid QVariant, so a missing
    // row shows up as a failed comparison and not as an index out of range.
    QVariantList linha(const QString &arquivo, int chave)
    {
        QVariantList valores;
        {
            // The connection and the query live in this inner block because Qt wants every object
            // using a named connection gone before removeDatabase is called. Without the block, db
            // would still hold "ver" and Qt would warn that it is in use.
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

    // Replaces the whole content of a file, which lets a test rewrite RELEASE in the same folder.
    // QVERIFY returns only from this helper when the file can't be opened: the test is marked as
    // failed, but its caller goes on.
    static void escreve(const QString &arquivo, const QByteArray &conteudo)
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }

    // The model of release 3: delivered HEADER, TABELAS_BANCO and CB_COR; the user's
    // DECLARACAO, FICHA (its second line as given) and NOVA, and a trigger.
    QString modelo(const QString &linha2 = "Linha_2 DOUBLE DEFAULT 0")
    {
        const QString pasta = dir.filePath(QString("modelo%1").arg(++contador));
        QDir().mkpath(pasta + "/schema");
        QDir().mkpath(pasta + "/rows");
        // linha2 is spliced in as the last column of FICHA, which is how one test obtains a model
        // that existing rows can't satisfy. Compared with bancoAntigo, this schema adds
        // TABELAS_BANCO, NOVA, the trigger and Linha_2, so a refresh has tables, a trigger and a
        // column to create.
        escreve(pasta + "/schema/00.sql",
                "CREATE TABLE HEADER (Versao TEXT(20));\n"
                "CREATE TABLE TABELAS_BANCO (No_Tabela TEXT(64) PRIMARY KEY COLLATE NOCASE, In_Entregue TEXT(1));\n"
                "CREATE TABLE CB_COR (Co_Cor TEXT(2) PRIMARY KEY, No_Cor TEXT(30));\n"
                "CREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT, Nu_CNPJ TEXT(14),\n"
                "    In_Operacao INTEGER DEFAULT 0, In_Decla_Excluida LONG DEFAULT 0);\n"
                "CREATE TABLE FICHA (In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,\n"
                "    Linha_1 DOUBLE DEFAULT 0, " + linha2.toUtf8() + ");\n"
                "CREATE TABLE NOVA (In_Declaracao LONG);\n"
                "CREATE TRIGGER Apaga_Nova AFTER DELETE ON DECLARACAO BEGIN DELETE FROM NOVA WHERE In_Declaracao = old.In_Declaracao; END;\n");
        escreve(pasta + "/rows/HEADER.tsv", "Versao\nKOVA2011100\n");
        escreve(pasta + "/rows/TABELAS_BANCO.tsv", "No_Tabela\tIn_Entregue\nHEADER\t1\nTABELAS_BANCO\t1\nCB_COR\t1\n"
                                                   "DECLARACAO\t0\nFICHA\t0\nNOVA\t0\n");
        escreve(pasta + "/rows/CB_COR.tsv", "Co_Cor\tNo_Cor\n01\tAzul\n02\tVerde\n");
        escreve(pasta + "/RELEASE", "release\t3\n");
        const QString arquivo = pasta + "/modelo.db";
        QString erro;
        // A failed build is only printed, since the function has to return a path; the calling
        // test then fails on its own comparisons, with this warning as the explanation.
        if (!DatabaseBuilder::constroi(pasta, arquivo, &erro))
            qWarning() << erro;
        return arquivo;
    }

    // A user's database of release 2 with two declarations; a table named in troca takes
    // the statements given instead of its own (none: the table is missing).
    QString bancoAntigo(const QMap<QString, QStringList> &troca)
    {
        // Declaration 2 carries In_Decla_Excluida = 1, so the tests also prove that a declaration
        // marked this way survives a refresh. CB_COR differs from the model on purpose: 01 has
        // another name, 02 is absent and 03 is unknown to the model.
        QMap<QString, QStringList> tabelas = {
            {"HEADER", {"CREATE TABLE HEADER (Versao TEXT(20))", "INSERT INTO HEADER VALUES ('KOVA2011100')"}},
            {"CB_COR", {"CREATE TABLE CB_COR (Co_Cor TEXT(2) PRIMARY KEY, No_Cor TEXT(30))",
                        "INSERT INTO CB_COR VALUES ('01', 'Azul antigo')", "INSERT INTO CB_COR VALUES ('03', 'Roxo')"}},
            {"DECLARACAO", {"CREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT, Nu_CNPJ TEXT(14), "
                            "In_Operacao INTEGER DEFAULT 0, In_Decla_Excluida LONG DEFAULT 0)",
                            "INSERT INTO DECLARACAO VALUES (1, '111', 0, 0)", "INSERT INTO DECLARACAO VALUES (2, '222', 0, 1)"}},
            {"FICHA", {"CREATE TABLE FICHA (In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE, "
                       "Linha_1 DOUBLE DEFAULT 0)",
                       "INSERT INTO FICHA VALUES (1, 10.5)", "INSERT INTO FICHA VALUES (2, 20.25)"}},
        };
        // Inserting one QMap into another overwrites the keys they share, so a table in troca
        // loses its default statements entirely. An empty list leaves nothing to execute and the
        // table is never created.
        tabelas.insert(troca);
        const QString arquivo = dir.filePath(QString("antigo%1.db").arg(++contador));
        ArquivoBanco a(arquivo);
        // QMap iterates in key order, so CB_COR, DECLARACAO, FICHA and HEADER are created in that
        // order, with DECLARACAO ahead of the FICHA that references it.
        for (const QStringList &comandos : tabelas)
            for (const QString &sql : comandos)
                a.executa(sql);
        // The release is kept in SQLite's user_version. The value 2 is below the model's 3, which
        // is what makes this database old enough to refresh.
        a.executa("PRAGMA user_version = 2");
        return arquivo;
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
        // The table is named by the part before the first dot, so this file also fills DECLARACAO.
        // Its header leaves out No_Memo, which shows that each file's columns come from its own
        // header.
        QFile outro(pasta + "/rows/DECLARACAO.parte2.tsv");
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.write("In_Declaracao\tNo_Texto\n2\tsegundo\n");
        // Needed because outro is still in scope during the build: without closing it, the row
        // could still sit in the write buffer and the builder would read an incomplete file.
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

    void the_release_comes_from_the_release_file()
    {
        QString erro;
        // An empty argument leaves only the header line, so this also shows that a table without
        // rows builds. With no RELEASE file the release is 0, which differs from the -1 returned
        // further down for a database that doesn't exist.
        const QString semArquivo = dados("");
        QVERIFY2(DatabaseBuilder::constroi(semArquivo, dir.filePath("r0.db"), &erro), qPrintable(erro));
        QCOMPARE(DatabaseBuilder::release(dir.filePath("r0.db")), 0);

        // Comment lines and keys other than release are passed over, and only the release number
        // reaches the database.
        escreve(semArquivo + "/RELEASE", "# comment\nrelease\t7\ndigest\tabc\n");
        QVERIFY2(DatabaseBuilder::constroi(semArquivo, dir.filePath("r7.db"), &erro), qPrintable(erro));
        QCOMPARE(DatabaseBuilder::release(dir.filePath("r7.db")), 7);

        // A RELEASE left with merge conflict markers offers two numbers, 8 and 9. The build must
        // refuse to choose, and its message must name the script that settles the matter.
        escreve(semArquivo + "/RELEASE", "<<<<<<< HEAD\nrelease\t8\n=======\nrelease\t9\n>>>>>>> outro\n");
        QVERIFY(!DatabaseBuilder::constroi(semArquivo, dir.filePath("r8.db"), &erro));
        QVERIFY2(erro.contains("tools/data-release.sh"), qPrintable(erro));
        QCOMPARE(DatabaseBuilder::release(dir.filePath("nenhum.db")), -1);
    }

    // The delivered data itself: every table is delivered or the user's, never both, and
    // the rows of data/ only fill delivered tables.
    void every_table_of_the_schema_is_delivered_or_the_users()
    {
        ArquivoBanco banco(qEnvironmentVariable("KOVA_PRISTINE_DIR") + "/KOVA2011.MDB");
        QMap<QString, QString> classe;
        // Keys are upper-cased here and at each lookup, so spelling differences in case don't
        // matter. A table without a row yields an empty string from value(), which is neither 1
        // nor 0 and fails the first check below.
        for (const QStringList &l : banco.linhas("SELECT No_Tabela, In_Entregue FROM TABELAS_BANCO"))
            classe[l[0].toUpper()] = l[1];
        const QString conserto = " in data/rows/TABELAS_BANCO.tsv (In_Entregue 1 for a table that data/rows fills, "
                                 "0 for the user's), then run tools/data-release.sh";
        for (const QString &tabela : Schema::tabelas(banco.db()))
            QVERIFY2(classe.value(tabela.toUpper()) == "1" || classe.value(tabela.toUpper()) == "0",
                     qPrintable("classify " + tabela + conserto));
        // The reverse direction of the loop above: a classification left behind after its table
        // was dropped from the schema is caught here.
        for (const QString &tabela : classe.keys())
            QVERIFY2(Schema::tabelaExiste(banco.db(), tabela), qPrintable("no such table " + tabela + conserto));
        // A delivered table has its rows replaced by the model's during a refresh, so classing a
        // declaration table as delivered would cost users their entries.
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            QVERIFY2(classe.value(tabela.toUpper()) == "0", qPrintable("a declaration table is delivered: " + tabela + conserto));
        const QDir linhas(qEnvironmentVariable("KOVA_DATA_DIR") + "/rows");
        for (const QString &arquivo : linhas.entryList({"*.tsv"}, QDir::Files)) {
            // baseName() stops at the first dot, so a table split over several files, such as
            // X.tsv and X.parte2.tsv, is checked under the one name X.
            const QString tabela = QFileInfo(arquivo).baseName().toUpper();
            QVERIFY2(classe.value(tabela) == "1", qPrintable(arquivo + " fills a table that is not delivered:" + conserto));
        }
    }

    void an_older_database_takes_the_delivered_rows_and_keeps_every_declaration()
    {
        const QString banco = bancoAntigo({});
        const QMap<QString, QStringList> antes = Despeja_Banco(banco);
        const QString copia = dir.filePath("anterior.db");
        QString erro;
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), banco, copia, &erro), DatabaseBuilder::Situacao::Atualizada);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        ArquivoBanco a(banco);
        // Delivered rows are replaced, not merged: 01 takes the model's name, 02 appears and the
        // user's 03 is gone.
        QCOMPARE(a.linhas("SELECT * FROM CB_COR"), (QList<QStringList>{{"01", "Azul"}, {"02", "Verde"}}));
        QCOMPARE(a.linhas("SELECT count(*) FROM TABELAS_BANCO"), (QList<QStringList>{{"6"}}));
        QCOMPARE(a.linhas("SELECT In_Declaracao, Linha_1, Linha_2 FROM FICHA"),
                 (QList<QStringList>{{"1", "10.5", "0"}, {"2", "20.25", "0"}}));
        QCOMPARE(a.linhas("SELECT In_Declaracao, Nu_CNPJ FROM DECLARACAO"), (QList<QStringList>{{"1", "111"}, {"2", "222"}}));
        QVERIFY(Schema::tabelaExiste(a.db(), "NOVA"));
        QCOMPARE(a.linhas("SELECT name FROM sqlite_master WHERE type = 'trigger'"), (QList<QStringList>{{"Apaga_Nova"}}));
        QCOMPARE(DatabaseBuilder::release(banco), 3);
        QCOMPARE(DatabaseBuilder::release(copia), 2);
        // The copy holds the database as it was before the refresh, still at release 2, so it can
        // serve as a way back.
        QCOMPARE(Despeja_Banco(copia), antes);

        const QMap<QString, QStringList> depois = Despeja_Banco(banco);
        // A second run finds release 3 on both sides and changes no data, but it removes the copy
        // left by the first run.
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), banco, copia, &erro), DatabaseBuilder::Situacao::Atual);
        QCOMPARE(Despeja_Banco(banco), depois);
        QVERIFY(!QFile::exists(copia));
    }

    // Each case replaces one table of the older database.
    void tables_of_another_shape_are_brought_to_the_model_data()
    {
        // Each row names a table and the statements that stand in for its default ones in
        // bancoAntigo; the other tables keep their release 2 form.
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("delivered table lacks a column")
            << "CB_COR" << QStringList{"CREATE TABLE CB_COR (Co_Cor TEXT(2))", "INSERT INTO CB_COR VALUES ('09')"};
        QTest::newRow("delivered table has an extra column")
            << "CB_COR" << QStringList{"CREATE TABLE CB_COR (Co_Cor TEXT(2), No_Cor TEXT(30), Velha TEXT(1))"};
        QTest::newRow("delivered table of another type")
            << "CB_COR" << QStringList{"CREATE TABLE CB_COR (Co_Cor INTEGER, No_Cor MEMO)", "INSERT INTO CB_COR VALUES (1, 'x')"};
        QTest::newRow("delivered table missing") << "CB_COR" << QStringList{};
        // In_Operacao sits between columns: appending it would move the journal key from last.
        QTest::newRow("declaration table lacks a middle column")
            << "DECLARACAO"
            << QStringList{"CREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT, Nu_CNPJ TEXT(14), "
                           "In_Decla_Excluida LONG DEFAULT 0)",
                           "INSERT INTO DECLARACAO VALUES (1, '111', 0)", "INSERT INTO DECLARACAO VALUES (2, '222', 1)",
                           "UPDATE sqlite_sequence SET seq = 9"};
        QTest::newRow("declaration table keeps a column the schema dropped")
            << "FICHA"
            << QStringList{"CREATE TABLE FICHA (In_Declaracao LONG, Linha_1 DOUBLE DEFAULT 0, Velha TEXT(3))",
                           "INSERT INTO FICHA VALUES (1, 10.5, 'abc')"};
    }

    // Runs the same checks for every case, so expectations that depend on the case are worked out
    // from the dump taken beforehand or from tabela. When DECLARACAO is the replaced table its
    // sequence was set to 9 although its highest key is 2, so a rebuild that recomputed the
    // sequence from the rows would fall to 2 and be noticed.
    void tables_of_another_shape_are_brought_to_the_model()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, sql);
        const QString banco = bancoAntigo({{tabela, sql}});
        const QMap<QString, QStringList> antes = Despeja_Banco(banco);
        QString erro;
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), banco, dir.filePath("copia.db"), &erro), DatabaseBuilder::Situacao::Atualizada);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        ArquivoBanco novo(banco), mod(modelo());
        const QMap<QString, QStringList> depois = Despeja_Banco(banco);
        // For delivered tables nothing of the old shape may remain: column names, types and rows
        // must all equal those of the model.
        for (const QString &t : {QString("HEADER"), QString("TABELAS_BANCO"), QString("CB_COR")}) {
            QCOMPARE(Schema::colunas(novo.db(), t), Schema::colunas(mod.db(), t));
            QCOMPARE(Schema::tipos(novo.db(), t), Schema::tipos(mod.db(), t));
            QCOMPARE(depois[t], Despeja_Banco(modelo())[t]);
        }
        // The user's tables: the model's columns first and in its order, every old value kept,
        // a column that was missing at its default.
        for (const QString &t : {QString("DECLARACAO"), QString("FICHA")}) {
            const QStringList modeloColunas = Schema::colunas(mod.db(), t);
            QCOMPARE(Schema::colunas(novo.db(), t).mid(0, modeloColunas.size()), modeloColunas);
            // Guards against rows lost while a table is rebuilt. With foreign keys enabled, SQLite
            // deletes a table's rows before dropping it, and the ON DELETE CASCADE of FICHA would
            // then empty it along with DECLARACAO.
            QCOMPARE(depois[t].size(), antes[t].size());
            // Values are looked for anywhere in the row because a rebuild can move them. In the
            // FICHA case Velha is the third column before and the fourth after, behind the new
            // Linha_2, so abc changes place. Rows are matched by index, so their order must hold.
            for (qsizetype i = 0; i < antes[t].size(); ++i)
                for (const QString &campo : antes[t][i].split(u';'))
                    QVERIFY2(depois[t][i].split(u';').contains(campo), qPrintable(t + ": " + campo + " lost"));
        }
        QCOMPARE(novo.linhas("SELECT count(*) FROM DECLARACAO WHERE In_Operacao = 0"), (QList<QStringList>{{"2"}}));
        // The expected count comes from the old dump because the case that replaces FICHA has one
        // row and the default has two.
        QCOMPARE(novo.linhas("SELECT count(*) FROM FICHA WHERE Linha_2 = 0"), (QList<QStringList>{{QString::number(antes["FICHA"].size())}}));
        // A rebuilt AutoNumber never goes back.
        QVERIFY(novo.linhas("SELECT seq FROM sqlite_sequence WHERE name = 'DECLARACAO'").value(0).value(0).toInt()
                >= (tabela == "DECLARACAO" ? 9 : 2));
        QCOMPARE(novo.linhas("PRAGMA foreign_key_check"), QList<QStringList>());
        QCOMPARE(novo.linhas("PRAGMA integrity_check"), (QList<QStringList>{{"ok"}}));
    }

    void a_failed_refresh_leaves_the_database_as_it_was()
    {
        // The model adds a column that no existing row can take.
        const QString ruim = modelo("Linha_2 DOUBLE NOT NULL");
        const QString banco = bancoAntigo({});
        const QMap<QString, QStringList> antes = Despeja_Banco(banco);
        QString erro;
        // FICHA already has rows, and a NOT NULL column without a default leaves them no value to
        // take, so the refresh has to fail at that table and name it in the error.
        QCOMPARE(DatabaseBuilder::poeEmDia(ruim, banco, dir.filePath("c.db"), &erro), DatabaseBuilder::Situacao::Falha);
        QVERIFY2(erro.contains("FICHA"), qPrintable(erro));
        QCOMPARE(Despeja_Banco(banco), antes);
        // Nothing was refreshed: no copy of the database stays.
        QVERIFY(!QFile::exists(dir.filePath("c.db")));
        // Staying at release 2 matters as much as the unchanged rows: a database marked 3 here
        // would count as current and not be refreshed again.
        QCOMPARE(DatabaseBuilder::release(banco), 2);
    }

    // The mend runs on the user's database once its tables are the model's (it
    // fills a column the refresh adds), inside the refresh's transaction: its
    // change is committed with the refresh and its failure rolls the whole
    // refresh back. A database that is not refreshed is not mended.
    void the_mend_runs_inside_a_refresh_only()
    {
        int chamadas = 0;
        QString falha;
        // The update comes before the answer, so in the refused case there is a real change to
        // roll back. Linha_2 exists only after the refresh has added it, so the statement itself
        // would fail if the mend ran too early. A default QSqlError means success.
        const DatabaseBuilder::Reparo reparo = [&](QSqlDatabase db) {
            ++chamadas;
            QSqlQuery q(db);
            if (!q.exec("UPDATE FICHA SET Linha_2 = -Linha_1"))
                return q.lastError();
            return falha.isEmpty() ? QSqlError() : QSqlError(QString(), falha, QSqlError::StatementError);
        };
        const QString copia = dir.filePath("mendada.db");
        QString erro;

        const QString banco = bancoAntigo({});
        const QMap<QString, QStringList> antes = Despeja_Banco(banco);
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), banco, copia, &erro, reparo), DatabaseBuilder::Situacao::Atualizada);
        QCOMPARE(chamadas, 1);
        QCOMPARE(ArquivoBanco(banco).linhas("SELECT Linha_1, Linha_2 FROM FICHA"),
                 (QList<QStringList>{{"10.5", "-10.5"}, {"20.25", "-20.25"}}));
        // The copy equals the dump from before, without Linha_2, so it was taken ahead of both the
        // refresh and the mend.
        QCOMPARE(Despeja_Banco(copia), antes);

        const QMap<QString, QStringList> mendado = Despeja_Banco(banco);
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), banco, copia, &erro, reparo), DatabaseBuilder::Situacao::Atual);
        // Still 1: a database found to be current doesn't reach the mend, and a second negation
        // would not be noticed from the return value alone.
        QCOMPARE(chamadas, 1);
        QCOMPARE(Despeja_Banco(banco), mendado);

        const QString outro = bancoAntigo({});
        const QMap<QString, QStringList> antesOutro = Despeja_Banco(outro);
        falha = "mend refused";
        QCOMPARE(DatabaseBuilder::poeEmDia(modelo(), outro, copia, &erro, reparo), DatabaseBuilder::Situacao::Falha);
        // The count of 2 proves that the failure came from the mend itself and not from an earlier
        // step of the refresh.
        QCOMPARE(chamadas, 2);
        QVERIFY2(erro.contains("mend refused"), qPrintable(erro));
        QCOMPARE(Despeja_Banco(outro), antesOutro);
        QCOMPARE(DatabaseBuilder::release(outro), 2);
        QVERIFY(!QFile::exists(copia));
    }

    void databases_that_are_not_older_are_left_untouched_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("situacao");
        // These statements are run on a release 2 database whose model is release 3. The two
        // header cases keep user_version 2, which alone would call for a refresh, so they show
        // that the HEADER table is decisive over the release number.
        QTest::newRow("newer release") << QStringList{"PRAGMA user_version = 4"} << int(DatabaseBuilder::Situacao::MaisNova);
        QTest::newRow("current release") << QStringList{"PRAGMA user_version = 3"} << int(DatabaseBuilder::Situacao::Atual);
        QTest::newRow("another year's build") << QStringList{"UPDATE HEADER SET Versao = 'KOVA2010100'"}
                                              << int(DatabaseBuilder::Situacao::OutraVersao);
        QTest::newRow("no header") << QStringList{"DROP TABLE HEADER"} << int(DatabaseBuilder::Situacao::OutraVersao);
    }

    void databases_that_are_not_older_are_left_untouched()
    {
        QFETCH(QStringList, sql);
        QFETCH(int, situacao);
        const QString banco = bancoAntigo({});
        {
            ArquivoBanco a(banco);
            for (const QString &s : sql)
                a.executa(s);
        }
        const QMap<QString, QStringList> antes = Despeja_Banco(banco);
        const int release = DatabaseBuilder::release(banco);
        const QString copia = dir.filePath("sobra.db");
        // A leftover copy is planted so that the test can tell which outcomes clear it away.
        escreve(copia, "copy of a former refresh");
        QString erro;
        QCOMPARE(int(DatabaseBuilder::poeEmDia(modelo(), banco, copia, &erro)), situacao);
        QCOMPARE(Despeja_Banco(banco), antes);
        QCOMPARE(DatabaseBuilder::release(banco), release);
        // Only a current database has its leftover copy removed; for a newer release or another
        // version the file stays where it was.
        QCOMPARE(QFile::exists(copia), situacao != int(DatabaseBuilder::Situacao::Atual));
    }

    void the_installer_replaces_an_empty_database_and_refreshes_one_with_declarations()
    {
        QString erro;
        const QString vazio = dir.filePath("vazio/KOVA2011.MDB");
        QDir().mkpath(dir.filePath("vazio"));
        // A file of zero bytes opens in SQLite as a database without tables, so there is nothing
        // to keep and the installer puts the model in its place. The result must match a freshly
        // built model table by table.
        escreve(vazio, "");
        QCOMPARE(DatabaseBuilder::instala(modelo(), vazio, &erro), DatabaseBuilder::Situacao::Instalada);
        QCOMPARE(Despeja_Banco(vazio), Despeja_Banco(modelo()));

        const QString banco = bancoAntigo({});
        QCOMPARE(DatabaseBuilder::instala(modelo(), banco, &erro), DatabaseBuilder::Situacao::Atualizada);
        QCOMPARE(ArquivoBanco(banco).linhas("SELECT Nu_CNPJ FROM DECLARACAO"), (QList<QStringList>{{"111"}, {"222"}}));
        // instala takes no path for the copy: it places it beside the database under the name
        // ArquivoAnterior.
        QVERIFY(QFile::exists(QFileInfo(banco).dir().filePath(DatabaseBuilder::ArquivoAnterior)));

        // A damaged file may hold declarations that a repair could still save.
        const QString estragado = dir.filePath("estragado/KOVA2011.MDB");
        QDir().mkpath(dir.filePath("estragado"));
        // 4096 bytes of x lack the SQLite file header, so the file can't be read as a database.
        // Unlike the empty file it must not be replaced: the installer fails and every byte stays.
        escreve(estragado, QByteArray(4096, 'x'));
        QCOMPARE(DatabaseBuilder::instala(modelo(), estragado, &erro), DatabaseBuilder::Situacao::Falha);
        QFile f(estragado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(4096, 'x'));
    }
};

// Runs without a GUI application, which these tests don't need. The moc file has to be included
// after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_DatabaseBuilder)
#include "tst_DatabaseBuilder.moc"
