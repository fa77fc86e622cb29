// The printed list of an import run's pendencies: the cut of a long message,
// the page header and each pendency's block read as the text of the laid-out
// pages, the page break, the order by record number, and the list printed from
// the pendency window through the report window to a PDF read back.
#include "DialogosRoteirizados.h"
#include "Relatorio_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/Impr_Importacao.h"
#include "import/widgets/Dialogos_Importacao.h"
#include "import/widgets/frmErroImportacao.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "printing/Dialogos_Impressao.h"
#include "printing/Relatorios_Impressao.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using Impr_Importacao::Pendencia;
using Relatorio_Teste::Palavras;
using Relatorio_Teste::Texto_Pdf;

namespace {

// Drops the space character alone, so that a message and its joined pieces can be compared
// whatever blanks the cuts took: "ab cd" and "abcd" give the same text.
QString Sem_Brancos(const QString &texto)
{
    QString r;
    for (const QChar c : texto)
        if (c != u' ')
            r += c;
    return r;
}

// Gives the first text in the page's own order that begins with inicio, nullptr when none does.
// The pointer looks into the page's list, so the page must outlive it and stay unchanged.
const PrintSurface::Text *Texto(const PrintSurface::Page &pagina, const QString &inicio)
{
    for (const PrintSurface::Text &t : pagina.texts)
        if (t.text.startsWith(inicio))
            return &t;
    return nullptr;
}

// The lines that hold text, blanks simplified; the rules left out.
QStringList Simplificadas(const QStringList &linhas)
{
    QStringList r;
    for (const QString &l : linhas) {
        const QString s = l.simplified();
        // A rule is recognised as a line equal to as many dashes as it has characters. Runs of
        // blanks were already reduced to one, so column positions are lost here and have to be
        // checked through x.
        if (!s.isEmpty() && s != QString(s.size(), u'-'))
            r << s;
    }
    return r;
}

}

class tst_Impr_Importacao : public QObject, Relatorio_Teste::Ambiente
{
    Q_OBJECT

    static QList<PrintSurface::Page> Monta(const QList<Pendencia> &pendencias)
    {
        // Starts from no open document, so that the pages returned are those of this list alone.
        PrintSurface::killDoc();
        // QVERIFY leaves by a bare return, which a function with a result cannot hold; the lambda
        // takes it. A failure is recorded but does not stop Monta, and the caller still gets
        // whatever pages there are.
        [&] { QVERIFY(Impr_Importacao::Monta_Relacao(pendencias)); }();
        return PrintSurface::printer().pagesToSend();
    }

    // Stores one pendency row. Type "2" counts as an error and "4" as a warning in the totals. The
    // default declaration, 7, is the one init() makes current for the printing.
    void Grava(const QString &tipo, const QString &sequencia, const QString &chave, const QString &campo,
               const QString &mensagem, int declaracao = 7)
    {
        // The values are bound in the order of the columns, not of the parameters: the message
        // goes before the field, and the record number comes last.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, "
                                              "No_Mensagem, No_Descricao, Co_Chave, CO_SEQUENCIA) "
                                              "VALUES (?, 3, ?, ?, ?, ?, ?)"),
                               {declaracao, tipo, mensagem, campo, chave, sequencia}));
    }

private slots:
    void initTestCase()
    {
        Dialogos_Impressao::Registra();
        Dialogos_Importacao::Registra();
    }

    void init()
    {
        Inicia(QStringLiteral("importacao.pdf"), QStringLiteral("1"));
        QVERIFY(programa->abre());
        // The header's totals are counted for this declaration, the same one Grava stores under by
        // default.
        Impr_Importacao::Declaracao = 7;
    }

    // Qt Test calls this after a failed test too, so that the next init() does not start on a
    // leftover environment.
    void cleanup() { Encerra(); }

    void a_long_message_is_cut_at_a_blank_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("linhas");
        // 74 characters are the longest message kept on one line. From 75 on the first piece is
        // held to 70: here 69 characters, the blank at the cut and the five of "abcdz" make up the
        // 75.
        QTest::newRow("74 stay whole") << Palavras(74) << QStringList{Palavras(74)};
        QTest::newRow("75 are cut within 70") << Palavras(75) << QStringList{Palavras(69), QStringLiteral("abcdz")};
        QTest::newRow("blanks around do not count")
            << QStringLiteral("   ") + Palavras(74) + QStringLiteral("   ") << QStringList{Palavras(74)};
        // The pieces start at 0, 70, 145 and 220: 69 + 74 + 74 + 30 characters and the three
        // blanks at the cuts are the 250.
        QTest::newRow("continuations within 75")
            << Palavras(250)
            << QStringList{Palavras(69), Palavras(74), Palavras(74), Palavras(30)};
        // With no blank to cut at, the full widths are used: 70 + 75 + 55 = 200.
        QTest::newRow("a word without a blank is cut at the width")
            << QString(200, u'x') << QStringList{QString(70, u'x'), QString(75, u'x'), QString(55, u'x')};
    }

    // Nothing lost, every piece within its width, and no endless cut.
    void a_long_message_is_cut_at_a_blank()
    {
        QFETCH(QString, mensagem);
        QFETCH(QStringList, linhas);
        const QStringList cortadas = Impr_Importacao::Quebra_Mensagem(mensagem);
        QCOMPARE(cortadas, linhas);
        QVERIFY(cortadas.first().size() <= 74);
        for (const QString &l : cortadas.mid(1))
            QVERIFY2(l.size() <= 75, qPrintable(l));
        // The blank at a cut belongs to no piece, so both sides are compared without blanks.
        QCOMPARE(Sem_Brancos(cortadas.join(QString())), Sem_Brancos(mensagem));
    }

    // The header of the first page with the run's totals (no code left out),
    // then each pendency: its record line at column 9, its kind in bold beside
    // the message, a long message going on at column 17.
    void the_first_page_and_its_blocks()
    {
        // These three rows feed the header's totals, two errors and one warning. The blocks come
        // from the list given to Monta, so the R01 row is counted but has no block of its own.
        Grava("2", "00003", "R01 ", "05", "900027 - não conta na janela, conta aqui");
        Grava("2", "00012", "R28 ", "", "900015 - Registro duplicado.");
        Grava("4", "00013", "R28 ", "03", "900100 - Aviso.");
        // 9 + 100 = 109 characters, past the 74 that stay whole, so that cortada has at least the
        // second piece read below.
        const QString longa = QStringLiteral("900030 - ") + Palavras(100);
        const QList<PrintSurface::Page> paginas =
            Monta({{"2", "00012", "R28 ", "", "900015 - Registro duplicado."},
                   {"4", "00013", "R28 ", "03", longa}});
        QCOMPARE(paginas.size(), 1);
        const QStringList linhas = Simplificadas(paginas[0].lines());
        QCOMPARE(linhas.mid(0, 10),
                 (QStringList{"MINISTÉRIO DAS FINANÇAS PÚBLICAS SECRETARIA DA QUINTARA DO BRASIL",
                              "KOVA - KOVA 2011",
                              "CNPJ: 11.222.333/0001-81 Ano-calendário: 2010",
                              "Nome Empresarial: Metalurgica Horizonte Ltda",
                              "Tipo: Retificadora",
                              "RELAÇÃO DE ERROS DA IMPORTAÇÃO DO KOVA 2011 Página 1",
                              "ERROS:",
                              "NO REGISTRO TIPO R01 >>> IMPEDEM a importação da declaração.",
                              "NOS DEMAIS REGISTROS >>> IMPEDEM a importação do registro indicado.",
                              "TOTAL DE AVISOS = 1 TOTAL DE ERROS = 2"}));
        // The header takes the first ten lines that hold text; the blocks follow. A pendency with
        // an empty field shows no "Ordem do Campo".
        const QStringList corpo = linhas.mid(10);
        const QStringList cortada = Impr_Importacao::Quebra_Mensagem(longa);
        QCOMPARE(corpo.mid(0, 4), (QStringList{"Registro 00012 Tipo R28", "Erro - 900015 - Registro duplicado.",
                                               "Registro 00013 Tipo R28 Ordem do Campo 03",
                                               "Aviso - " + cortada[0]}));
        QCOMPARE(corpo.mid(4), cortada.mid(1));

        const PrintSurface::Page &p = paginas[0];
        // Positions are multiples of a blank's width at size 10: column 9 lies 8 widths from the
        // left, column 17 lies 16.
        const double coluna = PrintSurface::textWidth(QStringLiteral(" "), 10);
        const PrintSurface::Text *registro = Texto(p, QStringLiteral("Registro 00013"));
        const PrintSurface::Text *aviso = Texto(p, QStringLiteral("Aviso - "));
        const PrintSurface::Text *continuacao = Texto(p, cortada[1]);
        QVERIFY(registro && aviso && continuacao);
        QCOMPARE(registro->x, 8 * coluna);
        QVERIFY(registro->bold && aviso->bold);
        QCOMPARE(registro->size, 10.0);
        QCOMPARE(continuacao->x, 16 * coluna);
        QVERIFY(!continuacao->bold);
        // The kind and the message share a printed line but are separate texts, since the first is
        // bold and the second is not.
        QVERIFY(!Texto(p, cortada[0])->bold);
    }

    // A block that would start below line 54 starts a page whose header has
    // no totals, its body from line 12, in the header's size.
    void blocks_below_line_54_go_to_the_next_page()
    {
        QList<Pendencia> pendencias;
        for (int i = 1; i <= 20; ++i)
            pendencias << Pendencia{"2", QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), "R28 ", "", "900015 - x"};
        const QList<PrintSurface::Page> paginas = Monta(pendencias);
        QCOMPARE(paginas.size(), 2);
        const PrintSurface::Page &segunda = paginas[1];
        const QStringList linhas = Simplificadas(segunda.lines());
        QVERIFY(linhas.contains(QStringLiteral("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO KOVA 2011 Página 2")));
        QVERIFY(!linhas.contains(QStringLiteral("ERROS:")));
        for (const PrintSurface::Text &t : paginas[0].texts)
            if (t.text.startsWith(u"Registro "))
                QVERIFY2(t.y <= 54 + 1 + 0.001, qPrintable(t.text));
        // The topmost record line is sought by y, so the order in which the texts were sent does
        // not matter.
        const PrintSurface::Text *primeiro = nullptr;
        for (const PrintSurface::Text &t : segunda.texts)
            if (t.text.startsWith(u"Registro ") && (!primeiro || t.y < primeiro->y))
                primeiro = &t;
        QVERIFY(primeiro);
        QCOMPARE(primeiro->y, 13.0);
        // The record line has size 11 here, against 10 on a first page.
        QCOMPARE(primeiro->size, 11.0);
        // Counted over both pages, since a block dropped or printed twice at the break would
        // change the total.
        int registros = 0;
        for (const PrintSurface::Page &p : paginas)
            for (const PrintSurface::Text &t : p.texts)
                registros += t.text.startsWith(u"Registro ") ? 1 : 0;
        QCOMPARE(registros, 20);
    }

    // Stored out of order on purpose. By number it is 12, 12, 12, 32767, 40000, whereas as text
    // "0000040000" would come before "00012". Within record 12, R19 precedes R28, and field 09
    // precedes 10. The row of declaration 8 must not appear.
    void rows_go_by_record_number_then_type_and_field()
    {
        Grava("4", "0000040000", "R28 ", "", "b");
        Grava("2", "32767", "R28 ", "", "a");
        Grava("2", "00012", "R28 ", "10", "c");
        Grava("2", "00012", "R28 ", "09", "d");
        Grava("2", "00012", "R19 ", "", "e");
        Grava("2", "00001", "R28 ", "", "de outra declaração", 8);
        QStringList ordem;
        for (const Pendencia &p : Impr_Importacao::Le_Pendencias(7))
            ordem << p.No_Mensagem;
        QCOMPARE(ordem, (QStringList{"e", "d", "c", "a", "b"}));
    }

    // With no row stored for declaration 7, the report still returns true: the user gets one
    // message, and no document is opened or sent.
    void without_pendencies_nothing_is_sent()
    {
        QVERIFY(Relatorios_Impressao::Imprime(3));
        QCOMPARE(caixas->textos(), QStringList{"Não existe Pendência."});
        QVERIFY(!PrintSurface::isOpen());
        QVERIFY(PrintSurface::takeSent().isEmpty());
    }

    // "&Imprimir" of the pendency window prints its rows through the report
    // window; the PDF reads back.
    void printed_from_the_window_to_a_pdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        PrintOutput::instala();
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        Grava("2", "00012", "R28 ", "03", "900015 - Registro duplicado.", 9);
        // Set away from 9, so that the right rows and header can come out only if the window
        // itself passes its declaration on.
        Impr_Importacao::Declaracao = 0;
        DialogosRoteirizados dialogos;
        // The report window runs its own exec() instead of being answered for, so the printing
        // goes through it.
        dialogos.responde([](QDialog *janela) { return janela->exec(); });
        {
            frmErroImportacao janela(9);
            janela.CmdImprimir->click();
            QCOMPARE(VarPublica::Tipo_Relatorio, 3);
        }
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir"});
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'|')));
        const QStringList linhas = Simplificadas(Texto_Pdf(arquivoPdf).split(u'\n'));
        for (const char *esperada : {"KOVA - KOVA 2011", "CNPJ: 11.222.333/0001-81 Ano-calendário: 2010",
                                     "TOTAL DE AVISOS = 0 TOTAL DE ERROS = 1",
                                     "Registro 00012 Tipo R28 Ordem do Campo 03",
                                     "Erro - 900015 - Registro duplicado."})
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), qPrintable(linhas.join(u'\n')));
        // Asked after the window has left its scope, which is when its rows are gone; the PDF was
        // written before that.
        QVERIFY(!frmErroImportacao::Tem_Pendencias(9));
    }
};

// Qt Test runs the slots in the order they are declared. The .moc file is included below because a
// class with Q_OBJECT is defined in this source.
QTEST_MAIN(tst_Impr_Importacao)
#include "tst_Impr_Importacao.moc"
