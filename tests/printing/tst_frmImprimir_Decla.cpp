#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "printing/Dialogos_Impressao.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/frmImprimir_Decla.h"
#include "printing/frmMsgImpressao.h"
#include "declaration/Lista_Declaracoes.h"
#include "platform/RecordSourceModel.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Tree_View.h"

#include <QCheckBox>
#include <QDir>
#include <QStandardPaths>
#include <QItemSelectionModel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTest>

namespace {

QString Texto(const PrintSurface::Document &documento)
{
    QStringList paginas;
    for (const PrintSurface::Page &p : documento.pagesToSend())
        paginas << p.lines().join(u'\n');
    return paginas.join(u'\f');
}

// The row of the declaration in the dialog's grid.
int Linha(frmImprimir_Decla &dialogo, int chave)
{
    for (int linha = 0; linha < dialogo.lista->rowCount(); ++linha)
        if (dialogo.lista->Chave(linha) == chave)
            return linha;
    return -1;
}

void Seleciona(QTableView *grade, int linha)
{
    grade->selectionModel()->select(grade->model()->index(linha, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The folder rows shown, by name.
QStringList Pastas(frmImprimir_Decla &dialogo)
{
    QStringList nomes;
    const int coluna = dialogo.dataPastas->record().indexOf(QStringLiteral("Pasta"));
    for (int linha = 0; linha < dialogo.dataPastas->rowCount(); ++linha)
        nomes << dialogo.dataPastas->index(linha, coluna).data().toString();
    return nomes;
}

void Seleciona_Pasta(frmImprimir_Decla &dialogo, const QString &pasta)
{
    Seleciona(dialogo.grdPastas, int(Pastas(dialogo).indexOf(pasta)));
}

// A click on a row's first shown cell, with the keys held.
void Clica(QTableView *grade, int linha, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    int coluna = 0;
    while (grade->isColumnHidden(coluna))
        ++coluna;
    const QRect celula = grade->visualRect(grade->model()->index(linha, coluna));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, modificadores, celula.center());
}

}

class tst_frmImprimir_Decla : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    Printers::Lister listerAnterior;
    Printers::FileChooser escolhaAnterior;

    QString Pdf() const { return programa->pasta() + QStringLiteral("/declaracao.pdf"); }

    // Printouts go to a PDF file chosen by script, through the program's painting.
    void Imprime_Em_Pdf(const QString &arquivo)
    {
        PrintOutput::instala();
        Printers::setFileChooser([arquivo] { return arquivo; });
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
    }

    // The progress window runs in its own loop, as the program shows it.
    void Executa_Impressao() { dialogos->responde([](QDialog *d) { return d->exec(); }); }

private slots:
    void initTestCase() { Dialogos_Impressao::Registra(); }

    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Pasta_Aplicativo = programa->pasta();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        User_Types_Public::Limpa_Registros_Correntes();
        VarPublica::Fichas_Declaracao = {};
        listerAnterior = Printers::setLister([] { return QStringList{QStringLiteral("Laser")}; });
        escolhaAnterior = Printers::setFileChooser([] { return QString(); });
        PrintSurface::setOutput({});
        PrintSurface::takeSent();
    }
    void cleanup()
    {
        PrintSurface::killDoc();
        PrintSurface::setOutput({});
        PrintSurface::takeSent();
        Printers::setLister(std::move(listerAnterior));
        Printers::setFileChooser(std::move(escolhaAnterior));
        dialogos.reset();
        caixas.reset();
        programa.reset();
    }

    void the_dialogs_are_registered_by_name()
    {
        for (const QString nome : {QStringLiteral("frmImprimir_Decla"), QStringLiteral("frmMsgImpressao")}) {
            QVERIFY(Registro_Dialogos::Registrado(nome));
            std::unique_ptr<QDialog> dialogo(Registro_Dialogos::Cria(nome, nullptr));
            QCOMPARE(dialogo->objectName(), nome);
        }
    }

    // The progress window's caption says what is printed.
    void the_progress_caption_follows_the_mode_data()
    {
        QTest::addColumn<bool>("ficha");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("sheet") << true << false << "Imprimir Ficha";
        QTest::newRow("whole") << false << true << "Imprimir Declaração";
        QTest::newRow("folders") << false << false << "Imprimir Pasta";
    }
    void the_progress_caption_follows_the_mode()
    {
        QFETCH(bool, ficha);
        QFETCH(bool, completa);
        QFETCH(QString, titulo);
        VarPublica::Impressao_Ficha_Corrente = ficha;
        VarPublica::Impressao_Completa = completa;
        {
            frmMsgImpressao janela;
            QCOMPARE(janela.windowTitle(), titulo);
        }
        QVERIFY(!VarPublica::Impressao_Ficha_Corrente && !VarPublica::Impressao_Completa);
    }

    // The year column shows the build's years, whatever they are.
    void the_year_column_takes_the_builds_years()
    {
        Declaracao_Teste::Insere();
        Declaracao_Teste::Insere({QStringLiteral("In_Situacao_Declaracao=1"), QStringLiteral("Nu_CNPJ=33444555000166")});
        VarPublica::Ano_Calendario = QStringLiteral("2020");
        VarPublica::Ano_Exercicio = QStringLiteral("2021");
        frmImprimir_Decla dialogo;
        QStringList anos;
        for (int linha = 0; linha < dialogo.lista->rowCount(); ++linha)
            anos << dialogo.lista->index(linha, 3).data().toString();
        anos.sort();
        QCOMPARE(anos, QStringList({"2020", "2021"}));
    }

    // The dialog is at work while it prints: Return, Return and Space typed
    // as the PDF's file is chosen, read by the print's window, which is at
    // work too, and by the dialog once the print is over, print nothing
    // more: one document, and the dialog still up for the next choice.
    void keys_typed_as_the_file_is_chosen_print_once()
    {
        const int chave = Declaracao_Teste::Insere();
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        User_Types_Public::Limpa_Registros_Correntes();
        PrintOutput::instala();
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        Printers::setFileChooser([this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == u"frmMsgImpressao" && w->isVisible())
                    Le_De_Uma_Vez({{w, Qt::Key_Return}, {w, Qt::Key_Return}, {w, Qt::Key_Space, QStringLiteral(" ")}});
            return Pdf();
        });
        frmImprimir_Decla dialogo;
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogo, Espera_Maxima_ms));
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        dialogo.cmdOk->setFocus();
        Executa_Impressao();
        dialogo.cmdOk->click();
        QCoreApplication::processEvents();
        QCOMPARE(dialogos->mostrados, QStringList{"frmMsgImpressao"});
        QVERIFY(QFile::exists(Pdf()));
        QVERIFY(dialogo.isVisible());
    }

    // No printer, and no PDF file chosen: the message, and nothing printed.
    void no_printer_prints_nothing()
    {
        const int chave = Declaracao_Teste::Insere();
        Printers::setLister([] { return QStringList(); });
        PrintOutput::instala();
        frmImprimir_Decla dialogo;
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        Executa_Impressao();
        dialogo.cmdOk->click();
        QCOMPARE(dialogos->mostrados, QStringList{"frmMsgImpressao"});
        QCOMPARE(caixas->textos(), QStringList{"Não há impressora instalada. A impressão será gravada em um arquivo PDF."});
        QVERIFY(PrintSurface::takeSent().isEmpty());
        QVERIFY(QDir(programa->pasta()).entryList({"*.pdf"}).isEmpty());
    }

    // Two declarations: the box ticked and disabled, two documents each from
    // page 1; the dialog stays open.
    void two_declarations_print_whole()
    {
        const int alfa = Declaracao_Teste::Insere();
        const int beta = Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=33444555000166")});
        // The rows of their sheets, which the printers build.
        for (int chave : {alfa, beta}) {
            Banco::Carrega_Declaracao_Por_Id(chave);
            Tree_View::Monta_Arvore_Fichas();
            Banco::Cria_Registros_Declaracao();
        }
        User_Types_Public::Limpa_Registros_Correntes();
        frmImprimir_Decla dialogo;
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.chkdeclaracaoCompleta->isChecked() && !dialogo.chkdeclaracaoCompleta->isEnabled());
        Seleciona(dialogo.grdImpressao, Linha(dialogo, beta));
        QVERIFY(dialogo.chkdeclaracaoCompleta->isEnabled() && dialogo.cmdOk->isEnabled());
        Seleciona(dialogo.grdImpressao, Linha(dialogo, alfa));
        QVERIFY(dialogo.chkdeclaracaoCompleta->isChecked() && !dialogo.chkdeclaracaoCompleta->isEnabled());
        Executa_Impressao();
        dialogo.cmdOk->click();
        QCOMPARE(VarPublica::Declaracoes_Impressao, QList<int>({beta, alfa}));
        const QList<PrintSurface::Document> documentos = PrintSurface::takeSent();
        QCOMPARE(documentos.size(), 2);
        QVERIFY(Texto(documentos[0]).contains(u"33.444.555/0001-66"));
        QVERIFY(Texto(documentos[1]).contains(u"11.222.333/0001-81"));
        // Each from its cover, whose page counts as the first.
        for (const PrintSurface::Document &d : documentos) {
            QVERIFY(d.pagesToSend().first().lines().join(u'\n').contains(u"K O V A  2011"));
            QVERIFY(d.pagesToSend().at(1).lines().join(u'\n').contains(u"Pag. 2\n"));
        }
        QVERIFY(caixas->pedidos.isEmpty());
        QCOMPARE(dialogo.result(), 0);
    }

    // One declaration, two folders: only their sheets, in one document; the
    // cover only with the registration folder; the choice is undone after.
    void chosen_folders_print_in_one_document_data()
    {
        QTest::addColumn<QStringList>("pastas");
        QTest::addColumn<QStringList>("emOrdem");
        QTest::addColumn<bool>("capa");
        QTest::newRow("IRPJ and CSLL") << QStringList{"CSLL", "IRPJ"} << QStringList{"IRPJ", "CSLL"} << false;
        QTest::newRow("Cadastro and CSLL") << QStringList{"CSLL", "Cadastro"} << QStringList{"Cadastro", "CSLL"} << true;
    }
    void chosen_folders_print_in_one_document()
    {
        QFETCH(QStringList, pastas);
        QFETCH(QStringList, emOrdem);
        QFETCH(bool, capa);
        const int chave = Declaracao_Teste::Insere();
        frmImprimir_Decla dialogo;
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        dialogo.chkdeclaracaoCompleta->click();
        QVERIFY(!dialogo.chkdeclaracaoCompleta->isChecked());
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(!dialogo.grdPastas->isHidden() && dialogo.grdPastas->isEnabled());
        QCOMPARE(Pastas(dialogo), QStringList({"Cadastro", "IRPJ", "CSLL", "Informações", "Informações Previdenciárias"}));
        for (const QString &pasta : pastas)
            Seleciona_Pasta(dialogo, pasta);
        QVERIFY(dialogo.cmdOk->isEnabled());
        Executa_Impressao();
        dialogo.cmdOk->click();

        QCOMPARE(VarPublica::Pastas_Impressao, emOrdem);
        const QList<PrintSurface::Document> documentos = PrintSurface::takeSent();
        QCOMPARE(documentos.size(), 1);
        const QString texto = Texto(documentos[0]);
        QCOMPARE(texto.contains(u"K O V A  2011"), capa);
        QCOMPARE(texto.contains(u"Ficha 01"), capa);
        QCOMPARE(texto.contains(u"Ficha 04A"), !capa);
        QCOMPARE(texto.contains(u"Ficha 36A"), false);
        QVERIFY(texto.indexOf(capa ? u"Ficha 03" : u"Ficha 12A") < texto.indexOf(u"Ficha 17"));
        ArquivoBanco banco(programa->banco());
        QCOMPARE(banco.linhas(QStringLiteral("SELECT count(*) FROM TabImpress WHERE In_Selec <> 0")),
                 QList<QStringList>{{"0"}});
    }

    // Folders are those of the declaration as it stands when they are shown,
    // and Cancelar takes them all away.
    void the_folders_are_made_again_each_time()
    {
        const int chave = Declaracao_Teste::Insere();
        {
            frmImprimir_Decla dialogo;
            Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
            dialogo.chkdeclaracaoCompleta->click();
            QVERIFY(!Pastas(dialogo).contains(u"IPI"));
        }
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_IPI = '1' WHERE In_Declaracao = ?"), {chave}));
        frmImprimir_Decla dialogo;
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        dialogo.chkdeclaracaoCompleta->click();
        QVERIFY(Pastas(dialogo).contains(u"IPI"));
        QCOMPARE(Pastas(dialogo).count(u"IPI"), 1);

        dialogo.chkdeclaracaoCompleta->click();
        QVERIFY(dialogo.grdPastas->isHidden() && dialogo.cmdOk->isEnabled());
        dialogo.cmdCancelar->click();
        ArquivoBanco banco(programa->banco());
        QCOMPARE(banco.linhas(QStringLiteral("SELECT count(*) FROM TabImpress")), QList<QStringList>{{"0"}});
    }

    // "&Todas" selects every declaration, and a second press none.
    void todas_twice_selects_nothing()
    {
        Declaracao_Teste::Insere();
        Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=33444555000166")});
        frmImprimir_Decla dialogo;
        dialogo.cmdTodas->click();
        QCOMPARE(dialogo.grdImpressao->selectionModel()->selectedRows().size(), 2);
        QVERIFY(dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.chkdeclaracaoCompleta->isChecked() && !dialogo.chkdeclaracaoCompleta->isEnabled());
        dialogo.cmdTodas->click();
        QVERIFY(!dialogo.grdImpressao->selectionModel()->hasSelection());
        QVERIFY(!dialogo.cmdOk->isEnabled());
        QVERIFY(dialogo.chkdeclaracaoCompleta->isChecked() && !dialogo.chkdeclaracaoCompleta->isEnabled());
    }

    // Tab and Shift+Tab go from control to control in reading order and
    // leave every choice as it is; the arrows and Ctrl+click choose. Space
    // ticks and unticks the whole-declaration box that Tab reaches.
    void tab_walks_the_dialog_and_keeps_the_choice()
    {
        using namespace Teclado_Dialogo;
        Declaracao_Teste::Insere();
        Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=33444555000166")});
        frmImprimir_Decla dialogo;
        QVERIFY(Ativa(&dialogo));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), dialogo.grdImpressao, Espera_Maxima_ms);

        // One declaration: Tab reaches the box under the grid, Space unticks it.
        Tecla(Qt::Key_Down);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdImpressao), QList<int>{1});
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogo.chkdeclaracaoCompleta);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdImpressao), QList<int>{1});
        QCOMPARE(dialogo.grdImpressao->currentIndex().row(), 1);
        Tecla(Qt::Key_Space);
        QVERIFY(!dialogo.chkdeclaracaoCompleta->isChecked());
        QVERIFY(!VarPublica::Impressao_Completa);
        QVERIFY(dialogo.grdPastas->isVisible());

        // Cadastro and CSLL chosen: Tab goes on to "&Todas", and Shift+Tab
        // back, both still chosen and CSLL current.
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogo.grdPastas);
        const QStringList pastas = Pastas(dialogo);
        const int cadastro = int(pastas.indexOf(u"Cadastro"));
        const int csll = int(pastas.indexOf(u"CSLL"));
        Clica(dialogo.grdPastas, cadastro);
        Clica(dialogo.grdPastas, csll, Qt::ControlModifier);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdPastas), (QList<int>{cadastro, csll}));
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogo.cmdTodas);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdPastas), (QList<int>{cadastro, csll}));
        QVERIFY(dialogo.cmdOk->isEnabled());
        Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), dialogo.grdPastas);
        Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), dialogo.chkdeclaracaoCompleta);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdPastas), (QList<int>{cadastro, csll}));
        QCOMPARE(dialogo.grdPastas->currentIndex().row(), csll);

        // Space ticks the box again: the whole declaration, no folders.
        Tecla(Qt::Key_Space);
        QVERIFY(dialogo.chkdeclaracaoCompleta->isChecked());
        QVERIFY(VarPublica::Impressao_Completa);
        QVERIFY(!dialogo.grdPastas->isVisible());

        // Two declarations chosen: Tab passes the box, disabled, and keeps both.
        Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), dialogo.grdImpressao);
        Clica(dialogo.grdImpressao, 0, Qt::ControlModifier);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdImpressao), (QList<int>{0, 1}));
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogo.cmdTodas);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdImpressao), (QList<int>{0, 1}));
        Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), dialogo.grdImpressao);
        QCOMPARE(Linhas_Escolhidas(dialogo.grdImpressao), (QList<int>{0, 1}));
        QCOMPARE(dialogo.grdImpressao->currentIndex().row(), 0);
    }

    // Cancelar while the first of three declarations prints: nothing more is
    // printed and no PDF is left.
    void cancel_leaves_no_pdf()
    {
        Imprime_Em_Pdf(Pdf());
        for (const char *cnpj : {"11222333000181", "33444555000166", "44555666000177"})
            Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=") + QLatin1String(cnpj)});
        frmImprimir_Decla dialogo;
        dialogo.cmdTodas->click();
        int paginas = -1;
        dialogos->responde([&](QDialog *d) {
            auto *bomba = new QTimer(d);
            bomba->setInterval(0);
            connect(bomba, &QTimer::timeout, d, [&, d, bomba] {
                if (VarPublica::Numero_Pagina < 2)
                    return;
                bomba->stop();
                paginas = VarPublica::Numero_Pagina;
                d->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
            });
            bomba->start();
            return d->exec();
        });
        dialogo.cmdOk->click();
        QCOMPARE(paginas, 2);
        QCOMPARE(VarPublica::Numero_Pagina, 2);
        QVERIFY(!QFile::exists(Pdf()));
        QVERIFY(QDir(programa->pasta()).entryList({"*.pdf", "*.tmp"}).isEmpty());
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // The progress window closes at the end of its job, and the list under it
    // is active again and takes the keys when the user stayed in the program;
    // when the user moved to another program while the job ran (as the PDF's
    // name is given), no window of the program takes the activation back.
    void the_list_takes_the_activation_back_only_when_the_program_held_it_data()
    {
        Linhas_Saida_Do_Programa();
    }

    void the_list_takes_the_activation_back_only_when_the_program_held_it()
    {
        QFETCH(bool, saiu);
        const int chave = Declaracao_Teste::Insere();
        frmImprimir_Decla dialogo;
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogo, Espera_Maxima_ms));
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        Imprime_Em_Pdf(Pdf());
        bool saida = true;
        Printers::setFileChooser([&] {
            Sai_Se(saiu, saida);
            return Pdf();
        });
        Executa_Impressao();
        dialogo.cmdOk->click();
        QVERIFY(saida);
        QVERIFY(QFile::exists(Pdf()));
        FAZ(Confere_Ativacao(&dialogo, saiu));
        if (!saiu)
            QCOMPARE(QApplication::focusWidget(), dialogo.grdImpressao);
    }

    // A whole declaration read back from its PDF: the cover with sheets 01 and
    // 02, the headers and the not-filled pages, in tree order.
    void the_pdf_reads_back()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        Imprime_Em_Pdf(Pdf());
        const int chave = Declaracao_Teste::Insere();
        frmImprimir_Decla dialogo;
        Seleciona(dialogo.grdImpressao, Linha(dialogo, chave));
        Executa_Impressao();
        dialogo.cmdOk->click();
        QVERIFY(QFile::exists(Pdf()));
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
        QVERIFY(leitor.waitForFinished(Espera_Maxima_ms));
        const QString texto = QString::fromUtf8(leitor.readAllStandardOutput()).simplified();
        qsizetype de = 0;
        for (const QString &t : {"SECRETARIA DA QUINTARA DO BRASIL", "K O V A 2011", "Ficha 01 - Dados Iniciais",
                                 "Situação da Declaração: Normal", "Ficha 02 - Dados Cadastrais", "Pag. 2", "Ficha 03",
                                 "Ficha 04A", "Ficha 17", "Ficha 60", "FICHA NÃO PREENCHIDA", "Ficha 61A", "Ficha 70"}) {
            const qsizetype achado = texto.indexOf(QString(t).simplified(), de);
            QVERIFY2(achado >= 0, qPrintable(t));
            de = achado;
        }
        QVERIFY(texto.contains(u"CNPJ 11.222.333/0001-81"));
    }
};

QTEST_MAIN(tst_frmImprimir_Decla)
#include "tst_frmImprimir_Decla.moc"
