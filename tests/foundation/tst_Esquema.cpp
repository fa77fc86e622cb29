#include "TestSupport.h"
#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QtTest>

class tst_Esquema : public QObject
{
    Q_OBJECT
private slots:
    void the_header_names_this_build()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER") && q.next());
        QCOMPARE(q.value(0).toString(), QString("KOVA2011100"));
        QCOMPARE(q.value(1).toString(), QString("2010"));
        QCOMPARE(q.value(2).toString(), QString("2011"));
    }

    void municipalities_are_code_name_state()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QCOMPARE(Schema::colunas(Banco::db(), "CB_MUNICIPIO").mid(0, 3),
                 (QStringList{"Co_Municipio", "No_Municipio", "Sg_UF"}));
    }
};

QTEST_GUILESS_MAIN(tst_Esquema)
#include "tst_Esquema.moc"
