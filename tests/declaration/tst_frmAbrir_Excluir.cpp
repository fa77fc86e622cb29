/*
 * Exercises the dialogs that open and delete stored declarations, against a temporary program that
 * starts each test with three declarations. A test queues a lambda in dialogos before the click
 * that raises the confirmation; the lambda plays the user inside that click, and the checks follow
 * once the click returns. Outcomes are read from the rows left in the database, from the dialog's
 * list and selection, and from globals in User_Types_Public and VarPublica. The index into chaves,
 * Nomes and Cnpjs is also the row in a freshly opened list, which lets the tests speak of rows and
 * keys alike.
 */
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"
#include "declaration/Lista_Declaracoes.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "declaration/frmExcluir_Decla.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Three stored declarations, in the order the lists show them (by name).
const QStringList Nomes = {QStringLiteral("Alfa Comercio Ltda"), QStringLiteral("Beta Industria Ltda"),
                           QStringLiteral("Gama Servicos Ltda")};
// Paired with Nomes by index: Cria uses the same i for both. These are the bare 14 digits, without
// punctuation.
const QStringList Cnpjs = {QStringLiteral("11222333000181"), QStringLiteral("22333444000155"),
                           QStringLiteral("33444555000120")};

// Every row a declaration has, table by table, its children included.
QMap<QString, QStringList> Retrato(int declaracao)
{
    // Keyed by table so that two snapshots compare with ==. They are equal when each table gives
    // the same rows in the same order, so a lost, added or reordered row shows up.
    QMap<QString, QStringList> retrato;
    // The tables come from the program's own list, so a table added there is covered here without
    // a change.
    for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
        retrato[tabela] = Teste::Linhas(tabela, declaracao);
    return retrato;
}

// Adds up the rows of the snapshot over its tables. Zero after a deletion means that no row was
// left behind, child rows included.
int Linhas_Restantes(int declaracao)
{
    int total = 0;
    // The range-for keeps the temporary snapshot alive until the loop ends. Iterating a QMap gives
    // its values, here the rows of one table.
    for (const QStringList &linhas : Retrato(declaracao))
        total += int(linhas.size());
    return total;
}

// Chooses among the buttons of the question asked about several declarations, hence index 1; index
// 0 holds the pair used for a single one. A text that matches none of the three, such as
// "Cancelar", gives cmdNenhuma.
QPushButton *Botao_Resposta(frmConfirma_Exclusao *c, const QString &resposta)
{
    if (resposta == u"Sim")
        return c->cmdsim[1];
    if (resposta == u"Não")
        return c->cmdNao[1];
    if (resposta == u"Todas")
        return c->cmdTodas;
    return c->cmdNenhuma;
}

}

// Qt Test calls init before and cleanup after each data row as well as each plain test, so
// deletions made in one row do not reach the next. The object itself is the same throughout, which
// is why init must reset the members.
class tst_frmAbrir_Excluir : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Collects in pedidos the messages raised by the program, whose text a test can read
    // afterwards.
    std::unique_ptr<ScriptedResponder> respostas;
    // Holds the queued answers to dialogs and, in mostrados, the names of the dialogs shown.
    std::unique_ptr<DialogosRoteirizados> dialogos;
    // In_Declaracao of each declaration made by init, in the order of Nomes.
    QList<int> chaves;

    // A declaration as the new-declaration dialog makes it, with its sheet
    // rows, and rows of its own in parent and child tables.
    int Cria(int i)
    {
        tpNovaDeclaracao nova = Teste::Nova();
        nova.Nu_CNPJ = Cnpjs[i];
        const int chave = Teste::Cria(nova);
        // Zero tells init that creation failed; the rows below need a real key to hang on.
        if (chave == 0)
            return 0;
        // The lists sort by name, so each declaration needs its own name for its row number to be
        // known beforehand.
        Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET No_Nome_Empresarial = ? WHERE In_Declaracao = ?"),
                       {Nomes[i], chave});
        // Passed to the inserts whose generated key is needed, since lastInsertId is read from the
        // query that ran them.
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem, "
                                      "No_Descricao) VALUES (?, '30', 1, ?)"),
                       {chave, Nomes[i]}, &q);
        // The child table refers to its parent by this generated key, not by In_Declaracao. It is
        // read now because the next insert through q replaces it.
        const int operacao = q.lastInsertId().toInt();
        Banco::Executa(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                      "No_Empresa) VALUES (?, '31', ?)"),
                       {operacao, Nomes[i]});
        Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, ?)"),
                       {chave, Nomes[i]}, &q);
        // Also a child without In_Declaracao of its own: a deletion that looked for the
        // declaration's key alone would leave it orphaned.
        Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)"),
                       {q.lastInsertId()});
        return chave;
    }

    // Adds the rows one by one to whatever is selected already, so the order of linhas becomes the
    // order of selection. With {2, 0, 1}, Selecionadas() gives the keys of rows 2, 0 and 1 in that
    // order.
    void Seleciona(frmExcluir_Decla &dialogo, const QList<int> &linhas)
    {
        for (int linha : linhas)
            dialogo.grdExcluir->selectionModel()->select(dialogo.lista->index(linha, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Looks at the DECLARACAO row alone. Child rows need Linhas_Restantes or Retrato.
    bool Armazenada(int chave)
    {
        return Teste::Conta(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}) == 1;
    }

private slots:
    void init()
    {
        // Comes first because the preparation and the inserts below work on the database this
        // opens.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        chaves.clear();
        for (int i = 0; i < Nomes.size(); ++i) {
            chaves << Cria(i);
            // A failed QVERIFY here ends init, and Qt Test then skips the test body, so no test
            // runs with a missing key.
            QVERIFY(chaves.last() > 0);
        }
        // These globals outlive the fixture, so they are put in a known state: no open declaration
        // and no confirmed choice.
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Escolha_Confirmada = 0;
    }

    void cleanup()
    {
        // Undone in the reverse order of init, so the scripted answers go before the program they
        // were set up on.
        dialogos.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    // The declarations are asked about in the order they were selected (the
    // third row, then the first, then the second), and each answer acts on
    // the declaration it was asked about, however the list's rows moved after
    // the deletions before it. The others keep every row.
    void each_answer_acts_on_the_declaration_asked_about_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QList<int>>("excluidas");   // rows of the list
        // Questions come for rows 2, 0, 1. The only "Sim" is the second answer, so it falls on row
        // 0; in the next case the first and third answers fall on rows 2 and 1.
        QTest::newRow("Não, Sim, Não") << QStringList{"Não", "Sim", "Não"} << QList<int>{0};
        QTest::newRow("Sim, Não, Sim") << QStringList{"Sim", "Não", "Sim"} << QList<int>{2, 1};
        QTest::newRow("Sim, Todas") << QStringList{"Sim", "Todas"} << QList<int>{2, 0, 1};
        // "Não" keeps row 2, and "Todas" then deletes the one being asked about and the one still
        // waiting, rows 0 and 1. "Cancelar" in the next case leaves those two alone but does not
        // bring back row 2.
        QTest::newRow("Não, Todas") << QStringList{"Não", "Todas"} << QList<int>{0, 1};
        QTest::newRow("Sim, Cancelar") << QStringList{"Sim", "Cancelar"} << QList<int>{2};
    }

    void each_answer_acts_on_the_declaration_asked_about()
    {
        // The fetched list hides the member of the same name for the rest of this function.
        QFETCH(QStringList, respostas);
        QFETCH(QList<int>, excluidas);
        const QList<int> ordem = {2, 0, 1};
        QMap<int, QMap<QString, QStringList>> antes;
        for (int chave : chaves) {
            antes[chave] = Retrato(chave);
            // Cria inserts four rows besides the declaration itself, so a good snapshot has more
            // than four. Without this check, empty snapshots would make the comparisons below pass
            // while proving nothing.
            QVERIFY(Linhas_Restantes(chave) > 4);
        }

        frmExcluir_Decla excluir;
        excluir.show();
        Seleciona(excluir, ordem);
        QCOMPARE(excluir.Selecionadas(), (QList<int>{chaves[2], chaves[0], chaves[1]}));
        QVERIFY(excluir.cmdOk->isEnabled());

        QStringList perguntados;
        bool fechouAntes = false;
        bool fechouNoFim = false;
        // Runs during the click on cmdOk, so the locals it captures by reference are still alive.
        // Outcomes leave it through flags, because QVERIFY returns without a value and cannot
        // stand in a lambda that returns int.
        dialogos->responde([&](QDialog *d) {
            auto *c = qobject_cast<frmConfirma_Exclusao *>(d);
            d->show();
            for (const QString &resposta : respostas) {
                // Pressing a button of a closed dialog would prove nothing, so an early close is
                // noted and the remaining answers are dropped.
                if (!d->isVisible()) {
                    fechouAntes = true;
                    break;
                }
                // Read before the press, which moves the label on to the next declaration.
                perguntados << c->lblNome->text();
                Botao_Resposta(c, resposta)->click();
            }
            fechouNoFim = !d->isVisible();
            return d->result();
        });
        excluir.cmdOk->click();

        // One name for several questions: the same dialog asks them one after another.
        QCOMPARE(dialogos->mostrados, QStringList{"frmConfirma_Exclusao"});
        // Counts what was selected, not what was deleted, so it is 3 even where a single "Sim" was
        // given.
        QCOMPARE(VarPublica::Qtd_Declaracoes_Selecionadas, 3);
        QVERIFY2(!fechouAntes, "the confirmation closed before the last answer");
        QVERIFY2(fechouNoFim, "the confirmation stayed open after the last answer");
        // One name per answer given, not per declaration. For "Sim, Todas" that is Gama and Alfa:
        // "Todas" settles Beta without a question about it.
        QStringList esperados;
        for (int i = 0; i < respostas.size(); ++i)
            esperados << Nomes[ordem[i]];
        QCOMPARE(perguntados, esperados);

        for (int linha = 0; linha < chaves.size(); ++linha) {
            const int chave = chaves[linha];
            if (excluidas.contains(linha)) {
                QVERIFY2(!Armazenada(chave), qPrintable(Nomes[linha]));
                QCOMPARE(Linhas_Restantes(chave), 0);
            } else {
                QVERIFY2(Armazenada(chave), qPrintable(Nomes[linha]));
                // Compares whole snapshots, so a deletion that reached into a neighbour's child
                // rows is caught even though its DECLARACAO row survives.
                QCOMPARE(Retrato(chave), antes[chave]);
            }
        }

        // The list shows what is left, nothing selected; with nothing left the dialog closed.
        const int restantes = int(chaves.size() - excluidas.size());
        // For "Sim, Todas" this is 3 - 3 = 0, so the dialog must have closed; for "Sim, Não, Sim"
        // one row stays and so does the dialog.
        QCOMPARE(excluir.lista->rowCount(), restantes);
        QCOMPARE(excluir.isVisible(), restantes > 0);
        if (restantes > 0) {
            QVERIFY(!excluir.grdExcluir->selectionModel()->hasSelection());
            QVERIFY(!excluir.cmdOk->isEnabled());
            QVERIFY(excluir.cmdCancelar->isDefault());
        }
    }

    // One declaration selected: only "&Sim" and "&Não". "&Não" keeps it; "&Sim"
    // deletes it and, being the open one, clears the current record.
    void one_declaration_is_asked_with_yes_and_no()
    {
        User_Types_Public::Carrega_Declaracao_Corrente(Teste::Linha_Declaracao(chaves[1]));
        frmExcluir_Decla excluir;
        excluir.show();

        // Queues one answer, so it must be called again before each click on cmdOk.
        const auto responde = [&](bool sim) {
            // sim is captured by value because the inner lambda runs later, after this one has
            // returned and its parameter is gone.
            dialogos->responde([sim](QDialog *d) {
                auto *c = qobject_cast<frmConfirma_Exclusao *>(d);
                d->show();
                // With the wrong set of buttons nothing is pressed, so the declaration stays and
                // the check after "&Sim" fails.
                if (!c->panBotoes[0]->isVisible() || c->panBotoes[1]->isVisible() || c->cmdTodas->isVisible())
                    return -1;
                (sim ? c->cmdsim[0] : c->cmdNao[0])->click();
                return d->isVisible() ? -2 : d->result();
            });
        };
        responde(false);
        Seleciona(excluir, {1});
        excluir.cmdOk->click();
        QCOMPARE(dialogos->mostrados.size(), 1);
        QVERIFY(Armazenada(chaves[1]));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[1]);

        responde(true);
        // Selecting row 1 again does no harm if it is still selected, so this does not depend on
        // what "&Não" does to the selection.
        Seleciona(excluir, {1});
        excluir.cmdOk->click();
        QVERIFY(!Armazenada(chaves[1]));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);
        QVERIFY(Armazenada(chaves[0]) && Armazenada(chaves[2]));
        QCOMPARE(excluir.lista->rowCount(), 2);
        QVERIFY(excluir.isVisible());
    }

    // Enter in the question presses the button the focus is on: a user who
    // changes their mind by keys deletes nothing. Enter held with a modifier
    // presses nothing; the keypad's Enter is Enter. Asked about the first
    // row chosen, then the second.
    void enter_answers_with_the_focused_button_data()
    {
        QTest::addColumn<int>("escolhidas");     // rows chosen, from the first
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QList<int>>("excluidas");
        QTest::addColumn<bool>("aberta");        // the question still open after the key
        // The columns are plain int, so keys and modifiers travel as numbers; the test turns the
        // modifiers back into Qt flags.
        const int enter = Qt::Key_Return;
        const int nenhum = Qt::NoModifier;
        QTest::newRow("one, Sim") << 1 << "cmdsim_0" << enter << nenhum << QList<int>{0} << false;
        QTest::newRow("one, Não") << 1 << "cmdNao_0" << enter << nenhum << QList<int>{} << false;
        // The keypad's Enter arrives with KeypadModifier set, so this one modifier must not count
        // as a key held down.
        QTest::newRow("one, Não, keypad Enter")
            << 1 << "cmdNao_0" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QList<int>{} << false;
        QTest::newRow("one, Sim, Ctrl+Enter")
            << 1 << "cmdsim_0" << enter << int(Qt::ControlModifier) << QList<int>{} << true;
        QTest::newRow("one, Não, Shift+Enter")
            << 1 << "cmdNao_0" << enter << int(Qt::ShiftModifier) << QList<int>{} << true;
        // With two chosen, "&Sim" deletes row 0 and the question goes on to row 1, so it is still
        // open, as after "&Não". "&Todas" and "&Cancelar" settle both at once and close it.
        QTest::newRow("two, Sim") << 2 << "cmdsim_1" << enter << nenhum << QList<int>{0} << true;
        QTest::newRow("two, Não") << 2 << "cmdNao_1" << enter << nenhum << QList<int>{} << true;
        QTest::newRow("two, Todas") << 2 << "cmdTodas" << enter << nenhum << QList<int>{0, 1} << false;
        QTest::newRow("two, Cancelar") << 2 << "cmdNenhuma" << enter << nenhum << QList<int>{} << false;
        QTest::newRow("two, Cancelar, Alt+Enter")
            << 2 << "cmdNenhuma" << enter << int(Qt::AltModifier) << QList<int>{} << true;
    }

    // Focus and keys depend on the active window, so each dialog must be active before a key is
    // sent. The lambda gives up early where that fails, and pressionada then stays false, which
    // tells a key that was not sent from one that had no effect.
    void enter_answers_with_the_focused_button()
    {
        using namespace Teclado_Dialogo;
        QFETCH(int, escolhidas);
        QFETCH(QString, botao);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QList<int>, excluidas);
        QFETCH(bool, aberta);
        frmExcluir_Decla excluir;
        QVERIFY(Ativa(&excluir));
        QList<int> linhas;
        for (int linha = 0; linha < escolhidas; ++linha)
            linhas << linha;
        Seleciona(excluir, linhas);

        bool pressionada = false;
        bool abertaAposTecla = false;
        dialogos->responde([&](QDialog *d) {
            auto *alvo = d->findChild<QPushButton *>(botao);
            if (!Ativa(d) || !Le_Pergunta(d) || !alvo || !alvo->isVisible())
                return int(QDialog::Rejected);
            alvo->setFocus(Qt::TabFocusReason);
            // The key is sent only once the button really has the focus; otherwise it would test
            // whichever button had it.
            if (!ESPERA_REGISTRADA(QApplication::focusWidget() == alvo))
                return int(QDialog::Rejected);
            Tecla_Pela_Janela(alvo, tecla, Qt::KeyboardModifiers(modificadores));
            pressionada = true;
            // Read before the reject below, which would hide whether the key itself closed the
            // question.
            abertaAposTecla = d->isVisible();
            // A question left open by the key has to be ended here for the click on cmdOk to
            // finish.
            if (abertaAposTecla)
                d->reject();
            return d->result();
        });
        FAZ(excluir.cmdOk->click());
        QCOMPARE(dialogos->mostrados, QStringList{"frmConfirma_Exclusao"});
        QVERIFY2(pressionada, qPrintable(botao + QStringLiteral(" never had the focus in the active question")));
        QCOMPARE(abertaAposTecla, aberta);
        // The two sides must be opposite: stored when the row is not listed as deleted, and gone
        // when it is.
        for (int linha = 0; linha < chaves.size(); ++linha)
            QVERIFY2(Armazenada(chaves[linha]) != excluidas.contains(linha), qPrintable(Nomes[linha]));
    }

    // Three declarations chosen, "&Sim" pressed on the first and Enter typed
    // on, read as a busy machine reads them: a Return typed with the click on
    // "&Sim", or a second Return typed after the one that pressed it (read
    // while the first is deleted, or once its deletion is over), or the Enter
    // that pressed "&Sim" held on, its repeats read once the next question is
    // up. Only the first declaration is deleted: the question about the
    // second waits, shown as the first was (the dialog's size and its
    // buttons' place unchanged by the progress bar shown meanwhile), and the
    // keys typed during the deletion go nowhere, the delete dialog under it
    // untouched once the questions are answered.
    void enter_typed_on_while_a_declaration_is_deleted_answers_no_question_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::newRow("a Return typed with the click on Sim") << "click, Return";
        QTest::newRow("Return Return") << "Return, Return";
        QTest::newRow("the Enter held") << "held";
    }

    void enter_typed_on_while_a_declaration_is_deleted_answers_no_question()
    {
        using namespace Teclado_Dialogo;
        QFETCH(QString, teclas);
        frmExcluir_Decla excluir;
        QVERIFY(Ativa(&excluir));
        Seleciona(excluir, {0, 1, 2});
        QString perguntada;
        QRect botoes, botoesDepois;
        QSize tamanho, tamanhoDepois;
        dialogos->responde([&](QDialog *d) {
            auto *c = qobject_cast<frmConfirma_Exclusao *>(d);
            if (!Ativa(d) || !Le_Pergunta(d))
                return int(QDialog::Rejected);
            // Place and size are taken before a key is sent, to compare with those of the second
            // question.
            botoes = c->panBotoes[1]->geometry();
            tamanho = d->size();
            c->cmdsim[1]->setFocus();
            // The Enter held goes through its own helper. The other cases hand over both events
            // together, so the second is already waiting while the first is handled.
            if (teclas == u"held")
                Tecla_Segurada(d, d, Qt::Key_Return, QStringLiteral("\r"));
            else if (teclas == u"click, Return")
                Le_De_Uma_Vez({{c->cmdsim[1]}, {d, Qt::Key_Return}});
            else
                Le_De_Uma_Vez({{d, Qt::Key_Return}, {d, Qt::Key_Return}});
            // What the window system sent meanwhile is read before the answer.
            QCoreApplication::processEvents();
            // A question that waits for an answer is visible with its "&Não" enabled. If the stray
            // key closed the dialog, perguntada stays empty and the comparison below fails.
            if (d->isVisible() && c->cmdNao[1]->isEnabled()) {
                // With Alfa deleted this must be Beta, Nomes[1]. Had the stray key answered that
                // question too, the label would have moved on to Gama.
                perguntada = c->lblNome->text();
                // Applies a layout change that is still pending, so that the geometry read next is
                // the final one.
                d->layout()->activate();
                botoesDepois = c->panBotoes[1]->geometry();
                tamanhoDepois = d->size();
                // Ends the questions without deleting, so that Beta and Gama can be gone only
                // through a stray key.
                c->cmdNenhuma->click();
            }
            return d->result();
        });
        FAZ(excluir.cmdOk->click());

        QCOMPARE(perguntada, Nomes[1]);
        QCOMPARE(tamanhoDepois, tamanho);
        QCOMPARE(botoesDepois, botoes);
        QVERIFY(!Armazenada(chaves[0]));
        QVERIFY2(Armazenada(chaves[1]), "a key typed during the deletion answered the second question");
        QVERIFY(Armazenada(chaves[2]));
        // A key still queued must reach the delete dialog before its visibility is checked.
        QCoreApplication::processEvents();
        QVERIFY2(excluir.isVisible(), "a key typed during the deletion pressed a button of the delete dialog");
    }

    // A delete the database refuses is reported, ends the questions, and keeps
    // the declaration and the open record; those deleted before stay deleted.
    void a_refused_delete_is_reported_and_keeps_the_open_record()
    {
        // The trigger aborts the deletion of Beta alone. The key is written into the text because
        // SQLite accepts no bound parameters inside a trigger.
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON DECLARACAO WHEN old.In_Declaracao = %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END")
                                   .arg(chaves[1])));
        User_Types_Public::Carrega_Declaracao_Corrente(Teste::Linha_Declaracao(chaves[1]));
        const QMap<QString, QStringList> beta = Retrato(chaves[1]);

        frmExcluir_Decla excluir;
        excluir.show();
        // The order matters: Alfa is deleted before the refusal, Beta is refused, and Gama would
        // have come after it.
        Seleciona(excluir, {0, 1, 2});
        dialogos->responde([](QDialog *d) {
            d->show();
            qobject_cast<frmConfirma_Exclusao *>(d)->cmdTodas->click();
            return d->result();
        });
        excluir.cmdOk->click();

        // A single message, carrying the database's own text, though two of the three declarations
        // were not deleted.
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos[0].texto.contains(QStringLiteral("exclusão recusada")));
        QVERIFY(!Armazenada(chaves[0]));
        QVERIFY(Armazenada(chaves[1]));
        // The child rows are compared too, so any removed before the refusal must have been put
        // back.
        QCOMPARE(Retrato(chaves[1]), beta);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[1]);
        QVERIFY2(Armazenada(chaves[2]), "the questions end at the failure");
        QCOMPARE(excluir.lista->rowCount(), 2);
    }

    // "&Todas" selects every row (after those already selected) and, with
    // every row selected, clears the selection; "&Ok" follows the selection.
    void todas_toggles_the_selection()
    {
        frmExcluir_Decla excluir;
        excluir.show();
        QVERIFY(!excluir.cmdOk->isEnabled());
        QVERIFY(excluir.cmdCancelar->isDefault());

        Seleciona(excluir, {2});
        QVERIFY(excluir.cmdOk->isEnabled());
        QVERIFY(excluir.cmdOk->isDefault());
        excluir.cmdTodas->click();
        QCOMPARE(excluir.grdExcluir->selectionModel()->selectedRows().size(), 3);
        // Row 2 was selected first, so it stays in front, and "&Todas" appends rows 0 and 1 behind
        // it.
        QCOMPARE(excluir.Selecionadas(), (QList<int>{chaves[2], chaves[0], chaves[1]}));

        excluir.cmdTodas->click();
        QVERIFY(!excluir.grdExcluir->selectionModel()->hasSelection());
        QVERIFY(excluir.Selecionadas().isEmpty());
        QVERIFY(!excluir.cmdOk->isEnabled());
        QVERIFY(excluir.cmdCancelar->isDefault());
        // Clearing the selection also brings the current row back to the top.
        QCOMPARE(excluir.grdExcluir->currentIndex().row(), 0);

        // With "&Ok" off, Enter presses the default, "&Cancelar".
        QTest::keyClick(excluir.grdExcluir, Qt::Key_Return);
        QVERIFY(dialogos->mostrados.isEmpty());
        QVERIFY(!excluir.isVisible());
        QCOMPARE(excluir.result(), int(QDialog::Rejected));
    }

    // Tab and Shift+Tab leave the grid for the dialog's next or previous
    // control, in reading order ("&Todas" stands before "&Ok"), and keep the
    // current row and the choice, on which Enter then acts.
    void tab_leaves_the_grid_and_keeps_the_row_data()
    {
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QList<int>>("escolhidas");
        // Down goes from row 0 to row 1, and Shift+Down to row 2. The open dialog holds one row,
        // so {2} is left; the delete dialog extends the selection to {1, 2}.
        QTest::newRow("Abrir: Tab reaches Ok") << false << QList<int>{2};
        QTest::newRow("Excluir: two chosen, Tab reaches Todas") << true << QList<int>{1, 2};
    }

    void tab_leaves_the_grid_and_keeps_the_row()
    {
        using namespace Teclado_Dialogo;
        QFETCH(bool, excluir);
        QFETCH(QList<int>, escolhidas);
        // One of the two is filled and owns the dialog until the test ends. The plain pointers
        // below refer into it, so the steps that follow serve both dialogs.
        std::unique_ptr<frmAbrir_Decla> abrir;
        std::unique_ptr<frmExcluir_Decla> exclusao;
        QDialog *dialogo = nullptr;
        QTableView *grade = nullptr;
        QWidget *seguinte = nullptr;
        if (excluir) {
            exclusao = std::make_unique<frmExcluir_Decla>();
            dialogo = exclusao.get();
            grade = exclusao->grdExcluir;
            seguinte = exclusao->cmdTodas;
        } else {
            abrir = std::make_unique<frmAbrir_Decla>();
            dialogo = abrir.get();
            grade = abrir->grdAbrir;
            seguinte = abrir->cmdOk;
        }
        QVERIFY(Ativa(dialogo));
        // The focus reaches the grid some time after the window becomes active; keys sent earlier
        // could go elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), grade, Espera_Maxima_ms);

        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Linhas_Escolhidas(grade), escolhidas);
        QCOMPARE(grade->currentIndex().row(), 2);
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte);
        QCOMPARE(Linhas_Escolhidas(grade), escolhidas);
        // The current row is checked apart from the selection, since a view can move one without
        // the other.
        QCOMPARE(grade->currentIndex().row(), 2);
        Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), grade);
        QCOMPARE(Linhas_Escolhidas(grade), escolhidas);
        QCOMPARE(grade->currentIndex().row(), 2);

        Tecla(Qt::Key_Return);
        // No answer is queued for this question: it is enough that it was asked, and about two
        // declarations.
        if (excluir) {
            QCOMPARE(dialogos->mostrados, QStringList{"frmConfirma_Exclusao"});
            QCOMPARE(VarPublica::Qtd_Declaracoes_Selecionadas, 2);
        } else {
            QVERIFY(!abrir->isVisible());
            QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[2]);
        }
    }

    // The open dialog's list, and what opens a declaration: a double click on
    // a row, Enter on the current row; not a double click on a column header,
    // not "&Cancelar".
    // Two establishments of one company differ only at the end of their CNPJ:
    // the lists show every CNPJ whole.
    void the_lists_show_the_whole_cnpj()
    {
        tpNovaDeclaracao filial = Teste::Nova();
        // Shares its first eight digits with Cnpjs[0] and differs from 11222333000181 in the last
        // six, the part that a narrow column would cut.
        filial.Nu_CNPJ = QStringLiteral("11222333000262");
        QVERIFY(Teste::Cria(filial) > 0);
        User_Types_Public::Limpa_Declaracao_Corrente();
        frmAbrir_Decla abrir;
        frmExcluir_Decla excluir;
        for (QTableView *grade : {abrir.grdAbrir, excluir.grdExcluir}) {
            grade->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(grade->window(), Espera_Maxima_ms));
            // The three from init and the one just created.
            QCOMPARE(grade->model()->rowCount(), 4);
            for (int linha = 0; linha < 4; ++linha) {
                const QString mostrado = grade->model()->index(linha, 0).data().toString();
                // Rebuilds the punctuated form from the model's bare digits: 11222333000262
                // becomes 11.222.333/0002-62, which is wider than the digits alone.
                const QString cnpj = QStringLiteral("%1.%2.%3/%4-%5")
                                         .arg(mostrado.left(2), mostrado.mid(2, 3), mostrado.mid(5, 3),
                                              mostrado.mid(8, 4), mostrado.mid(12, 2));
                // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
                // protected in QTableView.
                QVERIFY2(static_cast<QAbstractItemView *>(grade)->sizeHintForColumn(0) <= grade->columnWidth(0),
                         qPrintable(cnpj));
                // Measures the punctuated text itself as well, so the check does not rest on the
                // view's own hint.
                QVERIFY2(grade->fontMetrics().horizontalAdvance(cnpj) < grade->columnWidth(0), qPrintable(cnpj));
            }
        }
    }

    // Each block has its own dialog, gone before the next opens, but the open declaration carries
    // over: it starts as row 0, becomes row 2, then row 1, and must still be row 1 after the
    // cancel.
    void the_open_dialog_opens_the_row_chosen()
    {
        User_Types_Public::Carrega_Declaracao_Corrente(Teste::Linha_Declaracao(chaves[0]));
        {
            frmAbrir_Decla abrir;
            abrir.show();
            QCOMPARE(abrir.lista->rowCount(), 3);
            const QAbstractItemModel *m = abrir.grdAbrir->model();
            QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("Ano-calendário"));
            QCOMPARE(m->index(1, 1).data().toString(), Nomes[1]);
            QCOMPARE(m->index(1, 2).data().toString(), QString("Original"));
            QCOMPARE(m->index(1, 3).data().toString(), QString("2010"));

            QHeaderView *cabecalho = abrir.grdAbrir->horizontalHeader();
            // Ten pixels inside the name column's header and halfway down, clear of the edge where
            // a double click would resize the column.
            const QPoint secao(cabecalho->sectionViewportPosition(1) + 10, cabecalho->height() / 2);
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, secao);
            QTest::mouseDClick(cabecalho->viewport(), Qt::LeftButton, {}, secao);
            QVERIFY(abrir.isVisible());
            QCOMPARE(VarPublica::Escolha_Confirmada, short(0));

            // visualRect is in viewport coordinates, so the mouse events go to the viewport and
            // not to the grid.
            const QPoint celula = abrir.grdAbrir->visualRect(abrir.lista->index(2, 1)).center();
            QTest::mouseClick(abrir.grdAbrir->viewport(), Qt::LeftButton, {}, celula);
            QTest::mouseDClick(abrir.grdAbrir->viewport(), Qt::LeftButton, {}, celula);
            QVERIFY(!abrir.isVisible());
            QCOMPARE(abrir.result(), int(QDialog::Accepted));
            // A confirmed choice is stored as -1; zero means none.
            QCOMPARE(VarPublica::Escolha_Confirmada, short(-1));
            QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[2]);
            QCOMPARE(User_Types_Public::Declaracao_Corrente.Nu_CNPJ, Cnpjs[2]);
        }
        {
            frmAbrir_Decla abrir;
            abrir.show();
            // A fresh dialog starts on row 0, so one Down reaches row 1, Beta.
            QTest::keyClick(abrir.grdAbrir, Qt::Key_Down);
            QTest::keyClick(abrir.grdAbrir, Qt::Key_Return);
            QVERIFY(!abrir.isVisible());
            QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[1]);
        }
        {
            frmAbrir_Decla abrir;
            abrir.show();
            QTest::keyClick(abrir.grdAbrir, Qt::Key_Down);
            abrir.cmdCancelar->click();
            QVERIFY(!abrir.isVisible());
            // It was -1 after the first opening, so zero here shows that it was written again. The
            // row moved to with Down must not have become the open declaration.
            QCOMPARE(VarPublica::Escolha_Confirmada, short(0));
            QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, chaves[1]);
        }
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_frmAbrir_Excluir)
#include "tst_frmAbrir_Excluir.moc"
