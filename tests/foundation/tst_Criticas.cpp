/*
 * Table-driven checks of the validation rules: check digits, dates, entity types, text classes,
 * state and country lookups, and the messages raised when a CPF field is left. Most cases are rows
 * of input and expected result fed to one call and compared. Tests that touch the database open
 * their own ProgramaTemporario first, and those expecting message boxes also create a
 * ScriptedResponder and read what was asked from its pedidos list. The CPF field tests depend on
 * two VarPublica globals, which they set before the call and put back afterwards, since later
 * tests in the same process share them.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

// Qt Test runs the private slots and pairs each test with the slot of the same name plus _data, so
// the two must be renamed together. QFETCH finds a column by the variable's name and type, and
// each row has to stream its values in the order the columns were added.
class tst_Criticas : public QObject
{
    Q_OBJECT
private slots:
    // The digit computed for a position is the only one the check accepts there,
    // including the sums whose remainder is 1 (digit 0) and 0 (digit 0 too).
    void modulo11_computed_digit_is_the_only_one_checked_right_data()
    {
        // digitos holds the digits before the one being computed, and posicao is that digit's
        // 1-based place, so in these rows posicao is the length of digitos plus one. A new row
        // must keep that relation, because the test appends the candidate digit at the end.
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<int>("pesoMaximo");
        QTest::addColumn<QString>("digito");
        // Weights grow from 2 starting at the rightmost digit and go back to 2 after pesoMaximo.
        // Here, from the left, they are 5 4 3 2 9 8 7 6 5 4 3 2; the products add up to 102, which
        // leaves 3 when divided by 11, and 11 - 3 gives 8.
        QTest::newRow("CNPJ first, weights restart after 9") << "112223330001" << 13 << 9 << "8";
        QTest::newRow("CNPJ second, first digit summed") << "1122233300018" << 14 << 9 << "1";
        // With a maximum weight of 10 the nine digits take 10 down to 2 and no restart happens:
        // the sum is 162, the remainder 8 and the digit 3. The second CPF digit needs 11 for the
        // same reason, as ten digits are then weighted.
        QTest::newRow("CPF first") << "111444777" << 10 << 10 << "3";
        QTest::newRow("CPF second") << "1114447773" << 11 << 11 << "5";
        // The sum is 1*10 + 1*2 = 12, remainder 1. Subtracting from 11 would give 10, which is not
        // a single digit, so the result is 0.
        QTest::newRow("remainder 1 gives 0") << "100000001" << 10 << 10 << "0";
        QTest::newRow("remainder 0 gives 0") << "000000000" << 10 << 10 << "0";
        // Eleven digits with a maximum of 9 make the weights restart for the three leftmost ones:
        // the sum is 252, the remainder 10 and the digit 1. With a maximum of 12 the result would
        // rest on other weights.
        QTest::newRow("receipt second") << "12345678900" << 12 << 9 << "1";
        // The letter keeps its place in the weighting but adds nothing: 2*2 + 0*3 + 1*4 = 8, and
        // 11 - 8 = 3. Callers that must refuse letters therefore need a check of their own, as the
        // receipt rows further down show.
        QTest::newRow("letters read as 0") << "1A2" << 4 << 9 << "3";
    }
    void modulo11_computed_digit_is_the_only_one_checked_right()
    {
        QFETCH(QString, digitos);
        QFETCH(int, posicao);
        QFETCH(int, pesoMaximo);
        QFETCH(QString, digito);
        QCOMPARE(Criticas::Calcula_Digito_Modulo11(digitos, posicao, pesoMaximo), digito);
        // Tries all ten digits in the checked place, so a row passes only if the check accepts the
        // computed digit and refuses the other nine. This ties Calcula_Digito_Modulo11 and
        // Confere_Digito_Modulo11 to the same rule.
        for (char c = '0'; c <= '9'; ++c) {
            const QString numero = digitos + QChar::fromLatin1(c);
            QCOMPARE(Criticas::Confere_Digito_Modulo11(numero, posicao, pesoMaximo), QString(QChar::fromLatin1(c)) == digito);
        }
    }

    void modulo11_refuses_a_position_or_weight_out_of_range()
    {
        // Positions count from 1, so 0 names no digit. In the next call the position fits the text
        // but the maximum weight of 1 lies below the first weight, 2. Both are answered with
        // false, not with an error.
        QVERIFY(!Criticas::Confere_Digito_Modulo11("0", 0, 9));
        QVERIFY(!Criticas::Confere_Digito_Modulo11("00", 2, 1));
        // The computing function signals the same refusal with an empty string, which a caller can
        // tell apart from the valid digit "0".
        QCOMPARE(Criticas::Calcula_Digito_Modulo11("12", 0, 9), QString());
    }

    void valida_cnpj_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("valido");
        QTest::newRow("valid") << "11222333000181" << true;
        // The first twelve digits sum to 126, remainder 5, digit 6; with the 6 included the second
        // sum is 144, remainder 1, so the last digit is 0.
        QTest::newRow("valid, remainder 1 on the second digit") << "11222337000160" << true;
        QTest::newRow("wrong first digit") << "11222333000081" << false;
        QTest::newRow("wrong second digit") << "11222333000182" << false;
        QTest::newRow("all zeros after the root") << "11222333000000" << false;
        // Both check digits agree with the arithmetic: sum 100 leaves 1 and gives 0, then sum 101
        // leaves 2 and gives 9. The refusal comes from the 0000 in positions 9 to 12, a rule
        // separate from the modulo 11 check.
        QTest::newRow("branch 0000, check digits right") << "11222333000009" << false;
        QTest::newRow("blanks around") << " 11222333000181 " << true;
        QTest::newRow("blank in front only") << " 11222333000181" << true;
        QTest::newRow("blanks around, wrong digit") << " 11222333000182 " << false;
        // The blank takes the place of one digit, so the text is still 14 characters long and a
        // length test alone would let it through. Only blanks at the ends are forgiven.
        QTest::newRow("blank inside") << "112223330 0181" << false;
        QTest::newRow("13 digits") << "1122233300018" << false;
        // A valid number followed by one more digit, showing that the whole length counts and not
        // just a good prefix.
        QTest::newRow("15 digits") << "112223330001810" << false;
        QTest::newRow("empty") << "" << false;
    }
    void valida_cnpj()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, valido);
        QCOMPARE(Criticas::Valida_CNPJ(cnpj), valido);
    }

    void valida_cpf_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("valido");
        QTest::newRow("valid") << "11144477735" << true;
        QTest::newRow("wrong first digit") << "11144477745" << false;
        QTest::newRow("wrong second digit") << "11144477736" << false;
        // The first sum is 12, remainder 1, digit 0; the second is 11 + 3 = 14, remainder 3, digit
        // 8. The next row puts the remainder of 1 on the second digit instead, where the sum is
        // 45.
        QTest::newRow("remainder 1 on the first digit") << "10000000108" << true;
        QTest::newRow("remainder 1 on the second digit") << "10000002810" << true;
        // Zeros satisfy the arithmetic, since a sum of 0 gives digit 0 twice, so this number needs
        // an explicit refusal. The following row shows that the refusal also holds once
        // surrounding blanks are removed.
        QTest::newRow("eleven zeros") << "00000000000" << false;
        QTest::newRow("eleven zeros with blanks") << " 00000000000 " << false;
        // Repeated digits are not refused as such: the sums are 54 and 65, both leave 10, and both
        // digits come out as 1. The CPF field test below uses this number as a stored value.
        QTest::newRow("eleven ones") << "11111111111" << true;
        QTest::newRow("blanks around") << " 11144477735 " << true;
        QTest::newRow("blank inside") << "111444 7735" << false;
        QTest::newRow("10 digits") << "1114447773" << false;
    }
    void valida_cpf()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, valido);
        QCOMPARE(Criticas::Valida_CPF(cpf), valido);
    }

    void valida_cpf_cnpj_chooses_by_trimmed_length_data()
    {
        // After trimming, 11 characters are judged as a CPF and 14 as a CNPJ; other lengths are
        // refused. The 12-digit row is a valid CPF with a 0 added, so it would pass if only the
        // first eleven characters were looked at.
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "              " << false;
        QTest::newRow("CPF") << "11144477735" << true;
        QTest::newRow("CPF with blanks") << "  11144477735  " << true;
        QTest::newRow("wrong CPF") << "11144477736" << false;
        QTest::newRow("CNPJ") << "11222333000181" << true;
        QTest::newRow("wrong CNPJ") << "11222333000182" << false;
        QTest::newRow("12 digits") << "111444777350" << false;
    }
    void valida_cpf_cnpj_chooses_by_trimmed_length()
    {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(Criticas::Valida_CPF_CNPJ(numero), valido);
    }

    void valida_numero_recibo_data()
    {
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<bool>("valido");
        // Ten digits followed by two check digits, with weights from 2 to 9. For 1234567890 the
        // sum is 231, which 11 divides exactly, so the first digit is 0; the second sum is 252,
        // remainder 10, digit 1.
        QTest::newRow("valid") << "123456789001" << true;
        QTest::newRow("valid, leading zeros") << "000000000191" << true;
        QTest::newRow("blanks around") << " 201100000003 " << true;
        QTest::newRow("wrong first digit") << "123456789011" << false;
        QTest::newRow("wrong second digit") << "123456789002" << false;
        // As with the CPF, zeros pass the arithmetic and have to be excluded separately.
        QTest::newRow("twelve zeros, check digits right") << "000000000000" << false;
        QTest::newRow("eleven digits") << "12345678900" << false;
        QTest::newRow("letter") << "12345678900A" << false;
        // The number is expected without its punctuation, so a caller holding the masked text must
        // strip it before the call.
        QTest::newRow("with the mask's dots") << "12.34.56.78.90-01" << false;
    }
    void valida_numero_recibo()
    {
        QFETCH(QString, recibo);
        QFETCH(bool, valido);
        QCOMPARE(Criticas::Valida_Numero_Recibo(recibo), valido);
    }

    void valida_tipo_entidade_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("valido");
        // The accepted codes are two characters long: 00 to 12, and 99. A code that lost its
        // leading zero or had it replaced by a blank is refused, not padded.
        QTest::newRow("none") << "00" << true;
        QTest::newRow("12") << "12" << true;
        QTest::newRow("13") << "13" << false;
        QTest::newRow("98") << "98" << false;
        QTest::newRow("99") << "99" << true;
        QTest::newRow("one digit") << "5" << false;
        QTest::newRow("blank in front") << " 5" << false;
        QTest::newRow("letters") << "0A" << false;
        QTest::newRow("empty") << "" << false;
    }
    void valida_tipo_entidade()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, valido);
        QCOMPARE(Criticas::Valida_Tipo_Entidade(tipo), valido);
    }

    // The entity types each form admits, Refis ticked or not: the codes the
    // new-declaration dialog offers and the import takes.
    void tipos_entidade_admitidos_por_forma_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("refis");
        QTest::addColumn<QString>("admitidos");
        const QString todos = "00 01 02 03 04 05 06 07 08 09 10 11 12 99";
        QTest::newRow("immune") << "6" << false << "01 02 03 99";
        QTest::newRow("immune, Refis") << "6" << true << "01 02 03 99";
        QTest::newRow("exempt") << "7" << false << "04 05 06 07 08 09 10 11 12 99";
        // Ticking Refis takes 06, 11 and 12 away from the exempt list, while the immune list above
        // stays the same either way.
        QTest::newRow("exempt, Refis: no fund administrator") << "7" << true << "04 05 07 08 09 10 99";
        QTest::newRow("exempt, blank around the form") << " 7 " << false << "04 05 06 07 08 09 10 11 12 99";
        QTest::newRow("real profit") << "1" << false << "00";
        QTest::newRow("presumed profit, Refis") << "2" << true << "00";
        QTest::newRow("per quarter") << "9" << false << "00";
        // While no form is chosen nothing is filtered out, so the full list comes back instead of
        // an empty one.
        QTest::newRow("no form yet") << "0" << false << todos;
    }
    void tipos_entidade_admitidos_por_forma()
    {
        QFETCH(QString, forma);
        QFETCH(bool, refis);
        QFETCH(QString, admitidos);
        // Joining the list into one text makes the order count as well as the content: a right set
        // in another order fails.
        QCOMPARE(Criticas::Tipos_Entidade_Admitidos(forma, refis).join(u' '), admitidos);
        // Checked on each row, including the one that admits the full list: 13 is not a known
        // code, and "1" must not be taken for "01".
        QVERIFY(!Criticas::Tipo_Entidade_Admitido(forma, refis, "13"));
        QVERIFY(!Criticas::Tipo_Entidade_Admitido(forma, refis, "1"));
    }

    void valida_data_accepts_only_real_days_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("valida");
        QTest::newRow("29 Feb of a leap year") << "29022012" << true;
        QTest::newRow("29 Feb of a common year") << "29022011" << false;
        QTest::newRow("29 Feb 1900, a century") << "29021900" << false;
        QTest::newRow("29 Feb 2100, a century") << "29022100" << false;
        QTest::newRow("29 Feb 2000, divisible by 400") << "29022000" << true;
        QTest::newRow("28 Feb 1900") << "28021900" << true;
        // Two-digit years belong to the 1900s. Read as 2000, a leap year, 29 February would be
        // accepted, so this row fails if the century is changed.
        QTest::newRow("six digits read as 1900") << "290200" << false;
        QTest::newRow("six digits read as 1904") << "290204" << true;
        QTest::newRow("six digits, 1 Jan 1900") << "010100" << true;
        QTest::newRow("31 April") << "31042011" << false;
        QTest::newRow("30 April") << "30042011" << true;
        QTest::newRow("31 December") << "31122011" << true;
        QTest::newRow("32 January") << "32012011" << false;
        QTest::newRow("day 00") << "00012011" << false;
        QTest::newRow("day and month 00") << "00002011" << false;
        QTest::newRow("month 13") << "01132011" << false;
        QTest::newRow("year 0000") << "01010000" << false;
        QTest::newRow("all zeros") << "000000" << false;
        QTest::newRow("four digits") << "0101" << false;
        QTest::newRow("seven digits") << "0101201" << false;
        // Only bare digits are taken here, and the next row shows that blanks are not trimmed
        // either, unlike in the CPF and CNPJ checks. Compara_Datas, by contrast, accepts
        // separators when formato is 1.
        QTest::newRow("with separators") << "01/01/2011" << false;
        QTest::newRow("blank around") << " 01012011" << false;
    }
    void valida_data_accepts_only_real_days()
    {
        QFETCH(QString, data);
        QFETCH(bool, valida);
        QCOMPARE(Criticas::Valida_Data(data), valida);
    }

    void compara_datas_data()
    {
        QTest::addColumn<QString>("data1");
        QTest::addColumn<QString>("data2");
        QTest::addColumn<int>("digitos");
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("resultado");
        // The result is 1 when the first date is later, 2 when the second is, and 0 otherwise.
        // Comparing the digits as written would go wrong here, as 31122010 is the greater number
        // although 2010 comes before 2011; year, month and day must be weighed in that order.
        QTest::newRow("later year, smaller digits") << "31122010" << "01012011" << 8 << 0 << 2;
        QTest::newRow("earlier year") << "01012011" << "31122010" << 8 << 0 << 1;
        QTest::newRow("month decides before day") << "15062011" << "01072011" << 8 << 0 << 2;
        QTest::newRow("equal") << "15062011" << "15062011" << 8 << 0 << 0;
        QTest::newRow("with separators") << "31/12/2010" << "01/01/2011" << 8 << 1 << 2;
        QTest::newRow("six digits with separators") << "01/02/11" << "31/01/11" << 6 << 1 << 1;
        // The two-digit years are compared as they stand, 99 above 00, without a window that would
        // place 00 in the next century.
        QTest::newRow("six digits, 00 before 99") << "311299" << "010100" << 6 << 0 << 1;
        QTest::newRow("blanks around") << " 31122010" << "01012011 " << 8 << 0 << 2;
        // From this row on, 0 means that the dates could not be compared: unequal lengths, an
        // empty date, a digit count of 7 or a layout other than 0 and 1. A caller cannot read 0 as
        // proof that two dates are equal.
        QTest::newRow("different lengths") << "31122010" << "010111" << 8 << 0 << 0;
        QTest::newRow("empty date") << "" << "01012011" << 8 << 0 << 0;
        QTest::newRow("seven digits") << "31122010" << "01012011" << 7 << 0 << 0;
        QTest::newRow("layout 2") << "31122010" << "01012011" << 8 << 2 << 0;
        QTest::newRow("layout -1") << "31122010" << "01012011" << 8 << -1 << 0;
    }
    void compara_datas()
    {
        QFETCH(QString, data1);
        QFETCH(QString, data2);
        QFETCH(int, digitos);
        QFETCH(int, formato);
        QFETCH(int, resultado);
        QCOMPARE(Criticas::Compara_Datas(data1, data2, digitos, formato), resultado);
    }

    void classifica_caracteres_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("classe");
        // Classes by content: 0 nothing to classify, 1 digits, 2 digits mixed with letters or
        // blanks, 3 letters with or without blanks, 4 some other character, 5 blanks alone, 6
        // digits after a leading minus.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("lone minus") << "-" << 0;
        QTest::newRow("digits") << "123" << 1;
        QTest::newRow("letters and blank") << "ABC def" << 3;
        // A minus in first place is passed over and the rest decides the class, so this is 3 like
        // plain letters. Anywhere else, as in 12-3, the minus counts as a foreign character and
        // gives 4.
        QTest::newRow("leading minus, letters") << "-ABC" << 3;
        QTest::newRow("letters and digits") << "AB12" << 2;
        QTest::newRow("digits and blank") << "12 34" << 2;
        QTest::newRow("minus inside") << "12-3" << 4;
        // An accented letter does not count as a letter here. Qt reads the literal as UTF-8, so
        // the source has to stay saved in that encoding.
        QTest::newRow("accented letter") << "JOÃO" << 4;
        QTest::newRow("punctuation") << "1.234" << 4;
        QTest::newRow("tab") << "12\t3" << 4;
        QTest::newRow("blanks only") << "   " << 5;
        QTest::newRow("leading minus, digits") << "-123" << 6;
        // Class 6 is kept for a minus followed by digits alone; the inner blank turns the text
        // into the mixed class 2.
        QTest::newRow("leading minus, digits and blank") << "-12 3" << 2;
    }
    void classifica_caracteres()
    {
        QFETCH(QString, texto);
        QFETCH(int, classe);
        QCOMPARE(Criticas::Classifica_Caracteres(texto), classe);
    }

    void obtem_tamanho_sem_espacos_counts_only_inner_characters()
    {
        // Blanks at the ends are dropped but the one between A and B counts, hence 3 and not 2.
        QCOMPARE(Criticas::Obtem_Tamanho_Sem_Espacos("  A B  "), 3);
        QCOMPARE(Criticas::Obtem_Tamanho_Sem_Espacos("    "), 0);
        QCOMPARE(Criticas::Obtem_Tamanho_Sem_Espacos(QString()), 0);
    }

    void obtem_dia_anterior_data()
    {
        QTest::addColumn<QString>("dia");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("anterior");
        // The result is day and month in four digits without the year, which serves only to settle
        // the length of February: 29 in 2012 and 2000, 28 in 2011 and 1900.
        QTest::newRow("1 March of a leap year") << "01" << "03" << "2012" << "2902";
        QTest::newRow("1 March of a common year") << "01" << "03" << "2011" << "2802";
        QTest::newRow("1 March 1900, a century") << "01" << "03" << "1900" << "2802";
        QTest::newRow("1 March 2000") << "01" << "03" << "2000" << "2902";
        QTest::newRow("1 May") << "01" << "05" << "2011" << "3004";
        QTest::newRow("1 August") << "01" << "08" << "2011" << "3107";
        QTest::newRow("1 February") << "01" << "02" << "2011" << "3101";
        QTest::newRow("1 January, no day") << "01" << "01" << "2011" << "3000";
        QTest::newRow("mid month") << "15" << "06" << "2011" << "1406";
        // The day is padded back to two digits: 10 - 1 = 9 is written 09, keeping the result four
        // characters wide.
        QTest::newRow("two-digit day kept") << "10" << "12" << "2011" << "0912";
        // Input that names no usable day or month yields an empty string, as the month 13 row also
        // shows.
        QTest::newRow("day not a number") << "xx" << "06" << "2011" << "";
        QTest::newRow("month 13") << "01" << "13" << "2011" << "";
    }
    void obtem_dia_anterior()
    {
        QFETCH(QString, dia);
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(QString, anterior);
        QCOMPARE(Formularios::Obtem_Dia_Anterior(dia, mes, ano), anterior);
    }

    // Against the delivered table: the fields upper-case what is typed, and a
    // quote in the code is a value like any other.
    void existe_uf_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<bool>("existe");
        QTest::newRow("SP") << "SP" << true;
        QTest::newRow("ES") << "ES" << true;
        QTest::newRow("lower case") << "df" << true;
        QTest::newRow("unknown") << "XX" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("quote") << "SP' OR '1'='1" << false;
    }
    void existe_uf()
    {
        QFETCH(QString, uf);
        QFETCH(bool, existe);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QCOMPARE(Criticas::Existe_UF(uf), existe);
    }

    // Two declarations; the first lists the United States twice (rows 1 and 2)
    // and Germany once (row 3); the second lists China. The shared royalty table
    // holds the United States under sheet 45 only.
    void existe_pais_duplicado_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("pais");
        // The value of N for the row being edited. That row is left out of the search, so that it
        // does not collide with its own stored country.
        QTest::addColumn<int>("ordemEditada");
        QTest::addColumn<bool>("duplicado");
        const QString lista = "PJ_COMERCIO_ELETRONICO";
        // Leaving out row 1 still finds row 2 with the same country, so the duplicate is reported
        // whichever of the two is being edited.
        QTest::newRow("editing the first of two rows") << lista << "" << "249" << 1 << true;
        QTest::newRow("editing the second of two rows") << lista << "" << "249" << 2 << true;
        QTest::newRow("a row keeping its own country") << lista << "" << "023" << 3 << false;
        QTest::newRow("a row taking a listed country") << lista << "" << "023" << 1 << true;
        // No stored row has 0 as its N, so nothing is left out and a single match is enough.
        QTest::newRow("a new row with a listed country") << lista << "" << "023" << 0 << true;
        QTest::newRow("a country of another declaration") << lista << "" << "160" << 0 << false;
        QTest::newRow("a country not listed") << lista << "" << "105" << 0 << false;
        const QString royalties = "PJ_ROYALTIES_RECEBIDOS_PAGOS";
        // Sheets 45 and 46 use one table, so the sheet code has to narrow the search. For a table
        // with a single list the rows above pass an empty ficha.
        QTest::newRow("shared table, same sheet") << royalties << "45" << "249" << 0 << true;
        QTest::newRow("shared table, other sheet") << royalties << "46" << "249" << 0 << false;
    }
    void existe_pais_duplicado()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, ficha);
        QFETCH(QString, pais);
        QFETCH(int, ordemEditada);
        QFETCH(bool, duplicado);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')", {}, &q));
        // The key must be read before q runs the next INSERT, which replaces it. The new keys are
        // then used for the list rows, so no fixed declaration number is assumed.
        const int declaracao = q.lastInsertId().toInt();
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000262')", {}, &q));
        const int outra = q.lastInsertId().toInt();
        const QString insere = "INSERT INTO PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais, N) VALUES (?, ?, ?)";
        QVERIFY(Banco::Executa(insere, {declaracao, "249", 1}));
        QVERIFY(Banco::Executa(insere, {declaracao, "249", 2}));
        QVERIFY(Banco::Executa(insere, {declaracao, "023", 3}));
        QVERIFY(Banco::Executa(insere, {outra, "160", 1}));
        QVERIFY(Banco::Executa("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Co_Pais, N) "
                               "VALUES (?, '45', '249', 1)", {declaracao}));

        QCOMPARE(Criticas::Existe_Pais_Duplicado(pais, tabela, declaracao, ordemEditada, ficha), duplicado);
    }

    void existe_pais_duplicado_refuses_a_table_without_the_list_columns()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        // The first name is expected to match no table, the second a table lacking the columns the
        // search needs. Either error number is accepted for either name; returning normally
        // reaches QFAIL.
        for (const QString &tabela : {QString("PJ_INEXISTENTE"), QString("PJ_BENS_EXTERIOR")}) {
            try {
                Criticas::Existe_Pais_Duplicado("249", tabela, 1, 0);
                QFAIL(qPrintable(tabela + " accepted"));
            } catch (const RuntimeError::Raised &e) {
                QVERIFY(e.error.number == RuntimeError::TableNotFound || e.error.number == RuntimeError::ItemNotFound);
            }
        }
    }

    // Leaving a CPF field of sheet 03, whose row stores the representative's
    // CPF 11111111111 and the person responsible's 22222222222.
    void valida_cpf_representante_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("ativas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("recusa");
        // A dash in devolvido means that no value is handed back to the field, which value_or
        // below turns into the same dash. An empty string could not express this, as it might be a
        // returned value.
        QTest::addColumn<QString>("devolvido");
        const QString repr = "CPF_REPRESENTANTE", resp = "CPF_RESPONSAVEL";
        QTest::newRow("empty") << "   " << repr << "Edicao" << -1 << "" << false << "-";
        // 12345678900 misses only its last digit, which should be 9. The field gets back the
        // stored CPF that belongs to its kind: the representative's here, the responsible person's
        // in the next row.
        QTest::newRow("invalid representative") << "12345678900" << repr << "Edicao" << -1 << "030040" << true
                                                << "11111111111";
        QTest::newRow("invalid responsible") << "12345678900" << resp << "Edicao" << -1 << "030040" << true
                                             << "22222222222";
        // With Mensagens_Ativas at 0 the box is dropped but the refusal and the restored value
        // remain, so silence does not mean acceptance.
        QTest::newRow("invalid, no box allowed") << "12345678900" << repr << "Edicao" << 0 << "" << true
                                                 << "11111111111";
        // A valid CPF that differs from the stored one brings a notice for the representative
        // only. While editing, the field is refused without being given its old value back; the
        // responsible person's CPF changes with no notice at all.
        QTest::newRow("new representative") << "12345678909" << repr << "Edicao" << -1 << "030055" << true << "-";
        QTest::newRow("kind in lower case") << "12345678909" << "cpf_representante" << "Edicao" << -1 << "030055"
                                            << true << "-";
        // Outside editing the notice still appears, even with Mensagens_Ativas at 0, but the value
        // is no longer refused.
        QTest::newRow("new representative, not editing") << "12345678909" << repr << "Menu" << 0 << "030055"
                                                         << false << "-";
        QTest::newRow("same representative") << " 11111111111" << repr << "Edicao" << -1 << "" << false << "-";
        QTest::newRow("new responsible") << "12345678909" << resp << "Edicao" << -1 << "" << false << "-";
    }
    void valida_cpf_representante()
    {
        QFETCH(QString, valor);
        QFETCH(QString, tipo);
        QFETCH(QString, modo);
        QFETCH(int, ativas);
        QFETCH(QString, mensagem);
        QFETCH(bool, recusa);
        QFETCH(QString, devolvido);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        ScriptedResponder respostas;
        VarPublica::Modo_Edicao = modo;
        VarPublica::Mensagens_Ativas = short(ativas);
        const auto r = Criticas::Valida_CPF_Representante(valor, tipo, "11111111111", "22222222222", "Ficha 03");
        // Restored before the first comparison, because a failing QCOMPARE returns from the
        // function at once and would leave the edit mode set for the next row.
        VarPublica::Modo_Edicao.clear();
        VarPublica::Mensagens_Ativas = 0;

        // mensagem serves twice: empty means that no box may appear, and otherwise its code
        // decides the style expected below. The count is compared first so that pedidos[0] is not
        // read from an empty list.
        QCOMPARE(respostas.pedidos.size(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty())
            QCOMPARE(respostas.pedidos[0].estilo, mensagem == u"030040" ? 16 : 64);
        QCOMPARE(r.recusa, recusa);
        // Focus goes back to the field after a box as well as after a refusal, so the silent
        // refusal returns it too.
        QCOMPARE(r.devolveFoco, !mensagem.isEmpty() || recusa);
        QCOMPARE(r.valorDevolvido.value_or("-"), devolvido);
        // Depends on the mode and the message switch alone, not on whether the value was accepted.
        QCOMPARE(r.atualizaDados, modo == u"Edicao" && ativas == -1);
    }

    // The notice tells of a change: a first CPF where none was stored is none.
    void primeiro_cpf_do_representante_sem_aviso()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        ScriptedResponder respostas;
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        VarPublica::Mensagens_Ativas = -1;
        // A CPF never filled in may be stored as nothing or as blanks, and both must count as
        // absent. The requests of both passes gather in the same responder and are checked once
        // after the loop.
        for (const QString &guardado : {QString(), QStringLiteral("           ")}) {
            const auto r = Criticas::Valida_CPF_Representante("12345678909", "CPF_REPRESENTANTE", guardado, "", "Ficha 03");
            QVERIFY(!r.recusa);
            QVERIFY(!r.devolveFoco);
        }
        VarPublica::Modo_Edicao.clear();
        VarPublica::Mensagens_Ativas = 0;
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void avisa_retificadora()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        ScriptedResponder respostas;
        int marcada = 1, desmarcada = 0;
        // The unticked case runs first on an empty request list, so the single request counted
        // later can only come from the ticked call.
        Criticas::Avisa_Retificadora(desmarcada, "Nova Declaração");
        QVERIFY(respostas.pedidos.isEmpty());
        Criticas::Avisa_Retificadora(marcada, "Nova Declaração");
        // The flag is read again after the call to make sure the notice informs without unticking
        // it.
        QCOMPARE(marcada, 1);
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(respostas.pedidos[0].estilo, 64);
        QCOMPARE(respostas.pedidos[0].texto, Geral::Obtem_Mensagem("000053"));
    }
};

// Supplies a main built on QCoreApplication, without a graphical interface, so message boxes have
// to go through the responder. The moc include must follow because the Q_OBJECT class is declared
// in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Criticas)
#include "tst_Criticas.moc"
