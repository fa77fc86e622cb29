// A line sheet built again in its form after a command of the main window
// (the printing of the current sheet, from Ctrl+I, the toolbar's button and
// its drop-down; the verification, from Ctrl+P, its list closed by Escape)
// comes back at the user's line, column and period, the focus in its grid:
// the keys typed as the command's window closes and at once after it go
// into that cell, and the sheet's first line keeps its value. Where the
// user's line is no longer in the sheet, the cursor goes to its first focus
// line. A command that closes the view and opens it again gives the sheet
// back with the same lines and period in sight.
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Ficha_Aberta_Teste.h"
#include "Registro_Programa.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "shell/Comandos.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// How the user runs the command, and the script of its windows: the last
// one shown takes the keys typed as it closes.
struct Comando
{
    std::function<void(MDIKova &)> executa;
    QStringList janelas;
};

// The print window runs in its own loop, as the program shows it; the
// verification's runs the check and shows its list, closed by Escape.
void Roteiro(DialogosRoteirizados &dialogos, const QStringList &janelas, const QString &tecla)
{
    const auto fechaDigitando = [tecla](QDialog *d, int resultado) {
        Digita_Pela_Janela(d, tecla);
        return resultado;
    };
    if (janelas.first() == u"frmMsgImpressao") {
        dialogos.responde([fechaDigitando](QDialog *d) { return fechaDigitando(d, d->exec()); });
        return;
    }
    dialogos.responde([](QDialog *d) { return d->exec(); });
    dialogos.responde([fechaDigitando](QDialog *d) {
        d->show();
        d->activateWindow();
        ESPERA_REGISTRADA(d->isActiveWindow());
        // The list takes only what is typed once the user could read it.
        ESPERA_REGISTRADA(Le_Pergunta(d));
        Tecla_Pela_Janela(d, Qt::Key_Escape);
        ESPERA_REGISTRADA(d->isHidden());
        return fechaDigitando(d, d->result());
    });
}

}

Q_DECLARE_METATYPE(Comando)

class tst_Reabre_Ficha_Ativa : public Teste_Ficha_Aberta
{
    Q_OBJECT

    Printers::Lister listerAnterior;

    static Comando atalho(Qt::Key tecla, const QStringList &janelas)
    {
        return {[tecla](MDIKova &j) { Tecla_Pela_Janela(&j, tecla, Qt::ControlModifier); }, janelas};
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init()
    {
        abreJanelaAtiva();
        listerAnterior = Printers::setLister([] { return QStringList{QStringLiteral("Laser")}; });
        PrintSurface::setOutput({});
        PrintSurface::takeSent();
    }

    void cleanup()
    {
        fechaJanela();
        PrintSurface::setOutput({});
        PrintSurface::takeSent();
        Printers::setLister(std::move(listerAnterior));
    }

    // The user's cell on a lower line and in a later period (on 04A the
    // second value of the third quarter, on 12A the third quarter, on 11
    // May): after the command the grid is there, with the same lines and
    // period in sight and the period's caption; a key typed as the
    // command's window closes and those typed at once after go into that
    // cell, in order, and are what the sheet stores; the sheet's first line
    // keeps the value typed there first.
    void the_rebuilt_sheet_keeps_the_users_cell_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("direitas");     // Right pressed from the first place
        QTest::addColumn<int>("descidas");     // Down pressed
        QTest::addColumn<Comando>("comando");
        const QStringList impressao{"frmMsgImpressao"}, verificacao{"frmEscala", "frmVerifica"};
        const QList<std::pair<const char *, Comando>> comandos = {
            {"print, Ctrl+I", atalho(Qt::Key_I, impressao)},
            {"print, the toolbar's button",
             {[](MDIKova &j) {
                  auto *botao = qobject_cast<QToolButton *>(j.Toolbar1->widgetForAction(j.Botoes[8]));
                  QVERIFY(botao);
                  QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2));
              },
              impressao}},
            {"print, the drop-down's current sheet",
             {[](MDIKova &j) { j.Menu_Botao_Imprimir->findChild<QAction *>("ImpFicCorr")->trigger(); }, impressao}},
            {"print, the drop-down's declaration",
             {[](MDIKova &j) { j.Menu_Botao_Imprimir->findChild<QAction *>("ImpDecCorr")->trigger(); }, impressao}},
            {"verification, Ctrl+P", atalho(Qt::Key_P, verificacao)},
        };
        for (const auto &[nome, comando] : comandos) {
            QTest::addRow("04A, %s", nome) << QStringList{} << "04A" << 5 << 6 << comando;
            QTest::addRow("12A, %s", nome) << QStringList{} << "12A" << 2 << 3 << comando;
        }
        QTest::newRow("11, print, Ctrl+I") << Mensal << "11" << 4 << 3 << atalho(Qt::Key_I, impressao);
        QTest::newRow("11, verification, Ctrl+P") << Mensal << "11" << 4 << 3 << atalho(Qt::Key_P, verificacao);
    }

    void the_rebuilt_sheet_keeps_the_users_cell()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, codigo);
        QFETCH(int, direitas);
        QFETCH(int, descidas);
        QFETCH(Comando, comando);
        FAZ(abreFicha(respostas, codigo));
        Grade_Linhas *g = grade();
        const int primeiraLinha = g->linha(), primeiraColuna = g->coluna();
        digitaComEnter("5");
        QCOMPARE(Grade_Teste::Mostrado(g, primeiraLinha, primeiraColuna), QString("5,00"));
        for (int i = 0; i < direitas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        for (int i = 0; i < descidas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        const int linha = g->linha(), coluna = g->coluna(), esquerda = g->colunaEsquerda();
        const int topo = g->divisaoValores()->verticalScrollBar()->value();
        const QString titulo = g->tituloDivisaoValores()->text();
        const QString legenda = g->divisaoValores()->model()->headerData(coluna, Qt::Horizontal).toString();
        QVERIFY2(linha > primeiraLinha && esquerda > primeiraColuna,
                 qPrintable(QStringLiteral("line %1, column %2").arg(linha).arg(coluna)));

        DialogosRoteirizados dialogos;
        Roteiro(dialogos, comando.janelas, "1");
        FAZ(comando.executa(*janela));
        QCOMPARE(dialogos.mostrados, comando.janelas);
        QCOMPARE(ficha(), janela->Formulario_Ficha());
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), coluna);
        QCOMPARE(g->colunaEsquerda(), esquerda);
        QCOMPARE(g->divisaoValores()->verticalScrollBar()->value(), topo);
        QCOMPARE(g->tituloDivisaoValores()->text(), titulo);
        QCOMPARE(g->divisaoValores()->model()->headerData(coluna, Qt::Horizontal).toString(), legenda);
        QVERIFY(g->isAncestorOf(ficha()->focusWidget()));

        // The key held as the window closed comes first, in the cell, which
        // has the keys once the main window is active again.
        QTRY_VERIFY_WITH_TIMEOUT(g->editorAtivo(), Espera_Maxima_ms);
        QCOMPARE(g->textoEditor(), QString("1"));
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), coluna);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g->editorCelula()),
                                  Espera_Maxima_ms);
        digitaComEnter("2");
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("12,00"));
        QCOMPARE(Grade_Teste::Mostrado(g, primeiraLinha, primeiraColuna), QString("5,00"));

        // Stored so: the sheet saved, and built again from what it stores.
        Comandos::Conclui_Edicao_Ficha();
        Registro_Formularios::Reabre_Ficha_Ativa();
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("12,00"));
        QCOMPARE(Grade_Teste::Mostrado(g, primeiraLinha, primeiraColuna), QString("5,00"));
    }

    // A command that closes the view and opens it again, its dialog
    // cancelled: the sheet made again comes back with the same lines and
    // period in sight, the cursor on the user's cell mid-window, the period's
    // caption, and the figure typed next in that cell.
    void the_reopened_sheet_keeps_the_lines_in_sight_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("direitas");
        QTest::addColumn<Qt::Key>("tecla");
        const QList<std::pair<const char *, Qt::Key>> comandos = {
            {"Imprimir Declaração, Ctrl+D", Qt::Key_D}, {"Abrir, Ctrl+A", Qt::Key_A}, {"Gravar, Ctrl+G", Qt::Key_G}};
        for (const auto &[nome, tecla] : comandos) {
            QTest::addRow("04A, %s", nome) << QStringList{} << "04A" << 5 << tecla;
            QTest::addRow("11, %s", nome) << Mensal << "11" << 4 << tecla;
        }
    }

    void the_reopened_sheet_keeps_the_lines_in_sight()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, codigo);
        QFETCH(int, direitas);
        QFETCH(Qt::Key, tecla);
        FAZ(abreFicha(respostas, codigo));
        Grade_Linhas *g = grade();
        for (int i = 0; i < direitas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        // Down past the window's last line, then back up a few: the cursor
        // mid-window, the lines scrolled.
        for (int i = 0; i < 40; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        for (int i = 0; i < 4; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Up);
        const int linha = g->linha(), coluna = g->coluna(), esquerda = g->colunaEsquerda();
        const int topo = g->divisaoValores()->verticalScrollBar()->value();
        const QString titulo = g->tituloDivisaoValores()->text();
        // 11 shows all its lines: its period is what the user scrolled to.
        QVERIFY2((topo > 0 || codigo == u"11") && esquerda > 2,
                 qPrintable(QStringLiteral("top %1, left %2").arg(topo).arg(esquerda)));

        DialogosRoteirizados dialogos;
        Tecla_Pela_Janela(janela.get(), tecla, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados.size(), 1);
        QVERIFY(ficha());
        g = grade();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g->divisaoValores()),
                                  Espera_Maxima_ms);
        QVERIFY(Espera_Temporizadores(100));
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), coluna);
        QCOMPARE(g->colunaEsquerda(), esquerda);
        QCOMPARE(g->divisaoValores()->verticalScrollBar()->value(), topo);
        QCOMPARE(g->tituloDivisaoValores()->text(), titulo);
        digitaComEnter("1");
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("1,00"));
    }

    // With no printer the current sheet's print asks for a PDF file while its
    // window works: a figure and Enter typed as that dialog closes go on past
    // the print's busy window, which they would have cancelled, into the
    // user's cell once the sheet is built again, though the main window is
    // made active only after them (the cell's editor closing on Enter leaves
    // the focus in the grid, not to the window's first control, whose tree
    // would open another sheet); the print is made.
    void keys_typed_as_the_pdf_file_dialog_closes_go_into_the_users_cell()
    {
        const QString pdf = QDir(programa->pasta()).filePath(QStringLiteral("ficha.pdf"));
        Printers::setLister([] { return QStringList{}; });
        PrintOutput::instala();
        FAZ(abreFicha({}, QStringLiteral("04A")));
        Grade_Linhas *g = grade();
        const int primeiraLinha = g->linha(), primeiraColuna = g->coluna();
        digitaComEnter("5");
        const int linha = g->linha(), coluna = g->coluna();
        QVERIFY(linha > primeiraLinha);

        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *d) { return d->exec(); });
        dialogos.responde([&pdf](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            // The file's name typed into the dialog's field.
            auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ESPERA_REGISTRADA(nome);
            nome->setText(pdf);
            d->done(QDialog::Accepted);
            Digita_Pela_Janela(d, "12");
            Tecla_Pela_Janela(d, Qt::Key_Return);
            return d->result();
        });
        Tecla_Pela_Janela(janela.get(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, (QStringList{"frmMsgImpressao", "dlgArquivoPDF"}));
        QCOMPARE(respostas->pedidos.size(), 1);   // no printer: the print goes to a PDF file
        QVERIFY(QFileInfo::exists(pdf));
        QVERIFY(grade() == g);   // the same sheet, not another one opened
        QTRY_COMPARE_WITH_TIMEOUT(Grade_Teste::Mostrado(g, linha, coluna), QString("12,00"), Espera_Maxima_ms);
        QCOMPARE(Grade_Teste::Mostrado(g, primeiraLinha, primeiraColuna), QString("5,00"));
    }

    // Lines taken out of the sheet since the user stood on one of them: the
    // cursor goes to the sheet's first focus line of its first period, and
    // the key typed next goes there.
    void a_line_no_longer_in_the_sheet_gives_the_first_focus_line()
    {
        FAZ(abreFicha({}, QStringLiteral("06A")));
        Grade_Linhas *g = grade();
        const int primeiraLinha = g->linha(), primeiraColuna = g->coluna();
        Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        Tecla_Pela_Janela(janela.get(), Qt::Key_End);
        const int linha = g->linha();
        QVERIFY(linha > primeiraLinha);
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '06A' AND Nu_Linha_Corrida >= "
                                              "(SELECT Nu_Linha_Corrida FROM DIC_LINHAS WHERE Nu_Ficha = '06A' "
                                              "ORDER BY Nu_Linha_Corrida LIMIT 1 OFFSET ?)"),
                               {linha}));

        DialogosRoteirizados dialogos;
        Tecla_Pela_Janela(janela.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmEscala"});
        QVERIFY(g->divisaoValores()->model()->rowCount() <= linha);
        QCOMPARE(g->linha(), primeiraLinha);
        QCOMPARE(g->coluna(), primeiraColuna);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->divisaoValores()));
        digitaComEnter("7");
        QCOMPARE(Grade_Teste::Mostrado(g, primeiraLinha, primeiraColuna), QString("7,00"));
    }
};

QTEST_MAIN(tst_Reabre_Ficha_Ativa)
#include "tst_Reabre_Ficha_Ativa.moc"
