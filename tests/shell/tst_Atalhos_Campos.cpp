// Ctrl+A in the main window with a declaration open: inside a text field of
// a sheet it selects the field's text, as the field's own menu says, and
// leaves the declaration open; anywhere else it is "Abrir" of the menu. An
// Alt+letter types nothing into a field, and the menus' letters open them.
#include "../sheets/forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "declaration/frmDadRepre.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

class tst_Atalhos_Campos : public Teste_Janela_Principal
{
    Q_OBJECT

    ModalDialog::Runner runnerAnterior;
    QStringList dialogos;

    frmDadRepre *abreFicha03()
    {
        if (Grade_Teste::Declaracao({}) <= 0)
            return nullptr;
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("Cadastro"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Cadastro"),
                                  QStringLiteral("Dados do Representante e do Responsável - F03"));
        return qobject_cast<frmDadRepre *>(janela->Formulario_Ficha());
    }

private slots:
    void initTestCase() { Registro_Fichas_Cadastro::Registra(); }

    void init()
    {
        abreJanela();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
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

    void ctrl_a_in_a_field_selects_its_text()
    {
        frmDadRepre *ficha = abreFicha03();
        QVERIFY(ficha);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QSignalSpy abrir(janela->mnuAbrir_Decla, &QAction::triggered);
        const struct
        {
            QLineEdit *campo;
            QString digitado, texto;
        } casos[] = {
            {ficha->TDBTNome[0], QStringLiteral("Ana Souza"), QStringLiteral("Ana Souza")},
            {ficha->tdbmCPF[0], QStringLiteral("11144477735"), QStringLiteral("111.444.777-35")},
            {ficha->TDBTEMail[1], QStringLiteral("contador@exemplo.com.br"), QStringLiteral("contador@exemplo.com.br")},
        };
        for (const auto &c : casos) {
            c.campo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(c.campo, c.digitado);
            c.campo->setCursorPosition(2);
            QVERIFY(!c.campo->hasSelectedText());
            QTest::keyClick(c.campo, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(c.campo->selectedText(), c.texto);
            QCOMPARE(QApplication::focusWidget(), c.campo);
        }
        QCOMPARE(abrir.count(), 0);
        QVERIFY(dialogos.isEmpty());
        QCOMPARE(janela->Formulario_Ficha(), ficha);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, declaracao);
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
