/*
 * Shows the program's dialogs over the main window at each screen size and measures what appears
 * on the screen. Registered dialogs and the ones they open go through the modal call, where a
 * replacement ModalDialog runner shows, checks, captures and hides each one instead of waiting for
 * a user. The print dialog and the issue lists are centred and shown directly, because their tests
 * go on working with them while they are open. Findings gather in a string list that is reported
 * and asserted empty at the end, so one bad dialog does not hide the next. Each test places the
 * window and opens a profile before it builds a dialog.
 */
#include "Tamanho_Telas_Teste.h"
#include "backup/widgets/frmUtil_Conf_Backup_Restaura.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmMostraDclaGerada.h"
#include "import/widgets/frmErroImportacao.h"
#include "platform/ModalDialog.h"
#include "printing/frmImprimir_Decla.h"
#include "shell/Registro_Dialogos.h"
#include "verification/frmVerifica.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>

using namespace Tamanho_Telas_Teste;

// Every dialog, and the dialogs they open, over the main window.
class tst_Tamanho_Telas_Dialogos : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    // Qt Test runs init and cleanup around each data row, not once per test function, so every
    // screen size starts with its own main window.
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Every registered dialog, over the main window at both sizes with a
    // declaration open: centred on the window, whole on the screen, its
    // controls within reach and its texts whole; a picture of each.
    void every_dialog_fits_the_screen_data() { Cada_Tela(); }

    void every_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        // setRunner hands back the runner it replaces, which is put back after the loop. The
        // lambda holds references to locals of this function, so leaving it installed past the
        // return would let a later modal call use dead variables.
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *dialogo) {
            dialogo->show();
            QCoreApplication::processEvents();
            const QString nome = dialogo->objectName();
            for (const QString &p : Problemas(dialogo, tela))
                problemas << nome + QStringLiteral(": ") + p;
            // manhattanLength adds the horizontal and vertical offsets: centres 3 and 1 pixels
            // apart give 4 and pass, 3 and 2 give 5 and are reported. A dialog whose frame is as
            // tall as the screen or taller is exempt.
            const QPoint centro = dialogo->frameGeometry().center();
            const QPoint meio = janela->frameGeometry().center();
            if (dialogo->frameGeometry().height() < tela.height()
                && ((centro - meio).manhattanLength() > 4))
                problemas << nome + QStringLiteral(": não está centrado na janela principal");
            Captura(dialogo, tela, QStringLiteral("dialogo_") + nome);
            dialogo->hide();
            // The caller sees the dialog as cancelled, so code that depends on QDialog::Accepted
            // does not run.
            return int(QDialog::Rejected);
        });
        // The checks happen inside the runner while each of these calls is in progress, so
        // problemas is complete only after the loop.
        for (const QString &nome : Registro_Dialogos::Nomes())
            Registro_Dialogos::Mostra_Modal(nome, janela.get());
        ModalDialog::setRunner(anterior);
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // The dialogs that the registered ones open, shown over the main window
    // as they are shown in a run.
    void every_inner_dialog_fits_the_screen_data() { Cada_Tela(); }

    void every_inner_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        // The key is kept because the deletion dialog below is given two declarations, this one
        // and the open one.
        const int outra = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        // Each through the program's modal call, which places the dialog and
        // keeps a fixed one at the size it opens with.
        const auto confere = [&](QDialog *dialogo, const std::function<bool()> &pronto = {}) {
            // The runner is installed for a single dialog and the previous one restored right
            // after exec, so the references it holds to pronto and problemas never outlive the
            // call.
            const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *d) {
                d->show();
                QCoreApplication::processEvents();
                // An empty pronto converts to false and skips the wait. Otherwise qWaitFor keeps
                // processing events until the condition holds or the time runs out; a timeout is
                // noted and the dialog is still measured as it stands.
                if (pronto && !QTest::qWaitFor(pronto, Espera_Maxima_ms))
                    problemas << d->objectName() + QStringLiteral(": não ficou pronto");
                for (const QString &p : Problemas(d, tela))
                    problemas << d->objectName() + QStringLiteral(": ") + p;
                Captura(d, tela, QStringLiteral("dialogo_") + d->objectName());
                d->hide();
                return int(QDialog::Accepted);
            });
            ModalDialog::exec(dialogo);
            ModalDialog::setRunner(anterior);
        };
        {
            // Each dialog lives on the stack in its own block, so it is destroyed, and detached
            // from its parent window, before the next one is built and before cleanup closes the
            // window.
            frmConfirmaGerar gravacao({declaracao}, janela.get());
            confere(&gravacao, [&gravacao] { return gravacao.panBotoes->isVisible(); });
        }
        {
            QList<Declaracao_Selecionada> escolhidas;
            for (int chave : {declaracao, outra}) {
                QSqlQuery q(Banco::db());
                q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
                q.addBindValue(chave);
                // next() must succeed before record() is read, since a query stands before its
                // first row after exec and would give no values.
                QVERIFY(q.exec() && q.next());
                escolhidas << Declaracao_Selecionada{chave, q.record()};
            }
            frmConfirma_Exclusao exclusao(escolhidas, janela.get());
            confere(&exclusao);
        }
        {
            // The job passed in does nothing, so only the dialog's own appearance is under test.
            frmUtil_Conf_Backup_Restaura progresso([](Janela_Progresso *) {}, janela.get());
            confere(&progresso);
        }
        {
            frmMostraDclaGerada gravadas(janela.get());
            confere(&gravadas);
        }
        {
            frmErroImportacao erros(declaracao, janela.get());
            confere(&erros);
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // "Imprimir Declaração" with "Declaração completa" unticked shows the
    // folders below the declarations: the dialog stays on the screen, centred
    // on the window, its controls whole and apart.
    void print_dialog_with_its_folders_fits_the_screen_data() { Cada_Tela(); }

    void print_dialog_with_its_folders_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        // The extra declarations go in before the dialog is constructed, so whatever it reads
        // while being built already includes them.
        for (int i = 0; i < 30; ++i)
            Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        frmImprimir_Decla dialogo(janela.get());
        ModalDialog::centre(&dialogo);
        dialogo.show();
        QCoreApplication::processEvents();
        dialogo.grdImpressao->selectRow(0);
        // mouseClick aims at the widget's centre by default, which can miss the box and its label
        // when the widget is wider than both. Four pixels from the left at half height, such as
        // (4, 10) for a height of 20, aims at the box itself.
        QTest::mouseClick(dialogo.chkdeclaracaoCompleta, Qt::LeftButton,
                          {}, QPoint(4, dialogo.chkdeclaracaoCompleta->height() / 2));
        QCoreApplication::processEvents();
        // Both conditions are needed before measuring: with the folders still hidden, the checks
        // below would pass judgement on the wrong layout.
        QVERIFY(!dialogo.chkdeclaracaoCompleta->isChecked());
        QVERIFY(dialogo.grdPastas->isVisible());
        QStringList problemas = Problemas(&dialogo, tela);
        const QList<QWidget *> controles = {dialogo.grdImpressao, dialogo.chkdeclaracaoCompleta, dialogo.lblAviso,
                                            dialogo.grdPastas};
        // Starting j after i compares each pair once, six for these four controls. geometry() is
        // relative to the parent, so the comparison holds for controls that share one; rectangles
        // that merely touch do not intersect.
        for (int i = 0; i < controles.size(); ++i)
            for (int j = i + 1; j < controles.size(); ++j)
                if (controles[i]->geometry().intersects(controles[j]->geometry()))
                    problemas << QStringLiteral("sobrepostos: ") + Descreve(controles[i]) + QStringLiteral(" e ")
                                     + Descreve(controles[j]);
        // Measured after the folders have appeared, so a dialog that grew without being centred
        // again is caught.
        const QPoint centro = dialogo.frameGeometry().center();
        if ((centro - janela->frameGeometry().center()).manhattanLength() > 4)
            problemas << QStringLiteral("não está centrado na janela principal");
        Captura(&dialogo, tela, QStringLiteral("dialogo_frmImprimir_Decla_pastas"));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // The lists of pending issues, the verification's and the import's, show
    // each description whole, however long.
    void issue_list_shows_each_description_whole_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<bool>("importacao");
        // Every size is paired with both lists. The text only labels the row; the flag is what the
        // test fetches to choose the dialog.
        for (const QSize &t : Telas)
            for (const auto &[importacao, lista] : {std::pair{false, "verification"}, std::pair{true, "import"}})
                QTest::addRow("%dx%d, %s", t.width(), t.height(), lista) << t << importacao;
    }

    void issue_list_shows_each_description_whole()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, importacao);
        poeNaTela(tela);
        abre(Perfis().first());
        const QString longa = QStringLiteral(
            "O valor informado na linha de receitas não confere com a soma dos valores das fichas de apuração "
            "dos trimestres, considerados os ajustes, as exclusões e as compensações que a pessoa jurídica "
            "declarou nas fichas próprias do período; verifique os valores informados e, se for o caso, "
            "corrija a ficha de origem antes de gravar a declaração para entrega.");
        // The import gets these four descriptions and the verification a fifth, so later counts
        // are taken from the list's size rather than written out.
        QStringList descricoes = {QStringLiteral("Curta."), longa, longa + u' ' + longa,
                                  Geral::Obtem_Mensagem(QStringLiteral("900825"))};
        // The verification's messages may break their lines; the import's are one line each.
        if (!importacao)
            descricoes << QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira linha\r\nQuarta linha\r\n"
                                         "Quinta linha");
        // Numbering starts at 1 and ends at 5 at most, so the single digits sort alike as text or
        // as numbers.
        int sequencia = 0;
        // In_Modulo is 3 for the import and 1 for the verification, matching the filter of the
        // query set below.
        for (const QString &d : descricoes)
            QVERIFY(Banco::Executa(
                QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, "
                               "In_Mensagem, No_Mensagem, No_Descricao, No_Pasta, In_Modulo, Co_Chave) "
                               "VALUES (?, '880000', '09A', ?, '2', ?, ?, ?, ?, 'R20')"),
                {declaracao, QString::number(++sequencia), d,
                 importacao ? QStringLiteral("12") : QStringLiteral("Ficha 09A - Demonstração do Lucro Real"),
                 QStringLiteral("Lucro Real"), importacao ? 3 : 1}));
        // These globals are filled before either dialog is constructed; the one value in the list
        // binds the query's only placeholder.
        VarPublica::Qtd_Erros = int(descricoes.size());
        VarPublica::Qtd_Avisos = 0;
        VarPublica::SQL_Relacao_Pendencias =
            QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1 ORDER BY Co_Sequencia");
        VarPublica::Valores_Relacao_Pendencias = {declaracao};
        // The pointer owns the dialog, so a failed check that returns early still deletes it
        // before cleanup closes the parent window. grade only borrows a child of that dialog.
        std::unique_ptr<QDialog> lista;
        QTableView *grade = nullptr;
        if (importacao) {
            auto *erros = new frmErroImportacao(declaracao, janela.get());
            grade = erros->TDBGrid1;
            lista.reset(erros);
        } else {
            auto *verificacao = new frmVerifica(janela.get());
            grade = verificacao->TDBGrid1;
            lista.reset(verificacao);
        }
        ModalDialog::centre(lista.get());
        lista->show();
        QCoreApplication::processEvents();
        // Without this count, a grid that loaded too few rows could pass simply by having no cut
        // text to report.
        QCOMPARE(grade->model()->rowCount(), descricoes.size());
        QStringList problemas = Problemas(lista.get(), tela);
        for (const QString &i : Itens_Cortados(grade))
            problemas << QStringLiteral("descrição cortada: ") + i;
        Captura(lista.get(), tela, QStringLiteral("dialogo_%1_descricoes").arg(lista->objectName()));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Dialogos)

#include "tst_Tamanho_Telas_Dialogos.moc"
