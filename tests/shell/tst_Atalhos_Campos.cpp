// Ctrl+A in the main window with a declaration open: "Abrir" of the menu
// from every field and anywhere else, while Abrir is on; where it is off (a
// record list's row being typed) it selects a text field's text. An
// Alt+letter types nothing into a field, and the menus' letters open them.
#include "../sheets/forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "platform/ModalDialog.h"
#include "sheets/lists/widgets/frmListaRegistros.h"
#include "shell/Geral_Janela.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>

#include <functional>

class tst_Atalhos_Campos : public Teste_Janela_Principal
{
    Q_OBJECT

    ModalDialog::Runner runnerAnterior;
    QStringList dialogos;

    // A declaration open on the sheet of that code: its form.
    QWidget *abreFicha(const QString &codigo)
    {
        if (Grade_Teste::Declaracao({}) <= 0)
            return nullptr;
        Geral::Reabre_Visao_Declaracao(0);
        return Arvore_Teste::Clica_Codigo_Ficha(*janela, codigo) ? janela->Formulario_Ficha() : nullptr;
    }

    frmDadRepre *abreFicha03() { return qobject_cast<frmDadRepre *>(abreFicha(QStringLiteral("03"))); }

    // A record list's new row being typed (Incluir clicked), the focus given
    // by a click to its field of that name.
    QLineEdit *campoDeRegistroNovo(const QString &ficha, const char *nome)
    {
        auto *lista = qobject_cast<frmListaRegistros *>(abreFicha(ficha));
        if (!lista)
            return nullptr;
        Clique_Pela_Janela(lista->cmdIncluir);
        auto *campo = lista->findChild<QLineEdit *>(QString::fromLatin1(nome));
        if (!campo || !QTest::qWaitFor([campo] { return campo->isEnabled(); }, Espera_Maxima_ms))
            return nullptr;
        Clique_Pela_Janela(campo);
        return QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }, Espera_Maxima_ms) ? campo
                                                                                                           : nullptr;
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init()
    {
        abreJanelaAtiva();
        dialogos.clear();
        runnerAnterior = ModalDialog::setRunner([this](QDialog *d) {
            dialogos << d->objectName();
            return int(QDialog::Rejected);
        });
    }

    void cleanup()
    {
        ModalDialog::setRunner(std::move(runnerAnterior));
        fechaJanela();
    }

    // Ctrl+A from a text field of a sheet, while Abrir is on, is "Abrir", as
    // the menu shows it, and selects nothing: once the dialog is cancelled
    // the field has the focus again, the caret where it was, and a key typed
    // goes in there, the rest of the text as it was.
    void ctrl_a_in_a_field_opens_abrir_and_selects_nothing_data()
    {
        using Campo = std::function<QLineEdit *(QWidget *)>;
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Campo>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");   // after an "X" typed at the caret, two characters in
        const QString f02 = QStringLiteral("02"), f03 = QStringLiteral("03");
        QTest::newRow("02, the company's name")
            << f02 << Campo([](QWidget *f) { return qobject_cast<frmDadPJ *>(f)->TDBTNome; }) << "SALAMANDRA"
            << "SAXLAMANDRA";
        QTest::newRow("02, the complement")
            << f02 << Campo([](QWidget *f) { return qobject_cast<frmDadPJ *>(f)->TDBTComplemento; }) << "SALA 1"
            << "SAXLA 1";
        QTest::newRow("03, a name")
            << f03 << Campo([](QWidget *f) { return qobject_cast<frmDadRepre *>(f)->TDBTNome[0]; }) << "Ana Souza"
            << "AnXa Souza";
        QTest::newRow("03, an e-mail")
            << f03 << Campo([](QWidget *f) { return qobject_cast<frmDadRepre *>(f)->TDBTEMail[1]; })
            << "contador@exemplo.com.br" << "coXntador@exemplo.com.br";
    }

    void ctrl_a_in_a_field_opens_abrir_and_selects_nothing()
    {
        QFETCH(QString, ficha);
        QFETCH(std::function<QLineEdit *(QWidget *)>, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QWidget *formulario = abreFicha(ficha);
        QVERIFY(formulario);
        QLineEdit *c = campo(formulario);
        QVERIFY(c);
        Clique_Pela_Janela(c);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), c, Espera_Maxima_ms);
        c->selectAll();
        Digita_Pela_Janela(janela.get(), digitado);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Home);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        QSignalSpy abrir(janela->mnuAbrir_Decla, &QAction::triggered);

        Tecla_Pela_Janela(janela.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(abrir.count(), 1);
        QCOMPARE(dialogos, QStringList{"frmAbrir_Decla"});
        Digita_Pela_Janela(janela.get(), "X");
        QLineEdit *depois = campo(janela->Formulario_Ficha());
        QCOMPARE(QApplication::focusWidget(), depois);
        QCOMPARE(depois->text(), texto);
        QVERIFY(!depois->hasSelectedText());
    }

    // From a line sheet's cell being typed Ctrl+A is "Abrir" too: the value
    // typed is stored as the command closes the view, and once the dialog is
    // cancelled that cell is being typed again, where the key typed next
    // goes on with the value.
    void ctrl_a_in_a_cell_being_typed_opens_abrir()
    {
        auto *ficha = qobject_cast<Ficha_Linhas *>(abreFicha(QStringLiteral("04A")));
        QVERIFY(ficha);
        QTRY_VERIFY_WITH_TIMEOUT(ficha->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), ficha->TDBGrid1->divisaoValores(), Espera_Maxima_ms);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        const int linha = ficha->TDBGrid1->linha(), coluna = ficha->TDBGrid1->coluna();
        Digita_Pela_Janela(janela.get(), "5");
        QVERIFY(ficha->TDBGrid1->editorAtivo());
        QSignalSpy abrir(janela->mnuAbrir_Decla, &QAction::triggered);

        Tecla_Pela_Janela(janela.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(abrir.count(), 1);
        QCOMPARE(dialogos, QStringList{"frmAbrir_Decla"});
        auto *aberta = qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QCOMPARE(aberta->TDBGrid1->linha(), linha);
        QCOMPARE(aberta->TDBGrid1->coluna(), coluna);
        QCOMPARE(Grade_Teste::Mostrado(aberta->TDBGrid1, linha, coluna), QString("5,00"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), aberta->TDBGrid1->editorCelula(), Espera_Maxima_ms);
        Digita_Pela_Janela(janela.get(), "8");
        QTest::keyClick(janela->windowHandle(), Qt::Key_Return);
        QCOMPARE(Grade_Teste::Mostrado(aberta->TDBGrid1, linha, coluna), QString("58,00"));
    }

    // Where Abrir is off (a record list's row being typed) Ctrl+A in a text
    // field selects the field's text, as the field's own menu says.
    void ctrl_a_where_abrir_is_off_selects_the_fields_text()
    {
        // The partner's name, free text.
        QLineEdit *campo = campoDeRegistroNovo(QStringLiteral("60"), "TDBTNo_PF_PJ");
        QVERIFY(campo);
        QCOMPARE(VarPublica::Modo_Lista_SO, QString("INCLUIR"));
        QVERIFY(!janela->mnuAbrir_Decla->isEnabled());
        Digita_Pela_Janela(janela.get(), "ABC");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Home);
        QSignalSpy abrir(janela->mnuAbrir_Decla, &QAction::triggered);
        Tecla_Pela_Janela(janela.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(campo->selectedText(), campo->text());
        QVERIFY(!campo->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), campo);
        QCOMPARE(abrir.count(), 0);
        QVERIFY(dialogos.isEmpty());
    }

    // Where the menus are off (a record list's row being typed) a menu's
    // letter opens nothing and takes no key: after Alt+D the digit typed
    // goes into the field, and so does one typed after Escape.
    void a_menus_letter_where_the_menus_are_off_leaves_the_keys_in_the_field()
    {
        // The paying source's CNPJ.
        QLineEdit *campo = campoDeRegistroNovo(QStringLiteral("57"), "TDBMNu_CNPJ");
        QVERIFY(campo);
        QVERIFY(!janela->mnuDeclaracao->menuAction()->isEnabled());
        Digita_Pela_Janela(janela.get(), "1");
        Tecla_Pela_Janela(janela.get(), Qt::Key_D, Qt::AltModifier);
        Digita_Pela_Janela(janela.get(), "2");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Escape);
        Digita_Pela_Janela(janela.get(), "3");
        QCOMPARE(QApplication::focusWidget(), campo);
        QCOMPARE(campo->text().remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("123"));
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(dialogos.isEmpty());
    }

    // An Alt+letter that no button of the window takes (Excluir's Alt+X of
    // the lists, typed out of habit, Alt+E, Alt+Q) types nothing into a field
    // of the sheet, nor does an Alt+digit into the CPF.
    void an_alt_letter_types_nothing_into_a_field()
    {
        frmDadRepre *ficha = abreFicha03();
        QVERIFY(ficha);
        const struct
        {
            QLineEdit *campo;
            QString digitado, texto;
        } casos[] = {
            {ficha->TDBTNome[0], QStringLiteral("JOAO DA SILVA"), QStringLiteral("JOAO DA SILVA")},
            {ficha->tdbmCPF[0], QStringLiteral("111444777"), QStringLiteral("111.444.777-")},
        };
        for (const auto &c : casos) {
            c.campo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(c.campo, c.digitado);
            for (const Qt::Key tecla : {Qt::Key_X, Qt::Key_E, Qt::Key_Q, Qt::Key_3})
                QTest::keyClick(c.campo, tecla, Qt::AltModifier);
            QCOMPARE(c.campo->text(), c.texto);
            QCOMPARE(QApplication::focusWidget(), c.campo);
        }
        QVERIFY(dialogos.isEmpty());
        QVERIFY(!QApplication::activePopupWidget());
    }

    // From a field, a menu's letter opens the menu, and a letter typed with
    // Alt held in the open menu chooses its entry: Alt+D, Alt+N is "Nova".
    void a_menus_letter_opens_it_from_a_field()
    {
        frmDadRepre *ficha = abreFicha03();
        QVERIFY(ficha);
        QLineEdit *nome = ficha->TDBTNome[0];
        nome->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(nome, QStringLiteral("Ana"));
        QSignalSpy nova(janela->mnuNova_Decla, &QAction::triggered);
        QTest::keyClick(nome, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget *>(janela->mnuDeclaracao),
                                  Espera_Maxima_ms);
        QCOMPARE(nome->text(), QStringLiteral("Ana"));
        QTest::keyClick(Foco_Teclado(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(nova.count(), 1, Espera_Maxima_ms);
    }

    // Out of a text field the key keeps its menu entry: from the sheet tree
    // it opens "Abrir".
    void ctrl_a_out_of_a_field_opens_abrir()
    {
        QVERIFY(abreFicha03());
        QSignalSpy abrir(janela->mnuAbrir_Decla, &QAction::triggered);
        const int f = Arvore_Teste::Indice_Pasta(QStringLiteral("Cadastro"));
        janela->trvForms[f]->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(janela->trvForms[f], Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(abrir.count(), 1);
    }
};

QTEST_MAIN(tst_Atalhos_Campos)
#include "tst_Atalhos_Campos.moc"
