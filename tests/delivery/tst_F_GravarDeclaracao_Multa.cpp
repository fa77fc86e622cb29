/*
 * These tests check how the penalty base of a declaration is chosen, summed and turned into text.
 * Formata_Valor_Entrega is tested alone for rounding and range. Calcula_Base_Multa reads the open
 * declaration and its stored sheet lines, returns the amount as 14 characters and puts a two-digit
 * kind in its argument. Tests therefore open the declaration first, then store lines, then
 * calculate. Amounts out of range throw FalhaCalculo, and a declaration that is not stored raises
 * a runtime error.
 */
#include "Declaracao_Entrega_Teste.h"

#include "sheets/model/Valor.h"

using namespace F_GravarDeclaracao;

// The rows of kind_and_amount_data often store a large amount on a line that the kind must not
// read, so a wrong choice of line shows up at once in the total.
class tst_F_GravarDeclaracao_Multa : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    // Stores "ficha/trimestre/linha=valor" entries.
    void Define_Linhas(const QStringList &linhas)
    {
        for (const QString &l : linhas) {
            const QStringList partes = l.section(u'=', 0, 0).split(u'/');
            Define_Linha(partes[0].toInt(), partes[2].toInt(), partes[1].toInt(), l.section(u'=', 1).toDouble());
        }
    }

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void amount_in_whole_cents_data()
    {
        QTest::addColumn<qint64>("bruto");
        QTest::addColumn<QString>("texto");
        // The raw value counts hundredths of a cent: -12345600 is -1234.56, or 123456 cents behind
        // a minus sign.
        QTest::newRow("negative") << qint64(-12345600) << "-0000000123456";
        QTest::newRow("zero") << qint64(0) << "00000000000000";
        QTest::newRow("positive") << qint64(12345600) << "00000000123456";
        // Halves round away from zero, so 50 raw units give one cent and -50 give minus one cent.
        QTest::newRow("half a cent up") << qint64(50) << "00000000000001";
        QTest::newRow("half a cent, negative") << qint64(-50) << "-0000000000001";
        QTest::newRow("below half a cent, negative: no minus zero") << qint64(-49) << "00000000000000";
        // The limits are not symmetric. A positive amount may use all 14 characters as digits, a
        // negative one only 13 because of the sign.
        QTest::newRow("largest") << Valor::maximoDeclaracao().bruto() << "99999999999999";
        QTest::newRow("smallest") << Valor::minimoDeclaracao().bruto() << "-9999999999999";
        // One raw unit past either limit yields no text at all. The empty string in the table
        // stands for the missing optional.
        QTest::newRow("beyond the largest") << Valor::maximoDeclaracao().bruto() + 1 << "";
        QTest::newRow("beyond the smallest") << Valor::minimoDeclaracao().bruto() - 1 << "";
    }
    void amount_in_whole_cents()
    {
        QFETCH(qint64, bruto);
        QFETCH(QString, texto);
        const std::optional<QString> formatado = Formata_Valor_Entrega(Valor::deBruto(bruto));
        QCOMPARE(formatado.value_or(QString()), texto);
    }

    // Every kind of base, and the combinations without one. Values are
    // "sheet/quarter/line=amount"; annual sheets store quarter 4.
    void kind_and_amount_data()
    {
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        const QString anual = QStringLiteral("In_Forma_Apuracao=1");
        const QString trimestral = QStringLiteral("In_Forma_Apuracao=2");
        const QStringList r15{"15/1/29=100", "15/2/30=50.5", "15/4/40=10"};   // 160,50

        QTest::newRow("01 annual real profit: quarter 4 only")
            << QStringList{"In_Forma_Tributacao=1", anual, "In_Trimestres_Periodo=0011"}
            << QStringList{"12/4/1=1000", "12/4/22=5", "12/4/9=105", "12/3/1=777"} << "01" << "00000000090000";
        QTest::newRow("02 quarterly real profit: a loss counts 0")
            << QStringList{"In_Forma_Tributacao=1", trimestral}
            << QStringList{"12/1/1=100", "12/2/3=50", "12/3/2=30"} << "02" << "00000000013000";
        QTest::newRow("real profit, other assessment: no kind, no amount")
            << QStringList{"In_Forma_Tributacao=1", "In_Forma_Apuracao=0"} << QStringList{"12/1/1=100"} << ""
            << "00000000000000";
        QTest::newRow("03 presumed, Refis with exemption")
            << QStringList{"In_Forma_Tributacao=2", "In_Refis", "In_Isencao_Reducao"}
            << QStringList{"14/1/26=1", "14/2/62=20", "14/4/76=2.5"} << "03" << "00000000002250";
        QTest::newRow("04 presumed") << QStringList{"In_Forma_Tributacao=2", "In_Refis"}
                                     << QStringList{"14/1/26=1", "14/3/37=4", "14/2/62=20"} << "04" << "00000000000500";
        // Kind 05 keeps a negative total, unlike kind 21 below, which floors each quarter.
        QTest::newRow("05 arbitrated: negative sum") << QStringList{"In_Forma_Tributacao=3"}
                                                      << QStringList{"15/2/29=-1234.56"} << "05" << "-0000000123456";
        QTest::newRow("05 half a cent rounds up") << QStringList{"In_Forma_Tributacao=3"} << QStringList{"15/1/29=0.005"}
                                                  << "05" << "00000000000001";
        // The period mask has one digit per quarter. 0011 leaves out quarters 1 and 2 with their
        // 1000 each, so only 1 + 2 = 3 remains.
        QTest::newRow("05 period from quarter 3")
            << QStringList{"In_Forma_Tributacao=3", "In_Trimestres_Periodo=0011"}
            << QStringList{"15/1/29=1000", "15/2/29=1000", "15/3/29=1", "15/4/31=2"} << "05" << "00000000000300";
        QTest::newRow("06 presumed and arbitrated, Refis with exemption")
            << QStringList{"In_Forma_Tributacao=5", "In_Refis", "In_Isencao_Reducao"}
            << (QStringList{"14/1/63=1", "14/1/27=1000"} + r15) << "06" << "00000000016150";
        QTest::newRow("07 presumed and arbitrated") << QStringList{"In_Forma_Tributacao=5"}
                                                    << (QStringList{"14/1/63=1000", "14/1/27=1"} + r15) << "07"
                                                    << "00000000016150";
        // The annual result, 1000 - 200 = 800, is added once to the 160.50 of sheet 15 and not
        // once for each quarter that has a row there.
        QTest::newRow("08 annual with a profit, added once")
            << QStringList{"In_Forma_Tributacao=4", anual} << (QStringList{"12/4/1=1000", "12/4/3=200"} + r15) << "08"
            << "00000000096050";
        // The sign of the annual result decides the kind. At -500 it becomes 09 and the loss does
        // not reduce the 160.50.
        QTest::newRow("09 annual with a loss: sheet 15 alone")
            << QStringList{"In_Forma_Tributacao=4", anual} << (QStringList{"12/4/3=500"} + r15) << "09"
            << "00000000016050";
        // Quarter 2 adds nothing, so the total is 40 + 160.50 = 200.50.
        QTest::newRow("10 quarterly real and arbitrated")
            << QStringList{"In_Forma_Tributacao=4", trimestral}
            << (QStringList{"12/1/1=40", "12/2/4=99"} + r15) << "10" << "00000000020050";
        QTest::newRow("11 real and presumed, Refis with exploration profit")
            << QStringList{"In_Forma_Tributacao=8", trimestral, "In_Refis", "In_Lucro_Exploracao"}
            << QStringList{"14/1/64=7", "14/1/28=1000", "12/2/2=3"} << "11" << "00000000001000";
        QTest::newRow("12 real and presumed")
            << QStringList{"In_Forma_Tributacao=8", trimestral, "In_Refis", "In_Isencao_Reducao"}
            << QStringList{"14/1/64=1000", "14/1/28=7", "12/2/2=3"} << "12" << "00000000001000";
        QTest::newRow("13 real, presumed and arbitrated, Refis with exploration profit")
            << QStringList{"In_Forma_Tributacao=9", trimestral, "In_Refis", "In_Lucro_Exploracao"}
            << (QStringList{"14/1/62=7", "12/3/22=3"} + r15) << "13" << "00000000017050";
        QTest::newRow("14 real, presumed and arbitrated")
            << QStringList{"In_Forma_Tributacao=9", trimestral} << (QStringList{"14/1/26=7", "12/3/22=3"} + r15) << "14"
            << "00000000017050";
        QTest::newRow("15 qualification 2, annual: quarter 4 of B12")
            << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Tributacao=1", anual}
            << QStringList{"12/4/1=100", "12/4/18=30", "12/4/22=1000", "12/4/9=1000", "12/4/8=10"} << "15"
            << "00000000012000";
        // Quarter 2 is a loss of 30 and counts 0. Without the floor it would cancel the 30 of
        // quarter 1.
        QTest::newRow("16 qualification 3, quarterly")
            << QStringList{"In_Qualificacao_PJ=3", "In_Forma_Tributacao=1", trimestral}
            << QStringList{"12/1/18=30", "12/2/3=30"} << "16" << "00000000003000";
        QTest::newRow("17 qualification 2, annual with a profit")
            << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Tributacao=4", anual}
            << (QStringList{"12/4/18=100"} + r15) << "17" << "00000000026050";
        QTest::newRow("18 qualification 2, annual without a profit")
            << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Tributacao=4", anual}
            << (QStringList{"12/4/5=100"} + r15) << "18" << "00000000016050";
        QTest::newRow("19 qualification 3, quarterly")
            << QStringList{"In_Qualificacao_PJ=3", "In_Forma_Tributacao=4", trimestral}
            << (QStringList{"12/2/18=100", "12/3/6=5"} + r15) << "19" << "00000000026050";
        // The kind is set although the amount is zero: the 100 stored on sheet 15 is not part of
        // this base.
        QTest::newRow("20 immune with another qualification")
            << QStringList{"In_Qualificacao_PJ=0", "In_Forma_Tributacao=6"} << QStringList{"15/1/29=100"} << "20"
            << "00000000000000";
        // Quarter 2 is negative and counts 0, so 100 + 0 + 0.50 = 100.50; a plain sum would give
        // 40.50.
        QTest::newRow("21 qualification 2, arbitrated: a negative quarter counts 0")
            << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Tributacao=3"}
            << QStringList{"15/1/29=100", "15/2/29=-60", "15/3/40=0.5"} << "21" << "00000000010050";
        QTest::newRow("qualification 1, immune: no kind")
            << QStringList{"In_Qualificacao_PJ=1", "In_Forma_Tributacao=6"} << QStringList{"15/1/29=100"} << ""
            << "00000000000000";
        QTest::newRow("qualification 2, exempt: no kind")
            << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Tributacao=7"} << QStringList{} << "" << "00000000000000";
    }
    void kind_and_amount()
    {
        QFETCH(QStringList, colunas);
        QFETCH(QStringList, linhas);
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        Abre_Declaracao(colunas);
        Define_Linhas(linhas);
        // The filler shows that the function sets the kind itself, also where the expected kind is
        // blank.
        QString calculado = QStringLiteral("xx");
        QCOMPARE(Calcula_Base_Multa(calculado), valor);
        QCOMPARE(calculado, tipo);
    }

    // A Null line of a row counts 0 and keeps the row's other lines.
    void null_line_counts_zero()
    {
        Abre_Declaracao({"In_Forma_Tributacao=3"});
        Define_Linha(15, 29, 1, 100);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_LUCRO_ARBITRADO SET Linha_30 = NULL WHERE In_Declaracao = ?"),
                               {chave}));
        QString tipo;
        QCOMPARE(Calcula_Base_Multa(tipo), QString("00000000010000"));
    }

    void term_beyond_the_range_is_refused_by_name()
    {
        Abre_Declaracao({"In_Forma_Tributacao=4", "In_Forma_Apuracao=2"});
        Define_Linha(15, 29, 1, 10);
        // The largest amount is 999,999,999,999.99, so 1e12 is one cent too much. The valid 10 in
        // quarter 1 makes sure the message names the quarter at fault and not just the first one
        // read.
        Define_Linha(15, 30, 3, 1e12);
        QString tipo;
        try {
            Calcula_Base_Multa(tipo);
            QFAIL("the base was computed");
        } catch (const FalhaCalculo &falha) {
            QVERIFY2(falha.descricao().contains(u"R15 (ficha 15, 3º trimestre)"), qPrintable(falha.descricao()));
        }
        // The kind must stay unset when the calculation throws, so a caller is not left with a
        // kind that has no amount.
        QCOMPARE(tipo, QString());
    }

    // Terms within the range whose total is not: never cut to 14 characters.
    void total_beyond_the_range_is_refused()
    {
        Abre_Declaracao({"In_Forma_Tributacao=3"});
        for (int q = 1; q <= 4; ++q)
            Define_Linha(15, 29, q, 400'000'000'000.0);
        QString tipo;
        QVERIFY_THROWS_EXCEPTION(FalhaCalculo, Calcula_Base_Multa(tipo));
    }

    void key_not_stored_is_raised()
    {
        Abre_Declaracao();
        // The sheet lines are not the point here: the declaration row itself is missing, which
        // must raise an error and not pass as a base of zero.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = chave + 1;
        QString tipo;
        try {
            Calcula_Base_Multa(tipo);
            QFAIL("a base without a declaration");
        } catch (const RuntimeError::Raised &erro) {
            QCOMPARE(erro.error.number, RuntimeError::NoCurrentRecord);
        }
    }
};

// As this class also lives in a source file, its moc output is included right after the generated
// main function.
QTEST_MAIN(tst_F_GravarDeclaracao_Multa)
#include "tst_F_GravarDeclaracao_Multa.moc"
