/*
 * Checks which items of the main window are on in each state and what its panels say, calling the
 * deciding functions directly with no window built. Matriz gives a state for the whole window,
 * while Navegacao, Topo and Botoes_Principais give maps that the tests lay over it with insert,
 * where the later value of a name wins. States are compared through the sorted names that are off,
 * or as whole maps when one state must give back another.
 */
#include "shell/Estado_Janela.h"

#include <QTest>

using Estado_Janela::Habilitacao;

class tst_Estado_Janela : public QObject
{
    Q_OBJECT

    static QStringList todos()
    {
        return Estado_Janela::Menus_Principais() + Estado_Janela::Entradas() + Estado_Janela::Botoes();
    }

    // Reduces a state to the names whose value is false, sorted so that the result can be compared
    // with a list whatever the order of the map. A name absent from the map does not show here.
    static QStringList desligados(const Habilitacao &h)
    {
        QStringList d;
        for (auto it = h.begin(); it != h.end(); ++it)
            if (!it.value())
                d << it.key();
        d.sort();
        return d;
    }

private slots:
    // Every item of the window, each state: the items that are off, all others on.
    void the_matrix_of_the_window_states_data()
    {
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QStringList>("desligados");
        QTest::newRow("no declaration stored")
            << 0 << false
            << QStringList{"mnuAbrir_Decla", "mnuExcluir_Decla", "mnuGravar_Disq", "mnuImpr_Decla",
                           "mnuCopia_Seguranca", "mnuFechar_Decla", "mnuVerif_Pend", "mnuImpr_FichaCorrente",
                           "Botao_3", "Botao_4", "Botao_5", "Botao_6", "Botao_8"};
        // The seven items that need an open declaration stay off. The other six of the thirteen
        // above, such as mnuAbrir_Decla and Botao_3, come on as soon as something is stored.
        QTest::newRow("declarations stored, none open")
            << 2 << false
            << QStringList{"mnuFechar_Decla", "mnuVerif_Pend", "mnuImpr_FichaCorrente", "Botao_4", "Botao_5",
                           "Botao_6", "Botao_8"};
        QTest::newRow("one open") << 1 << true << QStringList{};
    }

    void the_matrix_of_the_window_states()
    {
        QFETCH(int, quantidade);
        QFETCH(bool, aberta);
        QFETCH(QStringList, desligados);
        const Habilitacao h = Estado_Janela::Matriz(quantidade, aberta);
        // The names are compared before the values: an item missing from the matrix would
        // otherwise pass for one that is on. Both lists are sorted since only their content
        // matters.
        QStringList nomes = h.keys();
        QStringList esperados = todos();
        nomes.sort();
        esperados.sort();
        QCOMPARE(nomes, esperados);
        desligados.sort();
        // The fetched list hides the method of the same name, hence the explicit this.
        QCOMPARE(this->desligados(h), desligados);
    }

    // Navigation off keeps Ajuda; a command dialog takes it too.
    void navigation_off_keeps_the_help_button_and_a_command_dialog_does_not()
    {
        const Habilitacao aberta = Estado_Janela::Matriz(1, true);
        Habilitacao h = aberta;
        h.insert(Estado_Janela::Navegacao(false, aberta));
        // Expected off are the items Topo(false) turns off plus eight buttons. Joining two lists
        // loses the order, so the result is sorted again before the comparison.
        QStringList esperados = desligados(Estado_Janela::Topo(false))
            + QStringList{"Botao_10", "Botao_14", "Botao_2", "Botao_3", "Botao_4", "Botao_5", "Botao_6", "Botao_8"};
        esperados.sort();
        QCOMPARE(desligados(h), esperados);
        QVERIFY(h["Botao_12"]);
        // ... and switching it on again gives back the state it interrupted.
        h.insert(Estado_Janela::Navegacao(true, aberta));
        // Compares the whole map, so an item left off, or one turned on that was not on before,
        // fails.
        QCOMPARE(h, aberta);

        Habilitacao dialogo = aberta;
        dialogo.insert(Estado_Janela::Topo(false));
        dialogo.insert(Estado_Janela::Botoes_Principais(false));
        QVERIFY(!dialogo["Botao_12"]);
    }

    // A box shown with no declaration open switches navigation off and on: the
    // buttons that need a declaration must stay off.
    void navigation_on_without_a_declaration_keeps_the_count_state()
    {
        const Habilitacao semDeclaracao = Estado_Janela::Matriz(0, false);
        Habilitacao h = semDeclaracao;
        // The second argument is the state the buttons return to. With a count of 0 it keeps off
        // the ones that need a declaration, where the state of an open one would turn them on.
        h.insert(Estado_Janela::Navegacao(false, Estado_Janela::Botoes_Por_Quantidade(0)));
        h.insert(Estado_Janela::Navegacao(true, Estado_Janela::Botoes_Por_Quantidade(0)));
        QCOMPARE(h, semDeclaracao);
    }

    void the_name_panel_data()
    {
        const QString nome45 = QString("Industria e Comercio de Pecas Automotivas Ltd");
        // Guards the sample itself: the rows below prove the limit only if the name has exactly 45
        // characters.
        QCOMPARE(nome45.size(), 45);
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("dica");
        QTest::newRow("45 characters shown whole") << nome45 << " " + nome45 << nome45;
        // The caption is a blank, the first 45 characters and " ..."; the tool tip keeps all 46.
        QTest::newRow("46 cut at 45") << nome45 + "a" << " " + nome45 + " ..." << nome45 + "a";
        QTest::newRow("padded field, short name")
            << QString("Padaria Bom Pao").leftJustified(150) << " Padaria Bom Pao" << "Padaria Bom Pao";
        // The blanks around do not count towards the 45.
        QTest::newRow("45 inside blanks") << "  " + nome45 + "   " << " " + nome45 << nome45;
        // A field of blanks only is not trimmed: the caption is the leading blank plus the 150 of
        // the field, 151 in all, and the tool tip is empty.
        QTest::newRow("blank name, no tool tip") << QString(150, ' ') << QString(151, ' ') << QString();
    }

    void the_name_panel()
    {
        QFETCH(QString, campo);
        QFETCH(QString, legenda);
        QFETCH(QString, dica);
        const Estado_Janela::Texto_Painel p = Estado_Janela::Painel_Razao(campo);
        QCOMPARE(p.legenda, legenda);
        QCOMPARE(p.dica, dica);
    }

    void the_cnpj_and_year_panels()
    {
        QCOMPARE(Estado_Janela::Painel_Cnpj("11222333000181").legenda, QString("11.222.333/0001-81"));
        QCOMPARE(Estado_Janela::Painel_Cnpj("11222333000181").dica, QString("11.222.333/0001-81"));
        // The first argument picks the year: "0" shows the second argument, "1" the third, and the
        // tool tip follows the caption.
        QCOMPARE(Estado_Janela::Painel_Situacao("0", "2010", "2011").legenda, QString("2010"));
        QCOMPARE(Estado_Janela::Painel_Situacao("1", "2010", "2011").legenda, QString("2011"));
        QCOMPARE(Estado_Janela::Painel_Situacao("1", "2010", "2011").dica, QString("2011"));
    }
};

QTEST_GUILESS_MAIN(tst_Estado_Janela)
#include "tst_Estado_Janela.moc"
