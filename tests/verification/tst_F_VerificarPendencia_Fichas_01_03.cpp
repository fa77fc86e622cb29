/*
 * Tests the field checks for CPF, phone and e-mail, and the checks of sheets 01 and 03, by the
 * codes they report. A sheet test starts from a declaration that passes as it stands, which the
 * row "complete" proves, and applies "field=value" changes to one table with Altera. Codigos then
 * runs the check and returns its codes, which are compared as an ordered list, so a changed order
 * fails a test just as a lost code does. Prepara and Encerra frame each data row, and the expected
 * lists rely on that fresh start.
 */
#include "Cadastro_Verificacao_Teste.h"
#include "foundation/Criticas.h"

using namespace F_VerificarPendencia;

// QObject has to stay the first base, because moc takes the first one as the parent of the
// meta-object.
class tst_F_VerificarPendencia_Fichas_01_03 : public QObject, protected Cadastro_Verificacao_Teste
{
    Q_OBJECT

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void critica_data_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("critica");
        QTest::newRow("valid") << "15032011" << "";
        QTest::newRow("blank") << "   " << "Data ausente.";
        QTest::newRow("empty") << "" << "Data ausente.";
        QTest::newRow("29 Feb of a common year") << "29022011" << "Dia inválido.";
        QTest::newRow("30 Feb of a common year") << "30022011" << "Dia inválido.";
        QTest::newRow("29 Feb of a leap year") << "29022012" << "";
        QTest::newRow("30 Feb of a leap year") << "30022012" << "Data inválida.";
        QTest::newRow("29 Feb 1900, no leap year") << "29021900" << "Data inválida.";
        QTest::newRow("31 April") << "31042011" << "Data inválida.";
        QTest::newRow("month 13") << "01132011" << "Data inválida.";
        QTest::newRow("day 00") << "00012011" << "Data inválida.";
        QTest::newRow("letters") << "ab012011" << "Data inválida.";
        QTest::newRow("six digits") << "010111" << "Data inválida.";
        QTest::newRow("year 0000") << "01010000" << "Data inválida.";
    }

    void critica_data()
    {
        QFETCH(QString, data);
        QFETCH(QString, critica);
        QCOMPARE(Critica_Data(data), critica);
    }

    void field_checks_of_cpf_phone_and_e_mail()
    {
        // The weighted sum of the first nine digits is 162, which leaves 8 modulo 11, so the first
        // check digit is 11 - 8 = 3. With that 3 included the sum is 204, which leaves 6, so the
        // second is 5. The number must therefore end in 35, and 36 is refused.
        QVERIFY(Confere_CPF("11144477735"));
        QVERIFY(!Confere_CPF("11144477736"));
        // CPF_Valido asks for more than matching check digits: it also refuses eleven zeros, a
        // number of ten digits and a letter in the last place.
        QVERIFY(CPF_Valido("52998224725"));
        QVERIFY(!CPF_Valido("00000000000"));   // its check digits are right
        QVERIFY(!CPF_Valido("1114447773"));
        QVERIFY(!CPF_Valido("1114447773a"));
        // Five and nine digits lie just outside the accepted lengths, while six and eight pass
        // below. QVERIFY2 prints the number itself, since a loop gives no row name to tell which
        // one failed.
        for (const char *telefone : {"12345", "123456789", "12a456", "1"})
            QVERIFY2(Telefone_Invalido(telefone), telefone);
        // An empty phone is not invalid here. Sheet 03 reports a missing phone under a code of its
        // own, when an area code stands without it.
        for (const char *telefone : {"", "123456", "12345678"})
            QVERIFY2(!Telefone_Invalido(telefone), telefone);
        for (const char *email : {"a@b.", "ana.souza", "ana@souza"})
            QVERIFY2(Email_Invalido(email), email);
        for (const char *email : {"", "a@b.c"})
            QVERIFY2(!Email_Invalido(email), email);
    }

    void sheet_01_data()
    {
        QTest::addColumn<Alteracoes>("alteracoes");
        QTest::addColumn<QStringList>("codigos");
        // The event falls on 30 June 2011 and the period ends on the same day, 3006, so these
        // alterations bring no date conflict of their own. The second set adds 15 July 2011, which
        // is after the event.
        const Alteracoes evento{"In_Situacao_Declaracao=1", "In_Evento=1", "Da_Evento=30062011", "Da_Periodo_Final=3006"};
        const Alteracoes desenquadramento = evento + Alteracoes{"In_Desenquadramento=1", "Da_Desenquadramento=15072011"};

        QTest::newRow("complete") << Alteracoes{} << QStringList{};
        // 1 February is a real date, but a start moved away from the fixture's own draws 000050.
        // The impossible or unreadable starts below draw 000030 instead of it, not both.
        QTest::newRow("start 0102") << Alteracoes{"Da_Periodo_Inicial=0102"} << QStringList{"000050"};
        QTest::newRow("start 3102") << Alteracoes{"Da_Periodo_Inicial=3102"} << QStringList{"000030"};
        QTest::newRow("start with letters") << Alteracoes{"Da_Periodo_Inicial=ab01"} << QStringList{"000030"};
        QTest::newRow("start of three digits") << Alteracoes{"Da_Periodo_Inicial=311"} << QStringList{"000030"};
        QTest::newRow("end 3004") << Alteracoes{"Da_Periodo_Final=3004"} << QStringList{};
        QTest::newRow("end 3104") << Alteracoes{"Da_Periodo_Final=3104"} << QStringList{"000030"};
        QTest::newRow("end 2902 in 2010") << Alteracoes{"Da_Periodo_Final=2902"} << QStringList{"000030"};
        QTest::newRow("end 2902 in 2011")
            << Alteracoes{"In_Situacao_Declaracao=1", "Da_Periodo_Final=2902"} << QStringList{"000030"};
        // The start of 1 May is valid but moved, hence 000050, and the end of 30 April comes
        // before it, hence 000040. The code of the start is expected first.
        QTest::newRow("end before start")
            << Alteracoes{"Da_Periodo_Inicial=0105", "Da_Periodo_Final=3004"} << QStringList{"000050", "000040"};
        QTest::newRow("Null end") << Alteracoes{"Da_Periodo_Final=<null>"} << QStringList{"000030"};
        QTest::newRow("blank CNPJ") << Alteracoes{"Nu_CNPJ=<null>"} << QStringList{"000010"};
        // Fourteen zeros have matching check digits, as each weighted sum is 0, so this row needs
        // a refusal apart from the digit check. The next row fails on the digits alone:
        // 112223330001 calls for 81, not 82.
        QTest::newRow("zero CNPJ") << Alteracoes{"Nu_CNPJ=00000000000000"} << QStringList{"000010"};
        QTest::newRow("wrong CNPJ digit") << Alteracoes{"Nu_CNPJ=11222333000182"} << QStringList{"000010"};
        // The start of 1 July lies after both the event and the end of 30 June. The event's 000025
        // comes first, then 000050 for the moved start, then 000040 for the end.
        QTest::newRow("event before start")
            << evento + Alteracoes{"Da_Periodo_Inicial=0107"} << QStringList{"000025", "000050", "000040"};
        QTest::newRow("invalid event") << Alteracoes{"Da_Evento=31062011", "In_Situacao_Declaracao=1"}
                                       << QStringList{"000020"};
        // 15 July 2011 is later than the event of 30 June 2011. Forms 6 and 7 report this as
        // 000027 and 000120, while the fixture's own form, left unaltered further down, reports
        // the same dates as 000028 and 000121.
        QTest::newRow("exclusion after event, form 6")
            << desenquadramento + Alteracoes{"In_Forma_Tributacao=6"} << QStringList{"000027", "000120"};
        QTest::newRow("exclusion after event, form 7")
            << desenquadramento + Alteracoes{"In_Forma_Tributacao=7"} << QStringList{"000027", "000120"};
        QTest::newRow("inclusion after event, form 1") << desenquadramento << QStringList{"000028", "000121"};
        QTest::newRow("no event skips the event's checks")
            << Alteracoes{"Da_Periodo_Inicial=0107", "In_Desenquadramento=1", "Da_Desenquadramento=15082010"}
            << QStringList{"000050"};
        QTest::newRow("exclusion date invalid, form 7")
            << Alteracoes{"In_Forma_Tributacao=7", "In_Desenquadramento=1", "Da_Desenquadramento=31042010"}
            << QStringList{"000080"};
        QTest::newRow("inclusion date missing, form 1")
            << Alteracoes{"In_Desenquadramento=1", "Da_Desenquadramento=<null>"} << QStringList{"000210"};
        // With no event date to compare with, 15 July 2011 draws neither 000028 nor 000121. The
        // missing event is told once, by 000020.
        QTest::newRow("Null event date")
            << Alteracoes{"In_Situacao_Declaracao=1", "Da_Evento=<null>", "In_Desenquadramento=1",
                          "Da_Desenquadramento=15072011"}
            << QStringList{"000020"};
        // The start of 1 March 2010 is later than 15 February 2010. Form 6 gives 000090 for that
        // and the unaltered form gives 000220, both after the 000050 of the moved start.
        QTest::newRow("exclusion before start, form 6")
            << Alteracoes{"In_Forma_Tributacao=6", "Da_Periodo_Inicial=0103", "In_Desenquadramento=1",
                          "Da_Desenquadramento=15022010"}
            << QStringList{"000050", "000090"};
        QTest::newRow("inclusion before start, form 1")
            << Alteracoes{"Da_Periodo_Inicial=0103", "In_Desenquadramento=1", "Da_Desenquadramento=15022010"}
            << QStringList{"000050", "000220"};
        // The two forms differ when the date equals the start of the period: the unaltered form
        // refuses 1 January 2010 with 000225, and form 6 in the next row accepts it.
        QTest::newRow("inclusion on the start, form 1")
            << Alteracoes{"In_Desenquadramento=1", "Da_Desenquadramento=01012010"} << QStringList{"000225"};
        QTest::newRow("exclusion on the start, form 6")
            << Alteracoes{"In_Forma_Tributacao=6", "In_Desenquadramento=1", "Da_Desenquadramento=01012010"}
            << QStringList{};
        // 31 April does not exist and draws 000080 under form 7 further up. In situation 2 the
        // date is not examined, so the same value must pass without a code.
        QTest::newRow("exclusion outside the situations")
            << Alteracoes{"In_Situacao_Declaracao=2", "In_Desenquadramento=1", "Da_Desenquadramento=31042010"}
            << QStringList{};
        QTest::newRow("CSLL rate unanswered") << Alteracoes{"In_PJ_Sujeita_Aliquota_CSLL_15=0"} << QStringList{"000115"};
        // In_Trimestres_Arbitramento holds one character per quarter. Under form 5 the value 1111
        // leaves no quarter free of arbitration and is refused, while 1110 leaves the last one
        // free and passes.
        QTest::newRow("form 5, every quarter arbitrated")
            << Alteracoes{"In_Forma_Tributacao=5", "In_Trimestres_Arbitramento=1111"} << QStringList{"000140"};
        QTest::newRow("form 5, three quarters arbitrated")
            << Alteracoes{"In_Forma_Tributacao=5", "In_Trimestres_Arbitramento=1110"} << QStringList{};
        // A receipt has twelve digits, so eleven are refused. Twelve zeros in the next row have
        // the right length and are refused as well.
        QTest::newRow("rectifying, 11-digit receipt")
            << Alteracoes{"In_Retificadora=1", "Nu_RecDecRetificada=12345678901"} << QStringList{"000055"};
        QTest::newRow("rectifying, zero receipt")
            << Alteracoes{"In_Retificadora=1", "Nu_RecDecRetificada=000000000000"} << QStringList{"000055"};
        // A Null receipt is accepted here because In_Retificadora is left unaltered. The receipt
        // rows above have to set it to 1 to draw 000055.
        QTest::newRow("original, no receipt") << Alteracoes{"Nu_RecDecRetificada=<null>"} << QStringList{};
    }

    void sheet_01()
    {
        QFETCH(Alteracoes, alteracoes);
        QFETCH(QStringList, codigos);
        QVERIFY(Altera(QStringLiteral("DECLARACAO"), alteracoes));
        QCOMPARE(Codigos(Verifica_Ficha_01), codigos);
        // The issues must come back through the list alone, with no request left in caixas.
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // A valid receipt number of a rectifying declaration passes.
    void sheet_01_accepts_a_valid_receipt()
    {
        // The receipt is ten digits followed by two check digits. The second is computed over
        // eleven digits, the first check digit among them, so the two appends cannot be merged or
        // swapped.
        QString recibo = QStringLiteral("1234567890");
        recibo += Criticas_Digito(recibo);
        recibo += Criticas_Digito(recibo);
        QVERIFY(Altera(QStringLiteral("DECLARACAO"), {"In_Retificadora=1", "Nu_RecDecRetificada=" + recibo}));
        QCOMPARE(Codigos(Verifica_Ficha_01), QStringList{});
    }

    void sheet_03_data()
    {
        QTest::addColumn<Alteracoes>("alteracoes");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("complete") << Alteracoes{} << QStringList{};
        // A name draws one code at most in these rows: 030020 for three letters, 030030 for digits
        // and a blank without a letter, and 030010 when it holds nothing but blanks.
        QTest::newRow("representative Ana") << Alteracoes{"No_Representante=Ana"} << QStringList{"030020"};
        QTest::newRow("representative 12 34") << Alteracoes{"No_Representante=12 34"} << QStringList{"030030"};
        QTest::newRow("representative blank")
            << Alteracoes{"No_Representante=    "} << QStringList{"030010"};
        QTest::newRow("representative CPF Null") << Alteracoes{"Nu_CPF_Representante=<null>"} << QStringList{"030050"};
        QTest::newRow("representative CPF zeros")
            << Alteracoes{"Nu_CPF_Representante=00000000000"} << QStringList{"030040"};
        QTest::newRow("representative CPF digit")
            << Alteracoes{"Nu_CPF_Representante=11144477736"} << QStringList{"030040"};
        QTest::newRow("phone of 5 digits") << Alteracoes{"Nu_Telefone_Representante=12345"} << QStringList{"030080"};
        QTest::newRow("phone of 6 digits") << Alteracoes{"Nu_Telefone_Representante=123456"} << QStringList{};
        QTest::newRow("phone of 9 digits")
            << Alteracoes{"Nu_Telefone_Representante=123456789"} << QStringList{"030080"};
        // The length of the area code is judged before the absence of the phone, so 030065 stands
        // alone. With the fixture's area code, as in the next row, the missing phone is told as
        // 030070.
        QTest::newRow("area code of 1 digit, no phone")
            << Alteracoes{"Nu_DDD_Telefone_Representante=1", "Nu_Telefone_Representante=<null>"}
            << QStringList{"030065"};
        QTest::newRow("area code, no phone")
            << Alteracoes{"Nu_Telefone_Representante=<null>"} << QStringList{"030070"};
        QTest::newRow("phone, no area code")
            << Alteracoes{"Nu_DDD_Telefone_Representante=<null>"} << QStringList{"030060"};
        // The complete row has neither fax nor area code for it, which is why either one added
        // alone draws an issue: 030090 for the fax here, 030110 for the area code below.
        QTest::newRow("fax, no area code") << Alteracoes{"Nu_Fax_Representante=32145670"} << QStringList{"030090"};
        QTest::newRow("fax with letters")
            << Alteracoes{"Nu_DDD_Fax_Representante=11", "Nu_Fax_Representante=3214567a"} << QStringList{"030100"};
        QTest::newRow("fax area code of 1 digit")
            << Alteracoes{"Nu_DDD_Fax_Representante=1", "Nu_Fax_Representante=32145670"} << QStringList{"030105"};
        QTest::newRow("fax area code, no fax")
            << Alteracoes{"Nu_DDD_Fax_Representante=11"} << QStringList{"030110"};
        QTest::newRow("e-mail without a point")
            << Alteracoes{"No_Email_Representante=ana@horizonte"} << QStringList{"030120"};
        QTest::newRow("e-mail empty") << Alteracoes{"No_Email_Representante="} << QStringList{};
        QTest::newRow("responsible blank") << Alteracoes{"No_Responsavel=<null>"} << QStringList{"030130"};
        QTest::newRow("responsible Bia") << Alteracoes{"No_Responsavel=Bia"} << QStringList{"030140"};
        QTest::newRow("responsible 1234") << Alteracoes{"No_Responsavel=1234"} << QStringList{"030150"};
        QTest::newRow("responsible CPF invalid")
            << Alteracoes{"Nu_CPF_Responsavel=5299822472"} << QStringList{"030160"};
        // Two blanks count as a missing CPF, 030170, and not as an invalid one, 030160, which the
        // ten digits above draw.
        QTest::newRow("responsible CPF blank") << Alteracoes{"Nu_CPF_Responsavel=  "} << QStringList{"030170"};
        QTest::newRow("CRC, state of 1 letter") << Alteracoes{"Co_UF_CRC_Responsavel=S"} << QStringList{"030180"};
        QTest::newRow("CRC, no state") << Alteracoes{"Co_UF_CRC_Responsavel=<null>"} << QStringList{"030180"};
        QTest::newRow("state, no CRC") << Alteracoes{"Nu_CRC_Responsavel=<null>"} << QStringList{"030190"};
        QTest::newRow("responsible phone of 1 area digit")
            << Alteracoes{"Nu_DDD_Telefone_Responsavel=1"} << QStringList{"030205"};
        QTest::newRow("responsible area code, no phone")
            << Alteracoes{"Nu_Telefone_Responsavel=<null>"} << QStringList{"030210"};
        QTest::newRow("responsible phone, no area code")
            << Alteracoes{"Nu_DDD_Telefone_Responsavel=<null>"} << QStringList{"030200"};
        QTest::newRow("responsible phone of 4 digits")
            << Alteracoes{"Nu_Telefone_Responsavel=3214"} << QStringList{"030220"};
        QTest::newRow("responsible fax, no area code")
            << Alteracoes{"Nu_Fax_responsavel=32145670"} << QStringList{"030230"};
        QTest::newRow("responsible fax of 5 digits")
            << Alteracoes{"Nu_DDD_Fax_Responsavel=11", "Nu_Fax_responsavel=32145"} << QStringList{"030240"};
        QTest::newRow("responsible fax area code of 1 digit")
            << Alteracoes{"Nu_DDD_Fax_Responsavel=1"} << QStringList{"030245"};
        QTest::newRow("responsible fax area code, no fax")
            << Alteracoes{"Nu_DDD_Fax_Responsavel=11"} << QStringList{"030250"};
        QTest::newRow("responsible e-mail of 4 characters")
            << Alteracoes{"No_Email_Responsavel=a@b."} << QStringList{"030260"};
    }

    void sheet_03()
    {
        QFETCH(Alteracoes, alteracoes);
        QFETCH(QStringList, codigos);
        QVERIFY(Altera(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), alteracoes));
        QCOMPARE(Codigos(Verifica_Ficha_03), codigos);
    }

    void sheet_03_without_its_row_gives_four_issues()
    {
        // The check must go on when the row is absent and read its fields as blank. The mandatory
        // names and CPFs are then reported, while the optional phones, faxes and e-mails stay
        // silent.
        QVERIFY(Declaracao_Teste::Exclui(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), QStringLiteral("In_Declaracao"),
                                         chave));
        // The responsible's CPF is expected before the name, so the codes are not in numeric
        // order. The parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE(Codigos(Verifica_Ficha_03), (QStringList{"030010", "030050", "030170", "030130"}));
    }

private:
    // Passes one more than the number of digits as second argument: 11 for the ten digits of a
    // receipt, then 12 for the eleven.
    static QString Criticas_Digito(const QString &digitos)
    {
        return Criticas::Calcula_Digito_Modulo11(digitos, int(digitos.size()) + 1, 9);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include has to follow
// the class, as Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_01_03)
#include "tst_F_VerificarPendencia_Fichas_01_03.moc"
