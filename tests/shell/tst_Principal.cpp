/*
 * Runs the program's start-up load on a temporary copy and checks the globals, the municipality
 * table and the folder it leaves behind. A case creates ProgramaTemporario first, may change the
 * database while it is closed, and then loads. When the load ends the program it does so by an
 * exception, which carrega turns into false, so a case can go on to inspect the messages and the
 * table.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/ProgramEnd.h"
#include "shell/Principal.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

class tst_Principal : public QObject
{
    Q_OBJECT

    bool carrega()
    {
        try {
            Principal::Carrega_Principal();
            return true;
        } catch (const EncerramentoPrograma &) {
            return false;
        }
    }

    // Changes the copy before the load opens it.
    void altera(const QString &sql)
    {
        QVERIFY(Banco::Conecta(VarPublica::Pasta_Aplicativo + "/KOVA2011.MDB"));
        QSqlQuery q(Banco::db());
        QVERIFY2(q.exec(sql), qPrintable(sql));
        Banco::Fecha_Banco_Dados();
    }

    int municipios()
    {
        // Reads through the current connection, so it is called after a load and not after altera,
        // which closes the database.
        QSqlQuery q(Banco::db());
        q.exec("SELECT count(*) FROM CB_MUNICIPIO WHERE Co_Municipio IN ('1178', '1184', '1186', '1188')");
        q.next();
        return q.value(0).toInt();
    }

private slots:
    void loads_years_months_and_the_written_declarations_folder()
    {
        ProgramaTemporario programa;
        ScriptedResponder r;
        QVERIFY(carrega());
        QVERIFY(r.pedidos.isEmpty());
        QCOMPARE(VarPublica::Ano_Calendario, QString("2010"));
        QCOMPARE(VarPublica::Ano_Exercicio, QString("2011"));
        QCOMPARE(VarPublica::Versao_Banco, QString("KOVA2011100"));
        QCOMPARE(VarPublica::Modo_Edicao, QString("Edicao"));
        // Index 3 is March, so 1 to 12 are the months, with December before them at 0 and January
        // after them at 13. Names are padded on the left to nine characters: four spaces before
        // "Março", one before "Dezembro".
        QCOMPARE(VarPublica::Nomes_Meses[0], QString(" Dezembro"));
        QCOMPARE(VarPublica::Nomes_Meses[3], QString("    Março"));
        QCOMPARE(VarPublica::Nomes_Meses[13], QString("  Janeiro"));
        QVERIFY(QDir(programa.pasta() + "/Declaracoes Gravadas").exists());
    }

    void new_municipalities_are_added_once()
    {
        ProgramaTemporario programa;
        // The delivered table holds them: take three away, as an older table lacked them.
        altera("DELETE FROM CB_MUNICIPIO WHERE Co_Municipio IN ('1178', '1186', '1188')");
        QVERIFY(carrega());
        // Code 1184 was left in place, so the load adds three to reach 4; the second load must add
        // none.
        QCOMPARE(municipios(), 4);
        QVERIFY(carrega());
        QCOMPARE(municipios(), 4);
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT * FROM CB_MUNICIPIO WHERE Co_Municipio = '1188'") && q.next());
        QCOMPARE(q.value(1).toString(), QString("AROEIRAS DO ITAIM"));
        QCOMPARE(q.value(2).toString(), QString("PI"));
    }

    void a_wrong_header_ends_the_program_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensagem");
        const QString versao = "Versão do banco de dados incorreta. Reinstale o aplicativo.";
        QTest::newRow("another year's version") << "UPDATE HEADER SET Versao = 'KOVA2010100'" << versao;
        QTest::newRow("no version") << "UPDATE HEADER SET Versao = NULL" << versao;
        QTest::newRow("no row") << "DELETE FROM HEADER" << versao;
        QTest::newRow("no table") << "DROP TABLE HEADER" << "Erro na abertura do banco de dados. Reinstale o aplicativo.";
    }
    void a_wrong_header_ends_the_program()
    {
        QFETCH(QString, sql);
        QFETCH(QString, mensagem);
        ProgramaTemporario programa;
        // Emptied first so that a row written by the load would show: the count of 0 at the end
        // means the header is checked before the municipalities are added.
        altera("DELETE FROM CB_MUNICIPIO WHERE Co_Municipio IN ('1178', '1184', '1186', '1188')");
        altera(sql);
        ScriptedResponder r;
        QVERIFY(!carrega());
        QCOMPARE(r.textos(), QStringList{mensagem});
        QCOMPARE(municipios(), 0); // nothing was written
    }
};

// Creates only a QCoreApplication, so no widget may be made on the paths tested here.
QTEST_GUILESS_MAIN(tst_Principal)
#include "tst_Principal.moc"
