/*
 * Runs Qt Test checks of how a copy lays out and reads back the fields of the database tables. Two
 * data-driven tests build a single field from a declared type and look at its kind, its width and
 * what it decodes to; they touch no table. The two tests between them read the schema through
 * Banco::db() and check the fields, the linking columns and the grouping of the declaration
 * tables. Qt Test fills the rows of a test from the slot with the same name plus _data before
 * running it, and a failed check ends only the current row or test.
 */
#include "TestSupport.h"
#include "backup/Leiaute_Copia.h"
#include "foundation/Banco.h"

#include <QTest>

// The delivered schema against what a copy can hold.
class tst_Leiaute_Copia : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void declared_types_data()
    {
        // The column names and types here must match the QFETCH lines of declared_types, since
        // they are looked up by name at run time.
        QTest::addColumn<QString>("declarado");
        QTest::addColumn<bool>("chave");
        // The enum travels as int, which Qt Test can store and print with nothing declared for it.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("largura");
        QTest::newRow("TEXT(14)") << "TEXT(14)" << false << int(Leiaute_Copia::Tipo::Text) << 14;
        // The key flag changes the result: INTEGER as a key is a Long of width 10, while the same
        // word without the flag is an Integer of width 9.
        QTest::newRow("automatic key") << "INTEGER" << true << int(Leiaute_Copia::Tipo::Long) << 10;
        QTest::newRow("INTEGER") << "INTEGER" << false << int(Leiaute_Copia::Tipo::Integer) << 9;
        QTest::newRow("LONG key") << "LONG" << true << int(Leiaute_Copia::Tipo::Long) << 10;
        QTest::newRow("BYTE") << "BYTE" << false << int(Leiaute_Copia::Tipo::Byte) << 3;
        QTest::newRow("SINGLE") << "SINGLE" << false << int(Leiaute_Copia::Tipo::Single) << 14;
        QTest::newRow("DOUBLE") << "DOUBLE" << false << int(Leiaute_Copia::Tipo::Double) << 18;
        QTest::newRow("BOOLEAN") << "BOOLEAN" << false << int(Leiaute_Copia::Tipo::Boolean) << 1;
        // A type without a usable layout gives Outro and width 0. LONGTEXT shows that the whole
        // word counts, as neither LONG nor TEXT is picked out of it.
        QTest::newRow("TEXT without size") << "TEXT" << false << int(Leiaute_Copia::Tipo::Outro) << 0;
        QTest::newRow("LONGTEXT") << "LONGTEXT" << false << int(Leiaute_Copia::Tipo::Outro) << 0;
    }

    void declared_types()
    {
        QFETCH(QString, declarado);
        QFETCH(bool, chave);
        QFETCH(int, tipo);
        QFETCH(int, largura);
        const Leiaute_Copia::Campo campo = Leiaute_Copia::Descreve("Campo", declarado, chave);
        QCOMPARE(int(campo.tipo), tipo);
        QCOMPARE(Leiaute_Copia::Largura(campo), largura);
    }

    // Every field of the 71 declaration tables has a layout in the copy, and
    // every table is tied to its declaration or to its parent row by its
    // first field, which the copy selects its rows by.
    void every_declaration_table_can_be_copied()
    {
        const QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        QCOMPARE(tabelas.size(), 71);
        // Child tables and the column that ties each to its parent row. A table absent from this
        // map is expected to start with In_Declaracao, so a new child table needs an entry here.
        const QMap<QString, QString> pais = {
            {"TC_REMETENTES_DESTINATARIO_DIVISAS", "In_Seq_Ent_Sai"},
            {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "In_Seq_Empresa"},
            {"IPI_APURACAO_SALDO", "In_Seq_Estabelecimento"},
            {"IPI_CREDITOS_DEBITOS", "In_Seq_Estabelecimento"},
            {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "In_Seq_Estabelecimento"},
            {"IPI_ENTRADAS_SAIDAS_MERC_INS", "In_Seq_Estabelecimento"},
            {"PJ_PARTICIPANTES_CONSORCIO", "In_Seq_Pai"},
        };
        for (const QString &tabela : tabelas) {
            const QList<Leiaute_Copia::Campo> campos = Leiaute_Copia::Campos_Tabela(Banco::db(), tabela);
            // Must come before campos.first() below, which is not valid on an empty list.
            QVERIFY2(!campos.isEmpty(), qPrintable(tabela));
            for (const Leiaute_Copia::Campo &c : campos)
                QVERIFY2(c.tipo != Leiaute_Copia::Tipo::Outro && Leiaute_Copia::Largura(c) > 0,
                         qPrintable(tabela + "." + c.nome + " " + c.declarado));
            QCOMPARE(campos.first().nome, pais.value(tabela, "In_Declaracao"));
        }
    }

    // The parent/child groups of the copy, and each parent's own key an
    // automatic number, which its children are tied to once restored.
    void the_parent_child_groups()
    {
        const QList<Leiaute_Copia::Tabela> tabelas = Leiaute_Copia::Descreve_Tabelas(Banco::db());
        QList<QPair<int, int>> grupos;
        // Table numbers count from 1 and a group is half-open: {64, 69} is parent 64 with children
        // 65 to 68. Each group's end is the next one's start, so the walk goes 60, 62, 64, 69 and
        // stops at 71.
        for (int a = Leiaute_Copia::Primeira_Tabela_Grupo(tabelas); a < 71; a = Leiaute_Copia::Fim_Grupo(tabelas, a))
            grupos << qMakePair(a, Leiaute_Copia::Fim_Grupo(tabelas, a));
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(grupos, (QList<QPair<int, int>>{{60, 62}, {62, 64}, {64, 69}, {69, 71}}));
        for (const auto &[pai, fim] : grupos) {
            // The list index is the table number less one. The parent's own key is its second
            // field, campos[1], as the first one ties it to its declaration.
            QVERIFY2(tabelas[pai - 1].campos[1].automatico, qPrintable(tabelas[pai - 1].nome));
            // A child's first field bears the name of its parent's key, except under
            // In_Seq_Participacoes, where it is In_Seq_Pai.
            for (int filho = pai + 1; filho < fim; ++filho)
                QCOMPARE(tabelas[filho - 1].campos.first().nome, tabelas[pai - 1].campos[1].nome == u"In_Seq_Participacoes"
                                                                     ? QString("In_Seq_Pai")
                                                                     : tabelas[pai - 1].campos[1].nome);
        }
    }

    // A field read back from its slice by fixed rules, whatever the locale;
    // a slice the writer cannot have written is refused.
    void fields_read_back_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArray>("fatia");
        QTest::addColumn<QVariant>("esperado");      // invalid: refused
        // The last four digits are decimals and no point is written: 15000 at the end of the 18
        // characters reads as 1.5000. A minus takes the first place, and zeros, not blanks, fill
        // the rest.
        QTest::newRow("Double 1.5") << "DOUBLE" << QByteArray("000000000000015000") << QVariant(1.5);
        QTest::newRow("Double -1.5") << "DOUBLE" << QByteArray("-00000000000015000") << QVariant(-1.5);
        QTest::newRow("Double four decimals") << "DOUBLE" << QByteArray("000000012345678912") << QVariant(1234567.8912);
        QTest::newRow("Double with a blank") << "DOUBLE" << QByteArray(" 00000000000015000") << QVariant();
        QTest::newRow("Double with a plus") << "DOUBLE" << QByteArray("+00000000000015000") << QVariant();
        QTest::newRow("Double with a comma") << "DOUBLE" << QByteArray("0000000000001,5000") << QVariant();
        QTest::newRow("Double minus only") << "DOUBLE" << QByteArray("-                 ") << QVariant();
        QTest::newRow("Single -2") << "SINGLE" << QByteArray("-0000000020000") << QVariant(-2.0);
        QTest::newRow("Integer 5") << "INTEGER" << QByteArray("000050000") << QVariant(qint64(5));
        // Integer slices carry four decimals too, so this one holds -3.5000 and is rounded to -4.
        QTest::newRow("Integer rounded") << "INTEGER" << QByteArray("-00035000") << QVariant(qint64(-4));
        // Long and Byte slices have no decimals; the digits are the number itself.
        QTest::newRow("Long -5") << "LONG" << QByteArray("-000000005") << QVariant(qint64(-5));
        QTest::newRow("Byte 7") << "BYTE" << QByteArray("007") << QVariant(qint64(7));
        QTest::newRow("Byte negative") << "BYTE" << QByteArray("-07") << QVariant();
        // Numbers the slice can hold and the field's type cannot.
        QTest::newRow("Byte 255") << "BYTE" << QByteArray("255") << QVariant(qint64(255));
        QTest::newRow("Byte 256") << "BYTE" << QByteArray("256") << QVariant();
        QTest::newRow("Byte 999") << "BYTE" << QByteArray("999") << QVariant();
        QTest::newRow("Integer 32767") << "INTEGER" << QByteArray("327670000") << QVariant(qint64(32767));
        QTest::newRow("Integer 32768") << "INTEGER" << QByteArray("327680000") << QVariant();
        // With the sign and four decimals, nine characters leave four whole digits, so -9999 is
        // the lowest whole number this form can hold.
        QTest::newRow("Integer -9999") << "INTEGER" << QByteArray("-99990000") << QVariant(qint64(-9999));
        QTest::newRow("Integer 99999") << "INTEGER" << QByteArray("999990000") << QVariant();
        QTest::newRow("Long 2147483647") << "LONG" << QByteArray("2147483647") << QVariant(qint64(2147483647));
        QTest::newRow("Long 2147483648") << "LONG" << QByteArray("2147483648") << QVariant();
        QTest::newRow("Long -999999999") << "LONG" << QByteArray("-999999999") << QVariant(qint64(-999999999));
        QTest::newRow("Long 9999999999") << "LONG" << QByteArray("9999999999") << QVariant();
        QTest::newRow("Boolean 1") << "BOOLEAN" << QByteArray("1") << QVariant(1);
        QTest::newRow("Boolean 2") << "BOOLEAN" << QByteArray("2") << QVariant();
        QTest::newRow("Text") << "TEXT(6)" << QByteArray(" P\xE3o  ") << QVariant("Pão");
        // Byte 0x80 is the euro sign in Windows-1252, whereas Latin-1 has a control character
        // there, so this row tells the two apart.
        QTest::newRow("Text euro sign") << "TEXT(2)" << QByteArray("\x80 ") << QVariant("€");
        // The blank alone is trimmed, as every reader of a text trims it.
        QTest::newRow("Text with a tab and a no-break space around")
            << "TEXT(5)" << QByteArray("\t5\xA0  ") << QVariant(QString("\t5") + QChar(0xA0));
        // A blank text is accepted as Null: the expected value has a type but no content, unlike
        // the invalid QVariant() of a refused slice.
        QTest::newRow("Text blank") << "TEXT(4)" << QByteArray("    ") << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("Text with LF") << "TEXT(3)" << QByteArray("A\nB") << QVariant();
        QTest::newRow("a slice too short") << "LONG" << QByteArray("123") << QVariant();
        // The marked forms of a number field give the value back as stored.
        QTest::newRow("Byte BLOB") << "BYTE" << QByteArray("#31") << QVariant(QByteArray("1"));
        // After the # come two upper-case hex digits a byte, then blanks up to the width: 2D 31 32
        // is "-12".
        QTest::newRow("Double BLOB") << "DOUBLE" << QByteArray("#2D3132           ") << QVariant(QByteArray("-12"));
        QTest::newRow("Byte BLOB in lower case") << "BYTE" << QByteArray("#3a") << QVariant();
        QTest::newRow("Byte BLOB of half a byte") << "BYTE" << QByteArray("#3 ") << QVariant();
        QTest::newRow("Byte real") << "BYTE" << QByteArray("1.5") << QVariant(1.5);
        QTest::newRow("Long real") << "LONG" << QByteArray("-0.25     ") << QVariant(-0.25);
        // A real is accepted only in its one shortest form and with a fraction, so 2.0 and 1.50
        // are both refused while 1.5 in a Byte passes.
        QTest::newRow("Integer real without a fraction") << "INTEGER" << QByteArray("2.0      ") << QVariant();
        QTest::newRow("Integer real not the shortest") << "INTEGER" << QByteArray("1.50     ") << QVariant();
        // The point form is refused in a Double, whose decimals are read from the fixed digits.
        QTest::newRow("Double real") << "DOUBLE" << QByteArray("1.5               ") << QVariant();
        QTest::newRow("Byte real after a blank") << "BYTE" << QByteArray(" 1.5") << QVariant();
        QTest::newRow("Byte text") << "BYTE" << QByteArray("\"x\"") << QVariant("x");
        // The quotes mark where the text ends, so blanks inside them are kept and those after them
        // are padding.
        QTest::newRow("Double text, blanks kept") << "DOUBLE" << QByteArray("\" 1,5 \"           ") << QVariant(" 1,5 ");
        QTest::newRow("Long empty text") << "LONG" << QByteArray("\"\"        ") << QVariant("");
        QTest::newRow("Byte text not closed") << "BYTE" << QByteArray("\"x ") << QVariant();
        // Blanks mean Null in a text field only; in a number field they are refused.
        QTest::newRow("Double blanks") << "DOUBLE" << QByteArray(18, ' ') << QVariant();
        // A text field holds its text as it is, quotes included.
        QTest::newRow("Text in quotes") << "TEXT(5)" << QByteArray("\"ab\" ") << QVariant("\"ab\"");
    }

    void fields_read_back()
    {
        QFETCH(QString, tipo);
        QFETCH(QByteArray, fatia);
        QFETCH(QVariant, esperado);
        const Leiaute_Copia::Campo campo = Leiaute_Copia::Descreve("Campo", tipo, false);
        // Starts invalid, so the refusal branch can check that Decodifica left no value behind.
        QVariant valor;
        const QString motivo = Leiaute_Copia::Decodifica(campo, fatia, valor);
        // A refusal is a non-empty reason and no value; success is an empty reason.
        if (!esperado.isValid()) {
            QVERIFY(!motivo.isEmpty());
            QVERIFY(!valor.isValid());
            return;
        }
        QCOMPARE(motivo, QString());
        if (esperado.isNull()) {
            QVERIFY(valor.isNull());
        } else {
            // Numeric variants of different types can compare equal, as 1 and 1.0 do, so this
            // alone would let a wrong type through.
            QCOMPARE(valor, esperado);
            // The type too: a BLOB, a real, a text, an empty text not a Null.
            QCOMPARE(valor.typeId(), esperado.typeId());
            // A null QString equals an empty one in Qt, so the comparison above cannot tell them
            // apart.
            QVERIFY(!(valor.typeId() == QMetaType::QString && valor.toString().isNull()));
        }
    }
};

// Supplies a main() with a QCoreApplication and no GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Leiaute_Copia)
#include "tst_Leiaute_Copia.moc"
