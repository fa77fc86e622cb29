// A cell being typed when a command ends the typing to store its figure
// comes back being typed once the user is back in the sheet with that figure
// unchanged: its editor open with the text as typed and the caret where it
// was, so that the next key goes on with it. Every command that keeps the
// open declaration, chosen each way there is (its shortcut, its menu's keys,
// its menu's clicks, the toolbar's button and the print button's drop-down),
// its windows cancelled or closed (the help by Escape, the verification's
// list by Escape, a notice answered). In a line sheet (a one-column sheet, a
// monthly sheet at a later month) and in a grid of the dependent lists (a new
// row, a row being changed). Where the command changed the figure, the next
// key starts a new one.
#include "../sheets/forms/Bound_Teste.h"
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Ficha_Aberta_Teste.h"
#include "Pedidos_Ajuda.h"
#include "Registro_Programa.h"
#include "sheets/forms/frmGenericoBound.h"
#include "shell/Comandos.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

// How the user runs the command and comes back to the sheet: its windows
// cancelled, the verification's run and its list closed, the help closed by
// Escape. `janela` names what the command shows, so that a row whose way of
// choosing reached nothing fails: a dialog's name, "Ajuda" for the help
// window, a message's text.
struct Comando
{
    std::function<void(MDIKova &, DialogosRoteirizados &)> executa;
    QString janela;
};

// The help window the command showed, closed by Escape; the main window is
// active again.
void fechaAjuda(MDIKova &j)
{
    QPointer<QWidget> ajuda = Janela_Ajuda();
    QVERIFY(ajuda);
    QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));
    Tecla_Pela_Janela(ajuda, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!ajuda || ajuda->isHidden(), Espera_Maxima_ms);
    j.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&j, Espera_Maxima_ms));
}

// What the command shows is closed as the user closes it: the help window by
// Escape; a dialog is cancelled by the script of the test.
void fecha(MDIKova &j, const QString &janela)
{
    if (janela == u"Ajuda")
        fechaAjuda(j);
}

// The ways of choosing a command.
Comando atalho(Qt::Key tecla, const QString &janela, Qt::KeyboardModifiers modificadores = Qt::ControlModifier)
{
    return {[=](MDIKova &j, DialogosRoteirizados &) {
                Tecla_Pela_Janela(&j, tecla, modificadores);
                FAZ(fecha(j, janela));
            },
            janela};
}

QMenu *menuAberto()
{
    QMenu *menu = nullptr;
    ESPERA_REGISTRADA((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    return menu;
}

// Alt with the menu's letter, then the letter of each entry on the way.
Comando menuPorTeclas(Qt::Key menu, QList<Qt::Key> entradas, const QString &janela)
{
    return {[=](MDIKova &j, DialogosRoteirizados &) {
                Tecla_Pela_Janela(&j, menu, Qt::AltModifier);
                for (Qt::Key entrada : entradas) {
                    QMenu *aberto = menuAberto();
                    FAZ(QVERIFY(aberto));
                    Tecla_Pela_Janela(aberto, entrada);
                }
                FAZ(fecha(j, janela));
            },
            janela};
}

// A click on the entry of that name in the open menu.
void cliqueEntrada(const QString &nome)
{
    QMenu *aberto = menuAberto();
    FAZ(QVERIFY(aberto));
    const QList<QAction *> acoes = aberto->actions();
    const auto acao = std::find_if(acoes.begin(), acoes.end(), [&](QAction *a) { return a->objectName() == nome; });
    FAZ(QVERIFY2(acao != acoes.end(), qPrintable(nome)));
    Clique_Pela_Janela(aberto, aberto->actionGeometry(*acao).center());
}

// A click on the menu's title in the menu bar, then on each entry on the way.
Comando menuPorCliques(const QString &menu, const QStringList &entradas, const QString &janela)
{
    return {[=](MDIKova &j, DialogosRoteirizados &) {
                Clique_Pela_Janela(j.menuBar(), j.menuBar()->actionGeometry(j.Item(menu)).center());
                for (const QString &entrada : entradas)
                    FAZ(cliqueEntrada(entrada));
                FAZ(fecha(j, janela));
            },
            janela};
}

QToolButton *botao(MDIKova &j, int indice)
{
    return qobject_cast<QToolButton *>(j.Toolbar1->widgetForAction(j.Botoes[indice]));
}

// A click on the toolbar's button (on the print button's left part, not its arrow).
Comando barra(int indice, const QString &janela)
{
    return {[=](MDIKova &j, DialogosRoteirizados &) {
                QToolButton *b = botao(j, indice);
                FAZ(QVERIFY(b));
                Clique_Pela_Janela(b, QPoint(4, b->height() / 2));
                FAZ(fecha(j, janela));
            },
            janela};
}

// The print button's arrow, then an entry of its drop-down, which the button
// runs in a loop of its own until it closes.
Comando barraMenu(const QString &entrada, const QString &janela)
{
    return {[=](MDIKova &j, DialogosRoteirizados &) {
                QToolButton *b = botao(j, 8);
                FAZ(QVERIFY(b));
                QTimer::singleShot(0, qApp, [entrada] { cliqueEntrada(entrada); });
                Clique_Pela_Janela(b, QPoint(b->width() - 3, b->height() / 2));
                FAZ(QVERIFY(!QTest::currentTestFailed()));
                // The window system gives the activation back to the main
                // window as the menu closes; the test's platform leaves it
                // with the closed menu.
                j.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&j, Espera_Maxima_ms));
            },
            janela};
}

// The check runs in its window, and its list of pendencies is closed by
// Escape as the user closes it.
Comando verificacao(const Comando &via)
{
    return {[via](MDIKova &j, DialogosRoteirizados &dialogos) {
                dialogos.responde([](QDialog *d) { return d->exec(); });
                dialogos.responde([](QDialog *d) {
                    Tecla_Quando_Ativa("frmVerifica", Qt::Key_Escape);
                    return d->exec();
                });
                via.executa(j, dialogos);
            },
            via.janela};
}

// Every command that keeps the open declaration, each way it can be chosen.
void comandos(const std::function<void(const QString &, const Comando &)> &linha)
{
    const QString nova = "frmNova", abrir = "frmAbrir_Decla", excluir = "frmExcluir_Decla", gravar = "frmGerar_Decla",
                  declaracao = "frmImprimir_Decla", impressao = "frmMsgImpressao", recibo = "frmImprimirRecibo",
                  copia = "frmUtil_Backup", restauracao = "frmUtil_Restaurar", sobre = "frmSobre", ajuda = "Ajuda",
                  verifica = "frmEscala";
    const auto vias = [&](const QString &nome, const QList<std::pair<const char *, Comando>> &comandos) {
        for (const auto &[via, comando] : comandos)
            linha(nome + ", " + via, comando);
    };
    vias("Nova", {{"Ctrl+N", atalho(Qt::Key_N, nova)},
                  {"Alt+D, N", menuPorTeclas(Qt::Key_D, {Qt::Key_N}, nova)},
                  {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuNova_Decla"}, nova)},
                  {"toolbar", barra(2, nova)}});
    vias("Abrir", {{"Ctrl+A", atalho(Qt::Key_A, abrir)},
                   {"Alt+D, A", menuPorTeclas(Qt::Key_D, {Qt::Key_A}, abrir)},
                   {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuAbrir_Decla"}, abrir)},
                   {"toolbar", barra(3, abrir)}});
    vias("Excluir", {{"Ctrl+E", atalho(Qt::Key_E, excluir)},
                     {"Alt+D, E", menuPorTeclas(Qt::Key_D, {Qt::Key_E}, excluir)},
                     {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuExcluir_Decla"}, excluir)}});
    vias("the verification listed", {{"Ctrl+P", verificacao(atalho(Qt::Key_P, verifica))},
                                     {"Alt+D, P", verificacao(menuPorTeclas(Qt::Key_D, {Qt::Key_P}, verifica))},
                                     {"menu clicks", verificacao(menuPorCliques("mnuDeclaracao", {"mnuVerif_Pend"}, verifica))},
                                     {"toolbar", verificacao(barra(5, verifica))}});
    vias("Gravar", {{"Ctrl+G", atalho(Qt::Key_G, gravar)},
                    {"Alt+D, G", menuPorTeclas(Qt::Key_D, {Qt::Key_G}, gravar)},
                    {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuGravar_Disq"}, gravar)},
                    {"toolbar", barra(6, gravar)}});
    vias("Imprimir Declaração", {{"Ctrl+D", atalho(Qt::Key_D, declaracao)},
                                  {"Alt+D, I, D", menuPorTeclas(Qt::Key_D, {Qt::Key_I, Qt::Key_D}, declaracao)},
                                  {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuImprimir", "mnuImpr_Decla"}, declaracao)}});
    vias("Imprimir Ficha Corrente", {{"Ctrl+I", atalho(Qt::Key_I, impressao)},
                                      {"Alt+D, I, I", menuPorTeclas(Qt::Key_D, {Qt::Key_I, Qt::Key_I}, impressao)},
                                      {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuImprimir", "mnuImpr_FichaCorrente"}, impressao)},
                                      {"toolbar", barra(8, impressao)},
                                      {"toolbar drop-down", barraMenu("ImpFicCorr", impressao)}});
    vias("the open declaration's print", {{"toolbar drop-down", barraMenu("ImpDecCorr", impressao)}});
    vias("Recibo", {{"Ctrl+R", atalho(Qt::Key_R, recibo)},
                    {"Alt+D, I, R", menuPorTeclas(Qt::Key_D, {Qt::Key_I, Qt::Key_R}, recibo)},
                    {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuImprimir", "mnuImpr_Recibo"}, recibo)}});
    // No printer here: the notice that says so.
    const QString semImpressora = "Não há impressora instalada.";
    vias("Configurar Impressão", {{"Alt+D, C", menuPorTeclas(Qt::Key_D, {Qt::Key_C}, semImpressora)},
                                  {"menu clicks", menuPorCliques("mnuDeclaracao", {"mnuConfig_Impr"}, semImpressora)}});
    vias("Gravar Cópia", {{"Alt+F, S", menuPorTeclas(Qt::Key_F, {Qt::Key_S}, copia)},
                          {"menu clicks", menuPorCliques("mnuFerramentas", {"mnuCopia_Seguranca"}, copia)}});
    vias("Recuperar Cópia", {{"Alt+F, R", menuPorTeclas(Qt::Key_F, {Qt::Key_R}, restauracao)},
                             {"menu clicks", menuPorCliques("mnuFerramentas", {"mnuRecup_Seguranca"}, restauracao)}});
    vias("the help", {{"F1", atalho(Qt::Key_F1, ajuda, Qt::NoModifier)},
                      {"Alt+A, C", menuPorTeclas(Qt::Key_A, {Qt::Key_C}, ajuda)},
                      {"menu clicks", menuPorCliques("mnuAjuda", {"mnuConteudo"}, ajuda)},
                      {"toolbar", barra(12, ajuda)},
                      {"a topic by menu clicks", menuPorCliques("mnuAjuda", {"mnuInstr_Navegacao"}, ajuda)}});
    vias("Sobre", {{"Alt+A, S", menuPorTeclas(Qt::Key_A, {Qt::Key_S}, sobre)},
                   {"menu clicks", menuPorCliques("mnuAjuda", {"mnuSobre"}, sobre)}});
}

// Whether the command showed what its row says.
bool mostrou(const Comando &comando, const DialogosRoteirizados &dialogos, const ScriptedResponder &respostas)
{
    return comando.janela == u"Ajuda" || dialogos.mostrados.contains(comando.janela)
        || respostas.textos().contains(comando.janela);
}

}

Q_DECLARE_METATYPE(Comando)

class tst_Celula_Digitada : public Teste_Ficha_Aberta
{
    Q_OBJECT

    // The cell editor open in the sheet form, with what it holds and its caret.
    static QString editor(QWidget *formulario)
    {
        auto *campo = qobject_cast<QLineEdit *>(formulario ? formulario->focusWidget() : nullptr);
        if (!campo || !campo->isVisible())
            return QStringLiteral("(no editor)");
        QString texto = campo->text();
        return texto.insert(campo->cursorPosition(), u'|');
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init() { abreJanelaAtiva(); }

    void cleanup() { fechaJanela(); }

    // "12" typed into the user's cell, the caret moved back one place: after
    // the command the editor holds "1|2", and "3" typed goes in at the caret:
    // 132,00 shown and stored, read back from the sheet built again. On 04A
    // a cell below the first; on a monthly 11 a cell in May.
    void a_line_sheets_cell_comes_back_being_typed_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("direitas");
        QTest::addColumn<int>("descidas");
        QTest::addColumn<Comando>("comando");
        comandos([&](const QString &nome, const Comando &comando) {
            QTest::addRow("04A, %s", qPrintable(nome)) << QStringList{} << "04A" << 0 << 2 << comando;
            QTest::addRow("11 in May, %s", qPrintable(nome)) << Mensal << "11" << 4 << 3 << comando;
        });
    }

    void a_line_sheets_cell_comes_back_being_typed()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, codigo);
        QFETCH(int, direitas);
        QFETCH(int, descidas);
        QFETCH(Comando, comando);
        FAZ(abreFicha(respostas, codigo));
        Grade_Linhas *g = grade();
        for (int i = 0; i < direitas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        for (int i = 0; i < descidas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        const int linha = g->linha(), coluna = g->coluna();
        Digita_Pela_Janela(janela.get(), "12");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);
        QCOMPARE(editor(ficha()), QString("1|2"));

        DialogosRoteirizados dialogos;
        FAZ(comando.executa(*janela, dialogos));
        QVERIFY2(mostrou(comando, dialogos, *Teste_Janela_Principal::respostas), qPrintable(dialogos.mostrados.join(u',')));
        QVERIFY(grade());
        g = grade();
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), coluna);
        QTRY_COMPARE_WITH_TIMEOUT(editor(ficha()), QString("1|2"), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g->editorCelula()),
                                  Espera_Maxima_ms);
        digitaComEnter("3");
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("132,00"));

        Comandos::Conclui_Edicao_Ficha();
        Registro_Formularios::Reabre_Ficha_Ativa();
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("132,00"));
    }

    // Sheet 23 sorted by value: "12" typed into the value of a new row (its
    // CNPJ typed first) or over a stored row's 100,00; after the command the
    // editor holds "12", "3" goes on with it: 123,00 stored in that row, the
    // other rows keep their 100,00.
    void a_grid_cell_comes_back_being_typed_data()
    {
        QTest::addColumn<bool>("nova");
        QTest::addColumn<Comando>("comando");
        comandos([&](const QString &nome, const Comando &comando) {
            QTest::addRow("a new row, %s", qPrintable(nome)) << true << comando;
            QTest::addRow("a row being changed, %s", qPrintable(nome)) << false << comando;
        });
    }

    void a_grid_cell_comes_back_being_typed()
    {
        QFETCH(bool, nova);
        QFETCH(Comando, comando);
        const int linhas = 3;
        const int estabelecimento = abreLista23(linhas);
        QVERIFY(estabelecimento > 0);
        frmGenericoBound *f = lista();
        const Config_Bound::Definicao_Bound &def = f->Lista()->Definicao();
        const int colunaCnpj = def.Coluna_Do_Campo("Nu_CNPJ_CPF"), colunaValor = def.Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f->Grid1), Espera_Maxima_ms);
        const QString cnpj = nova ? Bound_Teste::CNPJ(QStringLiteral("998887770001")) : QString();
        if (nova) {
            f->Grid1->setCurrentIndex(f->Lista()->index(linhas, colunaCnpj));
            Digita_Pela_Janela(janela.get(), cnpj);
            Tecla_Pela_Janela(janela.get(), Qt::Key_Tab);
        } else {
            f->Grid1->setCurrentIndex(f->Lista()->index(1, colunaValor));
        }
        QCOMPARE(f->Grid1->currentIndex().column(), colunaValor);
        Digita_Pela_Janela(janela.get(), "12");
        QCOMPARE(editor(f), QString("12|"));

        DialogosRoteirizados dialogos;
        FAZ(comando.executa(*janela, dialogos));
        QVERIFY2(mostrou(comando, dialogos, *Teste_Janela_Principal::respostas), qPrintable(dialogos.mostrados.join(u',')));
        QVERIFY(lista());
        f = lista();
        QTRY_COMPARE_WITH_TIMEOUT(editor(f), QString("12|"), Espera_Maxima_ms);
        digitaComEnter("3");
        QTRY_VERIFY_WITH_TIMEOUT(!f->Grid1->Editor(), Espera_Maxima_ms);
        Comandos::Confirma_Campo_Digitado();

        const QString tabela = QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS");
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Va_Remet_Desti_Mercad_Insumos = 123").arg(tabela)), 1);
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Va_Remet_Desti_Mercad_Insumos = 100").arg(tabela)),
                 nova ? linhas : linhas - 1);
        if (nova)
            QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Nu_CNPJ_CPF = ? "
                                                       "AND Va_Remet_Desti_Mercad_Insumos = 123").arg(tabela),
                                        {cnpj}),
                     1);
    }

    // 23 sorted by value, a new row: its CNPJ, "500" in its value, then the
    // verification. Written, the row sorts first; after the check it comes
    // back being typed: "34" typed once its list is closed by Escape goes on
    // with it (50034); of an Escape and a "1" typed at once as the progress
    // shows, the progress eats the Escape (the check cannot be cancelled) and
    // the "1" goes on with the cell, and so does a "3" typed after (50013).
    void a_new_row_typed_before_the_verification_goes_on_being_typed_data()
    {
        QTest::addColumn<bool>("teclasNoProgresso");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("its list closed by Escape") << false << "34" << "50034";
        QTest::newRow("Escape and 1 typed as its progress shows") << true << "3" << "50013";
    }

    void a_new_row_typed_before_the_verification_goes_on_being_typed()
    {
        QFETCH(bool, teclasNoProgresso);
        QFETCH(QString, depois);
        QFETCH(QString, guardado);
        const int linhas = 3;
        QVERIFY(abreLista23(linhas) > 0);
        frmGenericoBound *f = lista();
        const Config_Bound::Definicao_Bound &def = f->Lista()->Definicao();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f->Grid1), Espera_Maxima_ms);
        f->Grid1->setCurrentIndex(f->Lista()->index(linhas, def.Coluna_Do_Campo("Nu_CNPJ_CPF")));
        Digita_Pela_Janela(janela.get(), Bound_Teste::CNPJ(QStringLiteral("998887770001")));
        Tecla_Pela_Janela(janela.get(), Qt::Key_Tab);
        Digita_Pela_Janela(janela.get(), "500");

        DialogosRoteirizados dialogos;
        dialogos.responde([teclasNoProgresso](QDialog *d) {
            if (teclasNoProgresso) {
                d->show();
                Le_De_Uma_Vez({{d, Qt::Key_Escape, QStringLiteral("\x1b")}, {d, Qt::Key_1, QStringLiteral("1")}});
            }
            return d->exec();
        });
        dialogos.responde([](QDialog *d) {
            Tecla_Quando_Ativa("frmVerifica", Qt::Key_Escape);
            return d->exec();
        });
        Tecla_Pela_Janela(janela.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados.value(0), QString("frmEscala"));
        QVERIFY(lista());
        f = lista();
        QTRY_COMPARE_WITH_TIMEOUT(editor(f), QString(teclasNoProgresso ? "5001|" : "500|"), Espera_Maxima_ms);
        digitaComEnter(depois);
        QTRY_VERIFY_WITH_TIMEOUT(!f->Grid1->Editor(), Espera_Maxima_ms);
        Comandos::Confirma_Campo_Digitado();

        const QString tabela = QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS");
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Nu_CNPJ_CPF = ? "
                                                   "AND Va_Remet_Desti_Mercad_Insumos = %2").arg(tabela, guardado),
                                    {Bound_Teste::CNPJ(QStringLiteral("998887770001"))}),
                 1);
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Va_Remet_Desti_Mercad_Insumos = 100").arg(tabela)),
                 linhas);
    }

    // A click on a part of the sheet that takes no typing (23's caption over
    // its grid) leaves the cell being typed where it was: "12", the click,
    // "3", Enter stores 123,00.
    void a_click_on_the_sheets_caption_leaves_the_cell_being_typed()
    {
        QVERIFY(abreLista23(3) > 0);
        frmGenericoBound *f = lista();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f->Grid1), Espera_Maxima_ms);
        const Config_Bound::Definicao_Bound &def = f->Lista()->Definicao();
        const QModelIndex celula = f->Lista()->index(1, def.Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos"));
        f->Grid1->setCurrentIndex(celula);
        Digita_Pela_Janela(janela.get(), "12");
        QWidget *titulo = f->findChild<QWidget *>(QStringLiteral("lblCaption"));
        QVERIFY(titulo && titulo->isVisible());
        Clique_Pela_Janela(titulo);
        QCOMPARE(editor(f), QString("12|"));
        digitaComEnter("3");
        QCOMPARE(celula.data().toString(), QString("123,00"));
    }

    // "12" typed, F1, then Escape and "3" typed at once: the window system
    // sends the "3" to the help window, and the program reads it once the
    // help is hidden, before the main window is active again. It goes on
    // with the cell's typing: 123,00, on 04A and in 23's value.
    void a_key_typed_as_the_help_closes_goes_on_with_the_cell_being_typed_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("04A") << "04A";
        QTest::newRow("23, a row being changed") << "23";
    }

    void a_key_typed_as_the_help_closes_goes_on_with_the_cell_being_typed()
    {
        QFETCH(QString, codigo);
        QAbstractItemView *g = nullptr;
        if (codigo == u"04A") {
            FAZ(abreFicha({}, codigo));
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
            g = grade()->divisaoValores();
        } else {
            QVERIFY(abreLista23(3) > 0);
            g = lista()->Grid1;
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g), Espera_Maxima_ms);
            const Config_Bound::Definicao_Bound &def = lista()->Lista()->Definicao();
            g->setCurrentIndex(lista()->Lista()->index(1, def.Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos")));
        }
        const QModelIndex celula = g->currentIndex();
        Digita_Pela_Janela(janela.get(), "12");
        Tecla_Pela_Janela(janela.get(), Qt::Key_F1);
        QPointer<QWidget> ajuda = Janela_Ajuda();
        QVERIFY(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));

        Le_De_Uma_Vez({{ajuda, Qt::Key_Escape}, {ajuda, Qt::Key_3, QStringLiteral("3")}});
        QTRY_COMPARE_WITH_TIMEOUT(editor(janela->Formulario_Ficha()), QString("123|"), Espera_Maxima_ms);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        QCOMPARE(editor(janela->Formulario_Ficha()), QString("123|"));
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        QCOMPARE(celula.data().toString(), QString("123,00"));
    }
};

QTEST_MAIN(tst_Celula_Digitada)
#include "tst_Celula_Digitada.moc"
