// The focus the sheet tree gives a sheet already open: a click on its node (or
// on its folder's button) gives its form the focus where the user left it,
// keeping a cell being typed, and the keys typed at once after the click land
// there; a click of another button chooses nothing. A command that closes
// and reopens the view gives the sheet back with the focus where the user was.
// Keys typed as a dialog or the help window closes go on in the user's field.
#include "../sheets/forms/Grade_Teste.h"
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "sheets/lists/widgets/frmListaRegistros.h"
#include "sheets/forms/frmGenericoBound.h"
#include "shell/Geral_Janela.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

// The help window F1 opened, when it is up.
QWidget *ajudaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}

}

class tst_Tree_View_Foco : public Teste_Janela_Principal
{
    Q_OBJECT

    // The node of the sheet of that code in the folder's tree, its groups open.
    QTreeWidgetItem *noFicha(const QString &pasta, const QString &ficha)
    {
        QTreeWidget *a = janela->trvForms[Arvore_Teste::Indice_Pasta(pasta)];
        for (QTreeWidgetItemIterator it(a); *it; ++it)
            if ((*it)->text(0).endsWith(QStringLiteral(" - F") + ficha)) {
                for (QTreeWidgetItem *pai = (*it)->parent(); pai; pai = pai->parent())
                    pai->setExpanded(true);
                return *it;
            }
        return nullptr;
    }

    // Clicks the node of the sheet of that code in the folder's tree.
    void clicaFicha(const QString &pasta, const QString &ficha, Qt::MouseButton botao = Qt::LeftButton)
    {
        QTreeWidget *a = janela->trvForms[Arvore_Teste::Indice_Pasta(pasta)];
        QTreeWidgetItem *item = noFicha(pasta, ficha);
        QVERIFY2(item, qPrintable(ficha));
        a->scrollToItem(item);
        const QRect r = a->visualItemRect(item);
        Clique_Pela_Janela(a->viewport(), QPoint(std::min(r.left() + 30, a->viewport()->width() - 2), r.center().y()),
                           botao);
    }

    // A declaration with sheets 29A and 31 (an export, whose counterparts 31
    // lists), its view open on the sheet of that code.
    void abreFicha(const QString &pasta, const QString &ficha)
    {
        const int declaracao = Grade_Teste::Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        QVERIFY(declaracao > 0);
        QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, "30", 1) > 0);
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, pasta);
        FAZ(clicaFicha(pasta, ficha));
        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
    }

    Ficha_Linhas *fichaLinhas() const { return qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha()); }

    // 31 open, the focus in its grid.
    void abreGrade31()
    {
        FAZ(abreFicha("Informações", "31"));
        auto *bound = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        QVERIFY(bound);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(bound->Grid1), Espera_Maxima_ms);
    }

    // 02 open, "SALA 1" typed into its Complemento.
    void digitaComplemento()
    {
        FAZ(abreFicha("Cadastro", "02"));
        auto *ficha = qobject_cast<frmDadPJ *>(janela->Formulario_Ficha());
        QVERIFY(ficha);
        Clique_Pela_Janela(ficha->TDBTComplemento, QPoint(4, ficha->TDBTComplemento->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(ficha->TDBTComplemento),
                                  Espera_Maxima_ms);
        Digita_Pela_Janela(janela.get(), "SALA 1");
    }

    // The dialog on the screen, active, as the user has it.
    static bool mostraAtivo(QDialog *d)
    {
        d->show();
        d->activateWindow();
        return QTest::qWaitForWindowActive(d, Espera_Maxima_ms);
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init() { abreJanelaAtiva(); }

    void cleanup() { fechaJanela(); }

    void digits_typed_after_a_click_on_the_open_sheet_land_in_its_cell_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<bool>("botao");      // the folder's button clicked, not the node
        QTest::addColumn<QString>("antes");   // typed into the cell before the click
        QTest::addColumn<int>("pausa");       // ms between the click and the keys
        QTest::newRow("04A, its node") << "IRPJ" << "04A" << false << "" << 0;
        QTest::newRow("04A, its node, a pause") << "IRPJ" << "04A" << false << "" << 300;
        QTest::newRow("04A, its folder's button") << "IRPJ" << "04A" << true << "" << 0;
        QTest::newRow("29A, its node") << "Informações" << "29A" << false << "" << 0;
        // The cell being typed stays open: the digits typed after the click
        // go on after those typed before it.
        QTest::newRow("29A, its node, a cell being typed") << "Informações" << "29A" << false << "12" << 0;
        QTest::newRow("04A, its node, a cell being typed") << "IRPJ" << "04A" << false << "5" << 0;
        QTest::newRow("04A, its folder's button, a cell being typed") << "IRPJ" << "04A" << true << "3" << 0;
    }

    void digits_typed_after_a_click_on_the_open_sheet_land_in_its_cell()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, ficha);
        QFETCH(bool, botao);
        QFETCH(QString, antes);
        QFETCH(int, pausa);
        FAZ(abreFicha(pasta, ficha));
        QTRY_VERIFY_WITH_TIMEOUT(fichaLinhas() && fichaLinhas()->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        Grade_Linhas *grade = fichaLinhas()->TDBGrid1;
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), grade->divisaoValores(), Espera_Maxima_ms);
        const int linha = grade->linha(), coluna = grade->coluna();
        Digita_Pela_Janela(janela.get(), antes);
        QCOMPARE(grade->editorAtivo(), !antes.isEmpty());

        if (botao) {
            QPushButton *b = janela->cmdForms[Arvore_Teste::Indice_Pasta(pasta)];
            Clique_Pela_Janela(b, b->rect().center());
        } else {
            FAZ(clicaFicha(pasta, ficha));
        }
        if (pausa)
            QVERIFY(Espera_Temporizadores(pausa));
        Digita_Pela_Janela(janela.get(), "8");
        QTest::keyClick(janela->windowHandle(), Qt::Key_Return);
        QCOMPARE(fichaLinhas()->TDBGrid1, grade);   // the same form, not loaded again
        QCOMPARE(Grade_Teste::Mostrado(grade, linha, coluna), antes + QStringLiteral("8,00"));
    }

    // A sheet of fields takes the keys in the field it had, after what was
    // typed there, not in its first field.
    void a_name_typed_on_after_a_click_on_the_open_sheet_goes_on_in_its_field()
    {
        FAZ(abreFicha("Cadastro", "03"));
        auto *ficha = qobject_cast<frmDadRepre *>(janela->Formulario_Ficha());
        QVERIFY(ficha);
        QLineEdit *campo = ficha->TDBTNome[1];
        campo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), campo, Espera_Maxima_ms);
        const QString primeiro = ficha->TDBTNome[0]->text();
        Digita_Pela_Janela(janela.get(), "ANA");

        FAZ(clicaFicha("Cadastro", "03"));
        Digita_Pela_Janela(janela.get(), " SOUZA");
        QCOMPARE(janela->Formulario_Ficha(), ficha);
        QCOMPARE(campo->text(), QString("ANA SOUZA"));
        QCOMPARE(ficha->TDBTNome[0]->text(), primeiro);
    }

    // A grid sheet whose cell editor is gone (the focus went elsewhere, which
    // stored its text and closed and deleted it) takes the keys typed after a
    // click on its node in its grid, not on the form as a whole, which takes
    // none: the cell goes on being typed, as a line sheet's does.
    void keys_typed_after_a_click_on_a_grid_sheet_whose_editor_is_gone_land_in_its_grid()
    {
        FAZ(abreGrade31());
        auto *bound = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        const QModelIndex celula = bound->Grid1->currentIndex();
        Digita_Pela_Janela(janela.get(), "BETA");
        QPointer<QWidget> editor = bound->Grid1->Editor();
        QVERIFY(editor);

        const int pasta = Arvore_Teste::Indice_Pasta("Informações");
        janela->trvForms[pasta]->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), Espera_Maxima_ms);
        QVERIFY(!bound->focusWidget());

        FAZ(clicaFicha("Informações", "31"));
        Digita_Pela_Janela(janela.get(), "X");
        QCOMPARE(janela->Formulario_Ficha(), bound);
        auto *digitado = qobject_cast<QLineEdit *>(bound->Grid1->Editor());
        QVERIFY2(digitado, "the keys reached no cell");
        QCOMPARE(digitado->text(), QString("BETAX"));
        QCOMPARE(bound->Grid1->currentIndex(), celula);
    }

    // A right or middle click on another sheet's node chooses nothing: the
    // open sheet stays open and its node current, the keys stay in its cell,
    // the current sheet's printing prints it and leaves it open, and a
    // command that reopens the view comes back to it. The press is still an
    // action from the tree, as every press on it is. The left button still
    // opens the other sheet.
    void a_right_or_middle_click_on_another_node_chooses_nothing_data()
    {
        QTest::addColumn<Qt::MouseButton>("botao");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void a_right_or_middle_click_on_another_node_chooses_nothing()
    {
        QFETCH(Qt::MouseButton, botao);
        Registro_Provisorio_Teste::Registra_Dialogos({"frmMsgImpressao", "frmImprimir_Decla"});
        FAZ(abreFicha("IRPJ", "04A"));
        QTRY_VERIFY_WITH_TIMEOUT(fichaLinhas() && fichaLinhas()->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QPointer<QWidget> aberta = janela->Formulario_Ficha();
        Grade_Linhas *grade = fichaLinhas()->TDBGrid1;
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), grade->divisaoValores(), Espera_Maxima_ms);
        const int linha = grade->linha(), coluna = grade->coluna();
        QTreeWidget *arvore = janela->trvForms[Arvore_Teste::Indice_Pasta("IRPJ")];
        QTreeWidgetItem *corrente = arvore->currentItem();
        QVERIFY(corrente && corrente->text(0).endsWith(" - F04A"));
        QTreeWidgetItem *outro = nullptr;
        for (QTreeWidgetItemIterator it(arvore); *it && !outro; ++it)
            if (*it != corrente && (*it)->text(0).contains(" - F"))
                outro = *it;
        QVERIFY(outro);
        const QString outra = outro->text(0).mid(outro->text(0).lastIndexOf(" - F") + 4);

        Digita_Pela_Janela(janela.get(), "6");
        VarPublica::Origem_Acao = QStringLiteral("mnuVerif_Pend_Click");
        FAZ(clicaFicha("IRPJ", outra, botao));
        QCOMPARE(VarPublica::Origem_Acao, QString("TrvForms"));
        QCOMPARE(arvore->currentItem(), corrente);
        QCOMPARE(janela->Formulario_Ficha(), aberta.data());
        QCOMPARE(VarPublica::Ficha_Corrente, QString("04A"));
        Digita_Pela_Janela(janela.get(), "7");
        QTest::keyClick(janela->windowHandle(), Qt::Key_Return);
        QCOMPARE(Grade_Teste::Mostrado(grade, linha, coluna), QString("67,00"));

        DialogosRoteirizados dialogos;
        QString impressa;
        dialogos.responde([&](QDialog *) {
            impressa = VarPublica::Ficha_Corrente;
            return int(QDialog::Accepted);
        });
        QTest::keyClick(janela->windowHandle(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmMsgImpressao"});
        QCOMPARE(impressa, QString("04A"));
        QVERIFY(Espera_Temporizadores(100));
        QCOMPARE(janela->Formulario_Ficha(), aberta.data());
        QCOMPARE(VarPublica::Ficha_Corrente, QString("04A"));
        QCOMPARE(arvore->currentItem(), corrente);

        QTest::keyClick(janela->windowHandle(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, (QStringList{"frmMsgImpressao", "frmImprimir_Decla"}));
        QCOMPARE(VarPublica::Ficha_Corrente, QString("04A"));
        QVERIFY(fichaLinhas());
        arvore = janela->trvForms[Arvore_Teste::Indice_Pasta("IRPJ")];
        QVERIFY(arvore->currentItem() && arvore->currentItem()->text(0).endsWith(" - F04A"));

        FAZ(clicaFicha("IRPJ", outra));
        QCOMPARE(VarPublica::Ficha_Corrente, outra);
        QVERIFY(arvore->currentItem()->text(0).endsWith(" - F" + outra));
    }

    // A command that closes the view for its dialog and opens it again gives
    // the sheet back with the focus in the field the user was typing in, the
    // caret where it was: the key typed at once goes on there, and no other
    // field takes it.
    void a_command_that_reopens_the_view_gives_the_field_back_data()
    {
        using Comando = std::function<void(QWindow *)>;
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("inicio");     // the caret moved to the field's start before the command
        QTest::addColumn<bool>("mostra");     // the dialog shown, active, and closed by Escape
        QTest::addColumn<QString>("texto");   // the field after "SALA 1", the command and "2"
        const Comando imprime = [](QWindow *w) { QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier); };
        QTest::newRow("print") << imprime << "frmImprimir_Decla" << false << false << "SALA 12";
        QTest::newRow("print, the caret at the start") << imprime << "frmImprimir_Decla" << true << false
                                                       << "2SALA 1";
        // The view opens again while the dialog has the activation: the
        // field takes the keys once the main window has it back.
        QTest::newRow("print, its dialog on screen") << imprime << "frmImprimir_Decla" << true << true << "2SALA 1";
        QTest::newRow("delivery") << Comando([](QWindow *w) { QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier); })
                                  << "frmGerar_Decla" << false << false << "SALA 12";
        QTest::newRow("backup") << Comando([](QWindow *w) {
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
            QTest::keyClick(Foco_Teclado(), Qt::Key_S);
        }) << "frmUtil_Backup" << false << false << "SALA 12";
        QTest::newRow("restore") << Comando([](QWindow *w) {
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
            QTest::keyClick(Foco_Teclado(), Qt::Key_R);
        }) << "frmUtil_Restaurar" << false << false << "SALA 12";
    }

    void a_command_that_reopens_the_view_gives_the_field_back()
    {
        QFETCH(std::function<void(QWindow *)>, comando);
        QFETCH(QString, dialogo);
        QFETCH(bool, inicio);
        QFETCH(bool, mostra);
        QFETCH(QString, texto);
        Registro_Provisorio_Teste::Registra_Dialogos({dialogo});
        FAZ(digitaComplemento());
        const QString nome = qobject_cast<frmDadPJ *>(janela->Formulario_Ficha())->TDBTNome->text();
        if (inicio)
            QTest::keyClick(janela->windowHandle(), Qt::Key_Home);

        DialogosRoteirizados dialogos;
        bool ativo = false;
        if (mostra)
            dialogos.responde([&ativo](QDialog *d) {
                d->resize(200, 100);
                ativo = mostraAtivo(d);
                QTest::keyClick(d, Qt::Key_Escape);
                return d->result();
            });
        comando(janela->windowHandle());
        QCOMPARE(dialogos.mostrados, QStringList{dialogo});
        if (mostra) {
            QVERIFY(ativo);
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        }
        Digita_Pela_Janela(janela.get(), "2");

        auto *aberta = qobject_cast<frmDadPJ *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QCOMPARE(VarPublica::Ficha_Corrente, QString("02"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aberta->TDBTComplemento));
        QCOMPARE(aberta->TDBTComplemento->text(), texto);
        QCOMPARE(aberta->TDBTNome->text(), nome);
    }

    // A key typed at once as a dialog that reopens the view closes goes on
    // in the user's field, before the keys typed after it. On a busy machine
    // the program reads it only once the dialog is hidden: the window system
    // sent it to the dialog's window, or, once the dialog was off the screen,
    // to the main window while its view was still closed.
    void a_key_typed_as_a_dialog_closes_goes_on_in_the_field_data()
    {
        using Comando = std::function<void(QWindow *)>;
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<int>("tecla");         // closes it: Escape, or Enter on its Ok
        QTest::addColumn<bool>("principal");    // the key reaches the main window, not the dialog's
        const auto atalho = [](Qt::Key letra) {
            return Comando([letra](QWindow *w) { QTest::keyClick(w, letra, Qt::ControlModifier); });
        };
        const auto menu = [](Qt::Key menu, Qt::Key item) {
            return Comando([menu, item](QWindow *w) {
                QTest::keyClick(w, menu, Qt::AltModifier);
                QTest::keyClick(Foco_Teclado(), item);
            });
        };
        const int escape = Qt::Key_Escape, ok = Qt::Key_Return;
        QTest::newRow("print, Escape") << atalho(Qt::Key_D) << "frmImprimir_Decla" << escape << false;
        QTest::newRow("print, Escape, the key in the main window")
            << atalho(Qt::Key_D) << "frmImprimir_Decla" << escape << true;
        QTest::newRow("delivery, Escape") << atalho(Qt::Key_G) << "frmGerar_Decla" << escape << false;
        QTest::newRow("receipt, Escape") << atalho(Qt::Key_R) << "frmImprimirRecibo" << escape << false;
        QTest::newRow("backup, Escape") << menu(Qt::Key_F, Qt::Key_S) << "frmUtil_Backup" << escape << false;
        QTest::newRow("restore, Escape") << menu(Qt::Key_F, Qt::Key_R) << "frmUtil_Restaurar" << escape << false;
        QTest::newRow("delete, Escape") << atalho(Qt::Key_E) << "frmExcluir_Decla" << escape << false;
        QTest::newRow("open, Escape") << menu(Qt::Key_D, Qt::Key_A) << "frmAbrir_Decla" << escape << false;
        QTest::newRow("new, Escape") << atalho(Qt::Key_N) << "frmNova" << escape << false;
        QTest::newRow("about, Escape") << menu(Qt::Key_A, Qt::Key_S) << "frmSobre" << escape << false;
        QTest::newRow("about, Ok") << menu(Qt::Key_A, Qt::Key_S) << "frmSobre" << ok << false;
        QTest::newRow("about, Ok, the key in the main window") << menu(Qt::Key_A, Qt::Key_S) << "frmSobre" << ok
                                                                << true;
    }

    void a_key_typed_as_a_dialog_closes_goes_on_in_the_field()
    {
        QFETCH(std::function<void(QWindow *)>, comando);
        QFETCH(QString, dialogo);
        QFETCH(int, tecla);
        QFETCH(bool, principal);
        FAZ(digitaComplemento());
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);

        DialogosRoteirizados dialogos;
        bool ativo = false, fechado = false;
        dialogos.responde([&](QDialog *d) {
            ativo = mostraAtivo(d);
            Tecla_Pela_Janela(d, tecla);
            fechado = d->isHidden();
            Digita_Pela_Janela(principal ? static_cast<QWidget *>(janela.get()) : d, "Z");
            return d->result();
        });
        comando(janela->windowHandle());
        QCOMPARE(dialogos.mostrados, QStringList{dialogo});
        QVERIFY(ativo);
        QVERIFY(fechado);
        auto *aberta = qobject_cast<frmDadPJ *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QTRY_COMPARE_WITH_TIMEOUT(aberta->TDBTComplemento->text(), QString("SALAZ 1"), Espera_Maxima_ms);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        Digita_Pela_Janela(janela.get(), "2");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aberta->TDBTComplemento));
        QCOMPARE(aberta->TDBTComplemento->text(), QString("SALAZ2 1"));
    }

    // F1 in 02's Complemento shows the help window; the user closes it and
    // types at once. On a busy machine the program reads the keys only once
    // the window is hidden: the window system sent them to the help window,
    // or, once it was off the screen, to the main window. They go on in the
    // field, in the order typed, before the keys typed after them.
    void a_key_typed_as_the_help_window_closes_goes_on_in_the_field_data()
    {
        QTest::addColumn<int>("tecla");   // closes it: Escape, or Enter on its Fechar
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void a_key_typed_as_the_help_window_closes_goes_on_in_the_field()
    {
        QFETCH(int, tecla);
        FAZ(digitaComplemento());
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);

        Tecla_Pela_Janela(janela.get(), Qt::Key_F1);
        const QPointer<QWidget> ajuda = ajudaAberta();
        QVERIFY(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));
        Le_De_Uma_Vez({{ajuda, tecla}, {ajuda, Qt::Key_Z, "Z"}, {janela.get(), Qt::Key_W, "W"}});
        QVERIFY(!ajuda || ajuda->isHidden());
        auto *aberta = qobject_cast<frmDadPJ *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QCOMPARE(aberta->TDBTComplemento->text(), QString("SALAZW 1"));
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        Digita_Pela_Janela(janela.get(), "2");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aberta->TDBTComplemento));
        QCOMPARE(aberta->TDBTComplemento->text(), QString("SALAZW2 1"));
    }

    // F1 in the sheet tree asks for help from there: once the help window is
    // closed, the focus is in the tree where the user left it, not in the
    // field of the sheet beside it that the menus' help gives back.
    void f1_in_the_tree_leaves_the_focus_in_the_tree()
    {
        FAZ(digitaComplemento());
        QTreeWidget *arvore = janela->trvForms[Arvore_Teste::Indice_Pasta("Cadastro")];
        arvore->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(arvore), Espera_Maxima_ms);

        Tecla_Pela_Janela(janela.get(), Qt::Key_F1);
        const QPointer<QWidget> ajuda = ajudaAberta();
        QVERIFY(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));
        Tecla_Pela_Janela(ajuda, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!ajuda || ajuda->isHidden(), Espera_Maxima_ms);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(arvore));
    }

    // A record list comes back on the row the user chose, with the focus on
    // the grid or on the button the user was on, past the list's own first
    // placement (its grid, on its first row): Alterar then changes that row.
    void a_command_that_reopens_the_view_gives_a_list_its_row_back_data()
    {
        QTest::addColumn<bool>("noBotao");   // on Alterar, not the grid
        QTest::newRow("on the grid") << false;
        QTest::newRow("on Alterar") << true;
    }

    void a_command_that_reopens_the_view_gives_a_list_its_row_back()
    {
        QFETCH(bool, noBotao);
        const int declaracao = Grade_Teste::Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        for (int ordem = 1; ordem <= 3; ++ordem)
            QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, "30", ordem) > 0);
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, "Informações");
        FAZ(clicaFicha("Informações", "30"));
        auto *lista = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(lista);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(lista->grade), Espera_Maxima_ms);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        QCOMPARE(lista->grade->currentIndex().row(), 2);
        if (noBotao)
            lista->cmdAlterar->setFocus(Qt::TabFocusReason);

        DialogosRoteirizados dialogos;
        Tecla_Pela_Janela(janela.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir_Decla"});
        QVERIFY(Espera_Temporizadores(100));
        auto *aberta = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QCOMPARE(aberta->grade->currentIndex().row(), 2);
        QCOMPARE(QApplication::focusWidget(), noBotao ? static_cast<QWidget *>(aberta->cmdAlterar) : aberta->grade);
        // Alterar takes the current row; Up goes on from it.
        Tecla_Pela_Janela(janela.get(), noBotao ? Qt::Key_Space : Qt::Key_Up);
        QCOMPARE(VarPublica::Modo_Lista_TC, noBotao ? QString("ALTERAR") : QString("GRID"));
        QCOMPARE(aberta->grade->currentIndex().row(), noBotao ? 2 : 1);
    }

    // 31's grid comes back with the cursor on the cell the user went on to,
    // past the form's own first placement (its first cell), the name typed
    // before it saved: the key typed next opens that cell.
    void a_command_that_reopens_the_view_gives_the_bound_grid_its_cell_back()
    {
        FAZ(abreGrade31());
        auto *bound = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        const QModelIndex primeira = bound->Grid1->currentIndex();
        Digita_Pela_Janela(janela.get(), "BETA");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Tab);
        const QModelIndex celula = bound->Grid1->currentIndex();
        QVERIFY(celula != primeira);

        DialogosRoteirizados dialogos;
        Tecla_Pela_Janela(janela.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir_Decla"});
        QVERIFY(Espera_Temporizadores(100));
        auto *aberta = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        QVERIFY(aberta && aberta != bound);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aberta->Grid1));
        QCOMPARE(aberta->Grid1->currentIndex().row(), celula.row());
        QCOMPARE(aberta->Grid1->currentIndex().column(), celula.column());
        QCOMPARE(aberta->Grid1->model()->index(primeira.row(), primeira.column()).data().toString(), QString("BETA"));
        Digita_Pela_Janela(janela.get(), "B");
        QVERIFY2(aberta->Grid1->Editor(), "the key reached no cell");
        QCOMPARE(aberta->Grid1->currentIndex().column(), celula.column());
    }

    // A line sheet comes back with the cursor on the cell the user was in,
    // past the sheet's own first placement, that cell being typed again: a
    // key typed at once, or once the form has settled, goes on with the
    // figure typed before the command.
    void a_command_that_reopens_the_view_gives_the_cell_back_data()
    {
        QTest::addColumn<int>("pausa");   // ms between the command and the keys
        QTest::newRow("at once") << 0;
        QTest::newRow("after a pause") << 300;
    }

    void a_command_that_reopens_the_view_gives_the_cell_back()
    {
        QFETCH(int, pausa);
        Registro_Provisorio_Teste::Registra_Dialogos({"frmImprimir_Decla"});
        FAZ(abreFicha("IRPJ", "04A"));
        QTRY_VERIFY_WITH_TIMEOUT(fichaLinhas() && fichaLinhas()->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), fichaLinhas()->TDBGrid1->divisaoValores(),
                                  Espera_Maxima_ms);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(janela->windowHandle(), Qt::Key_Down);
        const int linha = fichaLinhas()->TDBGrid1->linha(), coluna = fichaLinhas()->TDBGrid1->coluna();
        Digita_Pela_Janela(janela.get(), "5");

        DialogosRoteirizados dialogos;
        QTest::keyClick(janela->windowHandle(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir_Decla"});
        if (pausa)
            QVERIFY(Espera_Temporizadores(pausa));
        Digita_Pela_Janela(janela.get(), "9");
        QTest::keyClick(janela->windowHandle(), Qt::Key_Return);
        QVERIFY(Espera_Temporizadores(100));
        Grade_Linhas *grade = fichaLinhas()->TDBGrid1;
        QCOMPARE(Grade_Teste::Mostrado(grade, linha, coluna), QString("59,00"));
    }
};

QTEST_MAIN(tst_Tree_View_Foco)
#include "tst_Tree_View_Foco.moc"
