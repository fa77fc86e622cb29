#include "Tamanho_Telas_Teste.h"

using namespace Tamanho_Telas_Teste;

// How a sheet opens in its place, however the tree panel opens it.
class tst_Tamanho_Telas_Abertura : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // The line sheets whose frame is sized to their lines (21, 22, 27, the
    // estimates 11 and 16, 35) open as every other line sheet: the title at
    // the top, the grid under it across the form, as tall as its lines or
    // the place; with the tree at its first width and at its narrowest, where
    // the place is wider than the form needs.
    void line_sheets_open_with_their_title_at_the_top_data()
    {
        Telas_E_Arvore("arvoreEstreita", QStringLiteral("árvore estreita"));
    }

    void line_sheets_open_with_their_title_at_the_top()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, arvoreEstreita);
        poeNaTela(tela);
        Perfil anual = Perfis().at(1);
        anual.respostas << QStringLiteral("In_Meses_Periodo=111111111111");
        abre(anual);
        if (arvoreEstreita) {
            Arrasta(janela->splArvore, -janela->picTreeView->width());
            QCoreApplication::processEvents();
        }
        QStringList problemas;
        for (const QString &ficha : QStringList{"21", "22", "27", "11", "16", "35"}) {
            QVERIFY2(abreFicha(ficha), qPrintable(ficha));
            QWidget *formulario = janela->Formulario_Ficha();
            Captura(janela.get(), tela, QStringLiteral("topo_%1_%2").arg(ficha).arg(arvoreEstreita));
            for (const QString &p : Problemas_Topo(formulario) + Problemas_Grade_Linhas(formulario))
                problemas << ficha + QStringLiteral(": ") + p;
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // However the tree panel opens a sheet, its place shows the form's top
    // left once the form is laid out, whichever field the form's own code
    // gives the focus: the press on the folder's button, or the second press
    // of a double click, is no action of the user's in the sheet. At both
    // sizes with the tree dragged wide; line sheets, the folders' first
    // sheets and record lists.
    void a_sheet_opens_at_its_top_left_however_it_is_opened_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<int>("arvore");
        QTest::addColumn<Caminho>("caminho");
        QTest::addColumn<QStringList>("fichas");
        // The first sheets of the IRPJ, CSLL, information and social security folders.
        const QStringList primeiras = {"04AR", "17R", "27", "70"};
        const QStringList todas = primeiras + QStringList{"05AR", "21", "29A", "30", "32"};
        const struct
        {
            Caminho caminho;
            const char *nome;
            QStringList fichas;
        } caminhos[] = {{Caminho::Clique, "clique no nó", todas},
                        {Caminho::Duplo_Clique, "duplo clique no nó", todas},
                        {Caminho::Botao_Pasta, "botão da pasta", primeiras},
                        {Caminho::Tab_Arvore, "Tab da árvore ao botão da pasta", primeiras}};
        for (const auto &[tela, arvore] : Telas_Arvore_Arrastada)
            for (const auto &c : caminhos)
                QTest::addRow("%dx%d, árvore de %d px, %s", tela.width(), tela.height(), arvore, c.nome)
                    << tela << arvore << c.caminho << c.fichas;
    }

    void a_sheet_opens_at_its_top_left_however_it_is_opened()
    {
        QFETCH(QSize, tela);
        QFETCH(int, arvore);
        QFETCH(Caminho, caminho);
        QFETCH(QStringList, fichas);
        poeComArvore(tela, arvore);
        QStringList problemas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abrePor(caminho, ficha);
            if (QTest::currentTestFailed())
                return;
            if (!formulario) {
                problemas << ficha + QStringLiteral(": não abriu");
                continue;
            }
            for (const QString &p : Problemas_Abertura(formulario))
                problemas << ficha + QStringLiteral(": ") + p;
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A click inside the place ends the sheet's opening: from there the place
    // follows the focus. Sheet 30 opened by a double click, its grid (which
    // has the focus) below the sight; after a click on Incluir and one on
    // Cancelar the form gives the grid the focus back, and the place brings
    // its current row into sight.
    void a_click_in_the_place_lets_it_follow_the_focus_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<int>("arvore");
        for (const auto &[tela, arvore] : Telas_Arvore_Arrastada)
            QTest::addRow("%dx%d, árvore de %d px", tela.width(), tela.height(), arvore) << tela << arvore;
    }

    void a_click_in_the_place_lets_it_follow_the_focus()
    {
        QFETCH(QSize, tela);
        QFETCH(int, arvore);
        poeComArvore(tela, arvore);
        QWidget *formulario = abrePor(Caminho::Duplo_Clique, QStringLiteral("30"));
        QVERIFY(formulario);
        QScrollArea *lugar = Lugar(formulario);
        QTableView *grade = Grade_Da_Lista(formulario);
        QVERIFY(grade && grade->currentIndex().isValid());
        const auto linhaNaVista = [&] {
            const QRect r = grade->visualRect(grade->currentIndex())
                                .translated(grade->viewport()->mapTo(lugar->viewport(), QPoint(0, 0)));
            return lugar->viewport()->rect().contains(r);
        };
        QCOMPARE(QApplication::focusWidget(), grade);
        QCOMPARE(Problemas_Abertura(formulario), QStringList());
        QVERIFY(!linhaNaVista());
        for (const char *botao : {"cmdIncluir", "cmdCancelar"}) {
            QTest::mouseClick(formulario->findChild<QPushButton *>(QLatin1String(botao)), Qt::LeftButton);
            QVERIFY(Assenta(janela.get()));
        }
        QCOMPARE(QApplication::focusWidget(), grade);
        QVERIFY(linhaNaVista());
    }

    // With the tree at its first width, a line sheet opens with the cell that
    // has the focus whole in sight, its title at the top left.
    void line_sheets_show_the_focused_value_cell_whole_data() { Cada_Tela(); }

    void line_sheets_show_the_focused_value_cell_whole()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        QStringList problemas;
        for (const QString &ficha : QStringList{"04AR", "27", "36A"}) {
            QVERIFY2(abreFicha(ficha), qPrintable(ficha));
            QWidget *formulario = janela->Formulario_Ficha();
            QScrollArea *lugar = Lugar(formulario);
            auto *valores = formulario->findChild<QTableView *>(QStringLiteral("TDBGrid1"));
            QVERIFY(valores && valores->currentIndex().isValid());
            QWidget *foco = QApplication::focusWidget();
            if (foco != valores && !valores->isAncestorOf(foco))
                problemas << ficha + QStringLiteral(": o foco não está na grade");
            QRect celula = valores->visualRect(valores->currentIndex());
            celula.translate(valores->viewport()->mapTo(lugar->viewport(), QPoint(0, 0)));
            if (!lugar->viewport()->rect().contains(celula))
                problemas << ficha
                                 + QStringLiteral(": célula do foco em %1,%2 %3x%4 numa vista de %5 px (árvore de %6 px)")
                                       .arg(celula.x()).arg(celula.y()).arg(celula.width()).arg(celula.height())
                                       .arg(lugar->viewport()->width()).arg(janela->picTreeView->width());
            if (lugar->horizontalScrollBar()->value() != 0 || lugar->verticalScrollBar()->value() != 0)
                problemas << ficha + QStringLiteral(": abre rolado");
            Captura(janela.get(), tela, QStringLiteral("celula_") + ficha);
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Abertura)

#include "tst_Tamanho_Telas_Abertura.moc"
