#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "platform/ProgramSettings.h"
#include "printing/Dialogos_Impressao.h"
#include "printing/Impressao.h"
#include "printing/Relatorios_Impressao.h"
#include "shell/Registro_Dialogos.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Shows the report window in its own loop, as the program does; it closes
// itself once its report is done.
int executa(QDialog *janela)
{
    return janela->exec();
}

QString pdfDoTeste(const QString &pasta)
{
    return pasta + QStringLiteral("/relatorio.pdf");
}

}

class tst_frmImprimir : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    Printers::Lister listerAnterior;
    Printers::FileChooser escolhaAnterior;
    QString arquivoEscolhido;

private slots:
    void initTestCase()
    {
        Dialogos_Impressao::Registra();
        PrintOutput::instala();
    }
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        arquivoEscolhido = pdfDoTeste(programa->pasta());
        listerAnterior = Printers::setLister([] { return QStringList{QStringLiteral("Laser")}; });
        escolhaAnterior = Printers::setFileChooser([this] { return arquivoEscolhido; });
        QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        VarPublica::Impressao_Cancelada = 0;
    }
    void cleanup()
    {
        for (int tipo = 1; tipo <= 4; ++tipo)
            Relatorios_Impressao::Registra(tipo, {});
        PrintSurface::killDoc();
        Printers::setLister(std::move(listerAnterior));
        Printers::setFileChooser(std::move(escolhaAnterior));
        programa.reset();
    }

    void the_kind_chooses_the_report()
    {
        QStringList impressos;
        QString titulo;
        Relatorios_Impressao::Registra(1, [&] {
            impressos << QStringLiteral("pendências");
            titulo = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle() : QString();
            QVERIFY(Impressao::Abre_Documento());
            PrintSurface::printer().print(QStringLiteral("Relação de Pendências"));
            PrintSurface::endDoc();
        });
        Relatorios_Impressao::Registra(2, [&] { impressos << QStringLiteral("recibo"); });
        DialogosRoteirizados dialogos;
        dialogos.responde(executa);
        VarPublica::Tipo_Relatorio = 1;
        QCOMPARE(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr), int(QDialog::Accepted));
        QCOMPARE(dialogos.mostrados, QStringList({"frmImprimir"}));
        QCOMPARE(impressos, QStringList({"pendências"}));
        QCOMPARE(titulo, QString("Impressão de Pendências"));
        QVERIFY(QFile::exists(arquivoEscolhido));
    }

    // The report window closes at the end of its report, and the list it was
    // shown over (the pending issues', the import's) is active again when the
    // user stayed in the program; when the user moved to another program
    // while the report ran, no window of the program takes the activation back.
    void the_list_takes_the_activation_back_only_when_the_program_held_it_data()
    {
        Linhas_Saida_Do_Programa();
    }

    void the_list_takes_the_activation_back_only_when_the_program_held_it()
    {
        QFETCH(bool, saiu);
        QDialog lista;
        lista.setObjectName(QStringLiteral("frmVerifica"));
        lista.show();
        QVERIFY(QTest::qWaitForWindowActive(&lista, Espera_Maxima_ms));
        bool saida = true;
        Relatorios_Impressao::Registra(1, [&] {
            QVERIFY(Impressao::Abre_Documento());
            Sai_Se(saiu, saida);
            PrintSurface::printer().print(QStringLiteral("Relação de Pendências"));
            PrintSurface::endDoc();
        });
        DialogosRoteirizados dialogos;
        dialogos.responde(executa);
        VarPublica::Tipo_Relatorio = 1;
        QCOMPARE(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), &lista), int(QDialog::Accepted));
        QVERIFY(saida);
        QVERIFY(QFile::exists(arquivoEscolhido));
        FAZ(Confere_Ativacao(&lista, saiu));
    }

    // Every report kind is registered at start: a kind without one is a
    // fault of the program, reported through the central error routine.
    void a_kind_without_a_report_is_a_program_fault()
    {
        ScriptedResponder respostas;
        DialogosRoteirizados dialogos;
        dialogos.responde(executa);
        VarPublica::Tipo_Relatorio = 3;
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr);
        QCOMPARE(respostas.textos(), QStringList({"5 - Relatório não registrado: 3"}));
    }

    // Cancelar abandons the document: the report that goes on to end it,
    // before it notices the flag, sends nothing, and no file is left.
    void cancel_leaves_no_document_and_no_file()
    {
        bool notou = false;
        Relatorios_Impressao::Registra(1, [&] {
            VarPublica::Impressao_Cancelada = 0;
            QVERIFY(Impressao::Abre_Documento());
            for (int linha = 0; linha < 200; ++linha)
                PrintSurface::printer().print(QStringLiteral("linha %1").arg(linha));
            QDeadlineTimer prazo(Espera_Maxima_ms);
            while (VarPublica::Impressao_Cancelada == 0 && !prazo.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            notou = VarPublica::Impressao_Cancelada == -1;
            PrintSurface::endDoc();
        });
        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *janela) {
            QTimer::singleShot(400, janela, [janela] { janela->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click(); });
            return janela->exec();
        });
        VarPublica::Tipo_Relatorio = 1;
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr);
        QVERIFY(notou);
        QVERIFY(!PrintSurface::isOpen());
        QVERIFY(!QFile::exists(arquivoEscolhido));
        const QStringList pdfs = QDir(programa->pasta()).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
        QVERIFY2(pdfs.isEmpty(), qPrintable(pdfs.join(u", ")));
    }

    // Esc before the report started: nothing is printed.
    void cancelled_before_the_timer_prints_nothing()
    {
        bool impresso = false;
        Relatorios_Impressao::Registra(2, [&] { impresso = true; });
        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *janela) {
            janela->show();
            QTest::keyClick(janela, Qt::Key_Escape);
            return janela->exec();
        });
        VarPublica::Tipo_Relatorio = 2;
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr);
        QVERIFY(!impresso);
        QCOMPARE(VarPublica::Impressao_Cancelada, -1);
    }

    // A PDF folder that cannot be written: its error once, the report stopped,
    // no partial file.
    void the_first_error_stops_the_report()
    {
        arquivoEscolhido = programa->pasta() + QStringLiteral("/nao_existe/relatorio.pdf");
        int depoisDoErro = 0;
        Relatorios_Impressao::Registra(3, [&] {
            VarPublica::Impressao_Cancelada = 0;
            QVERIFY(Impressao::Abre_Documento());
            PrintSurface::printer().print(QStringLiteral("Relação de erros da importação"));
            PrintSurface::endDoc();
            ++depoisDoErro;
        });
        ScriptedResponder respostas;
        DialogosRoteirizados dialogos;
        dialogos.responde(executa);
        dialogos.responde(executa);
        VarPublica::Tipo_Relatorio = 3;
        Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), nullptr);
        QCOMPARE(depoisDoErro, 0);
        QCOMPARE(VarPublica::Impressao_Cancelada, -1);
        QCOMPARE(respostas.pedidos.size(), 1);
        // A missing folder is said in words (its own message row), not as the library's text.
        QVERIFY2(respostas.pedidos[0].texto.startsWith(QStringLiteral("Arquivo não encontrado.")),
                 qPrintable(respostas.pedidos[0].texto));
        QCOMPARE(respostas.pedidos[0].icone(), int(MessageService::vbCritical));
        QVERIFY(QDir(programa->pasta()).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_MAIN(tst_frmImprimir)
#include "tst_frmImprimir.moc"
