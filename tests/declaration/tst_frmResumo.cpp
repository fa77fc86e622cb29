/*
 * Checks the summary dialog through the shared array VarPublica::Dados_Resumo, which carries its
 * texts in and its answer out. Before each test, init opens a temporary program and refills the
 * array. One test turns the array into screen fields without a window; the dialog tests build
 * frmResumo, send it a click or a key and read the answer from entry 5. The array is global, so a
 * test that changes an entry relies on the next init to restore it.
 */
#include "TestSupport.h"
#include "declaration/Resumo_Declaracao.h"
#include "declaration/frmResumo.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The entries the commit sets for an alteration (classes 7 and 9), with two
// descriptions as the comparison writes them.
void Dados_Alteracao()
{
    auto &d = VarPublica::Dados_Resumo;
    // Clears what an earlier test or dialog left. Entry 7 is not set below and keeps its default.
    d = {};
    d[0] = QStringLiteral("Refis: NÃO     Paes: NÃO     Retificadora: NÃO\r\n\r\nPeríodo:  01/01/2010 a 31/12/2010\r\n"
                          "Lucro Presumido\r\n");
    d[1] = QStringLiteral("Refis: SIM     Paes: NÃO     Retificadora: NÃO\r\n\r\nPeríodo:  01/01/2010 a 31/12/2010\r\n"
                          "Lucro Real\r\n");
    d[2] = QStringLiteral("000190");
    d[3] = QStringLiteral("1");
    d[4] = QStringLiteral("000195");
    // Starts at a value that is also a button's answer, so a later "0" can only have been put
    // there by the dialog.
    d[5] = QStringLiteral("4");
    d[6] = QStringLiteral("11.222.333/0001-81          Ano-calendário 2010");
    d[8] = QStringLiteral("A&lterar");
}

}

class tst_frmResumo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Dados_Alteracao();
    }

    // Ends this program before the next init builds another: make_unique runs before the
    // assignment destroys the old object, so two would otherwise exist at once.
    void cleanup() { programa.reset(); }

    void the_screen_splits_each_description_into_title_and_characteristics()
    {
        // The empty line divides each description: "Refis: ..." before it is the title, "Período:
        // ..." and the lines after it are the characteristics, without the final CR LF.
        const auto tela = Resumo_Declaracao::Monta_Tela_Resumo(VarPublica::Dados_Resumo);
        QCOMPARE(tela.Identificacao, QString("CNPJ: 11.222.333/0001-81          Ano-calendário 2010"));
        QCOMPARE(tela.Titulo_Nova, QString("Refis: NÃO     Paes: NÃO     Retificadora: NÃO"));
        QCOMPARE(tela.Titulo_Existente, QString("Refis: SIM     Paes: NÃO     Retificadora: NÃO"));
        QCOMPARE(tela.Caracteristicas_Nova, QString("Período:  01/01/2010 a 31/12/2010\r\nLucro Presumido"));
        QCOMPARE(tela.Caracteristicas_Existente, QString("Período:  01/01/2010 a 31/12/2010\r\nLucro Real"));
        QCOMPARE(tela.Mensagem_Topo, Geral::Obtem_Mensagem(QStringLiteral("000190")));
        QCOMPARE(tela.Mensagem_Base, Geral::Obtem_Mensagem(QStringLiteral("000195")));
        // The two comparisons above would also pass if both sides held the fallback text for an
        // unknown code, so that text is excluded here.
        QVERIFY(!tela.Mensagem_Topo.contains(QStringLiteral("Mensagem não disponível")));
        QVERIFY(!tela.Mensagem_Base.contains(QStringLiteral("Mensagem não disponível")));
        QCOMPARE(tela.Painel, 1);
        QCOMPARE(tela.Legenda_Acao, QString("A&lterar"));
    }

    // The summary messages the commit names are delivered.
    void every_summary_message_is_delivered()
    {
        for (const char *codigo : {"000180", "000185", "000190", "000195", "000200"})
            QVERIFY2(!Geral::Obtem_Mensagem(QLatin1String(codigo)).contains(QStringLiteral("Mensagem não disponível")),
                     codigo);
    }

    void each_button_answers_its_tag_data()
    {
        QTest::addColumn<QString>("painel");
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("resposta");
        // By a click, or by Tab onto the button and Enter.
        QTest::addColumn<bool>("teclado");
        // Five buttons by two ways of pressing give ten rows. Buttons 0 to 2 belong to panel 1,
        // buttons 3 and 4 to panel 0, and both Cancelar buttons answer "2".
        for (const bool teclado : {false, true}) {
            const char *modo = teclado ? ", Enter" : "";
            QTest::addRow("Abrir%s", modo) << "1" << 0 << "3" << teclado;
            QTest::addRow("the action%s", modo) << "1" << 1 << "4" << teclado;
            QTest::addRow("Cancelar of the three%s", modo) << "1" << 2 << "2" << teclado;
            QTest::addRow("Ok%s", modo) << "0" << 3 << "1" << teclado;
            QTest::addRow("Cancelar of the two%s", modo) << "0" << 4 << "2" << teclado;
        }
    }

    void each_button_answers_its_tag()
    {
        QFETCH(QString, painel);
        QFETCH(int, botao);
        QFETCH(QString, resposta);
        QFETCH(bool, teclado);
        // Must come before the dialog is built: its constructor already fills the labels and
        // resets entry 5, as the checks before show() require.
        VarPublica::Dados_Resumo[3] = painel;
        frmResumo dialogo;
        QCOMPARE(VarPublica::Dados_Resumo[5], QString("0"));
        QCOMPARE(dialogo.lblIdentNova->text(), QString("CNPJ: 11.222.333/0001-81          Ano-calendário 2010"));
        QCOMPARE(dialogo.lblTitulo[3]->text(), QString("Refis: SIM     Paes: NÃO     Retificadora: NÃO"));
        QCOMPARE(dialogo.cmdBotoes[1]->text(), QString("A&lterar"));
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        const int mostrado = painel.toInt();
        // The panels are numbered 0 and 1, so 1 - mostrado is the other one: panel 1 shown means
        // panel 0 hidden.
        QVERIFY(dialogo.PicBotoes[mostrado]->isVisible());
        QVERIFY(!dialogo.PicBotoes[1 - mostrado]->isVisible());

        // The Tab loop stops once the wanted button has focus. Its limit of four presses makes an
        // unreachable button fail the focus check instead of looping forever.
        if (teclado) {
            // The buttons are the dialog's only stops: Tab reaches each.
            for (int i = 0; i < 4 && !dialogo.cmdBotoes[botao]->hasFocus(); ++i)
                Tecla_Pela_Janela(&dialogo, Qt::Key_Tab);
            QVERIFY(dialogo.cmdBotoes[botao]->hasFocus());
            // Moving the focus must not count as an answer; only Enter may change the entry.
            QCOMPARE(VarPublica::Dados_Resumo[5], QString("0"));
            Tecla_Pela_Janela(&dialogo, Qt::Key_Return);
        } else {
            QTest::mouseClick(dialogo.cmdBotoes[botao], Qt::LeftButton);
        }
        QCOMPARE(VarPublica::Dados_Resumo[5], resposta);
        QVERIFY(!dialogo.isVisible());
    }

    // Closed by Escape: no button answered, and the commit stays in the dialog.
    void closing_without_a_button_answers_0()
    {
        frmResumo dialogo;
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo, Espera_Maxima_ms));
        QTest::keyClick(&dialogo, Qt::Key_Escape);
        QVERIFY(!dialogo.isVisible());
        QCOMPARE(VarPublica::Dados_Resumo[5], QString("0"));
    }
};

// QTEST_MAIN supplies the application object the widgets need; the moc file is included because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_frmResumo)
#include "tst_frmResumo.moc"
