#include "Registro_Programa.h"
#include "TestSupport.h"
#include "foundation/VarPublica.h"
#include "printing/Relatorios_Impressao.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"

#include <QDialog>
#include <QTest>

// After the program's one registration at start, every name the shell can ask
// for has its form, dialog or report: there are no stand-ins, and a name that
// is missing is a fault of the program.
class tst_Registro_Programa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void every_form_the_sheet_tree_names_is_registered()
    {
        const QStringList formularios = Tree_View::Formularios_Arvore();
        QVERIFY(formularios.contains(QStringLiteral("frmGenericoUmaColuna")));
        QVERIFY(formularios.contains(QStringLiteral("frmDadPJ")));
        for (const QString &nome : formularios)
            QVERIFY2(Registro_Formularios::Registrado(nome), qPrintable(nome));
    }

    // The dialogs the main window's commands show by name, and those that
    // other dialogs and windows show by name (the report window, the print message).
    void every_dialog_a_command_opens_is_registered()
    {
        const QStringList dialogos{"frmNova", "frmAbrir_Decla", "frmImportar", "frmExcluir_Decla", "frmEscala",
                                   "frmGerar_Decla", "frmImprimirRecibo", "frmVetrix", "frmImprimir_Decla",
                                   "frmUtil_Backup", "frmUtil_Restaurar", "frmSobre", "frmMsgImpressao",
                                   "frmImprimir"};
        for (const QString &nome : dialogos)
            QVERIFY2(Registro_Dialogos::Registrado(nome), qPrintable(nome));
    }

    // 1 the pending issues, 2 the receipt, 3 the import's pending issues, 4 the fine notice.
    void every_report_kind_is_registered()
    {
        for (int tipo = 1; tipo <= 4; ++tipo)
            QVERIFY2(Relatorios_Impressao::Registrado(tipo), qPrintable(QString::number(tipo)));
    }

    // A name no module registered gives no window and is said through the
    // central error routine, with the name.
    void an_unregistered_name_is_reported_as_a_fault()
    {
        ScriptedResponder respostas;
        QCOMPARE(Registro_Formularios::Cria(QStringLiteral("frmSemRegistro")), nullptr);
        QCOMPARE(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmSemRegistro"), nullptr), int(QDialog::Rejected));
        QCOMPARE(respostas.textos(), QStringList({"5 - Formulário não registrado: frmSemRegistro",
                                                  "5 - Janela não registrada: frmSemRegistro"}));
    }
};

QTEST_MAIN(tst_Registro_Programa)
#include "tst_Registro_Programa.moc"
