/*
 * Checks that a delivery file is accepted only when its name and content are intact, and that
 * counting the entries of a folder reports the right result. Qt Test runs init before each test
 * function and each data row, so every case starts from a freshly written file that passes. The
 * damage cases read that file as lines, alter them, write them back and expect a refusal. The
 * counting cases build their own folder, except the error cases, which use paths that cannot be
 * listed.
 */
#include "Arquivo_Entrega_Teste.h"
#include "TestSupport.h"
#include "delivery/Geral_Entrega.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace Teste = Arquivo_Entrega_Teste;

class tst_Geral_Entrega : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    QString caminho;

private slots:
    void init()
    {
        // The name cases depend on this year: 2011 stands in the accepted name, and the row with
        // 2010 in its place must fail.
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        caminho = pasta.filePath(Teste::Nome_Arquivo);
        QFile::remove(caminho);
        QVERIFY(Teste::Grava(caminho, Teste::Corpo(), Teste::Bloco_Recibo()));
    }

    void written_file_passes()
    {
        QVERIFY(Geral::Valida_Arquivo_Entrega(caminho));
        // The name is matched in any case.
        const QString maiusculo = pasta.filePath(Teste::Nome_Arquivo.toUpper());
        // A rename leaves the content untouched, so only the case of the name differs between the
        // two checks.
        QVERIFY(QFile::rename(caminho, maiusculo));
        QVERIFY(Geral::Valida_Arquivo_Entrega(maiusculo));
        QVERIFY(QFile::remove(maiusculo));
    }

    // Each change is made to a file that passes; lines are counted from the
    // header (0): 1 R01, 2 and 3 the sheet records, 5 T9, 6 the receipt block.
    void damaged_file_fails_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::newRow("one character of a record") << "caractere";
        QTest::newRow("two records swapped") << "troca";
        QTest::newRow("header changed") << "cabecalho";
        QTest::newRow("another exercise year") << "ano";
        QTest::newRow("header alone") << "so cabecalho";
        QTest::newRow("ends at the trailer") << "sem bloco";
        QTest::newRow("line of five characters") << "linha curta";
        QTest::newRow("last line of ten characters") << "dez caracteres";
        QTest::newRow("cut short inside a line") << "cortado";
        QTest::newRow("cut short after a whole record") << "sem fecho";
        QTest::newRow("line feeds alone") << "so LF";
        QTest::newRow("empty") << "vazio";
    }
    // Most rows edit linhas and let the shared write below save it; the year row writes its own
    // file, and two rows alter the bytes after that write.
    void damaged_file_fails()
    {
        QFETCH(QString, dano);
        QList<QByteArray> linhas = Teste::Linhas(caminho);
        QCOMPARE(linhas.size(), 11);
        if (dano == u"caractere")
            linhas[2][30] = linhas[2][30] == '1' ? '2' : '1';
        else if (dano == u"troca")
            linhas.swapItemsAt(2, 3);
        else if (dano == u"cabecalho")
            linhas[0][45] = 'X';
        else if (dano == u"ano")
            QVERIFY(Teste::Grava(caminho, Teste::Corpo(), Teste::Bloco_Recibo(), QStringLiteral("2012")));
        else if (dano == u"so cabecalho")
            linhas = linhas.mid(0, 1);
        else if (dano == u"sem bloco")
            linhas = linhas.mid(0, 6);
        else if (dano == u"linha curta")
            linhas.insert(2, "12345");
        else if (dano == u"dez caracteres")
            linhas.append("0000000000");      // the check value of an empty text
        else if (dano == u"sem fecho")
            linhas.removeLast();
        else if (dano == u"vazio")
            linhas.clear();
        // linhas still holds the 2011 file read at the start, so writing it here would undo the
        // 2012 file.
        if (dano != u"ano")
            QVERIFY(Teste::Escreve(caminho, linhas));
        if (dano == u"cortado")
            QVERIFY(QFile(caminho).resize(QFile(caminho).size() - 30));
        // linhas is unchanged in this row, so the line endings are the only difference from a file
        // that passes. The block closes f, which flushes the bytes before the validation reads
        // them.
        if (dano == u"so LF") {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll().replace("\r\n", "\n");
            QVERIFY(f.resize(0) && f.write(bytes) == bytes.size());
        }
        QVERIFY(!Geral::Valida_Arquivo_Entrega(caminho));
    }

    void name_outside_the_pattern_fails_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("without the year") << "11222333000181-KOVA-2011-ORIGI.dec";
        QTest::newRow("other extension") << "11222333000181-KOVA-2011-2010-ORIGI.txt";
        QTest::newRow("short CNPJ") << "1122233300018-KOVA-2011-2010-ORIGI.dec";
        QTest::newRow("other program year") << "11222333000181-KOVA-2010-2010-ORIGI.dec";
    }
    // The content is a copy of the file that passes, so a refusal can come only from the name.
    void name_outside_the_pattern_fails()
    {
        QFETCH(QString, nome);
        const QString outro = pasta.filePath(nome);
        QVERIFY(QFile::copy(caminho, outro));
        QVERIFY(!Geral::Valida_Arquivo_Entrega(outro));
        QFile::remove(outro);
    }

    void unreadable_or_missing_file_is_not_valid()
    {
        // Nothing creates this path, while the next one exists but is a folder.
        QVERIFY(!Geral::Valida_Arquivo_Entrega(pasta.filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF.dec"))));
        const QString umaPasta = pasta.filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF-X.dec"));
        QVERIFY(QDir().mkpath(umaPasta));
        QVERIFY(!Geral::Valida_Arquivo_Entrega(umaPasta));
    }

    // An entry ending in a slash becomes a folder, any other an empty file. The result tells only
    // whether something was found, the count how much: a file and a folder give 1 and 2.
    void counting_a_place_data()
    {
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("quantidade");
        QTest::newRow("empty") << QStringList() << 0 << 0;
        QTest::newRow("one hidden file") << QStringList{".oculto"} << 1 << 1;
        QTest::newRow("a file and a folder") << QStringList{"arquivo.dec", "pasta/"} << 1 << 2;
    }
    void counting_a_place()
    {
        QFETCH(QStringList, entradas);
        QFETCH(int, resultado);
        QFETCH(int, quantidade);
        QTemporaryDir unidade;
        for (const QString &e : entradas) {
            if (e.endsWith(u'/'))
                QVERIFY(QDir(unidade.path()).mkdir(e.chopped(1)));
            else
                QVERIFY(QFile(unidade.filePath(e)).open(QIODevice::WriteOnly));
        }
        const QString atual = QDir::currentPath();
        // Starting at -1 proves that the call itself writes the 0 expected for an empty folder.
        int contagem = -1;
        QCOMPARE(Geral::Conta_Arquivos_Unidade(unidade.path(), contagem), resultado);
        QCOMPARE(contagem, quantidade);
        QCOMPARE(QDir::currentPath(), atual);
    }

    // The return value also carries error numbers: a missing folder and a path that is a file give
    // different ones. The count must keep its 7 after both failures.
    void place_that_cannot_be_listed_gives_its_error_number()
    {
        int contagem = 7;
        QCOMPARE(Geral::Conta_Arquivos_Unidade(pasta.filePath(QStringLiteral("nao existe")), contagem),
                 int(RuntimeError::FileNotFound));
        QCOMPARE(Geral::Conta_Arquivos_Unidade(caminho, contagem), int(RuntimeError::PathNotFound));
        QCOMPARE(contagem, 7);
    }
};

QTEST_GUILESS_MAIN(tst_Geral_Entrega)
#include "tst_Geral_Entrega.moc"
