/*
 * Exercises the main window as a user or the foundation's routines would drive it, and checks its
 * menus, toolbar, panels, trees, help topics and dialogs. A case calls a Geral routine, triggers
 * an action or sends keys, then reads the state back from the widgets. Much of the input travels
 * through globals in VarPublica and User_Types_Public, so a case sets those before the step that
 * uses them. Message boxes, help requests, modal dialogs and the browser are caught by recorders
 * or replaceable functions, which lets a case run unattended and inspect what was asked.
 */
#include "Janela_Principal_Teste.h"
#include "Pedidos_Ajuda.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpFile.h"
#include "platform/DesktopShell.h"
#include "platform/ModalDialog.h"
#include "shell/Estado_Janela.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/frmAbertura.h"
#include "shell/frmJanela_Impeditiva.h"
#include "shell/frmVetrix.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QTreeWidget>
#include <QTest>

namespace {

// Builds a record that is complete enough to open. Callers vary just the name and
// In_Situacao_Declaracao; everything else is fixed, so a difference between two cases comes from
// those two arguments.
tpDeclaracao declaracao(const QString &nome, const QString &situacao)
{
    tpDeclaracao d;
    // Respostas lists pointers to members, so the loop fills the answers without naming them. It
    // has to stay ahead of the assignments below, or it would overwrite any field that is also in
    // that list.
    for (auto resposta : tpDeclaracao::Respostas)
        d.*resposta = QStringLiteral("0");
    d.In_Declaracao = 1;
    d.Nu_CNPJ = QStringLiteral("11222333000181");
    d.In_Situacao_Declaracao = situacao;
    d.In_Evento = QStringLiteral("0");
    d.In_Forma_Tributacao = QStringLiteral("0");
    d.In_Forma_Apuracao = QStringLiteral("1");
    d.In_Qualificacao_PJ = QStringLiteral("0");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    d.In_Trimestres_Apuracao_IR_CSLL = QStringLiteral("0000");
    d.In_Meses_Real = QStringLiteral("000000000000");
    // The name goes in through Texto_Fixo with a length of 150, yet the cases expect the label and
    // the tooltip to hold the bare name.
    d.No_Nome_Empresarial = User_Types_Public::Texto_Fixo(nome, 150);
    return d;
}

}

// The members janela, respostas and programa are inherited. Qt Test runs each private slot as a
// case, apart from its special names and the _data functions, so the helpers stay above that
// section.
class tst_MDIKova : public Teste_Janela_Principal
{
    Q_OBJECT

    void comparaMatriz(int quantidade, bool aberta)
    {
        // The expected values are read from Estado_Janela::Matriz, so this proves that the window
        // agrees with the table, not that the table's entries are right.
        const Estado_Janela::Habilitacao esperado = Estado_Janela::Matriz(quantidade, aberta);
        // A failed check leaves this helper only: the failure is recorded under the item's name,
        // the remaining items are skipped and the calling case runs on.
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            QVERIFY2(janela->Habilitado(it.key()) == it.value(), qPrintable(it.key()));
    }

    bool paineisVisiveis() const
    {
        // True only with all three panels on screen, so its negation holds as soon as one of them
        // is hidden.
        return janela->panCnpj->isVisible() && janela->panSituacao->isVisible() && janela->panRazao->isVisible();
    }

    void abreDeclaracao(const QString &nome = QStringLiteral("Padaria Bom Pao Ltda"), const QString &situacao = "0")
    {
        // The record has to be in the global before the view is opened, since the call below is
        // handed no declaration.
        User_Types_Public::Declaracao_Corrente = declaracao(nome, situacao);
        Geral::Reabre_Visao_Declaracao(0);
    }

private slots:
    // Qt Test calls init before and cleanup after each data row too, so a row does not inherit the
    // window of the row before it.
    void init() { abreJanela(); }
    void cleanup() { fechaJanela(); }

    // The load sets the window by the count, the foundation's routines reach it
    // through its hooks, and opening and closing the view move it between the states.
    void the_window_follows_the_count_and_the_open_declaration()
    {
        comparaMatriz(0, false);
        QVERIFY(!paineisVisiveis());
        QVERIFY(!janela->picTreeView->isVisible());

        // The 3 is only an argument and adds nothing to the database, which is why closing the
        // view further down leads to 0 and not back to 3.
        Geral::Ajusta_Menus_Por_Quantidade(3);
        Geral::Ajusta_Botoes_Por_Quantidade(3);
        comparaMatriz(3, false);

        abreDeclaracao();
        comparaMatriz(1, true);
        // Polled because the panels may need turns of the event loop before they show.
        QTRY_VERIFY_WITH_TIMEOUT(paineisVisiveis(), Espera_Maxima_ms);
        // The 14 digits 11222333000181 are grouped 2, 3, 3, 4 and 2, with the punctuation added
        // for display.
        QCOMPARE(janela->lblCnpj->text(), QString("11.222.333/0001-81"));
        // Situation "0" gives 2010 here; the next case passes "1" and expects 2011.
        QCOMPARE(janela->lblSituacao->text(), QString("2010"));
        QCOMPARE(janela->lblRazao->text(), QString(" Padaria Bom Pao Ltda"));
        // The folder buttons of the rebuilt tree.
        QVERIFY(VarPublica::Ultima_Pasta >= 2);
        QCOMPARE(janela->cmdForms[0]->text(), QString("Cadastro"));
        // Ultima_Pasta is an index, not a count, so the button after it is the first unused one.
        // isVisibleTo looks at the hidden state up to the window, whether or not the window itself
        // is on screen.
        QVERIFY(!janela->cmdForms[VarPublica::Ultima_Pasta + 1]->isVisibleTo(janela.get()));

        // Closing counts the database again: it holds none.
        Geral::Fecha_Visao_Declaracao();
        comparaMatriz(0, false);
        QTRY_VERIFY_WITH_TIMEOUT(!paineisVisiveis(), Espera_Maxima_ms);
        QVERIFY(janela->lblRazao->text().isEmpty());
        QVERIFY(janela->lblRazao->toolTip().isEmpty());
    }

    void the_panels_show_the_exercise_year_and_the_name_cut_at_45()
    {
        const QString nome = "Companhia Brasileira de Distribuicao e Logistica";   // 48
        abreDeclaracao(nome, "1");
        QCOMPARE(janela->lblSituacao->text(), QString("2011"));
        // The first 45 of the 48 characters stay, so the label ends in "Logist ..." while the
        // tooltip keeps "Logistica". A name within the limit, as in the case before, gets no dots.
        QCOMPARE(janela->lblRazao->text(), " " + nome.left(45) + " ...");
        QCOMPARE(janela->lblRazao->toolTip(), nome);
    }

    void navigation_off_leaves_ajuda_on_and_a_command_dialog_does_not()
    {
        abreDeclaracao();
        janela->picTreeView->show();
        // Enabled by hand first, so the later check passes only if Habilita_Navegacao(false)
        // really turned the panel off.
        janela->picTreeView->setEnabled(true);
        PedidosAjuda ajuda;

        Geral::Habilita_Navegacao(false);
        for (const QString &menu : Estado_Janela::Menus_Principais())
            QVERIFY2(!janela->Habilitado(menu), qPrintable(menu));
        // The entries go with their top menu, shortcuts included.
        QVERIFY(!janela->Habilitado("mnuNova_Decla"));
        QVERIFY(!janela->Habilitado("mnuConteudo"));
        // Button 12 is the single exception: each other button has to be off.
        for (const QString &botao : Estado_Janela::Botoes())
            QCOMPARE(janela->Habilitado(botao), botao == "Botao_12");
        for (int i = 0; i <= VarPublica::Ultima_Pasta; ++i)
            QVERIFY(!janela->cmdForms[i]->isEnabled());
        QVERIFY(!janela->picTreeView->isEnabled());
        // A disabled action ignores trigger, so the recorded topic shows that the button still
        // works and not merely that it looks enabled.
        janela->Botoes[12]->trigger();
        QCOMPARE(ajuda.topicos, QList<int>{0});

        Geral::Habilita_Navegacao(true);
        // Switching navigation on must bring back the state of an open declaration, not simply
        // enable every item.
        comparaMatriz(1, true);
        for (int i = 0; i <= VarPublica::Ultima_Pasta; ++i)
            QVERIFY(janela->cmdForms[i]->isEnabled());
        QVERIFY(janela->picTreeView->isEnabled());

        // Unlike Habilita_Navegacao(false), this pair does not spare button 12.
        Geral::Habilita_Menus_Principais(false);
        Geral::Habilita_Botoes_Principais(false);
        QVERIFY(!janela->Habilitado("Botao_12"));
        QVERIFY(!janela->Habilitado("mnuAjuda"));
    }

    // The message service switches navigation off and on around its box, also
    // right after the load, when no declaration is open.
    void a_message_box_without_a_declaration_leaves_the_count_state()
    {
        Geral::Ajusta_Menus_Por_Quantidade(2);
        Geral::Ajusta_Botoes_Por_Quantidade(2);
        VarPublica::Modo_Edicao = "Edicao";
        // Set just for this call and put back to 0 before the checks: a failed check leaves the
        // function at once, and the global would stay set for the cases that follow.
        VarPublica::Mensagens_Ativas = -1;
        Geral::Exibe_Mensagem("990052", 0);
        VarPublica::Mensagens_Ativas = 0;
        // Without this, the comparison below would also pass if no box had been asked for and
        // navigation had never been touched.
        QCOMPARE(respostas->pedidos.size(), 1);
        comparaMatriz(2, false);
    }

    void each_help_entry_asks_its_topic_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("topico");
        QTest::newRow("Conteúdo, no declaration") << "mnuConteudo" << 0;
        QTest::newRow("toolbar Ajuda") << "Botao_12" << 0;
        QTest::newRow("Índice") << "mnuInstr_Indice" << 9100;
        QTest::newRow("Penalidades") << "mnuConsideracoes_Penalidades" << 9306;
        QTest::newRow("Pasta IPI") << "mnuInstr_AberturaIPI" << 7600;
        QTest::newRow("Pasta Informações Previdenciárias") << "mnuInstr_AberturaInformacoesPrevidenciarias" << 4026;
        QTest::newRow("COSIRF") << "mnuCOSIRF" << 9526;
        QTest::newRow("Importação") << "mnuInstr_Importacao" << 6501;
        QTest::newRow("Navegação") << "mnuInstr_Navegacao" << 2003;
    }

    void each_help_entry_asks_its_topic()
    {
        QFETCH(QString, item);
        QFETCH(int, topico);
        PedidosAjuda ajuda;
        QAction *acao = janela->Item(item);
        // The lookup is by name, so a renamed entry fails here instead of being used as a null
        // pointer below.
        QVERIFY(acao);
        acao->trigger();
        QCOMPARE(ajuda.topicos, QList<int>{topico});
        QCOMPARE(ajuda.donos.first(), janela.get());
        // Compared as QFileInfo and not as text, so two spellings of the same path still match.
        QCOMPARE(QFileInfo(ajuda.arquivos.first()), QFileInfo(programa->pasta() + "/KOVA2011.chm"));
    }

    // Every topic that the menus, the blocking window, the printer set-up and
    // the window about the transmission program ask for has its page.
    void the_help_file_has_a_page_for_every_topic_asked()
    {
        QFile arquivo(programa->pasta() + "/KOVA2011.chm");
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(arquivo.readAll());
        QList<int> topicos = {0, 6011, frmVetrix::Contexto_Ajuda};
        for (const QString ficha : {"31", "33", "35", "65"})
            topicos << frmJanela_Impeditiva::Contexto_Ficha(ficha);
        // The search goes down through the submenus' children as well. Actions without the
        // property are skipped, and repeated topics are not merged.
        for (QAction *acao : janela->mnuAjuda->findChildren<QAction *>())
            if (acao->property("topico").isValid())
                topicos << acao->property("topico").toInt();
        // The 7 are the three topics listed first plus the four sheets'; the 27 are the help
        // menu's actions that carry a topic. Adding or removing such an entry means changing the
        // 27.
        QCOMPARE(topicos.size(), 7 + 27);
        for (int topico : topicos)
            QVERIFY2(HelpFile::pagina(texto, topico), qPrintable(QString::number(topico)));
    }

    void contents_and_f1_over_the_blocking_window_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("topico");
        QTest::newRow("65") << "65" << 4010;
        QTest::newRow("31") << "31" << 7220;
        QTest::newRow("33") << "33" << 7222;
        QTest::newRow("35") << "35" << 7224;
        // Stands for the sheets without a topic of their own, which ask for 0.
        QTest::newRow("another sheet") << "64" << 0;
    }

    void contents_and_f1_over_the_blocking_window()
    {
        QFETCH(QString, ficha);
        QFETCH(int, topico);
        const QString motivo = "Nenhum Consórcio em que o declarante participa como empresa líder incluído na ficha 64";
        // Both globals are set before the form is made, because its text and its help topic are
        // expected to follow them.
        VarPublica::Ficha_Corrente = ficha;
        VarPublica::Mensagem_Impeditiva = motivo;
        auto *impeditiva = new frmJanela_Impeditiva;
        janela->Mostra_Ficha(impeditiva);
        QCOMPARE(impeditiva->Label1->text(), motivo);
        QVERIFY(janela->Ficha_Carregada());

        PedidosAjuda ajuda;
        janela->mnuConteudo->trigger();
        QTest::keyClick(impeditiva, Qt::Key_F1);
        // One request comes from the menu and one from F1, so sheet 65 must give 4010 twice.
        QCOMPARE(ajuda.topicos, (QList<int>{topico, topico}));
    }

    void unloading_the_sheet_forms_data()
    {
        QTest::addColumn<int>("formularios");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("the sheet form") << 1 << QStringList{};
        QTest::newRow("two: reported, both unloaded") << 2 << QStringList{"Problemas, mais de duas telas abertas"};
    }

    void unloading_the_sheet_forms()
    {
        QFETCH(int, formularios);
        QFETCH(QStringList, mensagens);
        // Plain labels do as sheets here, since unloading is judged by the windows left and not by
        // their content.
        for (int i = 0; i < formularios; ++i)
            janela->Mostra_Ficha(new QLabel("ficha"));
        Geral::Descarrega_Formularios_Fichas();
        QCOMPARE(respostas->textos(), mensagens);
        for (const auto &p : respostas->pedidos)
            QCOMPARE(p.estilo, 0);
        QVERIFY(janela->mdiArea->subWindowList().isEmpty());
        QVERIFY(!janela->Ficha_Carregada());
    }

    // A form narrower at its most than the place, whose text wraps into more
    // lines the narrower it is: it gets the height its text takes at the width
    // it is given, and the place scrolls to the rest; it opens at its top
    // although its own code puts the focus on a field at its bottom, and the
    // place follows the focus once the user moves it.
    void a_bounded_form_gets_its_height_at_its_own_width()
    {
        // Leaves any maximised state first, so that the fixed size takes effect. The widths and
        // heights compared below depend on it.
        janela->showNormal();
        janela->setGeometry(0, 0, 1024, 768);
        QCoreApplication::processEvents();
        auto *formulario = new QWidget;
        formulario->setMaximumWidth(300);
        auto *leiaute = new QVBoxLayout(formulario);
        // Repeated 400 times so that the text is taller than the place even at the place's full
        // width.
        auto *texto = new QLabel(QString(u"Uma linha de texto que quebra. "_qs).repeated(400));
        texto->setWordWrap(true);
        leiaute->addWidget(texto);
        auto *primeiro = new QLineEdit;
        auto *ultimo = new QLineEdit;
        leiaute->insertWidget(0, primeiro);
        leiaute->addWidget(ultimo);
        // A zero timer fires only when events are next processed, which imitates a form that moves
        // the focus late. With ultimo as its context, it is dropped if the field is destroyed
        // first.
        QTimer::singleShot(0, ultimo, [ultimo] { ultimo->setFocus(); });
        janela->Mostra_Ficha(formulario);
        // Several rounds, as handling a layout or focus event can post further events.
        for (int volta = 0; volta < 10; ++volta)
            QCoreApplication::processEvents();
        // A scroll area's widget is a child of the viewport, and the viewport a child of the area,
        // hence two steps up.
        auto *lugar = qobject_cast<QScrollArea *>(formulario->parentWidget()->parentWidget());
        QVERIFY(lugar);
        QCOMPARE(formulario->width(), 300);
        // Measured at the place's width, the text would still be taller than the place.
        QVERIFY(lugar->viewport()->height() < texto->heightForWidth(lugar->viewport()->width()));
        QVERIFY2(formulario->height() >= leiaute->totalMinimumHeightForWidth(300),
                 qPrintable(QStringLiteral("%1 px de altura para %2 px a 300 px de largura")
                                .arg(formulario->height()).arg(leiaute->totalMinimumHeightForWidth(300))));
        QCOMPARE(QApplication::focusWidget(), ultimo);
        QCOMPARE(lugar->verticalScrollBar()->value(), 0);
        // Shows that there is something to scroll to; otherwise the 0 above would prove nothing.
        QVERIFY(lugar->verticalScrollBar()->maximum() > 0);

        QTest::mouseClick(primeiro, Qt::LeftButton);
        // The label between the two fields takes no focus, so Tab goes from the top field straight
        // to the bottom one.
        QTest::keyClick(primeiro, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), ultimo);
        // The field's rectangle is mapped to viewport coordinates and has to lie wholly inside,
        // not just touch the edge.
        QVERIFY(lugar->viewport()->rect().contains(QRect(ultimo->mapTo(lugar->viewport(), QPoint(0, 0)), ultimo->size())));
    }

    void the_trees_ignore_the_arrow_and_context_menu_keys()
    {
        QTreeWidget *arvore = janela->trvForms[0];
        janela->picTreeView->show();
        janela->picTreeView->setEnabled(true);
        // A disabled widget drops key events, and the selection would then stay put for the wrong
        // reason.
        arvore->setEnabled(true);
        arvore->show();
        for (const char *titulo : {"Dados Iniciais - F01", "Dados Cadastrais - F02", "Dados do Representante e do Responsável - F03"})
            new QTreeWidgetItem(arvore, QStringList{QString::fromUtf8(titulo)});
        // The middle node of three, so that both Up and Down would have somewhere to go if they
        // got through.
        QTreeWidgetItem *segundo = arvore->topLevelItem(1);
        arvore->setCurrentItem(segundo);
        for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Menu})
            QTest::keyClick(arvore, tecla);
        QCOMPARE(arvore->currentItem(), segundo);
        // Other keys still move: the filter holds back only those.
        QTest::keyClick(arvore, Qt::Key_End);
        QCOMPARE(arvore->currentItem(), arvore->topLevelItem(2));
    }

    // The hidden button's focus selects the current node of the current folder,
    // counted in the order the nodes were added.
    void the_focus_button_selects_the_current_node()
    {
        QTreeWidget *arvore = janela->trvForms[2];
        auto *raiz = new QTreeWidgetItem(arvore, QStringList{"Informações Gerais"});
        new QTreeWidgetItem(raiz, QStringList{"Receita de Vendas por CNAE - F54"});
        auto *f57 = new QTreeWidgetItem(raiz, QStringList{"IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57"});
        new QTreeWidgetItem(arvore, QStringList{"Outra raiz"});
        VarPublica::Pasta_Corrente = 2;
        // Counting from 1, "Informações Gerais" is 1, F54 is 2, F57 is 3 and "Outra raiz" is 4, so
        // 3 means F57 and children count along with roots.
        VarPublica::Item_Arvore_Corrente = 3;
        // Sent straight to the button, since a hidden widget cannot receive the focus in the usual
        // way. sendEvent returns after the handler has run, so the result can be read at once.
        QFocusEvent foco(QEvent::FocusIn);
        QCoreApplication::sendEvent(janela->cmdTreeView, &foco);
        QCOMPARE(arvore->currentItem(), f57);
    }

    void the_print_drop_down_forgets_the_last_choice()
    {
        // Both start as true, so the checks pass only if opening the menu clears them.
        VarPublica::Impressao_Ficha_Corrente = true;
        VarPublica::Impressao_Completa = true;
        QCOMPARE(janela->Menu_Botao_Imprimir->actions().size(), 2);
        // Emitting the signal runs the handler without popping up the menu.
        emit janela->Menu_Botao_Imprimir->aboutToShow();
        QVERIFY(!VarPublica::Impressao_Ficha_Corrente);
        QVERIFY(!VarPublica::Impressao_Completa);
    }

    // What a user sees first: the splash's whole title, a "Nova" button that
    // does not look disabled, and dialogs without minimise and maximise.
    void the_splash_shows_its_whole_title()
    {
        frmAbertura abertura;
        // Text can be lost in two ways: a label narrower than its text, checked here, or a label
        // that runs past the form's edge, checked next.
        QVERIFY(abertura.lblTitulo->width() >= abertura.lblTitulo->sizeHint().width());
        QVERIFY(abertura.lblTitulo->geometry().right() < abertura.width());
    }

    void the_nova_button_is_drawn_in_colour()
    {
        QAction *nova = janela->Botoes[2];
        QVERIFY(nova->isEnabled());
        const QImage figura = nova->icon().pixmap(24, 24, QIcon::Normal).toImage();
        bool colorido = false;
        for (int y = 0; y < figura.height() && !colorido; ++y)
            for (int x = 0; x < figura.width() && !colorido; ++x) {
                const QColor cor = figura.pixelColor(x, y);
                // One nearly opaque, strongly coloured pixel is enough. A grey has saturation 0
                // and fails, while red 200, green 50, blue 50 has about 191 and passes.
                colorido = cor.alpha() > 200 && cor.hsvSaturation() > 150;
            }
        QVERIFY(colorido);
    }

    void a_dialog_offers_neither_minimise_nor_maximise()
    {
        Qt::WindowFlags bandeiras;
        // The runner takes the place of the dialog's own loop, so nothing waits for a user. It
        // holds a reference to the local bandeiras, so it must be replaced before this function
        // returns.
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&bandeiras](QDialog *d) {
            bandeiras = d->windowFlags();
            return int(QDialog::Rejected);
        });
        QDialog dialogo(janela.get());
        ModalDialog::exec(&dialogo);
        ModalDialog::setRunner(anterior);
        QVERIFY(!(bandeiras & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(bandeiras & Qt::WindowMaximizeButtonHint));
        // Without this hint the default title bar buttons apply, and the two missing flags would
        // not keep them away.
        QVERIFY(bandeiras & Qt::CustomizeWindowHint);
    }

    // Without a browser that takes the address, the user is told where to go.
    void the_authority_page_without_a_browser_gives_its_address_data()
    {
        QTest::addColumn<bool>("navegador");
        QTest::newRow("a browser") << true;
        QTest::newRow("no browser") << false;
    }

    void the_authority_page_without_a_browser_gives_its_address()
    {
        QFETCH(bool, navegador);
        // Replaces the opener, so no browser starts; its result says whether the address was
        // taken. The previous one is restored ahead of the checks, as a failing check returns
        // immediately.
        const DesktopShell::Abridor anterior =
            DesktopShell::setAbridor([navegador](const QString &) { return navegador; });
        janela->mnuAcessoInternet->trigger();
        DesktopShell::setAbridor(anterior);
        if (navegador) {
            QVERIFY(respostas->pedidos.isEmpty());
            return;
        }
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos.first().texto.contains(Geral::Endereco_Pagina_QTA));
    }

    void sair_closes_the_window_in_menu_mode()
    {
        // Starts from another mode so that the change to "Menu" can be seen.
        VarPublica::Modo_Edicao = "Edicao";
        janela->mnuSair->trigger();
        QCOMPARE(VarPublica::Modo_Edicao, QString("Menu"));
        QVERIFY(!janela->isVisible());
    }
};

// Creates the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(tst_MDIKova)
#include "tst_MDIKova.moc"
