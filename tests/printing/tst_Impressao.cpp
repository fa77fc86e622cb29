/*
 * Checks where the printed page header, cover, wrapped texts, rules and print error messages end
 * up, by laying them out on a print surface held in memory and reading back its texts, rules and
 * cursor. The printing functions take much of their input from globals, so init gives those fresh
 * values before each test or data row, and a test changes the ones it is about before it prints.
 * Texts are then picked out by font size, 9 points for the header line and 11 for the sheet title,
 * and compared by content and position. Horizontal positions are in columns of a page W = 95 wide,
 * where a character takes a tenth of its point size, so 7 characters at 9 points take 6.3 columns.
 * The surface has to be open before anything is printed, and Numero_Pagina has to be right before
 * a header or cover, because it decides whether a new page is opened.
 */
#include "TestSupport.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/Impressao.h"

#include <QTest>

using PrintSurface::Text;

namespace {

// Asks for the document afresh at each use instead of keeping a reference, since init and
// sheet_14A_begins_higher both open the surface again.
PrintSurface::Document &impressora()
{
    return PrintSurface::printer();
}

// The result refers into the document's own page list, so read it before a further page is opened.
// textosDoTamanho hands out copies, which is why the_header_numbers_the_pages can still use the
// first page's texts after page 2 exists.
const PrintSurface::Page &pagina(int n)
{
    return impressora().pages().at(n);
}

// The texts of a page in the size given, in the order printed.
QList<Text> textosDoTamanho(const PrintSurface::Page &p, double tamanho)
{
    QList<Text> t;
    for (const Text &texto : p.texts)
        if (texto.size == tamanho)
            t << texto;
    return t;
}

// An absolute tolerance for positions that come out of sums and products such as 95 - 7 * 0.9 - 1,
// which need not equal the printed position to the last bit.
bool igual(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

}

// QTest runs each private slot as a test, apart from init, cleanup and the slots ending in _data.
// A _data slot fills the table for the test of the same name without the suffix, which then runs
// once per row.
class tst_Impressao : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Drops a document that is still open, so that page 0 in the test is the page opened on
        // the next line.
        PrintSurface::killDoc();
        QVERIFY(PrintSurface::open(QString()));   // memory: 95 by 68
        // Zero marks that no page has been numbered yet: the first header then stays on the page
        // already open.
        VarPublica::Numero_Pagina = 0;
        // The two years differ so that a header showing the wrong one is caught.
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
        User_Types_Public::Declaracao_Corrente = tpDeclaracao();
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        User_Types_Public::Definicao_Ficha = tpDefinicaoFicha();
        User_Types_Public::Definicao_Ficha.No_Descricao_Impressao = QStringLiteral("Ficha 04A - Custo dos Bens e Serviços Vendidos");
    }
    void cleanup()
    {
        // Runs after a failed check too, so a half-printed document does not carry over into the
        // next test.
        PrintSurface::killDoc();
        PrintSurface::takeSent();
    }

    // The first header of a declaration opens no page and shows page 1; every
    // later one opens a page; the number is printed in full.
    void the_header_numbers_the_pages()
    {
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        QCOMPARE(impressora().pages().size(), 1);
        const QList<Text> primeira = textosDoTamanho(pagina(0), 9);
        QCOMPARE(primeira.size(), 2);
        QCOMPARE(primeira[0].text, QString("CNPJ 11.222.333/0001-81"));
        QCOMPARE(primeira[0].x, 3.0);
        QCOMPARE(primeira[1].text, QString("KOVA 2011  Ano-calendário 2010  Pag. 1"));
        QVERIFY(igual(primeira[1].end(), 95 - 1));
        QCOMPARE(primeira[1].y, primeira[0].y);
        // As plain text the left part fills columns 3 to 25 (23 characters). The right part has 38
        // characters, so it starts at 94 - 38 × 0.9 = 59.8, which shows as column 60: 3 + 23 + 34
        // blanks.
        QCOMPARE(pagina(0).lines().constFirst(),
                 "   CNPJ 11.222.333/0001-81" + QString(34, u' ') + "KOVA 2011  Ano-calendário 2010  Pag. 1");

        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        QCOMPARE(impressora().pages().size(), 2);
        QCOMPARE(textosDoTamanho(pagina(1), 9).at(1).text, QString("KOVA 2011  Ano-calendário 2010  Pag. 2"));
        QCOMPARE(textosDoTamanho(pagina(1), 9).at(0).y, primeira[0].y);

        // Moves the counter ahead to reach a three-digit number without printing a hundred pages.
        // The counter is independent of the page's place in the document: this header is on the
        // third page, index 2, and shows 100.
        VarPublica::Numero_Pagina = 99;
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        QVERIFY(textosDoTamanho(pagina(2), 9).at(1).text.endsWith(u"  Pag. 100"));
        QCOMPARE(VarPublica::Numero_Pagina, 100);
    }

    // The frame: the title between two rules from column 3 to W − 1, and the
    // position left for the sheet's first text.
    void the_header_frames_the_title()
    {
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        const PrintSurface::Page &p = pagina(0);
        QCOMPARE(p.rules.size(), 2);
        for (const PrintSurface::Rule &r : p.rules) {
            QCOMPARE(r.x1, 3.0);
            QCOMPARE(r.x2, 94.0);
            QCOMPARE(r.penWidth, 2);
        }
        const QList<Text> titulo = textosDoTamanho(p, 11);
        QCOMPARE(titulo.size(), 1);
        QCOMPARE(titulo[0].x, 3.0);
        QVERIFY(titulo[0].bold);
        QVERIFY(p.rules[0].y1 < titulo[0].y && titulo[0].y < p.rules[1].y1);
        // The cursor is left 0.35 below the second rule, at the rule's right end, with the title's
        // 11 point bold still set. Whatever prints next starts from this state.
        QVERIFY(igual(impressora().y(), p.rules[1].y1 + 0.35));
        QCOMPARE(impressora().x(), 94.0);
        QCOMPARE(impressora().fontSize(), 11.0);
        QVERIFY(impressora().bold());
    }

    void the_header_year_follows_the_situation_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("direita");
        // Situation "0" shows Ano_Calendario and "1" shows Ano_Exercicio, as init sets them. With
        // other values the year is left empty but the blanks around it stay, hence three blanks
        // before "Pag.".
        QTest::newRow("normal") << "0" << "KOVA 2011  Ano-calendário 2010  Pag. 1";
        QTest::newRow("special") << "1" << "KOVA 2011  Ano-calendário 2011  Pag. 1";
        QTest::newRow("other") << "2" << "KOVA 2011  Ano-calendário   Pag. 1";
        QTest::newRow("empty") << "" << "KOVA 2011  Ano-calendário   Pag. 1";
    }
    void the_header_year_follows_the_situation()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, direita);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        QCOMPARE(textosDoTamanho(pagina(0), 9).at(1).text, direita);
    }

    // 14A begins higher: a quarter line in place of its first empty line.
    void sheet_14A_begins_higher()
    {
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        const double comum = textosDoTamanho(pagina(0), 9).at(0).y;
        // Both resets are needed: with the counter at 1 the second header would open a page, and
        // pagina(0) would not hold it.
        VarPublica::Numero_Pagina = 0;
        QVERIFY(PrintSurface::open(QString()));
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("14A"));
        const double ficha14A = textosDoTamanho(pagina(0), 9).at(0).y;
        QVERIFY(igual(comum, 2 * PrintSurface::lineHeight(9)));
        QVERIFY(igual(ficha14A, 0.25 + PrintSurface::lineHeight(9)));
    }

    void a_long_title_is_wrapped_by_the_sheets_rule_data()
    {
        const QString a40(40, u'A');
        const QString b40(40, u'B');
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("pecas");         // each piece's text
        QTest::addColumn<QList<int>>("colunas");        // and column
        // 40 + 1 + 40 = 81 characters is the longest title kept on one line. At 11 points it takes
        // 89.1 columns and ends at 92.1, short of the rules' end at 94.
        QTest::newRow("81: one line") << "04A" << a40 + " " + b40 << QStringList{a40 + " " + b40} << QList<int>{3};
        // At 82 characters the title is cut after its last blank within the first 81. The blank
        // stays with the first piece (41 characters), and the rest goes to column 16.
        QTest::newRow("82: at the last blank") << "04A" << a40 + " " + b40 + "B"
                                               << QStringList{a40 + " ", b40 + "B"} << QList<int>{3, 16};
        // These sheets keep the second piece at column 3 and indent it with 11 printed blanks
        // instead. At 1.1 columns each, its first letter lands at 15.1, not at 16.
        for (const char *ficha : {"10", "19", "21", "25"})
            QTest::newRow(ficha) << ficha << a40 + " " + b40 + "B" << QStringList{a40 + " ", QString(11, u' ') + b40 + "B"}
                                 << QList<int>{3, 3};
        QTest::newRow("29A") << "29A" << a40 + " " + b40 + "B" << QStringList{a40 + " ", b40 + "B"} << QList<int>{3, 17};
        QTest::newRow("07C") << "07C" << a40 + " " + b40 + "B" << QStringList{a40 + " ", b40 + "B"} << QList<int>{3, 9};
        const QString palavras = QStringLiteral("Demonstração do Resultado das Atividades Rurais, Ajustes ao Lucro Líquido "
                                                "do Período e Compensação de Prejuízos Fiscais de Períodos Anteriores, "
                                                "por Trimestre e por Estabelecimento");
        // Only the last piece is indented; the middle one stays at column 3. The first piece ends
        // after 77 characters because "Período" would pass 81, and the second fills exactly 81
        // with its closing blank.
        QTest::newRow("three pieces") << "08" << palavras
                                      << QStringList{"Demonstração do Resultado das Atividades Rurais, Ajustes ao Lucro Líquido do ",
                                                     "Período e Compensação de Prejuízos Fiscais de Períodos Anteriores, por Trimestre ",
                                                     "e por Estabelecimento"}
                                      << QList<int>{3, 3, 16};
        // Without a blank to cut at, the title is split at the limit itself and no character is
        // lost: 81 + 9 = 90.
        QTest::newRow("no blank: cut at 81") << "04A" << QString(90, u'X') << QStringList{QString(81, u'X'), QString(9, u'X')}
                                             << QList<int>{3, 16};
    }
    void a_long_title_is_wrapped_by_the_sheets_rule()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, titulo);
        QFETCH(QStringList, pecas);
        QFETCH(QList<int>, colunas);
        User_Types_Public::Definicao_Ficha.No_Descricao_Impressao = titulo;
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(ficha);
        const QList<Text> titulo11 = textosDoTamanho(pagina(0), 11);
        QStringList textos;
        QList<int> xs;
        for (const Text &t : titulo11) {
            textos << t.text;
            // Rounded to whole columns so that the list can be compared exactly.
            xs << qRound(t.x);
        }
        QCOMPARE(textos, pecas);
        QCOMPARE(xs, colunas);
    }

    // With Numero_Pagina at 3 the header still opens a second page before it stops. It prints
    // nothing and leaves the counter alone, so neither page is among those to send, and the cover
    // called afterwards adds nothing either.
    void a_cancelled_run_gets_only_the_page_break()
    {
        VarPublica::Numero_Pagina = 3;
        F_ImprimirDeclaracao::Cancelamento_Solicitado = -1;
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        QCOMPARE(impressora().pages().size(), 2);
        QVERIFY(impressora().pagesToSend().isEmpty());
        QCOMPARE(VarPublica::Numero_Pagina, 3);
        F_ImprimirDeclaracao::Imprime_Capa();
        QVERIFY(impressora().pagesToSend().isEmpty());
    }

    // The cover shares the first page and does not count it.
    void the_cover_centres_the_title()
    {
        F_ImprimirDeclaracao::Imprime_Capa();
        QCOMPARE(impressora().pages().size(), 1);
        QCOMPARE(VarPublica::Numero_Pagina, 0);
        const PrintSurface::Page &p = pagina(0);
        QCOMPARE(p.texts.size(), 4);                   // the title's second line is empty
        QCOMPARE(p.texts[0].text, Impressao::Nome_Ministerio);
        QCOMPARE(p.texts[0].x, 3.0);
        QCOMPARE(p.texts[0].size, 12.0);
        QCOMPARE(p.texts[1].text, F_ImprimirDeclaracao::Titulo_Capa_Primeira_Linha);
        QVERIFY(igual(p.texts[1].end(), 94));
        QCOMPARE(p.texts[2].text, QString("SECRETARIA DA QUINTARA DO BRASIL"));
        QCOMPARE(p.texts[2].size, 11.5);
        // Measured at 11.5 points bold, printed at 12: x = (W − 13 × 1.15) / 2 + 3.
        QCOMPARE(p.texts[3].text, QString("K O V A  2011"));
        // This is (95 - 14.95) / 2 + 3 = 43.025. Measuring at 12 points would give a width of 15.6
        // and a start of 42.7, so the order of measuring and setting the font matters.
        QVERIFY(igual(p.texts[3].x, (95 - 14.95) / 2 + 3));
        QCOMPARE(p.texts[3].size, 12.0);
        QCOMPARE(p.rules.size(), 2);
        QVERIFY(p.rules[0].y1 < p.texts[3].y && p.texts[3].y < p.rules[1].y1);
        QCOMPARE(impressora().fontSize(), 12.0);

        // Once a page has been numbered, the cover no longer shares the open page and starts one
        // of its own.
        VarPublica::Numero_Pagina = 1;
        F_ImprimirDeclaracao::Imprime_Capa();
        QCOMPARE(impressora().pages().size(), 2);
    }

    void a_text_is_wrapped_at_its_width_data()
    {
        QTest::addColumn<double>("largura");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("linhas");       // the page as text
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<bool>("ultimaNegrito");
        // Two different halves show where the word is cut: the 73 characters kept are 50 p and 23
        // q.
        const QString palavra100 = QString(50, u'p') + QString(50, u'q');
        QTest::newRow("fits") << 70.0 << "  curto  " << QStringList{"     curto"} << 1 << false;
        QTest::newRow("exactly the width") << 5.0 << "curto" << QStringList{"     curto"} << 1 << false;
        // "aaaa bbbb" takes 9 of the 10 columns and "cccc" no longer fits, so the line breaks
        // there. The blank at the break is not carried to the next line.
        QTest::newRow("at the last blank") << 10.0 << "aaaa bbbb cccc dd"
                                           << QStringList{"     aaaa bbbb", "     cccc dd"} << 2 << false;
        QTest::newRow("blanks between") << 6.0 << "aaa    bbb  ccc" << QStringList{"     aaa", "     bbb", "     ccc"} << 3
                                        << false;
        // A single word wider than the width is not continued on a second line: it is printed in
        // bold, counted as one line, and just its first 73 characters show on the page.
        QTest::newRow("a word past the width") << 80.0 << palavra100 << QStringList{"     " + palavra100.left(73)} << 1
                                               << true;
        QTest::newRow("after a wrapped line") << 80.0 << "aa " + palavra100
                                              << QStringList{"     aa", "     " + palavra100.left(73)} << 2 << true;
    }
    void a_text_is_wrapped_at_its_width()
    {
        QFETCH(double, largura);
        QFETCH(QString, texto);
        QFETCH(QStringList, linhas);
        QFETCH(int, quantidade);
        QFETCH(bool, ultimaNegrito);
        // Starts at a value no row expects, so a count that is never written fails the comparison.
        int impressas = -1;
        Impressao::Imprime_Texto_Quebrado(largura, texto, 5, &impressas);
        QCOMPARE(pagina(0).lines(), linhas);
        QCOMPARE(impressas, quantidade);
        QCOMPARE(pagina(0).texts.last().bold, ultimaNegrito);
        // Bold has to be off again even after a word printed in bold, or the text that follows
        // would inherit it.
        QVERIFY(!impressora().bold());
        QCOMPARE(impressora().x(), 0.0);
    }

    // printOnLine leaves the line open, so the right-aligned text shares its height. It starts at
    // 95 - 6.3 - 1 = 87.7 and closes the line, which puts the next text at column 0, one line
    // lower.
    void a_right_aligned_text_ends_its_line()
    {
        impressora().setFontSize(9);
        impressora().setX(3);
        impressora().printOnLine(QStringLiteral("esquerda"));
        Impressao::AjustaDireita(QStringLiteral("direita"));
        impressora().print(QStringLiteral("seguinte"));
        const QList<Text> t = pagina(0).texts;
        QVERIFY(igual(t[1].x, 95 - 7 * 0.9 - 1));
        QCOMPARE(t[1].y, t[0].y);
        QCOMPARE(t[2].x, 0.0);
        QVERIFY(igual(t[2].y, t[0].y + PrintSurface::lineHeight(9)));
    }

    void moves_by_offset_or_by_a_line()
    {
        impressora().setY(2);
        // The first argument is added to the current height, 2 + 0.5 = 2.5, while the second is
        // the column itself, not an offset.
        Impressao::PosicaoImpressao(0.5, 7);
        QCOMPARE(impressora().y(), 2.5);
        QCOMPARE(impressora().x(), 7.0);
        Impressao::Avanca_Linha(0.25, 9);
        QCOMPARE(impressora().y(), 2.75);
        QCOMPARE(impressora().x(), 9.0);
        // A step of 0 does not mean staying in place: it advances by the full line height of the
        // current font.
        Impressao::Avanca_Linha(0, 4);
        QVERIFY(igual(impressora().y(), 2.75 + impressora().lineHeight()));
        QCOMPARE(impressora().x(), 4.0);
        // The rule starts at column 4 + 3 = 7 and height 10 + 0.5 = 10.5, and ends at 7 + 95 - 8 =
        // 94. The cursor follows to its right end and, with the last argument, 0.1 further down to
        // 10.6.
        Impressao::ImprimeLinha(10, 4, 3, 0.5, 8, 0, 2, 0.1);
        const PrintSurface::Rule r = pagina(0).rules.constFirst();
        QCOMPARE(r.x1, 7.0);
        QCOMPARE(r.y1, 10.5);
        QCOMPARE(r.x2, 7.0 + 95 - 8);
        QCOMPARE(impressora().x(), r.x2);
        QVERIFY(igual(impressora().y(), 10.6));
    }

    void the_print_error_handler_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("mensagens");
        // A printer error shows a fixed message in place of its own description; the next row
        // shows that other errors are reported with theirs. Number 0 gives no message, and is
        // written 0L because QTest requires the value's type to match the column's long.
        QTest::newRow("printer") << RuntimeError::PrinterError << "printer offline"
                                 << QStringList{"Não foi possível imprimir, verifique a impressora."};
        QTest::newRow("other") << RuntimeError::DiskFull << "Não há espaço na unidade." << QStringList{"Não há espaço na unidade."};
        QTest::newRow("none") << 0L << "" << QStringList{};
    }
    void the_print_error_handler()
    {
        QFETCH(long, numero);
        QFETCH(QString, descricao);
        QFETCH(QStringList, mensagens);
        ScriptedResponder respostas;
        int ponteiro = 0;
        // Replaces the global hook with a counter for the length of the call. The counter must
        // reach 1 in each row, so the pointer is restored even when there was no error to report.
        const auto anterior = std::exchange(UiHooks::Restaura_Ponteiro_Padrao, [&ponteiro] { ++ponteiro; });
        RuntimeError::Error erro{numero, descricao};
        F_ImprimirRecibo::Trata_Erro_Impressao(erro);
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the global hook holding a reference to the dead local ponteiro.
        UiHooks::Restaura_Ponteiro_Padrao = anterior;
        QCOMPARE(respostas.textos(), mensagens);
        for (const auto &p : respostas.pedidos) {
            QCOMPARE(p.titulo, QString("Atenção!"));
            QCOMPARE(p.icone(), int(MessageService::vbCritical));
        }
        // The handler also clears the error it is given, so the caller does not find it still set.
        QVERIFY(!erro.isSet());
        QCOMPARE(ponteiro, 1);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_Impressao)
#include "tst_Impressao.moc"
