/*
 * Runs the sheet 02 check against one declaration per data row and compares the exact issue codes
 * it records. Each row names the columns of DECLARACAO to overwrite and the codes expected from
 * that change alone. The test applies the changes, runs only Verifica_Ficha_02 through the
 * inherited helper, and then confirms that no message box was asked for. A new case therefore
 * needs only a new data row.
 */
#include "Cadastro_Verificacao_Teste.h"

using namespace F_VerificarPendencia;

// QObject has to stay first in the base list, because moc requires it when a class has several
// bases.
class tst_F_VerificarPendencia_Ficha_02 : public QObject, protected Cadastro_Verificacao_Teste
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each data row, so a row does not start from the changes
    // of the one before.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void sheet_02_data()
    {
        // Each entry is written as column=value, with <null> standing for a database Null.
        QTest::addColumn<Alteracoes>("alteracoes");
        QTest::addColumn<QStringList>("codigos");
        // The control row: the prepared declaration has no issue, so a code in another row comes
        // from that row's change.
        QTest::newRow("complete") << Alteracoes{} << QStringList{};
        QTest::newRow("name Null") << Alteracoes{"No_Nome_Empresarial=<null>"} << QStringList{"020010"};
        QTest::newRow("name Ana") << Alteracoes{"No_Nome_Empresarial=Ana"} << QStringList{"020020"};
        QTest::newRow("name of digits and blanks") << Alteracoes{"No_Nome_Empresarial=12 34"} << QStringList{"020030"};
        QTest::newRow("legal nature empty") << Alteracoes{"Co_Natureza_Juridica="} << QStringList{"020040"};
        // "0000" has a row in the code table: it is refused before any lookup.
        QTest::newRow("legal nature 0000") << Alteracoes{"Co_Natureza_Juridica=0000"} << QStringList{"020050"};
        // Same code as 0000, though this one is refused because the lookup finds nothing.
        QTest::newRow("legal nature unknown") << Alteracoes{"Co_Natureza_Juridica=9999"} << QStringList{"020050"};
        QTest::newRow("legal nature with an apostrophe")
            << Alteracoes{"Co_Natureza_Juridica=12'4"} << QStringList{"020050"};
        // All zeros counts as not filled in, like Null, and gives 020060; a filled code that is
        // not found gives 020070.
        QTest::newRow("activity zeros") << Alteracoes{"Co_Atividade_Economica=0000000"} << QStringList{"020060"};
        QTest::newRow("activity Null") << Alteracoes{"Co_Atividade_Economica=<null>"} << QStringList{"020060"};
        QTest::newRow("activity unknown") << Alteracoes{"Co_Atividade_Economica=9999999"} << QStringList{"020070"};
        // The quotes must be compared as part of the value: the result has to be the same as for
        // the plain unknown 9999999.
        QTest::newRow("activity with an apostrophe")
            << Alteracoes{"Co_Atividade_Economica=' OR '1"} << QStringList{"020070"};
        QTest::newRow("street kind 00") << Alteracoes{"Co_Tipo_Logradouro=00"} << QStringList{"020105"};
        QTest::newRow("street empty") << Alteracoes{"No_Logradouro=  "} << QStringList{"020110"};
        QTest::newRow("municipality Null") << Alteracoes{"Co_Municipio=<null>"} << QStringList{"020130"};
        QTest::newRow("municipality unknown") << Alteracoes{"Co_Municipio=0000"} << QStringList{"020135"};
        QTest::newRow("state unknown") << Alteracoes{"Co_UF_Logradouro=XX"} << QStringList{"020120"};
        QTest::newRow("state in lower case") << Alteracoes{"Co_UF_Logradouro=sp"} << QStringList{};
        QTest::newRow("state empty") << Alteracoes{"Co_UF_Logradouro="} << QStringList{"020120"};
        // A missing CEP has its own code. A filled one needs enough characters, all digits: 7
        // digits are refused and 9 accepted, so the length has no upper limit at 8.
        QTest::newRow("CEP empty") << Alteracoes{"Nu_CEP_UF_Logradouro=<null>"} << QStringList{"020150"};
        QTest::newRow("CEP of 7 digits") << Alteracoes{"Nu_CEP_UF_Logradouro=0131010"} << QStringList{"020140"};
        QTest::newRow("CEP of 9 digits") << Alteracoes{"Nu_CEP_UF_Logradouro=013101001"} << QStringList{};
        QTest::newRow("CEP with a letter") << Alteracoes{"Nu_CEP_UF_Logradouro=0131A100"} << QStringList{"020140"};
        // Nine characters, a length accepted above, so the blank alone causes the refusal.
        QTest::newRow("CEP with a blank") << Alteracoes{"Nu_CEP_UF_Logradouro=0131 1000"} << QStringList{"020140"};
        // The box number, state and CEP go together: filling one asks for the other two. 020220
        // stands for a missing number, 020230 for the state and 020240 for the CEP.
        QTest::newRow("box number alone") << Alteracoes{"Nu_Caixa_Postal=1234"} << QStringList{"020230", "020240"};
        QTest::newRow("box state alone") << Alteracoes{"Co_UF_Caixa_Postal=SP"} << QStringList{"020220", "020240"};
        // Two codes for the missing fields, then 020250 for the short CEP itself.
        QTest::newRow("box CEP alone, of 7 digits")
            << Alteracoes{"Nu_CEP_Caixa_Postal=0131010"} << QStringList{"020220", "020230", "020250"};
        QTest::newRow("box complete")
            << Alteracoes{"Nu_Caixa_Postal=1234", "Co_UF_Caixa_Postal=SP", "Nu_CEP_Caixa_Postal=01310970"}
            << QStringList{};
        QTest::newRow("phone of 9 digits") << Alteracoes{"Nu_Telefone=321456789"} << QStringList{"020170"};
        QTest::newRow("phone of 5 digits") << Alteracoes{"Nu_Telefone=32145"} << QStringList{"020170"};
        QTest::newRow("area code of 1 digit") << Alteracoes{"Nu_DDD_Logradouro=1"} << QStringList{"020175"};
        // Both rules report: the area code is too short, and it has no phone to go with.
        QTest::newRow("area code of 1 digit, no phone")
            << Alteracoes{"Nu_DDD_Logradouro=1", "Nu_Telefone=<null>"} << QStringList{"020175", "020180"};
        QTest::newRow("phone, no area code") << Alteracoes{"Nu_DDD_Logradouro=<null>"} << QStringList{"020160"};
        // The format code comes before the lower-numbered 020190, so expected codes follow the
        // order recorded, not numeric order.
        QTest::newRow("fax with a letter, no area code")
            << Alteracoes{"Nu_Fax=3214567x"} << QStringList{"020200", "020190"};
        QTest::newRow("fax area code of 1 digit, no fax") << Alteracoes{"Nu_DDD_Fax=1"} << QStringList{"020205", "020210"};
        QTest::newRow("fax complete") << Alteracoes{"Nu_DDD_Fax=11", "Nu_Fax=32145670"} << QStringList{};
        QTest::newRow("e-mail a@b.") << Alteracoes{"No_Email=a@b."} << QStringList{"020260"};
        QTest::newRow("e-mail without the at sign") << Alteracoes{"No_Email=contato.horizonte"} << QStringList{"020260"};
        QTest::newRow("e-mail empty") << Alteracoes{"No_Email=<null>"} << QStringList{};
    }

    void sheet_02()
    {
        QFETCH(Alteracoes, alteracoes);
        QFETCH(QStringList, codigos);
        // A change that was not applied must stop the row here, or the rows expecting no code
        // would pass on the untouched declaration.
        QVERIFY(Altera(QStringLiteral("DECLARACAO"), alteracoes));
        QCOMPARE(Codigos(Verifica_Ficha_02), codigos);
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Ficha_02)
#include "tst_F_VerificarPendencia_Ficha_02.moc"
