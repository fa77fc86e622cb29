// The one record-list form on sheet 41: buttons, panels and focus through the
// add / change / confirm / cancel / delete cycle, and the row limit.
#include "Lista_Teste.h"
#include "sheets/lists/AIN_Rotinas.h"
#include "sheets/lists/CE_Rotinas.h"
#include "sheets/lists/DS_Rotinas.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/PP_Rotinas.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "sheets/lists/widgets/Registro_Fichas_Listas.h"
#include "sheets/lists/widgets/frmListaRegistros.h"
#include "shell/Registro_Formularios.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace Lista_Teste;

namespace {

const QString Tabela = QStringLiteral("PJ_COMERCIO_ELETRONICO");

// Rows of made-up countries (codes outside CB_PAIS), numbered.
void Linhas_Ficticias(int declaracao, int quantas)
{
    // Zero padding to four digits keeps the codes distinct and makes text order agree with number
    // order: i = 0 gives X0000, PAIS 0000 and N 1, and i = 997 gives X0997 and N 998.
    QList<QVariantMap> linhas;
    for (int i = 0; i < quantas; ++i)
        linhas << QVariantMap{{"Co_Pais", QStringLiteral("X%1").arg(i, 4, 10, QChar(u'0'))},
                              {"No_Pais", QStringLiteral("PAIS %1").arg(i, 4, 10, QChar(u'0'))},
                              {"N", i + 1}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "1"}};
    // Writes straight to the table without passing through the form, so it has to run after
    // prepara and before abre for the form to load the rows.
    Insere(Tabela, declaracao, linhas);
}

// Selects by visible text, as a user would. Returns false for a null pointer or a widget that is
// not a combo box, so callers can wrap it in QVERIFY without checking the field first.
bool Escolhe(QWidget *campo, const QString &texto)
{
    auto *lista = qobject_cast<QComboBox *>(campo);
    if (!lista)
        return false;
    const int i = lista->findText(texto);
    // An unknown text gives -1, which clears the selection before false is returned, so a failed
    // choice does not leave the old entry selected.
    lista->setCurrentIndex(i);
    return i >= 0;
}

}

// Each test calls prepara to build the environment and then, if it needs a window, abre to show
// the form for one sheet's description. From there it clicks and types on the real widgets and
// compares three things: the form's state, the global mode of that list, and the rows in the
// database. Messages are answered and recorded by ambiente->respostas, so an answer must be queued
// before the click that asks for it.
class tst_frmListaRegistros : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Declared after ambiente so that it is also destroyed first, even without cleanup.
    std::unique_ptr<frmListaRegistros> form;

    // Sheet 41 with the standard declaration unless a test says otherwise. A special declaration
    // must be complete when passed, since the environment is built from it here.
    void prepara(const QString &ficha = QStringLiteral("41"), const tpNovaDeclaracao &d = Nova())
    {
        ambiente = std::make_unique<Ambiente>(ficha, d);
    }

    // The description decides which sheet the form serves, so it has to match the sheet given to
    // prepara. It is taken by value and moved into the form. A failing QVERIFY in a helper marks
    // the test as failed but returns from the helper alone, and the calling test goes on.
    void abre(Descricao_Lista descricao = CE_Rotinas::Descricao())
    {
        form = std::make_unique<frmListaRegistros>(std::move(descricao));
        form->resize(900, 600);
        form->show();
        form->activateWindow();
        // Focus and key events depend on an active window, so the tests that check focusWidget
        // would be unreliable without this wait.
        QVERIFY(QTest::qWaitForWindowActive(form.get(), Espera_Maxima_ms));
    }

    // Adds a row the way a user does, from Incluir to Ok. It does not check that the row was
    // saved: the caller does that through the count or the table. The texts must match entries of
    // the choice lists.
    void inclui(const QString &pais, const QString &homepage = QStringLiteral("Sim"),
                const QString &servidor = QStringLiteral("Sim"))
    {
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), pais));
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Homepage")), homepage));
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Servidor_Disposicao")), servidor));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    }

private slots:
    void cleanup()
    {
        // The form goes before the environment it works on, and the mode is cleared because it is
        // a global that would carry over into the next test.
        form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_CE.clear();
    }

    void formularios_registrados()
    {
        prepara();
        // Must come before the lookups below, which ask the register for these names.
        Registro_Fichas_Listas::Registra();
        for (const char *nome : {"frmComercioEletronico", "frmDoacoesEleitorais", "frmDadosSucessora",
                                 "frmParticipacaoColigadaControlada", "frmFundosClubesInvestimento",
                                 "frmAtividadesIncentivadas"})
            QVERIFY2(Registro_Formularios::Registrado(QLatin1String(nome)), nome);
        // The unique_ptr takes ownership of the created widget, which has no parent to delete it.
        std::unique_ptr<QWidget> f(Registro_Formularios::Cria(QStringLiteral("frmComercioEletronico")));
        QVERIFY(qobject_cast<frmListaRegistros *>(f.get()));
        // The form class is shared, so the object names of the window and of its grid are what
        // identify the list that was built.
        QCOMPARE(f->objectName(), QStringLiteral("frmComercioEletronico"));
        QCOMPARE(f->findChild<QTableView *>()->objectName(), QStringLiteral("TDBGComercio_Eletronico"));
    }

    // The buttons beside the edit panel in a larger font (a desktop that
    // scales its fonts): Incluir/Alterar/Excluir and Ok/Cancelar take one
    // width that holds each caption whole, whichever panel shows, and the
    // panel shown stands where the other stood.
    void paineis_de_botoes_seguem_a_fonte()
    {
        prepara();
        abre();
        QPushButton *botoes[] = {form->cmdIncluir, form->cmdAlterar, form->cmdExcluir, form->cmdOk, form->cmdCancelar};
        // Doubling the size makes the captions outgrow their former widths; a 10 point font
        // becomes 20. All five buttons are changed, including those in the hidden panel.
        for (QPushButton *b : botoes) {
            QFont fonte = b->font();
            fonte.setPointSizeF(fonte.pointSizeF() * 2);
            b->setFont(fonte);
        }
        // Run after each switch of panel, with the moment's name for the failure text. A QVERIFY2
        // inside the lambda leaves the lambda, not the test.
        const auto confere = [&](const char *quando) {
            // A size hint reaches the form's layout a turn of events a level.
            for (int volta = 0; volta < 10; ++volta)
                QCoreApplication::processEvents();
            // Buttons of the hidden panel are skipped here and get their turn once their panel
            // shows.
            for (QPushButton *b : botoes)
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->sizeHint().width(),
                             qPrintable(QStringLiteral("%1 %2: %3 px para %4").arg(quando, b->objectName())
                                            .arg(b->width()).arg(b->sizeHint().width())));
        };
        confere("consulta");
        // Both panels are measured in the form's coordinates, so their rectangles can be compared
        // whatever their parent widgets are. Taken before the click, while this panel is still
        // visible.
        const QRect consulta(form->panInclAltExc->mapTo(form.get(), QPoint(0, 0)), form->panInclAltExc->size());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        confere("inclusão");
        // Compares position and size together, so a panel that merely starts at the same corner
        // does not pass.
        QCOMPARE(QRect(form->pancmdOkCancel->mapTo(form.get(), QPoint(0, 0)), form->pancmdOkCancel->size()), consulta);
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        confere("de volta à consulta");
    }

    void lista_vazia_espera_incluir()
    {
        prepara();
        abre();
        // The focus may settle some events after the window shows, hence the retry instead of a
        // plain compare. With no rows the focus belongs on Incluir; once there is a row it goes to
        // the grid.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->cmdIncluir, Espera_Maxima_ms);
        QVERIFY(!form->cmdAlterar->isEnabled());
        QVERIFY(!form->cmdExcluir->isEnabled());
        QVERIFY(!form->pancmdOkCancel->isVisible());
        QVERIFY(!form->Picture3->isEnabled());
        QVERIFY(!form->lblTituloForm->text().isEmpty());

        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("INCLUIR"));
        QVERIFY(form->pancmdOkCancel->isVisible());
        QVERIFY(!form->panInclAltExc->isVisible());
        // The grid is locked during the addition, so the current row cannot be changed by a click
        // while the new one is pending.
        QVERIFY(!form->PicGrid->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->Campo(QStringLiteral("Co_Pais")));
        // Choice lists hold only their entries.
        QVERIFY(!qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")))->isEditable());

        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), QStringLiteral("BRASIL")));
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Homepage")), QStringLiteral("Sim")));
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Servidor_Disposicao")), QStringLiteral("Não")));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("GRID"));
        // The concatenation checks four columns at once: N 1, country BRASIL, Sim stored as 1 and
        // Não stored as 2.
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT N || No_Pais || In_Homepage || In_Servidor_Disposicao FROM PJ_COMERCIO_ELETRONICO")),
                 QVariant(QStringLiteral("1BRASIL12")));
        for (QPushButton *b : {form->cmdIncluir, form->cmdAlterar, form->cmdExcluir})
            QVERIFY(b->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->grade);
    }

    void limite_de_linhas()
    {
        prepara();
        // One row short of the limit, so the form opens with Incluir enabled and the next addition
        // is the one that closes it.
        Linhas_Ficticias(ambiente->declaracao, 998);
        abre();
        QVERIFY(form->cmdIncluir->isEnabled());
        inclui(QStringLiteral("BRASIL"));
        QCOMPARE(form->Lista().Quantidade(), 999);
        QVERIFY(!form->cmdIncluir->isEnabled());

        // A second form on the same data shows that the limit is applied on opening too, not just
        // after an addition.
        form.reset();
        abre();
        QVERIFY(!form->cmdIncluir->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->grade, Espera_Maxima_ms);
        // A row from the middle, so that the deletion leaves a gap in N which the renumbering has
        // to close.
        form->grade->setCurrentIndex(form->grade->model()->index(500, 0));
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(form->cmdExcluir, Qt::LeftButton);
        QCOMPARE(form->Lista().Quantidade(), 998);
        QVERIFY(form->cmdIncluir->isEnabled());
        // The 999 rows less one must be numbered without a gap, not merely counted.
        QCOMPARE(Coluna(form->Lista(), QStringLiteral("N")), Sequencia(998));
    }

    void cancelar_alteracao_descarta_so_ela()
    {
        prepara();
        abre();
        inclui(QStringLiteral("ALEMANHA"));
        inclui(QStringLiteral("BRASIL"));
        // Taken after both additions are saved, to be compared with the table once the change is
        // cancelled.
        const QStringList antes = Linhas(Tabela, ambiente->declaracao);
        // Going to the first row and back to the second shows that the edit fields follow the
        // grid's current row.
        form->grade->setCurrentIndex(form->grade->model()->index(0, 0));
        QCOMPARE(qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")))->currentText(), QStringLiteral("ALEMANHA"));
        form->grade->setCurrentIndex(form->grade->model()->index(1, 0));
        QCOMPARE(qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")))->currentText(), QStringLiteral("BRASIL"));
        QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("ALTERAR"));
        // Both rows were added with Sim, so this is a real change that would show in the table if
        // Cancelar let it through.
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Homepage")), QStringLiteral("Não")));
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("GRID"));
        QCOMPARE(Linhas(Tabela, ambiente->declaracao), antes);
        // Cancelling an addition drops the pending row, but cancelling a change must keep the row
        // that was there before.
        QCOMPARE(form->Lista().Quantidade(), 2);
    }

    void recusa_deixa_a_linha_pendente()
    {
        prepara();
        abre();
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), QStringLiteral("BRASIL")));
        // Answering Não to both questions is the combination refused with 410040; Não to the
        // second one alone is accepted in lista_vazia_espera_incluir.
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Homepage")), QStringLiteral("Não")));
        QVERIFY(Escolhe(form->Campo(QStringLiteral("In_Servidor_Disposicao")), QStringLiteral("Não")));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("410040")));
        QCOMPARE(QApplication::focusWidget(), form->Campo(QStringLiteral("In_Homepage")));
        // The mode, the focus and the chosen country show that the user can correct the entry in
        // place, while the table has received nothing.
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("INCLUIR"));
        QCOMPARE(qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")))->currentText(), QStringLiteral("BRASIL"));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_COMERCIO_ELETRONICO")), 0);

        // Closing the form drops the pending row.
        form->close();
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_COMERCIO_ELETRONICO")), 0);
        // Closing must also end the addition in the global mode, which outlives the form.
        QCOMPARE(VarPublica::Modo_Lista_CE, QStringLiteral("GRID"));
    }

    void evento_2_esconde_o_percentual()
    {
        tpNovaDeclaracao d = Nova();
        // Set before prepara, because the environment is built from this declaration.
        d.In_Evento = QStringLiteral("2");
        prepara(QStringLiteral("66"), d);
        abre(DS_Rotinas::Descricao());
        QWidget *percentual = form->Campo(QStringLiteral("Va_Percentual_Patrimonio_Liquido"));
        QVERIFY(!percentual->isVisible());
        // The percentage has to vanish from the grid as well as from the edit panel; it is column
        // 3, counted from zero.
        QVERIFY(form->grade->isColumnHidden(3));
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lblTitulo1"))->text().startsWith(QStringLiteral("Evento: ")));
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        // The argument holds the twelve base digits of a CNPJ, whose full number ends in two check
        // digits.
        QTest::keyClicks(form->Campo(QStringLiteral("Nu_CNPJ_Sucessora")), CNPJ(QStringLiteral("445556660001")));
        QTest::keyClicks(form->Campo(QStringLiteral("No_Empresarial")), QStringLiteral("SUCESSORA"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        // The CNPJ and the name are enough to save here, as the percentage is hidden. With this
        // event a single row already disables Incluir, unlike the 999 rows of sheet 41.
        QCOMPARE(form->Lista().Quantidade(), 1);
        QVERIFY(!form->cmdIncluir->isEnabled());
    }

    void forma_2_bloqueia_a_equivalencia()
    {
        prepara(QStringLiteral("62"), Nova(QStringLiteral("2")));
        abre(PP_Rotinas::Descricao());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        // Under this form of taxation the field is locked while the rest of the entry, Va_Total
        // for one, stays open.
        QVERIFY(!form->Campo(QStringLiteral("Va_Result_Patrimonial"))->isEnabled());
        QVERIFY(form->Campo(QStringLiteral("Va_Total"))->isEnabled());
        // A new row on this sheet starts with BRASIL already chosen, without any action by the
        // user.
        QCOMPARE(qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")))->currentText(), QStringLiteral("BRASIL"));
        // A minus never reaches an amount that refuses it, and reaches the result that takes one.
        qobject_cast<QLineEdit *>(form->Campo(QStringLiteral("Va_Total")))->clear();
        // The field filters key by key: the minus and the letter are dropped and the point is
        // turned into a decimal comma, so -12a.5 leaves 12,5.
        QTest::keyClicks(form->Campo(QStringLiteral("Va_Total")), QStringLiteral("-12a.5"));
        QCOMPARE(qobject_cast<QLineEdit *>(form->Campo(QStringLiteral("Va_Total")))->text(), QStringLiteral("12,5"));
    }

    void data_de_seis_digitos_recusada_ao_sair()
    {
        prepara(QStringLiteral("63"));
        abre(FCI_Rotinas::Descricao());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        auto *abertura = qobject_cast<QLineEdit *>(form->Campo(QStringLiteral("Da_Abertura")));
        abertura->setFocus();
        QTest::keyClicks(abertura, QStringLiteral("100510"));
        // Moving the focus is what sets off the date check. The message appears, the focus returns
        // to the date and its value is emptied.
        form->Campo(QStringLiteral("Data_Encerramento"))->setFocus();
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("630070")));
        QCOMPARE(QApplication::focusWidget(), abertura);
        QVERIFY(Formularios::Valor_Campo(abertura).isEmpty());

        // Leaving for Cancelar checks nothing.
        const int caixas = ambiente->respostas.pedidos.size();
        // The same six digits again, so that the sole difference from the refused case is that the
        // focus leaves for Cancelar.
        QTest::keyClicks(abertura, QStringLiteral("100510"));
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), caixas);
        QCOMPARE(VarPublica::Modo_Lista_FCI, QStringLiteral("GRID"));
    }

    void beneficio_restringe_os_projetos()
    {
        prepara(QStringLiteral("28"));
        abre(AIN_Rotinas::Descricao());
        auto *projeto = qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Projeto")));
        // The full list, before any benefit is chosen. The last line of the test expects the same
        // nine after Cancelar.
        QCOMPARE(projeto->count(), 9);
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Beneficio_Fiscal")), QStringLiteral("Redução de 70%")));
        QStringList oferecidos;
        for (int i = 0; i < projeto->count(); ++i)
            oferecidos << projeto->itemText(i);
        // Compares the whole list in order, so an extra, missing or misplaced project fails the
        // test.
        QCOMPARE(oferecidos, (QStringList{QStringLiteral("Implantação"), QStringLiteral("Outros")}));
        QVERIFY(Escolhe(projeto, QStringLiteral("Outros")));
        // Another benefit clears the project.
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Beneficio_Fiscal")), QStringLiteral("Redução por reinvestimento")));
        // Outros was chosen under the former benefit. The new one must leave no project selected,
        // even though an entry is still on offer, so the user has to choose again.
        QCOMPARE(projeto->currentIndex(), -1);
        QCOMPARE(projeto->count(), 1);
        // Pressing Ok with the project still unselected brings message 280160, and the entry stays
        // open for Cancelar.
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("280160")));
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        // The restriction belongs to the entry being edited, so cancelling has to lift it and
        // bring back the nine projects.
        QCOMPARE(projeto->count(), 9);
    }
};

QTEST_MAIN(tst_frmListaRegistros)
#include "tst_frmListaRegistros.moc"
