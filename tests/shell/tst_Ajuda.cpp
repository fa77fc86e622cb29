// The help file as the user meets it: a page of guidance for every topic the
// program asks for, links that lead somewhere, and F1 showing the page of the
// window it is pressed in.
#include "../sheets/forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Pedidos_Ajuda.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmNova.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmGerar_Decla.h"
#include "delivery/widgets/frmImprimirRecibo.h"
#include "platform/HelpFile.h"
#include "import/widgets/frmImportar.h"
#include "printing/frmImprimir_Decla.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/Tree_View.h"
#include "shell/frmJanela_Impeditiva.h"
#include "shell/frmVetrix.h"
#include "verification/frmVerifica.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QXmlStreamReader>

namespace {

// Reads the help file whole. When it cannot be opened the result is an empty string and *bytes
// stays as the caller had it, so both callers check for emptiness before anything else.
QString textoArquivoAjuda(QByteArray *bytes = nullptr)
{
    QFile arquivo(ProgramaTemporario::pastaIntacta() + QStringLiteral("/KOVA2011.chm"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray lido = arquivo.readAll();
    if (bytes)
        *bytes = lido;
    // fromUtf8 puts replacement characters in place of invalid sequences and reports nothing, so a
    // caller that must judge the encoding has to take the raw bytes instead.
    return QString::fromUtf8(lido);
}

// The words of a page after its heading, markup removed.
QString textoAlemDoTitulo(const QString &pagina)
{
    // Takes everything after the first closing heading tag. A page without one gives an empty
    // string, which then counts as a page that says nothing.
    QString resto = pagina.section(QStringLiteral("</h1>"), 1);
    // Tags go without leaving a space, so "<p>um</p><p>dois</p>" becomes "umdois". Together with
    // simplified(), this keeps markup and indentation from adding to the length that is measured.
    resto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return resto.simplified();
}

// The help window shown; none while no help window is up.
QWidget *janelaAjuda()
{
    // The title alone identifies the help window. A closed one may still be listed among the
    // top-level widgets, hence the visibility test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}

// The page the help window shows, as plain text; empty while no help window is up.
QString paginaMostrada()
{
    if (QWidget *w = janelaAjuda())
        if (auto *navegador = w->findChild<QTextBrowser *>())
            return navegador->toPlainText();
    return {};
}

void fechaAjuda()
{
    // Unlike janelaAjuda, this goes on past the first match and does not ask whether the window is
    // visible, so no help window stays up for the next test to find by its title.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == u"KOVA 2011 - Ajuda")
            w->close();
}

}

// Tests the help against a real main window: init opens a new one before each test function or
// data row, and cleanup closes it. What the help shows is read back from the screen through
// janelaAjuda and paginaMostrada, so a help window left over from an earlier test would spoil the
// result.
class tst_Ajuda : public Teste_Janela_Principal
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase once, before the first init, so these registrations are in
        // place by the time the first main window opens.
        Registro_Fichas_Linhas::Registra();
        Registro_Fichas_Cadastro::Registra();
        Config_Fichas::Instala_Rotinas();
    }
    void init() { abreJanela(); }
    void cleanup()
    {
        // Comes first so that the help window is gone before the main window it may have been
        // opened over.
        fechaAjuda();
        fechaJanela();
    }

    // Every topic that a sheet, a window, a dialog or a menu entry asks for,
    // and every topic of the list, has a page that says more than its title.
    void every_topic_asked_has_a_page_with_guidance()
    {
        const QString texto = textoArquivoAjuda();
        QVERIFY(!texto.isEmpty());

        // A set, because the same topic may come from several of the sources below and needs one
        // check only. Topic 0 is there because the main window asks for it when no sheet is open.
        QSet<int> topicos = {0,
                             HelpFile::Indice,
                             frmNova::Contexto_Ajuda,
                             frmVetrix::Contexto_Ajuda,
                             frmVerifica::Contexto_Ajuda,
                             frmDadContr::Contexto_Ajuda,
                             frmDadPJ::Contexto_Ajuda,
                             frmDadRepre::Contexto_Ajuda,
                             frmAbrir_Decla::Contexto_Ajuda,
                             frmExcluir_Decla::Contexto_Ajuda,
                             frmImprimir_Decla::Contexto_Ajuda,
                             frmUtil_Backup::Contexto_Ajuda,
                             frmUtil_Restaurar::Contexto_Ajuda,
                             frmImportar::Contexto_Ajuda,
                             frmGerar_Decla::Contexto_Ajuda,
                             frmConfirmaGerar::Contexto_Ajuda,
                             frmImprimirRecibo::Contexto_Transmissao,
                             frmImprimirRecibo::Contexto_Recibo,
                             Comandos::Contexto_Configurar_Impressora};
        for (const QString ficha : {"31", "33", "35", "65"})
            topicos << frmJanela_Impeditiva::Contexto_Ficha(ficha);
        // Sheets come from the dictionary table rather than from a list kept here, so one added
        // there is covered too. Numbers that yield no form are passed over.
        QSqlQuery fichas(Banco::db());
        QVERIFY(fichas.exec(QStringLiteral("SELECT Nu_Ficha FROM DIC_FICHAS")));
        int comFormulario = 0;
        while (fichas.next())
            if (const auto f = Tree_View::Formulario_Ficha(fichas.value(0).toString().trimmed())) {
                ++comFormulario;
                // A form with a negative topic is counted but adds no page to look for.
                if (f->Contexto_Ajuda >= 0)
                    topicos << f->Contexto_Ajuda;
            }
        // Guards against an empty success: if the forms stopped being found, the loop would add no
        // topics and the rest of the test would still pass on the fixed ones.
        QVERIFY(comFormulario > 90);
        // A menu entry carries its topic in the dynamic property "topico". Actions without that
        // property return an invalid QVariant and are left out.
        for (QAction *acao : janela->mnuAjuda->findChildren<QAction *>())
            if (acao->property("topico").isValid())
                topicos << acao->property("topico").toInt();
        // Adds the pages the file itself holds, so that one nobody asks for must also say
        // something: <section id="t7210"> gives topic 7210.
        static const QRegularExpression secao(QStringLiteral("<section id=\"t(\\d+)\">"));
        for (auto it = secao.globalMatch(texto); it.hasNext();)
            topicos << it.next().captured(1).toInt();

        for (int topico : std::as_const(topicos)) {
            // The result may hold no page, so it has to be verified before it is dereferenced for
            // the length check. The 80 characters are counted without heading and tags; a heading
            // followed by a 40-character sentence fails.
            const auto pagina = HelpFile::pagina(texto, topico);
            QVERIFY2(pagina, qPrintable(QStringLiteral("no page for topic %1").arg(topico)));
            QVERIFY2(textoAlemDoTitulo(*pagina).size() >= 80,
                     qPrintable(QStringLiteral("topic %1 says little beyond its title").arg(topico)));
        }
    }

    // The file is UTF-8 and well-formed markup; every link leads to a page of
    // the file, and the index links every page but the contents.
    void the_file_is_well_formed_and_every_link_resolves()
    {
        QByteArray bytes;
        textoArquivoAjuda(&bytes);
        QVERIFY(!bytes.isEmpty());
        // The decoder remembers invalid input, which fromUtf8 would hide. Decoding happens when
        // the result is converted to the QString, so hasError() has a meaning only after that
        // line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8(bytes);
        QVERIFY(!utf8.hasError());

        QSet<QString> ancoras;
        // Links are collected first and checked after the whole file is read, since a link may
        // point to a section further down.
        QList<QPair<QString, QString>> links;   // page, target
        QString secaoAtual;
        QXmlStreamReader xml(texto);
        // atEnd() also turns true on a markup error, so malformed markup ends the loop early
        // without a failure here; the hasError() check after the loop is what reports it.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"section") {
                // Stays set until the next section opens, and so names the page each following
                // link belongs to. A repeated id fails, as a link to it would have two possible
                // targets.
                secaoAtual = xml.attributes().value(QStringLiteral("id")).toString();
                QVERIFY2(!ancoras.contains(secaoAtual), qPrintable(secaoAtual));
                ancoras << secaoAtual;
            } else if (xml.name() == u"a") {
                links << qMakePair(secaoAtual, xml.attributes().value(QStringLiteral("href")).toString());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())));

        QSet<QString> noIndice;
        for (const auto &[pagina, destino] : std::as_const(links)) {
            // Accepts links inside the file only: "#t0" passes if a section has the id "t0", while
            // "t0" without the mark, or an address elsewhere, fails.
            QVERIFY2(destino.startsWith(u'#') && ancoras.contains(destino.mid(1)),
                     qPrintable(QStringLiteral("%1 links to \"%2\"").arg(pagina, destino)));
            if (pagina == HelpFile::ancora(HelpFile::Indice))
                noIndice << destino.mid(1);
        }
        // The contents page (topic 0) and the index itself are exempt; the other sections must be
        // reachable from the index.
        for (const QString &ancora : std::as_const(ancoras))
            if (ancora != HelpFile::ancora(0) && ancora != HelpFile::ancora(HelpFile::Indice))
                QVERIFY2(noIndice.contains(ancora), qPrintable(QStringLiteral("the index lacks %1").arg(ancora)));
    }

    // F1 in a sheet and in the new-declaration dialog shows that window's own
    // page in the help window.
    void f1_shows_the_page_of_the_window()
    {
        QVERIFY(Grade_Teste::Declaracao({}) > 0);
        Geral::Reabre_Visao_Declaracao(0);

        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("IRPJ"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("IRPJ"), QStringLiteral("Lucro Real - F09A"));
        // Confirms that the click opened the sheet, so that a failure further down concerns the
        // help and not the tree.
        QCOMPARE(VarPublica::Ficha_Corrente, QStringLiteral("09A"));
        QTest::keyClick(janela->Formulario_Ficha(), Qt::Key_F1);
        // The heading is the first text of a page, so startsWith identifies the page; the phrase
        // looked for next comes from its body.
        QVERIFY(paginaMostrada().startsWith(QStringLiteral("Lucro Real - F09A")));
        QVERIFY(paginaMostrada().contains(QStringLiteral("Lucro Líquido antes do IRPJ")));

        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("Cadastro"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Cadastro"), QStringLiteral("Dados Cadastrais - F02"));
        QCOMPARE(janela->Formulario_Ficha()->objectName(), QStringLiteral("frmDadPJ"));
        // The help window from the first F1 is still up, so the page found afterwards has to be
        // the new one and not the one shown before.
        QTest::keyClick(janela->Formulario_Ficha(), Qt::Key_F1);
        QVERIFY(paginaMostrada().startsWith(QStringLiteral("Dados Cadastrais - F02")));
        // The sheet before it keeps its topic for the sheets that take it.
        QCOMPARE(VarPublica::Contexto_Ajuda, 7210);
        // With the earlier help window gone, the checks below can pass only if F1 in the dialog
        // brings up help itself; otherwise paginaMostrada returns an empty string.
        fechaAjuda();

        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        frmNova nova;
        nova.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nova, Espera_Maxima_ms));
        QTest::keyClick(&nova, Qt::Key_F1);
        QVERIFY(paginaMostrada().startsWith(QStringLiteral("Abertura de Nova Declaração")));
        QVERIFY(paginaMostrada().contains(QStringLiteral("Forma de Tributação do Lucro")));
    }

    // However help is asked for in a window (F1 where its focus is, its Ajuda
    // button, the main window's Conteúdo and toolbar button), it is that
    // window's page, over that window, from the one help file.
    void every_way_of_asking_shows_the_windows_page_data()
    {
        // "onde" chooses the window the test builds, and "topico" is the one page that each way of
        // asking in that window must give.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<int>("topico");
        QTest::newRow("the main window, a sheet open") << "ficha" << frmDadContr::Contexto_Ajuda;
        QTest::newRow("the main window, no sheet") << "principal" << 0;
        QTest::newRow("the new declaration") << "frmNova" << frmNova::Contexto_Ajuda;
        QTest::newRow("the import") << "frmImportar" << frmImportar::Contexto_Ajuda;
        QTest::newRow("the transmission program missing") << "frmVetrix" << frmVetrix::Contexto_Ajuda;
    }

    void every_way_of_asking_shows_the_windows_page()
    {
        QFETCH(QString, onde);
        QFETCH(int, topico);
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        // The dialog also has the main window as parent. It is destroyed at the end of the test,
        // before cleanup closes that window, and a QObject leaves its parent when deleted, so it
        // is not freed twice.
        std::unique_ptr<QDialog> dialogo;
        // Stays null for the two main window rows, which is how the code below tells them from the
        // dialogs.
        QAbstractButton *botaoAjuda = nullptr;
        if (onde == u"frmNova") {
            auto *d = new frmNova(janela.get());
            botaoAjuda = d->cmdAjuda;
            dialogo.reset(d);
        } else if (onde == u"frmImportar") {
            auto *d = new frmImportar(janela.get());
            botaoAjuda = d->cmdAjuda;
            dialogo.reset(d);
        } else if (onde == u"frmVetrix") {
            auto *d = new frmVetrix(janela.get());
            botaoAjuda = d->cmdAjuda;
            dialogo.reset(d);
        } else if (onde == u"ficha") {
            QVERIFY(Grade_Teste::Declaracao({}) > 0);
            Geral::Reabre_Visao_Declaracao(0);
            QVERIFY(janela->Formulario_Ficha());
        }
        // The window the help must open over. An open sheet is part of the main window, so its row
        // expects the main window here and not the sheet.
        QWidget *dono = dialogo ? static_cast<QWidget *>(dialogo.get()) : janela.get();
        dono->show();
        QVERIFY(QTest::qWaitForWindowExposed(dono, Espera_Maxima_ms));
        QWidget *folha = onde == u"ficha" ? janela->Formulario_Ficha() : dono;
        // Sends the key where a user's key press would arrive, and to the window or sheet itself
        // when no child has the focus.
        QWidget *foco = folha->focusWidget() ? folha->focusWidget() : folha;

        // Created just before the first request, so that its lists hold only what is asked for
        // below.
        PedidosAjuda ajuda;
        QTest::keyClick(foco, Qt::Key_F1);
        if (botaoAjuda) {
            botaoAjuda->click();
        } else {
            janela->mnuConteudo->trigger();
            janela->Botoes[12]->trigger();
        }
        // A dialog has two ways of asking (F1 and its button), the main window three (F1, the menu
        // entry and the toolbar button). The "ficha" row thus expects its topic three times; a
        // request that is missing or doubled changes the length and fails.
        QCOMPARE(ajuda.topicos, QList<int>(botaoAjuda ? 2 : 3, topico));
        QCOMPARE(ajuda.donos, QList<QWidget *>(ajuda.topicos.size(), dono));
        // QFileInfo compares the files referred to and not the text of the paths, so another
        // spelling of the same path still matches.
        for (const QString &arquivo : std::as_const(ajuda.arquivos))
            QCOMPARE(QFileInfo(arquivo), QFileInfo(programa->pasta() + QStringLiteral("/KOVA2011.chm")));
    }

    // A topic the file has no page for shows the index under a notice.
    void a_topic_without_a_page_shows_the_index()
    {
        // Relies on the help file having no page 1234. If that page is ever written, this test and
        // the next one need another number.
        Geral::Mostra_Topico_Ajuda(janela.get(), 1234);
        const QString mostrada = paginaMostrada();
        QVERIFY(mostrada.startsWith(QStringLiteral("Não há página de ajuda para o tópico 1234")));
        QVERIFY(mostrada.contains(QStringLiteral("Índice")));
        QVERIFY(mostrada.contains(QStringLiteral("Lucro Real - F09A")));
    }

    // In the page, Enter on a link chosen by Tab follows it; Enter off a
    // link closes the window, and never shows the contents instead.
    void enter_follows_a_link_or_closes_the_window()
    {
        // The missing topic puts a notice above the index, so the notice disappearing later shows
        // that a link was followed.
        Geral::Mostra_Topico_Ajuda(janela.get(), 1234);
        // Closing may delete the window or just hide it. QPointer turns null on deletion, which
        // lets the last check accept both.
        const QPointer<QWidget> ajuda = janelaAjuda();
        QVERIFY(ajuda);
        auto *navegador = ajuda->findChild<QTextBrowser *>();
        // Keyboard focus exists only in the active window, so activation has to be awaited before
        // the focus is set and checked.
        QApplication::setActiveWindow(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));
        navegador->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), navegador, Espera_Maxima_ms);
        // In a QTextBrowser Tab moves to the next link and selects its text; the selection shows
        // that Enter now has a link to follow.
        QTest::keyClick(navegador, Qt::Key_Tab);
        QVERIFY(navegador->textCursor().hasSelection());
        QTest::keyClick(navegador, Qt::Key_Return);
        QVERIFY(ajuda->isVisible());
        const QString seguida = paginaMostrada();
        QVERIFY2(!seguida.startsWith(QStringLiteral("Não há página")), qPrintable(seguida.left(80)));
        // The focus must survive the change of page, or a user's next Enter would go elsewhere.
        QCOMPARE(QApplication::focusWidget(), navegador);
        // No link has been chosen on the new page, so the same key must now close the window.
        QTest::keyClick(navegador, Qt::Key_Return);
        QVERIFY(!ajuda || !ajuda->isVisible());
    }
};

// Creates the QApplication that the widgets need.
QTEST_MAIN(tst_Ajuda)
#include "tst_Ajuda.moc"
