// The delivery dialogs over stored declarations: the choice of declarations,
// then each one verified and written, or skipped, with the places offered
// for the file.
#include "Confere_Arquivo_Entrega.h"
#include "Registro_Provisorio_Teste.h"
#include "DialogosRoteirizados.h"
#include "Contador_Consultas.h"
#include "Midias_Teste.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"

#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/Geral_Entrega.h"
#include "delivery/widgets/Dialogos_Entrega.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmGerar_Decla.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MountTable.h"
#include "platform/RuntimeError.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace MessageService;

namespace {

// A valid CNPJ of the twelve digits given.
QString Cnpj(const QString &doze)
{
    // The check digits are built in two steps because the second one is calculated over thirteen
    // digits, the first check digit included. Twelve digits go in with 13, then thirteen go in
    // with 14.
    const QString treze = doze + Criticas::Calcula_Digito_Modulo11(doze, 13, 9);
    return treze + Criticas::Calcula_Digito_Modulo11(treze, 14, 9);
}

// Hidden and system entries count too, so a leftover of any kind shows up. A folder that does not
// exist gives an empty list, just as an empty one does, so an empty result does not prove that the
// folder is there.
QStringList Entradas(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file that cannot be opened reads as empty, so a missing delivery file reaches the check as a
// file without content.
QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

// Each test gets its own temporary program and scripted answers. A test queues its answers in
// caixas and dialogos before the click or key that needs them, because boxes and dialogs come up
// inside that call. Dialogs built directly by a test are driven through their widgets instead.
class tst_frmGerar_Decla : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Records each message box in pedidos, so a test can also prove that none came up; responde
    // sets the answer for a box still to come.
    std::unique_ptr<ScriptedResponder> caixas;
    // Takes one function per dialog, used in the order they were queued, and lists the names of
    // the dialogs shown in mostrados. The function receives the dialog, drives it and returns its
    // result.
    std::unique_ptr<DialogosRoteirizados> dialogos;
    // A mount table without media, which keeps the drives of the machine running the tests out of
    // the unit list. Tests about media put their own Midias_Teste over it.
    std::unique_ptr<Midias_Teste> semMidias;

    // A stored declaration of its own CNPJ. Complete, it has no pending issue;
    // otherwise its registration data are missing, which are errors.
    int Declaracao(const QString &doze, bool completa = true)
    {
        // Returns the new key, or 0 when any step of the preparation fails; callers test for that
        // before going on.
        const QString cnpj = Cnpj(doze);
        const int chave = Declaracao_Teste::Insere(
            {"In_PJ_Sujeita_Aliquota_CSLL_15=2", "Nu_CNPJ=" + cnpj, "No_Nome_Empresarial=Empresa " + doze.left(4)});
        if (chave <= 0 || (completa && !Declaracao_Teste::Completa_Cadastro(chave)))
            return 0;
        // Cria_Registros_Declaracao takes no key and works on the declaration just loaded, so the
        // loading comes first. The results and annual sheets are filled in only after their
        // records were created.
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        if (completa
            && !(Declaracao_Teste::Da_Resultado_Fichas_06_07(chave) && Declaracao_Teste::Completa_Fichas_Anuais(chave)
                 && Declaracao_Teste::Completa_Socios(chave)))
            return 0;
        // Leaves no declaration current, so the dialogs under test have to load each one by its
        // key and cannot lean on what was prepared here.
        User_Types_Public::Limpa_Declaracao_Corrente();
        return chave;
    }

    // The delivery file of a declaration of that CNPJ written to the program folder.
    QString Arquivo_Gravado(const QString &doze) const
    {
        // The file sits in a folder of its own name below "Declaracoes Gravadas". The 2011 and
        // 2010 are the Ano_Exercicio and Ano_Calendario that init() sets, so changing them there
        // changes this name. On a removable medium the file goes to the root, without this folder.
        const QString nome = Cnpj(doze) + QStringLiteral("-KOVA-2011-2010-ORIGI");
        return programa->pasta() + QStringLiteral("/Declaracoes Gravadas/") + nome + u'/' + nome + QStringLiteral(".dec");
    }

    // The file passes the independent check and the program's own.
    static void Confere_Gravado(const QString &caminho)
    {
        // Confere_Arquivo gives an empty result for a file it rejects and puts the reason in
        // falha. A failure here returns from this function only: the calling test is marked as
        // failed but runs on.
        QString falha;
        QVERIFY2(!Confere_Arquivo_Entrega::Confere_Arquivo(Le(caminho), falha).isEmpty(),
                 qPrintable(caminho + u' ' + falha));
        QVERIFY(Geral::Valida_Arquivo_Entrega(caminho));
    }

    // Shows the dialog and waits for its first declaration to be presented.
    static void Inicia(frmConfirmaGerar &c)
    {
        // The buttons panel appears once a declaration has been verified. The wait also ends when
        // the dialog has closed itself, otherwise a run with nothing left to present would wait
        // for the whole time limit.
        c.show();
        ESPERA_REGISTRADA(c.panBotoes->isVisible() || !c.isVisible());
    }

    // The labels may show the CNPJ with punctuation; comparing digits alone keeps the tests
    // independent of the mask.
    static QString Digitos(const QString &texto)
    {
        QString d;
        for (QChar ch : texto)
            if (ch.isDigit())
                d += ch;
        return d;
    }

    // The type given here decides how an issue with this code is counted: with '4' it adds to
    // Qtd_Avisos and not to Qtd_Erros.
    static void Insere_Mensagem(const QString &codigo, const QString &tipo)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS VALUES (?, 'Teste.', ?, 0, 0)"), {codigo, tipo}));
    }

    // A query that fails gives -1, so it cannot pass for a declaration with no issues.
    int Pendencias_Gravadas(int chave)
    {
        QSqlQuery q(Banco::db());
        return Banco::Executa(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ?"), {chave}, &q)
                && q.next()
            ? q.value(0).toInt()
            : -1;
    }

    void Seleciona(frmGerar_Decla &g, const QList<int> &linhas)
    {
        // One call for each row, in the order given, because the dialog hands on the keys in the
        // order of selection. Select without Clear adds to what is already selected.
        for (int linha : linhas)
            g.grdQTS->selectionModel()->select(g.grdQTS->model()->index(linha, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Three declarations, the second with errors: the first written, the
    // second's issues shown and the declaration skipped, the third written.
    void Conduz_Tres(frmConfirmaGerar &c, const QList<int> &chaves, const QStringList &doze)
    {
        FAZ(Inicia(c));
        QCOMPARE(c.Chave_Corrente(), chaves[0]);
        QCOMPARE(Digitos(c.lblCGC->text()), Cnpj(doze[0]));
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Sem_Pendencias);
        QVERIFY(c.cmdGravar->isEnabled());
        QVERIFY(!c.cmdExibirpendencias->isEnabled());
        QVERIFY(c.cmdEncerrar->isVisible());
        // init() left no removable medium, so the program folder is the place offered.
        QCOMPARE(c.cboUnidade->currentData().toString(), VarPublica::Pasta_Aplicativo);
        QTest::mouseClick(c.cmdGravar, Qt::LeftButton);

        // There is no wait after the click: the first declaration is written and the second one
        // verified before mouseClick returns.
        QCOMPARE(c.Indice_Declaracao(), 1);
        QCOMPARE(Digitos(c.lblCGC->text()), Cnpj(doze[1]));
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Erros);
        QVERIFY(!c.cmdGravar->isEnabled());
        QVERIFY(c.cmdExibirpendencias->isEnabled());
        QVERIFY(!c.fraDrive->isEnabled());
        // The count belongs to the declaration being presented; the first one had no errors.
        QVERIFY(VarPublica::Qtd_Erros > 0);
        QTest::mouseClick(c.cmdGravar, Qt::LeftButton);   // disabled: nothing happens
        QCOMPARE(c.Indice_Declaracao(), 1);
        // The list of issues opens inside this click and is answered by the second function the
        // test queued. It leaves the dialog on the same declaration, which the next click then
        // skips.
        QTest::mouseClick(c.cmdExibirpendencias, Qt::LeftButton);
        QTest::mouseClick(c.cmdCancelar, Qt::LeftButton);

        // With declarations still to come, "&Cancelar" gives up the current one only and passes to
        // the next.
        QCOMPARE(c.Chave_Corrente(), chaves[2]);
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Sem_Pendencias);
        QVERIFY(c.cmdGravar->isEnabled());
        QVERIFY(c.fraDrive->isEnabled());
        QVERIFY(c.Label1->text().isEmpty());
        QTest::mouseClick(c.cmdGravar, Qt::LeftButton);
        // After the last declaration the dialog closes by itself.
        QVERIFY(!c.isVisible());
    }

    // Opens the declaration in the main window, at its first sheet.
    static void Abre_Na_Janela(int chave)
    {
        // Reabre_Visao_Declaracao receives no key, so the declaration must be the current one
        // before the view is opened again.
        Banco::Carrega_Declaracao_Por_Id(chave);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    }

    std::unique_ptr<MDIKova> Janela_Principal()
    {
        auto janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        // QVERIFY can only be used in a function returning void, so the failure is registered by
        // hand and the window is returned all the same. Callers check currentTestFailed() before
        // using it.
        if (!QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms))
            Registra_Falha(QStringLiteral("the main window never showed"), __FILE__, __LINE__);
        return janela;
    }

private slots:
    void init()
    {
        // The temporary program comes first because the tables loaded below and the folders the
        // tests look at belong to it; cleanup() takes it down last.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        semMidias = std::make_unique<Midias_Teste>(0);
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        // This flag and the current declaration are global and outlive a test, so each test starts
        // by putting them back.
        F_GravarDeclaracao::Gravacao_Cancelada = false;
        User_Types_Public::Limpa_Declaracao_Corrente();
        Dialogos_Entrega::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
    }

    void cleanup()
    {
        // Two tests hang a function on this global hook. It is removed here and not at their end,
        // because a failed check leaves the test early while cleanup() still runs; left in place,
        // it would plant its warning or error in the next test's verification.
        F_VerificarPendencia::Passo_Iniciado = nullptr;
        semMidias.reset();
        dialogos.reset();
        caixas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    // "&Todas" selects every row unless every row is selected, then none;
    // Enter hands the keys on in the order they were selected; Escape cancels.
    void todas_enter_and_escape()
    {
        // Bare declarations are enough here: the confirmation dialog is answered without being
        // shown, so none of them is verified.
        QList<int> chaves;
        for (const char *doze : {"111222333000", "222333444000", "333444555000"})
            chaves << Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=") + Cnpj(doze),
                                                QStringLiteral("No_Nome_Empresarial=Empresa ") + doze});
        frmGerar_Decla g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g, Espera_Maxima_ms));
        QCOMPARE(g.windowTitle(), QString("Gravar Declaração para Entrega à QTA"));
        QVERIFY(!g.cmdOk->isEnabled());
        QVERIFY(g.cmdCancelar->isDefault());

        // Starts once with nothing selected and once with the middle row only. In both cases the
        // first click must reach all three rows, so a partial selection is completed and not
        // cleared; the second click empties it, which leaves the grid ready for the next round.
        for (const QList<int> &antes : {QList<int>{}, QList<int>{1}}) {
            Seleciona(g, antes);
            QTest::mouseClick(g.cmdTodas, Qt::LeftButton);
            QCOMPARE(g.grdQTS->selectionModel()->selectedRows().size(), 3);
            QVERIFY(g.cmdOk->isEnabled());
            QVERIFY(g.cmdOk->isDefault());
            QTest::mouseClick(g.cmdTodas, Qt::LeftButton);
            QVERIFY(!g.grdQTS->selectionModel()->hasSelection());
            QVERIFY(!g.cmdOk->isEnabled());
            QVERIFY(g.cmdCancelar->isDefault());
        }

        // Stands in for the confirmation dialog: it notes the keys received and rejects, so
        // nothing is written.
        QList<int> entregues;
        dialogos->responde([&](QDialog *d) {
            entregues = qobject_cast<frmConfirmaGerar *>(d)->Chaves();
            return int(QDialog::Rejected);
        });
        // Row 2 is selected before row 0, so the keys expected are chaves[2] and then chaves[0],
        // not the order of the grid.
        Seleciona(g, {2, 0});
        QTest::keyClick(g.grdQTS, Qt::Key_Return);
        QCOMPARE(dialogos->mostrados, QStringList{"frmConfirmaGerar"});
        QCOMPARE(entregues, (QList<int>{chaves[2], chaves[0]}));
        QCOMPARE(VarPublica::Qtd_Declaracoes_Selecionadas, 2);
        QVERIFY(!g.grdQTS->selectionModel()->hasSelection());
        QVERIFY(!g.cmdOk->isEnabled());
        QVERIFY(g.isVisible());
        // The choice starts again in the grid: Space chooses a row there. Left
        // on Ok, which Enter gave the focus and the cleared choice turned off,
        // the focus would pass to Cancelar, and Space would close the list.
        QCOMPARE(g.focusWidget(), g.grdQTS);
        QTest::keyClick(g.focusWidget(), Qt::Key_Space);
        QVERIFY(g.isVisible());
        QVERIFY(g.grdQTS->selectionModel()->hasSelection());
        QVERIFY(g.cmdOk->isEnabled());

        // A value that Escape does not set, so the 0 found afterwards can only have been written
        // by closing the list.
        VarPublica::Escolha_Confirmada = -1;
        QTest::keyClick(g.grdQTS, Qt::Key_Escape);
        QCOMPARE(VarPublica::Escolha_Confirmada, 0);
        QVERIFY(!g.isVisible());
    }

    // The three runs take place inside the one click on Ok. What follows checks their traces: the
    // dialogs shown, the boxes, the files and the statements sent to the database.
    void three_declarations_the_second_with_errors()
    {
        const QStringList doze = {"111222333000", "222333444000", "333444555000"};
        const QList<int> chaves = {Declaracao(doze[0]), Declaracao(doze[1], false), Declaracao(doze[2])};
        // Declaracao() returns 0 when its preparation fails.
        QVERIFY(!chaves.contains(0));
        frmGerar_Decla g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g, Espera_Maxima_ms));
        Seleciona(g, {0, 1, 2});

        // Created after the declarations were prepared, so their own statements stay out of the
        // count.
        Contador_Consultas consultas(Banco::db());
        // Both answers must be queued before the click: the list of issues opens while this first
        // function is still running Conduz_Tres.
        dialogos->responde([&](QDialog *d) {
            Conduz_Tres(*qobject_cast<frmConfirmaGerar *>(d), chaves, doze);
            return d->result();
        });
        dialogos->responde([](QDialog *) { return int(QDialog::Accepted); });   // the list of issues
        QTest::mouseClick(g.cmdOk, Qt::LeftButton);
        // A check that fails in Conduz_Tres returns only from there, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(dialogos->mostrados, (QStringList{"frmConfirmaGerar", "frmVerifica"}));
        // One box for each declaration written, so two; the skipped one adds none.
        QCOMPARE(caixas->textos(),
                 QStringList(2, QStringLiteral("O Recibo será impresso somente após a transmissão da declaração.")));
        Confere_Gravado(Arquivo_Gravado(doze[0]));
        Confere_Gravado(Arquivo_Gravado(doze[2]));
        // The skipped declaration must not leave even its folder behind.
        QVERIFY(!QFileInfo::exists(QFileInfo(Arquivo_Gravado(doze[1])).path()));
        // Each verification deletes the earlier issues once, inside its own run.
        if (consultas.Ativo()) {
            // Three declarations are verified, the skipped one included, so three deletions are
            // expected. One more would mean that some run cleared the issues twice.
            const QStringList exclusoes = consultas.instrucoes.filter(QRegularExpression(
                QStringLiteral("^\\s*DELETE\\s+FROM\\s+ERRO_PENDENCIA"), QRegularExpression::CaseInsensitiveOption));
            QCOMPARE(exclusoes.size(), 3);
        }
        QVERIFY(!g.grdQTS->selectionModel()->hasSelection());
        QVERIFY(!g.cmdOk->isEnabled());
    }

    // Warnings do not stop the writing; with a single declaration there is no
    // "&Encerrar" and "&Cancelar" ends, writing nothing.
    void warnings_only_and_a_single_declaration()
    {
        const int chave = Declaracao("111222333000");
        QVERIFY(chave > 0);
        // The code must be in the message table, with its type, before the verification registers
        // an issue with it.
        Insere_Mensagem(QStringLiteral("880004"), QStringLiteral("4"));
        // The hook is called with the name of each step of the verification. Answering to a single
        // name registers the warning once, which is why Qtd_Avisos is 1 below.
        F_VerificarPendencia::Passo_Iniciado = [](const QString &passo) {
            if (passo == u"Verifica_Ficha_28")
                F_VerificarPendencia::Registra_Pendencia(QStringLiteral("880004"), QStringLiteral("28"));
        };
        frmConfirmaGerar c({chave});
        FAZ(Inicia(c));
        QCOMPARE(VarPublica::Qtd_Erros, 0);
        QCOMPARE(VarPublica::Qtd_Avisos, 1);
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Avisos);
        QVERIFY(c.lblmensagem->text().endsWith(
            " Selecione a pasta desejada para gravação da declaração."));
        // The long message takes its lines without squeezing the identification.
        QCoreApplication::processEvents();
        // heightForWidth gives the height that the wrapped text needs at the label's present
        // width. The events were processed first so that the layout has already made room for the
        // new message.
        QVERIFY(c.lblmensagem->height() >= c.lblmensagem->heightForWidth(c.lblmensagem->width()));
        for (QLabel *rotulo : {c.lblTituloCampo[1], c.lblTituloCampo[3], c.lblNome, c.lblCGC, c.lblAnoCalendario, c.lblTipo})
            QVERIFY2(rotulo->height() >= QFontMetrics(rotulo->font()).height(), qPrintable(rotulo->objectName()));
        QVERIFY(c.cmdGravar->isEnabled());
        QVERIFY(c.cmdExibirpendencias->isEnabled());
        QVERIFY(c.fraDrive->isEnabled());
        QVERIFY(!c.cmdEncerrar->isVisible());
        QVERIFY(!c.cmdEncerrar->isEnabled());

        QTest::mouseClick(c.cmdCancelar, Qt::LeftButton);
        QVERIFY(!c.isVisible());
        // Cancelling leaves not even the parent folder, so the dialog creates nothing before
        // "&Gravar".
        QVERIFY(!QFileInfo::exists(programa->pasta() + "/Declaracoes Gravadas"));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // The dialog names no default: Enter on a list chooses nothing; Enter on
    // the button the focus is on, reached by Tab, presses it.
    void enter_presses_the_button_the_focus_is_on()
    {
        const int chave = Declaracao("111222333000");
        QVERIFY(chave > 0);
        frmConfirmaGerar c({chave});
        FAZ(Inicia(c));
        QVERIFY(c.cmdGravar->isEnabled());
        // The list holds the focus here, with "&Gravar" enabled: an Enter that fell through to a
        // default button would write the file and close the dialog.
        c.cboUnidade->setFocus(Qt::TabFocusReason);
        Tecla_Pela_Janela(&c, Qt::Key_Return);
        QVERIFY(c.isVisible());
        QVERIFY(!QFileInfo::exists(Arquivo_Gravado("111222333000")));
        // The number of Tabs is limited so that a button out of the tab order fails the check
        // below instead of looping forever.
        for (int i = 0; i < 8 && !c.cmdGravar->hasFocus(); ++i)
            Tecla_Pela_Janela(&c, Qt::Key_Tab);
        QVERIFY(c.cmdGravar->hasFocus());
        // Held with a modifier, Enter presses nothing.
        for (const Qt::KeyboardModifier modificador : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier})
            Tecla_Pela_Janela(&c, Qt::Key_Return, modificador);
        QVERIFY(c.isVisible());
        QVERIFY(!QFileInfo::exists(Arquivo_Gravado("111222333000")));
        Tecla_Pela_Janela(&c, Qt::Key_Return);
        // The effect of the key may come after the call returns, so the closing is waited for
        // before the file is read.
        QTRY_VERIFY_WITH_TIMEOUT(!c.isVisible(), Espera_Maxima_ms);
        Confere_Gravado(Arquivo_Gravado("111222333000"));
    }

    // A run that fails is told once; neither the writing nor the list of
    // issues is offered, and nothing of the declaration changed, its issues
    // of the earlier run included.
    void a_failed_verification_disables_writing_after_one_report()
    {
        const int chave = Declaracao("111222333000");
        QVERIFY(chave > 0);
        // One issue from an earlier run. Each verification deletes the earlier issues, so finding
        // exactly one at the end shows that the failed run neither lost it nor added its own.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, In_Mensagem, "
                                              "In_Modulo) VALUES (?, '880002', '2', 1)"),
                               {chave}));
        // The error comes in the middle of the run, at one named step, when the verification is
        // already under way.
        F_VerificarPendencia::Passo_Iniciado = [](const QString &passo) {
            if (passo == u"Verifica_Ficha_28")
                throw RuntimeError::Raised({RuntimeError::DeviceIOError, QStringLiteral("falha provocada")});
        };
        // Taken before the dialog exists, so anything the failed run left at the top of the
        // program folder would show in the comparison.
        const QStringList programaAntes = Entradas(programa->pasta());
        frmConfirmaGerar c({chave});
        FAZ(Inicia(c));
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Falha);
        QVERIFY(!c.cmdGravar->isEnabled());
        QVERIFY(!c.cmdExibirpendencias->isEnabled());
        QVERIFY(!c.fraDrive->isEnabled());
        QVERIFY(c.cmdCancelar->isEnabled());
        QCOMPARE(Pendencias_Gravadas(chave), 1);
        QCOMPARE(Entradas(programa->pasta()), programaAntes);
        QTest::mouseClick(c.cmdCancelar, Qt::LeftButton);
        QVERIFY(!c.isVisible());
        QCOMPARE(caixas->pedidos.size(), 1);
    }

    // The dialog receives keys, not data, so a declaration may vanish after being chosen. The test
    // deletes one before its verification and the other after it; each must give one box with the
    // same text, and neither a file.
    void a_declaration_deleted_since_it_was_chosen_is_told_once_and_skipped()
    {
        const int primeira = Declaracao("111222333000");
        const int segunda = Declaracao("222333444000");
        QVERIFY(primeira > 0 && segunda > 0);
        const QString inexistente = QStringLiteral("A declaração escolhida não existe mais e não foi gravada.");
        frmConfirmaGerar c({primeira, segunda});
        // Deleted after the dialog took the keys and before Inicia() starts the first
        // verification.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {primeira}));
        FAZ(Inicia(c));
        QCOMPARE(c.Chave_Corrente(), segunda);
        QCOMPARE(c.lblmensagem->text(), frmConfirmaGerar::Texto_Sem_Pendencias);
        QCOMPARE(caixas->textos(), QStringList{inexistente});

        // Deleted between its verification and "&Gravar": the writer tells it.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {segunda}));
        // This is the last declaration, so the dialog has nothing to pass on to and closes after
        // the message.
        QTest::mouseClick(c.cmdGravar, Qt::LeftButton);
        QVERIFY(!c.isVisible());
        QCOMPARE(caixas->textos(), QStringList(2, inexistente));
        QVERIFY(Entradas(programa->pasta() + "/Declaracoes Gravadas").isEmpty());
    }

    // "ilegiveis" holds the indexes of the media whose folder is removed, and "escolhida" the
    // index expected in the box, where the program folder comes after the media. With one medium
    // the list is medium, program folder, so 1 is the program folder; with two media and the first
    // unreadable, 1 is the second medium.
    void the_unit_list_data()
    {
        QTest::addColumn<int>("midias");
        QTest::addColumn<QList<int>>("ilegiveis");
        QTest::addColumn<bool>("semTabela");
        QTest::addColumn<int>("escolhida");
        QTest::newRow("no removable medium") << 0 << QList<int>{} << false << 0;
        QTest::newRow("mount table unreadable") << 2 << QList<int>{} << true << 0;
        QTest::newRow("one medium: the program folder") << 1 << QList<int>{} << false << 1;
        QTest::newRow("two media: the first") << 2 << QList<int>{} << false << 0;
        QTest::newRow("two media, the first unreadable") << 2 << QList<int>{0} << false << 1;
        QTest::newRow("two media, neither readable") << 2 << QList<int>{0, 1} << false << 0;
    }

    // The media's mount points, then the program folder, as paths; no
    // message whatever the mount table holds.
    void the_unit_list()
    {
        QFETCH(int, midias);
        QFETCH(QList<int>, ilegiveis);
        QFETCH(bool, semTabela);
        QFETCH(int, escolhida);
        // The units are loaded by a direct call, without starting a verification, so an empty
        // declaration will do and "&Gravar" stays disabled.
        const int chave = Declaracao_Teste::Insere();
        Midias_Teste m(midias);
        // The folder goes but the mount table still names it: the medium is listed and cannot be
        // read.
        for (int i : ilegiveis)
            QVERIFY(QDir(m.pontos[i]).removeRecursively());
        if (semTabela)
            m.Sem_Tabela();
        frmConfirmaGerar c({chave});
        c.Carrega_Unidades();

        // Unreadable media stay in the expected list, since being unreadable affects only which
        // entry is chosen. Without a table no medium is known and the program folder stands alone.
        QStringList esperadas = semTabela ? QStringList{} : m.pontos;
        esperadas << VarPublica::Pasta_Aplicativo;
        QStringList caminhos, textos;
        for (int i = 0; i < c.cboUnidade->count(); ++i) {
            caminhos << c.cboUnidade->itemData(i).toString();
            textos << c.cboUnidade->itemText(i);
        }
        QCOMPARE(caminhos, esperadas);
        QCOMPARE(textos, esperadas);
        QCOMPARE(c.cboUnidade->currentIndex(), escolhida);
        QCOMPARE(c.cboUnidade->toolTip(), c.cboUnidade->currentText());   // whole where the box cuts it
        QVERIFY(!c.cmdGravar->isEnabled());
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // A medium pulled out, or made read-only, after it was listed: the
    // question with Retry and Cancel, nothing written, and Cancel keeps the
    // same declaration ready for another try, which writes at the medium's root.
    void a_medium_gone_or_read_only_keeps_the_declaration()
    {
        const int chave = Declaracao("111222333000");
        QVERIFY(chave > 0);
        Midias_Teste m(1);
        const QString ponto = m.pontos[0];
        frmConfirmaGerar c({chave});
        FAZ(Inicia(c));
        // With a single medium the program folder is the one preselected, so the test has to
        // choose the medium itself.
        QCOMPARE(c.cboUnidade->currentIndex(), 1);
        c.cboUnidade->setCurrentIndex(0);

        const auto Tenta_E_Cancela = [&] {
            const qsizetype antes = caixas->pedidos.size();
            // The answer is set before the click because the question comes up inside it.
            caixas->responde(vbCancel);
            QTest::mouseClick(c.cmdGravar, Qt::LeftButton);
            QCOMPARE(caixas->pedidos.size(), antes + 1);
            QCOMPARE(caixas->pedidos.last().botoes(), vbRetryCancel);
            QVERIFY(c.isVisible());
            QCOMPARE(c.Chave_Corrente(), chave);
            QVERIFY(c.panBotoes->isVisible());
            QVERIFY(c.cmdGravar->isEnabled());
            // The flag is global, so a Cancel that left it set would outlast this try.
            QVERIFY(!F_GravarDeclaracao::Gravacao_Cancelada);
            QVERIFY(Entradas(ponto).isEmpty());
        };

        // Empties the mount table while the folder stays on the disk, still writable. A writer
        // that did not consult the table would leave a file there, and the check for an empty
        // folder would find it.
        m.Monta({});
        Tenta_E_Cancela();
        QVERIFY(caixas->pedidos.last().texto.startsWith("Não foi possível ler ou gravar na unidade"));
        m.Monta({ponto});
        {
            // The protection lasts for this block only, so the folder can be written again for the
            // final try. Where it has no effect, for instance for a user who may write anywhere,
            // this part is left out with a warning.
            PastaProtegida protegida(ponto);
            if (protegida.ok())
                Tenta_E_Cancela();
            else
                qWarning("the medium's folder cannot be made read-only here");
        }

        QTest::mouseClick(c.cmdGravar, Qt::LeftButton);
        QVERIFY(!c.isVisible());
        const QString nome = Cnpj("111222333000") + "-KOVA-2011-2010-ORIGI.dec";
        // Exactly one entry, the file itself: on a medium there is no folder around it and the two
        // failed tries left nothing.
        QCOMPARE(Entradas(ponto), QStringList{nome});
        Confere_Gravado(ponto + u'/' + nome);
    }

    // The toolbar's button takes the open declaration without asking, and the
    // main window shows it again afterwards.
    void the_toolbar_button_writes_the_open_declaration()
    {
        const int aberta = Declaracao("111222333000");
        // A second declaration makes the test meaningful: the command has to pick the open one out
        // of two.
        QVERIFY(Declaracao("222333444000") > 0);
        const std::unique_ptr<MDIKova> janela = Janela_Principal();
        if (QTest::currentTestFailed())
            return;
        Abre_Na_Janela(aberta);
        QVERIFY(janela->Ficha_Carregada());

        QList<int> entregues;
        // Only shows the list and waits, without a click: the dialog has to choose the open
        // declaration and accept by itself. The confirmation comes up during this wait, so its
        // answer is queued beforehand as well.
        dialogos->responde([](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->result() == QDialog::Accepted);
            return d->result();
        });
        dialogos->responde([&](QDialog *d) {
            auto *c = qobject_cast<frmConfirmaGerar *>(d);
            entregues = c->Chaves();
            Inicia(*c);
            QTest::mouseClick(c->cmdGravar, Qt::LeftButton);
            return c->result();
        });
        FAZ(Comandos::Gravar_Declaracao_Aberta());

        QCOMPARE(dialogos->mostrados, (QStringList{"frmGerar_Decla", "frmConfirmaGerar"}));
        QCOMPARE(entregues, QList<int>{aberta});
        QCOMPARE(VarPublica::Qtd_Declaracoes_Selecionadas, 1);
        Confere_Gravado(Arquivo_Gravado("111222333000"));
        // The delivery dialogs work through the same global current declaration, so the command
        // has to put the open one back when they are done.
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, aberta);
        QVERIFY(janela->Ficha_Carregada());
    }

    // Another declaration written through the menu command: the one open
    // before comes back in the main window.
    void the_open_declaration_comes_back_after_writing_another()
    {
        const int aberta = Declaracao("111222333000");
        const int outra = Declaracao("222333444000");
        QVERIFY(aberta > 0 && outra > 0);
        const std::unique_ptr<MDIKova> janela = Janela_Principal();
        if (QTest::currentTestFailed())
            return;
        Abre_Na_Janela(aberta);

        // Row 1 is the second declaration inserted, the one not open. The list stays up after the
        // writing, so it takes a click on "&Cancelar" to end the command.
        dialogos->responde([&](QDialog *d) {
            auto *g = qobject_cast<frmGerar_Decla *>(d);
            g->show();
            Seleciona(*g, {1});
            QTest::mouseClick(g->cmdOk, Qt::LeftButton);
            QTest::mouseClick(g->cmdCancelar, Qt::LeftButton);
            return g->result();
        });
        int chave = 0;
        dialogos->responde([&](QDialog *d) {
            auto *c = qobject_cast<frmConfirmaGerar *>(d);
            Inicia(*c);
            // Read before the click, which writes the only declaration chosen and ends the dialog.
            chave = c->Chave_Corrente();
            QTest::mouseClick(c->cmdGravar, Qt::LeftButton);
            return c->result();
        });
        FAZ(Comandos::Gravar_Entrega());
        QCOMPARE(chave, outra);

        QCOMPARE(dialogos->mostrados, (QStringList{"frmGerar_Decla", "frmConfirmaGerar"}));
        Confere_Gravado(Arquivo_Gravado("222333444000"));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, aberta);
        QVERIFY(janela->Ficha_Carregada());
        // The window itself must show the first declaration again, not just the global record.
        QCOMPARE(Digitos(janela->lblCnpj->text()), Cnpj("111222333000"));
    }
};

// Builds main() with the application object that widgets need. The test class is declared in this
// source, so its generated meta-object code is included after it.
QTEST_MAIN(tst_frmGerar_Decla)
#include "tst_frmGerar_Decla.moc"
