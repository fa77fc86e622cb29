/*
 * Checks how the period and the form of taxation of a declaration become masks, strings of 0 and 1
 * with a place for each quarter or month, and which mask a sheet then gets.
 * Geral::Calcula_Mascaras_Periodo takes just the two dates and works on the shared record
 * Nova_Declaracao, so the tests fill that record before the call. The sheet tests set the open
 * declaration, Declaracao_Corrente, by hand and ask Banco for a mask. The last test joins the two
 * halves: it computes the masks, stores them as a row, opens that row and asks for the sheets'
 * masks.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using User_Types_Public::Nova_Declaracao;

namespace {

template <std::size_t N>
QString texto(const tpMarcas<N> &m)
{
    return m.Texto();
}

// Every field the period routine derives, and the form of assessment it may change.
QString Resumo(const tpNovaDeclaracao &d)
{
    // Each piece is filled before the pieces are joined, so its places count again from %1. Within
    // the second piece the five strings go in together and each later arg() takes the lowest place
    // left, which ties those calls to the order %6 to %9. The quotes around qm make its padding
    // visible, as in '9 '.
    return QStringLiteral("per=%1 real=%2 pres=%3 arb=%4 est=%5 apur=%6 A=%7 mper=%8 mreal=%9 ")
               .arg(texto(d.In_Trimestres_Periodo), texto(d.In_Trimestres_Real), texto(d.In_Trimestres_Presumido),
                    texto(d.In_Trimestres_Arbitramento), texto(d.In_Periodos_Estimativa),
                    texto(d.In_Trimestres_Apuracao_IR_CSLL), d.In_Forma_Apuracao, texto(d.In_Meses_Periodo),
                    texto(d.In_Meses_Real))
        + QStringLiteral("mpres=%1 marb=%2 mapur=%3 qt=%4 qm='%5' t=%6-%7 m=%8-%9 ")
              .arg(texto(d.In_Meses_Presumido), texto(d.In_Meses_Arbitramento), texto(d.In_Meses_Apuracao_IR_CSLL),
                   d.In_Qtd_Trimestres_Periodo, d.In_Qtd_Meses_Periodo)
              .arg(d.Pri_Trimestre_Periodo)
              .arg(d.Ult_Trimestre_Periodo)
              .arg(d.Pri_Mes_Periodo)
              .arg(d.Ult_Mes_Periodo)
        + QStringLiteral("parb=%1").arg(d.Pri_Trimestre_Arbitramento);
}

// A record whose derived fields hold what an earlier computation may have left.
tpNovaDeclaracao Registro_Usado()
{
    // Marks are filled with 1 and numbers with 9 so that a field the routine fails to clear shows
    // up in the summary, for instance as a month that should have returned to 0. The arbitrated
    // quarters and the quarter assessments are left alone because they are inputs as well as
    // results.
    tpNovaDeclaracao d;
    for (tpMarcas<4> *m : {&d.In_Trimestres_Real, &d.In_Trimestres_Presumido, &d.In_Trimestres_Periodo,
                           &d.In_Periodos_Estimativa})
        m->Preenche(u'1');
    for (tpMarcas<12> *m : {&d.In_Meses_Real, &d.In_Meses_Presumido, &d.In_Meses_Arbitramento, &d.In_Meses_Periodo,
                            &d.In_Meses_Apuracao_IR_CSLL})
        m->Preenche(u'1');
    d.In_Qtd_Trimestres_Periodo = QStringLiteral("9");
    d.In_Qtd_Meses_Periodo = QStringLiteral("99");
    d.Pri_Trimestre_Periodo = d.Ult_Trimestre_Periodo = d.Pri_Mes_Periodo = d.Ult_Mes_Periodo = 9;
    d.Pri_Trimestre_Arbitramento = 9;
    d.In_Situacao_Declaracao = d.In_Desenquadramento = d.In_Refis = QStringLiteral("0");
    return d;
}

// Stores the record as a new DECLARACAO row and makes it the open declaration.
int Grava_E_Abre(const tpNovaDeclaracao &registro)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(registro, 0)) {
        nomes << coluna;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    QSqlQuery q(Banco::db());
    // Column names have to be part of the statement, while the values are bound. A failed insert
    // returns 0, which the callers detect by asking for a key above 0.
    if (!Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')),
                        valores, &q))
        return 0;
    const int chave = q.lastInsertId().toInt();
    // Banco's sheet functions read the open declaration, so without this load they would not
    // answer for the row just stored.
    Banco::Carrega_Declaracao_Por_Id(chave);
    return chave;
}

}

class tst_Mascaras_Periodo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
    }

    void cleanupTestCase() { programa.reset(); }

    // Dates are day and month, so 0104 is 1 April. In the expected text apur has a digit for each
    // quarter: inside the period, 2 goes with a real quarter, 3 with a presumed one and 4 with an
    // arbitrated one. What a 1 leads to depends on the form, on Refis and on the combination of
    // quarters, which the rows for forms 8 and 9 explore.
    void period_fields_follow_the_period_and_taxation_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("apuracao");      // form of assessment
        QTest::addColumn<QString>("arbitradas");    // quarters ticked as arbitrated
        QTest::addColumn<QString>("trimestres");    // quarter assessments as the dialog left them
        QTest::addColumn<QString>("refis");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("desenquadramento");
        QTest::addColumn<QString>("esperado");

        // Quarters 2 to 4 and months 4 to 12 fall in the period. Annual assessment turns the
        // digits of those quarters into 1 but leaves the 2 of quarter 1, which lies outside, and
        // the real mask marks quarter 4 alone. The arbitrated ticks, 1111, are cleared under form
        // 1.
        QTest::newRow("form 1 annual from April: quarter 1 keeps its assessment")
            << "0104" << "3112" << "1" << "1" << "1111" << "2000" << "0" << "0" << "0"
            << "per=0111 real=0001 pres=0000 arb=0000 est=0000 apur=2111 A=1 mper=000111111111 mreal=000111111111 "
               "mpres=000000000000 marb=000000000000 mapur=000000000000 qt=3 qm='9 ' t=2-4 m=4-12 parb=0";
        // Quarters 1 and 2 give arbitrated months 1 to 6, and the two that remain are real. parb
        // is the number of the first arbitrated quarter, here 1, and 0 when there is none.
        QTest::newRow("form 4 quarterly, quarters 1 and 2 arbitrated")
            << "0101" << "3112" << "4" << "2" << "1100" << "0000" << "0" << "0" << "0"
            << "per=1111 real=0011 pres=0000 arb=1100 est=0000 apur=4422 A=2 mper=111111111111 mreal=000000111111 "
               "mpres=000000000000 marb=111111000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=1";
        // Compare the row above: with annual assessment the real mask keeps just quarter 4, yet
        // its months still cover July to December. The month mask therefore can't be worked out
        // from the quarter mask.
        QTest::newRow("form 4 annual: real held as quarter 4, its months kept")
            << "0101" << "3112" << "4" << "1" << "1100" << "0000" << "0" << "0" << "0"
            << "per=1111 real=0001 pres=0000 arb=1100 est=0000 apur=4411 A=1 mper=111111111111 mreal=000000111111 "
               "mpres=000000000000 marb=111111000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=1";
        QTest::newRow("form 5, quarter 3 arbitrated")
            << "0101" << "3112" << "5" << "2" << "0010" << "0000" << "0" << "0" << "0"
            << "per=1111 real=0000 pres=1101 arb=0010 est=0000 apur=3343 A=2 mper=111111111111 mreal=000000000000 "
               "mpres=111111000111 marb=000000111000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=3";
        // The ticks 0110 are cleared and the form of assessment itself is rewritten from 1 to 2.
        // The second run in the test therefore starts from a changed input.
        QTest::newRow("form 2 chosen annual becomes quarterly")
            << "0101" << "3112" << "2" << "1" << "0110" << "0000" << "0" << "0" << "0"
            << "per=1111 real=0000 pres=1111 arb=0000 est=0000 apur=3333 A=2 mper=111111111111 mreal=000000000000 "
               "mpres=111111111111 marb=000000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=0";
        QTest::newRow("form 3: every quarter of the period arbitrated")
            << "0101" << "3112" << "3" << "1" << "0000" << "0000" << "0" << "0" << "0"
            << "per=1111 real=0000 pres=0000 arb=1111 est=0000 apur=4444 A=2 mper=111111111111 mreal=000000000000 "
               "mpres=000000000000 marb=111111111111 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=1";
        QTest::newRow("form 6 exempt from the CSLL computation: real kept by quarter")
            << "0101" << "3112" << "6" << "3" << "0000" << "0000" << "0" << "0" << "0"
            << "per=1111 real=1111 pres=0000 arb=0000 est=0000 apur=2222 A=3 mper=111111111111 mreal=111111111111 "
               "mpres=000000000000 marb=000000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=0";
        // A quarter counts as soon as a month of it is in the period: January and February alone
        // mark quarter 1. The month count is two characters wide, so 2 is followed by a blank.
        QTest::newRow("blank start is January; period inside quarter 1")
            << "    " << "2802" << "1" << "2" << "0000" << "0000" << "0" << "0" << "0"
            << "per=1000 real=1000 pres=0000 arb=0000 est=0000 apur=2000 A=2 mper=110000000000 mreal=110000000000 "
               "mpres=000000000000 marb=000000000000 mapur=000000000000 qt=1 qm='2 ' t=1-1 m=1-2 parb=0";
        // Quarter 1 has digit 1 but enters none of the masks real, pres, arb and est, while its
        // real months stop at February. The ticks 1111 are replaced by what the quarter digits
        // say, and these hold no 4.
        QTest::newRow("form 8 estimates then presumed, which the lists never offer: no estimate, no March")
            << "0101" << "3112" << "8" << "1" << "1111" << "1333" << "0" << "0" << "0"
            << "per=1111 real=0000 pres=0111 arb=0000 est=0000 apur=1333 A=2 mper=111111111111 mreal=110000000000 "
               "mpres=000111111111 marb=000000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=0";
        QTest::newRow("form 8 combination not allowed: no estimate quarters")
            << "0101" << "3112" << "8" << "2" << "0000" << "2323" << "0" << "0" << "0"
            << "per=1111 real=1010 pres=0101 arb=0000 est=0000 apur=2323 A=2 mper=111111111111 mreal=111000111000 "
               "mpres=000111000111 marb=000000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=0";
        // The two quarters with digit 1 are marked as estimates and not as real, but their months,
        // 7 to 12, go into the real months. That is why the estimate sheets in sheet_months_data
        // expect In_Meses_Real.
        QTest::newRow("form 8 under Refis, presumed then real with estimates")
            << "0101" << "3112" << "8" << "2" << "0000" << "3311" << "1" << "0" << "0"
            << "per=1111 real=0000 pres=1100 arb=0000 est=0011 apur=3311 A=2 mper=111111111111 mreal=000000111111 "
               "mpres=111111000000 marb=000000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=0";
        QTest::newRow("form 8 with desenquadramento takes the special-situation combinations")
            << "0101" << "3006" << "8" << "2" << "0000" << "3100" << "1" << "0" << "1"
            << "per=1100 real=0000 pres=1000 arb=0000 est=0100 apur=3100 A=2 mper=111111000000 mreal=000111000000 "
               "mpres=111000000000 marb=000000000000 mapur=000000000000 qt=2 qm='6 ' t=1-2 m=1-6 parb=0";
        // Only the desenquadramento flag differs from the row before. The estimate quarter
        // disappears, while the digits 3100 and the real months 4 to 6 stay, so a refused
        // combination shows in est alone.
        QTest::newRow("form 8, the same quarters without desenquadramento: not allowed")
            << "0101" << "3006" << "8" << "2" << "0000" << "3100" << "1" << "0" << "0"
            << "per=1100 real=0000 pres=1000 arb=0000 est=0000 apur=3100 A=2 mper=111111000000 mreal=000111000000 "
               "mpres=111000000000 marb=000000000000 mapur=000000000000 qt=2 qm='6 ' t=1-2 m=1-6 parb=0";
        // The digits decide the masks: 2342 gives real 1001, presumed 0100 and arbitrated 0010.
        // The ticks 1111 that came in are overwritten, and parb moves to 3.
        QTest::newRow("form 9 real, presumed and arbitrated quarters")
            << "0101" << "3112" << "9" << "2" << "1111" << "2342" << "0" << "0" << "0"
            << "per=1111 real=1001 pres=0100 arb=0010 est=0000 apur=2342 A=2 mper=111111111111 mreal=111000000111 "
               "mpres=000111000000 marb=000000111000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=3";
        QTest::newRow("form 9 under Refis with estimate quarters")
            << "0101" << "3112" << "9" << "2" << "0000" << "4111" << "1" << "0" << "0"
            << "per=1111 real=0000 pres=0000 arb=1000 est=0111 apur=4111 A=2 mper=111111111111 mreal=000111111111 "
               "mpres=000000000000 marb=111000000000 mapur=000000000000 qt=4 qm='12' t=1-4 m=1-12 parb=1";
    }

    void period_fields_follow_the_period_and_taxation()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, forma);
        QFETCH(QString, apuracao);
        QFETCH(QString, arbitradas);
        QFETCH(QString, trimestres);
        QFETCH(QString, refis);
        QFETCH(QString, situacao);
        QFETCH(QString, desenquadramento);
        QFETCH(QString, esperado);

        Nova_Declaracao = Registro_Usado();
        Nova_Declaracao.In_Forma_Tributacao = forma;
        Nova_Declaracao.In_Forma_Apuracao = apuracao;
        Nova_Declaracao.In_Trimestres_Arbitramento.Define(arbitradas);
        Nova_Declaracao.In_Trimestres_Apuracao_IR_CSLL.Define(trimestres);
        Nova_Declaracao.In_Refis = refis;
        Nova_Declaracao.In_Situacao_Declaracao = situacao;
        Nova_Declaracao.In_Desenquadramento = desenquadramento;

        Geral::Calcula_Mascaras_Periodo(inicio, fim);
        QCOMPARE(Resumo(Nova_Declaracao), esperado);
        // A second run on its own results changes nothing.
        Geral::Calcula_Mascaras_Periodo(inicio, fim);
        QCOMPARE(Resumo(Nova_Declaracao), esperado);
    }

    // Real, presumed, arbitrated and estimates each mark a different quarter, so an answer names
    // its source: 1001 is real joined with estimates, 0110 arbitrated joined with presumed. The
    // period, 0111, differs from both joins.
    void sheet_quarters_follow_the_form_of_taxation_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("mascara");
        // Real 1000, presumed 0100, arbitrated 0010, estimates 0001, period 0111.
        QTest::newRow("1 any") << "1" << "18A" << "1000";
        QTest::newRow("2 any") << "2" << "09A" << "0100";
        QTest::newRow("3 any") << "3" << "14A" << "0010";
        QTest::newRow("4 arbitrated IRPJ") << "4" << "15" << "0010";
        QTest::newRow("4 arbitrated CSLL") << "4" << "18A" << "0010";
        QTest::newRow("4 other") << "4" << "14A" << "1000";
        QTest::newRow("5 presumed 13") << "5" << "13" << "0100";
        QTest::newRow("5 presumed 14B") << "5" << "14B" << "0100";
        QTest::newRow("5 arbitrated IRPJ") << "5" << "15" << "0010";
        QTest::newRow("5 other: the period") << "5" << "18A" << "0111";
        QTest::newRow("8 presumed 14A") << "8" << "14A" << "0100";
        QTest::newRow("8 CSLL 18A presumed") << "8" << "18A" << "0100";
        QTest::newRow("8 other: real or estimate") << "8" << "15" << "1001";
        QTest::newRow("9 presumed 13") << "9" << "13" << "0100";
        QTest::newRow("9 arbitrated IRPJ") << "9" << "15" << "0010";
        QTest::newRow("9 CSLL 18A: arbitrated or presumed") << "9" << "18A" << "0110";
        QTest::newRow("9 other: real or estimate") << "9" << "09A" << "1001";
        QTest::newRow("no form: the period") << "0" << "09A" << "0111";
        // The sheet code is compared whole. Under form 9, 18A gives 0110, while 18B falls through
        // to the mask of the other sheets, 1001.
        QTest::newRow("variant codes are other sheets") << "9" << "18B" << "1001";
    }

    void sheet_quarters_follow_the_form_of_taxation()
    {
        QFETCH(QString, forma);
        QFETCH(QString, ficha);
        QFETCH(QString, mascara);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        // Clears what an earlier row or test left in the shared declaration, so that just the
        // fields set below can supply a mask.
        d = tpDeclaracao();
        d.In_Forma_Tributacao = forma;
        d.In_Trimestres_Real = QStringLiteral("1000");
        d.In_Trimestres_Presumido = QStringLiteral("0100");
        d.In_Trimestres_Arbitramento = QStringLiteral("0010");
        d.In_Periodos_Estimativa = QStringLiteral("0001");
        d.In_Trimestres_Periodo = QStringLiteral("0111");
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha(ficha), mascara);
    }

    void sheet_months_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("mascara");
        // Real 000111111111, period 111111111111, the establishment's 110000000000.
        QTest::newRow("20 any: the establishment's months") << "1" << "20" << "110000000000";
        QTest::newRow("4 estimates 11") << "4" << "11" << "000111111111";
        QTest::newRow("8 estimates 16") << "8" << "16" << "000111111111";
        QTest::newRow("9 estimates 11") << "9" << "11" << "000111111111";
        // Sheet 11 gets the real months under form 4 and the whole period under form 1, so the
        // sheet code alone doesn't settle the mask.
        QTest::newRow("1 estimates 11: the period") << "1" << "11" << "111111111111";
        QTest::newRow("9 Refis 68A: the period") << "9" << "68A" << "111111111111";
    }

    void sheet_months()
    {
        QFETCH(QString, forma);
        QFETCH(QString, ficha);
        QFETCH(QString, mascara);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d = tpDeclaracao();
        d.In_Forma_Tributacao = forma;
        d.In_Meses_Real = QStringLiteral("000111111111");
        d.In_Meses_Periodo = QStringLiteral("111111111111");
        User_Types_Public::Estabelecimento_Corrente.In_Cria_IPI_Meses = QStringLiteral("110000000000");
        QCOMPARE(Banco::Obtem_Mascara_Meses_Ficha(ficha), mascara);
    }

    // The masks computed for a new declaration, stored in its row and read back,
    // give its sheets their quarters: the estimate quarters come from the
    // delivered combinations.
    void stored_declaration_gives_its_sheets_their_quarters()
    {
        Nova_Declaracao = Registro_Usado();
        Nova_Declaracao.Nu_CNPJ = QStringLiteral("11222333000181");
        Nova_Declaracao.In_Forma_Tributacao = QStringLiteral("8");
        Nova_Declaracao.In_Forma_Apuracao = QStringLiteral("1");
        Nova_Declaracao.In_Refis = QStringLiteral("1");
        Nova_Declaracao.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("3311"));
        Nova_Declaracao.Da_Periodo_Inicial = QStringLiteral("0101");
        Nova_Declaracao.Da_Periodo_Final = QStringLiteral("3112");
        Geral::Calcula_Mascaras_Periodo(Nova_Declaracao.Da_Periodo_Inicial, Nova_Declaracao.Da_Periodo_Final);
        QVERIFY(Grava_E_Abre(Nova_Declaracao) > 0);
        // Sheet 09A joins real 0000 with estimates 0011, sheet 18A takes the presumed 1100, and
        // sheet 11 the real months, which hold July to December of the estimate quarters.
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha("09A"), QString("0011"));
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha("18A"), QString("1100"));
        QCOMPARE(Banco::Obtem_Mascara_Meses_Ficha("11"), QString("000000111111"));

        // The record is reused with Refis, dates and CNPJ unchanged, and the insert makes a second
        // row. Opening it switches the answers: from 2342, sheet 18A joins arbitrated 0010 with
        // presumed 0100 and gets 0110.
        Nova_Declaracao.In_Forma_Tributacao = QStringLiteral("9");
        Nova_Declaracao.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("2342"));
        Geral::Calcula_Mascaras_Periodo(Nova_Declaracao.Da_Periodo_Inicial, Nova_Declaracao.Da_Periodo_Final);
        QVERIFY(Grava_E_Abre(Nova_Declaracao) > 0);
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha("18A"), QString("0110"));
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha("15"), QString("0010"));
        QCOMPARE(Banco::Obtem_Mascara_Trimestres_Ficha("09A"), QString("1001"));
        QCOMPARE(Banco::Obtem_Mascara_Meses_Ficha("16"), QString("111000000111"));
    }
};

QTEST_GUILESS_MAIN(tst_Mascaras_Periodo)
#include "tst_Mascaras_Periodo.moc"
