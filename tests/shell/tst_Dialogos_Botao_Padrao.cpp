// The button Enter presses in each dialog, as the dialog opens: the one the
// dialog names its default, never the first button of its Tab order, which Qt
// makes the default of a dialog that names none. A dialog whose own key rule
// answers Enter, or in which Enter presses only the button the focus is on,
// shows no default. Then Enter through the window, from each control: a
// focused button is pressed, any other control presses the window's own.
#include "../backup/Copia_Teste.h"
#include "Janela_Principal_Teste.h"
#include "DialogosRoteirizados.h"
#include "Declaracao_Teste.h"
#include "Pedidos_Ajuda.h"
#include "Teclado_Dialogo.h"
#include "backup/F_GravarCopia.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmNova.h"
#include "declaration/frmResumo.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmGerar_Decla.h"
#include "delivery/widgets/frmImprimirRecibo.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmErroImportacao.h"
#include "import/widgets/frmImportar.h"
#include "platform/ModalDialog.h"
#include "printing/Dialogos_Impressao.h"
#include "printing/frmImprimir_Decla.h"
#include "shell/frmSobre.h"
#include "shell/frmVetrix.h"
#include "verification/frmVerifica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

namespace {

// Makes the dialog over the window for the declaration of that key.
using Fabrica = std::function<QDialog *(QWidget *, int)>;

// A dialog of the Enter table, open over the main window, with what tells
// which of its buttons' actions ran.
struct Dialogo_Enter
{
    std::unique_ptr<QDialog> janela;
    // Its grid of declarations or copies (none in the import).
    QTableView *grade = nullptr;
    // A control that is neither a button nor the grid (none in some).
    QWidget *campo = nullptr;
    // Ok on ("&Ok" enabled, a row chosen) or off.
    std::function<void(bool)> defineOk;
    // Whether "&Ok" ran: the window or message its action opens.
    std::function<bool()> okRodou;
};

// The copy of a declaration of that CNPJ, in its company's folder under
// `pasta`, as the restore dialog lists it.
bool Grava_Copia(const QString &pasta, int declaracao, const QString &cnpj)
{
    const QString empresa = pasta + u'/' + cnpj.left(8);
    QFile f(empresa + u'/' + cnpj + QStringLiteral("-KOVA-2011-2010-ORIGI.DBK"));
    return QDir().mkpath(empresa) && f.open(QIODevice::WriteOnly)
        && f.write(F_GravarCopia::Monta_Copia(declaracao)) > 0;
}

}

Q_DECLARE_METATYPE(Fabrica)

class tst_Dialogos_Botao_Padrao : public Teste_Janela_Principal
{
    Q_OBJECT

    ModalDialog::Runner anterior;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    QTemporaryDir vazia;

    // A list dialog: its grid, and Ok on as its first row is chosen.
    template <class Dialogo>
    Dialogo_Enter Lista(Dialogo *dialogo, const char *grade, const char *janelaDoOk)
    {
        Dialogo_Enter d;
        d.janela.reset(dialogo);
        d.grade = dialogo->template findChild<QTableView *>(QString::fromLatin1(grade));
        d.defineOk = [dialogo, g = d.grade](bool ok) {
            g->clearSelection();
            if (ok)
                g->selectionModel()->select(g->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QCOMPARE(dialogo->cmdOk->isEnabled(), ok);
        };
        const QString nome = QString::fromLatin1(janelaDoOk);
        d.okRodou = [this, nome] { return dialogos->mostrados.contains(nome); };
        return d;
    }

    Dialogo_Enter Abre(const QString &tipo)
    {
        QWidget *pai = janela.get();
        if (tipo == u"Excluir")
            return Lista(new frmExcluir_Decla(pai), "grdExcluir", "frmConfirma_Exclusao");
        if (tipo == u"Gravar")
            return Lista(new frmGerar_Decla(pai), "grdQTS", "frmConfirmaGerar");
        if (tipo == u"Imprimir") {
            auto *imprimir = new frmImprimir_Decla(pai);
            Dialogo_Enter d = Lista(imprimir, "grdImpressao", "frmMsgImpressao");
            d.campo = imprimir->chkdeclaracaoCompleta;
            return d;
        }
        if (tipo == u"Gravar Cópia") {
            auto *backup = new frmUtil_Backup(pai);
            Dialogo_Enter d = Lista(backup, "grdGERABKP_RESTAURA", "frmUtil_Conf_Backup_Restaura");
            d.campo = backup->DrvDrive;
            return d;
        }
        if (tipo == u"Recuperar Cópia") {
            auto *restaurar = new frmUtil_Restaurar(pai);
            Dialogo_Enter d = Lista(restaurar, "grdGeraBkp_Restaura", "frmUtil_Conf_Backup_Restaura");
            // Ok is on while the folder shown holds a copy.
            d.defineOk = [this, restaurar](bool ok) {
                restaurar->Define_Pasta(ok ? VarPublica::Pasta_Aplicativo : vazia.path());
                QCOMPARE(restaurar->cmdOk->isEnabled(), ok);
            };
            return d;
        }
        if (tipo == u"Importar") {
            auto *importar = new frmImportar(pai);
            Dialogo_Enter d;
            d.janela.reset(importar);
            d.campo = importar->Text1;
            d.defineOk = [importar](bool ok) {
                importar->Text1->setText(ok ? QStringLiteral("nenhum.dec") : QString());
                QCOMPARE(importar->cmdOk->isEnabled(), ok);
            };
            // The file named is not there: the import says so.
            d.okRodou = [this, respostas = respostas.get()] { return !respostas->pedidos.isEmpty(); };
            return d;
        }
        auto *abrir = new frmAbrir_Decla(pai);
        Dialogo_Enter d = Lista(abrir, "grdAbrir", "");
        d.defineOk = [abrir](bool ok) { QCOMPARE(abrir->cmdOk->isEnabled(), ok); };
        d.okRodou = [] { return VarPublica::Escolha_Confirmada == -1; };
        return d;
    }

private slots:
    void initTestCase() { Dialogos_Impressao::Registra(); }

    void init() { abreJanela(); }

    void cleanup()
    {
        dialogos.reset();
        ModalDialog::setRunner(std::move(anterior));
        fechaJanela();
    }

    void each_dialog_opens_on_the_default_it_names_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("Relação de Pendências") << Fabrica([](QWidget *p, int chave) {
            VarPublica::SQL_Relacao_Pendencias =
                QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1");
            VarPublica::Valores_Relacao_Pendencias = {chave};
            return new frmVerifica(p);
        }) << "&Fechar";
        QTest::newRow("Relação de Pendências da Importação")
            << Fabrica([](QWidget *p, int chave) { return new frmErroImportacao(chave, p); }) << "&Fechar";
        QTest::newRow("Sobre") << Fabrica([](QWidget *p, int) { return new frmSobre(p); }) << "&Ok";
        QTest::newRow("Transmitir via Internet") << Fabrica([](QWidget *p, int) { return new frmVetrix(p); }) << "&Ok";
        QTest::newRow("Abrir Declaração") << Fabrica([](QWidget *p, int) { return new frmAbrir_Decla(p); }) << "&Ok";
        // No row chosen: Ok is off.
        QTest::newRow("Excluir Declaração") << Fabrica([](QWidget *p, int) { return new frmExcluir_Decla(p); })
                                            << "&Cancelar";
        QTest::newRow("Gravar Declaração") << Fabrica([](QWidget *p, int) { return new frmGerar_Decla(p); })
                                           << "&Cancelar";
        QTest::newRow("Imprimir Declaração") << Fabrica([](QWidget *p, int) { return new frmImprimir_Decla(p); })
                                             << "&Cancelar";
        QTest::newRow("Gravar Cópia") << Fabrica([](QWidget *p, int) { return new frmUtil_Backup(p); })
                                      << "&Cancelar";
        QTest::newRow("Recuperar Cópia") << Fabrica([](QWidget *p, int) { return new frmUtil_Restaurar(p); })
                                         << "&Cancelar";
        QTest::newRow("Importar Declaração") << Fabrica([](QWidget *p, int) { return new frmImportar(p); }) << "&Ok";
        // Enter presses Ok by the dialog's own rule, while Ok is on.
        QTest::newRow("Imprimir Recibo") << Fabrica([](QWidget *p, int) {
            VarPublica::Modo_Recibo = QStringLiteral("Recibo");
            return new frmImprimirRecibo(p);
        }) << "";
        // Enter moves on from a field and presses the button the focus is on.
        QTest::newRow("Nova Declaração") << Fabrica([](QWidget *p, int) { return new frmNova(p); }) << "";
        // Its default, Ok, stands on the panel a stored declaration hides.
        QTest::newRow("Nova Declaração, a stored one") << Fabrica([](QWidget *p, int) {
            VarPublica::Dados_Resumo[3] = QStringLiteral("1");
            return new frmResumo(p);
        }) << "";
        // Enter presses Sim by the dialog's own rule.
        QTest::newRow("Confirma exclusão") << Fabrica([](QWidget *p, int chave) {
            QSqlQuery q(Banco::db());
            q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
            q.addBindValue(chave);
            if (!q.exec() || !q.next())
                return static_cast<frmConfirma_Exclusao *>(nullptr);
            return new frmConfirma_Exclusao({{chave, q.record()}, {chave, q.record()}}, p);
        }) << "";
        QTest::newRow("Gravar Declaração, each one") << Fabrica([](QWidget *p, int chave) {
            return new frmConfirmaGerar({chave}, p);
        }) << "";
    }

    void each_dialog_opens_on_the_default_it_names()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(QString, padrao);
        const int chave = Declaracao_Teste::Insere({});
        QVERIFY(chave > 0);
        std::unique_ptr<QDialog> dialogo(fabrica(janela.get(), chave));
        QVERIFY(dialogo);
        bool visto = false;
        QStringList padroes;
        anterior = ModalDialog::setRunner([&](QDialog *d) {
            d->show();
            visto = QTest::qWaitForWindowExposed(d, Espera_Maxima_ms);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->isDefault() && b->isVisibleTo(d))
                    padroes << b->text();
            d->hide();
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(dialogo.get());
        QVERIFY(visto);
        QCOMPARE(padroes.join(u','), padrao);
    }

    // A dialog's list opened by a click, Escape pressed in it as the window
    // system delivers it (the list closes on the key's shortcut override,
    // before its press is read), tapped or held: the list closes, its row as
    // it was, and the dialog stays with the focus on the list; a new Escape
    // then closes the dialog.
    void escape_in_an_open_list_closes_the_list_only_data()
    {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("segurado");
        for (const char *dialogo : {"Importar", "Gravar Cópia", "Recuperar Cópia", "Imprimir Recibo"})
            QTest::addRow("%s", dialogo) << QString::fromUtf8(dialogo) << false;
        QTest::newRow("Importar, held") << "Importar" << true;
    }

    void escape_in_an_open_list_closes_the_list_only()
    {
        QFETCH(QString, dialogo);
        QFETCH(bool, segurado);
        ScriptedResponder respostas;
        VarPublica::Modo_Recibo = QStringLiteral("Recibo");
        std::unique_ptr<QDialog> d(dialogo == u"Imprimir Recibo" ? new frmImprimirRecibo(janela.get())
                                                                  : Abre(dialogo).janela.release());
        QVERIFY(Teclado_Dialogo::Ativa(d.get()));
        auto *lista = d->findChild<QComboBox *>();
        QVERIFY(lista && lista->isVisible() && lista->isEnabled());
        const int linha = lista->currentIndex();
        QVERIFY(Abre_Lista_Com_Clique(lista));
        FAZ(Escape_Na_Lista_Aberta(segurado));
        QVERIFY(!lista->view()->isVisible());
        QVERIFY(d->isVisible());
        QCOMPARE(lista->currentIndex(), linha);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), lista, Espera_Maxima_ms);
        QVERIFY2(respostas.textos().isEmpty(), qPrintable(respostas.textos().join(u'|')));
        Tecla_Pela_Janela(d.get(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    // Ctrl+A in a dialog's text field, typed through the window, selects the
    // field's text, which the next key typed replaces: no command of a
    // dialog has the key.
    void ctrl_a_in_a_dialogs_text_field_selects_its_text_data()
    {
        using Campo = std::function<QLineEdit *(QDialog *)>;
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<Campo>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::newRow("Nova, the CNPJ") << Fabrica([](QWidget *p, int) { return new frmNova(p); })
                                        << Campo([](QDialog *d) { return static_cast<frmNova *>(d)->mskCNPJ; })
                                        << "11222333";
        QTest::newRow("Importar, the file name")
            << Fabrica([](QWidget *p, int) { return new frmImportar(p); })
            << Campo([](QDialog *d) { return static_cast<frmImportar *>(d)->Text1; }) << "nenhum.dec";
    }

    void ctrl_a_in_a_dialogs_text_field_selects_its_text()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(std::function<QLineEdit *(QDialog *)>, campo);
        QFETCH(QString, digitado);
        std::unique_ptr<QDialog> d(fabrica(janela.get(), 0));
        QVERIFY(Teclado_Dialogo::Ativa(d.get()));
        QLineEdit *c = campo(d.get());
        Clique_Pela_Janela(c);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), c, Espera_Maxima_ms);
        Digita_Pela_Janela(d.get(), digitado);
        Tecla_Pela_Janela(d.get(), Qt::Key_Home);
        QVERIFY(!c->hasSelectedText());
        Tecla_Pela_Janela(d.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(c->selectedText(), c->displayText());
        QCOMPARE(QApplication::focusWidget(), c);
        QVERIFY(d->isVisible());
        Digita_Pela_Janela(d.get(), "9");
        QCOMPARE(c->displayText().remove(QRegularExpression(QStringLiteral("[^0-9a-z]"))), QStringLiteral("9"));
    }

    void enter_presses_the_focused_button_else_the_windows_own_data()
    {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("ok");             // "&Ok" on as the key is pressed
        QTest::addColumn<QString>("controle");    // a button's name, "grade" or "campo"
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("acao");        // the button whose action ran; "" for none
        struct Linha
        {
            const char *dialogo;
            const char *controle;
            const char *comOk;      // the action with Ok on
            const char *semOk;      // and with Ok off; null: not tried
        };
        // Each dialog's default follows Ok: "&Ok" while it is on, else
        // "&Cancelar"; the import's is "&Ok" alone.
        const Linha linhas[] = {
            {"Excluir", "grade", "Ok", "Cancelar"},
            {"Excluir", "cmdOk", "Ok", nullptr},
            {"Excluir", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Excluir", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Excluir", "cmdTodas", "Todas", "Todas"},
            {"Gravar", "grade", "Ok", "Cancelar"},
            {"Gravar", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Gravar", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Gravar", "cmdTodas", "Todas", "Todas"},
            {"Imprimir", "grade", "Ok", "Cancelar"},
            {"Imprimir", "campo", "Ok", nullptr},
            {"Imprimir", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Imprimir", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Imprimir", "cmdTodas", "Todas", "Todas"},
            {"Gravar Cópia", "grade", "Ok", "Cancelar"},
            {"Gravar Cópia", "campo", "Ok", "Cancelar"},
            {"Gravar Cópia", "cmdOk", "Ok", nullptr},
            {"Gravar Cópia", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Gravar Cópia", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Gravar Cópia", "cmdTodas", "Todas", "Todas"},
            {"Recuperar Cópia", "grade", "Ok", "Cancelar"},
            {"Recuperar Cópia", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Recuperar Cópia", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Recuperar Cópia", "cmdTodas", "Todas", nullptr},
            {"Importar", "campo", "Ok", ""},
            {"Importar", "cmdOk", "Ok", nullptr},
            {"Importar", "cmdCancelar", "Cancelar", "Cancelar"},
            {"Importar", "cmdAjuda", "Ajuda", "Ajuda"},
            {"Abrir", "grade", "Ok", nullptr},
            {"Abrir", "cmdOk", "Ok", nullptr},
            {"Abrir", "cmdCancelar", "Cancelar", nullptr},
            {"Abrir", "cmdAjuda", "Ajuda", nullptr},
        };
        for (const Linha &l : linhas)
            for (const bool ok : {true, false})
                if (const char *acao = ok ? l.comOk : l.semOk)
                    QTest::addRow("%s, Ok %s, %s", l.dialogo, ok ? "on" : "off", l.controle)
                        << QString::fromUtf8(l.dialogo) << ok << QString::fromLatin1(l.controle)
                        << int(Qt::Key_Return) << int(Qt::NoModifier) << QString::fromLatin1(acao);
        // Enter held with a modifier presses nothing; the keypad's Enter is Enter.
        const struct
        {
            const char *nome;
            int tecla;
            Qt::KeyboardModifiers modificadores;
        } teclas[] = {{"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
                      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
                      {"Alt+Enter", Qt::Key_Return, Qt::AltModifier},
                      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
        for (const auto &t : teclas)
            for (const char *controle : {"grade", "cmdOk", "cmdCancelar"}) {
                const bool pressiona = t.modificadores == Qt::KeypadModifier;
                const QString acao = !pressiona ? QString() : controle == QLatin1String("cmdCancelar") ? "Cancelar" : "Ok";
                QTest::addRow("Excluir, Ok on, %s, %s", controle, t.nome)
                    << "Excluir" << true << QString::fromLatin1(controle) << t.tecla << int(t.modificadores) << acao;
            }
    }

    // The dialog active, two declarations listed (and their copies in the
    // program folder), the focus given to the control, the key pressed
    // through the window: the windows that "&Ok" opens are closed unanswered.
    void enter_presses_the_focused_button_else_the_windows_own()
    {
        QFETCH(QString, dialogo);
        QFETCH(bool, ok);
        QFETCH(QString, controle);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, acao);
        Copia_Teste::Prepara_Variaveis();
        for (const QString &cnpj : {QStringLiteral("11222333000181"), QStringLiteral("22333444000155")}) {
            const int chave = Declaracao_Teste::Insere({QStringLiteral("Nu_CNPJ=") + cnpj});
            QVERIFY(chave > 0);
            QVERIFY(Grava_Copia(VarPublica::Pasta_Aplicativo, chave, cnpj));
        }
        QVERIFY(vazia.isValid());
        VarPublica::Escolha_Confirmada = 0;
        dialogos = std::make_unique<DialogosRoteirizados>();
        PedidosAjuda ajuda;

        Dialogo_Enter d = Abre(dialogo);
        QVERIFY(Teclado_Dialogo::Ativa(d.janela.get()));
        FAZ(d.defineOk(ok));
        QWidget *alvo = controle == u"grade" ? d.grade
            : controle == u"campo"           ? d.campo
                                             : d.janela->findChild<QPushButton *>(controle);
        QVERIFY(alvo);
        alvo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), alvo, Espera_Maxima_ms);
        const qsizetype escolhidas = d.grade ? d.grade->selectionModel()->selectedRows().size() : 0;

        Tecla_Pela_Janela(alvo, tecla, Qt::KeyboardModifiers(modificadores));
        QStringList acoes;
        if (d.okRodou())
            acoes << QStringLiteral("Ok");
        else if (!d.janela->isVisible() && d.janela->result() == QDialog::Rejected)
            acoes << QStringLiteral("Cancelar");
        if (!ajuda.topicos.isEmpty())
            acoes << QStringLiteral("Ajuda");
        if (d.grade && d.grade->selectionModel()->selectedRows().size() == d.grade->model()->rowCount()
            && d.grade->model()->rowCount() > escolhidas)
            acoes << QStringLiteral("Todas");
        QCOMPARE(acoes.join(u", "), acao);
    }
};

QTEST_MAIN(tst_Dialogos_Botao_Padrao)
#include "tst_Dialogos_Botao_Padrao.moc"
