#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "import/F_ImportarDeclaracao_Consulta.h"
#include "import/F_ImportarDeclaracao_Dominio.h"
#include "platform/RuntimeError.h"

#include <QScopeGuard>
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

    // The rules are found by the sheet's code as the conversion hands it in
    // (blanks, small letters, a letter only some sheets tell apart), and by
    // order; the sheet's rules found once give the verdict the code gives.
    void regras_pela_ficha_achada_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("aceito");

        QTest::newRow("61a is 61A") << "61a" << 8 << "1" << false;
        QTest::newRow(" 61A  is 61A") << " 61A " << 8 << "01" << true;
        QTest::newRow("61C has no rule") << "61C" << 8 << "1" << true;
        QTest::newRow("61B/8 has no rule") << "61B" << 8 << "1" << true;
        QTest::newRow("70A is 70") << "70A" << 8 << "3" << false;
        // Sheets 30 and 32 share rules; order 13 is sheet 30's alone.
        QTest::newRow("30/13 refused") << "30" << 13 << "7" << false;
        QTest::newRow("32/13 no rule") << "32" << 13 << "7" << true;
        QTest::newRow("32/14 shared") << "32" << 14 << "7" << false;
        // Sheet 62 lets an empty field pass on every order; 63 does not.
        QTest::newRow("62/13 empty passes") << "62" << 13 << "   " << true;
        QTest::newRow("62/13 country checked") << "62" << 13 << "999" << false;
        QTest::newRow("63/11 empty checked") << "63" << 11 << "        " << false;
        // Sheet 03 checks an empty field on its listed orders.
        QTest::newRow("03/8 empty checked") << "03" << 8 << "   " << false;
        QTest::newRow("order beyond every rule") << "02" << 500 << "x" << true;
        QTest::newRow("negative order") << "02" << -1 << "x" << true;
        QTest::newRow("order 0") << "02" << 0 << "x" << true;
        QTest::newRow("empty code") << "" << 8 << "x" << true;
        // The number a field begins with: blanks skipped, a sign taken, at
        // most 18 digits read, 0 when there is none.
        QTest::newRow("29A/8 blanks then 1") << "29A" << 8 << "  1" << true;
        QTest::newRow("29A/8 tab then 1") << "29A" << 8 << "\t1" << true;
        QTest::newRow("29A/8 plus one") << "29A" << 8 << "+1" << true;
        QTest::newRow("29A/8 minus one") << "29A" << 8 << "-1" << false;
        QTest::newRow("29A/8 sign alone") << "29A" << 8 << "-" << true;
        QTest::newRow("29A/8 letters") << "29A" << 8 << "AB" << true;
        QTest::newRow("29A/8 two") << "29A" << 8 << "2" << false;
        QTest::newRow("29A/8 one then a letter") << "29A" << 8 << "1X" << true;
        QTest::newRow("29A/8 letter then one") << "29A" << 8 << "X1" << true;
        QTest::newRow("29A/8 accented then two") << "29A" << 8 << "Ç2" << true;
        QTest::newRow("29A/8 two then accented") << "29A" << 8 << "2Ç" << false;
        // Sheet 70's numbers of people, written with the record's two decimals.
        QTest::newRow("70/42 twenty thousand people") << "70" << 42 << "00000002000000" << true;
        QTest::newRow("70/43 999.999 people") << "70" << 43 << "00000099999900" << true;
        QTest::newRow("70/42 a million people") << "70" << 42 << "00000100000000" << false;
        QTest::newRow("70/42 blanks then ten thousand") << "70" << 42 << "   1000000" << true;
        QTest::newRow("70/42 negative") << "70" << 42 << "-5000000" << true;
        QTest::newRow("70/42 18 digits read") << "70" << 42 << "0000000000000009999999" << true;
        QTest::newRow("70/42 18 nines") << "70" << 42 << "999999999999999999" << false;
        // Percentages read in place, however short the field.
        QTest::newRow("34/11 three digits") << "34" << 11 << "100" << true;
        QTest::newRow("34/11 one digit") << "34" << 11 << "1" << true;
        QTest::newRow("34/11 empty") << "34" << 11 << "" << false;
        QTest::newRow("34/11 blank inside") << "34" << 11 << "12 45" << false;
        QTest::newRow("34/11 negative") << "34" << 11 << "-1000" << false;
        QTest::newRow("34/11 letter in decimals") << "34" << 11 << "0100A" << false;
    }
    void regras_pela_ficha_achada()
    {
        QFETCH(QString, ficha);
        QFETCH(int, ordem);
        QFETCH(QString, campo);
        QFETCH(bool, aceito);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        const QSqlRecord linha;
        // Asked twice, so that the second finds what the first looked up.
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(Critica_Dominio(Dominio_Ficha(ficha), campo, ordem, linha), aceito ? -1 : 0);
            QCOMPARE(Critica_Dominio(ficha, campo, ordem, linha), aceito ? -1 : 0);
        }
    }

    // The search for an enabled sheet by prefix reaches the last entry of a
    // full list, and finds nothing in an empty one, not even with an empty prefix.
    void ficha_com_prefixo_nas_pontas_da_lista()
    {
        const auto guardadas = VarPublica::Fichas_Declaracao;
        const auto fim = qScopeGuard([&] { VarPublica::Fichas_Declaracao = guardadas; });
        auto &fichas = VarPublica::Fichas_Declaracao;
        fichas = {};
        QCOMPARE(Ficha_Com_Prefixo(u""), -1);
        QCOMPARE(Ficha_Com_Prefixo(u"02"), -1);
        for (std::size_t i = 0; i < fichas.size(); ++i)
            fichas[i][1] = QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0'));
        const int ultima = int(fichas.size()) - 1;
        QCOMPARE(Ficha_Com_Prefixo(u""), 0);
        QCOMPARE(Ficha_Com_Prefixo(u"9"), 0);
        QCOMPARE(Ficha_Com_Prefixo(QStringLiteral("9%1").arg(ultima, 3, 10, QLatin1Char('0'))), ultima);
        QCOMPARE(Ficha_Com_Prefixo(u"9101"), 101);
        QCOMPARE(Ficha_Com_Prefixo(u"9102"), -1);
        QCOMPARE(Ficha_Com_Prefixo(u"8"), -1);
        fichas[ultima][1] = QStringLiteral("X");
        QCOMPARE(Ficha_Com_Prefixo(u"X"), ultima);
        QCOMPARE(Ficha_Com_Prefixo(u"XY"), -1);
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

    // A field read in place gives what mid and trimmed give, null or empty
    // alike; kept, it has characters of its own.
    void trecho_e_aparado_no_lugar()
    {
        const QString registro = QStringLiteral("R34 00 AB  ") + QString(6, u' ') + QStringLiteral(" x ");
        const qsizetype n = registro.size();
        const QList<std::pair<qsizetype, qsizetype>> cortes{
            {0, 3}, {4, 2}, {6, 4}, {7, 2}, {10, 6}, {11, 5}, {n - 3, 3}, {n - 3, 10}, {n - 1, 1}, {n, 1},
            {n, 0}, {n + 1, 2}, {0, 0}, {5, 0}, {-1, 3}, {-2, 1}, {3, -1}, {0, n}, {0, n + 4}};
        for (const auto &[p, t] : cortes) {
            const QString esperado = registro.mid(p, t);
            const QStringView lido = Trecho_No_Lugar(registro, p, t);
            const QByteArray onde = QByteArray::number(p) + "," + QByteArray::number(t);
            QVERIFY2(lido == esperado && lido.isNull() == esperado.isNull(), onde.constData());
            const QStringView aparado = lido.trimmed();
            QVERIFY2(aparado == esperado.trimmed() && aparado.isNull() == esperado.trimmed().isNull(), onde.constData());
            const QString proprio = aparado.toString();
            QVERIFY2(proprio == aparado && proprio.isNull() == aparado.isNull(), onde.constData());
            QVERIFY(proprio.isEmpty() || proprio.constData() < registro.constData()
                    || proprio.constData() >= registro.constData() + n);
        }
    }

    // During a run the code tables' answers are kept: each answer kept must be
    // the one the table gives, whatever the value looks like, and a value must
    // never get another's answer.
    void codigos_guardados_na_execucao_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("existe");

        QTest::newRow("pais") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "105" << -1;
        QTest::newRow("pais ausente") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "999" << 0;
        QTest::newRow("pais em branco") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "   " << 0;
        QTest::newRow("pais vazio") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "" << 0;
        QTest::newRow("pais com espaco antes") << "34" << 10 << "CB_PAIS" << "Co_Pais" << " 105" << 0;
        QTest::newRow("pais com espaco depois") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "105 " << 0;
        QTest::newRow("pais curto") << "34" << 10 << "CB_PAIS" << "Co_Pais" << "10" << 0;
        QTest::newRow("uf") << "02" << 15 << "CB_UF" << "Co_UF" << "SP" << -1;
        QTest::newRow("uf em minusculas") << "02" << 15 << "CB_UF" << "Co_UF" << "sp" << 0;
        QTest::newRow("uf misturada") << "02" << 15 << "CB_UF" << "Co_UF" << "Sp" << 0;
        QTest::newRow("uf com espaco") << "02" << 15 << "CB_UF" << "Co_UF" << "S " << 0;
        QTest::newRow("uf ausente") << "02" << 15 << "CB_UF" << "Co_UF" << "XX" << 0;
        QTest::newRow("uf em branco") << "02" << 15 << "CB_UF" << "Co_UF" << "  " << 0;
    }

    void codigos_guardados_na_execucao()
    {
        QFETCH(QString, ficha);
        QFETCH(int, ordem);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, campo);
        QFETCH(int, existe);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        const QSqlRecord linha;
        Esquece_Codigos();
        QCOMPARE(Existe_Codigo_Tabela(tabela, coluna, campo), existe);
        const int fora = Critica_Dominio(ficha, campo, ordem, linha);
        // The field's rule needs the code in its table, and more.
        QVERIFY(existe == 0 ? fora == 0 : true);

        Em_Importacao = true;
        const auto fim = qScopeGuard([] {
            Em_Importacao = false;
            Esquece_Codigos();
        });
        // Other values of the same table asked first, then this one twice.
        for (const QString &outro : {QStringLiteral("105"), QStringLiteral("SP"), QStringLiteral("sp"),
                                     QStringLiteral(" 105"), QStringLiteral("  ")}) {
            Existe_Codigo_Tabela(tabela, coluna, outro);
            Critica_Dominio(ficha, outro, ordem, linha);
        }
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(Existe_Codigo_Tabela(tabela, coluna, campo), existe);
            QCOMPARE(Critica_Dominio(ficha, campo, ordem, linha), fora);
        }
    }

    // The names the loaders read from the code tables, kept during a run by
    // the value and its type.
    void nomes_guardados_na_execucao()
    {
        const auto nome = [](const QVariant &valor) {
            return Consulta_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"), valor, QStringLiteral("No_Pais"));
        };
        const QList<QVariant> valores{QStringLiteral("105"), QStringLiteral(" 105"), QStringLiteral("105 "),
                                      QStringLiteral("999"), QStringLiteral(""), QString(), QStringLiteral("   "),
                                      QVariant(105), QVariant(13), QStringLiteral("013"), QVariant()};
        Abre_Consultas();
        QStringList fora;
        for (const QVariant &v : valores)
            fora << nome(v);
        QCOMPARE(fora.at(0), QStringLiteral("BRASIL"));
        QCOMPARE(fora.at(9), QStringLiteral("AFEGANISTAO"));
        for (int i : {1, 2, 3, 4, 5, 6, 10})
            QVERIFY2(fora.at(i).isEmpty(), qPrintable(valores.at(i).toString()));

        Em_Importacao = true;
        const auto fim = qScopeGuard([] {
            Em_Importacao = false;
            Esquece_Consultas();
        });
        for (int vez = 0; vez < 2; ++vez)
            for (qsizetype i = 0; i < valores.size(); ++i)
                QCOMPARE(nome(valores.at(i)), fora.at(i));
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Dominio)
#include "tst_ImportarDeclaracao_Dominio.moc"
