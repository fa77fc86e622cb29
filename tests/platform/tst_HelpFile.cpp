/*
 * Checks how the help text is built from a tab-separated topic list and read back one page at a
 * time. The list goes through leTopicos into Topico records, monta joins these into one string
 * with a section per topic, and pagina or paginaOuIndice takes a single section out of it by id.
 * Each test builds its own strings, so none depends on another having run.
 */
#include "platform/HelpFile.h"

#include <QTest>

class tst_HelpFile : public QObject
{
    Q_OBJECT

private slots:
    void a_page_per_topic_with_its_title_where_no_text_is_given()
    {
        QList<HelpFile::Topico> topicos;
        QString erro;
        // The header and the empty line yield no topic, and a row may end in CRLF or stop after
        // its title, so these five lines give 3 topics.
        QVERIFY2(HelpFile::leTopicos("Topico\tTitulo\tTexto\n"
                                     "0\tConteúdo\t<p>Escolha um tópico:</p>\r\n"
                                     "\n"
                                     "9100\tÍndice\n"
                                     "7220\tContratantes & Exportações <F31>\n",
                                     &topicos, &erro),
                 qPrintable(erro));
        QCOMPARE(topicos.size(), 3);
        const QString arquivo = HelpFile::monta(topicos);

        const auto indice = HelpFile::pagina(arquivo, 9100);
        QVERIFY(indice);
        QVERIFY(indice->contains("<h1>Índice</h1>"));
        QVERIFY(!indice->contains("Conteúdo"));   // one page, not the file from there on

        // A title is text: it never becomes markup.
        const auto f31 = HelpFile::pagina(arquivo, 7220);
        QVERIFY(f31);
        QVERIFY(f31->contains("Contratantes &amp; Exportações &lt;F31&gt;"));

        // The contents lists every other page as a link.
        const auto conteudo = HelpFile::pagina(arquivo, 0);
        QVERIFY(conteudo);
        QVERIFY(conteudo->contains("<p>Escolha um tópico:</p>"));
        QVERIFY(conteudo->contains("href=\"#t9100\""));
        QVERIFY(conteudo->contains("href=\"#t7220\""));

        QVERIFY(!HelpFile::pagina(arquivo, 91));   // "t91" is not the start of "t9100"
        QVERIFY(!HelpFile::pagina(arquivo, 4010));
    }

    // A topic without a page falls back on the index, then on the contents,
    // under a notice that names the topic; its own page needs no notice.
    void a_topic_without_a_page_shows_the_index_under_a_notice()
    {
        const QList<HelpFile::Topico> completo = {{0, "Conteúdo", "<p>Escolha:</p>"},
                                                  {HelpFile::Indice, "Índice", "<p>Por pasta.</p>"},
                                                  {7210, "Lucro Real - F09A", "<p>Base do imposto.</p>"}};
        const QString arquivo = HelpFile::monta(completo);
        // Whole results are compared, so a notice added to an existing page would fail here.
        QCOMPARE(HelpFile::paginaOuIndice(arquivo, 7210), HelpFile::pagina(arquivo, 7210));

        const auto semPagina = HelpFile::paginaOuIndice(arquivo, 4321);
        QVERIFY(semPagina);
        // The notice goes inside the section, right after its opening tag, and the id stays the
        // index's 9100, not the 4321 asked for.
        QVERIFY(semPagina->startsWith("<section id=\"t9100\">\n<p><b>Não há página de ajuda para o tópico 4321"));
        QVERIFY(semPagina->contains("<h1>Índice</h1>"));
        QVERIFY(semPagina->endsWith("</section>"));

        const auto semIndice = HelpFile::paginaOuIndice(HelpFile::monta({completo[0], completo[2]}), 4321);
        QVERIFY(semIndice && semIndice->contains("<h1>Conteúdo</h1>") && semIndice->contains("tópico 4321"));

        // With neither 9100 nor 0 in the text there is nothing to fall back on, and the result is
        // empty rather than an unrelated page.
        QVERIFY(!HelpFile::paginaOuIndice(HelpFile::monta({completo[2]}), 4321));
        QVERIFY(!HelpFile::paginaOuIndice(QString(), 0));
    }

    void a_faulty_list_is_refused_with_its_line_data()
    {
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<QString>("erro");
        QTest::newRow("repeated id") << "9100\tÍndice\n9100\tOutro\n" << "linha 3: tópico 9100 repetido";
        QTest::newRow("id not a number") << "91a\tÍndice\n" << "linha 2: tópico inválido \"91a\"";
        // 40000 is below 65535 but above 32767: a check against the unsigned 16-bit range would
        // let it through.
        QTest::newRow("id beyond 16 bits") << "40000\tÍndice\n" << "linha 2: tópico inválido \"40000\"";
        // The title here is one space, which counts as none.
        QTest::newRow("no title") << "9100\t \n" << "linha 2: tópico 9100 sem título";
    }

    void a_faulty_list_is_refused_with_its_line()
    {
        QFETCH(QString, linhas);
        QFETCH(QString, erro);
        QList<HelpFile::Topico> topicos;
        QString obtido;
        QVERIFY(!HelpFile::leTopicos("Topico\tTitulo\tTexto\n" + linhas, &topicos, &obtido));
        QCOMPARE(obtido, erro);
    }
};

// Runs on a QCoreApplication, without a display; a test here that creates a widget would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_HelpFile)
#include "tst_HelpFile.moc"
