/*
 * Drives the string helpers of Cadeia through literal inputs and expected results. A slot ending
 * in _data fills a table, and QTest runs the slot of the same name once per row, fetching the
 * columns by name. Where messages matter, a ScriptedResponder is built before the call and its
 * recorded requests are checked afterwards, so a stray or doubled message fails the case just as a
 * wrong result does.
 */
#include "TestSupport.h"
#include "foundation/Cadeia.h"

#include <QTest>

class tst_Cadeia : public QObject
{
    Q_OBJECT
private slots:
    void procura_texto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<int>("direcao");
        QTest::addColumn<int>("posicao");
        // Positions count from 1, and 0 means not found: thirteen letters precede the blank, so it
        // sits at 14.
        QTest::newRow("blank at 14 of 15") << "ABCDEFGHIJKLM N" << " " << 1 << 14;
        QTest::newRow("absent letter") << "ABCDEFGHIJKLM N" << "Z" << 1 << 0;
        QTest::newRow("case matters") << "ABC" << "b" << 1 << 0;
        QTest::newRow("several characters") << "ABCDCD" << "CD" << 1 << 3;
        QTest::newRow("whole text") << "ABC" << "ABC" << 1 << 1;
        QTest::newRow("last occurrence") << "ABCDCD" << "CD" << 2 << 5;
        QTest::newRow("last occurrence, single") << "ABC" << "A" << 2 << 1;
        QTest::newRow("after leading blanks") << "  ABC" << "C" << 1 << 5;
        // A match may run into the trailing blanks but not begin there: "B " starts at 2, on a
        // letter, while a lone blank would first match at 3 and gives 0.
        QTest::newRow("into the trailing blanks") << "AB  " << "B " << 1 << 2;
        QTest::newRow("not in the trailing blanks") << "AB  " << " " << 1 << 0;
    }
    void procura_texto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, procurado);
        QFETCH(int, direcao);
        QFETCH(int, posicao);
        ScriptedResponder respostas;
        QCOMPARE(Cadeia::Procura_Texto(texto, procurado, direcao), posicao);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void procura_texto_refuses_with_a_critical_message_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<int>("direcao");
        QTest::newRow("direction 0") << "ABC" << "A" << 0;
        QTest::newRow("direction 3") << "ABC" << "A" << 3;
        QTest::newRow("direction -1") << "ABC" << "A" << -1;
        QTest::newRow("empty text") << "" << "A" << 1;
        QTest::newRow("empty sought text") << "ABC" << "" << 1;
        QTest::newRow("sought text longer") << "AB" << "ABC" << 1;
        // The length test uses the trimmed text: " AB " has four characters but two once trimmed,
        // fewer than the three sought, so the call is refused with a message rather than answered
        // with a silent 0.
        QTest::newRow("longer once trimmed") << " AB " << "ABC" << 1;
    }
    void procura_texto_refuses_with_a_critical_message()
    {
        QFETCH(QString, texto);
        QFETCH(QString, procurado);
        QFETCH(int, direcao);
        ScriptedResponder respostas;
        QCOMPARE(Cadeia::Procura_Texto(texto, procurado, direcao), 0);
        QCOMPARE(respostas.textos(), QStringList{QStringLiteral("Parâmetro Inválido")});
        QCOMPARE(respostas.pedidos[0].icone(), int(MessageService::vbCritical));
    }

    void remove_caracter_changes_the_argument_too_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("caracter");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("dots of an amount") << "1.234.567,89" << "." << "1234567,89";
        QTest::newRow("every blank, ends too") << " A B " << " " << "AB";
        QTest::newRow("nothing left") << "..." << "." << "";
        QTest::newRow("absent") << "123" << "." << "123";
        // The second argument is not read as a set of characters: with ".," both dots and the
        // comma stay.
        QTest::newRow("two characters") << "1.234.567,89" << ".," << "1.234.567,89";
        QTest::newRow("no character") << "1.234" << "" << "1.234";
    }
    void remove_caracter_changes_the_argument_too()
    {
        QFETCH(QString, texto);
        QFETCH(QString, caracter);
        QFETCH(QString, resultado);
        ScriptedResponder respostas;
        QCOMPARE(Cadeia::Remove_Caracter(texto, caracter), resultado);
        // The argument is edited in place as well as returned, so a caller that still needs the
        // original text must copy it first.
        QCOMPARE(texto, resultado);
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void enumera_joins_the_last_with_e()
    {
        QCOMPARE(Cadeia::Enumera({}), QString());
        QCOMPARE(Cadeia::Enumera({"Março"}), QString("Março"));
        QCOMPARE(Cadeia::Enumera({"Janeiro", "Março"}), QString("Janeiro e Março"));
        QCOMPARE(Cadeia::Enumera({"Janeiro", "Fevereiro", "Março"}), QString("Janeiro, Fevereiro e Março"));
    }

    void conta_pontos_looks_at_the_first_n()
    {
        // The dots are at 2 and 6: the first five characters hold one, the first six hold both,
        // and a count past the end of the text adds nothing.
        QCOMPARE(Cadeia::Conta_Pontos("1.234.567", 5), 1);
        QCOMPARE(Cadeia::Conta_Pontos("1.234.567", 6), 2);
        QCOMPARE(Cadeia::Conta_Pontos("1.234.567", 100), 2);
        QCOMPARE(Cadeia::Conta_Pontos("1.234.567", 0), 0);
    }

    void formata_campo_fixo_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("text") << "ABC" << 5 << 1 << "ABC  ";
        QTest::newRow("text trimmed first") << "  ABC " << 5 << 1 << "ABC  ";
        QTest::newRow("number") << "42" << 5 << 0 << "00042";
        // Zeros go between the sign and the digits: "-42" takes three of the five places, which
        // leaves room for two zeros.
        QTest::newRow("negative number") << "-42" << 5 << 0 << "-0042";
        QTest::newRow("number trimmed first") << " 7 " << 2 << 0 << "07";
        QTest::newRow("exact width") << "12345" << 5 << 0 << "12345";
        // An empty result stands for whatever cannot be formatted, here a value wider than the
        // field; it is not cut to fit.
        QTest::newRow("too long") << "123456" << 5 << 0 << "";
        QTest::newRow("kind 2") << "42" << 5 << 2 << "";
        QTest::newRow("empty value") << "" << 5 << 0 << "";
        QTest::newRow("width 0") << "42" << 0 << 0 << "";
    }
    void formata_campo_fixo()
    {
        QFETCH(QString, valor);
        QFETCH(int, largura);
        QFETCH(int, tipo);
        QFETCH(QString, resultado);
        QCOMPARE(Cadeia::Formata_Campo_Fixo(valor, largura, tipo), resultado);
    }
};

QTEST_GUILESS_MAIN(tst_Cadeia)
#include "tst_Cadeia.moc"
