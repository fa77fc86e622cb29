/*
 * Checks the writing of a declaration's sheets as fixed-position records. Format codes and record
 * keys are tested by calling Formata_Campo and Monta_CHAVE_QTA directly. The writer's tests store
 * rows by SQL, run Arquivo_Entrega over a memory buffer through Grava or Grava_Bem, and compare
 * the bytes that come out. Expected values come from literals, from SQLite's own ORDER BY, or from
 * the layout rows of DIC_LINHAS. The tests share the open declaration's key, the global
 * Declaracao_Corrente and the recorded messages, so the declaration must be in place before its
 * sheets are written.
 */
#include "Declaracao_Entrega_Teste.h"
#include "../../benchmarks/Declaracao_Maxima.h"

#include "delivery/F_GravarDeclaracao_Fichas.h"
#include "delivery/F_GravarDeclaracao_Fichas_Interno.h"
#include "delivery/F_ImportarDeclaracao_Leiaute.h"
#include "foundation/Leitura_Resposta.h"
#include "platform/CheckValue.h"
#include "platform/PreparedStatement.h"
#include "platform/Schema.h"
#include "shell/Tree_View.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace F_GravarDeclaracao;

// Lets the refusal table hold the enum as a column: addColumn and QFETCH carry their values by
// meta type.
Q_DECLARE_METATYPE(F_GravarDeclaracao::Falha_Campo)

namespace {

// A row of the given columns and values, as a query would hand it over.
QSqlRecord Linha(const QVariantMap &campos)
{
    // Each field takes its type from the value given. A QVariantMap iterates by key, so the
    // columns come out in alphabetical order and not as listed in the call; the record must
    // therefore be read by column name and not by position.
    QSqlRecord r;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        r.append(f);
    }
    return r;
}

// Takes an amount already in hundredths and pads it with zeros: Centavos(1234) is 00000000001234
// and Centavos(150, 5) is 00150. A number wider than the field is not cut. A negative one would
// get its zeros before the minus, so pass only zero or more.
QString Centavos(qint64 centavos, int largura = 14)
{
    return QString::number(centavos).rightJustified(largura, u'0');
}

// The text of a record without its check value.
QByteArray Texto(const QByteArray &linha)
{
    // The check value fills the last ten bytes. An empty line, such as value(0) gives for a list
    // without records, comes back empty, because a negative length counts as zero.
    return linha.left(linha.size() - 10);
}

}

// Test fixture of the writer. From the base class come chave, the key under which rows are stored
// and read, and caixas, which keeps the messages raised during a writing. Qt Test pairs a slot
// with the slot of the same name ending in _data and runs it once for each row added there.
class tst_F_GravarDeclaracao_Fichas : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    // The records that writing one sheet (or, with an empty code, every sheet
    // of the open declaration) puts after the header's place, without their
    // line ends; ok tells whether the writer finished.
    QList<QByteArray> Grava(const QString &ficha, bool *ok = nullptr, QString tabela = QString())
    {
        // The buffer is declared before the writer that refers to it, so it is destroyed after it.
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        // Must come before any sheet is written: it sets the header's place at the start, which is
        // skipped again when the body is read back below.
        arquivo.AbreArquivoQTA();
        // The table is found by the sheet's two leading digits, so 61A and 61B both give entry 61.
        // A table passed by the caller wins, which lets a test name one that does not exist.
        if (tabela.isEmpty() && !ficha.isEmpty())
            tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        // An empty code takes the path that writes the whole declaration, and the table is then
        // ignored. Both calls return false when the writing was stopped.
        const bool gravou = ficha.isEmpty() ? arquivo.Grava_Fichas_Declaracao() : arquivo.Grava_FICHA_QTA(ficha, tabela);
        if (ok)
            *ok = gravou;
        // Posicao_Inicio_Corpo counts from 1 and mid from 0, hence the subtraction. The records
        // are returned even after a failed writing, so a test can look at what was written before
        // the stop.
        return Linhas(buffer.data().mid(int(Posicao_Inicio_Corpo) - 1));
    }

    // The records of one sheet, checked written in full.
    QList<QByteArray> Grava_Bem(const QString &ficha)
    {
        // QVERIFY returns without a value and so cannot be used in this function. A failure is
        // turned into a list holding one text that matches no record, so the caller's comparison
        // fails, and the writer's messages are logged to show the reason.
        bool ok = false;
        const QList<QByteArray> linhas = Grava(ficha, &ok);
        if (!ok)
            qWarning() << "the sheet was not written:" << caixas->textos();
        return ok ? linhas : QList<QByteArray>{"not written"};
    }

    // Passes the statement on to Banco::Executa and logs its text on failure, since a QVERIFY
    // around the call shows only the expression and not the SQL that was run.
    bool Executa(const QString &sql, const QVariantList &valores = {})
    {
        const bool ok = Banco::Executa(sql, valores);
        if (!ok)
            qWarning() << "failed:" << sql;
        return ok;
    }

    // Stores an establishment of the open declaration and then sets its two flags by a separate
    // update, as the insert takes only the key and the digits. Returns the establishment's
    // sequence number, under which the rows of sheets 20 to 26 are stored. A failed update is
    // logged but does not stop the test.
    int Estabelecimento(const QString &digitos, bool substituto = false, bool substituido = false)
    {
        const int e = Declaracao_Teste::Insere_Estabelecimento(chave, digitos);
        Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET In_substituto = ?, In_Substituido = ? "
                               "WHERE In_Seq_Estabelecimento = ?"),
                {int(substituto), int(substituido), e});
        return e;
    }

private slots:
    // Qt Test calls this before each test function and again before each of its data rows; cleanup
    // follows each of those runs in the same way.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    // ------------------------------------------------------------ format codes

    void formata_campo_data()
    {
        // Each row gives a format code, a value and the exact text it must append to a field of 14
        // positions, the width the test always passes.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("esperado");
        // The two empty forms of a 14-position field: numeric codes fall back to zeros, text codes
        // to blanks.
        const QString zeros(14, u'0'), brancos(14, u' ');
        // The sign takes one of the fourteen positions: -12.34 becomes a minus and thirteen
        // digits, while the positive amounts below use all fourteen for digits.
        QTest::newRow("11 negative") << 11 << QVariant(-12.34) << "-0000000001234";
        QTest::newRow("11 rounded up") << 11 << QVariant(12.346) << "00000000001235";
        // Half a cent rounds away from zero on both sides: 0.005 gives 1 and -0.005 gives -1.
        QTest::newRow("11 half a cent") << 11 << QVariant(0.005) << "00000000000001";
        QTest::newRow("11 half a cent below zero") << 11 << QVariant(-0.005) << "-0000000000001";
        QTest::newRow("11 null") << 11 << QVariant() << zeros;
        // An integer is still a number of whole units: 7 becomes 700 hundredths, as 7.0 would.
        QTest::newRow("11 whole number stored as integer") << 11 << QVariant(qlonglong(7)) << "00000000000700";
        QTest::newRow("10 positive") << 10 << QVariant(99.99) << "00000000009999";
        QTest::newRow("10 blank text") << 10 << QVariant(QStringLiteral("  ")) << zeros;
        // The code sets how many decimals are kept. 1.2345 is 12345 under code 16, with four
        // decimals, but 1234.5 rounded up to 1235 under code 34, with three.
        QTest::newRow("16 four decimals") << 16 << QVariant(1.2345) << "00000000012345";
        QTest::newRow("31 four decimals, negative") << 31 << QVariant(-1.5) << "-0000000015000";
        QTest::newRow("34 three decimals") << 34 << QVariant(1.2345) << "00000000001235";
        // Code 4 does not scale: the digits 0101 are only padded with zeros to the left. A value
        // stored as a number is rounded to a whole one first, so 2.5 gives 3.
        QTest::newRow("4 digits kept as text") << 4 << QVariant(QStringLiteral("0101")) << "00000000000101";
        QTest::newRow("4 whole number rounded") << 4 << QVariant(2.5) << "00000000000003";
        // Under code 21 zero and blank both fill the field with zeros, while another value is set
        // to the right among blanks.
        QTest::newRow("21 zero") << 21 << QVariant(QStringLiteral("0")) << zeros;
        QTest::newRow("21 blank") << 21 << QVariant(QString()) << zeros;
        QTest::newRow("21 seven") << 21 << QVariant(QStringLiteral("7")) << QString(13, u' ') + u'7';
        // Code 22 appends a single character whatever the width passed. A number other than zero
        // counts as yes, so -1 gives 1, and null counts as no.
        QTest::newRow("22 true") << 22 << QVariant(1) << "1";
        QTest::newRow("22 minus one") << 22 << QVariant(-1) << "1";
        QTest::newRow("22 false") << 22 << QVariant(0) << "0";
        QTest::newRow("22 null") << 22 << QVariant() << "0";
        // The accents are still there in this result. They are folded only when the text is turned
        // into the file's bytes, which the tests on stored values do with Byte_Gravacao.
        QTest::newRow("2 left, blanks around taken off") << 2 << QVariant(QStringLiteral(" Ação ")) << "Ação" + QString(10, u' ');
        QTest::newRow("2 null") << 2 << QVariant() << brancos;
        QTest::newRow("3 right") << 3 << QVariant(QStringLiteral("123")) << QString(11, u' ') + "123";
        QTest::newRow("6 left") << 6 << QVariant(QStringLiteral("abc")) << "abc" + QString(11, u' ');
        // Code 20 ignores its value and writes zeros, and code 1 below writes blanks in the same
        // way.
        QTest::newRow("20 whatever the field") << 20 << QVariant(QStringLiteral("xyz")) << zeros;
        // Code 23 copies the value untouched, leading blank included. It works here because the
        // text is exactly fourteen characters long; the refusal table shows a shorter one being
        // turned away.
        QTest::newRow("23 as stored") << 23 << QVariant(QStringLiteral(" 0000000000042")) << " 0000000000042";
        QTest::newRow("1 blanks") << 1 << QVariant(QStringLiteral("abc")) << brancos;
        // Codes 9, 30, 40 and 0 append nothing and still report success, unlike code 99 in the
        // refusal table, which is unknown. A record using them is shorter by the field's width.
        QTest::newRow("9 nothing") << 9 << QVariant(QStringLiteral("abc")) << "";
        QTest::newRow("30 nothing") << 30 << QVariant(5.0) << "";
        QTest::newRow("40 nothing") << 40 << QVariant(5.0) << "";
        QTest::newRow("0 nothing") << 0 << QVariant(5.0) << "";
    }

    void formata_campo()
    {
        QFETCH(int, codigo);
        QFETCH(QVariant, valor);
        QFETCH(QString, esperado);
        // Starting from a record that already holds a letter shows that the field is appended and
        // that what was there is kept.
        QString registro = QStringLiteral("R");
        QCOMPARE(Formata_Campo(codigo, 14, valor, registro), Falha_Campo::Nenhuma);
        QCOMPARE(registro, u'R' + esperado);
    }

    // A value that breaks its field refuses the record: nothing of it is
    // appended, nothing is cut or rounded away.
    void formata_campo_recusa_data()
    {
        // The same calls as above with values that do not fit, each with the reason to be
        // reported. The order of the checks inside Formata_Campo matters only where a value breaks
        // more than one rule.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<Falha_Campo>("falha");
        // Codes 10 and 34 have no room for a sign, so even one hundredth below zero is refused and
        // not written as its absolute value.
        QTest::newRow("10 one cent below zero") << 10 << QVariant(-0.01) << Falha_Campo::Negativo;
        QTest::newRow("34 negative") << 34 << QVariant(-1.0) << Falha_Campo::Negativo;
        // In hundredths 1e13 is a 1 followed by fifteen zeros, sixteen digits for fourteen
        // positions. In the next row -1e12 takes fifteen digits and a sign.
        QTest::newRow("11 fifteen digits") << 11 << QVariant(1e13) << Falha_Campo::Largo;
        QTest::newRow("11 negative of fourteen digits") << 11 << QVariant(-1e12) << Falha_Campo::Largo;
        // 1e300 fits no 64-bit integer. The result must still be a refusal for width, so the size
        // has to be settled without relying on an integer conversion of the value.
        QTest::newRow("11 beyond any amount") << 11 << QVariant(1e300) << Falha_Campo::Largo;
        // A comma is not taken as a decimal separator: the text is no number at all, and it is not
        // read as 12.
        QTest::newRow("11 text") << 11 << QVariant(QStringLiteral("12,5")) << Falha_Campo::Nao_Numero;
        QTest::newRow("4 digits beyond the width") << 4 << QVariant(QStringLiteral("123456789012345")) << Falha_Campo::Largo;
        QTest::newRow("2 ten thousand characters") << 2 << QVariant(QString(10000, u'A')) << Falha_Campo::Largo;
        // The NUL sits in the middle of the text, so code that treated it as the end of a string
        // would write just the A and miss the B.
        QTest::newRow("2 NUL") << 2 << QVariant(QStringLiteral("A") + QChar(0) + u'B') << Falha_Campo::Caracter_Invalido;
        QTest::newRow("2 CJK") << 2 << QVariant(QStringLiteral("日本")) << Falha_Campo::Caracter_Invalido;
        QTest::newRow("2 emoji") << 2 << QVariant(QStringLiteral("ok 😀")) << Falha_Campo::Caracter_Invalido;
        // The percent sign is plain ASCII and is refused too: the accepted characters are a
        // narrower set than ASCII.
        QTest::newRow("3 percent sign") << 3 << QVariant(QStringLiteral("10%")) << Falha_Campo::Caracter_Invalido;
        QTest::newRow("21 too wide") << 21 << QVariant(QString(15, u'7')) << Falha_Campo::Largo;
        QTest::newRow("22 text") << 22 << QVariant(QStringLiteral("x")) << Falha_Campo::Nao_Numero;
        // Code 23 neither pads nor cuts, so a length other than the field's is reported as its own
        // kind of failure.
        QTest::newRow("23 shorter than the field") << 23 << QVariant(QStringLiteral("12")) << Falha_Campo::Tamanho_Diferente;
        QTest::newRow("unknown code") << 99 << QVariant(1.0) << Falha_Campo::Formato_Desconhecido;
    }

    void formata_campo_recusa()
    {
        QFETCH(int, codigo);
        QFETCH(QVariant, valor);
        QFETCH(Falha_Campo, falha);
        QString registro = QStringLiteral("R");
        QCOMPARE(Formata_Campo(codigo, 14, valor, registro), falha);
        // The record must be left exactly as it was. A part of the refused field left behind would
        // shift the positions of what is appended next.
        QCOMPARE(registro, QStringLiteral("R"));
    }

    // ------------------------------------------------------------ keys

    void chave_registro_data()
    {
        // The expected column holds the first eight characters of the key: R, the sheet's code in
        // three positions, and four digits. Those digits are a period and a column of two digits
        // each, or a sequence number, depending on the sheet. The other parts of the key are added
        // by the test.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<int>("sequencia");
        QTest::addColumn<QString>("estabelecimento");
        QTest::addColumn<QString>("esperado");
        // Quarter 4, column 1, shared by many rows, so that a difference in their keys comes from
        // the sheet, the form of assessment or the sequence number and not from the stored row.
        const QVariantMap t4c1{{"In_Trimestre", 4}, {"In_Coluna", 1}};
        // With form 1 sheet 08 leaves its period at 00 even though the row holds quarter 4. With
        // form 2, in the next row, quarter 2 and column 1 give 0201.
        QTest::newRow("08 annual") << "08" << "1" << t4c1 << 0 << "" << "R08 0001";
        QTest::newRow("08 quarterly") << "08" << "2" << QVariantMap{{"In_Trimestre", 2}, {"In_Coluna", 1}} << 0 << ""
                                      << "R08 0201";
        // The final R of 04AR does not reach the key, which holds 04A. Likewise 17R below is
        // written as 17 and a blank.
        QTest::newRow("04AR annual column 2") << "04AR" << "1" << QVariantMap{{"In_Trimestre", 4}, {"In_Coluna", 2}}
                                              << 0 << "" << "R04A0002";
        QTest::newRow("17R quarterly") << "17R" << "2" << QVariantMap{{"In_Trimestre", 3}, {"In_Coluna", 2}} << 0 << ""
                                       << "R17 0302";
        // Sheets 18A and 15 keep the quarter even with form 1: quarter 4, column 1 gives 0401,
        // where sheet 08 gave 0001.
        QTest::newRow("18A quarter even when annual") << "18A" << "1" << t4c1 << 0 << "" << "R18A0401";
        QTest::newRow("15") << "15" << "1" << t4c1 << 0 << "" << "R15 0401";
        // For sheet 11 the period is the month: 3 is written as 03, followed by column 01.
        QTest::newRow("11 in March") << "11" << "2" << QVariantMap{{"In_Mes", 3}, {"In_Coluna", 1}} << 0 << ""
                                     << "R11 0301";
        QTest::newRow("68A month") << "68A" << "2" << QVariantMap{{"In_Mes", 12}, {"In_Coluna", 1}} << 0 << ""
                                   << "R68A1201";
        // Sheets 68B and 36C write period 00 even with form 2, so the quarter stored in their rows
        // does not show in the key.
        QTest::newRow("68B") << "68B" << "2" << t4c1 << 0 << "" << "R68B0001";
        QTest::newRow("36C") << "36C" << "2" << QVariantMap{{"In_Trimestre", 4}, {"In_Coluna", 2}} << 0 << ""
                             << "R36C0002";
        // Sheet 20 puts the month and then In_Periodo in the four digits. Both are stored as text
        // here, 05 and 02, and give 0502. The establishment's CNPJ is passed as well and goes to
        // the end of the key.
        QTest::newRow("20 in May, period 2")
            << "20" << "2" << QVariantMap{{"In_Mes", QStringLiteral("05")}, {"In_Periodo", QStringLiteral("02")}} << 0
            << "11222333000262" << "R20 0502";
        // The sequence number passed by the caller is what is written, not the row's N: here N is
        // 1 and the key says 0002. Sheet 41 below shows the same with 12 against 1.
        QTest::newRow("23 under an establishment") << "23" << "2" << QVariantMap{{"N", 1}} << 2 << "11222333000262"
                                                   << "R23 0002";
        QTest::newRow("third entry of 61A") << "61A" << "2" << QVariantMap{{"N", 3}} << 3 << "" << "R61A0003";
        QTest::newRow("41") << "41" << "2" << QVariantMap{{"N", 1}} << 12 << "" << "R41 0012";
        // The sequence passed is 0, so the 0001 here is period 00 and column 01 and not a first
        // entry. Sheet 38A works in the same way.
        QTest::newRow("29B") << "29B" << "2" << t4c1 << 0 << "" << "R29B0001";
        QTest::newRow("38A") << "38A" << "2" << t4c1 << 0 << "" << "R38A0001";
        QTest::newRow("35") << "35" << "2" << t4c1 << 1 << "" << "R35 0001";
        // The row has neither period nor column and no sequence is given, so the four digits stay
        // zero.
        QTest::newRow("02") << "02" << "2" << QVariantMap{{"In_Declaracao", 1}} << 0 << "" << "R02 0000";
    }

    void chave_registro()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, apuracao);
        QFETCH(QVariantMap, campos);
        QFETCH(int, sequencia);
        QFETCH(QString, estabelecimento);
        QFETCH(QString, esperado);
        // Monta_CHAVE_QTA takes the CNPJ, the situation, the rectifying flag and the form of
        // assessment from this global, not from its arguments, so they must be set before the
        // call.
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.Nu_CNPJ = QStringLiteral("11222333000181");
        d.In_Situacao_Declaracao = QStringLiteral("1");
        d.In_Retificadora = QStringLiteral("0");
        d.In_Forma_Apuracao = apuracao;
        // Eight characters of sheet and digits, fourteen of CNPJ and two flags make 24, which is
        // why other tests read a record's fields from offset 24. Under an establishment its
        // fourteen digits follow, and the fields start at 38.
        QCOMPARE(Monta_CHAVE_QTA(ficha, Linha(campos), estabelecimento, sequencia),
                 esperado + QStringLiteral("11222333000181") + QStringLiteral("10") + estabelecimento);
    }

    // ------------------------------------------------------------ special fields

    void ipi_yes_no_fields()
    {
        // Sheet 19 joins the two flags of an establishment in one digit, while sheet 23 writes two
        // text answers as separate digits. Both are read from one writing, as sheet 19 brings the
        // records of its establishments' child sheets with it.
        Abre_Declaracao({"In_IPI"});
        // Stored in the order of their CNPJ: neither, both, the first, the second.
        Estabelecimento(QStringLiteral("000101"));
        const int ambos = Estabelecimento(QStringLiteral("000202"), true, true);
        Estabelecimento(QStringLiteral("000303"), true, false);
        Estabelecimento(QStringLiteral("000404"), false, true);
        // Sheet 23 keeps its answers as the letters S and N and not as numbers. Only the
        // establishment with both flags gets such a row, so there is one R23 record to look at.
        QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                       "In_Ficha, Nu_CNPJ_CPF, IN_SUBSTITUICAO_TRIBUTARIA, In_Relacao_Interdependencia, N) "
                                       "VALUES (?, '23', '33444555000166', 'S', 'N', 1)"),
                        {ambos}));
        QStringList digitos;
        QByteArray r23;
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("19"))) {
            if (linha.startsWith("R19"))
                digitos << QString::fromLatin1(Colunas(linha, 40, 40));
            if (linha.startsWith("R23"))
                r23 = linha;
        }
        // The first flag counts 1 and the second 2. In the order stored: neither gives 0, both
        // give 1 + 2 = 3, the first alone 1, the second alone 2.
        QCOMPARE(digitos, (QStringList{"0", "3", "1", "2"}));
        // S is written as 1 and N as 0, in positions 67 and 68.
        QCOMPARE(Colunas(r23, 67, 68), QByteArray("10"));
    }

    // Sheet 20's balance goes out without its sign, the side beside it: a
    // creditor balance stored with a minus (an earlier release's form), once
    // mended as it comes in, is the same record as one stored as the import
    // stores it.
    void sheet_20_balance_without_its_sign()
    {
        Abre_Declaracao({"In_IPI"});
        const int estabelecimento = Estabelecimento(QStringLiteral("000101"));
        for (const char *linha : {"'01', 0, 0, 10000, 10000, '1'", "'02', 10000, 5000, 1000, -6000, '1'",
                                  "'03', 6000, 8000, 0, 2000, '2'"})
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                           "Linha_01, Linha_02, Linha_03, Linha_04, In_Credor_Devedor, In_Periodo, "
                                           "In_Movimento) VALUES (?, %1, '00', '1')")
                                .arg(QLatin1String(linha)),
                            {estabelecimento}));
        // The repair works on the rows in the database, so it must run before the writing, which
        // reads them as the repair left them.
        QVERIFY(!Banco::Repara_Formas_Gravadas(Banco::db()).isValid());
        QStringList saldos;
        // Positions 82 to 96 hold fourteen digits of balance and one character for the side. Month
        // 02 must read as 600000 hundredths followed by 1, with no trace of its minus.
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("19")))
            if (linha.startsWith("R20"))
                saldos << QString::fromLatin1(Colunas(linha, 82, 96));
        QCOMPARE(saldos, (QStringList{Centavos(1000000) + u'1', Centavos(600000) + u'1', Centavos(200000) + u'2'}));
    }

    void sheet_27_writes_zeros_for_the_other_column()
    {
        Abre_Declaracao();
        // Both rows hold the same figures, so the two records differ only by which value column is
        // filled: 1.5 shows as 00150 in a percentage and as 00000000000150 in an amount.
        for (int coluna : {1, 2})
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_APLICACOES_INCENTIVOS_FISCAIS (In_Declaracao, In_Trimestre, "
                                           "In_Coluna, Linha_01, Linha_02, Linha_03, Linha_04, Linha_05, Linha_06) "
                                           "VALUES (?, 4, ?, 100, 1.5, 2.5, 4, 3, 7)"),
                            {chave, coluna}));
        const QList<QByteArray> linhas = Grava_Bem(QStringLiteral("27"));
        QCOMPARE(linhas.size(), 2);
        // Value column 1: the percentages, each followed by fourteen zeros in
        // place of the amount; line 01 has no percentage.
        QString col1 = QString(14, u'0');
        for (int pct : {150, 250, 400, 300, 700})
            col1 += Centavos(pct, 5) + QString(14, u'0');
        QCOMPARE(Texto(linhas[0]).mid(24), col1.toLatin1());
        // Value column 2: the amounts, with five zeros in place of the next line's percentage.
        QString col2;
        for (int valor : {10000, 150, 250, 400, 300})
            col2 += Centavos(valor) + QString(5, u'0');
        col2 += Centavos(700);
        QCOMPARE(Texto(linhas[1]).mid(24), col2.toLatin1());
    }

    void sheet_29B_holds_one_zero_more()
    {
        Abre_Declaracao();
        QVERIFY(Executa(QStringLiteral("INSERT INTO TC_RESUMO_ENTRADA_SAIDA_EXTERIOR (In_Declaracao, In_Trimestre, "
                                       "In_Coluna, Linha_01, Linha_11) VALUES (?, 4, 1, 1, 11)"),
                        {chave}));
        const QList<QByteArray> linhas = Grava_Bem(QStringLiteral("29B"));
        QCOMPARE(linhas.size(), 1);
        // Quarter 4 is stored, yet the key says period 00.
        QCOMPARE(Colunas(linhas[0], 1, 8), QByteArray("R29B0001"));
        QCOMPARE(Colunas(linhas[0], 25, 39), "0" + Centavos(100).toLatin1());
        QCOMPARE(Texto(linhas[0]).right(14), Centavos(1100).toLatin1());
    }

    // Sheets 60, 61A and 61B share a table, so a row of 61A or 61B can hold columns that only
    // another of them writes. Every such column gets a distinct value here, so one that slipped
    // into the wrong record would show in the comparison.
    void sheets_61_leave_out_the_amounts_of_sheet_60()
    {
        Abre_Declaracao();
        for (const char *ficha : {"61A", "61B"})
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Co_Pais, "
                                           "In_PF_PJ, Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, "
                                           "Va_Percentual_Total, Va_Percentual_Votante, Nu_CPF_Representante, "
                                           "In_Qualificacao_Repre, Va_Trabalho, Va_Lucro, Va_Juros_Capital, "
                                           "Va_Rendimentos, Va_IR_Retido_Fonte, N) "
                                           "VALUES (?, ?, '105', '01', '11144477735', 'Ana', '05', 60, 70, "
                                           "'52998224725', '09', 1, 2, 3, 4, 5, 1)"),
                            {chave, QString::fromLatin1(ficha)}));
        // Should no record come out, value(0) gives an empty array and the comparison fails, with
        // no access beyond the list.
        const QByteArray a = Texto(Grava_Bem(QStringLiteral("61A")).value(0));
        const QByteArray b = Texto(Grava_Bem(QStringLiteral("61B")).value(0));
        // The stored Ana goes out in capitals and is filled with blanks to the 150 positions of
        // the name.
        const QString ana = QStringLiteral("ANA").leftJustified(150, u' ');
        // 61A writes the country, the kind of person, the document set to the right in fourteen
        // positions, the name, the qualification and the five amounts 1 to 5. The percentages 60
        // and 70 and the representative's document and qualification do not appear.
        QCOMPARE(QString::fromLatin1(a.mid(24)), QStringLiteral("105") + "01" + QStringLiteral("11144477735").rightJustified(14, u' ')
                                                     + ana + "05" + Centavos(100) + Centavos(200) + Centavos(300)
                                                     + Centavos(400) + Centavos(500));
        // 61B leaves out the country, the kind of person and the amounts 2 and 3 as well, which
        // leaves the amounts 1, 4 and 5.
        QCOMPARE(QString::fromLatin1(b.mid(24)), QStringLiteral("11144477735").rightJustified(14, u' ') + ana + "05"
                                                     + Centavos(100) + Centavos(400) + Centavos(500));
    }

    // A Null field writes as its code's empty form and never fails.
    void null_fields_write_their_empty_form()
    {
        Abre_Declaracao();
        // The amounts are set to NULL explicitly; the text columns are not named in the insert and
        // are expected to come out empty too.
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Va_Trabalho, "
                                       "Va_Lucro, Va_Juros_Capital, Va_Rendimentos, Va_IR_Retido_Fonte, N) "
                                       "VALUES (?, '61A', NULL, NULL, NULL, NULL, NULL, 1)"),
                        {chave}));
        const QByteArray a = Texto(Grava_Bem(QStringLiteral("61A")).value(0));
        // The text fields take 3 + 2 + 14 + 150 + 2 = 171 blanks and the five amounts 70 zeros.
        // After the 24 characters of the key, the first amount thus begins at position 196, the
        // place the next tests use for Va_Trabalho.
        QCOMPARE(QString::fromLatin1(a.mid(24)), QString(3 + 2 + 14 + 150 + 2, u' ') + QString(5 * 14, u'0'));
    }

    // A value as the database keeps it goes into its field exactly as the
    // same value given alone (as a query reads it) is formatted: amounts
    // rounded by their decimals and signed, blanks and nulls, digits kept as
    // text, and texts folded into the file's characters.
    void stored_values_write_as_the_same_value_given_alone_data()
    {
        // The value is a piece of SQL placed in the statement and not a bound parameter, so the
        // literal itself decides what SQLite is given: a quoted text, a real, an integer through
        // CAST, or NULL.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");   // as SQL writes it
        const auto caso = [](const char *nome, const char *ficha, const char *coluna, const char *valor) {
            // The value is read as UTF-8 because some of the texts have accents; the sheet and
            // column names are plain ASCII.
            QTest::newRow(nome) << QString::fromLatin1(ficha) << QString::fromLatin1(coluna) << QString::fromUtf8(valor);
        };
        caso("amount, half a cent", "61A", "Va_Trabalho", "0.005");
        caso("amount, half a cent below zero", "61A", "Va_Trabalho", "-0.005");
        // The double nearest to 2.675 lies slightly below it, so rounding the exact value gives
        // 267 hundredths, while multiplying by 100 first can land on 267.5 and give 268. Whichever
        // rule applies, both ways of formatting must use the same one.
        caso("amount, just below half a cent", "61A", "Va_Trabalho", "2.675");
        caso("amount, negative", "61A", "Va_Trabalho", "-12.34");
        caso("amount, negative zero", "61A", "Va_Trabalho", "-0.0");
        caso("amount, whole number", "61A", "Va_Trabalho", "7");
        caso("amount, the widest", "61A", "Va_Trabalho", "99999999999.994");
        caso("amount, one cent", "61A", "Va_Trabalho", "0.01");
        caso("amount, ten cents", "61A", "Va_Trabalho", "0.1");
        caso("amount, a hundred", "61A", "Va_Trabalho", "100");
        caso("amount, odd number of digits", "61A", "Va_Trabalho", "1234567.891");
        caso("amount, even number of digits", "61A", "Va_Trabalho", "-12345.6");
        caso("amount, one cent below zero", "61A", "Va_Trabalho", "-0.01");
        caso("amount, the widest below zero", "61A", "Va_Trabalho", "-9999999999.99");
        caso("amount, numeric text", "61A", "Va_Trabalho", "' 12.5 '");
        caso("amount, blank text", "61A", "Va_Trabalho", "'   '");
        caso("amount, empty text", "61A", "Va_Trabalho", "''");
        caso("amount, null", "61A", "Va_Trabalho", "NULL");
        // Percentages of sheet 60 have five positions and no sign, so 12.345 checks the rounding
        // in a narrower field and under another code than the amounts above.
        caso("unsigned amount, rounded", "60", "Va_Percentual_Total", "12.345");
        caso("unsigned amount, below half a unit", "60", "Va_Percentual_Total", "0.004");
        caso("unsigned amount, integer", "60", "Va_Percentual_Total", "CAST(3 AS INTEGER)");
        caso("text, blanks around", "61A", "No_Nome_Empresarial", "' Ação '");
        caso("text, accents folded in capitals", "61A", "No_Nome_Empresarial", "'josé da conceição ü'");
        // SQLite's printf repeats the character as many times as the precision says, giving 150
        // letters: exactly the field's width, the longest name that is still accepted.
        caso("text, the full width", "61A", "No_Nome_Empresarial", "printf('%.150c', 'a')");
        caso("text, a number stored", "61A", "No_Nome_Empresarial", "CAST(1.5 AS REAL)");
        caso("text, blanks only", "61A", "No_Nome_Empresarial", "'   '");
        caso("text, empty", "61A", "No_Nome_Empresarial", "''");
        caso("text, null", "61A", "No_Nome_Empresarial", "NULL");
        caso("text to the right", "61A", "Nu_CPF_CNPJ", "' 123 '");
        // The column holds a document as text, but the value offered is a number. It must come out
        // as its digits set to the right, as it does when read alone.
        caso("text to the right, an integer stored", "61A", "Nu_CPF_CNPJ", "CAST(42 AS INTEGER)");
        // Sheet 28 serves for code 4, the digits padded with zeros, in a field of eight positions.
        caso("digits kept as text", "28", "Da_Inicio_Vigencia", "'01012010'");
        caso("digits with blanks and zeros", "28", "Da_Inicio_Vigencia", "' 0042 '");
        caso("digits, negative", "28", "Da_Inicio_Vigencia", "'-12'");
        caso("digits, a decimal text rounded", "28", "Da_Inicio_Vigencia", "'2.5'");
        caso("digits, null", "28", "Da_Inicio_Vigencia", "NULL");
    }

    void stored_values_write_as_the_same_value_given_alone()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        // Each field's place in the record, its width and its format code.
        struct Campo { const char *ficha; const char *coluna; int inicio, largura, codigo; };
        // The starting positions count from 1 and agree with the delivered layout; a change of the
        // layout in the dictionary has to be followed here. A new data row with another column
        // needs its entry in this table.
        static const Campo campos[] = {
            {"61A", "Va_Trabalho", 196, 14, 11},         {"61A", "No_Nome_Empresarial", 44, 150, 2},
            {"61A", "Nu_CPF_CNPJ", 30, 14, 3},           {"60", "Va_Percentual_Total", 196, 5, 10},
            {"28", "Da_Inicio_Vigencia", 127, 8, 4},
        };
        const Campo *campo = std::find_if(std::begin(campos), std::end(campos), [&](const Campo &c) {
            return ficha == QLatin1String(c.ficha) && coluna == QLatin1String(c.coluna);
        });
        // Stops a data row that names a column absent from the table, before the pointer past its
        // end is used.
        QVERIFY(campo != std::end(campos));
        Abre_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        // The insert for sheet 28 names no In_Ficha. The table of sheets 60 and 61 needs it, since
        // it tells their rows apart.
        const QString sql = ficha == u"28"
            ? QStringLiteral("INSERT INTO %1 (In_Declaracao, N, %2) VALUES (?, 1, %3)").arg(tabela, coluna, valor)
            : QStringLiteral("INSERT INTO %1 (In_Declaracao, In_Ficha, N, %2) VALUES (?, '%4', 1, %3)")
                  .arg(tabela, coluna, valor, ficha);
        QVERIFY(Executa(sql, {chave}));
        // Reads back what SQLite actually stored, which column affinity may have changed from the
        // literal. The value given alone and the value the writer finds are then the same.
        PreparedStatement q(Banco::db(), QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(coluna, tabela));
        q.bind(0, chave);
        QVERIFY(q.select() && q.next());
        QString sozinho;
        QCOMPARE(Formata_Campo(campo->codigo, campo->largura, q.value(0), sozinho), Falha_Campo::Nenhuma);
        // The reading is closed before the writer starts, so no open statement is left on the
        // table while it works.
        q.reset();
        QByteArray esperado;
        // Formata_Campo returns characters; the file holds bytes. Byte_Gravacao makes the same
        // folding as the writer, so an accented letter is compared with its plain capital.
        for (const QChar c : sozinho)
            esperado += Byte_Gravacao(c.unicode());
        const QByteArray linha = Texto(Grava_Bem(ficha).value(0));
        QCOMPARE(linha.mid(campo->inicio - 1, campo->largura), esperado);
    }

    // A stored value the field refuses is refused by the writer for the
    // reason the field gives for the same value read alone.
    void stored_values_refused_as_the_same_value_given_alone_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");   // as SQL writes it
        QTest::newRow("amount, fifteen digits") << "61A" << "Va_Trabalho" << "1e13";
        // 1e999 is beyond the range of a double, and SQLite reads the literal as infinity.
        QTest::newRow("amount, infinite") << "61A" << "Va_Trabalho" << "1e999";
        QTest::newRow("amount, below every amount") << "61A" << "Va_Trabalho" << "-1e300";
        QTest::newRow("amount, a text that is no number") << "61A" << "Va_Trabalho" << "'1,5'";
        QTest::newRow("unsigned amount, negative") << "60" << "Va_Percentual_Total" << "-1";
        // -0.001 rounds to zero hundredths and is refused all the same: for a field without a
        // sign, rounding does not hide a negative value.
        QTest::newRow("unsigned amount, negative below half a unit") << "60" << "Va_Percentual_Total" << "-0.001";
        // 1000 is 100000 hundredths, six digits for the five positions of a percentage.
        QTest::newRow("unsigned amount, six digits") << "60" << "Va_Percentual_Total" << "1000";
        QTest::newRow("text, wider than its field") << "61A" << "Nu_CPF_CNPJ" << "'123456789012345'";
    }

    void stored_values_refused_as_the_same_value_given_alone()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        // Code and width of the columns used above: Va_Trabalho is 11 in fourteen positions,
        // Nu_CPF_CNPJ is 3 in fourteen, and whatever else is named counts as the percentage, 10 in
        // five. A data row with a further column needs a case of its own here.
        const int codigo = coluna == u"Va_Trabalho" ? 11 : coluna == u"Nu_CPF_CNPJ" ? 3 : 10;
        const int largura = coluna == u"Va_Percentual_Total" ? 5 : 14;
        Abre_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        QVERIFY(Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, In_Ficha, N, %2) VALUES (?, '%4', 1, %3)")
                            .arg(tabela, coluna, valor, ficha),
                        {chave}));
        PreparedStatement q(Banco::db(), QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(coluna, tabela));
        q.bind(0, chave);
        QVERIFY(q.select() && q.next());
        QString sozinho;
        const Falha_Campo falha = Formata_Campo(codigo, largura, q.value(0), sozinho);
        q.reset();
        // The comparison has a meaning only if the value alone is refused. One that formatted well
        // would leave no reason to look for in the message.
        QVERIFY(falha != Falha_Campo::Nenhuma);
        // Starts as true so that the check below passes only if Grava has set it to false.
        bool ok = true;
        Grava(ficha, &ok);
        QVERIFY(!ok);
        // The reason is rebuilt from the failure and the width and searched for in the writer's
        // message. This ties the two texts together without repeating the wording here.
        QVERIFY2(caixas->textos().join(u'\n').contains(Descreve_Falha(falha, largura)), qPrintable(caixas->textos().join(u'\n')));
    }

    // ------------------------------------------------------------ parents and children

    void establishments_with_their_children()
    {
        Abre_Declaracao({"In_IPI"});
        const int primeiro = Estabelecimento(QStringLiteral("000262"));
        const int segundo = Estabelecimento(QStringLiteral("000343"));
        // An establishment without children still gets its own record, and the numbering of sheet
        // 19 goes on to 0003.
        Estabelecimento(QStringLiteral("000424"));   // no rows of sheets 20 to 26
        // Adds the rows of sheets 21 and 22 for this establishment; three columns of each are
        // expected in the result.
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(primeiro));
        QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                       "Linha_01) VALUES (?, '05', '02', 1)"),
                        {primeiro}));
        for (int n = 1; n <= 2; ++n)
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, N) VALUES (?, '23', ?, ?, ?)"),
                            {primeiro, QStringLiteral("3344455500016%1").arg(n), n * 10.0, n}));
        // Sheet 24 is not among the sheets this declaration enables: its rows are written all the same.
        QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                       "CO_CLASSIFICACAO_FISCAL, Va_Mercadoria_Insumo, N) VALUES (?, '24', '84713012', 5, 1)"),
                        {segundo}));
        QStringList chaves;
        // From sheet 20 on the establishment's CNPJ follows the 24 common characters of the key
        // and is kept for the comparison, showing under which parent the record was written. R19
        // records have no such part.
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("19")))
            chaves << QString::fromLatin1(linha.left(8)) + (linha.mid(1, 2).toInt() > 19 ? u' ' + QString::fromLatin1(linha.mid(24, 14)) : QString());
        const QString cnpj1 = QStringLiteral(" 11222333000262"), cnpj2 = QStringLiteral(" 11222333000343");
        // All the children of one establishment come before the next establishment, in the order
        // of their sheets. The 0502 of sheet 20 is month 05, period 02, as stored above.
        QStringList esperado{QStringLiteral("R19 0001"), QStringLiteral("R20 0502") + cnpj1};
        for (int c = 1; c <= 3; ++c)
            esperado << QStringLiteral("R21 000%1").arg(c) + cnpj1;
        for (int c = 1; c <= 3; ++c)
            esperado << QStringLiteral("R22 000%1").arg(c) + cnpj1;
        // Sheet 23 by its amount, the larger first.
        esperado << QStringLiteral("R23 0001") + cnpj1 << QStringLiteral("R23 0002") + cnpj1;
        esperado << QStringLiteral("R19 0002") << QStringLiteral("R24 0001") + cnpj2 << QStringLiteral("R19 0003");
        QCOMPARE(chaves, esperado);
    }

    // Sheets 23 and 25 keep their rows in one table, as 24 and 26 do; each
    // establishment's rows of each sheet are written under that sheet, in its
    // own order (the larger amount first), however the rows were stored.
    void sheets_sharing_a_table_keep_their_own_rows()
    {
        Abre_Declaracao({"In_IPI"});
        const QList<int> estabelecimentos{Estabelecimento(QStringLiteral("000262")), Estabelecimento(QStringLiteral("000343"))};
        // Inside this test the name Linha means this struct and hides the function that builds
        // rows. The mark becomes the end of the row's document number, so that each row can be
        // recognised in its record.
        struct Linha { int estabelecimento; const char *ficha; double valor; const char *marca; };
        // The two establishments and the two sheets are mixed on purpose. For establishment 0,
        // sheet 23 holds 1 (mark 01) and 3 (mark 05), so 05 must come first; its sheet 25 holds 2
        // and 4, so 06 comes before 03. A reading that took the table as it lies would mix them.
        const QList<Linha> linhas{{0, "23", 1, "01"}, {1, "25", 7, "02"}, {0, "25", 2, "03"}, {1, "23", 5, "04"},
                                  {0, "23", 3, "05"}, {0, "25", 4, "06"}, {1, "25", 8, "07"}, {1, "23", 6, "08"}};
        for (const Linha &l : linhas)
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, N) VALUES (?, ?, ?, ?, 1)"),
                            {estabelecimentos[l.estabelecimento], QString::fromLatin1(l.ficha),
                             QStringLiteral("334445550001") + QLatin1String(l.marca), l.valor}));
        // Rows 11 and 13 belong to the same sheet and establishment and hold the same amount, 5,
        // with a row of another establishment stored between them; 11 is expected first.
        for (const auto &[e, ficha, marca] : {std::tuple{0, "24", "11"}, std::tuple{1, "26", "12"}, std::tuple{0, "24", "13"}})
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                           "CO_CLASSIFICACAO_FISCAL, Va_Mercadoria_Insumo, N) VALUES (?, ?, ?, 5, 1)"),
                            {estabelecimentos[e], QString::fromLatin1(ficha), QStringLiteral("847130") + QLatin1String(marca)}));
        QStringList registros;
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("19"))) {
            // A record without a mark, as those of sheet 19 are, leaves this empty, hence the
            // blank at the end of their expected texts.
            QString marca;
            for (const char *m : {"01", "02", "03", "04", "05", "06", "07", "08"})
                if (linha.contains(QByteArray("334445550001") + m))
                    marca = QString::fromLatin1(m);
            for (const char *m : {"11", "12", "13"})
                if (linha.contains(QByteArray("847130") + m))
                    marca = QString::fromLatin1(m);
            registros << QString::fromLatin1(linha.left(8)) + u' ' + marca;
        }
        // The sequence in the key starts again at 0001 for each sheet of each establishment: R25
        // 0001 appears under both.
        QCOMPARE(registros, (QStringList{"R19 0001 ", "R23 0001 05", "R23 0002 01", "R24 0001 11", "R24 0002 13",
                                         "R25 0001 06", "R25 0002 03", "R19 0002 ", "R23 0001 08", "R23 0002 04",
                                         "R25 0001 07", "R25 0002 02", "R26 0001 12"}));
    }

    // Sheet 31 has no call of its own: its records are written along with sheet 30. Each of them
    // ends with the number of the operation it belongs to, which is the link between the two
    // sheets in the file.
    void export_operation_with_its_counterparts()
    {
        Abre_Declaracao({"In_Oper_Exterior"});
        // The first operation has no counterparts, so a wrong link would show as 0001 at the end
        // of the R31 records.
        Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), 1);
        const int segunda = Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), 2);
        for (const char *empresa : {"Alfa", "Beta", "Gama"})
            QVERIFY(Executa(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                           "No_Empresa, Co_Pais, In_Condicao_Pessoa) VALUES (?, '31', ?, '105', '1')"),
                            {segunda, QString::fromLatin1(empresa)}));
        QStringList registros;
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("30")))
            registros << QString::fromLatin1(linha.left(8))
                             + (linha.startsWith("R31") ? u' ' + QString::fromLatin1(Texto(linha).right(4)) : QString());
        // The three counterparts are numbered 0001 to 0003 in the key and all end with 0002, the
        // number of the second operation.
        QCOMPARE(registros, (QStringList{"R30 0001", "R30 0002", "R31 0001 0002", "R31 0002 0002", "R31 0003 0002"}));
    }

    // An operation with no exchange contract keeps its nature empty and
    // writes it as zeros, the form the import reads back as none.
    void operation_without_contract_writes_zeros_for_its_nature()
    {
        Abre_Declaracao({"In_Oper_Exterior"});
        // A null, an empty text and a real code: the first two must be written alike.
        const QVariantList naturezas{QVariant(), QString(u""_qs), QStringLiteral("10101")};
        for (int i = 0; i < naturezas.size(); ++i) {
            const int operacao = Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), i + 1);
            // The totals fall as 300, 299, 298, so that an order with the larger amount first
            // leaves the operations as they are in the list above.
            QVERIFY(Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Natureza_CNC = ?, Va_Total = ? "
                                           "WHERE In_Seq_Ent_Sai = ?"),
                            {naturezas[i], 300 - i, operacao}));
        }
        QStringList escritas;
        // Offset 390 counts from 0, so these are positions 391 to 395 of the record.
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("30")))
            escritas << QString::fromLatin1(linha.mid(390, 5));
        QCOMPARE(escritas, (QStringList{"00000", "00000", "10101"}));
    }

    // Two more pairs of parent and child: companies abroad with their results, and consortia with
    // their participants. In both, the child ends with its parent's number and follows it
    // directly.
    void company_abroad_and_consortia()
    {
        Abre_Declaracao();
        // Each company holds one row of results (quarter 4, column 1).
        for (double lucro : {10.0, 20.0}) {
            const int empresa = Declaracao_Teste::Insere_Empresa(chave);
            QVERIFY(Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, Linha_01) "
                                           "VALUES (?, ?)"),
                            {empresa, lucro}));
        }
        QStringList registros;
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("34")))
            registros << QString::fromLatin1(linha.left(8))
                             + (linha.startsWith("R35") ? u' ' + QString::fromLatin1(Texto(linha).right(4)) : QString());
        // The result sheet's key is 0001 for both companies, being a period and a column and not a
        // running number; just the last four digits tell which company it belongs to.
        QCOMPARE(registros, (QStringList{"R34 0001", "R35 0001 0001", "R34 0002", "R35 0001 0002"}));

        Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("2"));
        const int segundo = Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("2"));
        // The participant goes to the second consortium, so its record must end with 0002 although
        // it is the first of its sheet.
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                       "Va_Receita_Participante, In_Lider_64, N) VALUES (?, '11222333000181', 5, '0', 1)"),
                        {segundo}));
        registros.clear();
        for (const QByteArray &linha : Grava_Bem(QStringLiteral("64")))
            registros << QString::fromLatin1(linha.left(8))
                             + (linha.startsWith("R65") ? u' ' + QString::fromLatin1(Texto(linha).right(4)) : QString());
        QCOMPARE(registros, (QStringList{"R64 0001", "R64 0002", "R65 0001 0002"}));
    }

    // A sheet without rows is a success that writes no record and shows no message. One writer is
    // used for both sheets, and not Grava, because the test is about what the first call leaves
    // for the second.
    void sheet_without_rows_writes_nothing_and_the_writing_goes_on()
    {
        Abre_Declaracao({"In_Comercio_Eletronico", "In_Royalties_Recebidos"});
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Co_Pais, N) "
                                       "VALUES (?, '42', '105', 1)"),
                        {chave}));
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QVERIFY(arquivo.Grava_FICHA_QTA(QStringLiteral("41"), QStringLiteral("PJ_COMERCIO_ELETRONICO")));
        // The counter of records is still zero after the empty sheet, and the single row of the
        // next one takes it to 1.
        QCOMPARE(arquivo.Qtd_Registros, 0L);
        QVERIFY(arquivo.Grava_FICHA_QTA(QStringLiteral("42"), QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS")));
        QCOMPARE(arquivo.Qtd_Registros, 1L);
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // ------------------------------------------------------------ refusals

    // Each fault gives one message naming the sheet, the row and the field (or
    // the table) and stops the writing; nothing of the refused record is written.
    void refusals_data()
    {
        // The columns are the sheet, the table (empty for the sheet's own), the statements to run
        // first and the pieces of text the message must contain. Each statement is run with the
        // declaration's key as its one bound value.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QStringList>("trechos");
        // An insert with three places: the column, the sheet and the value as SQL. N is 2 because
        // the test stores a good row with N 1 first, and the message must name row N 2.
        const QString socio = QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, %1) "
                                             "VALUES (?, '%2', 2, %3)");
        QTest::newRow("negative percentage") << "60" << "" << QStringList{socio.arg("Va_Percentual_Total", "60", "-0.01")}
                                             << QStringList{"Ficha < 60 >, N 2, campo Va_Percentual_Total", "negativo"};
        // 1e13 does not fit fourteen positions once it is in hundredths, and the message gives the
        // field's width.
        QTest::newRow("amount too wide") << "61A" << "" << QStringList{socio.arg("Va_Trabalho", "61A", "1e13")}
                                         << QStringList{"Ficha < 61A >, N 2, campo Va_Trabalho", "14 posições"};
        QTest::newRow("text in an amount") << "61A" << "" << QStringList{socio.arg("Va_Lucro", "61A", "'doze'")}
                                           << QStringList{"campo Va_Lucro", "não é um número"};
        // SQLite builds the ten thousand characters itself, so the long text never passes through
        // the statement.
        QTest::newRow("ten thousand characters")
            << "61A" << "" << QStringList{socio.arg("No_Nome_Empresarial", "61A", "printf('%.10000c', 'A')")}
            << QStringList{"campo No_Nome_Empresarial", "150 posições"};
        // The NUL is made by char(0) and joined by SQL, as it could not stand inside the text of
        // the statement.
        QTest::newRow("NUL character") << "61A" << "" << QStringList{socio.arg("No_Nome_Empresarial", "61A", "'A' || char(0) || 'B'")}
                                       << QStringList{"campo No_Nome_Empresarial", "caracter inválido"};
        QTest::newRow("emoji") << "61A" << "" << QStringList{socio.arg("No_Nome_Empresarial", "61A", "'Ana ' || char(128512)")}
                               << QStringList{"campo No_Nome_Empresarial", "caracter inválido"};
        QTest::newRow("CJK") << "61A" << "" << QStringList{socio.arg("No_Nome_Empresarial", "61A", "'日本'")}
                             << QStringList{"campo No_Nome_Empresarial", "caracter inválido"};
        // A sheet made of lines has no N. Its message finds the row by the quarter and the column
        // stored in it.
        QTest::newRow("line sheet") << "27" << ""
                                    << QStringList{"INSERT INTO PJ_APLICACOES_INCENTIVOS_FISCAIS (In_Declaracao, "
                                                   "In_Trimestre, In_Coluna, Linha_03) VALUES (?, 2, 1, -5)"}
                                    << QStringList{"Ficha < 27 >, trimestre 2, coluna 1, campo Linha_03", "negativo"};
        // The second statement changes the dictionary and needs no key, but each statement here
        // gets one bound value. The test on ? > 0 uses it up and holds for any positive key.
        QTest::newRow("unknown format code")
            << "61A" << ""
            << QStringList{socio.arg("Va_Lucro", "61A", "1"),
                           "UPDATE DIC_LINHAS SET Co_FormatoCol1 = 99 WHERE Nu_Ficha = '61A' AND Nu_Ordem_Layout = 7 "
                           "AND ? > 0"}
            << QStringList{"Ficha < 61A >, N 2", " Campo: Co_Pais  Tipo: TEXT(3)  Formato: 99  sem tratamento."};
        QTest::newRow("missing table") << "61A" << "NAO_EXISTE" << QStringList{socio.arg("Va_Lucro", "61A", "1")}
                                       << QStringList{"Ficha < 61A >", "NAO_EXISTE", "não existe"};
        // Moves the place in the table where the sheet's fields are taken to begin. The writer
        // must notice that the column found there bears another name and stop, since reading by
        // position would put each value into its neighbour's field.
        QTest::newRow("column moved")
            << "61A" << ""
            << QStringList{socio.arg("Va_Lucro", "61A", "1"),
                           "UPDATE DIC_FICHAS SET Nu_Pri_Cpo_Tabela = 4 WHERE Nu_Ficha = '61A' AND ? > 0"}
            << QStringList{"Ficha < 61A >", "campo Co_Pais na posição 4", "onde está In_PF_PJ"};
        // Sheet 99 has no entry in the dictionary, so its table is passed explicitly and nothing
        // needs to be stored beforehand.
        QTest::newRow("sheet not in the dictionary") << "99" << "PJ_ALC" << QStringList{}
                                                     << QStringList{"Ficha < 99 >", "dicionário"};
    }

    // Runs the preparation, writes the sheet and checks the result in three ways: the call reports
    // failure, exactly one message holds all the expected pieces, and what was written consists of
    // whole records.
    void refusals()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QStringList, preparo);
        QFETCH(QStringList, trechos);
        // The declaration is opened before the statements run, since they are bound to its key.
        Abre_Declaracao();
        // A good row before the refused one is written; the refused one is not.
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N) VALUES (?, ?, 1)"),
                        {chave, ficha}));
        for (const QString &sql : preparo)
            QVERIFY(Executa(sql, {chave}));
        bool ok = true;
        const QList<QByteArray> linhas = Grava(ficha, &ok, tabela);
        QVERIFY(!ok);
        // More than one message would mean that the writing went on after the first refusal.
        QCOMPARE(caixas->pedidos.size(), 1);
        const QString texto = caixas->pedidos.first().texto;
        for (const QString &trecho : trechos)
            QVERIFY2(texto.contains(trecho), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("gravação da declaração foi interrompida")));
        // Each record left in the file has its full size, the two bytes of line end included. A
        // refused record cut off in the middle would come out shorter. The list may also be empty,
        // when the refusal came before the first row.
        for (const QByteArray &linha : linhas)
            QVERIFY(!linha.isEmpty() && linha.size() + 2 == Obtem_Tamanho_Registro(ficha));
    }

    // A record is written in the file's bytes: a character of its key (the
    // declaration's CNPJ here) that the file does not take stops the writing
    // with the record's message, and an accented one goes out folded, in capitals.
    void characters_of_the_key_as_the_file_takes_them()
    {
        Abre_Declaracao();
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N) VALUES (?, '60', 1)"),
                        {chave}));
        // A reference to the global itself, so assigning to it changes the key that the writer
        // builds. The original value is kept and put back at the end.
        QString &cnpj = User_Types_Public::Declaracao_Corrente.Nu_CNPJ;
        const QString proprio = cnpj;
        // Twelve digits and two letters keep the CNPJ at fourteen characters, so the other
        // positions of the record do not move. The accented letter must come out as E and the
        // small one as A.
        cnpj = proprio.left(12) + QStringLiteral("éa");
        const QList<QByteArray> dobrados = Grava_Bem(QStringLiteral("60"));
        QCOMPARE(dobrados.size(), 1);
        QVERIFY2(dobrados.front().contains(proprio.left(12).toLatin1() + "EA"), dobrados.front().constData());
        QVERIFY(caixas->pedidos.isEmpty());

        // The percent sign is not accepted, and here it stands in the key and not in a field. The
        // message therefore names only the sheet, with no column to point at.
        cnpj = proprio.left(12) + QStringLiteral("1%");
        bool ok = true;
        QVERIFY(Grava(QStringLiteral("60"), &ok).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(caixas->pedidos.first().texto,
                 QStringLiteral("Registro referente a ficha < 60 > contem algum caracter inválido."));
        cnpj = proprio;
    }

    // The key's end follows the open declaration from one writing to the next,
    // in one run of the program: its situation and rectifying flag.
    void the_key_follows_the_declaration_between_writings()
    {
        Abre_Declaracao();
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N) VALUES (?, '60', 1)"),
                        {chave}));
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        // Kept to restore the global declaration after both writings.
        const QString situacao = d.In_Situacao_Declaracao, retificadora = d.In_Retificadora;
        d.In_Situacao_Declaracao = QStringLiteral("1");
        d.In_Retificadora = QStringLiteral("N");
        // The first writing would fill any value kept for the key between calls; the second must
        // not see it.
        const QByteArray antes = Grava_Bem(QStringLiteral("60")).value(0);
        d.In_Situacao_Declaracao = QStringLiteral("2");
        d.In_Retificadora = QStringLiteral("S");
        const QByteArray depois = Grava_Bem(QStringLiteral("60")).value(0);
        d.In_Situacao_Declaracao = situacao;
        d.In_Retificadora = retificadora;
        // Offsets from 0: the CNPJ is at 8 to 21, the situation at 22 and the rectifying flag at
        // 23. Up to offset 21 the two records must be equal.
        QCOMPARE(antes.mid(8, 14), d.Nu_CNPJ.toLatin1());
        QCOMPARE(antes.mid(22, 2), QByteArray("1N"));
        QCOMPARE(depois.mid(22, 2), QByteArray("2S"));
        QCOMPARE(depois.left(22), antes.left(22));
    }

    // ------------------------------------------------------------ order and layout

    void the_same_declaration_writes_the_same_body()
    {
        Abre_Declaracao({"In_Comercio_Eletronico"});
        // Three rows that tie on the order (the country's name) and a fourth that does not.
        for (const char *pais : {"249", "105", "023"})
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais, No_Pais, N) "
                                           "VALUES (?, ?, 'X', 1)"),
                            {chave, QString::fromLatin1(pais)}));
        QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais, No_Pais, N) "
                                       "VALUES (?, '063', 'A', 1)"),
                        {chave}));
        // The three tied rows are stored as 249, 105, 023, which is neither ascending nor the
        // order of the fourth row. That they come out in just that order shows that ties keep the
        // stored order.
        const QList<QByteArray> primeira = Grava_Bem(QStringLiteral("41"));
        QStringList paises;
        for (const QByteArray &linha : primeira)
            paises << QString::fromLatin1(Colunas(linha, 25, 27));
        QCOMPARE(paises, (QStringList{"063", "249", "105", "023"}));
        // Compares the whole lines, check values included, so a second writing of unchanged rows
        // must repeat every byte.
        QCOMPARE(Grava_Bem(QStringLiteral("41")), primeira);
    }

    // The writer sorts a sheet's rows itself; they must come exactly as SQLite's
    // ORDER BY of the sheet's columns and the rowid puts them, whatever the
    // stored types: NULLs, integers against reals, texts by code point (an
    // accent, a small letter, a character above U+FFFF against U+FF21), blobs,
    // and ties that the rowid breaks. PJ_IR_FONTE is read through its CNPJ
    // index, so the rows do not even come in rowid order.
    void rows_come_in_the_order_sqlite_gives_data()
    {
        // The order is given as the text of an ORDER BY clause, so the same text can be handed to
        // SQLite and to the writer's own reading.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("ordem");
        QTest::newRow("sheet 57, a column of any type first") << "57" << "In_Orgao_Publico, Nu_CNPJ, Co_Receita_IRRF";
        QTest::newRow("descending and ascending") << "57" << "In_Orgao_Publico DESC, Nu_CNPJ ASC, Co_Receita_IRRF DESC";
        QTest::newRow("no order: stored order") << "57" << "";
    }

    void rows_come_in_the_order_sqlite_gives()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, ordem);
        Abre_Declaracao();
        // SQLite puts NULL first, then numbers by value, then texts, then blobs. Here 2 falls
        // between 1.5 and 2.5 although they are stored as different types, the text 10 follows all
        // numbers, and 9007199254740993 is one more than 2 to the 53rd, which a double cannot hold
        // exactly.
        const QVariantList orgaos{QVariant(), 2, 1.5, QStringLiteral("x"), -3, QByteArray("\x01", 1), 2.5, 1, QByteArray(),
                                  QStringLiteral("10"), 9007199254740993LL, 1e300, 0};
        // The emoji is a pair of surrogates beginning with D83D in UTF-16, which is less than
        // FF21. By code point it is greater, 1F600 against FF21. Comparing QStrings by their units
        // would therefore swap these two; the value b occurs twice to give ties.
        const QVariantList cnpjs{QVariant(), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("é"), QString(""),
                                 QStringLiteral("\U0001F600"), QStringLiteral("\uFF21"), QStringLiteral("b")};
        // The steps 7 and 5 have no factor in common with the list sizes 13 and 8, so the 60 rows
        // use every value of both lists, in a scattered order.
        for (int i = 0; i < 60; ++i)
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, In_Orgao_Publico, Nu_CNPJ, "
                                           "Co_Receita_IRRF) VALUES (?, ?, ?, ?)"),
                            {chave, orgaos[(i * 7) % orgaos.size()], cnpjs[(i * 5) % cnpjs.size()],
                             i % 3 == 0 ? QVariant() : QVariant(QString::number(i % 4))}));
        QSqlQuery q(Banco::db());
        // The rowid is always the last term, which makes the expected order complete. With an
        // empty order it is the only one, meaning the order in which the rows were stored.
        QVERIFY(q.exec(QStringLiteral("SELECT In_Seq_Registro FROM PJ_IR_FONTE WHERE In_Declaracao = %1 ORDER BY %2rowid")
                           .arg(chave)
                           .arg(ordem.isEmpty() ? QString() : ordem + QStringLiteral(", "))));
        QList<qint64> esperadas;
        while (q.next())
            esperadas << q.value(0).toLongLong();
        // Ensures that the comparison below covers all sixty rows and is not one between two empty
        // lists.
        QCOMPARE(esperadas.size(), 60);
        const std::optional<QList<ValueRow>> linhas =
            Fichas::Le_Linhas(ficha, QStringLiteral("PJ_IR_FONTE"), "In_Declaracao", chave, QString(), ordem);
        // An empty result means that the reading was refused, which is different from a list
        // without rows.
        QVERIFY(linhas);
        QList<qint64> lidas;
        for (const ValueRow &linha : *linhas)
            lidas << linha.value(QStringLiteral("In_Seq_Registro")).toLongLong();
        QCOMPARE(lidas, esperadas);
        // A row read for writing carries all the columns of its table, not just those it is sorted
        // by.
        QCOMPARE(linhas->front().count(), Schema::colunas(Banco::db(), QStringLiteral("PJ_IR_FONTE")).size());
    }

    // An order over an amount whose rows all hold one (the IPI sheets') sorts
    // by the amounts alone; ties stay in the order the rows were stored.
    void rows_ordered_by_an_amount_come_in_the_order_sqlite_gives_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::newRow("descending") << "Va_Rendimento_Bruto DESC";
        QTest::newRow("ascending") << "Va_Rendimento_Bruto";
    }

    void rows_ordered_by_an_amount_come_in_the_order_sqlite_gives()
    {
        QFETCH(QString, ordem);
        Abre_Declaracao();
        // Near cases for a comparison of doubles: 0.0 and -0.0 are equal and tie, -1e-300 is just
        // below both, and 0.1 + 0.2 is slightly more than 0.3. The value 1.5 occurs twice.
        const QList<double> valores{1.5, -2.25, 0.0, 1e300, 1.5, -0.0, 100.0, 3.0, -1e-300, 0.1 + 0.2, 0.3};
        // The CNPJ runs down from 40 to 1 while the rowid goes up, so a reading through the CNPJ
        // index does not deliver the rows in stored order and ties must really be settled by the
        // rowid.
        for (int i = 0; i < 40; ++i)
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, Va_Rendimento_Bruto) "
                                           "VALUES (?, ?, ?)"),
                            {chave, QString::number(40 - i), valores[(i * 7) % valores.size()]}));
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT In_Seq_Registro FROM PJ_IR_FONTE WHERE In_Declaracao = %1 ORDER BY %2, rowid")
                           .arg(chave)
                           .arg(ordem)));
        QList<qint64> esperadas;
        while (q.next())
            esperadas << q.value(0).toLongLong();
        const std::optional<QList<qint64>> lidas = Sequencias_Lidas(ordem);
        QVERIFY(lidas);
        QCOMPARE(*lidas, esperadas);
    }

    // Rows of several terms, whether they were stored in their order (which
    // the reading then keeps without sorting) or not.
    void rows_in_or_out_of_their_order_come_in_the_order_sqlite_gives_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<bool>("emOrdem");
        // The same order is tried both ways: once with rows as they fall, and once with rows
        // stored again in the order asked for.
        QTest::newRow("text then amount, out of order") << "Nu_CNPJ, Va_Rendimento_Bruto DESC" << false;
        QTest::newRow("text then amount, stored in order") << "Nu_CNPJ, Va_Rendimento_Bruto DESC" << true;
        QTest::newRow("one text term, stored in order") << "Nu_CNPJ" << true;
        QTest::newRow("one text term, out of order") << "Nu_CNPJ DESC" << false;
    }

    void rows_in_or_out_of_their_order_come_in_the_order_sqlite_gives()
    {
        QFETCH(QString, ordem);
        QFETCH(bool, emOrdem);
        Abre_Declaracao();
        // A NULL and an integer stand among the reals, so the amounts cannot be compared as plain
        // doubles alone. The five different CNPJs below give many ties on the first term.
        const QList<QVariant> valores{1.5, -2.25, 0.0, QVariant(), 1.5, 100.0, qlonglong(3), 0.3};
        const QString insere = QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, Va_Rendimento_Bruto) VALUES (?, ?, ?)");
        for (int i = 0; i < 30; ++i)
            QVERIFY(Executa(insere, {chave, QString::number((i * 3) % 5), valores[(i * 7) % valores.size()]}));
        // Asks SQLite for the rows in the order under test. It reads three columns each time, so
        // callers that need fewer fill the list up with the constant 0.
        const auto porSqlite = [&](const QString &colunas) {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT %1 FROM PJ_IR_FONTE WHERE In_Declaracao = %2 ORDER BY %3, rowid")
                       .arg(colunas)
                       .arg(chave)
                       .arg(ordem));
            QList<QVariantList> linhas;
            while (q.next())
                linhas << QVariantList{q.value(0), q.value(1), q.value(2)};
            return linhas;
        };
        if (emOrdem) {
            // The same rows stored again in the order they are asked in.
            const QList<QVariantList> ordenadas = porSqlite(QStringLiteral("Nu_CNPJ, Va_Rendimento_Bruto, 0"));
            // Deleting and inserting again gives the rows new places: stored order and asked order
            // now agree. The copy in memory has to be complete before the delete.
            QVERIFY(Executa(QStringLiteral("DELETE FROM PJ_IR_FONTE WHERE In_Declaracao = ?"), {chave}));
            for (const QVariantList &linha : ordenadas)
                QVERIFY(Executa(insere, {chave, linha[0], linha[1]}));
        }
        // Asked only after the rows may have been stored again, because the inserts give them new
        // sequence numbers.
        QList<qint64> esperadas;
        for (const QVariantList &linha : porSqlite(QStringLiteral("In_Seq_Registro, 0, 0")))
            esperadas << linha[0].toLongLong();
        const std::optional<QList<qint64>> lidas = Sequencias_Lidas(ordem);
        QVERIFY(lidas);
        QCOMPARE(*lidas, esperadas);
    }

    // A column declared with a collation other than BINARY compares its texts
    // as SQLite does (NOCASE: "_" before "a" and "A" tied; RTRIM: "x" and "x "
    // tied), not by their bytes: its rows come in SQLite's order, ties by rowid.
    void rows_ordered_by_a_column_of_another_collation_come_in_the_order_sqlite_gives_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::newRow("NOCASE") << "Nome";
        QTest::newRow("NOCASE descending") << "Nome DESC";
        QTest::newRow("RTRIM, then NOCASE") << "Aparado, Nome";
        QTest::newRow("BINARY, then NOCASE") << "Binario DESC, Nome";
    }

    void rows_ordered_by_a_column_of_another_collation_come_in_the_order_sqlite_gives()
    {
        QFETCH(QString, ordem);
        // The test makes its own table with declared collations. No declaration is opened: 7 is
        // simply the value the rows are stored under and then read by.
        QVERIFY(Executa(QStringLiteral("CREATE TABLE Ordem_Colacao (In_Declaracao INTEGER, N INTEGER, "
                                       "Nome TEXT COLLATE NOCASE, Aparado TEXT COLLATE RTRIM, Binario TEXT)")));
        // By bytes the names would run A, B, C, _, a, b, c. Under NOCASE the underscore comes
        // first and each letter ties with its capital.
        const QStringList nomes{"b", "A", "a", "B", "c", "_", "C"};
        const QStringList aparados{"x ", "x", "X", "x  ", "y"};
        // 35 is 7 times 5, so each name meets each of the other texts exactly once. Binario
        // alternates between two texts that BINARY tells apart, P before p.
        for (int i = 0; i < 35; ++i)
            QVERIFY(Executa(QStringLiteral("INSERT INTO Ordem_Colacao VALUES (7, ?, ?, ?, ?)"),
                            {i, nomes[i % nomes.size()], aparados[i % aparados.size()], i % 3 ? "p" : "P"}));
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT N FROM Ordem_Colacao WHERE In_Declaracao = 7 ORDER BY %1, rowid").arg(ordem)));
        QList<qint64> esperadas;
        while (q.next())
            esperadas << q.value(0).toLongLong();
        QCOMPARE(esperadas.size(), 35);
        // The rows come from the table passed here, not from the usual table of sheet 57, and the
        // collation has to be learned from that table's own declaration.
        const std::optional<QList<ValueRow>> linhas =
            Fichas::Le_Linhas(QStringLiteral("57"), QStringLiteral("Ordem_Colacao"), "In_Declaracao", 7, QString(), ordem);
        QVERIFY(linhas);
        QList<qint64> lidas;
        for (const ValueRow &linha : *linhas)
            lidas << linha.value(QStringLiteral("N")).toLongLong();
        QCOMPARE(lidas, esperadas);
    }

    // A sheet's layout rows come in the order of their places on the sheet
    // and in the record, as SQLite orders them: the delivered dictionary's
    // rows, rows whose places run against the order they were stored in, a
    // NULL place, and places stored as text or reals, which SQLite orders itself.
    void layout_rows_come_in_the_order_of_their_places_data()
    {
        QTest::addColumn<QString>("mudanca");   // applied to the dictionary first; none when empty
        QTest::newRow("delivered") << QString();
        // Subtracting from 1000 turns both orders round, so the rows' places now fall where their
        // rowids rise.
        QTest::newRow("places against the stored order")
            << "UPDATE DIC_LINHAS SET Nu_Linha_Corrida = 1000 - Nu_Linha_Corrida, Nu_Ordem_Layout = 1000 - Nu_Ordem_Layout";
        // SQLite sorts a NULL before any number, so the row stored last among those of 61A moves
        // to the front.
        QTest::newRow("a null line place") << "UPDATE DIC_LINHAS SET Nu_Linha_Corrida = NULL WHERE rowid = "
                                              "(SELECT max(rowid) FROM DIC_LINHAS WHERE Nu_Ficha = '61A')";
        // The letter before the number keeps the value a text; a text of digits alone could be
        // turned back into a number by the column's affinity. Texts then sort by character and not
        // by size.
        QTest::newRow("places stored as text")
            << "UPDATE DIC_LINHAS SET Nu_Linha_Corrida = 'x' || (1000 - Nu_Linha_Corrida) WHERE Nu_Ficha = '61A'";
        // Half a unit more changes neither which row comes before which nor their number, but the
        // places are no longer integers.
        QTest::newRow("places stored as reals")
            << "UPDATE DIC_LINHAS SET Nu_Ordem_Layout = Nu_Ordem_Layout + 0.5 WHERE Nu_Ficha = '61A'";
    }

    void layout_rows_come_in_the_order_of_their_places()
    {
        QFETCH(QString, mudanca);
        if (!mudanca.isEmpty())
            QVERIFY(Executa(mudanca));
        QSqlQuery fichas(Banco::db());
        QVERIFY(fichas.exec(QStringLiteral("SELECT Nu_Ficha FROM DIC_FICHAS ORDER BY Nu_Ficha")));
        int comparadas = 0;
        while (fichas.next()) {
            const QString ficha = fichas.value(0).toString();
            QSqlQuery q(Banco::db());
            // The same choice of rows as the layout: presentation types 0, 1 and 3 with a place in
            // the record. It is asked after the change, so both sides see the changed dictionary.
            q.prepare(QStringLiteral("SELECT Nu_Ordem_Layout, Nu_Pos_Inicial FROM DIC_LINHAS WHERE Nu_Ficha = ? "
                                     "AND In_Tipo_Apresentacao IN (0, 1, 3) AND Nu_Ordem_Layout <> 0 "
                                     "ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout, rowid"));
            q.addBindValue(ficha);
            QVERIFY(q.exec());
            // Each row is known by its order number and its first position, a pair that shows when
            // two rows have changed places.
            QList<QPair<int, int>> esperados;
            while (q.next())
                esperados << qMakePair(q.value(0).toInt(), q.value(1).toInt());
            const std::optional<F_ImportarDeclaracao::tpLeiauteFicha> leiaute =
                F_ImportarDeclaracao::SQLDicFichasDicLinhas(ficha);
            QVERIFY(leiaute);
            QList<QPair<int, int>> lidos;
            for (const F_ImportarDeclaracao::tpCampoLeiaute &campo : leiaute->Campos)
                lidos << qMakePair(campo.Nu_Ordem_Layout, campo.Nu_Pos_Inicial);
            // The sheet's code is given with a failure, as one run goes through all the sheets of
            // the dictionary.
            QVERIFY2(lidos == esperados, qPrintable(ficha));
            comparadas += esperados.isEmpty() ? 0 : 1;
        }
        // Sheets without layout rows compare two empty lists and prove nothing. Counting the
        // others makes sure that more than fifty real comparisons took place.
        QVERIFY(comparadas > 50);
    }

    // The running value's text, which the header carries, is the running
    // value's digits whenever the window is repainted or told of a sheet, and
    // after the last record, whether every sheet was written or one was refused.
    void running_text_follows_the_running_value_wherever_it_is_seen_data()
    {
        QTest::addColumn<bool>("recusa");
        QTest::newRow("every sheet written") << false;
        QTest::newRow("a sheet refused on the way") << true;
    }

    void running_text_follows_the_running_value_wherever_it_is_seen()
    {
        QFETCH(bool, recusa);
        // The dictionary is loaded before the declaration is built. As Abre_Declaracao is not used
        // here, both the global declaration and chave are set by hand to the new key.
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int decl = Declaracao_Maxima_Bm::Declaracao_Maxima({2, 2, 2, 3, 2, 2});
        User_Types_Public::Declaracao_Corrente.In_Declaracao = decl;
        chave = decl;
        Preenche_Linhas_Fichas(decl, QStringLiteral("12.34"));
        // Sheet 27's percentages have five digits.
        if (recusa)
            QVERIFY(Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_02 = 1e9 WHERE In_Coluna = 1")));
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        // The checks are counted and compared at the end: a QVERIFY inside the lambda would leave
        // just the lambda, and the writing would go on.
        int vistos = 0, certos = 0;
        const auto confere = [&] {
            ++vistos;
            certos += arquivo.Texto_Acumulado == CheckValue::dezDigitos(arquivo.Valor_Acumulado) ? 1 : 0;
        };
        // The same check hangs on both ways out of the writer: the call made when it yields to the
        // window, and the one that reports each sheet.
        arquivo.Cede_Vez = confere;
        QCOMPARE(arquivo.Grava_Fichas_Declaracao([&](const QString &) { confere(); }), !recusa);
        // Without this the test could pass with no check made at all.
        QVERIFY(vistos > 10);
        QCOMPARE(certos, vistos);
        QVERIFY(arquivo.Qtd_Registros > 0);
        // Once more after the end, since the last record may have changed the value after the last
        // call.
        QCOMPARE(arquivo.Texto_Acumulado, CheckValue::dezDigitos(arquivo.Valor_Acumulado));
    }

    // With the delivered dictionary, every record of a declaration with every
    // sheet and a few rows in each list has its sheet's size, and each field
    // the value stored for it at the positions its layout row gives.
    void every_record_has_its_layout()
    {
        // Dictionary, declaration, amounts of the line sheets and fields of the lists must be
        // filled in this sequence: the last two steps work on rows that the second one has stored.
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int decl = Declaracao_Maxima_Bm::Declaracao_Maxima({2, 2, 2, 3, 2, 2});
        User_Types_Public::Declaracao_Corrente.In_Declaracao = decl;
        chave = decl;
        Preenche_Linhas_Fichas(decl, QStringLiteral("12.34"));
        Preenche_Campos_Listas(decl);
        bool ok = false;
        const QList<QByteArray> linhas = Grava(QString(), &ok);
        QVERIFY2(ok, qPrintable(caixas->textos().join(u'\n')));
        QSet<QString> fichas;
        for (const QByteArray &linha : linhas) {
            // The three characters after the R are the sheet's code, with a blank at the end when
            // it has only two.
            QString ficha = QString::fromLatin1(linha.mid(1, 3)).trimmed();
            if (ficha == u"01")
                continue;
            // The key does not show the final R of the rural sheets, so the code has to be
            // completed before the size and the layout are looked up: 17 here by the declaration's
            // own mark, and codes such as 04A below by the list of its sheets.
            if (ficha == u"17" && User_Types_Public::Declaracao_Corrente.In_AtivRural == u"1")
                ficha = QStringLiteral("17R");
            if (ficha.size() == 3 && (ficha.startsWith(u"04") || ficha.startsWith(u"05") || ficha.startsWith(u"06")
                                      || ficha.startsWith(u"07") || ficha.startsWith(u"09")) && Rural(ficha))
                ficha += u'R';
            fichas.insert(ficha);
            // The size of a sheet includes the two bytes of the line end, which Grava has taken
            // off.
            QCOMPARE(linha.size() + 2, Obtem_Tamanho_Registro(ficha));
            Confere_Campos(ficha, linha);
        }
        // At least sixty different sheets must have appeared, so that a writing that skipped many
        // of them does not pass.
        QVERIFY2(fichas.size() >= 60, qPrintable(QStringList(fichas.values()).join(u' ')));
    }

private:
    // The sheet-57 rows' sequence numbers in the order the writer reads them
    // under an order; none when it refuses to read them.
    std::optional<QList<qint64>> Sequencias_Lidas(const QString &ordem)
    {
        const std::optional<QList<ValueRow>> linhas =
            Fichas::Le_Linhas(QStringLiteral("57"), QStringLiteral("PJ_IR_FONTE"), "In_Declaracao", chave, QString(), ordem);
        if (!linhas)
            return std::nullopt;
        QList<qint64> lidas;
        for (const ValueRow &linha : *linhas)
            lidas << linha.value(QStringLiteral("In_Seq_Registro")).toLongLong();
        return lidas;
    }

    // Tells whether the declaration's list of sheets holds this code with an R added, for instance
    // 04AR for 04A.
    bool Rural(const QString &ficha)
    {
        for (const auto &entrada : VarPublica::Fichas_Declaracao)
            if (entrada[1] == ficha + u'R')
                return true;
        return false;
    }

    // Every field of the record lists and of the IPI sheets gets a value its
    // layout shows plainly: amounts 12.34, texts and codes "1", yes/no fields
    // yes. Keys, periods, sheet codes and order numbers are left alone.
    void Preenche_Campos_Listas(int declaracao)
    {
        const QSqlDatabase db = Banco::db();
        // Sheets that share a table come by more than once and set the same values again, which
        // changes nothing.
        for (int n = 19; n <= 70; ++n) {
            const QString tabela = VarPublica::Tabela_Ficha[n];
            if (tabela.isEmpty())
                continue;
            const QStringList colunas = Schema::colunas(db, tabela), tipos = Schema::tipos(db, tabela);
            QStringList atribuicoes;
            for (int i = 0; i < colunas.size(); ++i) {
                const QString &c = colunas[i];
                // These columns identify a row or place it. If each establishment had the same
                // CNPJ, or each row the same sheet code, the records could no longer be told
                // apart. The amounts of the numbered lines are filled by Preenche_Linhas_Fichas.
                if ((c.startsWith(u"Linha_") && tipos[i].startsWith(u"DOUBLE")) || c == u"In_Ficha" || c == u"In_Mes"
                    || c == u"In_Periodo" || (n == 19 && c == u"Nu_CNPJ_Estabelecimento"))
                    continue;
                // The declared type decides the value. A column of any other type keeps what it
                // held, and Confere_Campos skips the fields it cannot foresee.
                if (tipos[i].startsWith(u"DOUBLE"))
                    atribuicoes << QStringLiteral("\"%1\" = 12.34").arg(c);
                else if (tipos[i].startsWith(u"TEXT"))
                    atribuicoes << QStringLiteral("\"%1\" = '1'").arg(c);
                else if (tipos[i] == u"BOOLEAN")
                    atribuicoes << QStringLiteral("\"%1\" = 1").arg(c);
            }
            if (atribuicoes.isEmpty())
                continue;
            // There is no WHERE: each row of the table is changed, whatever declaration it belongs
            // to.
            Banco::Executa(QStringLiteral("UPDATE \"%1\" SET %2").arg(tabela, atribuicoes.join(u',')));
        }
        // These answers are kept as S or N. The statements come after the loop so that S is what
        // remains, whatever the loop wrote into the columns.
        for (const char *coluna : {"IN_SUBSTITUICAO_TRIBUTARIA", "In_Relacao_Interdependencia"})
            Banco::Executa(QStringLiteral("UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET %1 = 'S'").arg(QLatin1String(coluna)));
        Banco::Executa(QStringLiteral("UPDATE IPI_ENTRADAS_SAIDAS_MERC_INS SET IN_SUBSTITUICAO_TRIBUTARIA = 'S'"));
        Q_UNUSED(declaracao);
    }

    // The field of every layout row at its positions, by what was stored for it.
    void Confere_Campos(const QString &ficha, const QByteArray &linha)
    {
        const int n = ficha.left(2).toInt();
        // The last two digits before the CNPJ hold the column in sheets that have one. From it
        // Coluna_Valor gives the value column, which selects the format code to apply.
        const int coluna = Coluna_Valor(ficha, Linha({{"In_Coluna", Colunas(linha, 7, 8).toInt()}}));
        QSqlQuery q(Banco::db());
        // The format's column number becomes part of a column name, which cannot be a bound
        // parameter, so it is put into the text; the sheet is bound.
        q.prepare(QStringLiteral("SELECT l.Nu_Pos_Inicial, l.Nu_Tamanho, l.Co_FormatoCol%1, l.Nu_item, l.No_Descricao, "
                                 "l.In_Tipo_Apresentacao FROM DIC_LINHAS l WHERE l.Nu_Ficha = ? AND l.Nu_Ordem_Layout > 0 "
                                 "AND l.In_Tipo_Apresentacao IN (0, 1, 3)")
                      .arg(coluna));
        q.addBindValue(ficha);
        QVERIFY(q.exec());
        const QString tabela = VarPublica::Tabela_Ficha[n];
        const QStringList colunas = Schema::colunas(Banco::db(), tabela), tipos = Schema::tipos(Banco::db(), tabela);
        while (q.next()) {
            const int inicio = q.value(0).toInt(), largura = q.value(1).toInt(), codigo = q.value(2).toInt();
            // A numbered item is stored in a column such as Linha_05. For a row without a number
            // the description is itself the name of the column.
            const QString campo = q.value(3).toInt() > 0 ? QStringLiteral("Linha_%1").arg(q.value(3).toInt(), 2, 10, QChar(u'0'))
                                                         : q.value(4).toString();
            // A name not found gives index -1, for which value returns an empty type. Unless its
            // code alone decides what to expect, such a field is then skipped at the end of the
            // chain.
            const QString tipo = tipos.value(colunas.indexOf(campo));
            const QByteArray lido = Colunas(linha, inicio, inicio + largura - 1);
            QByteArray esperado;
            // Code 0 puts nothing into the record, so there are no positions to read. The
            // establishment's own CNPJ was left as stored and has no fixed expected value.
            if (codigo == 0 || (n == 19 && campo == u"Nu_CNPJ_Estabelecimento"))
                continue;
            // An answer the declaration's form does not ask goes out as zeros.
            if (codigo == 20
                || !Leitura_Resposta::Perguntada(ficha, campo, User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao))
                esperado = QByteArray(largura, '0');
            else if (codigo == 22)
                esperado = n == 19 ? "3" : "1";
            else if (tipo.startsWith(u"DOUBLE") && (codigo == 10 || codigo == 11))
                esperado = Centavos(1234, largura).toLatin1();
            else if (tipo.startsWith(u"TEXT") && codigo == 2)
                esperado = QByteArray("1").leftJustified(largura, ' ');
            else if (tipo.startsWith(u"TEXT") && codigo == 3)
                esperado = QByteArray("1").rightJustified(largura, ' ');
            else if (tipo.startsWith(u"TEXT") && codigo == 4)
                esperado = QByteArray("1").rightJustified(largura, '0');
            else
                continue;   // a field the fixture does not fill
            // A failure leaves only this function: the test is marked as failed, but the caller
            // goes on to the next record, so one run can report several of them.
            QVERIFY2(lido == esperado, qPrintable(QStringLiteral("%1 %2 at %3: %4").arg(ficha, campo).arg(inicio)
                                                      .arg(QString::fromLatin1(lido))));
        }
    }
};

// Runs the tests under a QCoreApplication, without a window system. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_F_GravarDeclaracao_Fichas)
#include "tst_F_GravarDeclaracao_Fichas.moc"
