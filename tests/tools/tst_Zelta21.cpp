/*
 * Checks a command-line tool from the outside: a test sets the scene in files, starts the tool,
 * and judges it by its exit code, its output and the files it leaves. init gives each test row a
 * fresh folder with a copy of the tool and a declaration, and the helpers build their paths from
 * these. cenario has to run before the chama it is meant for. The receipt is then found by recibo,
 * cut up by linhas and compared with values worked out by crc, dez and controle. Deliveries and
 * calls are recorded in files beside the tool, so calls within one test affect later ones.
 */
#include "../delivery/Arquivo_Entrega_Teste.h"
#include "TestSupport.h"
#include "foundation/VarPublica.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace Teste = Arquivo_Entrega_Teste;

// The stand-in transmission program, run as the program runs it, in a folder
// of its own. Its receipts are read here with nothing of the program's: the
// check values are zlib's crc32 and the stored ".bin" text is shifted back by
// hand, so that the tool and the program's reader cannot share a mistake.
class tst_Zelta21 : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> pasta;
    QString programa;
    QString declaracao;

    // What one call gave. The status stays -1 when the tool hangs or crashes, so a comparison with
    // 0 fails instead of passing on a default.
    struct Saida
    {
        int status = -1;
        QString resultado;
        QString mensagem;
    };

    // Passing an earlier result as `inicial` goes on from there: crc(crc(0, a), b) equals crc(0, a
    // + b). A fresh value starts from 0.
    static quint32 crc(quint32 inicial, const QByteArray &bytes)
    {
        return quint32(::crc32(inicial, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    }
    // Ten digits hold any 32-bit value, the largest being 4294967295; shorter ones get zeros on
    // the left.
    static QByteArray dez(quint64 valor) { return QByteArray::number(valor).rightJustified(10, '0'); }

    QString transmissor() const { return pasta->filePath(QStringLiteral("transmissor")); }

    // Replaces any earlier ini. Each setting in `linhas` must bring its own CR LF. A QVERIFY
    // failing here leaves only this helper: the failure is recorded, but the calling test goes on.
    void cenario(const QByteArray &linhas)
    {
        QFile ini(QDir(transmissor()).filePath(QStringLiteral("zelta21.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Simulacao]\r\n" + linhas);
    }

    // The tool prints the result on its first line and the message on the rest, so "0\ntext\n"
    // gives "0" and "text".
    Saida chama(const QString &arquivo, int modo)
    {
        QProcess tool;
        tool.start(programa, {QStringLiteral("--arquivo"), arquivo, QStringLiteral("--modo"), QString::number(modo)});
        Saida saida;
        if (!tool.waitForFinished(Espera_Maxima_ms)) {
            Registra_Falha(QStringLiteral("the tool did not end"), __FILE__, __LINE__);
            return saida;
        }
        // After a crash the exit code means nothing, so it is not read.
        if (tool.exitStatus() != QProcess::NormalExit)
            return saida;
        saida.status = tool.exitCode();
        const QString texto = QString::fromUtf8(tool.readAllStandardOutput());
        saida.resultado = texto.section(u'\n', 0, 0);
        saida.mensagem = texto.section(u'\n', 1).trimmed();
        return saida;
    }

    // The lines of a receipt without their ends; nothing unless every line,
    // the last one too, ends in CR LF.
    static QList<QByteArray> linhas(const QString &caminho)
    {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = arquivo.readAll();
        // The first count finds an LF without its CR, the second a CR without its LF. An empty
        // file already fails the endsWith.
        if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n") || bytes.count('\r') != bytes.count('\n'))
            return {};
        // Splitting at LF leaves the CR on every line but the last: "a\r\nb\r\n" gives "a\r" and
        // "b". Whoever measures the lines has to take it off.
        bytes.chop(2);
        return bytes.split('\n');
    }

    // Swaps the last three characters of the declaration's path and keeps the dot, so `extensao`
    // must come without one.
    QString recibo(const QString &extensao) const
    {
        return declaracao.chopped(3) + extensao;
    }

    QByteArray controle() const { return Teste::Linhas(declaracao).value(0).mid(101, 10); }

    // The receiving side's authentication: the ten digits of the CRC-32 of the
    // CNPJ, the control value and the reception's date and time.
    QByteArray autenticacao(const QByteArray &dataHora) const
    {
        return dez(crc(0, Teste::CNPJ.toLatin1() + controle() + dataHora));
    }

private slots:
    // Runs before each test row. Assigning `pasta` deletes the previous folder with all the tool
    // recorded there, and has to come before transmissor() is used.
    void init()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(pasta->path()).mkpath(QStringLiteral("transmissor")));
        programa = QDir(transmissor()).filePath(QStringLiteral("zelta21"));
        QVERIFY(QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), programa));
        declaracao = pasta->filePath(Teste::Nome_Arquivo);
        QVERIFY(Teste::Grava(declaracao, Teste::Corpo(), Teste::Bloco_Recibo()));
    }

    // `multa` is 0 when no fine line is expected. Any other value only turns on the fine checks,
    // whose figures are written for model 2 and three months: a row with another fine needs them
    // changed.
    void rec_receipt_layout_and_check_values_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QByteArray>("ajustes");
        QTest::addColumn<int>("multa");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QByteArray>("certificado");
        // The holder's number is set here too, yet mode 0 must leave the certificate field blank.
        QTest::newRow("plain, no fine") << 0 << QByteArray("NI=12345678909\r\n") << 0 << true << QByteArray(14, ' ');
        QTest::newRow("signed, fine of model II") << 1 << QByteArray("Multa=2\r\nMesesAtraso=3\r\nNI=12345678909\r\n")
                                                  << 2 << true << QByteArray("12345678909   ");
        QTest::newRow("same certificate, holder not set: the CNPJ")
            << 2 << QByteArray() << 0 << true << Teste::CNPJ.toLatin1();
        QTest::newRow("authentication off by one") << 1 << QByteArray("Autenticacao=invalida\r\n") << 0 << false
                                                   << Teste::CNPJ.toLatin1();
    }
    void rec_receipt_layout_and_check_values()
    {
        QFETCH(int, modo);
        QFETCH(QByteArray, ajustes);
        QFETCH(int, multa);
        QFETCH(bool, valida);
        QFETCH(QByteArray, certificado);
        cenario("DataHora=05052011143000\r\nLocal=2,01,001\r\n" + ajustes);
        const Saida saida = chama(declaracao, modo);
        QCOMPARE(saida.status, 0);
        QCOMPARE(saida.resultado, QString("0"));
        QVERIFY(saida.mensagem.contains(u"05/05/2011"));
        QVERIFY(!QFile::exists(recibo(QStringLiteral("bin"))));

        const QList<QByteArray> l = linhas(recibo(QStringLiteral("rec")));
        QCOMPARE(l.size(), multa ? 4 : 3);
        QList<QByteArray> texto;
        // The widths below count the text alone, without the CR that linhas leaves.
        for (const QByteArray &linha : l)
            texto << (linha.endsWith('\r') ? linha.chopped(1) : linha);
        QCOMPARE(texto[0].size(), 26);
        QCOMPARE(texto[1].size(), 131);
        if (multa)
            QCOMPARE(texto[2].size(), 262);
        QCOMPARE(texto.last().size(), 58);

        // Line 1 carries its own check value; every later line the running
        // value over the texts so far.
        QCOMPARE(texto[0].left(16), QByteArray("KOVA201111222333"));
        QCOMPARE(texto[0].mid(16), dez(crc(0, texto[0].left(16))));
        // Starts from the first line's 16 characters only: neither the check digits nor the line
        // ends enter the running value.
        quint32 corrente = crc(0, texto[0].left(16));
        for (int i = 1; i < texto.size(); ++i) {
            const QByteArray parte = texto[i].chopped(10);
            corrente = crc(corrente, parte);
            QCOMPARE(texto[i].right(10), dez(corrente));
        }

        // The fields checked here end where the check value starts: 77 + 14 = 91, 91 + 30 = 121,
        // and ten digits more make the 131 characters.
        const QByteArray recepcao = texto[1];
        QCOMPARE(recepcao.mid(16, 8), QByteArray("05052011"));
        QCOMPARE(recepcao.mid(24, 6), QByteArray("143000"));
        const QByteArray esperada = autenticacao("05052011143000");
        // The sum is done in 64 bits, so adding one to the largest CRC does not wrap round to
        // zero.
        QCOMPARE(recepcao.mid(59, 10), valida ? esperada : dez(esperada.toULongLong() + 1));
        // These three fields are the parts of Local=2,01,001, in the same order.
        QCOMPARE(recepcao.mid(71, 1), QByteArray("2"));
        QCOMPARE(recepcao.mid(72, 2), QByteArray("01"));
        QCOMPARE(recepcao.mid(74, 3), QByteArray("001"));
        QCOMPARE(recepcao.mid(77, 14), certificado);
        QCOMPARE(recepcao.left(16).trimmed(), QByteArray());
        QCOMPARE(recepcao.mid(91, 30).trimmed(), QByteArray());

        if (multa) {
            // A base of zero: the minimum fine of R$ 500,00 applies, due in thirty days.
            const QByteArray linha = texto[2];
            QVERIFY(!linha.startsWith("TC"));
            QCOMPARE(linha.mid(2, 1), QByteArray("2"));
            QCOMPARE(linha.mid(3, 2), QByteArray("03"));
            // Amounts are in cents, filled to fourteen digits: 50000 is R$ 500,00.
            QCOMPARE(linha.mid(5, 14), QByteArray("00000000050000"));
            QCOMPARE(linha.mid(19, 1), QByteArray("1"));
            // Thirty days from 5 May 2011: 26 are left in May, which leads to 4 June. Dates in
            // this line run year, month, day, unlike those of the reception line.
            QCOMPARE(linha.mid(20, 8), QByteArray("20110604"));
            QCOMPARE(linha.mid(28, 14), QByteArray("00000000050000"));
            QCOMPARE(linha.mid(42, 8), QByteArray("20110505"));
            QCOMPARE(linha.mid(50, 8), QByteArray("20110630"));
            QVERIFY(!linha.mid(116, 60).trimmed().isEmpty());   // the official's name
            QCOMPARE(linha.mid(234, 11).toULongLong() > 0, true);  // unit and municipality, digits
        } else {
            // With no fine line between, the third line is already the closing one of 58
            // characters.
            QVERIFY(texto[2].startsWith("TC"));
        }
    }

    void bin_receipt_decodes_to_the_files_control_value()
    {
        cenario("Recibo=bin\r\nDataHora=05052011143000\r\n");
        QCOMPARE(chama(declaracao, 0).resultado, QString("0"));
        QVERIFY(!QFile::exists(recibo(QStringLiteral("rec"))));
        const QList<QByteArray> l = linhas(recibo(QStringLiteral("bin")));
        QCOMPARE(l.size(), 1);
        const QByteArray linha = l[0];
        QCOMPARE(linha.size(), 74);
        // The check value covers the text as stored, so it is compared before the decoding below.
        QCOMPARE(linha.right(10), dez(crc(0, linha.left(64))));

        // Each character of 32 to 122 is stored 45 places along that range.
        QByteArray texto = linha.left(64);
        for (char &c : texto) {
            QVERIFY(c >= 32 && c <= 122);
            // The 91 added keeps the left side of % from going negative. A stored '(' is 40: 8 +
            // 91 - 45 = 54, and 32 + 54 = 86, which is 'V'.
            c = char(32 + (c - 32 + 91 - 45) % 91);
        }
        QCOMPARE(texto.mid(0, 8), QByteArray("VELTRA  "));
        QCOMPARE(texto.mid(8, 14), QByteArray("20110505143000"));
        QCOMPARE(texto.mid(36, 10), QByteArray("05/05/2011"));
        QCOMPARE(texto.mid(46, 8), QByteArray("14:30:00"));
        QCOMPARE(texto.mid(54, 10), controle());
    }

    void original_is_received_once_rectifying_every_time()
    {
        Saida primeira = chama(declaracao, 0);
        QCOMPARE(primeira.resultado, QString("0"));
        // Removed so that a receipt found after the second call could only come from that call.
        QVERIFY(QFile::remove(recibo(QStringLiteral("rec"))));
        Saida segunda = chama(declaracao, 0);
        QCOMPARE(segunda.resultado, QString("1901"));
        QVERIFY(segunda.mensagem.contains(u"11.222.333/0001-81"));
        QVERIFY(segunda.mensagem.endsWith(u'?'));
        QVERIFY(!QFile::exists(recibo(QStringLiteral("rec"))));

        const QString retificadora = pasta->filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF.dec"));
        QVERIFY(Teste::Grava(retificadora, Teste::Corpo(), Teste::Bloco_Recibo(), QStringLiteral("2011"), true));
        // Sent twice on purpose: a rectifying declaration is accepted again where the original was
        // refused.
        QCOMPARE(chama(retificadora, 1).resultado, QString("0"));
        QCOMPARE(chama(retificadora, 1).resultado, QString("0"));
        QVERIFY(QFile::exists(pasta->filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF.rec"))));

        QFile entregues(QDir(transmissor()).filePath(QStringLiteral("entregues.txt")));
        QVERIFY(entregues.open(QIODevice::ReadOnly));
        // Three deliveries were accepted, but only the original leaves its CNPJ here.
        QCOMPARE(entregues.readAll(), Teste::CNPJ.toLatin1() + "\n");
    }

    void damaged_file_is_refused_without_receipt()
    {
        QList<QByteArray> l = Teste::Linhas(declaracao);
        // Picks a digit that differs from the one there, whatever it was, so the file always
        // changes.
        l[2][30] = l[2][30] == '1' ? '2' : '1';
        QVERIFY(Teste::Escreve(declaracao, l));
        const Saida saida = chama(declaracao, 0);
        // A refusal is still a normal end: the exit code is 0 and the refusal shows in the printed
        // result.
        QCOMPARE(saida.status, 0);
        QCOMPARE(saida.resultado, QString("2"));
        QCOMPARE(saida.mensagem, QString("Arquivo inválido"));
        QVERIFY(!QFile::exists(recibo(QStringLiteral("rec"))));
        QCOMPARE(chama(pasta->filePath(QStringLiteral("nao existe.dec")), 0).resultado, QString("2"));
    }

    void fixed_result_data()
    {
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<bool>("recibo");
        QTest::newRow("2") << "2" << false;
        QTest::newRow("19") << "19" << false;
        QTest::newRow("1901") << "1901" << false;
        QTest::newRow("-19") << "-19" << false;
        QTest::newRow("0, no receipt asked") << "0" << false;
    }
    void fixed_result()
    {
        QFETCH(QString, resultado);
        QFETCH(bool, recibo);
        cenario("Resultado=" + resultado.toLatin1() + "\r\nRecibo=nenhum\r\n");
        const Saida saida = chama(declaracao, 0);
        QCOMPARE(saida.resultado, resultado);
        QVERIFY(!saida.mensagem.isEmpty());
        // The fetched column hides the method of the same name, hence `this->`.
        QCOMPARE(QFile::exists(this->recibo(QStringLiteral("rec"))), recibo);
    }

    void every_call_is_recorded_and_bad_arguments_fail()
    {
        chama(declaracao, 1);
        chama(declaracao, 2);
        // chama always passes --modo, so the call without it is made by hand.
        QProcess semModo;
        semModo.start(programa, {QStringLiteral("--arquivo"), declaracao});
        QVERIFY(semModo.waitForFinished(Espera_Maxima_ms));
        QVERIFY(semModo.exitCode() != 0);
        QVERIFY(semModo.readAllStandardOutput().isEmpty());

        QFile chamadas(QDir(transmissor()).filePath(QStringLiteral("chamadas.txt")));
        QVERIFY(chamadas.open(QIODevice::ReadOnly));
        // The refused call is expected in the record too, with just the arguments it had. One
        // arg() fills all three %1.
        const QString esperado = QStringLiteral("--arquivo %1 --modo 1\n--arquivo %1 --modo 2\n--arquivo %1\n").arg(declaracao);
        QCOMPARE(QString::fromUtf8(chamadas.readAll()), esperado);
    }
};

QTEST_GUILESS_MAIN(tst_Zelta21)
#include "tst_Zelta21.moc"
