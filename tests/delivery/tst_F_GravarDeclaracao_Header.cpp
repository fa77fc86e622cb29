/*
 * These tests write the header and the R01 record of a delivery file into a memory buffer and
 * compare the bytes column by column. Each test opens a declaration in the test database, runs an
 * Arquivo_Entrega over a QBuffer and cuts the result with Colunas, which counts from 1 and
 * includes both ends. Grava follows the real order, R01, then a sheet record, then the header,
 * because the header depends on the running value of the records before it. Grava_Header skips the
 * body and plants that running value instead, so expected control digits can be written down by
 * hand. Refused values must leave the buffer empty and show a message box, while a missing
 * declaration raises an error.
 */
#include "Declaracao_Entrega_Teste.h"

#include "foundation/Criticas.h"

#include <zlib.h>

using namespace F_GravarDeclaracao;
using namespace MessageService;

namespace {

// Seventy characters with accents, against a name column of sixty. The header must drop the
// accents, raise the case and cut after "BATISTA ", whose space is the sixtieth character.
const QString Nome_70 = QStringLiteral("Comércio de Peças e Acessórios Automotivos São João Batista do Sul EPP");

// A special rectifying declaration with an event, its period up to the event.
const QStringList Especial_Retificadora{
    "In_Situacao_Declaracao=1", "In_Evento=3", "Da_Evento=15062011", "Da_Periodo_Final=1506",
    "In_Retificadora=1", "Nu_RecDecRetificada=123456789012", "No_Nome_Empresarial=" + Nome_70,
};

// A sheet record of the body, as long as the dictionary wants sheet 12A's.
QString Registro_Ficha(const QString &valor)
{
    // The text is padded to 290 characters, twelve fewer than the 302 handed to
    // Grava_Registro_QTA. The header keeps the same twelve at its own end: ten for a check value
    // and two for the line ending. Changing valor changes one character of the body and nothing
    // else.
    return (QStringLiteral("R12A0401") + QStringLiteral("11222333000181") + QStringLiteral("00") + valor)
        .leftJustified(302 - 12, u'0');
}

}

// Qt Test calls init and cleanup around every test function and every data row, so each one starts
// from a fresh Prepara and must open its own declaration before writing.
class tst_F_GravarDeclaracao_Header : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    // Writes R01, a sheet record and the header of the open declaration as the
    // writing step orders them, and returns the bytes.
    QByteArray Grava(const QString &registroFicha = Registro_Ficha(QStringLiteral("1")))
    {
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        // A set result from AbreArquivoQTA means the opening failed. Any failed step makes Grava
        // return an empty array, which the callers notice through isEmpty or through a column
        // comparison that cannot match.
        if (arquivo.AbreArquivoQTA().isSet() || !arquivo.Grava_R01(Obtem_Tamanho_Registro(QStringLiteral("01"))))
            return {};
        // The local string is what the writer gets to work on, so the caller's argument stays as
        // it was.
        QString ficha = registroFicha;
        if (!arquivo.Grava_Registro_QTA(ficha, 302))
            return {};
        const quint32 antes = arquivo.Valor_Acumulado;
        // The header must not feed the running value it is derived from, so Valor_Acumulado has to
        // be the same before and after. The record count of 3 covers R01, the sheet record and the
        // header itself.
        if (!arquivo.GravarHeader() || arquivo.Valor_Acumulado != antes || arquivo.Qtd_Registros != 3)
            return {};
        return buffer.data();
    }

    // The header alone, over a running value the test gives.
    QByteArray Grava_Header(const QString &controle = QStringLiteral("1234567890"), bool *ok = nullptr)
    {
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        // An arbitrary number that GravarHeader must leave alone. The control value is taken from
        // Texto_Acumulado, which is why a test can choose its ten digits freely.
        arquivo.Valor_Acumulado = 4242;
        arquivo.Texto_Acumulado = controle;
        const bool gravado = arquivo.GravarHeader();
        if (ok)
            *ok = gravado;
        // The text returned here matches no expected header and is not empty either, so a moved
        // running value fails the calling test, including those that expect no output.
        if (arquivo.Valor_Acumulado != 4242)
            return "running value moved";
        return buffer.data();
    }

    static QByteArray R01(const QByteArray &arquivo) { return Linhas(arquivo).value(1); }

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void header_of_a_normal_original_declaration()
    {
        Abre_Declaracao();
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        const QByteArray arquivo = Grava_Header();
        // 374 columns of data plus carriage return and line feed.
        QCOMPARE(arquivo.size(), 376);
        QVERIFY(arquivo.endsWith("\r\n"));
        const QByteArray h = arquivo.left(374);
        QCOMPARE(Colunas(h, 1, 8), QByteArray("KOVA    "));
        QCOMPARE(Colunas(h, 9, 16), QByteArray("20112010"));
        QCOMPARE(Colunas(h, 17, 20), QByteArray("2181"));
        QCOMPARE(Colunas(h, 21, 39), QByteArray("0112223330001812100"));
        QCOMPARE(Colunas(h, 40, 99), QByteArray("METALURGICA HORIZONTE LTDA").leftJustified(60));
        QCOMPARE(Colunas(h, 100, 101), QByteArray("SP"));
        QCOMPARE(Colunas(h, 102, 112), QByteArray("12345678901"));
        QCOMPARE(Colunas(h, 113, 125), QByteArray("0011144477735"));
        // Dates are day, month and four-digit year without separators: 01012010 followed by
        // 31122010. With no event, the columns after them are filled with zeros and not with
        // blanks.
        QCOMPARE(Colunas(h, 126, 141), QByteArray("0101201031122010"));
        QCOMPARE(Colunas(h, 142, 151), QByteArray("0000000000"));
        QCOMPARE(Colunas(h, 152, 161), QByteArray(10, ' '));
        QCOMPARE(Colunas(h, 162, 177), QByteArray("0200000000000000"));
        QCOMPARE(Colunas(h, 178, 237), Colunas(h, 40, 99));
        QCOMPARE(Colunas(h, 252, 252), QByteArray("0"));
        QCOMPARE(Colunas(h, 253, 364), QByteArray(112, ' '));
        // GravarHeader also publishes the control value in this global, so it must equal the text
        // the file was given.
        QCOMPARE(VarPublica::Valor_Controle, QString("1234567890"));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    void header_of_a_special_rectifying_declaration()
    {
        Abre_Declaracao(Especial_Retificadora);
        const QByteArray h = Grava_Header().left(374);
        QCOMPARE(Colunas(h, 9, 16), QByteArray("20112011"));
        QCOMPARE(Colunas(h, 21, 21), QByteArray("1"));
        const QByteArray nome = "COMERCIO DE PECAS E ACESSORIOS AUTOMOTIVOS SAO JOAO BATISTA ";
        QCOMPARE(Colunas(h, 40, 99), nome);
        QCOMPARE(Colunas(h, 178, 237), nome);
        QCOMPARE(Colunas(h, 113, 125), QByteArray("03") + QByteArray(11, ' '));   // no representative
        // Start of the period, end of the period and event date, eight digits each. The stored end
        // 1506 has only day and month; the header completes it to 15062011, the same day as the
        // event.
        QCOMPARE(Colunas(h, 126, 149), QByteArray("010120111506201115062011"));
        // The stored receipt number has twelve digits, 123456789012, and the header carries only
        // the first ten. R01 carries all twelve.
        QCOMPARE(Colunas(h, 152, 161), QByteArray("1234567890"));
    }

    // The identifier: a leading digit, the control value's ten digits in a
    // fixed order, the CNPJ's first check digit and two modulus-11 digits.
    void identifier_and_check_value()
    {
        Abre_Declaracao();
        const QByteArray h = Grava_Header(QStringLiteral("1234567890")).left(374);
        const QByteArray identificador = Colunas(h, 238, 251);
        // From the control value 1234567890 the digits are taken from both ends inwards: tenth,
        // first, ninth, second and so on, giving 0192837465. With the leading 1 and the 8 from
        // CNPJ 11222333000181 this makes 101928374658.
        QCOMPARE(identificador.left(12), QByteArray("101928374658"));
        QVERIFY(Criticas::Confere_Digito_Modulo11(QString::fromLatin1(identificador), 13, 9));
        QVERIFY(Criticas::Confere_Digito_Modulo11(QString::fromLatin1(identificador), 14, 9));

        // The check value is a CRC-32 over the first eight CNPJ digits, the text ".DEC" and the
        // header up to column 364, here "11222333.DEC" and then the record. Its own columns, 365
        // to 374, stay out of the sum. Ten digits hold any 32-bit value, and shorter ones are
        // filled with zeros on the left.
        const QByteArray entrada = Colunas(h, 22, 29) + ".DEC" + h.left(364);
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(entrada.constData()), uInt(entrada.size()));
        QCOMPARE(Colunas(h, 365, 374), QByteArray::number(quint64(crc)).rightJustified(10, '0'));
    }

    void header_read_back_by_the_layout()
    {
        Abre_Declaracao(Especial_Retificadora);
        // fromLatin1 turns each byte into one character, so the layout's column positions still
        // hold in the QString.
        const Registro_Fixo h = Registro_Fixo::Le(tpHeaderDeclaracao, QString::fromLatin1(Grava_Header()));
        QCOMPARE(h.Campo("Nu_Controle"), QString("1234567890"));
        QCOMPARE(h.Campo("Nu_RecDecRetificada"), QString("1234567890"));
        QCOMPARE(h.Campo("Ds_Final"), QString("   "));
    }

    // The same declaration gives the same header; a body record changed moves
    // the control value, the identifier and the header's check value.
    void header_follows_the_body()
    {
        Abre_Declaracao();
        const QByteArray primeiro = Grava();
        QVERIFY(!primeiro.isEmpty());
        // A second run over the same declaration must not pick up anything the first one left in
        // global state.
        QCOMPARE(Grava(), primeiro);
        const QByteArray outro = Grava(Registro_Ficha(QStringLiteral("2")));
        QVERIFY(!outro.isEmpty());
        const QByteArray h1 = Linhas(primeiro).value(0), h2 = Linhas(outro).value(0);
        QCOMPARE(Colunas(h1, 1, 101), Colunas(h2, 1, 101));
        QVERIFY(Colunas(h1, 102, 111) != Colunas(h2, 102, 111));
        QVERIFY(Colunas(h1, 238, 251) != Colunas(h2, 238, 251));
        QVERIFY(Colunas(h1, 365, 374) != Colunas(h2, 365, 374));
        // Column 112 follows the ten control digits and stays put, so the comparison resumes there
        // and runs up to the identifier.
        QCOMPARE(Colunas(h1, 112, 237), Colunas(h2, 112, 237));
    }

    void header_with_an_invalid_character_is_not_written()
    {
        Abre_Declaracao({"No_Nome_Empresarial=Horizonte 100% Ltda"});
        // Starting from true proves that the false checked below came from GravarHeader.
        bool ok = true;
        QCOMPARE(Grava_Header(QStringLiteral("1234567890"), &ok), QByteArray());
        QVERIFY(!ok);
        QCOMPARE(caixas->textos(),
                 QStringList{"Registro referente ao Header da Declaração contem algum caracter inválido."});
        QCOMPARE(caixas->pedidos.first().titulo, QString("Gravar Declaração"));
        QCOMPARE(caixas->pedidos.first().icone(), vbCritical);
    }

    void header_with_a_base_beyond_the_range_is_not_written()
    {
        Abre_Declaracao({"In_Forma_Tributacao=3"});
        // The arguments are sheet, line, quarter and amount. 5e12 is more than 14 digits of cents
        // can hold. The header needs the penalty base, so the failure of that calculation surfaces
        // here as a message box naming the sheet and quarter, and no header is written.
        Define_Linha(15, 29, 2, 5e12);
        bool ok = true;
        QCOMPARE(Grava_Header(QStringLiteral("1234567890"), &ok), QByteArray());
        QVERIFY(!ok);
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(caixas->pedidos.first().texto.contains(u"R15 (ficha 15, 2º trimestre)"));
    }

    // A Null column is blank or 0, never a failure.
    void null_columns_are_blank_or_zero()
    {
        Abre_Declaracao();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Da_Evento = NULL, In_Desenquadramento = NULL, "
                                              "In_Importacao = NULL, Va_RBT = NULL, In_FinorFinamFunres = NULL, "
                                              "Co_UF_Logradouro = NULL, In_Paes = NULL WHERE In_Declaracao = ?"),
                               {chave}));
        const QByteArray arquivo = Grava();
        QVERIFY(!arquivo.isEmpty());
        const QByteArray h = Linhas(arquivo).value(0);
        QCOMPARE(Colunas(h, 142, 151), QByteArray("0000000000"));
        QCOMPARE(Colunas(h, 100, 101), QByteArray("  "));
        QCOMPARE(Colunas(R01(arquivo), 102, 115), QByteArray(14, '0'));
    }

    void key_not_stored_is_raised()
    {
        Abre_Declaracao();
        // A key one above the stored one finds no row. This is raised as an error, unlike a bad
        // value, which returns false with a message.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = chave + 1;
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        for (bool header : {true, false}) {
            try {
                header ? arquivo.GravarHeader() : arquivo.Grava_R01(128);
                QFAIL("a record without a declaration");
            } catch (const RuntimeError::Raised &erro) {
                QCOMPARE(erro.error.number, RuntimeError::NoCurrentRecord);
            }
        }
        QCOMPARE(buffer.size(), 0);
    }

    void r01_of_a_normal_original_declaration()
    {
        Abre_Declaracao({"In_Capacitacao_Informatica", "In_IPI", "In_ALC", "In_PJ_Sujeita_Aliquota_CSLL_15",
                         "Va_RBT=1234.56"});
        const QByteArray r = R01(Grava());
        QCOMPARE(r.size(), 126);
        // The dictionary length counts the two bytes of the line ending, which the line cut out by
        // R01 no longer has: 126 + 2 = 128.
        QCOMPARE(Obtem_Tamanho_Registro(QStringLiteral("01")), r.size() + 2);
        QCOMPARE(Colunas(r, 1, 24), QByteArray("R01 00001122233300018100"));
        QCOMPARE(Colunas(r, 25, 36), QByteArray(12, '0'));
        QCOMPARE(Colunas(r, 37, 49), QByteArray("0000001013112"));
        QCOMPARE(Colunas(r, 50, 53), QByteArray("0011"));
        // The answers in R01's order: In_IPI first, then In_Capacitacao_Informatica
        // eleventh, In_ALC last.
        QCOMPARE(Colunas(r, 63, 90), QByteArray("1000000000100000000000000001"));
        QCOMPARE(Colunas(r, 91, 101), QByteArray("00000000000"));
        // 1234.56 becomes 123456 cents, filled with zeros to 14 characters. The 1 behind it, in
        // column 116, is the answer of In_PJ_Sujeita_Aliquota_CSLL_15.
        QCOMPARE(Colunas(r, 102, 116), QByteArray("000000001234561"));
        QCOMPARE(Registro_Fixo::Le(tpRegistroR01, QString::fromLatin1(r)).Campo("Va_RBT"), QString("00000000123456"));
    }

    void r01_of_a_special_rectifying_declaration()
    {
        Abre_Declaracao(Especial_Retificadora);
        const QByteArray r = R01(Grava());
        // The twelve-digit receipt number fills columns 25 to 36. The event's 3 follows with its
        // day and month, 1506, and then the period as 0101 and 1506, without years.
        QCOMPARE(Colunas(r, 23, 49), QByteArray("1112345678901231506") + "01011506");
    }

    void r01_assessment_by_form_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QByteArray>("colunas");
        QTest::newRow("real profit") << "1" << QByteArray("200110000");
        QTest::newRow("immune") << "6" << QByteArray("200110000");
        QTest::newRow("real and presumed") << "8" << QByteArray("000001100");
        QTest::newRow("real, presumed and arbitrated") << "9" << QByteArray("000001100");
    }
    void r01_assessment_by_form()
    {
        QFETCH(QString, forma);
        QFETCH(QByteArray, colunas);
        // The two quarter masks differ so that the output shows which one was used. Forms 1 and 6
        // give 0011 in columns 55 to 58 and zeros after it; forms 8 and 9 give zeros there and
        // 1100 in columns 59 to 62.
        Abre_Declaracao({"In_Forma_Tributacao=" + forma, "In_Trimestres_Arbitramento=0011",
                         "In_Trimestres_Apuracao_IR_CSLL=1100"});
        QCOMPARE(Colunas(R01(Grava()), 54, 62), colunas);
    }

    void r01_gross_revenue_data()
    {
        QTest::addColumn<double>("receita");
        QTest::addColumn<QByteArray>("texto");
        // The minus sign takes one of the 14 characters, leaving 13 for digits.
        QTest::newRow("negative") << -1234.56 << QByteArray("-0000000123456");
        QTest::newRow("zero") << 0.0 << QByteArray(14, '0');
        QTest::newRow("positive") << 1234.56 << QByteArray("00000000123456");
    }
    void r01_gross_revenue()
    {
        QFETCH(double, receita);
        QFETCH(QByteArray, texto);
        // QString::number keeps six significant digits by default, just enough for 1234.56. A
        // longer amount added to the table would be rounded before it is stored.
        Abre_Declaracao({"Va_RBT=" + QString::number(receita)});
        QCOMPARE(Colunas(R01(Grava()), 102, 115), texto);
    }

    void r01_gross_revenue_beyond_the_range_is_not_written()
    {
        // 1e13 is 10^15 in cents, sixteen digits for a field of fourteen. The record must be
        // refused whole, with nothing written, and not cut to fit.
        Abre_Declaracao({"Va_RBT=1e13"});
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QVERIFY(!arquivo.Grava_R01(128));
        QCOMPARE(buffer.size(), 0);
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(caixas->pedidos.first().texto.contains(u"receita bruta"));
    }
};

// The class is declared in a source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
QTEST_MAIN(tst_F_GravarDeclaracao_Header)
#include "tst_F_GravarDeclaracao_Header.moc"
