#include "TestSupport.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// A window holding a form (a first field, a grid with a cell editor of its
// own, a last field) beside a field outside the form, which has the focus
// when the form is given it back.
struct Janela_Com_Formulario
{
    QWidget janela;
    QLineEdit *fora = new QLineEdit(&janela);
    QWidget *formulario = new QWidget(&janela);
    QLineEdit *primeiro = new QLineEdit(formulario);
    QTableView *grade = new QTableView(formulario);
    QLineEdit *editor = new QLineEdit(grade->viewport());
    QLineEdit *ultimo = new QLineEdit(formulario);
    QStandardItemModel modelo{2, 2};

    Janela_Com_Formulario()
    {
        auto *campos = new QHBoxLayout(formulario);
        campos->addWidget(primeiro);
        campos->addWidget(grade);
        campos->addWidget(ultimo);
        auto *lados = new QHBoxLayout(&janela);
        lados->addWidget(fora);
        lados->addWidget(formulario);
        grade->setModel(&modelo);
    }
};

}

class tst_Formularios_Janela : public QObject
{
    Q_OBJECT

    static void mostra(Janela_Com_Formulario &j)
    {
        j.janela.show();
        j.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
    }

    // The place of the user in a form like the fixture's, on its last field.
    static void lembradoNoUltimo(Formularios::Lugar_Formulario &lembrado)
    {
        Janela_Com_Formulario primeira;
        FAZ(mostra(primeira));
        primeira.ultimo->setFocus();
        lembrado = Formularios::Lugar_Foco(primeira.formulario);
    }

    // The fixture's control that has the focus, by its name in the fixture.
    static QString nomeDoFoco(const Janela_Com_Formulario &j)
    {
        const std::pair<const char *, QWidget *> nomes[] = {{"fora", j.fora}, {"formulario", j.formulario},
                                                            {"primeiro", j.primeiro}, {"grade", j.grade},
                                                            {"editor", j.editor}, {"ultimo", j.ultimo}};
        for (const auto &[n, w] : nomes)
            if (w && QApplication::focusWidget() == w)
                return QString::fromLatin1(n);
        return QStringLiteral("outro");
    }

private slots:
    // What takes the focus given back to a form: the field that had it last,
    // else the nearest control around it that can take it, else the form's
    // first field; a form just opened, or one that holds the focus itself,
    // gets it as a whole, to place it itself.
    void a_form_given_the_focus_back_types_where_it_was_left_data()
    {
        using Preparo = std::function<void(Janela_Com_Formulario &)>;
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<bool>("recemAberto");
        QTest::addColumn<QString>("foco");
        QTest::newRow("the field it had") << Preparo([](Janela_Com_Formulario &j) { j.ultimo->setFocus(); })
                                          << false << "ultimo";
        QTest::newRow("a cell editor closed since") << Preparo([](Janela_Com_Formulario &j) {
            j.editor->setFocus();
            j.fora->setFocus();
            j.editor->hide();
        }) << false << "grade";
        QTest::newRow("a field switched off since") << Preparo([](Janela_Com_Formulario &j) {
            j.ultimo->setFocus();
            j.fora->setFocus();
            j.ultimo->setEnabled(false);
        }) << false << "primeiro";
        // The control that had it is gone: the form's first field, not the
        // form as a whole, which would take no typing.
        QTest::newRow("a cell editor deleted since") << Preparo([](Janela_Com_Formulario &j) {
            j.editor->setFocus();
            j.fora->setFocus();
            delete std::exchange(j.editor, nullptr);
        }) << false << "primeiro";
        QTest::newRow("the form itself had it") << Preparo([](Janela_Com_Formulario &j) {
            j.formulario->setFocusPolicy(Qt::StrongFocus);
            j.formulario->setFocus();
        }) << false << "formulario";
        QTest::newRow("just opened") << Preparo([](Janela_Com_Formulario &j) { j.ultimo->setFocus(); }) << true
                                     << "formulario";
    }

    void a_form_given_the_focus_back_types_where_it_was_left()
    {
        QFETCH(std::function<void(Janela_Com_Formulario &)>, preparo);
        QFETCH(bool, recemAberto);
        QFETCH(QString, foco);
        Janela_Com_Formulario j;
        FAZ(mostra(j));
        preparo(j);
        j.fora->setFocus();
        QCOMPARE(QApplication::focusWidget(), j.fora);

        Formularios::Foca_Campo_Formulario(j.formulario, recemAberto);
        QCOMPARE(nomeDoFoco(j), foco);
    }

    // The user's place taken from one instance of a form and given back in
    // another, made again as the view opens again, which may differ.
    void the_users_place_comes_back_in_the_form_made_again_data()
    {
        using Passo = std::function<void(Janela_Com_Formulario &)>;
        QTest::addColumn<Passo>("lugar");     // where the user is in the first instance
        QTest::addColumn<Passo>("muda");      // how the second instance differs
        QTest::addColumn<bool>("volta");      // the place is given back
        QTest::addColumn<QString>("foco");
        QTest::addColumn<int>("cursor");      // in the last field; -1 for none
        QTest::addColumn<int>("linha");       // the grid's current row
        const Passo igual = [](Janela_Com_Formulario &) {};
        const Passo noUltimo = [](Janela_Com_Formulario &j) {
            j.ultimo->setText(QStringLiteral("ABCDE"));
            j.ultimo->setFocus();
            j.ultimo->setCursorPosition(4);
        };
        const Passo noEditor = [](Janela_Com_Formulario &j) {
            j.grade->setCurrentIndex(j.modelo.index(1, 1));
            j.editor->setFocus();
        };
        // The two fields are unnamed line edits of one form: told apart by their order.
        QTest::newRow("the second of two unnamed fields") << noUltimo << Passo([](Janela_Com_Formulario &j) {
            j.ultimo->setText(QStringLiteral("ABCDE"));
        }) << true << "ultimo" << 4 << 0;
        QTest::newRow("a caret past a shorter text") << noUltimo << Passo([](Janela_Com_Formulario &j) {
            j.ultimo->setText(QStringLiteral("AB"));
        }) << true << "ultimo" << 2 << 0;
        QTest::newRow("a hidden field") << noUltimo << Passo([](Janela_Com_Formulario &j) { j.ultimo->hide(); })
                                        << false << "fora" << -1 << 0;
        QTest::newRow("a disabled field") << noUltimo << Passo([](Janela_Com_Formulario &j) {
            j.ultimo->setEnabled(false);
        }) << false << "fora" << -1 << 0;
        // A cell editor of the first instance is not in the second: its grid
        // takes the focus, on the same cell.
        QTest::newRow("a step of the path missing") << noEditor << Passo([](Janela_Com_Formulario &j) {
            delete std::exchange(j.editor, nullptr);
        }) << true << "grade" << -1 << 1;
        QTest::newRow("fewer grid rows") << noEditor << Passo([](Janela_Com_Formulario &j) {
            j.modelo.removeRow(1);
        }) << true << "editor" << -1 << 0;
        // A record list's chosen row, while the focus is on a field outside its grid.
        QTest::newRow("the grid's row, the focus on a field") << Passo([](Janela_Com_Formulario &j) {
            j.grade->setCurrentIndex(j.modelo.index(1, 0));
            j.primeiro->setFocus();
        }) << igual << true << "primeiro" << -1 << 1;
    }

    void the_users_place_comes_back_in_the_form_made_again()
    {
        QFETCH(std::function<void(Janela_Com_Formulario &)>, lugar);
        QFETCH(std::function<void(Janela_Com_Formulario &)>, muda);
        QFETCH(bool, volta);
        QFETCH(QString, foco);
        QFETCH(int, cursor);
        QFETCH(int, linha);
        Formularios::Lugar_Formulario lembrado;
        {
            Janela_Com_Formulario primeira;
            FAZ(mostra(primeira));
            lugar(primeira);
            lembrado = Formularios::Lugar_Foco(primeira.formulario);
        }
        Janela_Com_Formulario j;
        j.grade->setCurrentIndex(j.modelo.index(0, 0));
        muda(j);
        FAZ(mostra(j));
        j.fora->setFocus();

        QCOMPARE(Formularios::Volta_Ao_Lugar(j.formulario, lembrado), volta);
        QCOMPARE(nomeDoFoco(j), foco);
        if (cursor >= 0)
            QCOMPARE(j.ultimo->cursorPosition(), cursor);
        QCOMPARE(j.grade->currentIndex().row(), linha);
    }

    // A form just shown places its focus once through the one placer, which
    // gives it the user's place handed to it, or else runs the form's own
    // placement; once the place is given back, a later placement of the form
    // (one it makes once laid out) leaves the focus, and what was typed
    // there, as they are.
    void a_form_just_shown_takes_the_place_handed_to_it_once_data()
    {
        QTest::addColumn<bool>("dado");       // a place handed to the form
        QTest::addColumn<bool>("casa");       // a control of it matches the place
        QTest::addColumn<QString>("foco");
        QTest::newRow("no place handed") << false << false << "primeiro";
        QTest::newRow("the user's place") << true << true << "ultimo";
        QTest::newRow("a place no control matches") << true << false << "primeiro";
    }

    void a_form_just_shown_takes_the_place_handed_to_it_once()
    {
        QFETCH(bool, dado);
        QFETCH(bool, casa);
        QFETCH(QString, foco);
        Formularios::Lugar_Formulario lembrado;
        FAZ(lembradoNoUltimo(lembrado));
        Janela_Com_Formulario j;
        if (!casa)
            j.ultimo->setObjectName(QStringLiteral("outro"));
        if (dado)
            Formularios::Da_Lugar(j.formulario, lembrado);
        FAZ(mostra(j));
        int propria = 0;
        const auto primeiroCampo = [&] {
            ++propria;
            j.primeiro->setFocus();
        };

        QCOMPARE(Formularios::Coloca_Foco(j.formulario, primeiroCampo), dado && casa);
        QCOMPARE(nomeDoFoco(j), foco);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(Formularios::Coloca_Foco(j.formulario, primeiroCampo), dado && casa);
        QCOMPARE(propria, dado && casa ? 0 : 2);
        QCOMPARE(nomeDoFoco(j), foco);
        const auto *digitado = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(digitado);
        QCOMPARE(digitado->text(), QStringLiteral("12"));
        QCOMPARE(digitado->cursorPosition(), 2);
    }

    // The opening over (the events pending as the place was given back have
    // run), a placement of the form is its own again; a place handed to it
    // anew is given back at its next placement.
    void a_placement_after_the_opening_is_the_forms_own()
    {
        Formularios::Lugar_Formulario lembrado;
        FAZ(lembradoNoUltimo(lembrado));
        Janela_Com_Formulario j;
        Formularios::Da_Lugar(j.formulario, lembrado);
        FAZ(mostra(j));
        int propria = 0;
        const auto primeiroCampo = [&] {
            ++propria;
            j.primeiro->setFocus();
        };
        QVERIFY(Formularios::Coloca_Foco(j.formulario, primeiroCampo));
        QCOMPARE(nomeDoFoco(j), QStringLiteral("ultimo"));

        QVERIFY(Espera_Temporizadores(0));
        QVERIFY(!Formularios::Coloca_Foco(j.formulario, primeiroCampo));
        QCOMPARE(propria, 1);
        QCOMPARE(nomeDoFoco(j), QStringLiteral("primeiro"));

        Formularios::Da_Lugar(j.formulario, lembrado);
        QVERIFY(Formularios::Coloca_Foco(j.formulario, primeiroCampo));
        QCOMPARE(propria, 1);
        QCOMPARE(nomeDoFoco(j), QStringLiteral("ultimo"));
    }

    // The place of a command that makes the sheet's form again goes to that
    // form, of the same sheet, once; a command that ends by an exception
    // leaves none for the next opening of the sheet, which places its focus
    // its own way.
    void a_commands_place_goes_to_the_form_made_again_only_while_it_runs_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("the command runs") << false;
        QTest::newRow("the command fails") << true;
    }

    void a_commands_place_goes_to_the_form_made_again_only_while_it_runs()
    {
        QFETCH(bool, falha);
        const Formularios::Chave_Lugar chave{7, QStringLiteral("04A")};
        auto aberta = std::make_unique<Janela_Com_Formulario>();
        FAZ(mostra(*aberta));
        aberta->ultimo->setFocus();
        std::unique_ptr<Janela_Com_Formulario> nova;
        const auto refaz = [&] {
            aberta.reset();
            nova = std::make_unique<Janela_Com_Formulario>();
            Formularios::Da_Lugar_Pendente(nova->formulario, {8, QStringLiteral("04A")});
            Formularios::Da_Lugar_Pendente(nova->formulario, chave);
        };
        try {
            Formularios::Comando_No_Lugar([&]() -> QWidget * { return aberta ? aberta->formulario : nullptr; }, {},
                                          [&] {
                                              if (falha)
                                                  throw std::runtime_error("falha");
                                              refaz();
                                          },
                                          chave);
        } catch (const std::runtime_error &) {
            refaz();
        }
        FAZ(mostra(*nova));
        const auto primeiroCampo = [&] { nova->primeiro->setFocus(); };
        QCOMPARE(Formularios::Coloca_Foco(nova->formulario, primeiroCampo), !falha);
        QCOMPARE(nomeDoFoco(*nova), QString(falha ? "primeiro" : "ultimo"));
    }

    // A grid comes back scrolled as the user left it (the lines in sight
    // above the cell kept), not merely as far as its cell needs.
    void a_grid_comes_back_scrolled_as_it_was_left()
    {
        Formularios::Lugar_Formulario lembrado;
        int topo = 0;
        {
            Janela_Com_Formulario primeira;
            primeira.modelo.setRowCount(80);
            FAZ(mostra(primeira));
            primeira.grade->verticalScrollBar()->setValue(40);
            topo = primeira.grade->verticalScrollBar()->value();
            QVERIFY(topo > 0);
            primeira.grade->setCurrentIndex(primeira.modelo.index(topo, 1));
            primeira.grade->setFocus();
            QCOMPARE(primeira.grade->verticalScrollBar()->value(), topo);
            lembrado = Formularios::Lugar_Foco(primeira.formulario);
        }
        Janela_Com_Formulario j;
        j.modelo.setRowCount(80);
        FAZ(mostra(j));
        j.fora->setFocus();

        QVERIFY(Formularios::Volta_Ao_Lugar(j.formulario, lembrado));
        QCOMPARE(nomeDoFoco(j), QStringLiteral("grade"));
        QCOMPARE(j.grade->currentIndex(), j.modelo.index(topo, 1));
        QCOMPARE(j.grade->verticalScrollBar()->value(), topo);
    }
};

QTEST_MAIN(tst_Formularios_Janela)
#include "tst_Formularios_Janela.moc"
