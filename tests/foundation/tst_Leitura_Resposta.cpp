#include "foundation/Leitura_Resposta.h"

#include <QTest>

// An answer however stored, read one way: on a question whose options start
// at 0 (29A's, the monthly basis of 11 and 16) an empty answer is the first
// option; where they start at 1 (67A, 67B, 70) it is none, and so is "0".
class tst_Leitura_Resposta : public QObject
{
    Q_OBJECT
private slots:
    void the_option_an_answer_chooses_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("desdeZero");     // the option chosen; -1 none
        QTest::addColumn<int>("desdeUm");
        QTest::newRow("Null") << QVariant() << 0 << -1;
        QTest::newRow("empty") << QVariant(QString("")) << 0 << -1;
        QTest::newRow("blanks") << QVariant(QString("  ")) << 0 << -1;
        QTest::newRow("0") << QVariant(QString("0")) << 0 << -1;
        QTest::newRow("1") << QVariant(QString("1")) << 1 << 1;
        QTest::newRow("2, blanks around") << QVariant(QString(" 2 ")) << 2 << 2;
        QTest::newRow("an integer") << QVariant(1) << 1 << 1;
        QTest::newRow("a number no option has") << QVariant(QString("7")) << 7 << 7;
        QTest::newRow("a letter") << QVariant(QString("S")) << -1 << -1;
        QTest::newRow("a sign") << QVariant(QString("-1")) << -1 << -1;
        QTest::newRow("a tab") << QVariant(QString("\t")) << -1 << -1;
        QTest::newRow("digits past an int") << QVariant(QString("9999999999")) << -1 << -1;
    }

    void the_option_an_answer_chooses()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, desdeZero);
        QFETCH(int, desdeUm);
        const QString resposta = Leitura_Resposta::Le(valor);
        QCOMPARE(Leitura_Resposta::Escolha(resposta, Leitura_Resposta::Opcoes_Desde_Zero), desdeZero);
        QCOMPARE(Leitura_Resposta::Escolha(resposta, Leitura_Resposta::Opcoes_Desde_Um), desdeUm);
        QCOMPARE(Leitura_Resposta::Sem_Escolha(resposta, Leitura_Resposta::Opcoes_Desde_Zero), desdeZero < 0);
        QCOMPARE(Leitura_Resposta::Sem_Escolha(resposta, Leitura_Resposta::Opcoes_Desde_Um), desdeUm < 0);
    }
};

QTEST_GUILESS_MAIN(tst_Leitura_Resposta)
#include "tst_Leitura_Resposta.moc"
