// The verification's windows: the progress window that runs the check and
// the list of the issues it found.
#include "DialogosRoteirizados.h"
#include "Registro_Provisorio_Teste.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Tree_View.h"
#include "verification/Dialogos_Verificacao.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/Modelo_Pendencias.h"
#include "verification/frmEscala.h"
#include "verification/frmVerifica.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Shows the progress window as the modal runner would, and waits until its
// run closed it: the test ends after the command, where it never did.
int Executa_Escala(QDialog *dialogo)
{
    // Not exec: the window is shown and events are run until it hides itself, so its own code must
    // close it.
    dialogo->show();
    ESPERA_REGISTRADA(!dialogo->isVisible());
    return dialogo->result();
}

}

// Tests the two windows at two levels. Some tests run the whole verification through frmEscala
// over a complete declaration; others store chosen issues with Pendencia, set the globals with
// Lista and build frmVerifica directly, so their rows don't depend on the rules of the check.
class tst_frmVerifica : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Records the message boxes. A run without issues must leave one here, a run with issues none.
    std::unique_ptr<ScriptedResponder> caixas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    // Key of the declaration of the current test. Abre_Declaracao sets it, and Pendencia and Lista
    // use it, so they come after that call.
    int chave = 0;

    // The open declaration, complete, with the main window's tables.
    void Abre_Declaracao(const QStringList &respostas = {})
    {
        // The answers given by a test follow the one every test here needs.
        chave = Declaracao_Teste::Insere(QStringList{"In_PJ_Sujeita_Aliquota_CSLL_15=2"} + respostas);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        // The stored declaration is loaded into the globals before the tree and the records are
        // made from it; the sheets are completed last, over records that exist by then.
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        QVERIFY(Declaracao_Teste::Da_Resultado_Fichas_06_07(chave));
        QVERIFY(Declaracao_Teste::Completa_Fichas_Anuais(chave));
        QVERIFY(Declaracao_Teste::Completa_Socios(chave));
    }

    void Pendencia(const QString &tipo, const QString &ficha, const QString &pasta, const QString &descricao,
                   const QString &sequencia, const QString &mensagem, const QVariant &estabelecimento = {})
    {
        // The values follow the column list and not the order of the parameters: the kind goes
        // fifth and the folder last. In_Modulo is fixed at 1, the module that the query in Lista
        // asks for.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, Co_Ficha, "
                                              "CO_SEQUENCIA, CO_ESTABELECIMENTO, In_Mensagem, No_Mensagem, "
                                              "No_Descricao, No_Pasta, In_Modulo) VALUES (?, '880000', ?, ?, ?, ?, ?, ?, ?, 1)"),
                               {chave, ficha, sequencia, estabelecimento, tipo, mensagem, descricao, pasta}));
    }

    // The list of the issues stored, as a run leaves it.
    void Lista(int erros, int avisos)
    {
        // The totals are what the caller says and aren't counted from the rows, so a test has to
        // pass numbers that match the issues it stored.
        VarPublica::Qtd_Erros = erros;
        VarPublica::Qtd_Avisos = avisos;
        VarPublica::SQL_Relacao_Pendencias =
            QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE (In_Mensagem BETWEEN ? AND ?) AND In_Declaracao = ? "
                           "AND In_Modulo = 1 ORDER BY Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, "
                           "Co_Linha, Nu_Mensagem");
        // One value for each placeholder, in order: lowest kind, highest kind, declaration. With
        // "2" and "5" an issue of kind "1" stays in the table but out of the list.
        VarPublica::Valores_Relacao_Pendencias = {QStringLiteral("2"), QStringLiteral("5"), chave};
    }

    // The displayed text of a row, one entry for each column, so a whole row is compared at once.
    static QStringList Linha(const QAbstractItemModel *m, int linha)
    {
        QStringList textos;
        for (int c = 0; c < m->columnCount(); ++c)
            textos << m->index(linha, c).data().toString();
        return textos;
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        // The database has to be open before the loads below, which fill the global tables that
        // the checks and windows read.
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        // The two years differ so that a test can tell which of them a window shows.
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        // Zero here lets the printing test see that the button changed it.
        VarPublica::Tipo_Relatorio = 0;
        Dialogos_Verificacao::Registra();
        // The report window belongs to the printing dialogs, which this test does not link.
        Registro_Provisorio_Teste::Registra_Dialogos({"frmImprimir"});
    }

    void cleanup()
    {
        // The hook is static and the tests give it lambdas that hold references to their locals.
        // It is cleared here, where a failed test also passes, so that the next run can't call
        // into a finished function.
        F_VerificarPendencia::Passo_Iniciado = nullptr;
        dialogos.reset();
        caixas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void a_declaration_without_issues_says_so()
    {
        Abre_Declaracao();
        dialogos->responde(Executa_Escala);
        // Zero is also the value of QDialog::Rejected, so Accepted below can only come from the
        // window.
        int resposta = 0;
        FAZ(resposta = Registro_Dialogos::Mostra_Modal(QStringLiteral("frmEscala"), nullptr));
        QCOMPARE(resposta, int(QDialog::Accepted));
        // With nothing to list, frmVerifica isn't opened and the message box takes its place.
        QCOMPARE(dialogos->mostrados, QStringList{"frmEscala"});
        QCOMPARE(caixas->textos(), QStringList{"Não existe Pendência."});
        QCOMPARE(caixas->pedidos[0].icone(), MessageService::vbInformation);
    }

    // The run moves the bar and names its steps in the window's frame.
    void the_window_shows_the_run()
    {
        Abre_Declaracao();
        QStringList legendas;
        // The highest value seen is kept, so the check doesn't depend on where the bar stands once
        // the window has closed.
        int maior = 0;
        frmEscala *escala = nullptr;
        // The first caption is taken before the window is shown, that is before the run starts.
        // The pointer is kept for the hook below, which is called later, during the run.
        dialogos->responde([&](QDialog *d) {
            escala = qobject_cast<frmEscala *>(d);
            connect(escala->ProEscala, &QProgressBar::valueChanged, escala, [&](int v) { maior = std::max(maior, v); });
            legendas << escala->FraAvisos->title();
            return Executa_Escala(d);
        });
        // The second caption is read from inside the run, at the step of the first sheet, when the
        // calculations are over and the checks have begun.
        F_VerificarPendencia::Passo_Iniciado = [&](const QString &passo) {
            if (passo == u"Verifica_Ficha_01" && escala)
                legendas << escala->FraAvisos->title();
        };
        FAZ(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmEscala"), nullptr));
        QCOMPARE(maior, 100);
        // Exactly two entries also means that the step of sheet 01 was announced once.
        QCOMPARE(legendas, (QStringList{"Executando cálculos e transportes", "Verificando pendências da declaração"}));
    }

    void issues_found_are_listed()
    {
        Abre_Declaracao();
        // Spoils the complete declaration after it was loaded: a name of three letters, another
        // telephone number and, below, no representative. The checks have to find this in the
        // stored data.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Ana', "
                                              "Nu_Telefone = '123456789' WHERE In_Declaracao = ?"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"), {chave}));
        QStringList linhas;
        // Two answers are queued, used in the order the windows open: the first lets the run
        // finish, the second reads the list.
        dialogos->responde(Executa_Escala);
        dialogos->responde([&](QDialog *d) {
            auto *lista = qobject_cast<frmVerifica *>(d);
            // The rows are copied to text inside the handler, while the window that owns the model
            // is on hand; the comparisons come after the command has returned.
            for (int i = 0; i < lista->modelo()->rowCount(); ++i)
                linhas << Linha(lista->modelo(), i).join(u'|');
            return int(QDialog::Accepted);
        });
        FAZ(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmEscala"), nullptr));
        QCOMPARE(dialogos->mostrados, (QStringList{"frmEscala", "frmVerifica"}));
        QVERIFY(caixas->pedidos.isEmpty());
        QCOMPARE(linhas.size(), 6);
        // As many errors as rows, so none of the six is a warning.
        QCOMPARE(VarPublica::Qtd_Erros, 6);
        // The bar comes from the join above and parts the columns; the line break belongs to the
        // first cell, between folder and sheet.
        QVERIFY2(linhas[0].startsWith(u"Cadastro\n") && linhas[0].contains(u"|ERRO|Nome empresarial com menos"),
                 qPrintable(linhas[0]));
    }

    // A declaration deleted after the command was given: the window closes
    // and nothing more is shown.
    void a_declaration_no_longer_stored_shows_nothing()
    {
        Abre_Declaracao();
        // Only the stored row goes. The globals still describe the declaration, so the command
        // starts as usual and finds it missing during the run.
        QVERIFY(Declaracao_Teste::Exclui(QStringLiteral("DECLARACAO"), QStringLiteral("In_Declaracao"), chave));
        dialogos->responde(Executa_Escala);
        FAZ(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmEscala"), nullptr));
        QCOMPARE(dialogos->mostrados, QStringList{"frmEscala"});
        // Neither the list nor the message that there are no issues may appear: nothing was
        // verified.
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // A run that failed has said why; it is not a declaration without issues.
    void a_failed_run_says_only_why()
    {
        Abre_Declaracao();
        // Raises the error in the middle of the run, from the hook called as each step starts, so
        // the steps before sheet 28 have already been done.
        F_VerificarPendencia::Passo_Iniciado = [](const QString &passo) {
            if (passo == u"Verifica_Ficha_28")
                throw RuntimeError::Raised(RuntimeError::Error{RuntimeError::InvalidProcedureCall, "falha de teste"});
        };
        dialogos->responde(Executa_Escala);
        FAZ(Registro_Dialogos::Mostra_Modal(QStringLiteral("frmEscala"), nullptr));
        QCOMPARE(dialogos->mostrados, QStringList{"frmEscala"});
        // One box and not the usual closing one, so the box shown is the report of the error.
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(!caixas->textos().contains(u"Não existe Pendência."));
    }

    void the_list_shows_the_declaration_and_its_issues_data()
    {
        // A normal declaration must show the calendar year set in init, 2010, and a special one
        // the exercise year, 2011.
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("ano");
        QTest::newRow("normal") << "0" << "2010";
        QTest::newRow("special") << "1" << "2011";
    }

    void the_list_shows_the_declaration_and_its_issues()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, ano);
        // Both answers reach the heading of the window: the first makes it read Retificadora, the
        // second chooses the year.
        Abre_Declaracao({"In_Retificadora=1", "In_Situacao_Declaracao=" + situacao});
        // The issues are stored out of sheet order, 09A before 04A and 20 before 17, so the order
        // seen in the list can only come from the query.
        Pendencia("2", "02", "Cadastro", "Dados Cadastrais - F02", "", "Nome empresarial inválido.");
        // Holds a Windows line break, which the list has to show as a single newline.
        Pendencia("4", "09A", "IRPJ", "Lucro Real - F09A", "Linha 07", "Confira o valor.\r\nPode estar certo.");
        // The establishment carries its own separator, so it is put straight after the folder:
        // "IPI" and " / 0001-91" read "IPI / 0001-91".
        Pendencia("2", "20", "IPI", "Entradas e Saídas - F20", "", "Saldo negativo.", " / 0001-91");
        Pendencia("2", "04A", "IRPJ", "Custos - F04A", "Linha 12", "Valor fora do limite.");
        Pendencia("4", "17", "CSLL", "Base de Cálculo - F17", "", "Aviso simples.");
        // Kind "1" lies below the range asked for, so this sixth issue must not appear.
        Pendencia("1", "17", "CSLL", "Base de Cálculo - F17", "", "Só marca um parâmetro.");
        // Three issues of kind "2" and two of kind "4" were stored above.
        Lista(3, 2);

        frmVerifica lista;
        QCOMPARE(lista.windowTitle(), QStringLiteral("Relação de Pendências"));
        QCOMPARE(lista.PanCgcPend->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(lista.PanTofgPend->text(), ano);
        QCOMPARE(lista.Pandatapend->text(), QStringLiteral("Retificadora"));
        QCOMPARE(lista.PanErro->text(), QStringLiteral("Total de Erros - 3"));
        QCOMPARE(lista.panAviso->text(), QStringLiteral("Total de Avisos - 2"));
        QVERIFY(lista.Label1->text().startsWith(u"ERRO  -  IMPEDE a gravação da declaração.\nAVISO  -  NÃO IMPEDE"));
        QCOMPARE(lista.TDBGrid1->model(), lista.modelo());

        const QAbstractItemModel *m = lista.modelo();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Identificação"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Definição"));
        // The heading ends in a space, and the comparison is exact.
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descrição "));
        // Kinds "2" and "4" only, in the list's order: by sheet code.
        QCOMPARE(m->rowCount(), 5);
        // An empty sequence adds no blank line: the message stands alone in its cell. In the next
        // row "Linha 12" comes first, on a line of its own.
        QCOMPARE(Linha(m, 0), (QStringList{"Cadastro\nDados Cadastrais - F02", "ERRO", "Nome empresarial inválido."}));
        QCOMPARE(Linha(m, 1), (QStringList{"IRPJ\nCustos - F04A", "ERRO", "Linha 12\nValor fora do limite."}));
        QCOMPARE(Linha(m, 2),
                 (QStringList{"IRPJ\nLucro Real - F09A", "AVISO", "Linha 07\nConfira o valor.\nPode estar certo."}));
        QCOMPARE(Linha(m, 3), (QStringList{"CSLL\nBase de Cálculo - F17", "AVISO", "Aviso simples."}));
        QCOMPARE(Linha(m, 4), (QStringList{"IPI / 0001-91\nEntradas e Saídas - F20", "ERRO", "Saldo negativo."}));
    }

    void an_original_with_no_error_reads_zero()
    {
        Abre_Declaracao();
        // No issue was stored, so the query returns no row and the window has to open on an empty
        // list.
        Lista(0, 0);
        frmVerifica lista;
        QCOMPARE(lista.Pandatapend->text(), QStringLiteral("Original"));
        QCOMPARE(lista.PanErro->text(), QStringLiteral("Total de Erros - 0"));
        QCOMPARE(lista.modelo()->rowCount(), 0);
    }

    // Tab walks the controls as the screen reads them, top to bottom and left
    // to right: the list, Imprimir, Fechar and round to the list; Shift+Tab
    // walks them back. The row read in the list is kept.
    void tab_walks_the_controls_as_the_screen_reads_and_keeps_the_row()
    {
        using namespace Teclado_Dialogo;
        Abre_Declaracao();
        Pendencia("2", "02", "Cadastro", "Dados Cadastrais - F02", "", "Nome empresarial inválido.");
        Pendencia("2", "04A", "IRPJ", "Custos - F04A", "Linha 12", "Valor fora do limite.");
        Pendencia("4", "17", "CSLL", "Base de Cálculo - F17", "", "Aviso simples.");
        Lista(2, 1);
        frmVerifica lista;
        // Keys and focus only work in an active window, so this comes before any of them.
        QVERIFY(Ativa(&lista));
        // The positions are checked first, so that the Tab order below is compared with the real
        // layout.
        QVERIFY(lista.TDBGrid1->y() < lista.CmdImprimir->y());
        QCOMPARE(lista.CmdImprimir->y(), lista.ComFechar->y());
        QVERIFY(lista.CmdImprimir->x() < lista.ComFechar->x());
        lista.TDBGrid1->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), lista.TDBGrid1, Espera_Maxima_ms);
        Tecla(Qt::Key_Down);
        // The second row is used because a Tab that put the list back on its first row would go
        // unnoticed there.
        QCOMPARE(lista.TDBGrid1->currentIndex().row(), 1);
        // Starts from the list, so three steps make a full round. The casts give the different
        // controls one type for the loop.
        for (QWidget *proximo : {static_cast<QWidget *>(lista.CmdImprimir), static_cast<QWidget *>(lista.ComFechar),
                                 static_cast<QWidget *>(lista.TDBGrid1)}) {
            Tecla(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
        // The focus is on the list again, so going back reaches Fechar first.
        for (QWidget *anterior : {static_cast<QWidget *>(lista.ComFechar), static_cast<QWidget *>(lista.CmdImprimir),
                                  static_cast<QWidget *>(lista.TDBGrid1)}) {
            Shift_Tab();
            QCOMPARE(QApplication::focusWidget(), anterior);
        }
        QCOMPARE(lista.TDBGrid1->currentIndex().row(), 1);
        // The current row and the selected rows are kept apart by the view, so both are checked.
        QCOMPARE(Linhas_Escolhidas(lista.TDBGrid1), QList<int>{1});
    }

    // A row read in the list, then a key: Enter closes it, Alt+I prints.
    void a_key_on_a_row_closes_or_prints_data() { Teclado_Dialogo::Teclas_Linha_Pendencias(); }

    void a_key_on_a_row_closes_or_prints()
    {
        using namespace Teclado_Dialogo;
        // The key and its modifiers travel as plain numbers in the test data and are turned back
        // into Qt types when pressed.
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, imprime);
        Abre_Declaracao();
        Pendencia("2", "02", "Cadastro", "Dados Cadastrais - F02", "", "Nome empresarial inválido.");
        Pendencia("2", "04A", "IRPJ", "Custos - F04A", "Linha 12", "Valor fora do limite.");
        Lista(2, 0);
        frmVerifica lista;
        QVERIFY(Ativa(&lista));
        lista.TDBGrid1->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), lista.TDBGrid1, Espera_Maxima_ms);
        Tecla(Qt::Key_Down);
        // The key is pressed on a row other than the first, after moving, as when someone is
        // reading the list.
        QCOMPARE(lista.TDBGrid1->currentIndex().row(), 1);
        Tecla(Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(dialogos->mostrados, imprime ? QStringList{"frmImprimir"} : QStringList{});
        // Printing leaves the list open behind the report; the closing key hides it and shows no
        // other window.
        QCOMPARE(lista.isVisible(), imprime);
        if (!imprime)
            QCOMPARE(lista.result(), int(QDialog::Accepted));
    }

    void printing_shows_the_report_window_for_the_list()
    {
        Abre_Declaracao();
        Lista(0, 0);
        frmVerifica lista;
        int tipo = 0;
        // The report type is read while the report window is up, which is when that window needs
        // it; a value set only afterwards would be missed.
        dialogos->responde([&](QDialog *) {
            tipo = VarPublica::Tipo_Relatorio;
            // Answers as if the report had been cancelled, so nothing is printed.
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(lista.CmdImprimir, Qt::LeftButton);
        QCOMPARE(dialogos->mostrados, QStringList{"frmImprimir"});
        QCOMPARE(tipo, 1);
    }
};

QTEST_MAIN(tst_frmVerifica)
#include "tst_frmVerifica.moc"
