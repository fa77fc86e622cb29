#include "platform/BinReceipt.h"
#include "platform/CheckValue.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <zlib.h>

using namespace CheckValue;

class tst_CheckValue : public QObject
{
    Q_OBJECT
private slots:
    // Values of zlib's crc32 over the same bytes.
    void crc32_known_answers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<quint32>("valor");
        QTest::newRow("check string") << "123456789" << quint32(3421780262u);
        QTest::newRow("empty") << "" << quint32(0);
        QTest::newRow("two letters") << "BV" << quint32(27184057u);
        QTest::newRow("accented letter, one byte") << "ç" << quint32(3966539862u);
    }
    void crc32_known_answers()
    {
        QFETCH(QString, texto);
        QFETCH(quint32, valor);
        QCOMPARE(Crc32(0, QStringView(texto)), valor);
        QCOMPARE(Crc32(0, QStringView(texto)), Crc32(0, QStringView(texto)));
    }

    void crc32_continues_from_a_running_value()
    {
        QCOMPARE(Crc32(Crc32(0, QStringView(u"1234")), QStringView(u"56789")), quint32(3421780262u));
        // Order matters: the same pieces fed the other way round differ.
        QVERIFY(Crc32(Crc32(0, QStringView(u"56789")), QStringView(u"1234")) != quint32(3421780262u));
    }

    // Every length, short and long, from several running values and
    // alignments, gives zlib's value.
    void crc32_of_any_length_is_zlibs()
    {
        QByteArray dados(1200, Qt::Uninitialized);
        quint32 semente = 12345;
        for (char &b : dados) {
            semente = semente * 1103515245u + 12345u;
            b = char(semente >> 16);
        }
        const quint32 iniciais[] = {0, 0x3C4A26C7u, 0xFFFFFFFFu};
        for (int inicio : {0, 1, 7}) {
            for (int n = 0; n + inicio <= dados.size(); n += (n < 300 ? 1 : 37)) {
                const QByteArrayView pedaco(dados.constData() + inicio, n);
                for (quint32 inicial : iniciais) {
                    const auto esperado = quint32(
                        crc32(inicial, reinterpret_cast<const Bytef *>(pedaco.data()), uInt(pedaco.size())));
                    if (Crc32(inicial, pedaco) != esperado)
                        QFAIL(qPrintable(QStringLiteral("length %1 from offset %2, start %3").arg(n).arg(inicio).arg(inicial)));
                }
            }
        }
        // All zeros and all ones, where a folding constant's slip shows at once.
        for (char b : {char(0), char(0xFF)}) {
            const QByteArray iguais(1024 + 13, b);
            QCOMPARE(Crc32(0, QByteArrayView(iguais)),
                     quint32(crc32(0, reinterpret_cast<const Bytef *>(iguais.constData()), uInt(iguais.size()))));
        }
    }

    void ten_digits()
    {
        QCOMPARE(dezDigitos(0), QString("0000000000"));
        QCOMPARE(dezDigitos(27184057u), QString("0027184057"));
        QCOMPARE(dezDigitos(0xFFFFFFFFu), QString("4294967295"));
    }

    // Every character of the code page gives its byte as the system's
    // converter gives it; what the code page lacks gives "?".
    void bytes_are_windows_1252()
    {
        QStringDecoder decodifica("windows-1252");
        QStringEncoder codifica("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const QString caractere = decodifica.decode(QByteArray(1, char(b)));
            QCOMPARE(bytesDoTexto(caractere), codifica.encode(caractere));
        }
        QCOMPARE(bytesDoTexto(u"Ação €"), QByteArray("A\xE7\xE3o \x80"));
        QCOMPARE(bytesDoTexto(u"ő→"), QByteArray("??"));
    }

    void authentication_code_accepts_only_its_own_inputs()
    {
        const QString cnpj = QStringLiteral("11222333000181"), controle = QStringLiteral("0123456789");
        const QString codigo = codigoAutenticacao(cnpj, controle, 5, 4, 2011, 9, 8, 7);
        QCOMPARE(codigo, QString("1349137570"));   // CNPJ, control value, "ddmmyyyyhhmmss"
        QCOMPARE(VA5(codigo, cnpj, controle, 5, 4, 2011, 9, 8, 7), 1);
        QCOMPARE(VA5(codigo, QStringLiteral("11222333000262"), controle, 5, 4, 2011, 9, 8, 7), 0);
        QCOMPARE(VA5(codigo, cnpj, QStringLiteral("0123456780"), 5, 4, 2011, 9, 8, 7), 0);
        QCOMPARE(VA5(codigo, cnpj, controle, 5, 4, 2011, 9, 8, 8), 0);
        QCOMPARE(VA5(QString(), cnpj, controle, 5, 4, 2011, 9, 8, 7), 0);
    }
    // The ".bin" receipt's shift: printable characters move 45 places within
    // 32..122, everything else stays, and decoding gives the text back.
    void bin_receipt_text_round_trips()
    {
        QCOMPARE(BinReceipt::codifica(u"A z 0"), QStringLiteral("nMLM]"));
        QString todos;
        for (int u = 0; u < 256; ++u)
            todos += QChar(u);
        const QString codificado = BinReceipt::codifica(todos);
        QCOMPARE(codificado.size(), todos.size());
        QCOMPARE(codificado.at(10), QChar(10));
        QCOMPARE(codificado.at(200), QChar(200));
        QCOMPARE(BinReceipt::decodifica(codificado), todos);
    }
};

QTEST_GUILESS_MAIN(tst_CheckValue)
#include "tst_CheckValue.moc"
