#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao_Dominio.h"
#include "platform/RuntimeError.h"

#include <QSqlField>
#include <QTest>

using namespace F_ImportarDeclaracao;

class tst_ImportarDeclaracao_Dominio : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    void regras_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("aceito");

        // Lists are searched as text: a blank is found in "0 1 2".
        QTest::newRow("70/8 branco") << "70" << 8 << " " << "0" << true;
        QTest::newRow("70/8 tres") << "70" << 8 << "3" << "0" << false;
        QTest::newRow("60/8 um") << "60" << 8 << "1" << "0" << true;
        QTest::newRow("61A/8 um") << "61A" << 8 << "1" << "0" << false;
        QTest::newRow("61A/8 zero um") << "61A" << 8 << "01" << "0" << true;
        QTest::newRow("66/7 seis") << "66" << 7 << "6" << "0" << true;
        QTest::newRow("66/7 sete") << "66" << 7 << "7" << "0" << false;
        QTest::newRow("66/7 vazio") << "66" << 7 << " " << "0" << true;
        // Percentages: three digits of units, two of hundredths.
        QTest::newRow("34/11 cem") << "34" << 11 << "10000" << "0" << true;
        QTest::newRow("34/11 acima de cem") << "34" << 11 << "10001" << "0" << false;
        QTest::newRow("34/11 zero") << "34" << 11 << "00000" << "0" << false;
        QTest::newRow("60/12 zero") << "60" << 12 << "00000" << "0" << false;
        QTest::newRow("60/13 zero") << "60" << 13 << "00000" << "0" << true;
        QTest::newRow("60/13 nao numero") << "60" << 13 << "1,5  " << "0" << false;
        // The payment form of sheet 52 cannot be 5; that of sheet 53 can.
        QTest::newRow("52/8 cinco") << "52" << 8 << "5" << "0" << false;
        QTest::newRow("53/8 cinco") << "53" << 8 << "5" << "0" << true;
        QTest::newRow("53/8 quatro") << "53" << 8 << "4" << "0" << false;
        QTest::newRow("53/8 inexistente") << "53" << 8 << "8" << "0" << false;
        // Sheets 42 to 45 carry amounts after the country; sheets 52 and 53
        // their period's total at order 10, which may not be zero.
        QTest::newRow("42/8 quantia") << "42" << 8 << "00000000012345" << "0" << true;
        QTest::newRow("45/9 quantia") << "45" << 9 << "00000000000100" << "0" << true;
        QTest::newRow("52/10 total") << "52" << 10 << "00000000012345" << "0" << true;
        QTest::newRow("53/10 total zero") << "53" << 10 << "00000000000000" << "0" << false;
        // A value is compared as a value, never read as SQL.
        QTest::newRow("02/15 SP") << "02" << 15 << "SP" << "0" << true;
        QTest::newRow("02/15 apostrofo") << "02" << 15 << "1' OR '1'='1" << "0" << false;
        QTest::newRow("02/16 municipio inexistente") << "02" << 16 << "0000" << "0" << false;
        QTest::newRow("30/21 especial sem tabela") << "30" << 21 << "XYZ99" << "1" << true;
        QTest::newRow("30/21 normal sem tabela") << "30" << 21 << "XYZ99" << "0" << false;
        // No currency, as the list keeps it for an operation that is not a financing.
        QTest::newRow("32/22 sem moeda") << "32" << 22 << "   " << "0" << true;
        QTest::newRow("32/22 moeda inexistente") << "32" << 22 << "999" << "0" << false;
        QTest::newRow("54/7 raiz valida") << "54" << 7 << "000181" << "0" << true;
        QTest::newRow("54/7 raiz invalida") << "54" << 7 << "000182" << "0" << false;
        QTest::newRow("54/9 sete primeiros") << "54" << 9 << "0112101" << "0" << true;
        QTest::newRow("54/9 inexistente") << "54" << 9 << "9999999" << "0" << false;
        QTest::newRow("60/11 ultimos dois") << "60" << 11 << "01" << "0" << true;
        QTest::newRow("60/11 zeros") << "60" << 11 << "00" << "0" << false;
        QTest::newRow("03/9 vazio") << "03" << 9 << "    " << "0" << true;
        QTest::newRow("03/8 vazio") << "03" << 8 << "           " << "0" << false;
        QTest::newRow("57/10 vazio") << "57" << 10 << "    " << "0" << true;
        QTest::newRow("58/8 um") << "58" << 8 << "1" << "0" << true;
        QTest::newRow("58/8 quatro") << "58" << 8 << "4" << "0" << false;
        QTest::newRow("ficha sem regra") << "04A" << 8 << "qualquer" << "0" << true;
    }
    void regras()
    {
        QFETCH(QString, ficha);
        QFETCH(int, ordem);
        QFETCH(QString, campo);
        QFETCH(QString, situacao);
        QFETCH(bool, aceito);
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        QCOMPARE(Critica_Dominio(ficha, campo, ordem, QSqlRecord()), aceito ? -1 : 0);
    }

    // The period end of an establishment is not before its start, both in
    // the declaration's year.
    void ficha_19_fim_antes_do_inicio()
    {
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        QSqlRecord linha;
        linha.append(QSqlField(QStringLiteral("Da_Periodo_Inicial")));
        linha.setValue(0, QStringLiteral("1503"));
        QCOMPARE(Critica_Dominio(QStringLiteral("19"), QStringLiteral("1403"), 13, linha), 0);
        QCOMPARE(Critica_Dominio(QStringLiteral("19"), QStringLiteral("1503"), 13, linha), -1);
        QCOMPARE(Critica_Dominio(QStringLiteral("19"), QStringLiteral("3002"), 13, linha), 0);
    }

    void codigo_em_tabela()
    {
        QCOMPARE(Existe_Codigo_Tabela(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"), QStringLiteral("105")), -1);
        QCOMPARE(Existe_Codigo_Tabela(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"), QStringLiteral("' OR ''='")), 0);
        bool levantou = false;
        try {
            Existe_Codigo_Tabela(QStringLiteral("CB_PAIS; DROP TABLE CB_UF"), QStringLiteral("Co_Pais"),
                                 QStringLiteral("105"));
        } catch (const RuntimeError::Raised &falha) {
            levantou = falha.error.number == RuntimeError::TableNotFound;
        }
        QVERIFY(levantou);
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Dominio)
#include "tst_ImportarDeclaracao_Dominio.moc"
