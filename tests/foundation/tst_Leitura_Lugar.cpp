#include "foundation/Leitura_Lugar.h"

#include <QTest>

// A row's place as another program or a damaged file may leave it: only a
// whole number in range, or a text of digits with spaces around it, is a
// place; the same for a month, a quarter and a value column.
class tst_Leitura_Lugar : public QObject
{
    Q_OBJECT
private slots:
    void only_a_whole_number_in_range_is_a_place_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("lido");   // 0: out of place (1 to 12 is the range)
        QTest::newRow("integer") << QVariant(qlonglong(5)) << 5;
        QTest::newRow("both ends") << QVariant(12) << 12;
        QTest::newRow("text with its zero") << QVariant("05") << 5;
        QTest::newRow("spaces around") << QVariant(" 5 ") << 5;
        QTest::newRow("zeros before") << QVariant("0000000000000000000012") << 12;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("'00'") << QVariant("00") << 0;
        QTest::newRow("13") << QVariant(13) << 0;
        QTest::newRow("'100'") << QVariant("100") << 0;
        QTest::newRow("negative") << QVariant(-1) << 0;
        QTest::newRow("'-1'") << QVariant("-1") << 0;
        QTest::newRow("'+5'") << QVariant("+5") << 0;
        QTest::newRow("'10a'") << QVariant("10a") << 0;
        QTest::newRow("'1.5'") << QVariant("1.5") << 0;
        QTest::newRow("'5.0'") << QVariant("5.0") << 0;
        QTest::newRow("1.5") << QVariant(1.5) << 0;
        QTest::newRow("real 5") << QVariant(5.0) << 0;
        QTest::newRow("a tab before") << QVariant("\t5") << 0;
        QTest::newRow("digits with a space between") << QVariant("1 2") << 0;
        QTest::newRow("empty") << QVariant("") << 0;
        QTest::newRow("spaces") << QVariant("  ") << 0;
        QTest::newRow("Null") << QVariant() << 0;
        QTest::newRow("BLOB of digits") << QVariant(QByteArray("5")) << 0;
        QTest::newRow("digits past any number") << QVariant("99999999999999999999999") << 0;
        QTest::newRow("integer past an int") << QVariant(qlonglong(1) << 33 | 5) << 0;
    }

    void only_a_whole_number_in_range_is_a_place()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, lido);
        const std::optional<int> mes = Leitura_Lugar::Mes(valor);
        QCOMPARE(mes.value_or(0), lido);
    }

    void a_place_is_named_as_stored()
    {
        QCOMPARE(Leitura_Lugar::Texto(QVariant()), QStringLiteral("em branco"));
        QCOMPARE(Leitura_Lugar::Texto(QVariant("10a")), QStringLiteral("10a"));
        QCOMPARE(Leitura_Lugar::Texto(QVariant(1.5)), QStringLiteral("1.5"));
        QCOMPARE(Leitura_Lugar::Texto(QVariant(QByteArray("1"))), QStringLiteral("(valor binário)"));
    }
};

QTEST_GUILESS_MAIN(tst_Leitura_Lugar)
#include "tst_Leitura_Lugar.moc"
