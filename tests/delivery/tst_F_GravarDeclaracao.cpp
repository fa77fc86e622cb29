/*
 * Exercises the check values, character rules, number formatting and record writer behind a
 * delivery file. The free functions are tried first on known inputs, then Arquivo_Entrega, which
 * joins them: a record is folded, tested for characters and length, given its check value, written
 * to the device and counted into a running value. The writer tests run over a QBuffer, or over a
 * QFile where the disk or a failure matters, and open it with AbreArquivoQTA before the first
 * Grava_Registro_QTA. A ScriptedResponder collects the messages shown and supplies answers. Qt
 * Test feeds the rows of a slot ending in _data to the slot of the same name without that ending.
 */
#include "TestSupport.h"
#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace F_GravarDeclaracao;
using namespace MessageService;

namespace {

// A file whose next writes fail, as a full or removed medium makes them.
class Arquivo_Falho : public QFile
{
public:
    using QFile::QFile;
    // Writes still to fail. Each refused call takes one off, so with 1 the first write fails and a
    // second attempt goes through.
    int falhas = 0;

protected:
    // QFile normally buffers its output, so a real disk error may surface only at flush or close.
    // Failing here, ahead of that buffer, makes write() itself report -1 while nothing reaches the
    // file.
    qint64 writeData(const char *dados, qint64 tamanho) override
    {
        if (falhas > 0) {
            --falhas;
            setErrorString(QStringLiteral("falha simulada"));
            return -1;
        }
        return QFile::writeData(dados, tamanho);
    }
};

// Reads through a second handle, so the writer has to be closed first or its buffered bytes may be
// absent. A file that cannot be opened gives the same empty array as an empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names sheet 04, so it fits only tests whose record begins with R04.
const QString Mensagem_Caractere = QStringLiteral("Registro referente a ficha < 04 > contem algum caracter inválido.");

}

// The temporary folder lives as long as the test object. Rows and slots share it, so a file left
// by one row is there for the next unless it is removed.
class tst_F_GravarDeclaracao : public Teste_Com_Programa
{
    Q_OBJECT

    QTemporaryDir pasta;

    // The writer's state is exactly that of a file where nothing was written.
    static void confereEstadoInicial(const Arquivo_Entrega &a)
    {
        // QCOMPARE returns only from the function it stands in: after a mismatch here the test
        // counts as failed, but the calling slot carries on with its next line.
        QCOMPARE(a.Posicao_Gravacao, Posicao_Inicio_Corpo);
        QCOMPARE(a.Qtd_Registros, 0L);
        QCOMPARE(a.Valor_Acumulado, Inicial_Hash_Acumulado);
        QCOMPARE(a.Texto_Acumulado, QString());
    }

private slots:
    void hash_registro_known_answers_data()
    {
        // "123456789" is the customary CRC-32 check input, and 3421780262 its result in decimal.
        // The other two rows fix the width: ten digits, padded with zeros on the left, even for an
        // empty text.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hash");
        QTest::newRow("check string") << "123456789" << "3421780262";
        QTest::newRow("empty") << "" << "0000000000";
        QTest::newRow("leading zeros") << "BV" << "0027184057";
    }
    void hash_registro_known_answers()
    {
        QFETCH(QString, texto);
        QFETCH(QString, hash);
        QCOMPARE(Hash_Registro(texto), hash);
    }

    void calchash10_moves_the_running_value_over_text_and_check_value()
    {
        quint32 valor = 0;
        QString texto;
        // The returned value covers ABC alone, while valor moves on over ABC followed by those ten
        // digits. texto receives valor in its ten-digit form.
        QCOMPARE(CalcHash10(QStringLiteral("ABC"), valor, texto), QString("2743272264"));
        QCOMPARE(valor, quint32(3440501599u));   // Crc32 of "ABC2743272264"
        QCOMPARE(texto, QString("3440501599"));
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(CalcHash10)"));

        // Only valor is reset. texto enters holding 3440501599 and must leave as 2743272264, so it
        // is replaced, not extended, and has no part in the result.
        valor = 0;
        QCOMPARE(CalcHash10Recibo(QStringLiteral("ABC"), valor, texto), QString("2743272264"));
        QCOMPARE(valor, quint32(2743272264u));   // over the text alone
        QCOMPARE(texto, QString("2743272264"));
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(CalcHash10Recibo)"));
    }

    void writer_rule_folds_checks_and_upper_cases_data()
    {
        // Mode 1 changes the text in place, and does so even when it answers false: "ação{" is
        // refused but comes back as "ACAO{". A caller that must keep the original on refusal needs
        // a copy. Capital Ÿ lies beyond Latin-1 and still folds to Y here, whereas mode 2 refuses
        // it.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("accents folded") << "Razão Social ç" << true << "RAZAO SOCIAL C";
        QTest::newRow("y with diaeresis") << "ÿ" << true << "Y";
        QTest::newRow("capital Y with diaeresis") << "Ÿ" << true << "Y";
        QTest::newRow("every folded capital") << "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ" << true << "AAAAACEEEEIIIINOOOOOUUUUY";
        QTest::newRow("allowed marks") << "a!&'()*+,-./:;<=>?@^_`z 09" << true << "A!&'()*+,-./:;<=>?@^_`Z 09";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("refused, still folded") << "ação{" << false << "ACAO{";
        QTest::newRow("tab") << "a\tb" << false << "A\tB";
        QTest::newRow("euro") << "€" << false << "€";
    }
    void writer_rule_folds_checks_and_upper_cases()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, resultado);
        QCOMPARE(TestaCaracterValido(texto, 1), valido);
        QCOMPARE(texto, resultado);
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(TestaCaracterValido)"));
    }

    void reading_rule_leaves_the_text_data()
    {
        // Mode 2 accepts accented letters as they are, but refuses the semicolon and equals sign
        // that mode 1 allows. The modo column exists for the last row: an unknown mode refuses
        // even plain "abc".
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("accented capital") << "AÇÃO" << 2 << true;
        QTest::newRow("accented small") << "ação ÿ" << 2 << true;
        QTest::newRow("semicolon") << "A;B" << 2 << false;
        QTest::newRow("equals") << "A=B" << 2 << false;
        QTest::newRow("bracket") << "[" << 2 << false;
        QTest::newRow("ordinal") << "º" << 2 << false;
        QTest::newRow("ring A") << "Å" << 2 << false;
        QTest::newRow("sharp s") << "ß" << 2 << false;
        QTest::newRow("Y with diaeresis, capital") << "Ÿ" << 2 << false;
        QTest::newRow("control") << "\x1f" << 2 << false;
        QTest::newRow("unknown mode") << "abc" << 3 << false;
    }
    void reading_rule_leaves_the_text()
    {
        QFETCH(QString, texto);
        QFETCH(int, modo);
        QFETCH(bool, valido);
        // The argument is passed as a modifiable string, as in mode 1, so a copy is needed to show
        // that nothing was folded or upper-cased.
        const QString original = texto;
        QCOMPARE(TestaCaracterValido(texto, modo), valido);
        QCOMPARE(texto, original);
    }

    // The reading rule looks at the whole character: one beyond Latin-1 is
    // refused whatever its low byte, and every legible one passes however
    // long the line.
    void reading_rule_refuses_beyond_latin1_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        // U+0141 has low byte 0x41, the code of A. Cutting the character down to eight bits would
        // let it pass as a plain letter.
        QTest::newRow("L with stroke, low byte A") << QStringLiteral("AB\u0141") << false;
        QTest::newRow("A with macron, low byte 0") << QStringLiteral("\u0100") << false;
        QTest::newRow("y with diaeresis, last of Latin-1") << QStringLiteral("\u00FF") << true;
        QTest::newRow("thorn") << QStringLiteral("\u00FE") << false;
        QTest::newRow("long line, refused last") << QString(2000, u'A') + u';' << false;
        QTest::newRow("long line") << QString(2000, u'9') + QStringLiteral(" ÁÉÍÓÚÇ") << true;
        // The refused character is at index 19 of 40, with common ones on both sides, so checking
        // only the start or the end of the line would miss it.
        QTest::newRow("refused amid common ones") << QString(19, u'A') + u'=' + QString(20, u'z') << false;
        QTest::newRow("beyond Latin-1 amid common ones") << QString(12, u'0') + u'\u4E41' + QString(20, u'0') << false;
        // "<", "!", "ã" and "ÿ" are legible but lie outside the common runs, so falling outside a
        // run must lead to a closer look and not to refusal.
        QTest::newRow("legible uncommon ones amid common ones")
            << QString(16, u'A') + QStringLiteral("<!ãÿ") + QString(16, u' ') + QStringLiteral("<") << true;
        // The runs go from & to :, from > to Z and from ^ to z, with the blank besides. Refused
        // characters sit right next to them: ";" follows ":", "=" precedes ">", "[" follows "Z"
        // and "{" follows "z". A bound moved by one would therefore change an answer.
        QTest::newRow("bounds of the common runs")
            << QStringLiteral("&:>Z^z &:>Z^z 09") + QString(17, u'a') << true;
        QTest::newRow("just past the common runs") << QString(16, u'a') + QStringLiteral("{") << false;
        QTest::newRow("quote amid common ones") << QString(8, u'a') + QStringLiteral("\"") + QString(7, u'a') << false;
    }
    void reading_rule_refuses_beyond_latin1()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(TestaCaracterValido(texto, 2), valido);
    }

    void formatan_data()
    {
        // Blank input becomes "0". A negative number loses its sign and is rounded, so -12.6 gives
        // 13. Text with leading zeros or a letter comes back unchanged.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("blanks") << "   " << "0";
        QTest::newRow("negative") << "-12" << "12";
        QTest::newRow("negative, rounded") << "-12.6" << "13";
        QTest::newRow("leading zeros kept") << "00123" << "00123";
        QTest::newRow("not a number") << "12A" << "12A";
    }
    void formatan()
    {
        QFETCH(QString, texto);
        QFETCH(QString, resultado);
        QCOMPARE(FormataN(texto), resultado);
    }

    void record_size_from_the_dictionary()
    {
        // Sets the row to a known size, so the 128 expected below does not depend on what the
        // dictionary held before.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = 128 WHERE Nu_Ficha = '01'")));
        QCOMPARE(Obtem_Tamanho_Registro(QStringLiteral("01")), 128);
        // The quotes must count as part of the sheet name, which then matches no row and gives
        // 999, the answer for an unknown sheet. If they were read as SQL, the condition would hold
        // for every row.
        QCOMPARE(Obtem_Tamanho_Registro(QStringLiteral("01' OR '1'='1")), 999);
        QCOMPARE(Obtem_Tamanho_Registro(QStringLiteral("R99")), 999);
    }

    void record_written_with_check_value_at_its_position()
    {
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        QVERIFY(!arquivo.AbreArquivoQTA().isSet());
        QCOMPARE(VarPublica::Operacao_Corrente, Operacao_Gravacao);

        QString registro = QStringLiteral("R04Aação");
        // The size counts the final line: 8 characters of text, 10 of check value and 2 for the
        // line end make 20. On success the caller's string is replaced by the folded text with its
        // check value, without the line end.
        QVERIFY(arquivo.Grava_Registro_QTA(registro, 20));
        QCOMPARE(registro, QStringLiteral("R04AACAO") + Hash_Registro(QStringLiteral("R04AACAO")));
        QString t9 = QStringLiteral("T9");
        // A size of 0 is accepted because a T9 record is not held to a length. It still adds its
        // real 2 + 10 + 2 = 14 to the position.
        QVERIFY(arquivo.Grava_Registro_QTA(t9, 0));

        QCOMPARE(arquivo.Posicao_Gravacao, Posicao_Inicio_Corpo + 20 + 14);
        QCOMPARE(arquivo.Qtd_Registros, 2L);
        // Replays the running value from 0 with the folded texts alone, since CalcHash10 adds each
        // check value itself. Passing the finished records would count the check values twice.
        quint32 valor = 0;
        QString texto;
        CalcHash10(QStringLiteral("R04AACAO"), valor, texto);
        CalcHash10(QStringLiteral("T9"), valor, texto);
        QCOMPARE(arquivo.Valor_Acumulado, valor);
        QCOMPARE(arquivo.Texto_Acumulado, texto);
        QCOMPARE(buffer.data().mid(376), (registro + "\r\n" + t9 + "\r\n").toLatin1());
        QCOMPARE(buffer.data().left(376), QByteArray(376, '\0'));   // kept for the header
    }

    // Two writers of the same records agree; one character changed anywhere
    // changes the running value from there on.
    void running_value_follows_every_record()
    {
        const QStringList registros = {QStringLiteral("R04A0001 valores"), QStringLiteral("R05A0001 outros"),
                                       QStringLiteral("T9 fim")};
        // The list is taken by value because Grava_Registro_QTA rewrites each string. Without the
        // copy, a second run would start from records that already carry check values.
        const auto escreve = [](QStringList lista) {
            QBuffer buffer;
            Arquivo_Entrega arquivo(buffer);
            arquivo.AbreArquivoQTA();
            for (QString &r : lista)
                arquivo.Grava_Registro_QTA(r, int(r.size()) + 12);
            return qMakePair(arquivo.Texto_Acumulado, buffer.data());
        };
        QCOMPARE(escreve(registros), escreve(registros));
        QStringList alterada = registros;
        // Index 10 is the first "a" of "valores". The new letter is a capital other than A, so
        // folding cannot make the two records equal again, and the length stays valid. Only the
        // first record differs, yet the value after the last one must too.
        alterada[0][10] = u'W';
        QVERIFY(escreve(alterada).first != escreve(registros).first);
    }

    void refused_character_writes_nothing_data()
    {
        QTest::addColumn<QString>("caractere");
        // fromUtf8 is needed because º and ª take two bytes each in the source text.
        for (const char *c : {"º", "ª", "{", "~", "%", "#", "$", "\"", "[", "\\", "]"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void refused_character_writes_nothing()
    {
        QFETCH(QString, caractere);
        ScriptedResponder respostas;
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        // The lower-case " fim" makes the later comparison with original meaningful: had the
        // folded text been handed back, it would read " FIM".
        QString registro = QStringLiteral("R04A0001 ") + caractere + QStringLiteral(" fim");
        const QString original = registro;
        QVERIFY(!arquivo.Grava_Registro_QTA(registro, int(registro.size()) + 12));
        QCOMPARE(respostas.textos(), QStringList{Mensagem_Caractere});
        QCOMPARE(respostas.pedidos[0].titulo, QString("Gravar Declaração"));
        QCOMPARE(respostas.pedidos[0].icone(), int(vbCritical));
        QCOMPARE(registro, original);
        confereEstadoInicial(arquivo);
        QVERIFY(buffer.data().isEmpty());
    }

    void wrong_length_writes_nothing()
    {
        ScriptedResponder respostas;
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QString r01 = QStringLiteral("R01") + QString(114, u'0');     // 117 + 10 + 2 = 129
        QVERIFY(!arquivo.Grava_Registro_QTA(r01, 128));
        // The message gives the expected size first and the actual one second.
        QCOMPARE(respostas.textos(), QStringList{QStringLiteral(" Registro R01 com tamanho inválido.\r=>  128 x 129")});
        QCOMPARE(respostas.pedidos[0].icone(), int(vbCritical));
        confereEstadoInicial(arquivo);
        QVERIFY(buffer.data().isEmpty());

        // The refused call must have left r01 at 117 characters. Dropping one gives 116 + 10 + 2 =
        // 128, which fits; had the check value been appended, this would still be too long. The
        // message count staying at 1 shows that the second call raised none.
        r01.chop(1);
        QVERIFY(arquivo.Grava_Registro_QTA(r01, 128));
        QCOMPARE(respostas.pedidos.size(), 1);
    }

    void records_of_free_length_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::newRow("trailer") << "T9 00001";
        QTest::newRow("flags R80") << "R80 0000 0101";
        QTest::newRow("flags R81") << "R81 0000 1";
        QTest::newRow("sheet list") << "R88 000001";
        QTest::newRow("receipt record") << "REC001 dados";
        QTest::newRow("receipt closing") << "R9 fecho";
        QTest::newRow("receipt block start") << "KOVA2011 recibo";
    }
    void records_of_free_length()
    {
        QFETCH(QString, registro);
        ScriptedResponder respostas;
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        // None of these records comes near 999 characters: "T9 00001" makes a line of 8 + 12 = 20.
        // They must pass without a message all the same.
        QVERIFY(arquivo.Grava_Registro_QTA(registro, 999));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The device fails the first write; the user answers the error routine.
    void failed_write_answered_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("retry") << int(vbRetry) << true;
        QTest::newRow("cancel") << int(vbCancel) << false;
    }
    void failed_write_answered()
    {
        QFETCH(int, resposta);
        QFETCH(bool, gravado);
        ScriptedResponder respostas;
        // The answer is set before the write, because the question comes up inside
        // Grava_Registro_QTA.
        respostas.responde(resposta);
        const QString caminho = pasta.filePath(QStringLiteral("falho.dec"));
        // Both rows use the same path, and bytes left by the retry row would break the empty-file
        // check of the cancel row.
        QFile::remove(caminho);
        Arquivo_Falho dispositivo(caminho);
        dispositivo.falhas = 1;
        Arquivo_Entrega arquivo(dispositivo);
        // The single failure is already armed here, so opening must not write to the device, or it
        // would use the failure up before the record is tried.
        QVERIFY(!arquivo.AbreArquivoQTA().isSet());

        QString registro = QStringLiteral("R04A0001 valores");
        QCOMPARE(arquivo.Grava_Registro_QTA(registro, 28), gravado);
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(respostas.pedidos[0].botoes(), int(vbRetryCancel));
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(Grava_Registro_QTA)"));
        // Closing sends the buffered bytes to disk, so it has to come before conteudo reads the
        // file.
        QVERIFY(!arquivo.Fecha_Arquivo_QTA().isSet());

        const QByteArray gravados = conteudo(caminho);
        if (!gravado) {
            confereEstadoInicial(arquivo);
            QVERIFY(gravados.isEmpty());
            return;
        }
        QCOMPARE(arquivo.Qtd_Registros, 1L);
        // The first 376 bytes are the space kept for the header, so the record starts right after
        // them. An exact match also shows that the retry wrote it once, not twice.
        QCOMPARE(gravados.mid(376), (registro + "\r\n").toLatin1());
    }

    void open_failure_is_returned()
    {
        ScriptedResponder respostas;
        // Opening a file for writing does not create missing folders, so the absent "sem pasta"
        // makes the open fail.
        QFile dispositivo(pasta.filePath(QStringLiteral("sem pasta/arquivo.dec")));
        Arquivo_Entrega arquivo(dispositivo);
        const RuntimeError::Error erro = arquivo.AbreArquivoQTA();
        QCOMPARE(erro.number, RuntimeError::FileNotFound);
        // Unlike a failed write, a failed open asks the user nothing: the caller gets the error
        // and decides.
        QVERIFY(respostas.pedidos.isEmpty());
    }
};

// Runs the slots under a QCoreApplication, with no display needed. The .moc include has to stay
// below the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from
// there.
QTEST_GUILESS_MAIN(tst_F_GravarDeclaracao)
#include "tst_F_GravarDeclaracao.moc"
