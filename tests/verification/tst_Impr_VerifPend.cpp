// The printed list of pending issues: its wrapping, its page header, the
// layout of each issue and its page breaks, read as the text of the laid-out
// pages; then the list printed from the stored rows, to memory, to a PDF read
// back, and through the report window.
#include "DialogosRoteirizados.h"
#include "Relatorio_Teste.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "printing/Dialogos_Impressao.h"
#include "shell/Registro_Dialogos.h"
#include "verification/Dialogos_Verificacao.h"
#include "verification/Impr_VerifPend.h"
#include "verification/frmVerifica.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using Impr_VerifPend::Pendencia;
using Relatorio_Teste::Palavras;
using Relatorio_Teste::Texto_Pdf;

namespace {

// Lowest position the bottom edge of a printed text may reach. The page tests compare it with
// Base, not with a text's own y, so a text that starts above the limit but ends below it still
// fails.
constexpr double Ultima_Linha = 60;

// Type "2" makes the list print the label "Erro - ". The fields are given by position, so their
// order has to follow the struct. The empty third value leaves the issue without an establishment,
// and the one test that needs it sets Co_Estabelecimento afterwards.
Pendencia Erro(const QString &pasta, const QString &descricao, const QString &sequencia, const QString &mensagem)
{
    return Pendencia{QStringLiteral("2"), pasta, QString(), descricao, sequencia, mensagem};
}

// Same layout as Erro, with type "4", which prints as "Aviso - ". Both types lie inside the "2" to
// "5" range of the stored query.
Pendencia Aviso(const QString &pasta, const QString &descricao, const QString &sequencia, const QString &mensagem)
{
    return Pendencia{QStringLiteral("4"), pasta, QString(), descricao, sequencia, mensagem};
}

// The characters of a text that are neither blanks nor line breaks, in order.
QString Sem_Brancos(const QString &texto)
{
    QString r;
    for (const QChar c : texto)
        if (c != u' ' && c != u'\r' && c != u'\n')
            r += c;
    return r;
}

// Reduces the pages that would be sent to their lines of text. Runs placed side by side come back
// joined in one line, so tests on position, size or bold go to the Page itself through Texto.
QList<QStringList> Paginas(const PrintSurface::Document &d)
{
    QList<QStringList> paginas;
    for (const PrintSurface::Page &p : d.pagesToSend())
        paginas << p.lines();
    return paginas;
}

// The first line of a page holding the text.
QString Linha_Com(const QStringList &pagina, const QString &texto)
{
    for (const QString &l : pagina)
        if (l.contains(texto))
            return l;
    // A missing line comes back as a readable marker, so a failed comparison shows what was looked
    // for instead of an empty string.
    return QStringLiteral("<no line with %1>").arg(texto);
}

// Finds a run whose whole text matches, not a part of it, so "IMPEDE " needs its trailing blank.
// The pointer refers into the page's own list: the page must outlive it, and it is nullptr when no
// run matches.
const PrintSurface::Text *Texto(const PrintSurface::Page &pagina, const QString &texto)
{
    for (const PrintSurface::Text &t : pagina.texts)
        if (t.text == texto)
            return &t;
    return nullptr;
}

// Bottom edge of a run: y is its top, and the height depends on the font size, so runs of
// different sizes on one row can end at different depths.
double Base(const PrintSurface::Text &t)
{
    return t.y + PrintSurface::lineHeight(t.size);
}

QStringList Pdfs(const QString &pasta)
{
    // Hidden files are listed too, so a PDF left under a dotted temporary name also counts as a
    // file left behind.
    return QDir(pasta).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
}

}

// Two routes lead to the checks. Layout tests hand issues straight to Monta and inspect the
// document it returns. The others store rows with Abre_Declaracao and Grava, run the real print
// and look at the sent document, the PDF folder and the messages shown. Abre_Declaracao has to
// come before Grava, because the rows carry the key it sets.
class tst_Impr_VerifPend : public QObject, Relatorio_Teste::Ambiente
{
    Q_OBJECT

    int chave = 0;

    // The list as laid out from the top of a fresh document.
    static PrintSurface::Document Monta(const QList<Pendencia> &pendencias)
    {
        // Drops any document left by an earlier layout. Without it the list would go on from the
        // old position and the page numbers would be wrong.
        PrintSurface::killDoc();
        // QVERIFY leaves its function with a bare return, which does not compile in one that
        // returns a Document, hence the void lambda. A failure is recorded, but Monta goes on and
        // returns whatever was laid out.
        [&] { QVERIFY(Impr_VerifPend::Monta_Relacao(pendencias)); }();
        // Returned by value, so the caller's copy is unaffected when the shared document is later
        // killed or reused.
        return PrintSurface::printer();
    }

    // A stored declaration, open, and its list query as a run leaves it.
    void Abre_Declaracao()
    {
        QVERIFY(programa->abre());
        chave = Declaracao_Teste::Insere();
        QVERIFY(chave > 0);
        Banco::Carrega_Declaracao_Por_Id(chave);
        VarPublica::SQL_Relacao_Pendencias =
            QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE (In_Mensagem BETWEEN ? AND ?) AND In_Declaracao = ? "
                           "AND In_Modulo = 1 ORDER BY Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, "
                           "Co_Linha, Nu_Mensagem");
        // Bound by position to the three marks above: lower type, upper type, declaration. BETWEEN
        // includes both ends, so types "2" to "5" are listed and type "1" is not.
        VarPublica::Valores_Relacao_Pendencias = {QStringLiteral("2"), QStringLiteral("5"), chave};
    }

    // An empty QVariant is stored as Null, which differs from the empty string passed elsewhere.
    // The parameters follow the order of the printed issue and the bound list follows the columns,
    // so a change to one needs a check of the other. In_Modulo is fixed at 1 to match the query.
    void Grava(const QVariant &tipo, const QVariant &ficha, const QVariant &pasta, const QVariant &descricao,
               const QVariant &sequencia, const QString &mensagem)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, Co_Ficha, "
                                              "CO_SEQUENCIA, In_Mensagem, No_Mensagem, No_Descricao, No_Pasta, "
                                              "In_Modulo) VALUES (?, '880000', ?, ?, ?, ?, ?, ?, 1)"),
                               {chave, ficha, sequencia, tipo, mensagem, descricao, pasta}));
    }

    // One error in sheet 02 and one warning in sheet 09A, enough to show both labels, the order
    // and the optional sequence line.
    void Grava_Lista_Curta()
    {
        Grava("2", "02", "Cadastro", "Dados Cadastrais - F02", "", "Informe o nº do município da sede.");
        Grava("4", "09A", "IRPJ", "Lucro Real - F09A", "Linha 07", "Confira a compensação de prejuízos.");
        // The totals in the header come from these variables, not from a count of the rows, so
        // they have to be set to agree with what was just stored.
        VarPublica::Qtd_Erros = 1;
        VarPublica::Qtd_Avisos = 1;
    }

    // Printouts go to PDF files through the program's output.
    void Sem_Impressora()
    {
        PrintOutput::instala();
        // An empty list of printers makes the program announce that none is installed and ask for
        // a PDF file. Tests that go through here expect that notice, except when the list is empty
        // and nothing gets that far.
        Printers::setLister([] { return QStringList(); });
    }

private slots:
    void initTestCase()
    {
        // The windows are opened by name, as in Mostra_Modal with "frmImprimir", so they must be
        // registered before a test asks for one. Once is enough for the whole run.
        Dialogos_Verificacao::Registra();
        Dialogos_Impressao::Registra();
    }

    void init()
    {
        Inicia(QStringLiteral("pendencias.pdf"), QStringLiteral("0"));
        // These are globals that outlive a test. Left alone, the totals or the query of one test
        // would show up in the next one's list.
        VarPublica::Qtd_Erros = 0;
        VarPublica::Qtd_Avisos = 0;
        VarPublica::SQL_Relacao_Pendencias.clear();
        VarPublica::Valores_Relacao_Pendencias.clear();
    }

    // Qt Test calls this after each test and data row, even when a check failed halfway, so the
    // environment is closed in those cases too.
    void cleanup() { Encerra(); }

    void wraps_at_the_last_blank_within_the_width_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QStringList>("linhas");
        const QString a70 = QString(70, u'a');
        QTest::newRow("70 characters stay on one line") << Palavras(70) << 70 << QStringList{Palavras(70)};
        // The 70th character is a blank, so the first line keeps the 69 before it, the blank is
        // dropped and the 71st character goes down: 69 + 1 + 1 = 71.
        QTest::newRow("71 wrap at the last blank")
            << Palavras(71) << 70 << QStringList{Palavras(69), QStringLiteral("a")};
        // The blank is the 71st character. The search has to look one place past the width, or the
        // full 70-character word would be treated as too long.
        QTest::newRow("a blank right after the width")
            << a70 + QStringLiteral(" fim") << 70 << QStringList{a70, QStringLiteral("fim")};
        QTest::newRow("a word of 100 is cut at the width")
            << QString(100, u'x') << 70 << QStringList{QString(70, u'x'), QString(30, u'x')};
        // The long word does not fill the space left after "ver". It starts on a line of its own
        // and is cut there: 70 + 70 + 10 = 150.
        QTest::newRow("a long word after a short one")
            << QStringLiteral("ver ") + QString(150, u'x') << 70
            << QStringList{QStringLiteral("ver"), QString(70, u'x'), QString(70, u'x'), QString(10, u'x')};
        // CR LF counts as one break. Taken as two, it would put an empty line between the
        // sentences.
        QTest::newRow("CR LF of ## ends a line")
            << QStringLiteral("Valor informado: 10,00.\r\nValor calculado: 12,00.") << 70
            << QStringList{QStringLiteral("Valor informado: 10,00."), QStringLiteral("Valor calculado: 12,00.")};
        // LF and CR each end a line, so the two CRs give one empty line after "dois". The closing
        // CR LF ends "três" and adds no line of its own.
        QTest::newRow("lone LF and CR, a blank line kept inside")
            << QStringLiteral("um\ndois\r\rtrês\r\n") << 70
            << QStringList{QStringLiteral("um"), QStringLiteral("dois"), QString(), QStringLiteral("três")};
        QTest::newRow("blanks around and between")
            << QStringLiteral("   Saldo    negativo   ") << 70 << QStringList{QStringLiteral("Saldo    negativo")};
        // Only blanks, CR and LF have a meaning for the cut. A tab or another control character is
        // ordinary text, neither trimmed nor used as a place to wrap.
        QTest::newRow("characters outside the printable set kept")
            << QStringLiteral("a\tb\x01c \x7f") << 70 << QStringList{QStringLiteral("a\tb\x01c \x7f")};
        // Blank text gives no line at all, rather than one empty line, so printing it does not
        // move down the page.
        QTest::newRow("blank") << QStringLiteral("   ") << 70 << QStringList{};
        QTest::newRow("empty") << QString() << 70 << QStringList{};
        // The last blank within 78 is the 75th character, leaving 74 before it and four after: 74
        // + 1 + 4 = 79.
        QTest::newRow("description of 79 at 78")
            << Palavras(79) << 78 << QStringList{Palavras(74), QStringLiteral("abcd")};
    }

    // Every line within the width, nothing lost, and the count and the print
    // agree with the cut.
    void wraps_at_the_last_blank_within_the_width()
    {
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QStringList, linhas);
        const QStringList cortadas = Impr_VerifPend::Quebra_Texto(texto, largura);
        QCOMPARE(cortadas, linhas);
        for (const QString &l : cortadas)
            QVERIFY2(l.size() <= largura, qPrintable(l));
        // The cut may drop blanks and line breaks but nothing else, so both sides are compared
        // without them.
        QCOMPARE(Sem_Brancos(cortadas.join(QString())), Sem_Brancos(texto));

        PrintSurface::killDoc();
        PrintSurface::Document &d = PrintSurface::printer();
        // An arbitrary start away from the top, so the final check measures how far the print
        // moved and not an absolute position.
        d.setY(5);
        Impr_VerifPend::Imprime_Texto_Quebrado(texto, 17, largura);
        QStringList impressas;
        for (const PrintSurface::Text &t : d.pages().last().texts) {
            QCOMPARE(t.start(), 17);
            impressas << t.text;
        }
        // The pattern keeps strings with at least one character. An empty line puts no text on the
        // page, yet it still moves down: "um", "dois", "", "três" gives three texts and four line
        // heights in the next check.
        QCOMPARE(impressas, QStringList(linhas).filter(QRegularExpression(QStringLiteral("."))));
        QCOMPARE(d.y(), 5 + linhas.size() * d.lineHeight());
        // Conta_Linhas_Texto takes no width, so its count can be compared only in the rows cut at
        // the message width.
        if (largura == Impr_VerifPend::Largura_Mensagem)
            QCOMPARE(Impr_VerifPend::Conta_Linhas_Texto(texto), int(linhas.size()));
    }

    void the_header_identifies_the_declaration_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("ano");
        // The situation decides the calendar year in the header, 2010 for "0" and 2011 for "1".
        // The title keeps 2011 in both rows, so the two years must not be taken from one value.
        QTest::newRow("normal situation") << "0" << "2010";
        QTest::newRow("special situation") << "1" << "2011";
    }

    void the_header_identifies_the_declaration()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, ano);
        tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
        declaracao.In_Situacao_Declaracao = situacao;
        declaracao.In_Retificadora = QStringLiteral("1");
        // 70 characters, of which the header shows the first 54. The change of letter makes the
        // cut visible: a single Z in the line would mean it came too late.
        declaracao.No_Nome_Empresarial = QString(54, u'N') + QString(16, u'Z');
        // Three errors are announced although the list holds one issue, which shows that the
        // totals are taken from the variables and not counted from the list.
        VarPublica::Qtd_Erros = 3;
        VarPublica::Qtd_Avisos = 0;
        const PrintSurface::Document d = Monta({Erro("Cadastro", "Dados Cadastrais - F02", "", "Falta o nome.")});
        const QStringList pagina = Paginas(d).value(0);
        const int largura = int(d.width());
        const QString margem(7, u' ');

        QVERIFY(Linha_Com(pagina, "MINISTÉRIO").startsWith(margem + "MINISTÉRIO"));
        QVERIFY(Linha_Com(pagina, "MINISTÉRIO").endsWith("SECRETARIA DA QUINTARA DO BRASIL"));
        QCOMPARE(Linha_Com(pagina, "KOVA - KOVA"), margem + "KOVA - KOVA 2011");
        const QString cnpj = Linha_Com(pagina, "CNPJ: ");
        QCOMPARE(cnpj.indexOf("CNPJ: 11.222.333/0001-81"), 7);
        QVERIFY2(cnpj.endsWith("Ano-calendário: " + ano), qPrintable(cnpj));
        // The year ends seven columns before the right edge, mirroring the left margin of seven.
        QCOMPARE(cnpj.size(), largura - 7);
        QCOMPARE(Linha_Com(pagina, "Nome Empresarial"), margem + "Nome Empresarial: " + QString(54, u'N'));
        QCOMPARE(Linha_Com(pagina, "Tipo: "), margem + "Tipo: Retificadora");
        QVERIFY(Linha_Com(pagina, "RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA KOVA 2011").endsWith("Página 1"));
        QCOMPARE(Linha_Com(pagina, "ERRO >>>"), margem + "ERRO >>> IMPEDE a gravação da declaração.");
        QCOMPARE(Linha_Com(pagina, "TOTAL DE ERROS"), margem + QString(15, u' ') + "TOTAL DE ERROS = 3"
                                                          + QString(15, u' ') + "TOTAL DE AVISOS = 0");
        // Four dashed rules, each seven columns short of the edge on both sides, hence the width
        // less 14.
        QCOMPARE(pagina.count(margem + QString(largura - 14, u'-')), 4);
        QCOMPARE(VarPublica::Ano_Relatorio_Pendencias, ano);
        const PrintSurface::Page &primeira = d.pages().first();
        // The line reads as one sentence but is made of several runs, because bold belongs to a
        // run. Only the verb is emphasised, and its trailing blank is part of the run.
        QVERIFY(Texto(primeira, "IMPEDE ")->bold);
        QVERIFY(!Texto(primeira, "a gravação da declaração.")->bold);
        QCOMPARE(Texto(primeira, "Página 1")->size, 11.0);
    }

    void an_issue_prints_its_identification_and_message()
    {
        Pendencia ipi = Erro("IPI", "Entradas e Saídas - F20", "", "Saldo negativo.");
        // The establishment brings its own " / " and is printed straight after the folder, on the
        // same line.
        ipi.Co_Estabelecimento = QStringLiteral(" / 0001-91");
        const QString longa = Palavras(71);
        const PrintSurface::Document d = Monta({
            Erro("IRPJ", "Custos - F04A", "Linha 12", "Valor fora do limite."),
            Aviso("CSLL", "Base de Cálculo - F17", "", longa),
            ipi,
        });
        const QStringList pagina = Paginas(d).value(0);
        const QString recuo(9, u' ');
        const qsizetype i = pagina.indexOf(recuo + "IRPJ");
        QVERIFY(i > 0);
        // With a sequence the issue takes four lines. "Erro - " starts at column 9 and has 7
        // characters, ending at 16, while the message starts at 17, which accounts for the double
        // blank.
        QCOMPARE(pagina.mid(i, 4), (QStringList{recuo + "IRPJ", recuo + "Custos - F04A", recuo + "Linha 12",
                                                 recuo + "Erro -  Valor fora do limite."}));
        const qsizetype j = pagina.indexOf(recuo + "CSLL");
        // An empty sequence takes no line, so the message follows the description. "Aviso - " has
        // 8 characters and ends exactly at column 17, and the wrapped "a" starts at that same
        // column.
        QCOMPARE(pagina.mid(j, 4), (QStringList{recuo + "CSLL", recuo + "Base de Cálculo - F17",
                                                 recuo + "Aviso - " + Palavras(69), QString(17, u' ') + "a"}));
        QVERIFY(pagina.contains(recuo + "IPI / 0001-91"));

        const PrintSurface::Page &p = d.pages().first();
        for (const char *negrito : {"IRPJ", "Custos - F04A", "Linha 12", "Erro - ", "Aviso - "})
            QVERIFY2(Texto(p, negrito) && Texto(p, negrito)->bold, negrito);
        QVERIFY(!Texto(p, "Valor fora do limite.")->bold);
        QCOMPARE(Texto(p, "Valor fora do limite.")->start(), 17);
        QCOMPARE(Texto(p, "Valor fora do limite.")->y, Texto(p, "Erro - ")->y);
        QCOMPARE(Texto(p, "Valor fora do limite.")->size, 10.0);
    }

    // Issues of one to six lines: each fits whole on its page, below line 60,
    // and goes to the next page only when it would not fit under the last one.
    void no_issue_crosses_line_60_and_none_moves_when_it_fits()
    {
        QList<Pendencia> pendencias;
        // The message length runs from 1 to 200 characters: i = 0 gives 1, i = 1 gives 38 and i =
        // 27 gives 200, which wraps to three lines. Every third issue has no sequence, so the
        // heights vary and the page breaks fall at different points. The padded names P000 to P119
        // let the loop below recognise where an issue starts.
        for (int i = 0; i < 120; ++i)
            pendencias << Erro(QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Ficha"),
                               i % 3 ? QStringLiteral("Linha %1").arg(i) : QString(), Palavras(1 + (i * 37) % 200));
        const PrintSurface::Document d = Monta(pendencias);
        const QList<PrintSurface::Page> paginas = d.pagesToSend();
        // Guards the test itself: with few pages there would be hardly any breaks to check.
        QVERIFY(paginas.size() > 3);

        // Each issue's top (the line that sets it apart), bottom and page.
        struct Bloco { int pagina; double topo; double base; };
        QList<Bloco> blocos;
        for (int n = 0; n < paginas.size(); ++n) {
            QVERIFY(Texto(paginas[n], QStringLiteral("Página %1").arg(n + 1)));
            for (const PrintSurface::Text &t : paginas[n].texts) {
                // A bold run at column 9 starting with P opens an issue. Its top is one line
                // higher, because the blank line that separates issues belongs to the space it
                // needs.
                if (t.start() == 9 && t.text.startsWith(u'P') && t.bold)
                    blocos << Bloco{n, t.y - 1, Base(t)};
                else if (!blocos.isEmpty() && blocos.last().pagina == n && t.y > blocos.last().topo)
                    blocos.last().base = std::max(blocos.last().base, Base(t));
            }
        }
        // If one issue were missed or found twice, the pairs compared below would no longer be
        // neighbours.
        QCOMPARE(blocos.size(), pendencias.size());
        for (qsizetype b = 0; b < blocos.size(); ++b) {
            QVERIFY2(blocos[b].base <= Ultima_Linha + 1e-9, qPrintable(QString::number(b)));
            if (b > 0 && blocos[b].pagina != blocos[b - 1].pagina) {
                const double altura = blocos[b].base - blocos[b].topo;
                // A change of page is right only if the issue would have passed the limit in its
                // old place. With a height of 6, a previous bottom of 55 justifies the move (61),
                // but 54 does not (60 still fits).
                QVERIFY2(blocos[b - 1].base + altura > Ultima_Linha, qPrintable(QString::number(b)));
            }
        }
    }

    void an_issue_taller_than_a_page_goes_on_to_the_next()
    {
        QStringList partes;
        for (int i = 1; i <= 60; ++i)
            partes << QStringLiteral("Parte %1.").arg(i);
        const PrintSurface::Document d =
            Monta({Erro("Cadastro", "F02", "", "Curta."), Erro("Longa", "F09A", "", partes.join("\r\n"))});
        const QList<PrintSurface::Page> paginas = d.pagesToSend();
        // The short issue stays alone on the first page, the long one starts on the second and
        // ends on the third. Being too tall does not let it start under the previous issue.
        QCOMPARE(paginas.size(), 3);
        QVERIFY(!Texto(paginas[0], "Longa"));
        QVERIFY(Texto(paginas[1], "Longa"));
        QStringList lidas;
        for (int n = 0; n < paginas.size(); ++n) {
            QVERIFY(Texto(paginas[n], QStringLiteral("Página %1").arg(n + 1)));
            for (const PrintSurface::Text &t : paginas[n].texts) {
                QVERIFY2(Base(t) <= Ultima_Linha + 1e-9, qPrintable(t.text));
                if (t.text.startsWith(u"Parte "))
                    lidas << t.text;
            }
        }
        // Equal lists in the same order mean that no part was lost, repeated or swapped at the
        // page break.
        QCOMPARE(lidas, partes);
    }

    // Read from the database, in the list's order; rows of other kinds left
    // out; a Null sheet, folder, description or sequence prints as nothing.
    void the_stored_rows_are_printed()
    {
        Abre_Declaracao();
        Grava_Lista_Curta();
        // Stored third but expected first, since a Null sheet sorts before the others. That shows
        // the order comes from the query and not from the insertion.
        Grava("2", QVariant(), QVariant(), QVariant(), QVariant(), "Sem ficha.");
        Grava("1", "17", "CSLL", "Base - F17", "", "Só marca um parâmetro.");
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        QVERIFY(caixas->pedidos.isEmpty());
        // PrintOutput is not installed in this test, so the finished document is picked up from
        // memory instead of becoming a file.
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        QCOMPARE(enviados.size(), 1);
        const QString texto = Paginas(enviados[0]).value(0).join(u'\n');
        const qsizetype nula = texto.indexOf("Erro -  Sem ficha.");
        const qsizetype cadastro = texto.indexOf("Erro -  Informe o nº do município da sede.");
        const qsizetype irpj = texto.indexOf("Aviso - Confira a compensação de prejuízos.");
        QVERIFY(nula > 0 && nula < cadastro && cadastro < irpj);
        QVERIFY(texto.contains("         Linha 07\n         Aviso - "));
        QVERIFY(!texto.contains("Só marca"));
        QVERIFY(!PrintSurface::isOpen());
    }

    void an_empty_list_says_so_and_prints_nothing()
    {
        Abre_Declaracao();
        Sem_Impressora();
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        // The exact list matters: the notice about the missing printer must not appear, so the
        // emptiness is found out before any output is chosen.
        QCOMPARE(caixas->textos(), QStringList{"Não existe Pendência."});
        QCOMPARE(caixas->pedidos[0].icone(), MessageService::vbInformation);
        QCOMPARE(escolhas, 0);
        QVERIFY(!PrintSurface::isOpen());
        QVERIFY(Pdfs(programa->pasta()).isEmpty());
    }

    void a_failure_is_reported_once_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<int>("cancelada");
        QTest::addColumn<QStringList>("mensagens");
        // A printer error shows a fixed text in place of the description the error carries. Other
        // errors show their own description.
        QTest::newRow("printer") << RuntimeError::PrinterError << 0
                                 << QStringList{"Não foi possível imprimir, verifique a impressora."};
        QTest::newRow("other") << RuntimeError::PathNotFound << 0 << QStringList{"Caminho não encontrado."};
        // With the flag already at -1 the failure has been dealt with, so the handler stays silent
        // but still cleans up.
        QTest::newRow("already cancelled") << RuntimeError::PrinterError << -1 << QStringList{};
    }

    void a_failure_is_reported_once()
    {
        QFETCH(long, numero);
        QFETCH(int, cancelada);
        QFETCH(QStringList, mensagens);
        PrintSurface::open(QString());
        // Leaves unfinished content in the open document, so that the checks at the end can tell a
        // discarded page from one that was sent.
        PrintSurface::printer().print(QStringLiteral("meia página"));
        VarPublica::Impressao_Cancelada = cancelada;
        RuntimeError::Error erro{numero, QStringLiteral("Caminho não encontrado.")};
        Impr_VerifPend::Trata_Erro_Pendencias(erro);
        QCOMPARE(caixas->textos(), mensagens);
        for (const MessageService::Pedido &p : caixas->pedidos) {
            QCOMPARE(p.icone(), MessageService::vbCritical);
            QCOMPARE(p.titulo, QStringLiteral("Atenção!"));
        }
        QCOMPARE(VarPublica::Impressao_Cancelada, -1);
        QVERIFY(!erro.isSet());
        QVERIFY(!PrintSurface::isOpen());
        // If the handler had left the half page in place, ending the document now would send it.
        // Nothing sent means it was really dropped.
        PrintSurface::endDoc();
        QVERIFY(PrintSurface::takeSent().isEmpty());
    }

    void without_a_printer_the_list_goes_to_a_pdf()
    {
        // The file is read back with an external program, so the test is skipped before anything
        // is printed where that program is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        Abre_Declaracao();
        Grava_Lista_Curta();
        Sem_Impressora();
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        QCOMPARE(caixas->textos(), QStringList{"Não há impressora instalada. A impressão será gravada em um arquivo PDF."});
        QCOMPARE(caixas->pedidos[0].icone(), MessageService::vbInformation);
        QCOMPARE(escolhas, 1);
        QVERIFY(QFile::exists(arquivoPdf));
        QStringList linhas;
        // Text taken from a PDF has uneven spacing. Runs of blanks are reduced to one, which is
        // why the expected line below has "Erro - Informe" with a single blank.
        for (const QString &l : Texto_Pdf(arquivoPdf).split(u'\n'))
            if (!l.trimmed().isEmpty())
                linhas << l.simplified();
        for (const char *esperada : {"KOVA - KOVA 2011", "CNPJ: 11.222.333/0001-81 Ano-calendário: 2010",
                                     "Nome Empresarial: Metalurgica Horizonte Ltda", "Tipo: Original",
                                     "TOTAL DE ERROS = 1 TOTAL DE AVISOS = 1", "Dados Cadastrais - F02",
                                     "Erro - Informe o nº do município da sede.",
                                     "Aviso - Confira a compensação de prejuízos."})
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), esperada);
        QVERIFY(std::any_of(linhas.cbegin(), linhas.cend(),
                            [](const QString &l) { return l.startsWith(u"RELATÓRIO DE VERIFICAÇÃO") && l.endsWith(u"Página 1"); }));
        QCOMPARE(Pdfs(programa->pasta()), QStringList{"pendencias.pdf"});
    }

    void declining_the_file_writes_nothing()
    {
        Abre_Declaracao();
        Grava_Lista_Curta();
        Sem_Impressora();
        // An empty file name is how the chooser reports that the user declined.
        arquivoPdf.clear();
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        QCOMPARE(caixas->textos(), QStringList{"Não há impressora instalada. A impressão será gravada em um arquivo PDF."});
        // Asked once and not again, and the single message above shows that declining is not
        // reported as an error.
        QCOMPARE(escolhas, 1);
        QVERIFY(!PrintSurface::isOpen());
        QVERIFY(Pdfs(programa->pasta()).isEmpty());
    }

    void with_a_printer_the_pdf_setting_still_writes_a_pdf()
    {
        Abre_Declaracao();
        Grava_Lista_Curta();
        PrintOutput::instala();
        // The setting must be stored before the print, which reads it to choose the output. No
        // notice about a missing printer is expected, because the PDF is the user's choice here.
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        QVERIFY(caixas->pedidos.isEmpty());
        QVERIFY(QFile::exists(arquivoPdf));
    }

    void a_pdf_folder_that_cannot_be_written_data()
    {
        QTest::addColumn<bool>("protegida");
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }

    // The error through the list's handler, once; no file, whole or partial.
    void a_pdf_folder_that_cannot_be_written()
    {
        QFETCH(bool, protegida);
        Abre_Declaracao();
        Grava_Lista_Curta();
        Sem_Impressora();
        const QString pasta = programa->pasta() + QStringLiteral("/saida");
        QVERIFY(QDir().mkpath(pasta));
        // Both paths fail when the file is written, not when it is chosen: one folder does not
        // exist, the other refuses new files.
        arquivoPdf = pasta + (protegida ? QStringLiteral("/pendencias.pdf") : QStringLiteral("/nao_existe/p.pdf"));
        // Held by pointer so the protection can be lifted in the middle of the test, before the
        // folder is examined and cleaned up.
        std::unique_ptr<PastaProtegida> protecao;
        if (protegida) {
            protecao = std::make_unique<PastaProtegida>(pasta);
            if (!protecao->ok())
                QSKIP("the folder cannot be made read-only here");
        }
        Impr_VerifPend::Imprime_Relacao_Pendencias();
        // The first message is the notice that there is no printer, the second the error. A third
        // would mean the failure was reported twice.
        QCOMPARE(caixas->pedidos.size(), 2);
        QCOMPARE(caixas->pedidos[1].titulo, QStringLiteral("Atenção!"));
        QCOMPARE(caixas->pedidos[1].icone(), MessageService::vbCritical);
        QVERIFY(!caixas->pedidos[1].texto.isEmpty());
        QCOMPARE(VarPublica::Impressao_Cancelada, -1);
        protecao.reset();
        QVERIFY(Pdfs(pasta).isEmpty());
        QVERIFY(!PrintSurface::isOpen());
    }

    // "&Imprimir" of the list window prints through the report window.
    void the_list_window_prints_through_the_report_window()
    {
        Abre_Declaracao();
        Grava_Lista_Curta();
        PrintOutput::instala();
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        frmVerifica lista;
        DialogosRoteirizados dialogos;
        // The report window really runs its own loop instead of getting a scripted answer, so the
        // print it starts is the real one.
        dialogos.responde([](QDialog *janela) { return janela->exec(); });
        QTest::mouseClick(lista.CmdImprimir, Qt::LeftButton);
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir"});
        QCOMPARE(VarPublica::Tipo_Relatorio, 1);
        QVERIFY(caixas->pedidos.isEmpty());
        QVERIFY(QFile::exists(arquivoPdf));
    }

    // The list window is at work while it prints: Return, Return and Space
    // typed as the file is chosen, read by the report window and by the list
    // once the print is over, neither print again nor close the list.
    void keys_typed_as_the_list_prints_neither_print_again_nor_close_it()
    {
        Abre_Declaracao();
        Grava_Lista_Curta();
        Sem_Impressora();
        // The chooser is called while the print is under way, with the report window still
        // visible. That is the moment at which typed keys could pile up and be read later by the
        // wrong window.
        Printers::setFileChooser([this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == u"frmImprimir" && w->isVisible())
                    Le_De_Uma_Vez({{w, Qt::Key_Return}, {w, Qt::Key_Return}, {w, Qt::Key_Space, QStringLiteral(" ")}});
            return arquivoPdf;
        });
        frmVerifica lista;
        lista.show();
        QVERIFY(QTest::qWaitForWindowActive(&lista, Espera_Maxima_ms));
        // With the focus on the print button, a stray Return or Space reaching the list would
        // press it, so the test would notice.
        lista.CmdImprimir->setFocus();
        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *janela) { return janela->exec(); });
        lista.CmdImprimir->click();
        // Delivers what is still queued before the checks. Otherwise a key waiting in the queue
        // would go unseen.
        QCoreApplication::processEvents();
        // A second print would show the report window again and add a second name here.
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir"});
        QVERIFY(QFile::exists(arquivoPdf));
        QVERIFY(lista.isVisible());
    }

    // What reaches the print's window as its file is chosen. Return typed
    // twice as the file's dialog closes: the first accepts it, the second is
    // read by the print's window once the dialog is gone and presses nothing
    // there: the file is written. Cancelar pressed: the list stops at its next
    // test of the flag and nothing is written.
    void the_print_window_as_the_file_is_chosen_data()
    {
        QTest::addColumn<bool>("cancela");
        QTest::newRow("Return Return") << false;
        QTest::newRow("Cancelar pressed") << true;
    }

    void the_print_window_as_the_file_is_chosen()
    {
        QFETCH(bool, cancela);
        Abre_Declaracao();
        Grava_Lista_Curta();
        Sem_Impressora();
        Printers::setFileChooser([this, cancela] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"frmImprimir" || !w->isVisible())
                    continue;
                // Pressed inside the chooser, when the print has started but the list is not yet
                // finished.
                if (cancela)
                    w->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
                else
                    Tecla_Pela_Janela(w, Qt::Key_Return);
            }
            // A valid name is returned in the cancelled row too, so the missing file is due to the
            // cancel flag and not to a declined choice.
            return arquivoPdf;
        });
        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *janela) { return janela->exec(); });
        // Normally set by the list window. Here the report window is opened directly, so the kind
        // of report has to be given by hand.
        VarPublica::Tipo_Relatorio = 1;
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr);
        if (!cancela) {
            QCOMPARE(VarPublica::Impressao_Cancelada, 0);
            QVERIFY(QFile::exists(arquivoPdf));
            return;
        }
        QCOMPARE(VarPublica::Impressao_Cancelada, -1);
        // Only the notice about the printer: a cancel by the user stops the print without an error
        // message.
        QCOMPARE(caixas->textos(), QStringList{"Não há impressora instalada. A impressão será gravada em um arquivo PDF."});
        QVERIFY(!PrintSurface::isOpen());
        QVERIFY(Pdfs(programa->pasta()).isEmpty());
    }
};

// Builds a QApplication, which the windows used here need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Impr_VerifPend)
#include "tst_Impr_VerifPend.moc"
