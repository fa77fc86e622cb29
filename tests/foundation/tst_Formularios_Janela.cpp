#include "TestSupport.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <functional>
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
        j.janela.show();
        j.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela, Espera_Maxima_ms));
        preparo(j);
        j.fora->setFocus();
        QCOMPARE(QApplication::focusWidget(), j.fora);

        Formularios::Foca_Campo_Formulario(j.formulario, recemAberto);
        const std::pair<const char *, QWidget *> nomes[] = {{"formulario", j.formulario}, {"primeiro", j.primeiro},
                                                            {"grade", j.grade}, {"editor", j.editor},
                                                            {"ultimo", j.ultimo}};
        QString nome = QStringLiteral("outro");
        for (const auto &[n, w] : nomes)
            if (w && QApplication::focusWidget() == w)
                nome = QString::fromLatin1(n);
        QCOMPARE(nome, foco);
    }
};

QTEST_MAIN(tst_Formularios_Janela)
#include "tst_Formularios_Janela.moc"
