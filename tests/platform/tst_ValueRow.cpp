#include "platform/ValueRow.h"

#include <QTest>

// A column is found by its name as written first, else without regard to
// case; names of one size that differ in a single character stay apart.
class tst_ValueRow : public QObject
{
    Q_OBJECT

private slots:
    void indice_da_coluna_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("indice");
        QTest::newRow("as written") << "Va_Linha_02" << 2;
        QTest::newRow("first") << "Id" << 0;
        QTest::newRow("last") << "In_Coluna" << 5;
        QTest::newRow("other case") << "VA_LINHA_01" << 1;
        QTest::newRow("written in small letters") << "Va_Linha_03" << 3;
        QTest::newRow("differs in its first character") << "Xa_Linha_02" << -1;
        QTest::newRow("differs in the middle") << "Va_Lixha_02" << -1;
        QTest::newRow("one character short") << "Va_Linha_0" << -1;
        QTest::newRow("absent") << "Va_Linha_04" << -1;
        QTest::newRow("empty") << "" << 4;
    }
    void indice_da_coluna()
    {
        QFETCH(QString, nome);
        QFETCH(int, indice);
        const ValueRow linha(QStringList{"Id", "Va_Linha_01", "Va_Linha_02", "va_linha_03", "", "In_Coluna"});
        QCOMPARE(linha.indexOf(nome), indice);
        QCOMPARE(linha.contains(nome), indice >= 0);
        QCOMPARE(linha.indexOf(QLatin1String(nome.toLatin1())), indice);
    }
};

QTEST_GUILESS_MAIN(tst_ValueRow)
#include "tst_ValueRow.moc"
