/*
 * Drives the main window's folder tree with simulated clicks and checks which sheet opens, which
 * help topic goes with it and what the user is told. A typical test stores and opens a declaration
 * with abre, opens a folder with abrePasta and clicks a node with clica, then reads the outcome
 * from the VarPublica globals, the tree's current item and the form in the MDI area. The current
 * establishment and the edit mode are global and outlive a window, so init sets them before the
 * window opens. Rows that a sheet depends on must be stored before the click that opens it.
 */
#include "Declaracao_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Pedidos_Ajuda.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"
#include "shell/Tree_View_Janela.h"
#include "shell/frmJanela_Impeditiva.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <algorithm>

namespace {

// Six folders: Cadastro, IRPJ, CSLL, IPI, Informações, Informações Previdenciárias.
const QStringList Seis_Pastas = {"In_IPI"};
// The groups of "Informações" whose sheets depend on parent rows.
const QStringList Com_Dependentes = {"In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior",
                                     "In_Participacoes_Consorcios"};

// Both the text expected on the IPI root node and the key that Ajusta_Filhos_No is given to find
// it.
const QString F19 = Tree_View::Titulo_Estabelecimentos;

// Compares the exact title with column 0 of Pastas_Arvore, up to Ultima_Pasta inclusive. Callers
// use the result directly as an index into trvForms, cmdForms and Nos_Pastas, so they must name a
// folder that the open declaration has; an unknown name gives -1.
int Pasta(const QString &nome)
{
    for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
        if (VarPublica::Pastas_Arvore[f][0] == nome)
            return f;
    return -1;
}

// Lists titles in depth-first order. Only an item's own hidden flag counts, so nodes under a
// closed parent are listed too. The iterator takes a non-const tree, hence the cast; nothing is
// changed through it.
QStringList Textos(const QTreeWidget *arvore, bool ocultos = false)
{
    // With ocultos true the list also holds hidden nodes, which lets a test tell a node that is
    // merely hidden from one that was not created.
    QStringList textos;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(arvore)); *it; ++it)
        if (ocultos || !(*it)->isHidden())
            textos << (*it)->text(0);
    return textos;
}

}

class tst_Tree_View_Janela : public Teste_Janela_Principal
{
    Q_OBJECT

    int declaracao = 0;

    // Stores a declaration, loads it and opens its view, as opening it from the menu does.
    void abre(const QStringList &respostasDeclaracao)
    {
        // Kept in the member so that a test can add or delete rows of the same declaration later,
        // or load it again. A failed check here returns from this helper alone, not from the test
        // that called it.
        declaracao = Declaracao_Teste::Insere(respostasDeclaracao);
        QVERIFY(declaracao > 0);
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        // With 0 the view starts on its first sheet; the test of the remembered node passes 1 to
        // get the last node back.
        Geral::Reabre_Visao_Declaracao(0);
    }

    QTreeWidget *arvore(const QString &pasta) const { return janela->trvForms[Pasta(pasta)]; }

    // The topic that Ajuda/Conteúdo asks for.
    int topicoConteudo() const
    {
        // The recorder must exist before the menu is triggered. If nothing is asked for, the
        // result is -1, which no test expects as a topic.
        PedidosAjuda ajuda;
        janela->mnuConteudo->trigger();
        return ajuda.topicos.value(0, -1);
    }

    // Returns the first exact match, looking at closed and hidden nodes as well, or nullptr. Group
    // and sheet titles differ by the sheet's suffix, so "Exportações" finds the group and not
    // "Exportações - F30".
    QTreeWidgetItem *no(const QString &pasta, const QString &texto) const
    {
        for (QTreeWidgetItemIterator it(arvore(pasta)); *it; ++it)
            if ((*it)->text(0) == texto)
                return *it;
        return nullptr;
    }

    void abrePasta(const QString &pasta)
    {
        // Clicking the button itself also covers its connection to the tree code, which a direct
        // call would leave out.
        QTest::mouseClick(janela->cmdForms[Pasta(pasta)], Qt::LeftButton);
    }

    // A click on the node of that text, which must be in sight.
    void clica(const QString &pasta, const QString &texto)
    {
        QTreeWidget *a = arvore(pasta);
        QTreeWidgetItem *item = no(pasta, texto);
        // Returns before a null item can reach the view calls below.
        QVERIFY2(item, qPrintable(texto));
        // Scrolling can also open closed ancestors, as QTreeView does when its items may expand. A
        // hidden node still gets no rectangle, so the next check stops the helper before it clicks
        // on some other row.
        a->scrollToItem(item);
        QVERIFY2(a->visualItemRect(item).isValid(), qPrintable(texto + " is not in sight"));
        // The rectangle is in viewport coordinates, so the viewport receives the click, not the
        // tree widget around it.
        QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, ponto(a, item));
    }

    // Titles wider than the tree scroll sideways: a click lands on the title's start.
    static QPoint ponto(const QTreeWidget *a, QTreeWidgetItem *item)
    {
        // The point is 30 pixels into the title, kept at least 2 pixels inside the viewport. A
        // title starting at 20 is clicked at 50; one scrolled to -50 would give -20 and is clicked
        // at 2.
        const QRect r = a->visualItemRect(item);
        return QPoint(std::clamp(r.left() + 30, 2, a->viewport()->width() - 2), r.center().y());
    }

    QWidget *ficha() const { return janela->Formulario_Ficha(); }
    // Without an open form this is an empty string, so a comparison fails with readable text and
    // not on a null pointer.
    QString nomeFicha() const { return ficha() ? ficha()->objectName() : QString(); }
    QString selecionado(const QString &pasta) const
    {
        // A tree without a current item gives an empty string, which matches no expected title.
        const QTreeWidgetItem *item = arvore(pasta)->currentItem();
        return item ? item->text(0) : QString();
    }

private slots:
    void init()
    {
        // An establishment left over from another test would change what the IPI folder shows, so
        // it is cleared before the window is opened.
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        VarPublica::Modo_Edicao = "Edicao";
        abreJanela();
    }

    void cleanup()
    {
        // The window goes first, while the globals it may read are still set; the establishment is
        // cleared after it.
        fechaJanela();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
    }

    // Opening a folder stacks the buttons up to it at the top and the later
    // ones at the bottom, with its tree between them, for any panel height.
    void the_folder_buttons_stand_as_drawers()
    {
        abre(Seis_Pastas);
        // Ultima_Pasta is the last index and not a count: 5 stands for six folders.
        QCOMPARE(VarPublica::Ultima_Pasta, 5);
        const auto &b = janela->cmdForms;
        const int h = b[0]->height();
        // Checks the whole layout for one open folder. With folder 2 open, buttons 1 and 2 follow
        // button 0 at steps of h, button 5 stands near the panel's bottom, and 4 and 3 are stacked
        // upwards from it.
        const auto confere = [&](int aberta) {
            const int painel = janela->picTreeView->height();
            for (int i = 1; i <= aberta; ++i)
                QCOMPARE(b[i]->y(), b[0]->y() + i * h);
            if (aberta < 5) {
                // The last button is tied to the panel's height, so the lower stack moves when the
                // window is resized while the upper one stays.
                QCOMPARE(b[5]->y(), painel - MDIKova::Pixels(510));
                for (int i = 4; i > aberta; --i)
                    QCOMPARE(b[i]->y(), b[i + 1]->y() - h);
            }
            const QTreeWidget *t = janela->trvForms[aberta];
            QVERIFY(t->isVisible());
            // The tree starts just under its own button, after a gap of Pixels(10).
            QCOMPARE(t->y(), b[aberta]->y() + h + MDIKova::Pixels(10));
            // The tree reaches down to the next folder's button. The last folder has none below
            // it, so its tree ends Pixels(70) above the panel's bottom.
            const int fundo = aberta < 5 ? b[aberta + 1]->y() : painel - MDIKova::Pixels(70);
            QCOMPARE(t->y() + t->height(), fundo);
            // There are seven tree widgets for these six folders; the spare one must stay
            // invisible as well.
            for (int f = 0; f < 7; ++f)
                QCOMPARE(janela->trvForms[f]->isVisible(), f == aberta);
        };

        abrePasta("CSLL");
        QCOMPARE(VarPublica::Pasta_Corrente, 2);
        QCOMPARE(VarPublica::Ficha_Corrente, QString("17"));
        // A check that fails inside the lambda returns from the lambda only. Asking
        // currentTestFailed afterwards stops the test before later steps add misleading failures.
        confere(2);
        if (QTest::currentTestFailed())
            return;

        // The panel grows or shrinks with the window; the drawers follow.
        const int antes = janela->picTreeView->height();
        janela->setWindowState(Qt::WindowNoState);
        // The whole window is made 60 pixels lower than the panel was, so the panel inside it has
        // to shrink whatever room the menu and borders take. The layout follows through events,
        // hence the wait.
        janela->resize(900, antes - 60);
        QTRY_VERIFY_WITH_TIMEOUT(janela->picTreeView->height() < antes, Espera_Maxima_ms);
        confere(2);
        if (QTest::currentTestFailed())
            return;

        // The last folder is the case with no buttons at the bottom.
        abrePasta("Informações Previdenciárias");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("70"));
        confere(5);
    }

    // At the window's first size the panel shows every sheet's whole title;
    // the user can widen it, and the width is kept for the next start.
    void the_tree_panel_shows_whole_titles_and_keeps_its_width()
    {
        // The window's own size before it is maximised (this screen is smaller).
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(1000, 700);
        abre(Seis_Pastas);
        // Waits until the panel has its opening width; measuring titles earlier could compare them
        // with a width that is about to change.
        QTRY_VERIFY_WITH_TIMEOUT(janela->picTreeView->width() > MDIKova::Pixels(1700), Espera_Maxima_ms);
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
            QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
            QTreeWidget *t = janela->trvForms[f];
            QTRY_VERIFY_WITH_TIMEOUT(t->isVisible(), Espera_Maxima_ms);
            // Nodes under closed groups have no rectangle, so everything is opened before the
            // titles are measured.
            t->expandAll();
            const QFontMetrics medida(t->font());
            for (QTreeWidgetItemIterator it(t); *it; ++it) {
                if ((*it)->isHidden())
                    continue;
                t->scrollToItem(*it);
                const QRect r = t->visualItemRect(*it);
                // The left edge already includes the node's indentation, so adding the text's
                // width gives the title's right end, which must fall within the viewport.
                QVERIFY2(r.left() + medida.horizontalAdvance((*it)->text(0)) <= t->viewport()->width(),
                         qPrintable((*it)->text(0)));
            }
            QCOMPARE(janela->cmdForms[f]->width(), t->width());
        }
        // The extra width for the titles must not leave the sheet's area narrower than the tree.
        QVERIFY(janela->mdiArea->width() > janela->picTreeView->width());

        // Dragged wider: the drawers follow, and a new window starts at that width.
        const int largura = janela->picTreeView->width() + 40;
        // The two sizes add up to the splitter's width, so the tree gains what the MDI area loses.
        janela->splArvore->setSizes({largura, janela->splArvore->width() - largura});
        // QSplitter does not emit this signal for setSizes, only when a handle is moved, so the
        // test emits it to stand for the user's drag.
        emit janela->splArvore->splitterMoved(largura, 1);
        QTRY_COMPARE_WITH_TIMEOUT(janela->picTreeView->width(), largura, Espera_Maxima_ms);
        // The buttons stay Pixels(65) narrower than the panel at its new width too.
        QCOMPARE(janela->cmdForms[0]->width(), largura - MDIKova::Pixels(65));
        // The old window is destroyed before the new one is built. A plain assignment would
        // construct the second while the first still existed.
        janela.reset();
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(1000, 700);
        // The new window starts without an open view, so the stored declaration is loaded and
        // opened again before its panel width is compared.
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Geral::Reabre_Visao_Declaracao(0);
        QTRY_COMPARE_WITH_TIMEOUT(janela->picTreeView->width(), largura, Espera_Maxima_ms);
    }

    // The open sheet keeps what is typed in it: its node and its folder's
    // button give it the focus and do not load it again.
    void clicking_the_open_sheet_does_not_reload_it()
    {
        abre({});
        abrePasta("Informações");
        clica("Informações", "Informações Gerais");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("54"));
        clica("Informações", "IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("57"));
        // The QPointer becomes null when the form is deleted, so it can show both that the same
        // form stayed and, further down, that it went away.
        QPointer<QWidget> aberta = ficha();
        QVERIFY(aberta);

        clica("Informações", "IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57");
        QCOMPARE(ficha(), aberta.data());
        abrePasta("Informações");
        QCOMPARE(ficha(), aberta.data());
        // A reload that left the old window behind would show up here as a second subwindow.
        QCOMPARE(janela->mdiArea->subWindowList().size(), 1);

        clica("Informações", "Identificação de Sócios ou Titular - F60");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("60"));
        // The old form may be deleted through the event loop, so its end is awaited and not
        // checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(!aberta, Espera_Maxima_ms);
        QCOMPARE(janela->mdiArea->subWindowList().size(), 1);
        // No message was shown on the way: moving between sheets asks the user nothing here.
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // A group opens the first sheet under it, expanding its groups; another
    // root group closes the one opened before.
    void a_group_opens_its_first_sheet()
    {
        abre(Com_Dependentes);
        abrePasta("Informações");
        // The pointer is used again after later clicks in this folder, so it relies on the folder
        // not being filled anew in between.
        QTreeWidgetItem *precos = no("Informações", "Preços de Transferência");
        // The folder opens on its first node, the group, and so on its first sheet.
        QCOMPARE(VarPublica::Ficha_Corrente, QString("29A"));
        QVERIFY(precos->isExpanded());
        QVERIFY(no("Informações", "Operações com Exterior")->isExpanded());
        QCOMPARE(selecionado("Informações"), QString("Operações com o Exterior - Pessoa Vinculada - F29A"));

        clica("Informações", "Exportações");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("30"));
        QCOMPARE(selecionado("Informações"), QString("Exportações - F30"));
        QCOMPARE(nomeFicha(), QString("frmTC_ExpImp"));

        clica("Informações", "Informações Gerais");
        // Opening the other root group has to close this one, and Titulo_Raiz_Expandida then names
        // the group that is open.
        QVERIFY(!precos->isExpanded());
        QVERIFY(no("Informações", "Informações Gerais")->isExpanded());
        QCOMPARE(VarPublica::Titulo_Raiz_Expandida, QString("Informações Gerais"));
        QCOMPARE(VarPublica::Ficha_Corrente, QString("54"));

        // A double click on a sheet opens the group above it; outside
        // "Informações" and "IPI" it only closes the node.
        clica("Informações", "Preços de Transferência");
        clica("Informações", "Importações - F32");
        QTreeWidgetItem *importacoes = no("Informações", "Importações");
        // Closes the group above the selected sheet, so that only the double-click handler can
        // have opened it again.
        importacoes->setExpanded(false);
        // Only the folder's index is passed; the node clicked before is still the tree's current
        // one.
        Tree_View::Trata_Duplo_Clique(Pasta("Informações"));
        QVERIFY(importacoes->isExpanded());

        abrePasta("Informações Previdenciárias");
        QTreeWidgetItem *f70 = arvore("Informações Previdenciárias")->topLevelItem(0);
        // The added child gives the node something to expand. Its parent owns it, so it is deleted
        // along with the tree.
        new QTreeWidgetItem(f70, QStringList{"filho"});
        f70->setExpanded(true);
        Tree_View::Trata_Duplo_Clique(Pasta("Informações Previdenciárias"));
        QVERIFY(!f70->isExpanded());
    }

    // A sheet opens with its help topic, which the window takes; the
    // registration sheets keep the topic of the sheet before them.
    void a_sheet_form_takes_its_help_topic()
    {
        abre({});
        QCOMPARE(VarPublica::Ficha_Corrente, QString("01"));
        abrePasta("IRPJ");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("04A"));
        // The same topic is expected in the global and on the form itself, since the two are read
        // separately.
        QCOMPARE(VarPublica::Contexto_Ajuda, 7205);
        QCOMPARE(HelpViewer::contexto(ficha()), 7205);
        QCOMPARE(nomeFicha(), QString("frmGenericoDuasColunas"));
        QCOMPARE(ficha()->windowTitle(), QString("Ficha 04A - Custo dos Bens e Serviços Vendidos"));

        abrePasta("Cadastro");
        clica("Cadastro", "Dados do Representante e do Responsável - F03");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("03"));
        QCOMPARE(nomeFicha(), QString("frmDadRepre"));
        // Sheet 03 leaves the topic of sheet 04A in place, and the Conteúdo menu must ask for that
        // one too.
        QCOMPARE(VarPublica::Contexto_Ajuda, 7205);
        QCOMPARE(topicoConteudo(), 7205);
    }

    // The form a module registered is the one the tree opens.
    void a_registered_form_is_opened_in_place_of_the_placeholder()
    {
        QPointer<QLabel> criada;
        // The factory stores the form it makes in a local variable through a reference, so it must
        // not stay registered after this method ends.
        Registro_Formularios::Registra("frmGenericoUmaColuna", [&criada] {
            auto *f = new QLabel(VarPublica::Ficha_Corrente);
            f->setObjectName("frmGenericoUmaColuna");
            criada = f;
            return f;
        });
        abre({});
        abrePasta("IRPJ");
        clica("IRPJ", "Lucro Real - F09A");
        // The empty factory takes the registration back. It comes before the checks because a
        // failed one leaves the method at once, and later tests would then meet a factory with a
        // dangling reference.
        Registro_Formularios::Registra("frmGenericoUmaColuna", {});
        QVERIFY(criada);
        QCOMPARE(ficha(), criada.data());
        // The label took its text from Ficha_Corrente when it was created, so this shows that the
        // sheet's number is set before the factory runs.
        QCOMPARE(criada->text(), QString("09A"));
    }

    void a_dependent_sheet_without_its_parent_is_blocked_data()
    {
        // A two-character entry in linhas stores an operation for that sheet, a one-character
        // entry a consortium. An empty motivo means that the form opens.
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("contexto");
        const QString f31 = "Contratantes das Exportações - F31", f33 = "Contratantes das Importações - F33",
                      f35 = "Resultado do Período de Apuração - F35", f65 = "Participantes do Consórcio - F65";
        const QString precos = "Preços de Transferência", gerais = "Informações Gerais";
        // The import stored for sheet 32 shows that having some operation is not enough: sheet 31
        // needs an export, which is a row of sheet 30.
        QTest::newRow("31 without exports") << QStringList{"32"} << precos << f31 << "31"
                                            << "Nenhuma Operação de Exportação incluída" << 7220;
        QTest::newRow("33 without imports") << QStringList{"30"} << precos << f33 << "33"
                                            << "Nenhuma Operação de Importação incluída" << 7222;
        QTest::newRow("35 without companies") << QStringList{} << "Participações no Exterior" << f35 << "35"
                                              << "Nenhuma Empresa incluída" << 7224;
        // With no consortium led by the declarant, the message is about sheet 64 lacking one. In
        // the next row one exists but comes second, and the message is about the declarant's role.
        QTest::newRow("65 with every consortium led by another")
            << QStringList{"2", "2"} << gerais << f65 << "65"
            << "Nenhum Consórcio em que o declarante participa como empresa líder incluído na ficha 64" << 4010;
        QTest::newRow("65 on a consortium led by another")
            << QStringList{"2", "1"} << gerais << f65 << "65"
            << "Informações sobre Participantes do Consórcio apenas para declarante na condição de empresa líder do "
               "consórcio"
            << 4010;
        QTest::newRow("31 with an export") << QStringList{"30"} << precos << f31 << "31" << "" << 7220;
        // The same two consortia as in the blocked row before, in the other order: with the
        // leading one first, the sheet opens.
        QTest::newRow("65 on a consortium it leads") << QStringList{"1", "2"} << gerais << f65 << "65" << "" << 4010;
    }

    // In place of the form the window tells why, under the sheet's help topic,
    // and the tree stays on the sheet.
    void a_dependent_sheet_without_its_parent_is_blocked()
    {
        // The fetched variables no and ficha hide the helpers of the same names, which is why the
        // form is reached through this->ficha() below.
        QFETCH(QStringList, linhas);
        QFETCH(QString, raiz);
        QFETCH(QString, no);
        QFETCH(QString, ficha);
        QFETCH(QString, motivo);
        QFETCH(int, contexto);
        // The steps of abre are spelled out here because the dependent rows go in between storing
        // the declaration and loading it.
        declaracao = Declaracao_Teste::Insere(Com_Dependentes);
        for (const QString &linha : linhas)
            QVERIFY(linha.size() == 2 ? Declaracao_Teste::Insere_Operacao(declaracao, linha, 1)
                                      : Declaracao_Teste::Insere_Consorcio(declaracao, linha));
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Geral::Reabre_Visao_Declaracao(0);
        abrePasta("Informações");
        clica("Informações", raiz);
        clica("Informações", no);

        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
        QCOMPARE(VarPublica::Contexto_Ajuda, contexto);
        QCOMPARE(selecionado("Informações"), no);
        // The menu has to agree with the global, also while the blocking window stands in place of
        // the form.
        QCOMPARE(topicoConteudo(), contexto);
        if (motivo.isEmpty()) {
            QCOMPARE(nomeFicha(), QString(ficha == "35" ? "frmLE_Resultado" : "frmGenericoBound"));
        } else {
            // The cast gives null when any other form is open, so it tells a blocked sheet from an
            // opened one before the text is read.
            auto *impeditiva = qobject_cast<frmJanela_Impeditiva *>(this->ficha());
            QVERIFY(impeditiva);
            QCOMPARE(impeditiva->Label1->text(), motivo);
        }
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // Without establishments the IPI folder shows sheet 19 alone; the first
    // establishment brings its nodes, the last one deleted takes them away.
    void the_ipi_nodes_follow_the_establishments()
    {
        abre(Seis_Pastas);
        abrePasta("IPI");
        QTreeWidget *ipi = arvore("IPI");
        // Hidden nodes are counted too, so the establishment's nodes are absent here and not just
        // out of sight.
        QCOMPARE(Textos(ipi, true), QStringList{F19});
        QCOMPARE(VarPublica::Ficha_Corrente, QString("19"));
        QCOMPARE(nomeFicha(), QString("frmIPIEstabelecimento"));
        // A title that is not in the folder named changes nothing and returns 0, even when it
        // exists in another folder, as sheet 19's does.
        QCOMPARE(Tree_View::Ajusta_Filhos_No("IPI", "Não existe", 1), 0);
        QCOMPARE(Tree_View::Ajusta_Filhos_No("IRPJ", F19, 1), 0);

        // Sheet 19 adds one and makes it current, through the routine its list calls.
        const int seq = Declaracao_Teste::Insere_Estabelecimento(declaracao, "000262");
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", {declaracao}, &q));
        QSqlQueryModel lista;
        // The model takes the query over by move, so q must not be used after this.
        lista.setQuery(std::move(q));
        Formularios::Atualiza_Estabelecimentos_Arvore("IPI", lista, 0);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, seq);
        // Sheet 19 itself and ten nodes that came with the establishment.
        QCOMPARE(Textos(ipi).size(), 11);
        QTreeWidgetItem *raiz = ipi->topLevelItem(0);
        QVERIFY(raiz->isExpanded());
        QTreeWidgetItem *corrente = raiz->child(0);
        // The six digits passed on insertion, 000262, end the number, shown as 0002-62.
        QCOMPARE(corrente->text(0), QString("112223330002-62"));
        QVERIFY(corrente->isExpanded());
        QVERIFY(no("IPI", "Insumos e Mercadorias")->isExpanded());

        // Filled again, the folder names the establishment at once.
        abrePasta("Cadastro");
        abrePasta("IPI");
        // Refilling a folder can replace its items, so the root is fetched again and the old
        // pointers are left alone.
        ipi = arvore("IPI");
        raiz = ipi->topLevelItem(0);
        QCOMPARE(Textos(ipi).size(), 11);
        QCOMPARE(raiz->child(0)->text(0), QString("112223330002-62"));

        clica("IPI", "Saídas e Débitos - F22");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("22"));
        QCOMPARE(nomeFicha(), QString("frmIPIGenericoTresColunas"));
        // A group under the establishment opens the first sheet under it.
        clica("IPI", "Insumos e Mercadorias");
        QCOMPARE(VarPublica::Ficha_Corrente, QString("23"));

        // Sheet 19 deletes the last one.
        clica("IPI", F19);
        QVERIFY(Declaracao_Teste::Exclui("IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento", seq));
        // The only establishment is gone, so the count passed is 0, and -1 reports that the nodes
        // were taken away.
        QCOMPARE(Tree_View::Ajusta_Filhos_No("IPI", F19, Tree_View::Conta_Registros_Declaracao("IPI_ESTABELECIMENTOS")), -1);
        QVERIFY(!raiz->isExpanded());
        // Hidden nodes are left out this time: the nodes may remain in the tree until the folder
        // is filled again, as long as they are out of sight.
        QCOMPARE(Textos(ipi), QStringList{F19});
        // Covers the ten entries after entry 0, in step with the eleven titles counted before less
        // the root that stays.
        for (int i = 1; i < 11; ++i)
            QCOMPARE(Tree_View::Nos_Pastas[Pasta("IPI")][i].In_Visivel, 0);
        // Without establishments a double click leaves the root closed.
        raiz->setExpanded(true);
        QTest::mouseClick(ipi->viewport(), Qt::LeftButton, {}, ponto(ipi, raiz));
        QTest::mouseDClick(ipi->viewport(), Qt::LeftButton, {}, ponto(ipi, raiz));
        QVERIFY(!raiz->isExpanded());

        // Opened again, the folder holds sheet 19 alone.
        abrePasta("Cadastro");
        abrePasta("IPI");
        QCOMPARE(Textos(arvore("IPI"), true), QStringList{F19});
        QVERIFY(respostas->pedidos.isEmpty());
    }

    void the_remembered_node_comes_back_after_a_command_data()
    {
        // The columns from pastaReaberta on say where the view must stand after reopening, which
        // differs from the starting place in the last two rows.
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QStringList>("nos");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("excluiEstabelecimento");
        QTest::addColumn<QString>("pastaReaberta");
        QTest::addColumn<QString>("selecionado");
        QTest::addColumn<QString>("ficha");
        QTest::newRow("a sheet under a group")
            << "Informações" << QStringList{"Informações Gerais", "Participantes do Consórcio - F65"} << 1 << false
            << "Informações" << "Participantes do Consórcio - F65" << "65";
        QTest::newRow("an IPI sheet under its establishment")
            << "IPI" << QStringList{"Apuração do Saldo do IPI - F20"} << 1 << false << "IPI"
            << "Apuração do Saldo do IPI - F20" << "20";
        // The remembered sheet belongs to a deleted establishment, so the folder falls back to its
        // root, sheet 19.
        QTest::newRow("an IPI sheet whose establishment is gone")
            << "IPI" << QStringList{"Apuração do Saldo do IPI - F20"} << 1 << true << "IPI" << F19 << "19";
        // With modo 0 the CSLL folder is forgotten and the view starts on the first sheet of the
        // first folder.
        QTest::newRow("another declaration") << "CSLL" << QStringList{} << 0 << false << "Cadastro"
                                             << "Dados Iniciais - F01" << "01";
    }

    void the_remembered_node_comes_back_after_a_command()
    {
        QFETCH(QString, pasta);
        QFETCH(QStringList, nos);
        QFETCH(int, modo);
        QFETCH(bool, excluiEstabelecimento);
        QFETCH(QString, pastaReaberta);
        QFETCH(QString, selecionado);
        QFETCH(QString, ficha);
        // The consortium flag is added to the six folders so that sheet 65 exists in the tree.
        abre(Seis_Pastas + QStringList{"In_Participacoes_Consorcios"});
        const int seq = Declaracao_Teste::Insere_Estabelecimento(declaracao, "000262");
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {seq}, &q));
        // The query must stand on the row before the establishment's fields are read from it.
        QVERIFY(q.next());
        User_Types_Public::Carrega_Estabelecimento_Corrente(q);
        // A consortium led by the declarant keeps sheet 65 from being blocked when it is clicked.
        QVERIFY(Declaracao_Teste::Insere_Consorcio(declaracao, "1"));

        abrePasta(pasta);
        for (const QString &texto : nos)
            clica(pasta, texto);

        // Closing removes the form, while the remembered node has to survive outside it for the
        // reopening with modo 1.
        Geral::Fecha_Visao_Declaracao();
        QVERIFY(!janela->Ficha_Carregada());
        // The deletion falls between closing and reopening, so the tree learns of it only when it
        // is built again.
        if (excluiEstabelecimento)
            QVERIFY(Declaracao_Teste::Exclui("IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento", seq));
        Geral::Reabre_Visao_Declaracao(modo);

        QVERIFY(arvore(pastaReaberta)->isVisible());
        QCOMPARE(VarPublica::Pasta_Corrente, Pasta(pastaReaberta));
        QCOMPARE(this->selecionado(pastaReaberta), selecionado);
        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
        QCOMPARE(janela->mdiArea->subWindowList().size(), 1);
        if (pastaReaberta == "IPI" && !excluiEstabelecimento)
            QCOMPARE(no("IPI", "112223330002-62")->child(0)->text(0), QString("Apuração do Saldo do IPI - F20"));
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // A failing database stops the opening at the failing step, and the
    // failure is shown to the user.
    void a_database_failure_stops_the_opening_and_is_reported()
    {
        abre({"In_Participacoes_Consorcios"});
        QVERIFY(Declaracao_Teste::Insere_Consorcio(declaracao, "1"));
        abrePasta("Informações");
        clica("Informações", "Informações Gerais");
        // The click on sheet 65 looks at the table of sheet 64, its parent. Naming a table that
        // does not exist makes that step fail without harming the database.
        const QString tabela = VarPublica::Tabela_Ficha[64];
        VarPublica::Tabela_Ficha[64] = "PJ_CONSORCIOS_INEXISTENTE";
        clica("Informações", "Participantes do Consórcio - F65");
        // Put back right after the click and before the checks, since the name is global and a
        // failed check would leave the method with it still changed.
        VarPublica::Tabela_Ficha[64] = tabela;

        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(respostas->pedidos.first().icone(), 16);
        // The table's name in the text ties the message to the step that was made to fail.
        QVERIFY2(respostas->pedidos.first().texto.contains("PJ_CONSORCIOS_INEXISTENTE"),
                 qPrintable(respostas->pedidos.first().texto));
        QVERIFY(!janela->Ficha_Carregada());
        // A message that was still counted as open could hold back later clicks. The cast matches
        // the variable's type, as QCOMPARE needs equal types.
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));

        // The next click works again.
        clica("Informações", "Participantes do Consórcio - F65");
        QCOMPARE(nomeFicha(), QString("frmGenericoBound"));
    }
};

// Supplies main with a QApplication. The class has Q_OBJECT in a source file, so its moc output is
// included after it.
QTEST_MAIN(tst_Tree_View_Janela)
#include "tst_Tree_View_Janela.moc"
