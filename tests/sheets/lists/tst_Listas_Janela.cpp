// Sheet 41 opened from the main window's tree: its list form comes up, and
// while a row is pending the window keeps the user on it.
#include "../forms/Grade_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "sheets/lists/widgets/Registro_Fichas_Listas.h"
#include "sheets/lists/widgets/frmListaRegistros.h"
#include "shell/Comandos.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Grade_Teste;

// Drives the main window with mouse clicks to check that list sheets open from its tree, and that
// a row being included holds the window until it is cancelled. Each test starts from the temporary
// program, the responder and the window that init builds in that order. A test clicks a folder
// button, searches that folder's tree for the item of its sheet, clicks the item and inspects the
// form the window then holds. The cleanup takes the objects down in reverse and clears global
// state that would otherwise pass to the next test.
class tst_Listas_Janela : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<MDIKova> janela;

    // Both ends are searched, since Ultima_Pasta is the last index and not a count. With no folder
    // of that name the result is -1, which a caller must reject before indexing cmdForms or
    // trvForms.
    int pasta(const QString &nome) const
    {
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
            if (VarPublica::Pastas_Arvore[f][0] == nome)
                return f;
        return -1;
    }

    // Clicks a sheet of the tree as the user would, its groups opened.
    static void clica(QTreeWidget *arvore, QTreeWidgetItem *item)
    {
        // An item under a collapsed parent has no visible rectangle, so the click would miss it.
        for (QTreeWidgetItem *pai = item->parent(); pai; pai = pai->parent())
            pai->setExpanded(true);
        // Scrolling comes before the rectangle is read: its coordinates are those of the viewport
        // and change with the scroll position.
        arvore->scrollToItem(item);
        const QRect r = arvore->visualItemRect(item);
        // The click falls 30 pixels into the item but stays inside a narrow tree: with the item at
        // 40 and a viewport 60 wide, min(70, 58) gives 58.
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                          QPoint(std::min(r.left() + 30, arvore->viewport()->width() - 2), r.center().y()));
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        Registro_Fichas_Listas::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        QVERIFY(programa->abre());
        QVERIFY(Prepara());
        // A global, so the value of an earlier test would still be there when the window loads.
        VarPublica::Ultima_Pasta = 0;
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
        QVERIFY(Declaracao({QStringLiteral("In_Comercio_Eletronico")}) > 0);
        Geral::Reabre_Visao_Declaracao(0);
    }

    void cleanup()
    {
        // The window goes first, while the responder and the program it was built over still
        // exist.
        janela.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Modo_Lista_CE.clear();
    }

    void a_lista_41_abre_pela_arvore_e_prende_a_janela_enquanto_edita()
    {
        const int f = pasta(QStringLiteral("Informações"));
        QVERIFY(f >= 0);
        QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
        QTreeWidget *arvore = janela->trvForms[f];
        QTreeWidgetItem *item = nullptr;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Comércio Eletrônico - F41"))
                item = *it;
        QVERIFY(item);
        clica(arvore, item);
        // The cast gives null for a form of another class as well as for no form, so the check
        // below covers both.
        auto *form = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(form);
        // The class serves many sheets; the object name tells which one was opened.
        QCOMPARE(form->objectName(), QStringLiteral("frmComercioEletronico"));
        QCOMPARE(form->lblTituloForm->text(), Geral::Obtem_Atributo_Ficha(QStringLiteral("41"), 2).toString().trimmed());

        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(!janela->cmdForms[f]->isEnabled());
        QVERIFY(!Comandos::Permite_Fechamento());
        // close() only asks: a window that refuses the event stays visible, which is what the next
        // line checks.
        janela->close();
        QVERIFY(janela->isVisible());
        // Cancelling has to undo both locks, the disabled folder button and the refusal to close.
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QVERIFY(janela->cmdForms[f]->isEnabled());
        QVERIFY(Comandos::Permite_Fechamento());
    }

    void as_listas_com_totais_abrem_pela_arvore_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("formulario");
        // Sheets 42 and 44 expect the same form, so the test compares the list's sheet code too.
        QTest::newRow("42") << "42" << "frmRoyaltiesRecebidosPagos";
        QTest::newRow("43") << "43" << "frmRendimentosRelativos";
        QTest::newRow("44") << "44" << "frmRoyaltiesRecebidosPagos";
        QTest::newRow("45") << "45" << "frmPagamentosRemessas";
        QTest::newRow("55") << "55" << "frmEfetuouVendasExportadora";
        QTest::newRow("56") << "56" << "frmPjComExportadora";
        QTest::newRow("57") << "57" << "frmDemIRCSLLRetFonte";
        QTest::newRow("60") << "60" << "frmIdentificacaoSocios";
        QTest::newRow("61A") << "61A" << "frmRendimentosSocios";
        QTest::newRow("61B") << "61B" << "frmRendimentosDirigentes";
    }

    // The folder of a sheet is not given in the data: folders are opened in turn until one has an
    // item with the sheet's suffix, and the test ends there. Running out of folders is a failure.
    void as_listas_com_totais_abrem_pela_arvore()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, formulario);
        QVERIFY(Declaracao({QStringLiteral("In_Royalties_Recebidos"), QStringLiteral("In_Royalties_Pagos"),
                            QStringLiteral("In_Rendimentos_Brasil_Exterior"),
                            QStringLiteral("In_Pagamentos_Brasil_Exterior"),
                            QStringLiteral("In_Efetuou_Vendas_Exportadora"), QStringLiteral("In_Pj_Com_Exportadora")})
                > 0);
        // The directors' sheet 61B is an immune or exempt entity's.
        if (ficha == u"61B") {
            // The table is changed directly, so the declaration is loaded again for the copy in
            // memory to agree with it.
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Forma_Tributacao = '6'")));
            Banco::Carrega_Declaracao_Por_Id(User_Types_Public::Declaracao_Corrente.In_Declaracao);
        }
        Geral::Reabre_Visao_Declaracao(0);
        const QString sufixo = QStringLiteral(" - F") + ficha;
        // The second bound guards the index when there are fewer buttons than folders.
        for (int f = 0; f <= VarPublica::Ultima_Pasta && f < int(janela->cmdForms.size()); ++f) {
            if (!janela->cmdForms[f] || !janela->trvForms[f])
                continue;
            QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
            QTreeWidget *arvore = janela->trvForms[f];
            QTreeWidgetItem *item = nullptr;
            for (QTreeWidgetItemIterator it(arvore); *it; ++it)
                if ((*it)->text(0).endsWith(sufixo))
                    item = *it;
            if (!item)
                continue;
            clica(arvore, item);
            auto *form = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
            QVERIFY(form);
            QCOMPARE(form->objectName(), formulario);
            QCOMPARE(form->Lista().Ficha(), ficha);
            return;
        }
        QFAIL("sheet not in the tree");
    }
};

QTEST_MAIN(tst_Listas_Janela)
#include "tst_Listas_Janela.moc"
